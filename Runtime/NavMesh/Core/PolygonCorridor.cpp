/*
 * Keeps a polygon list and the two points at its ends in step through small local repairs. A
 * slide, a ray cast or a short search reports the polygons it visited, and a merge function
 * splices them into the list within the capacity. Init comes first, because it allocates the one
 * buffer; Reset or SetPath then fills it, and FindCorners turns it into points to steer by. The
 * stamp ties the list to a mesh revision and is kept apart from the valid and partial flags.
 */
#include "Runtime/NavMesh/Core/PolygonCorridor.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/NavMesh/Core/Internal/NavMath.h"

namespace
{
constexpr int kMaxSlideVisited = 16;
constexpr int kMaxRayVisited = 32;
// Bounds the cost of one OptimizeTopology call; the search may stop short of the target, which is
// why its partial result is taken.
constexpr int kTopologyIterations = 8;
constexpr int kMaxTopologyPath = 8;
// Corners this near the position (squared, x/z) are where the member already stands.
constexpr float kReachedCornerSqr = 1e-4f;

float distSqr2D(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}

} // namespace

PolygonCorridor::~PolygonCorridor()
{
    Release();
}

bool PolygonCorridor::Init(const dtNavMesh* mesh, int capacity)
{
    Release();
    m_mesh = mesh;
    // At least one element is requested, so a capacity of 0 still succeeds; m_capacity then stays
    // 0 and no polygon is ever stored.
    m_path = static_cast<dtPolyHandle*>(AllocateWithLabelOptions(
        sizeof(dtPolyHandle) * static_cast<size_t>(std::max(capacity, 1)), kDefaultMemoryAlignment,
        kMemNavigation, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (m_path == nullptr)
        return false;
    m_capacity = capacity;
    m_count = 0;
    m_flags = kValid;
    m_stamp = revisionNow();
    return true;
}

void PolygonCorridor::Release()
{
    FreeWithLabel(m_path, kMemNavigation);
    m_path = nullptr;
    m_count = 0;
    m_capacity = 0;
}

uint32_t PolygonCorridor::revisionNow() const
{
    return m_mesh != nullptr ? m_mesh->revision() : 0;
}

void PolygonCorridor::Reset(dtPolyHandle polygon, const float* position)
{
    navmath::copy(m_position, position);
    navmath::copy(m_target, position);
    m_count = 0;
    if (m_capacity > 0)
    {
        m_path[0] = polygon;
        m_count = 1;
    }
    m_flags = kValid;
    m_stamp = revisionNow();
}

// Gives up the way in between: a list of A, B, C becomes just C, with the position on the target.
void PolygonCorridor::SnapToEnd()
{
    navmath::copy(m_position, m_target);
    if (m_count > 0)
    {
        m_path[0] = m_path[m_count - 1];
        m_count = 1;
    }
}

// Leaves the position and m_stamp alone; the revision the path was searched on is set separately
// through SetStamp.
void PolygonCorridor::SetPath(const float* target, const dtNavMeshQuery& query, const dtPolyHandle* polygons,
                              int n, bool partial)
{
    navmath::copy(m_target, target);
    m_count = std::clamp(n, 0, m_capacity);
    std::memcpy(m_path, polygons, sizeof(dtPolyHandle) * static_cast<size_t>(m_count));
    m_flags = static_cast<uint8_t>((m_count > 0 ? kValid : 0) | (partial ? kPartial : 0));
    float height = 0.0f;
    if (m_count > 0 && NavStatusSucceeded(query.polyHeight(m_path[m_count - 1], m_target, &height)))
        m_target[1] = height;
}

void PolygonCorridor::MovePosition(const float* newPosition, dtNavMeshQuery& query,
                                   const dtQueryFilter& filter)
{
    slideEnd(true, newPosition, query, filter);
}

void PolygonCorridor::MoveTarget(const float* newTarget, dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    slideEnd(false, newTarget, query, filter);
}

void PolygonCorridor::slideEnd(bool start, const float* newPoint, dtNavMeshQuery& query,
                               const dtQueryFilter& filter)
{
    float* point = start ? m_position : m_target;
    // Only x and z count as a move; a point that differs in height alone changes nothing.
    if (newPoint[0] == point[0] && newPoint[2] == point[2])
        return;
    float result[3];
    dtPolyHandle visited[kMaxSlideVisited];
    int n = 0;
    if (NavStatusFailed(query.slideAlongSurface(start ? FirstPolygon() : LastPolygon(), point, newPoint,
                                                filter, result, visited, &n, kMaxSlideVisited)))
    {
        // On failure the end point and the list keep their old values, and only the valid flag
        // tells the caller.
        m_flags &= static_cast<uint8_t>(~kValid);
        return;
    }
    // The merge must come before the height lookup below, which asks FirstPolygon or LastPolygon
    // for the polygon the end has just moved onto.
    m_count = (start ? MergeCorridorStart : MergeCorridorEnd)(m_path, m_count, m_capacity, visited, n);
    point[0] = result[0];
    point[2] = result[2];
    float height = 0.0f;
    if (NavStatusSucceeded(query.polyHeight(start ? FirstPolygon() : LastPolygon(), point, &height)))
        point[1] = height;
}

NavStatus PolygonCorridor::FindCorners(float* outCorners, uint8_t* outFlags, dtPolyHandle* outPolygons,
                                       int* outCount, int maxCorners, const dtNavMeshQuery& query) const
{
    int n = 0;
    const NavStatus status = query.cornerPath(m_position, m_target, m_path, m_count, outCorners, outFlags,
                                              outPolygons, &n, maxCorners);
    if (NavStatusFailed(status))
        n = 0;
    // The corner search starts its output at the position itself, so that corner is dropped here,
    // with others within 0.01 units of it. An off-mesh corner stays however near it is, since the
    // member still has to enter the connection.
    int first = 0;
    while (first < n && (outFlags[first] & CornerOffMesh) == 0 &&
           distSqr2D(&outCorners[first * 3], m_position) <= kReachedCornerSqr)
        ++first;
    if (first > 0)
    {
        n -= first;
        std::memmove(outCorners, outCorners + first * 3, sizeof(float) * 3 * static_cast<size_t>(n));
        std::memmove(outFlags, outFlags + first, static_cast<size_t>(n));
        if (outPolygons != nullptr)
            std::memmove(outPolygons, outPolygons + first, sizeof(dtPolyHandle) * static_cast<size_t>(n));
    }
    // Corners past a connection's entry can't be walked to yet, so the list ends with that entry.
    for (int i = 0; i < n; ++i)
        if ((outFlags[i] & CornerOffMesh) != 0)
        {
            n = i + 1;
            break;
        }
    *outCount = n;
    // A failed corner search also answers success, with *outCount 0, so callers must look at the
    // count. A full buffer is not reported.
    return n > 0 ? kNavSuccess | (status & kNavPartialResult) : kNavSuccess;
}

void PolygonCorridor::OptimizeVisibility(const float* next, const dtNavMeshQuery& query,
                                         const dtQueryFilter& filter)
{
    float t = 0.0f, hitPos[3], hitNormal[3];
    dtPolyHandle visited[kMaxRayVisited];
    int m = 0;
    const NavStatus status = query.castRay(FirstPolygon(), m_position, next, filter, &t, hitPos, hitNormal,
                                           visited, &m, kMaxRayVisited);
    if (NavStatusFailed(status))
        return;
    // A ray that got past 99 % of the way met no wall before next, so its polygons can replace the
    // detour. With a single visited polygon there is nothing to shorten.
    if (m > 1 && t > 0.99f)
        m_count = MergeCorridorShortcut(m_path, m_count, m_capacity, visited, m);
}

int PolygonCorridor::OptimizeTopology(dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    // With two polygons or fewer there is nothing between the ends to cut out.
    if (m_count <= 2)
        return 0;
    if (NavStatusFailed(query.beginPathSearch(m_path[0], m_path[m_count - 1], m_position, m_target, filter)))
        return 0;
    int done = 0;
    query.continuePathSearch(kTopologyIterations, &done);
    dtPolyHandle result[kMaxTopologyPath];
    int m = 0;
    // The current path is passed in so that the partial result can end on one of its polygons,
    // where the merge joins the two.
    const NavStatus status = query.finishPartialPathSearch(m_path, m_count, result, &m, kMaxTopologyPath);
    if (!NavStatusSucceeded(status) || m <= 0)
        return 0;
    m_count = MergeCorridorShortcut(m_path, m_count, m_capacity, result, m);
    return 1;
}

int PolygonCorridor::MoveOverConnection(dtPolyHandle connection, float* outStart, float* outEnd,
                                        const dtNavMeshQuery& query)
{
    if (m_count == 0)
        return 0;
    dtPolyHandle previous = 0;
    if (m_path[0] != connection)
    {
        int at = -1;
        for (int i = 1; i < m_count; ++i)
            if (m_path[i] == connection)
            {
                at = i;
                break;
            }
        // The connection must lead somewhere: as the last polygon it does not.
        if (at < 0 || at == m_count - 1)
            return 0;
        // For A, L, B, C with connection L, at is 1: previous becomes A, the count drops from 4 to
        // 2 and B, C move to the front. previous tells the mesh from which side the connection is
        // entered.
        previous = m_path[at - 1];
        m_count -= at + 1;
        std::memmove(m_path, m_path + at + 1, sizeof(dtPolyHandle) * static_cast<size_t>(m_count));
    }
    const dtNavMesh* mesh = m_mesh != nullptr ? m_mesh : query.mesh();
    if (NavStatusFailed(mesh->offMeshConnectionEndPoints(previous, connection, outStart, outEnd)))
        return 0;
    navmath::copy(m_position, outEnd);
    return 1;
}

void PolygonCorridor::SetValid(bool valid)
{
    m_flags = static_cast<uint8_t>(valid ? (m_flags | kValid) : (m_flags & ~kValid));
}

void PolygonCorridor::SetPartial(bool partial)
{
    m_flags = static_cast<uint8_t>(partial ? (m_flags | kPartial) : (m_flags & ~kPartial));
}

bool PolygonCorridor::IsStale() const
{
    // Stamp 0 is stale whatever the mesh's revision. Without a mesh revisionNow is 0 as well, so
    // such a corridor is always stale.
    return m_stamp == 0 || m_stamp != revisionNow();
}

void PolygonCorridor::MarkStale(bool stale)
{
    m_stamp = stale ? 0 : revisionNow();
}
