#pragma once

#include "Runtime/Core/Math/Vector3.h"

struct Matrix4x4f;

// 3 x 3 float matrix, column-major: element (row r, column c) at index r + 3c. Vectors are
// column vectors, so in A · B the matrix B is applied first.
struct Matrix3x3f
{
    float m_Data[9] = {};

    constexpr Matrix3x3f() = default;
    // Arguments in reading order, row by row.
    constexpr Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                         float m21, float m22)
        : m_Data{m00, m10, m20, m01, m11, m21, m02, m12, m22}
    {
    }
    // The upper-left 3 x 3 block.
    explicit Matrix3x3f(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    // Rows 0, 1, 2 = a, b, c.
    Matrix3x3f& SetRows(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix3x3f& SetScale(const Vector3f& s);
    // Unit axis, angle in radians, right-hand rule.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    // Unit from and to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    // this = this · other.
    Matrix3x3f& operator*=(const Matrix3x3f& other);
    // In place; a singular matrix becomes all zeros and the result is false.
    bool Invert();
    // Invert, then transpose: the normal matrix. Returns the inversion's success.
    bool InvertTranspose();
    Matrix3x3f& Transpose();

    static const Matrix3x3f identity;
};

inline constexpr Matrix3x3f Matrix3x3f::identity{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b);

// Euler angles in radians of a rotation matrix, each in [-0.0001, 2·pi - 0.0001]. False when
// the matrix is at a pole (gimbal lock), where the z angle is set to 0.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& euler);
// Columns right, up, forward of a look rotation. A zero forward or a forward parallel to up
// gives the identity and false; a basis that fails to be orthonormal leaves out untouched and
// gives false.
bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out);
