#pragma once

// Axis-aligned boxes in two forms: centre and half sizes (AABB), and corners (MinMaxAABB),
// with the queries and transforms that renderers, culling and colliders use.

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Vector3.h"

struct Matrix4x4f;
struct Quaternionf;
class MinMaxAABB;

class AABB
{
public:
    Vector3f m_Center;
    // Half sizes along x, y and z.
    Vector3f m_Extent;

    constexpr AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}
    explicit AABB(const MinMaxAABB& box);

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    // Within [centre - extents, centre + extents] on every axis, bounds included.
    bool IsInside(const Vector3f& point) const;
    // Grows the box to hold the point.
    void Encapsulate(const Vector3f& point);
    // Corner i has +x when bit 0 of i is set, +y for bit 1, +z for bit 2.
    void GetVertices(Vector3f out[8]) const;

    static const AABB zero;
};

inline constexpr AABB AABB::zero{};

class MinMaxAABB
{
public:
    Vector3f m_Min = Vector3f::infinityVec;
    Vector3f m_Max = -Vector3f::infinityVec;

    // The empty box.
    constexpr MinMaxAABB() = default;
    constexpr MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

    // Empty when the minimum is the infinity vector or the maximum its negation.
    bool IsEmpty() const { return m_Min == Vector3f::infinityVec || m_Max == -Vector3f::infinityVec; }
    void Encapsulate(const Vector3f& point)
    {
        m_Min = Min(m_Min, point);
        m_Max = Max(m_Max, point);
    }
    Vector3f GetCenter() const { return (m_Min + m_Max) * 0.5f; }
    Vector3f GetExtent() const { return (m_Max - m_Min) * 0.5f; }
    // Around the minimum-z face, then the maximum-z face: (-x, -y), (+x, -y), (+x, +y), (-x, +y).
    void GetVertices(Vector3f out[8]) const;
};

// The empty box, then a unless it is empty, then b's corners unless b is empty.
MinMaxAABB CombineMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b);

// The point of the box nearest to point and the squared distance to it; a point inside
// gives itself and 0.
void ClosestPointOnAABB(const Vector3f& point, const AABB& box, Vector3f& outPoint, float& outSqrDistance);
// Per axis how far the point lies outside the box's slab, without branches; inline, since
// the light culling asks it for every object and light.
inline float SqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    float sqrDistance = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // max(0, x) is 0 for a NaN too, as a point that lies in no slab.
        const float outside = std::max(0.0f, std::fabs(point[i] - box.m_Center[i]) - box.m_Extent[i]);
        sqrDistance += outside * outside;
    }
    return sqrDistance;
}

// The smallest axis-aligned box around the box moved by a rotation and then a position.
void TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation,
                                     AABB& out);
// The inverse: the box taken into the space of that position and rotation.
void InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position,
                                            const Quaternionf& rotation, AABB& out);
// Extents through the absolute upper 3 x 3, centre through the upper 3 x 4: exact for affine
// matrices.
void TransformAABBByMatrix(const AABB& box, const Matrix4x4f& matrix, AABB& out);
// Min and max of the eight corners transformed as points by the upper 3 x 4.
void TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix, AABB& out);

// What TransformAABBByCorners keeps between calls for a box that moves: the bound of the
// corners through the matrix's upper 3 x 3 (its first three columns, all four rows), with the
// bits it was formed from. While those bits repeat, a call adds the translation column to the
// kept bound and gives the same bits as the transform without the cache.
struct CornerBoundsCache
{
    alignas(16) float basis[12] = {};
    AABB box;
    alignas(16) float minimum[4] = {};
    alignas(16) float maximum[4] = {};
    bool filled = false;
};
void TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix, AABB& out, CornerBoundsCache& cache);
