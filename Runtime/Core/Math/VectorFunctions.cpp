/*
 * Normalises, orthogonalises, steps and interpolates 3D vectors, with a defined result where the
 * plain formula would divide by a vanishing length. The turning functions split a vector into
 * length and direction, rotate the direction about an axis orthogonal to it, and scale it back.
 * When the two directions are opposite, their cross product gives no axis, so OrthoNormalVector
 * supplies one. The epsilon tests must run before the divisions they guard.
 */
#include "Runtime/Core/Math/VectorFunctions.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Matrix3x3.h"

namespace
{
// The callers below pass a unit axis orthogonal to v, so the rotation turns v within the plane of
// the two directions. The angle is in radians.
Vector3f RotateAboutAxis(const Vector3f& v, const Vector3f& axis, float angle)
{
    Matrix3x3f rotation;
    rotation.SetAxisAngle(axis, angle);
    return rotation.MultiplyVector3(v);
}

// The comparison is written so that a NaN length also fails it and gives the x axis.
void NormalizeOrXAxis(Vector3f& a)
{
    const float length = Magnitude(a);
    a = length > Vector3f::epsilon ? a / length : Vector3f::xAxis;
}
} // namespace

// For n = (0, 0, 1) the first branch gives k = 1 and (0, -1, 0). For n = (1, 0, 0) the second
// gives (0, 1, 0). In the second branch x² + y² is at least about 0.5 for a unit n, so k stays
// below about 1.42.
Vector3f OrthoNormalVector(const Vector3f& n)
{
    // Drop the component that cannot be the largest of the two kept, so the root never
    // approaches zero for a unit n.
    if (std::fabs(n.z) > 0.70710677f)
    {
        const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

void OrthoNormalize(Vector3f& a, Vector3f& b)
{
    NormalizeOrXAxis(a);
    // Removes b's part along a, which works only because a is already unit length. With a = (2, 0,
    // 0) and b = (3, 4, 0), a becomes (1, 0, 0), the dot product is 3, and b goes through (0, 4,
    // 0) to (0, 1, 0).
    b = b - a * Dot(a, b);
    const float length = Magnitude(b);
    b = length < Vector3f::epsilon ? OrthoNormalVector(a) : b / length;
}

void OrthoNormalize3(Vector3f& a, Vector3f& b, Vector3f& c)
{
    NormalizeOrXAxis(a);
    b = b - a * Dot(a, b);
    const float lengthB = Magnitude(b);
    b = lengthB <= Vector3f::epsilon ? OrthoNormalVector(a) : b / lengthB;
    // a and b are orthonormal by now, so both projections can be taken from the same c and
    // subtracted together.
    c = c - a * Dot(c, a) - b * Dot(c, b);
    const float lengthC = Magnitude(c);
    // The cross product of two orthonormal vectors already has unit length and needs no division.
    c = lengthC <= Vector3f::epsilon ? Cross(a, b) : c / lengthC;
}

Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance)
{
    const Vector3f delta = target - current;
    // Comparing squares saves the root when the target is in reach, and returning target itself
    // makes the arrival exact.
    if (SqrMagnitude(delta) <= maxDistance * maxDistance)
        return target;
    const float length = Magnitude(delta);
    if (length <= Vector3f::epsilon)
        return current;
    // From the origin to (3, 4, 0) with maxDistance 2, the length is 5 and the result is (1.2,
    // 1.6, 0).
    return current + delta / length * maxDistance;
}

Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxAngle, float maxLengthDelta)
{
    const float lengthA = Magnitude(current);
    const float lengthB = Magnitude(target);
    if (lengthA <= Vector3f::epsilon || lengthB <= Vector3f::epsilon)
        return MoveTowards(current, target, maxLengthDelta);

    const Vector3f directionA = current / lengthA;
    const Vector3f directionB = target / lengthB;
    const float dot = Dot(directionA, directionB);
    // Nearly parallel directions have a cross product too small to give a reliable axis, so the
    // remaining difference is covered in a straight line.
    if (dot > 0.99999f)
        return MoveTowards(current, target, maxLengthDelta);

    Vector3f direction;
    if (dot < -0.99999f)
    {
        // Opposite: every axis orthogonal to the start turns the shortest way.
        direction = RotateAboutAxis(directionA, OrthoNormalVector(directionA), maxAngle);
    }
    else
    {
        // The two tests on dot keep acos inside its domain here, and the minimum stops the turn at
        // the target's direction.
        const float angle = std::min(std::acos(dot), maxAngle);
        direction = RotateAboutAxis(directionA, Normalize(Cross(directionA, directionB)), angle);
    }

    const float lengthDelta = lengthB - lengthA;
    // The length moves separately from the angle: from 2 towards 5 with maxLengthDelta 1 gives 3,
    // and from 5 towards 2 gives 4.
    const float length = lengthDelta > 0.0f ? lengthA + std::min(lengthDelta, maxLengthDelta)
                                            : lengthA - std::min(-lengthDelta, maxLengthDelta);
    return direction * length;
}

