/*
 * Cuts polygons by planes and lines by boxes, and builds two results from that: a projected
 * rectangle around clipped polygons, and the points of a frustum cut to a box and extended against
 * a direction. Both go through ClipPolygonAgainstPlane, which also gathers the points where edges
 * cross the plane; the frustum path turns these into a cap polygon before the next plane. The work
 * runs in fixed-size stack buffers, and what does not fit is dropped with a logged error.
 */
#include "Runtime/Core/Geometry/Clipping.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"

namespace
{
constexpr float kClipEpsilon = 1e-10f;
constexpr float kProjectionEpsilon = 1e-7f;
// Vertex counts leave as uint8_t, so larger capacities are cut down to this.
constexpr int kMaxByteCount = 255;

constexpr int kRectWorkPoints = 128;

constexpr int kHullPoints = 256;
constexpr int kHullPolygons = 128;
// Corner i of one end face joins corner i + 4 of the other. Each corner lies in three faces, so
// the polygon sets and the final output hold repeated points.
constexpr int kFrustumFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4},
                                     {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};

// A set of polygons, their points back to back.
struct PolygonSet
{
    Vector3f points[kHullPoints];
    uint8_t counts[kHullPolygons];
    int pointCount = 0;
    int polygonCount = 0;

    void Clear()
    {
        pointCount = 0;
        polygonCount = 0;
    }
    bool Add(const Vector3f* polygon, int count)
    {
        // Both limits are tested before anything is written, so a refused polygon leaves the set
        // unchanged.
        if (polygonCount == kHullPolygons || pointCount + count > kHullPoints)
            return false;
        std::copy(polygon, polygon + count, points + pointCount);
        counts[polygonCount++] = static_cast<uint8_t>(count);
        pointCount += count;
        return true;
    }
};

Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Negated so that a NaN w is caught along with one near zero; either gives the origin instead
    // of a division.
    if (!(std::fabs(w) > kProjectionEpsilon))
        return Vector3f::zero;
    const Vector3f q = m.MultiplyPoint3(p);
    return Vector3f(q.x / w, q.y / w, q.z / w);
}

// Clips every polygon of source against the plane into destination, collecting the cap
// points. False when no polygon survives.
bool ClipPolygonSet(const PolygonSet& source, const Plane& plane, PolygonSet& destination, uint8_t& capCount,
                    Vector3f* capPoints)
{
    destination.Clear();
    // Reset once for the whole set: ClipPolygonAgainstPlane appends, so the crossings of all the
    // polygons gather in one list.
    capCount = 0;
    int offset = 0;
    for (int i = 0; i < source.polygonCount; ++i)
    {
        const int count = source.counts[i];
        if (destination.polygonCount == kHullPolygons)
        {
            ErrorString("ClipFrustumToBoxAndExtrude: too many polygons; the rest were dropped");
            break;
        }
        uint8_t outCount = 0;
        const int room = kHullPoints - destination.pointCount;
        if (ClipPolygonAgainstPlane(count, source.points + offset, plane, outCount,
                                    destination.points + destination.pointCount, room, capCount, capPoints,
                                    kHullPoints))
        {
            destination.counts[destination.polygonCount++] = outCount;
            destination.pointCount += outCount;
        }
        // Advances by the source count even when the polygon was clipped away, since the next one
        // starts right after it.
        offset += count;
    }
    return destination.polygonCount > 0;
}

