/*
 * Builds and manipulates 3 x 3 rotation and scale matrices and converts them to and from angles
 * and directions. The setters overwrite the whole matrix and return it for chaining, mostly by
 * assigning a freshly built value. Inversion is borrowed from the 4 x 4 type: the matrix is
 * widened, inverted there and cut back. The free functions at the end report through a bool
 * whether the input was well conditioned, and callers must read it, since the output is not
 * handled alike in each failure.
 */
#include "Runtime/Core/Math/Matrix3x3.h"

#include <cmath>
#include <utility>

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Matrix4x4.h"

// Skips indices 3, 7 and 11 (the last row) and 12 to 15 (the last column), so the translation is
// dropped.
Matrix3x3f::Matrix3x3f(const Matrix4x4f& m) : m_Data{m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]} {}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    *this = identity;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    *this = Matrix3x3f();
    return *this;
}

Matrix3x3f& Matrix3x3f::SetRows(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    *this = Matrix3x3f(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& s)
{
    *this = Matrix3x3f(s.x, 0.0f, 0.0f, 0.0f, s.y, 0.0f, 0.0f, 0.0f, s.z);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    // Rodrigues' formula. With axis (0, 0, 1) and a quarter turn, c = 0 and s = 1, so element (1,
    // 0) is 1 and (0, 1) is -1: x turns into y. The axis is not normalised here; another length
    // would skew the result.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const float x = axis.x;
    const float y = axis.y;
    const float z = axis.z;
    Get(0, 0) = c + t * x * x;
    Get(1, 0) = t * x * y + s * z;
    Get(2, 0) = t * x * z - s * y;
    Get(0, 1) = t * x * y - s * z;
    Get(1, 1) = c + t * y * y;
    Get(2, 1) = t * y * z + s * x;
    Get(0, 2) = t * x * z + s * y;
    Get(1, 2) = t * y * z - s * x;
    Get(2, 2) = c + t * z * z;
    return *this;
}

// After Möller and Hughes, "Efficiently building a matrix to rotate one vector to another"
// (Journal of Graphics Tools, 1999): no trigonometry, and exact at the two degenerate ends.
Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    float mtx[3][3];
    const float e = Dot(from, to);
    // Near e = 1 the cross product below vanishes and h would tend to 0 / 0.
    if (static_cast<double>(e) > 0.999999)
    {
        return SetIdentity();
    }
    if (static_cast<double>(e) < -0.999999)
    {
        // Opposite vectors: a half turn about an axis orthogonal to from.
        Vector3f left(0.0f, from.z, -from.y);
        // A from along x leaves the first candidate zero: (1, 0, 0) gives (0, 0, 0), and the
        // fallback gives (0, 0, 1).
        if (Dot(left, left) < 1e-6f)
            left = Vector3f(-from.z, 0.0f, from.x);
        left *= 1.0f / std::sqrt(Dot(left, left));
        const Vector3f up = Cross(left, from);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                mtx[r][c] = -from[r] * from[c] + up[r] * up[c] - left[r] * left[c];
    }
    else
    {
        const Vector3f v = Cross(from, to);
        // For unit vectors Dot(v, v) is 1 - e·e, so h equals 1 / (1 + e). From x to y: e = 0, v =
        // (0, 0, 1), h = 1, a quarter turn about z.
        const float h = (1.0f - e) / Dot(v, v);
        mtx[0][0] = e + h * v.x * v.x;
        mtx[0][1] = h * v.x * v.y - v.z;
        mtx[0][2] = h * v.x * v.z + v.y;
        mtx[1][0] = h * v.x * v.y + v.z;
        mtx[1][1] = e + h * v.y * v.y;
        mtx[1][2] = h * v.y * v.z - v.x;
        mtx[2][0] = h * v.x * v.z - v.y;
        mtx[2][1] = h * v.y * v.z + v.x;
        mtx[2][2] = e + h * v.z * v.z;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Get(r, c) = mtx[r][c];
    return *this;
}

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b)
{
    Matrix3x3f result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.Get(r, c) =
                a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
    return result;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& other)
{
    *this = *this * other;
    return *this;
}

bool Matrix3x3f::Invert()
{
    // The widened matrix has 1 in its corner and zeros beside it, so the upper-left block of its
    // inverse is the 3 x 3 inverse. On failure the zeros written there are copied back.
    Matrix4x4f m(*this);
    const bool success = Matrix4x4f::Invert(m, m);
    *this = Matrix3x3f(m);
    return success;
}

bool Matrix3x3f::InvertTranspose()
{
    const bool success = Invert();
    Transpose();
    return success;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}

namespace
{
// Brings an angle into [-0.0001, 2·pi - 0.0001] by one wrap, so that angles a hair below
// zero stay negative instead of jumping to 2·pi.
float WrapEulerAngle(float angle)
{
    // The callers pass asin or atan2 results, which lie within [-pi, pi], so one wrap is enough:
    // -0.5 becomes about 5.783.
    if (angle < -0.0001f)
        return angle + 6.2831855f;
    if (angle > 6.2830853f)
        return angle - 6.2831855f;
    return angle;
}
} // namespace

bool MatrixToEuler(const Matrix3x3f& m, Vector3f& euler)
{
    const float m12 = m.Get(1, 2);
    // The angles fit a matrix that turns about z first, then x, then y, where element (1, 2) is
    // -sin x. The limits also keep asin within its domain when rounding pushes the element past 1.
    if (m12 < 0.999f && m12 > -0.999f)
    {
        euler.x = std::asin(-m12);
        euler.y = std::atan2(m.Get(0, 2), m.Get(2, 2));
        euler.z = std::atan2(m.Get(1, 0), m.Get(1, 1));
        euler = Vector3f(WrapEulerAngle(euler.x), WrapEulerAngle(euler.y), WrapEulerAngle(euler.z));
        return true;
    }
    if (m12 <= -0.999f)
    {
        // At the pole only the difference of y and z can be recovered, so y takes all of it and z
        // becomes 0. At the other pole it is their sum.
        euler.x = kPI * 0.5f;
        euler.y = std::atan2(m.Get(0, 1), m.Get(0, 0));
    }
    else
    {
        // -pi/2 moved up by one full turn, to keep to the range of the other angles.
        euler.x = 4.712389f;
        euler.y = std::atan2(-m.Get(0, 1), m.Get(0, 0));
    }
    euler.y = WrapEulerAngle(euler.y);
    euler.z = 0.0f;
    return false;
}

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out)
{
    const float forwardLength = Magnitude(forward);
    if (forwardLength < Vector3f::epsilon)
    {
        out.SetIdentity();
        return false;
    }
    const Vector3f z = forward / forwardLength;
    Vector3f x = Cross(up, z);
    const float rightLength = Magnitude(x);
    // Up need not be unit length, but a zero or very short up ends here too, just like a parallel
    // one.
    if (rightLength < Vector3f::epsilon)
    {
        out.SetIdentity();
        return false;
    }
    x /= rightLength;
    const Vector3f y = Cross(z, x);
    if (std::fabs(SqrMagnitude(y) - 1.0f) >= 1e-6f)
        return false;
    // The constructor reads row by row, so listing the x components first puts x, y and z in the
    // columns.
    out = Matrix3x3f(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return true;
}
