/*
 * Turns a corridor of polygons into the few points where the shortest walk through it has to turn.
 * The search keeps a funnel, an apex with a left and a right side, and pulls both sides in over
 * the portals between neighbouring polygons. When one side crosses the other, the crossed side's
 * point becomes the next corner and the scan restarts just behind it. Corners pass through one
 * writer, which merges repeated points and tells the search when to stop. The goal comes last
 * unless the corridor breaks or the buffer fills first.
 */
#include "Runtime/NavMesh/Core/Internal/NavMath.h"
#include "Runtime/NavMesh/Core/Internal/QueryHelpers.h"
#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"

namespace
{
// (1 / 16384)^2: points closer than that are one point.
constexpr float kSamePointSqr = 3.7252903e-09f;
// A squared distance, so 0.001 units: a start this close to the first portal counts as standing on
// it.
constexpr float kApexPortalSqr = 1e-6f;

// Twice the signed area of a, b, c in the x/z plane; height is ignored. With a = (0,0), b = (0,1)
// and c = (1,0) it is 1; c on the other side of the line gives a negative value, and a point on
// the line gives 0.
float triArea(const float* a, const float* b, const float* c)
{
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}

bool samePoint(const float* a, const float* b)
{
    return navmath::distSqr(a, b) < kSamePointSqr;
}

// The output of a corner path; append answers whether the path is complete.
struct CornerWriter
{
    float* points;
    uint8_t* flags;
    dtPolyHandle* refs;
    int maxPoints;
    int count = 0;

    void write(int at, const float* point, uint8_t pointFlags, dtPolyHandle ref)
    {
        navmath::copy(&points[at * 3], point);
        if (flags != nullptr)
            flags[at] = pointFlags;
        if (refs != nullptr)
            refs[at] = ref;
    }
    // A point equal to the last one only gives it the new flags and reference.
    bool append(const float* point, uint8_t pointFlags, dtPolyHandle ref)
    {
        if (count > 0 && samePoint(&points[(count - 1) * 3], point))
        {
            if (flags != nullptr)
                flags[count - 1] = pointFlags;
            if (refs != nullptr)
                refs[count - 1] = ref;
            // Merging leaves count as it was, so the buffer is no fuller and the search goes on,
            // even if the new flags are CornerEnd.
            return false;
        }
        // There is no bounds test: callers must stop at the first true, which keeps count below
        // maxPoints on entry.
        write(count++, point, pointFlags, ref);
        return pointFlags == CornerEnd || count >= maxPoints;
    }
    // Exactly full also counts as too small: 4 points written with maxPoints 4 set the flag, even
    // if the fourth is the goal.
    NavStatus done(NavStatus status) const { return status | (count >= maxPoints ? kNavBufferTooSmall : 0); }
};

// One side of the funnel: its point, the polygon behind it, that polygon's type and the path
// index where the side was last moved.
struct FunnelSide
{
    float point[3];
    dtPolyHandle ref;
    uint8_t type;
    int index;

    void set(const float* p, dtPolyHandle r, uint8_t t, int i)
    {
        navmath::copy(point, p);
        ref = r;
        type = t;
        index = i;
    }
};

uint8_t cornerFlags(dtPolyHandle ref, uint8_t type)
{
    // The goal is stored as a side with reference 0, so 0 marks the end of the path.
    if (ref == 0)
        return CornerEnd;
    return type == kPolyTypeOffMeshConnection ? CornerOffMesh : 0;
}
} // namespace