// Extends p backwards along the direction to where the line leaves the box.
bool ExtrudeToBox(const Vector3f& p, const Vector3f& direction, const MinMaxAABB& box, Vector3f& out)
{
    // Solves for t in p - direction * t, with t from 0 so that it only runs backwards. Each test
    // is one box face. For direction (0, -1, 0), p.y = 2 and a box from y = 0 to 10, the upper
    // face gives tFar = 8 and the result has y = 10.
    float tNear = 0.0f;
    float tFar = 1e30f;
    if (!ClipTest(direction.z, p.z - box.m_Min.z, tNear, tFar) ||
        !ClipTest(-direction.z, box.m_Max.z - p.z, tNear, tFar) ||
        !ClipTest(direction.y, p.y - box.m_Min.y, tNear, tFar) ||
        !ClipTest(-direction.y, box.m_Max.y - p.y, tNear, tFar) ||
        !ClipTest(direction.x, p.x - box.m_Min.x, tNear, tFar) ||
        !ClipTest(-direction.x, box.m_Max.x - p.x, tNear, tFar))
        return false;
    if (tFar >= 0.0f)
        out = p - direction * tFar;
    else if (tNear >= 0.0f)
        out = p - direction * tNear;
    else
        return false;
    return true;
}
} // namespace

// Narrows [tNear, tFar] to the t with denominator * t <= numerator, and returns false when none is
// left. A positive denominator bounds t from above, a negative one from below: from [0, 10], (2,
// 6) leaves [0, 3], and (-2, -2) then leaves [1, 3].
bool ClipTest(float denominator, float numerator, float& tNear, float& tFar)
{
    const float c = numerator / denominator;
    if (denominator < -kClipEpsilon)
    {
        if (c > tFar)
            return false;
        tNear = std::max(tNear, c);
        return true;
    }
    if (denominator > kClipEpsilon)
    {
        if (c < tNear)
            return false;
        tFar = std::min(tFar, c);
        return true;
    }
    // The line runs parallel to the face, so t has no influence: it is wholly on the inner side or
    // wholly out. The quotient above, possibly infinite or NaN, is not used here.
    return numerator >= 0.0f;
}

// Walks the edges and keeps the side where the plane distance is not negative; points on the plane
// stay. A triangle with one vertex outside becomes four vertices and adds two cap points. capCount
// is not reset but appended to, so the caller must initialise it. outVertices must not overlap
// vertices, because the last edge reads the first vertex again after output has been written.
bool ClipPolygonAgainstPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, uint8_t& outCount,
                             Vector3f* outVertices, int outCapacity, uint8_t& capCount, Vector3f* capVertices,
                             int capCapacity)
{
    outCount = 0;
    if (vertexCount < 3)
        return false;
    outCapacity = std::min(outCapacity, kMaxByteCount);
    capCapacity = std::min(capCapacity, kMaxByteCount);

    int emitted = 0;
    bool overflow = false;
    bool capOverflow = false;
    auto emit = [&](const Vector3f& p)
    {
        if (emitted < outCapacity)
            outVertices[emitted++] = p;
        else
            overflow = true;
    };
    auto emitIntersection = [&](const Vector3f& a, const Vector3f& b)
    {
        Vector3f p;
        if (!IntersectSegmentPlane(a, b, plane, p))
            return;
        // The crossing belongs both to the clipped outline and to the cap.
        emit(p);
        if (capCount < capCapacity)
            capVertices[capCount++] = p;
        else
            capOverflow = true;
    };

    for (int i = 0; i < vertexCount; ++i)
    {
        const Vector3f& a = vertices[i];
        const Vector3f& b = vertices[(i + 1) % vertexCount];
        const bool aOutside = plane.GetDistanceToPoint(a) < 0.0f;
        const bool bOutside = plane.GetDistanceToPoint(b) < 0.0f;
        // Each edge emits only its end point, as its start was emitted by the edge before; an edge
        // coming back inside emits the crossing first to keep the outline in order.
        if (!aOutside && !bOutside)
            emit(b);
        else if (!aOutside)
            emitIntersection(a, b);
        else if (!bOutside)
        {
            emitIntersection(a, b);
            emit(b);
        }
    }
    if (capOverflow)
        ErrorString("ClipPolygonAgainstPlane: the cap points do not fit their buffer; some were dropped");
    // Unlike lost cap points, which are only logged, this fails the call, and outCount stays 0 so
    // that no partial polygon is used.
    if (overflow)
    {
        ErrorString("ClipPolygonAgainstPlane: the clipped polygon does not fit its buffer");
        return false;
    }
    outCount = static_cast<uint8_t>(emitted);
    return emitted != 0;
}

