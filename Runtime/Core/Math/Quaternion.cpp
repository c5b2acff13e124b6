#include "Runtime/Core/Math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"

namespace
{
// Writes the rotation of q (not normalised) into a matrix whose element (r, c) is at r + c·stride.
void WriteRotation(const Quaternionf& q, float* m, int stride)
{
    const float x2 = q.x * 2.0f;
    const float y2 = q.y * 2.0f;
    const float z2 = q.z * 2.0f;
    auto at = [m, stride](int r, int c) -> float& { return m[r + c * stride]; };
    at(0, 0) = 1.0f - (q.y * y2 + q.z * z2);
    at(1, 0) = q.x * y2 + q.w * z2;
    at(2, 0) = q.x * z2 - q.w * y2;
    at(0, 1) = q.x * y2 - q.w * z2;
    at(1, 1) = 1.0f - (q.x * x2 + q.z * z2);
    at(2, 1) = q.y * z2 + q.w * x2;
    at(0, 2) = q.x * z2 + q.w * y2;
    at(1, 2) = q.y * z2 - q.w * x2;
    at(2, 2) = 1.0f - (q.x * x2 + q.y * y2);
}
} // namespace

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out)
{
    WriteRotation(q, out.m_Data, 3);
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out)
{
    QuaternionToMatrix4x4(q, Vector3f::zero, Vector3f::one, out);
}

void QuaternionToMatrix4x4(const Quaternionf& q, const Vector3f& position, const Vector3f& scale,
                           Matrix4x4f& out)
{
    float r[9];
    WriteRotation(q, r, 3);
    // One 16-byte store a column: the matrix copies that follow a transform's matrix build
    // read each column straight from the store buffer, which a column written element by
    // element cannot feed. Unaligned stores: as fast on an aligned matrix, and they never
    // fault on one an allocator placed otherwise. A factor of 1 changes no bits.
    _mm_storeu_ps(out.m_Data, _mm_setr_ps(r[0] * scale.x, r[1] * scale.x, r[2] * scale.x, 0.0f));
    _mm_storeu_ps(out.m_Data + 4, _mm_setr_ps(r[3] * scale.y, r[4] * scale.y, r[5] * scale.y, 0.0f));
    _mm_storeu_ps(out.m_Data + 8, _mm_setr_ps(r[6] * scale.z, r[7] * scale.z, r[8] * scale.z, 0.0f));
    _mm_storeu_ps(out.m_Data + 12, _mm_setr_ps(position.x, position.y, position.z, 1.0f));
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out)
{
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        const float r = std::sqrt(trace + 1.0f);
        const float s = 0.5f / r;
        out = Quaternionf((m.Get(2, 1) - m.Get(1, 2)) * s, (m.Get(0, 2) - m.Get(2, 0)) * s,
                          (m.Get(1, 0) - m.Get(0, 1)) * s, r * 0.5f);
    }
    else
    {
        // The largest diagonal element picks the component that is computed from the root, so
        // that the root is never small; ties keep the lower index.
        static constexpr int next[3] = {1, 2, 0};
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        const int j = next[i];
        const int k = next[j];
        const float r = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        const float s = 0.5f / r;
        float v[3];
        v[i] = r * 0.5f;
        v[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        v[k] = (m.Get(k, i) + m.Get(i, k)) * s;
        out = Quaternionf(v[0], v[1], v[2], (m.Get(k, j) - m.Get(j, k)) * s);
    }
    out = Normalize(out);
}

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    const float cx = std::cos(euler.x * 0.5f);
    const float sx = std::sin(euler.x * 0.5f);
    const float cy = std::cos(euler.y * 0.5f);
    const float sy = std::sin(euler.y * 0.5f);
    const float cz = std::cos(euler.z * 0.5f);
    const float sz = std::sin(euler.z * 0.5f);
    return Quaternionf(sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz,
                       cx * cy * cz + sx * sy * sz);
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    Vector3f euler;
    MatrixToEuler(m, euler);
    return euler;
}

Quaternionf QuaternionSlerp(const Quaternionf& q1, const Quaternionf& q2, float t)
{
    Quaternionf target = q2;
    float d = Dot(q1, q2);
    if (d < 0.0f)
    {
        target = -target;
        d = -d;
    }
    if (d < 0.95f)
    {
        const float angle = std::acos(d);
        return (q1 * std::sin((1.0f - t) * angle) + target * std::sin(t * angle)) / std::sin(angle);
    }
    // Nearly equal rotations: sin(angle) is too small to divide by, blend linearly instead.
    return Normalize(q1 + t * (target - q1));
}

float QuaternionAngle(const Quaternionf& q1, const Quaternionf& q2)
{
    return 2.0f * std::acos(std::min(std::fabs(Dot(q1, q2)), 1.0f));
}

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(forward, up, m))
        return false;
    MatrixToQuaternion(m, out);
    return true;
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
    const float fromLength = Magnitude(from);
    const float toLength = Magnitude(to);
    if (fromLength < Vector3f::epsilon || toLength < Vector3f::epsilon)
        return Quaternionf::identity;
    Matrix3x3f m;
    m.SetFromToRotation(from / fromLength, to / toLength);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}
