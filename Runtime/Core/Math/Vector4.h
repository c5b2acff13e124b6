/*
 * Provides component-wise arithmetic on four floats, with the dot product and length built on top.
 * The compound operators change the vector in place and return it, while the free operators build
 * a new one. The pointer and index accessors treat the fields as an array starting at x, so the
 * order x, y, z, w and the lack of gaps must stay.
 */
#pragma once

#include <cmath>

#include "Runtime/Core/Math/Vector3.h"

// Four floats stored contiguously; a plain value.
struct Vector4f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4f() = default;
    constexpr Vector4f(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    constexpr Vector4f(const Vector3f& v, float inW) : x(v.x), y(v.y), z(v.z), w(inW) {}
    // Reads v[0] to v[3], so v must point to at least four floats.
    explicit Vector4f(const float* v) : x(v[0]), y(v[1]), z(v[2]), w(v[3]) {}

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    // Index 0 is x and 3 is w. There is no range check, so the caller keeps i within 0 to 3.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    constexpr Vector4f& operator+=(const Vector4f& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
    constexpr Vector4f& operator-=(const Vector4f& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
        return *this;
    }
    constexpr Vector4f& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // Exact comparison without tolerance: 0.0 equals -0.0, and a vector holding a NaN is unequal
    // even to itself.
    constexpr bool operator==(const Vector4f& v) const
    {
        return x == v.x && y == v.y && z == v.z && w == v.w;
    }
    constexpr bool operator!=(const Vector4f& v) const { return !(*this == v); }
    constexpr Vector4f operator-() const { return Vector4f(-x, -y, -z, -w); }
};

constexpr Vector4f operator+(const Vector4f& a, const Vector4f& b)
{
    return Vector4f(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
constexpr Vector4f operator-(const Vector4f& a, const Vector4f& b)
{
    return Vector4f(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
constexpr Vector4f operator*(const Vector4f& v, float s)
{
    return Vector4f(v.x * s, v.y * s, v.z * s, v.w * s);
}
constexpr Vector4f operator*(float s, const Vector4f& v)
{
    return v * s;
}
constexpr Vector4f operator/(const Vector4f& v, float s)
{
    return Vector4f(v.x / s, v.y / s, v.z / s, v.w / s);
}

constexpr float Dot(const Vector4f& a, const Vector4f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline float Magnitude(const Vector4f& v)
{
    return std::sqrt(Dot(v, v));
}
