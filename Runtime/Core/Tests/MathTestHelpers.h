/*
 * Gives the math tests their comparisons, within a tolerance or bit for bit, and the matrices they
 * compare with. ReferenceProduct works out a product independently of the matrix class's own
 * multiplication, so its result can serve as the expected value.
 */
#pragma once

// Comparisons shared by the math tests.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"

inline void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(const Quaternionf& actual, const Quaternionf& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// Vectors and quaternions take the overloads above, as a plain function wins over a template on an
// equal match. The element count follows from the storage: 64 bytes of floats give 16.
template <typename Matrix>
void ExpectNear(const Matrix& actual, const Matrix& expected, float tolerance = 1e-5f)
{
    constexpr int count = sizeof(actual.m_Data) / sizeof(float);
    for (int i = 0; i < count; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

// Stricter than ==: 0 and -0 differ, while a NaN equals a copy of itself. T must have no padding,
// whose bytes would be compared too.
template <typename T> bool BitwiseEqual(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

inline Matrix3x3f AxisAngleMatrix(const Vector3f& axis, float angle)
{
    Matrix3x3f m;
    m.SetAxisAngle(axis, angle);
    return m;
}

// Column j of a · b summed left to right: ((A0·b(0,j) + A1·b(1,j)) + A2·b(2,j)) + A3·b(3,j).
inline Matrix4x4f ReferenceProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // The parentheses below fix the order of the additions. Float sums depend on that order, and
    // callers compare the result bit for bit.
    Matrix4x4f c;
    for (int j = 0; j < 4; ++j)
        for (int r = 0; r < 4; ++r)
            c.Get(r, j) =
                ((a.Get(r, 0) * b.Get(0, j) + a.Get(r, 1) * b.Get(1, j)) + a.Get(r, 2) * b.Get(2, j)) +
                a.Get(r, 3) * b.Get(3, j);
    return c;
}

// Elements uniform in [-limit, limit).
inline Matrix4x4f RandomMatrix(std::mt19937& rng, float limit)
{
    std::uniform_real_distribution<float> value(-limit, limit);
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = value(rng);
    return m;
}
