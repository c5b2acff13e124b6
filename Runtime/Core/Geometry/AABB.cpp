#include "Runtime/Core/Geometry/AABB.h"

#include <cmath>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"

namespace
{
// Each new extent is the sum over j of |m(i, j)| · extent j: the smallest axis-aligned box
// around the transformed box.
Vector3f AbsoluteTransform(const Matrix3x3f& m, const Vector3f& extent)
{
    Vector3f result;
    for (int i = 0; i < 3; ++i)
        result[i] = std::fabs(m.Get(i, 0)) * extent.x + std::fabs(m.Get(i, 1)) * extent.y +
                    std::fabs(m.Get(i, 2)) * extent.z;
    return result;
}
} // namespace

AABB::AABB(const MinMaxAABB& box) : m_Center(box.GetCenter()), m_Extent(box.GetExtent()) {}

bool AABB::IsInside(const Vector3f& point) const
{
    const Vector3f min = GetMin();
    const Vector3f max = GetMax();
    for (int i = 0; i < 3; ++i)
        if (point[i] < min[i] || point[i] > max[i])
            return false;
    return true;
}

void AABB::Encapsulate(const Vector3f& point)
{
    MinMaxAABB box(*this);
    box.Encapsulate(point);
    *this = AABB(box);
}

void AABB::GetVertices(Vector3f out[8]) const
{
    for (int i = 0; i < 8; ++i)
        out[i] = Vector3f(i & 1 ? m_Center.x + m_Extent.x : m_Center.x - m_Extent.x,
                          i & 2 ? m_Center.y + m_Extent.y : m_Center.y - m_Extent.y,
                          i & 4 ? m_Center.z + m_Extent.z : m_Center.z - m_Extent.z);
}

void MinMaxAABB::GetVertices(Vector3f out[8]) const
{
    out[0] = Vector3f(m_Min.x, m_Min.y, m_Min.z);
    out[1] = Vector3f(m_Max.x, m_Min.y, m_Min.z);
    out[2] = Vector3f(m_Max.x, m_Max.y, m_Min.z);
    out[3] = Vector3f(m_Min.x, m_Max.y, m_Min.z);
    out[4] = Vector3f(m_Min.x, m_Min.y, m_Max.z);
    out[5] = Vector3f(m_Max.x, m_Min.y, m_Max.z);
    out[6] = Vector3f(m_Max.x, m_Max.y, m_Max.z);
    out[7] = Vector3f(m_Min.x, m_Max.y, m_Max.z);
}

MinMaxAABB CombineMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    MinMaxAABB result;
    if (!a.IsEmpty())
        result = a;
    if (!b.IsEmpty())
    {
        result.Encapsulate(b.m_Min);
        result.Encapsulate(b.m_Max);
    }
    return result;
}

void ClosestPointOnAABB(const Vector3f& point, const AABB& box, Vector3f& outPoint, float& outSqrDistance)
{
    Vector3f v = point - box.m_Center;
    float sqrDistance = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float extent = box.m_Extent[i];
        if (v[i] < -extent)
        {
            const float delta = v[i] + extent;
            sqrDistance += delta * delta;
            v[i] = -extent;
        }
        else if (v[i] > extent)
        {
            const float delta = v[i] - extent;
            sqrDistance += delta * delta;
            v[i] = extent;
        }
    }
    if (sqrDistance == 0.0f)
    {
        outPoint = point;
        outSqrDistance = 0.0f;
        return;
    }
    outPoint = box.m_Center + v;
    outSqrDistance = sqrDistance;
}

void TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation,
                                     AABB& out)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(rotation, m);
    out.m_Extent = AbsoluteTransform(m, box.m_Extent);
    out.m_Center = m.MultiplyVector3(box.m_Center) + position;
}

void InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position,
                                            const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(Conjugate(rotation), m);
    out.m_Extent = AbsoluteTransform(m, box.m_Extent);
    out.m_Center = m.MultiplyVector3(box.m_Center - position);
}

void TransformAABBByMatrix(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    const Vector3f center = matrix.MultiplyPoint3(box.m_Center);
    out.m_Extent = AbsoluteTransform(Matrix3x3f(matrix), box.m_Extent);
    out.m_Center = center;
}

void TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    Vector3f corners[8];
    box.GetVertices(corners);
    MinMaxAABB bounds;
    for (const Vector3f& corner : corners)
        bounds.Encapsulate(matrix.MultiplyPoint3(corner));
    out = AABB(bounds);
}
