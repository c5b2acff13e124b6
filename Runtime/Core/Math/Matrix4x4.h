#pragma once

#include <cstddef>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

struct Matrix3x3f;
struct Quaternionf;

// 4 x 4 float matrix, column-major: element (row r, column c) at index r + 4c. Columns 0 to 2
// are the images of the x, y and z axes, elements 12 to 14 the translation. Vectors are column
// vectors (a point p maps to M · (p, 1)), so in A · B the matrix B is applied first.
struct alignas(16) Matrix4x4f
{
    float m_Data[16] = {};

    constexpr Matrix4x4f() = default;
    explicit Matrix4x4f(const float data[16]);
    // The 3 x 3 block upper left, translation 0, last row (0, 0, 0, 1).
    explicit Matrix4x4f(const Matrix3x3f& m);
    Matrix4x4f& operator=(const Matrix3x3f& m);

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }
    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
    Vector4f GetColumn(int column) const { return Vector4f(m_Data + column * 4); }
    Vector4f GetRow(int row) const
    {
        return Vector4f(m_Data[row], m_Data[row + 4], m_Data[row + 8], m_Data[row + 12]);
    }
    void SetPosition(const Vector3f& p)
    {
        m_Data[12] = p.x;
        m_Data[13] = p.y;
        m_Data[14] = p.z;
    }

    // Upper 3 x 4 · (v, 1); the last row is ignored.
    Vector3f MultiplyPoint3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]);
    }
    // Upper 3 x 3 · v.
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
    // M · (v, 1) divided by its w: the reciprocal of w is formed first and each component is
    // rounded before it is multiplied by it. A zero w gives infinities or NaN.
    Vector3f PerspectiveMultiplyPoint3(const Vector3f& v) const
    {
        const float w = 1.0f / (m_Data[3] * v.x + m_Data[7] * v.y + m_Data[11] * v.z + m_Data[15]);
        return MultiplyPoint3(v) * w;
    }

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    // 16 words copied.
    Matrix4x4f& Copy(const Matrix4x4f& other);
    // Rows 0, 1, 2 of the 3 x 3 block = a, b, c; translation 0; last row (0, 0, 0, 1).
    Matrix4x4f& SetRows(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix4x4f& SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y,
                                               const Vector3f& z);
    Matrix4x4f& SetScale(const Vector3f& s);
    Matrix4x4f& SetTranslate(const Vector3f& t);
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // The inverse of SetTR for a unit quaternion.
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);
    // Vertical field of view in degrees. Projections look along -z and map the near plane to
    // depth -w and the far plane to +w.
    Matrix4x4f& SetPerspective(float fovY, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotanHalfFovY, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Note the order: top precedes bottom.
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar);

    // this = this · other; other may be this matrix.
    Matrix4x4f& MultiplyInto(const Matrix4x4f& other);
    // out = a · b over the upper 3 x 4 part; the last row of out becomes (0, 0, 0, 1).
    static void MultiplyAffine(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
    // this = this · scale(s).
    Matrix4x4f& Scale(const Vector3f& s);
    // this = this · translate(t).
    Matrix4x4f& Translate(const Vector3f& t);
    Matrix4x4f& Transpose();

    // General inverse; source and destination may be one matrix. A singular matrix gives all
    // zeros and false.
    static bool Invert(const Matrix4x4f& source, Matrix4x4f& destination);
    // Inverse of an affine matrix; a (nearly) singular one gives all zeros and false.
    static bool InvertAffine(const Matrix4x4f& source, Matrix4x4f& destination);
    // Determinant of the full matrix, in double precision.
    double GetDeterminant() const;
    // True when every element differs from the identity's by strictly less than threshold.
    bool IsIdentity(float threshold = Vector3f::epsilon) const;
    // kNoScale, kUniformScale (outUniformScale = the axis length) or kNonUniformScale.
    int GetScaleKind(float& outUniformScale, float epsilon) const;

    static const Matrix4x4f identity;
};

enum MatrixScaleKind
{
    kNoScale = 0,
    kUniformScale = 1,
    kNonUniformScale = 2
};

inline constexpr Matrix4x4f Matrix4x4f::identity = []
{
    Matrix4x4f m;
    m.m_Data[0] = m.m_Data[5] = m.m_Data[10] = m.m_Data[15] = 1.0f;
    return m;
}();

// The ordinary product a · b (through MultiplyMatrices4x4).
Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b);

// True when all 16 elements differ by strictly less than epsilon.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon = Vector3f::epsilon);

// Batch transforms. A count below 1 does nothing; each input is read completely before its
// output is written, so input and output may be one array. Strides are in bytes.
void TransformDirections3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformPointsStrided3x4(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out,
                               size_t outStride, int count);
// Upper 3 x 3 of m times each vector, no translation.
void Matrix3x3TransformArray(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out,
                             size_t outStride, int count);
