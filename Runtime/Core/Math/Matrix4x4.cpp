/*
 * Implements the 4 x 4 transform type: building affine and projection matrices, composing and
 * inverting them, classifying their scale and applying them to arrays of vectors. Full products
 * and copies go to the SSE kernels and rotations to the quaternion functions, while the rest is
 * scalar code over column-major elements. Functions with a separate destination compute into
 * locals first, so that it may also be an operand. The inverses signal a singular input by
 * returning false with an all-zero destination, so the bool has to be checked before the matrix is
 * used.
 */
#include "Runtime/Core/Math/Matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Math/Quaternion.h"

Matrix4x4f::Matrix4x4f(const float data[16])
{
    // Takes 16 floats in column order; the translation is expected at 12 to 14.
    std::memcpy(m_Data, data, sizeof(m_Data));
}

Matrix4x4f::Matrix4x4f(const Matrix3x3f& m)
{
    *this = m;
}

Matrix4x4f& Matrix4x4f::operator=(const Matrix3x3f& m)
{
    // All sixteen elements are written, which lets the constructor above delegate here and leaves
    // no trace of an earlier translation or projection row.
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
        Get(3, c) = 0.0f;
        Get(c, 3) = 0.0f;
    }
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    *this = identity;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    *this = Matrix4x4f();
    return *this;
}

Matrix4x4f& Matrix4x4f::Copy(const Matrix4x4f& other)
{
    CopyMatrix4x4(other, *this);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetRows(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    SetIdentity();
    for (int k = 0; k < 3; ++k)
    {
        Get(0, k) = a[k];
        Get(1, k) = b[k];
        Get(2, k) = c[k];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x,
                                                       const Vector3f& y, const Vector3f& z)
{
    // The axes are stored as given, with no check that they are unit length or orthogonal.
    const Vector3f columns[4] = {x, y, z, position};
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 3; ++r)
            Get(r, c) = columns[c][r];
        Get(3, c) = c == 3 ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& s)
{
    SetIdentity();
    m_Data[0] = s.x;
    m_Data[5] = s.y;
    m_Data[10] = s.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& t)
{
    SetIdentity();
    SetPosition(t);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix4x4(rotation, position, Vector3f::one, *this);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    QuaternionToMatrix4x4(rotation, position, scale, *this);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    // The inverse of translate · rotate is the inverse rotation times the opposite translation.
    // Translate multiplies from the right, so the rotation has to be in place before it is called.
    QuaternionToMatrix4x4(Conjugate(rotation), *this);
    Translate(-position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovY, float aspect, float zNear, float zFar)
{
    // Halves the angle and turns degrees into radians: 60 gives about 0.5236, whose cotangent is
    // 1.732. An angle of 0 would divide by a zero sine.
    const float halfAngle = fovY * 0.5f / 360.0f * 2.0f * kPI;
    const float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Must follow the call above, which puts the same cotangent in both diagonal elements. With an
    // aspect of 16/9, 1.732 becomes about 0.974.
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotanHalfFovY, float zNear, float zFar)
{
    SetZero();
    m_Data[0] = cotanHalfFovY;
    m_Data[5] = cotanHalfFovY;
    // With near 1 and far 3 this is -2 and element 14 is -3. A point at z = -1 gets depth 2 - 3 =
    // -1 with w = 1, one at z = -3 gets 6 - 3 = 3 with w = 3. Equal planes divide by zero.
    m_Data[10] = (zNear + zFar) / (zNear - zFar);
    // Makes w equal to -z, so the later division by w shrinks distant points.
    m_Data[11] = -1.0f;
    m_Data[14] = 2.0f * zNear * zFar / (zNear - zFar);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero();
    // For left 0 and right 800 the scale is 0.0025 and the offset in element 12 is -1, so x = 0
    // maps to -1 and x = 800 to 1. Opposite bounds must differ.
    m_Data[0] = 2.0f / (right - left);
    m_Data[5] = 2.0f / (top - bottom);
    m_Data[10] = -2.0f / (zFar - zNear);
    m_Data[12] = -(left + right) / (right - left);
    m_Data[13] = -(bottom + top) / (top - bottom);
    m_Data[14] = -(zNear + zFar) / (zFar - zNear);
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    SetZero();
    m_Data[0] = 2.0f * zNear / (right - left);
    m_Data[5] = 2.0f * zNear / (top - bottom);
    // The offsets of an off-centre window sit in the z column, so that they grow with depth and
    // survive the division by w = -z. For left -1, right 3 and near 1, both x terms are 0.5: at z
    // = -1, x = 3 gives 1.5 - 0.5 = 1.
    m_Data[8] = (left + right) / (right - left);
    m_Data[9] = (top + bottom) / (top - bottom);
    m_Data[10] = -(zNear + zFar) / (zFar - zNear);
    m_Data[11] = -1.0f;
    m_Data[14] = -2.0f * zFar * zNear / (zFar - zNear);
    return *this;
}

Matrix4x4f& Matrix4x4f::MultiplyInto(const Matrix4x4f& other)
{
    Matrix4x4f product;
    MultiplyMatrices4x4(*this, other, product);
    CopyMatrix4x4(product, *this);
    return *this;
}

void Matrix4x4f::MultiplyAffine(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    Matrix4x4f result;
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 3; ++r)
        {
            float sum = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
            // b's last row is taken as (0, 0, 0, 1) without being read, so a's translation enters
            // only the last column. A projection matrix would lose its last row here.
            if (c == 3)
                sum += a.Get(r, 3);
            result.Get(r, c) = sum;
        }
    }
    result.m_Data[15] = 1.0f;
    out = result;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s)
{
    // Multiplying by a scale from the right stretches whole columns, the last row included, so it
    // also holds for projections. The translation column stays as it is.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            Get(r, c) *= s[c];
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    // Each row reads columns 0 to 2 and changes only column 3, so no temporary is needed. The
    // offset is taken along the matrix's own axes, scaled by them.
    for (int r = 0; r < 4; ++r)
        Get(r, 3) += Get(r, 0) * t.x + Get(r, 1) * t.y + Get(r, 2) * t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    // c starts past the diagonal so that each pair is swapped once; a full loop would swap
    // everything back.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
            std::swap(Get(r, c), Get(c, r));
    return *this;
}