// Grows the rect passed in rather than starting a new one, so the caller sets its initial state.
void ProjectClippedPolygonsToRect(const Vector3f* points, const uint8_t* vertexCounts, int polygonCount,
                                  const Plane& plane, const Matrix4x4f& matrix, MinMaxAABB& rect)
{
    Vector3f clipped[kRectWorkPoints];
    Vector3f caps[kRectWorkPoints];
    for (int i = 0; i < polygonCount; ++i)
    {
        uint8_t count = 0;
        // The caps are not used here: each polygon starts the buffer anew.
        uint8_t capCount = 0;
        ClipPolygonAgainstPlane(vertexCounts[i], points, plane, count, clipped, kRectWorkPoints, capCount,
                                caps, kRectWorkPoints);
        // The result of the clip needs no test, as count is 0 whenever it fails.
        for (int j = 0; j < count; ++j)
            rect.Encapsulate(ProjectPoint(matrix, clipped[j]));
        points += vertexCounts[i];
    }
    // Only x and y are limited to [-1, 1]; z keeps its range. A rect still empty stays empty, as
    // its infinite bounds pass through unchanged.
    rect.m_Min.x = std::max(rect.m_Min.x, -1.0f);
    rect.m_Min.y = std::max(rect.m_Min.y, -1.0f);
    rect.m_Max.x = std::min(rect.m_Max.x, 1.0f);
    rect.m_Max.y = std::min(rect.m_Max.y, 1.0f);
}

void ClipFrustumToBoxAndExtrude(const Vector3f points[8], const Vector3f& direction, const MinMaxAABB& box,
                                dynamic_array<Vector3f>& output)
{
    // Two sets in turn: each plane clips one into the other.
    PolygonSet sets[2];
    Vector3f caps[kHullPoints];
    for (const auto& face : kFrustumFaces)
    {
        const Vector3f quad[4] = {points[face[0]], points[face[1]], points[face[2]], points[face[3]]};
        sets[0].Add(quad, 4);
    }
    // Inward-facing: y >= min.y, y <= max.y, x >= min.x, x <= max.x, z >= min.z, z <= max.z.
    const Plane planes[6] = {
        Plane(Vector3f(0.0f, 1.0f, 0.0f), -box.m_Min.y), Plane(Vector3f(0.0f, -1.0f, 0.0f), box.m_Max.y),
        Plane(Vector3f(1.0f, 0.0f, 0.0f), -box.m_Min.x), Plane(Vector3f(-1.0f, 0.0f, 0.0f), box.m_Max.x),
        Plane(Vector3f(0.0f, 0.0f, 1.0f), -box.m_Min.z), Plane(Vector3f(0.0f, 0.0f, -1.0f), box.m_Max.z),
    };
    int current = 0;
    for (int p = 0; p < 6; ++p)
    {
        PolygonSet& clipped = sets[1 - current];
        uint8_t capCount = 0;
        // Nothing of the frustum lies in the box, and output is left as it was.
        if (!ClipPolygonSet(sets[current], planes[p], clipped, capCount, caps))
            return;
        // The section through the box face closes the hull for the planes that follow.
        if (p < 5 && capCount > 0 && !clipped.Add(caps, capCount))
            ErrorString("ClipFrustumToBoxAndExtrude: the cap polygon does not fit; it was dropped");
        // The set just written becomes the source of the next plane, and the old source is cleared
        // and reused.
        current = 1 - current;
    }

    const PolygonSet& hull = sets[current];
    // Room for each point and its extruded partner, appended after what output already holds. A
    // frustum wholly inside the box has 24 points here, so it adds at most 48.
    output.reserve(output.size() + 2 * hull.pointCount);
    for (int i = 0; i < hull.pointCount; ++i)
    {
        const Vector3f& p = hull.points[i];
        output.push_back(p);
        Vector3f extruded;
        if (ExtrudeToBox(p, direction, box, extruded))
            output.push_back(extruded);
    }
}
