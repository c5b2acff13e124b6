#include "Runtime/Core/Geometry/AABB.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "Runtime/Core/Math/Internal/SseMatrix.h"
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

static_assert(sizeof(AABB) == 24 && offsetof(AABB, m_Extent) == 12, "centre and extents are packed");

// Writes the box as bytes 0-15 (centre, extent x) and 16-23 (extents y, z): the split of a
// 24-byte copy, so that a copy right after (the renderer scene reading a world box just
// refreshed) reads both parts straight from the store buffer.
void StoreBox(__m128 center, __m128 extent, AABB& out)
{
    float* destination = reinterpret_cast<float*>(&out);
    const __m128 centerZExtentX = _mm_shuffle_ps(center, extent, _MM_SHUFFLE(0, 0, 2, 2));
    _mm_storeu_ps(destination, _mm_shuffle_ps(center, centerZExtentX, _MM_SHUFFLE(2, 0, 1, 0)));
    _mm_storel_pi(reinterpret_cast<__m64*>(destination + 4),
                  _mm_shuffle_ps(extent, extent, _MM_SHUFFLE(3, 3, 2, 1)));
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
    // Column by column, in the scalar forms' order of sums: the centre through
    // MultiplyPoint3, each extent as in AbsoluteTransform; the same bits as those.
    const sse::Columns c = sse::LoadColumns(matrix);
    const float* center = &box.m_Center.x;
    const float* extent = &box.m_Extent.x;
    const __m128 signBits = _mm_set1_ps(-0.0f);
    const __m128 extentXY = _mm_add_ps(_mm_mul_ps(_mm_andnot_ps(signBits, c.c0), _mm_set1_ps(extent[0])),
                                       _mm_mul_ps(_mm_andnot_ps(signBits, c.c1), _mm_set1_ps(extent[1])));
    const __m128 newExtent =
        _mm_add_ps(extentXY, _mm_mul_ps(_mm_andnot_ps(signBits, c.c2), _mm_set1_ps(extent[2])));
    const __m128 newCenter = _mm_add_ps(sse::MultiplyDirection(c, center), c.c3);
    StoreBox(newCenter, newExtent, out);
}

namespace
{
// The min and max of the eight corners, each ((m0 · x + m1 · y) + m2 · z), plus m3 when
// Translate: the sum the scalar point transform forms. The six column products are formed
// once and shared by the corners.
template <bool Translate>
void BoundCorners(const sse::Columns& c, const AABB& box, __m128& minimum, __m128& maximum)
{
    const float* center = &box.m_Center.x;
    const float* extent = &box.m_Extent.x;
    const __m128 x[2] = {_mm_mul_ps(c.c0, _mm_set1_ps(center[0] - extent[0])),
                         _mm_mul_ps(c.c0, _mm_set1_ps(center[0] + extent[0]))};
    const __m128 y[2] = {_mm_mul_ps(c.c1, _mm_set1_ps(center[1] - extent[1])),
                         _mm_mul_ps(c.c1, _mm_set1_ps(center[1] + extent[1]))};
    const __m128 z[2] = {_mm_mul_ps(c.c2, _mm_set1_ps(center[2] - extent[2])),
                         _mm_mul_ps(c.c2, _mm_set1_ps(center[2] + extent[2]))};
    // Corner i has +x for bit 0, +y for bit 1, +z for bit 2, taken in the order of
    // AABB::GetVertices. A running std::min (or max) from infinity keeps the earliest corner
    // strictly beyond all before it, and a NaN corner never wins; minps(later, earlier) keeps
    // the earlier operand unless the later is strictly below, so the bound of two runs is
    // minps(later run's, earlier run's), each run starting from infinity. The corners reduce
    // as a tree of such pairs: the same bits as the running bound at half its latency.
    const __m128 infinity = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const __m128 negativeInfinity = _mm_set1_ps(-std::numeric_limits<float>::infinity());
    __m128 pairMinimum[4], pairMaximum[4];
    for (int pair = 0; pair < 4; ++pair)
    {
        __m128 corner[2];
        for (int k = 0; k < 2; ++k)
        {
            const int i = pair * 2 + k;
            corner[k] = _mm_add_ps(_mm_add_ps(x[i & 1], y[(i >> 1) & 1]), z[(i >> 2) & 1]);
            if constexpr (Translate)
                corner[k] = _mm_add_ps(corner[k], c.c3);
        }
        pairMinimum[pair] = _mm_min_ps(corner[1], _mm_min_ps(corner[0], infinity));
        pairMaximum[pair] = _mm_max_ps(corner[1], _mm_max_ps(corner[0], negativeInfinity));
    }
    minimum =
        _mm_min_ps(_mm_min_ps(pairMinimum[3], pairMinimum[2]), _mm_min_ps(pairMinimum[1], pairMinimum[0]));
    maximum =
        _mm_max_ps(_mm_max_ps(pairMaximum[3], pairMaximum[2]), _mm_max_ps(pairMaximum[1], pairMaximum[0]));
}

void StoreMinMax(__m128 minimum, __m128 maximum, AABB& out)
{
    const __m128 half = _mm_set1_ps(0.5f);
    StoreBox(_mm_mul_ps(_mm_add_ps(minimum, maximum), half), _mm_mul_ps(_mm_sub_ps(maximum, minimum), half),
             out);
}

__m128i LoadBits(const float* p)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
}