Vector3f SlerpVector3(const Vector3f& a, const Vector3f& b, float t)
{
    const float lengthA = Magnitude(a);
    const float lengthB = Magnitude(b);
    if (lengthA < Vector3f::epsilon || lengthB < Vector3f::epsilon)
        return a * (1.0f - t) + b * t;

    const float cosine = Dot(a, b) / (lengthA * lengthB);
    if (cosine > 0.99999f)
        return a * (1.0f - t) + b * t;

    const float length = lengthA * (1.0f - t) + lengthB * t;
    const Vector3f directionA = a / lengthA;
    // Opposite vectors are half a turn apart, so t scales kPI instead of the arc cosine, about a
    // freely chosen orthogonal axis.
    if (cosine < -0.99999f)
        return RotateAboutAxis(directionA, OrthoNormalVector(directionA), t * kPI) * length;
    return RotateAboutAxis(directionA, Normalize(Cross(a, b)), t * std::acos(cosine)) * length;
}

Vector3f StableNormalize(const Vector3f& v, float& outScale, float& outDivisor)
{
    float values[3];
    float magnitudes[3];
    for (int i = 0; i < 3; ++i)
    {
        const float magnitude = std::fabs(v[i]);
        // Small components become exactly 0, which lets the test of m below compare with 0
        // directly.
        const bool vanishes = magnitude < Vector3f::epsilon;
        values[i] = vanishes ? 0.0f : v[i];
        magnitudes[i] = vanishes ? 0.0f : magnitude;
    }
    int largest = 0;
    if (magnitudes[1] > magnitudes[largest])
        largest = 1;
    if (magnitudes[2] > magnitudes[largest])
        largest = 2;
    const float m = magnitudes[largest];
    if (m == 0.0f)
    {
        outScale = 0.0f;
        outDivisor = 1.0f;
        return Vector3f::yAxis;
    }

    // Dividing by the largest magnitude first keeps every square within [0, 1].
    const int first = largest == 0 ? 1 : 0;
    // first and second are the two indices other than largest. For v = (3, 0, -4), largest is 2
    // and m is 4, so p = 0.75, q = 0 and s = 0.8. The result is (0.6, 0, -0.8), and m / s gives
    // the length 5.
    const int second = largest == 2 ? 1 : 2;
    const float p = values[first] / m;
    const float q = values[second] / m;
    const float s = 1.0f / std::sqrt(p * p + q * q + 1.0f);
    Vector3f result;
    result[first] = p * s;
    result[second] = q * s;
    result[largest] = values[largest] < 0.0f ? -s : s;
    outScale = s;
    outDivisor = m;
    return result;
}

Vector3f StableNormalizeWithInverseLength(const Vector3f& v, float& outInverseLength)
{
    float scale;
    float divisor;
    const Vector3f result = StableNormalize(v, scale, divisor);
    // A vanishing vector arrives with scale 0 and divisor 1, so this yields 0 without a special
    // case.
    outInverseLength = scale / divisor;
    return result;
}
