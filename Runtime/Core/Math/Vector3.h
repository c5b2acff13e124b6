/*
 * Inline arithmetic on three floats, along with shared constants and the length tolerance used by
 * the normalising and comparing helpers. Length, normalisation and approximate comparison all
 * build on Dot through SqrMagnitude, so its overflow and NaN behaviour carries through to them.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// Three floats stored contiguously; a plain value. Lengths "below the epsilon" compare with
// Vector3f::epsilon (1e-5).
struct Vector3f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3f() = default;
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    // Reads three consecutive floats from v; explicit, so a float pointer never turns into a
    // vector unnoticed.
    explicit Vector3f(const float* v) : x(v[0]), y(v[1]), z(v[2]) {}

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    // Counts from x, so i must lie in 0 to 2.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    constexpr Vector3f& operator+=(const Vector3f& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    constexpr Vector3f& operator-=(const Vector3f& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    constexpr Vector3f& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3f& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // Exact comparison, so rounding differences count; CompareApproximately is the tolerant form.
    constexpr bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    constexpr bool operator!=(const Vector3f& v) const { return !(*this == v); }
    constexpr Vector3f operator-() const { return Vector3f(-x, -y, -z); }

    static const float epsilon;
    // Only declared here, because the class is still incomplete at this point; the constexpr
    // definitions follow it.
    static const Vector3f zero;
    static const Vector3f one;
    static const Vector3f infinityVec;
    static const Vector3f xAxis;
    static const Vector3f yAxis;
    static const Vector3f zAxis;
};

// Float bits 0x3727C5AC.
inline constexpr float Vector3f::epsilon = 1e-5f;
inline constexpr Vector3f Vector3f::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::one{1.0f, 1.0f, 1.0f};
// Subtracting this vector from itself gives NaN, so CompareApproximately reports false for two
// infinite vectors while == reports true.
inline constexpr Vector3f Vector3f::infinityVec{std::numeric_limits<float>::infinity(),
                                                std::numeric_limits<float>::infinity(),
                                                std::numeric_limits<float>::infinity()};
inline constexpr Vector3f Vector3f::xAxis{1.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::yAxis{0.0f, 1.0f, 0.0f};
inline constexpr Vector3f Vector3f::zAxis{0.0f, 0.0f, 1.0f};

constexpr Vector3f operator+(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z);
}
constexpr Vector3f operator-(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z);
}
constexpr Vector3f operator*(const Vector3f& v, float s)
{
    return Vector3f(v.x * s, v.y * s, v.z * s);
}
constexpr Vector3f operator*(float s, const Vector3f& v)
{
    return Vector3f(v.x * s, v.y * s, v.z * s);
}
constexpr Vector3f operator/(const Vector3f& v, float s)
{
    return Vector3f(v.x / s, v.y / s, v.z / s);
}

constexpr float Dot(const Vector3f& a, const Vector3f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters: xAxis × yAxis is zAxis, and swapping the operands flips the sign. Parallel
// vectors give zero.
constexpr Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
constexpr Vector3f Scale(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}
constexpr float SqrMagnitude(const Vector3f& v)
{
    return Dot(v, v);
}
// The squares overflow to infinity for lengths beyond about 1.8e19, although the length itself
// would still fit in a float.
inline float Magnitude(const Vector3f& v)
{
    return std::sqrt(SqrMagnitude(v));
}
// Needs a non-zero length: the zero vector divides 0 by 0 and gives NaN. NormalizeSafe covers that
// input.
inline Vector3f Normalize(const Vector3f& v)
{
    return v / Magnitude(v);
}
// v divided by its length, or `fallback` when the length is not above the epsilon.
inline Vector3f NormalizeSafe(const Vector3f& v, const Vector3f& fallback = Vector3f::zero)
{
    const float length = Magnitude(v);
    // (3, 0, 4) has length 5 and gives (0.6, 0, 0.8). A NaN length fails the comparison and also
    // yields the fallback.
    return length > Vector3f::epsilon ? v / length : fallback;
}
// Weights both ends instead of adding a scaled difference, so for finite input t = 1 returns
// exactly to. t is not clamped.
constexpr Vector3f Lerp(const Vector3f& from, const Vector3f& to, float t)
{
    return to * t + from * (1.0f - t);
}
inline Vector3f Abs(const Vector3f& v)
{
    return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}
// Works per component, so the result can mix both inputs: (1, 5, 3) and (2, 4, 3) give (1, 4, 3).
// A NaN in a is kept, while one in b is ignored.
inline Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}
inline Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}
// True when the squared distance of a and b is below epsilon squared.
inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float epsilon = Vector3f::epsilon)
{
    // Squaring both sides avoids a root. The test is strict, so an epsilon of 0 rejects even
    // identical vectors; with 0.5, an offset of (0.3, 0.3, 0) passes as 0.18 < 0.25.
    return SqrMagnitude(a - b) < epsilon * epsilon;
}