// Whether the cache holds the bound formed from exactly these bits.
bool CacheHolds(const CornerBoundsCache& cache, const sse::Columns& c, const AABB& box)
{
    if (!cache.filled)
        return false;
    const auto sameBits = [](__m128 a, __m128i b) { return _mm_cmpeq_epi32(_mm_castps_si128(a), b); };
    const __m128i basis = _mm_and_si128(
        _mm_and_si128(sameBits(c.c0, LoadBits(cache.basis)), sameBits(c.c1, LoadBits(cache.basis + 4))),
        sameBits(c.c2, LoadBits(cache.basis + 8)));
    // Centre and extent x, then extents y and z (the upper half of both loads is zero).
    const auto* boxBytes = reinterpret_cast<const __m128i*>(&box);
    const auto* cachedBytes = reinterpret_cast<const __m128i*>(&cache.box);
    const __m128i head = _mm_cmpeq_epi32(_mm_loadu_si128(boxBytes), _mm_loadu_si128(cachedBytes));
    const __m128i tail = _mm_cmpeq_epi32(_mm_loadl_epi64(boxBytes + 1), _mm_loadl_epi64(cachedBytes + 1));
    return _mm_movemask_epi8(_mm_and_si128(basis, _mm_and_si128(head, tail))) == 0xFFFF;
}

void FillCache(CornerBoundsCache& cache, const sse::Columns& c, const AABB& box, __m128 minimum,
               __m128 maximum)
{
    _mm_store_ps(cache.basis, c.c0);
    _mm_store_ps(cache.basis + 4, c.c1);
    _mm_store_ps(cache.basis + 8, c.c2);
    cache.box = box;
    _mm_store_ps(cache.minimum, minimum);
    _mm_store_ps(cache.maximum, maximum);
    cache.filled = true;
}
} // namespace

void TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    // The box matches the eight MultiplyPoint3 calls bit for bit.
    const sse::Columns c = sse::LoadColumns(matrix);
    __m128 minimum, maximum;
    BoundCorners<true>(c, box, minimum, maximum);
    StoreMinMax(minimum, maximum, out);
}

void TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix, AABB& out, CornerBoundsCache& cache)
{
    const sse::Columns c = sse::LoadColumns(matrix);
    if (!CacheHolds(cache, c, box))
    {
        __m128 minimum, maximum;
        BoundCorners<false>(c, box, minimum, maximum);
        FillCache(cache, c, box, minimum, maximum);
    }
    // Rounding is monotonic, so the bound of the corners moved by a translation is the moved
    // bound of the corners, as long as the translation is finite: then only a NaN corner is
    // NaN after the move (skipped either way), and every sum that is zero is +0, so it does not
    // matter which zero corner a bound keeps; a -0 translation leaves every corner's bits.
    // Other translations take the full transform.
    const __m128 translation = c.c3;
    const __m128 finite = _mm_cmpeq_ps(_mm_sub_ps(translation, translation), _mm_setzero_ps());
    if ((_mm_movemask_ps(finite) & 7) != 7)
    {
        TransformAABBByCorners(box, matrix, out);
        return;
    }
    StoreMinMax(_mm_add_ps(_mm_load_ps(cache.minimum), translation),
                _mm_add_ps(_mm_load_ps(cache.maximum), translation), out);
}