// Gauss-Jordan elimination with partial pivoting on four rows of eight: the matrix row
// followed by the identity row. Every source element is read into the work rows before the
// destination is written, so source and destination may be one matrix.
bool Matrix4x4f::Invert(const Matrix4x4f& source, Matrix4x4f& destination)
{
    float work[4][8];
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            work[r][c] = source.Get(r, c);
            work[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    }
    // Pivoting swaps these pointers instead of the rows, so from here on the rows must be reached
    // through r0 to r3, not through work.
    float* r0 = work[0];
    float* r1 = work[1];
    float* r2 = work[2];
    float* r3 = work[3];
    auto singular = [&destination]
    {
        destination.SetZero();
        return false;
    };

    // Three comparisons from the bottom up carry the largest absolute value of column 0 to r0.
    // Dividing by the largest keeps the multipliers at or below 1 in size, which limits rounding
    // error. A column of 1, -4, 2, 0.5 makes -4 the pivot.
    if (std::fabs(r3[0]) > std::fabs(r2[0]))
        std::swap(r3, r2);
    if (std::fabs(r2[0]) > std::fabs(r1[0]))
        std::swap(r2, r1);
    if (std::fabs(r1[0]) > std::fabs(r0[0]))
        std::swap(r1, r0);
    // If even the largest candidate is zero, the column cannot be eliminated. The test is for
    // exact zero, so a nearly singular matrix still passes and gives very large elements.
    if (r0[0] == 0.0f)
        return singular();
    {
        const float m1 = r1[0] / r0[0];
        const float m2 = r2[0] / r0[0];
        const float m3 = r3[0] / r0[0];
        // Starts at 1 because the eliminated entries of column 0 are not read again, and so are
        // left uncleared.
        for (int c = 1; c < 8; ++c)
        {
            const float s = r0[c];
            // The right half starts out as the identity and is mostly zeros, where the subtraction
            // would change nothing.
            if (c >= 4 && s == 0.0f)
                continue;
            r1[c] -= m1 * s;
            r2[c] -= m2 * s;
            r3[c] -= m3 * s;
        }
    }

    // r0 is finished as a pivot row, so only the remaining three compete.
    if (std::fabs(r3[1]) > std::fabs(r2[1]))
        std::swap(r3, r2);
    if (std::fabs(r2[1]) > std::fabs(r1[1]))
        std::swap(r2, r1);
    if (r1[1] == 0.0f)
        return singular();
    {
        const float m2 = r2[1] / r1[1];
        const float m3 = r3[1] / r1[1];
        for (int c = 2; c < 8; ++c)
        {
            const float s = r1[c];
            if (c >= 4 && s == 0.0f)
                continue;
            r2[c] -= m2 * s;
            r3[c] -= m3 * s;
        }
    }

    if (std::fabs(r3[2]) > std::fabs(r2[2]))
        std::swap(r3, r2);
    if (r2[2] == 0.0f)
        return singular();
    {
        const float m3 = r3[2] / r2[2];
        for (int c = 3; c < 8; ++c)
            r3[c] -= m3 * r2[c];
    }

    if (r3[3] == 0.0f)
        return singular();

    // Back substitution on the right half, from the bottom row up. Each row may use only rows that
    // are already final: r3 first, then r2, r1 and r0. The left half keeps its old values, since
    // it serves only as coefficients.
    const float s = 1.0f / r3[3];
    for (int c = 4; c < 8; ++c)
        r3[c] *= s;
    for (int c = 4; c < 8; ++c)
        r2[c] = (r2[c] - r3[c] * r2[3]) / r2[2];
    for (int c = 4; c < 8; ++c)
    {
        r1[c] -= r3[c] * r1[3];
        r0[c] -= r3[c] * r0[3];
    }
    // Needs r2 in its final form and r3's share already removed by the loop above.
    for (int c = 4; c < 8; ++c)
        r1[c] = (r1[c] - r2[c] * r1[2]) / r1[1];
    for (int c = 4; c < 8; ++c)
        r0[c] -= r2[c] * r0[2];
    for (int c = 4; c < 8; ++c)
        r0[c] = (r0[c] - r1[c] * r0[1]) / r0[0];

    // The pointers give the rows in pivot order, which is the order of the inverse's rows.
    const float* rows[4] = {r0, r1, r2, r3};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            destination.Get(r, c) = rows[r][c + 4];
    return true;
}