NavStatus dtNavMeshQuery::cornerPath(const float* startPos, const float* endPos, const dtPolyHandle* path,
                                     int pathCount, float* outPoints, uint8_t* outFlags,
                                     dtPolyHandle* outRefs, int* outCount, int maxPoints) const
{
    *outCount = 0;
    if (pathCount < 1 || path[0] == 0 || maxPoints < 1 || !queryhelpers::finite3(startPos) ||
        !queryhelpers::finite3(endPos))
        return kNavFailure | kNavInvalidParam;
    CornerWriter out{outPoints, outFlags, outRefs, maxPoints};
    if (out.append(startPos, CornerStart, path[0]))
    {
        *outCount = out.count;
        return out.done(kNavSuccess);
    }

    if (pathCount >= 2)
    {
        float apex[3];
        navmath::copy(apex, startPos);
        int apexIndex = 0;
        FunnelSide left{}, right{};
        navmath::copy(left.point, startPos);
        navmath::copy(right.point, startPos);
        left.ref = right.ref = path[0];
        for (int i = 0; i < pathCount; ++i)
        {
            float newLeft[3], newRight[3];
            uint8_t toType = kPolyTypeGround;
            const dtPolyHandle nextRef = i + 1 < pathCount ? path[i + 1] : 0;
            if (i + 1 < pathCount)
            {
                uint8_t fromType;
                if (NavStatusFailed(
                        portalPoints(path[i], path[i + 1], newLeft, newRight, &fromType, &toType)))
                {
                    // The corridor breaks here: end at the boundary point nearest to the goal.
                    float closest[3];
                    // Failing here leaves outCount at 0, although corners may already stand in the
                    // output buffers.
                    if (NavStatusFailed(nearestPointOnPolyBoundary(path[i], endPos, closest)))
                        return kNavFailure | kNavInvalidParam;
                    out.append(closest, 0, path[i]);
                    *outCount = out.count;
                    return out.done(kNavSuccess | kNavPartialResult);
                }
                float t;
                // Seen from a point on the portal, its two ends give no usable funnel directions.
                // Only the first portal is tested, against the start.
                if (i == 0 && pointSegmentDistSqr2D(apex, newLeft, newRight, &t) < kApexPortalSqr)
                    continue;
            }
            else
            {
                // The goal acts as a last portal of zero width: both sides must close on one
                // point, which brings out the corners still pending.
                navmath::copy(newLeft, endPos);
                navmath::copy(newRight, endPos);
            }

            // The right side, then the left one mirrored (sign -1): a side that swings inwards
            // narrows the funnel unless it crosses the other side, which then becomes a corner.
            const struct
            {
                FunnelSide& side;
                FunnelSide& other;
                const float* next;
                float sign;
            } sides[2] = {{right, left, newRight, 1.0f}, {left, right, newLeft, -1.0f}};
            // Right side, in x/z, with apex (0,0), right (1,1) and left (-1,1): next (2,1) gives
            // area 1 and would widen the funnel, so it is skipped. Next (0.5,1) gives -0.5, then
            // 1.5 against the left side, so the right side moves in. Next (-2,1) gives -3, then
            // -1: it has passed the left side, and (-1,1) becomes a corner.
            for (const auto& s : sides)
            {
                if (s.sign * triArea(apex, s.side.point, s.next) > 0.0f)
                    continue;
                // A side still on the apex has no direction and area 0, so it takes any portal
                // point.
                if (samePoint(apex, s.side.point) || s.sign * triArea(apex, s.other.point, s.next) > 0.0f)
                {
                    s.side.set(s.next, nextRef, toType, i);
                    continue;
                }
                navmath::copy(apex, s.other.point);
                apexIndex = s.other.index;
                if (out.append(apex, cornerFlags(s.other.ref, s.other.type), s.other.ref))
                {
                    *outCount = out.count;
                    return out.done(kNavSuccess);
                }
                // Both sides collapse onto the new apex, so the next portal replaces them whole,
                // along with their old references and types.
                navmath::copy(left.point, apex);
                navmath::copy(right.point, apex);
                left.index = right.index = apexIndex;
                // The loop's own increment follows: with apexIndex 3 the scan resumes at portal 4,
                // and portals already passed are read again from the new apex.
                i = apexIndex;
                break;
            }
        }
    }

    // A last corner on the goal is dropped and rewritten, so the goal appears once, with CornerEnd
    // and reference 0. If start and goal coincide, one point remains.
    if (out.count > 0 && samePoint(&outPoints[(out.count - 1) * 3], endPos))
        --out.count;
    if (out.count < maxPoints)
        out.write(out.count++, endPos, CornerEnd, 0);
    *outCount = out.count;
    return out.done(kNavSuccess);
}