bool Matrix4x4f::InvertAffine(const Matrix4x4f& source, Matrix4x4f& destination)
{
    const Matrix4x4f& m = source;
    // The positive and negative products are summed apart to lose less to cancellation.
    const float products[6] = {
        m.Get(0, 0) * m.Get(1, 1) * m.Get(2, 2),  m.Get(1, 0) * m.Get(2, 1) * m.Get(0, 2),
        m.Get(2, 0) * m.Get(0, 1) * m.Get(1, 2),  -m.Get(2, 0) * m.Get(1, 1) * m.Get(0, 2),
        -m.Get(1, 0) * m.Get(0, 1) * m.Get(2, 2), -m.Get(0, 0) * m.Get(2, 1) * m.Get(1, 2)};
    float positive = 0.0f;
    float negative = 0.0f;
    for (const float p : products)
    {
        if (p >= 0.0f)
            positive += p;
        else
            negative += p;
    }
    float det = positive + negative;
    // Squaring drops the sign and rejects determinants below about 3.2e-13 in size. A uniform
    // scale of 0.0001 has determinant 1e-12 and passes, while 0.00001 gives 1e-15 and is refused.
    if (det * det < 1e-25f)
    {
        destination.SetZero();
        return false;
    }
    det = 1.0f / det;

    // The transposed cofactors of the 3 x 3 block times the reciprocal determinant. The local
    // keeps the source readable to the end when both arguments are one matrix.
    Matrix4x4f inverse;
    inverse.Get(0, 0) = (m.Get(1, 1) * m.Get(2, 2) - m.Get(2, 1) * m.Get(1, 2)) * det;
    inverse.Get(0, 1) = -(m.Get(0, 1) * m.Get(2, 2) - m.Get(2, 1) * m.Get(0, 2)) * det;
    inverse.Get(0, 2) = (m.Get(0, 1) * m.Get(1, 2) - m.Get(1, 1) * m.Get(0, 2)) * det;
    inverse.Get(1, 0) = -(m.Get(1, 0) * m.Get(2, 2) - m.Get(2, 0) * m.Get(1, 2)) * det;
    inverse.Get(1, 1) = (m.Get(0, 0) * m.Get(2, 2) - m.Get(2, 0) * m.Get(0, 2)) * det;
    inverse.Get(1, 2) = -(m.Get(0, 0) * m.Get(1, 2) - m.Get(1, 0) * m.Get(0, 2)) * det;
    inverse.Get(2, 0) = (m.Get(1, 0) * m.Get(2, 1) - m.Get(2, 0) * m.Get(1, 1)) * det;
    inverse.Get(2, 1) = -(m.Get(0, 0) * m.Get(2, 1) - m.Get(2, 0) * m.Get(0, 1)) * det;
    inverse.Get(2, 2) = (m.Get(0, 0) * m.Get(1, 1) - m.Get(1, 0) * m.Get(0, 1)) * det;
    // The new translation is minus the inverted block times the old one, so the block must be
    // complete first. A scale of 2 with translation (4, 0, 0) gives -0.5 · 4 = -2 in x.
    for (int r = 0; r < 3; ++r)
        inverse.Get(r, 3) = -(inverse.Get(r, 0) * m.Get(0, 3) + inverse.Get(r, 1) * m.Get(1, 3) +
                              inverse.Get(r, 2) * m.Get(2, 3));
    inverse.Get(3, 3) = 1.0f;
    destination = inverse;
    return true;
}

double Matrix4x4f::GetDeterminant() const
{
    // Widens before multiplying, so the products are not rounded to float.
    auto e = [this](int r, int c) { return static_cast<double>(Get(r, c)); };
    // Expansion by the 2 x 2 minors of the upper and lower two rows.
    const double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    const double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    const double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    const double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    const double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    const double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    const double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    const double c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    const double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    const double c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    const double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    const double c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    // Each s minor, from rows 0 and 1, meets the c minor of the two other columns; the sign
    // follows the column permutation. A diagonal of 1, 2, 3, 4 gives s0 = 2 and c5 = 12, hence 24,
    // with the other terms zero.
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

bool Matrix4x4f::IsIdentity(float threshold) const
{
    return CompareApproximately(*this, identity, threshold);
}

int Matrix4x4f::GetScaleKind(float& outUniformScale, float epsilon) const
{
    // Lengths carry no sign, so a mirrored axis counts like an ordinary one.
    const float lengths[3] = {Magnitude(GetAxisX()), Magnitude(GetAxisY()), Magnitude(GetAxisZ())};
    const double minLength = *std::min_element(lengths, lengths + 3);
    const double maxLength = *std::max_element(lengths, lengths + 3);
    const double e = epsilon;
    outUniformScale = 1.0f;
    if (minLength >= 1.0 - e && maxLength <= 1.0 + e)
        return kNoScale;
    // The zero test guards the division, and a collapsed axis ends up as non-uniform. Lengths 2, 2
    // and 2.0001 with epsilon 0.001 have a ratio of 1.00005, so the scale is uniform and reported
    // as 2, the smallest length.
    if (minLength != 0.0 && maxLength / minLength < 1.0 + e)
    {
        outUniformScale = static_cast<float>(minLength);
        return kUniformScale;
    }
    return kNonUniformScale;
}

Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f product;
    MultiplyMatrices4x4(a, b, product);
    return product;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    // The comparison is strict, so an epsilon of 0 fails even for equal matrices.
    for (int i = 0; i < 16; ++i)
    {
        // Written so that a NaN difference fails.
        if (!(std::fabs(a[i] - b[i]) < epsilon))
            return false;
    }
    return true;
}

namespace
{
template <typename Transform>
void TransformStrided(const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count,
                      Transform transform)
{
    // Byte pointers let the strides step over other data between vectors: with a stride of 32, the
    // second vector is read 32 bytes after the first.
    const char* source = reinterpret_cast<const char*>(in);
    char* destination = reinterpret_cast<char*>(out);
    for (int i = 0; i < count; ++i)
    {
        // The copy is taken before the write, so that transforming in place does not mix old and
        // new components. An output shifted against the input by one element would still overwrite
        // vectors not yet read.
        const Vector3f v = *reinterpret_cast<const Vector3f*>(source);
        *reinterpret_cast<Vector3f*>(destination) = transform(v);
        source += inStride;
        destination += outStride;
    }
}
} // namespace

void TransformDirections3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    Matrix3x3TransformArray(m, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    TransformPointsStrided3x4(m, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformPointsStrided3x4(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out,
                               size_t outStride, int count)
{
    TransformStrided(in, inStride, out, outStride, count,
                     [&m](const Vector3f& v) { return m.MultiplyPoint3(v); });
}

void Matrix3x3TransformArray(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out,
                             size_t outStride, int count)
{
    TransformStrided(in, inStride, out, outStride, count,
                     [&m](const Vector3f& v) { return m.MultiplyVector3(v); });
}
