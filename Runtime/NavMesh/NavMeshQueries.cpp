// The asset's mesh-level queries: paths, corners, rays, sampling, edge distance and the
// display triangulation.

#include <cmath>

#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"

namespace
{
// The step budget of a single continuePathSearch call: a path query runs its search inside that
// one call instead of spreading it over frames.
constexpr int kPathIterations = 65535;

// Views a vector as the float array the query object takes, which relies on x, y and z lying next
// to each other.
const float* Floats(const Vector3f& v)
{
    return &v.x;
}

float* Floats(Vector3f& v)
{
    return &v.x;
}

float Distance(const Vector3f& a, const Vector3f& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

// Callers test m_Query first, because it is dereferenced here unchecked. A failed search and a
// search that finds no polygon both answer 0, and nearest must not be used then.
dtPolyHandle NavMesh::FindNearest(const Vector3f& position, const dtQueryFilter& filter,
                                  Vector3f& nearest) const
{
    dtPolyHandle ref = 0;
    if (NavStatusFailed(m_Query->findNearestPoly(Floats(position), Floats(m_QueryExtents), filter, &ref,
                                                 Floats(nearest))))
        return 0;
    return ref;
}

int NavMesh::CalculatePolygonPath(NavMeshPath& path, const Vector3f& source, const Vector3f& target,
                                  const dtQueryFilter& filter) const
{
    if (m_Query == nullptr)
        return 0;
    Vector3f targetPoint, sourcePoint;
    // Both ends are resolved before the first write to path, which is what keeps the caller's path
    // intact on these early returns.
    const dtPolyHandle targetRef = FindNearest(target, filter, targetPoint);
    if (targetRef == 0)
        return 0;
    const dtPolyHandle sourceRef = FindNearest(source, filter, sourcePoint);
    if (sourceRef == 0)
        return 0;

    // The project's costs always price the search; the caller chooses only the layers.
    dtQueryFilter costs = filter;
    // Without a layer table the costs that came with filter stay in force.
    if (const NavMeshLayers* layers = GetNavMeshLayers())
    {
        for (int i = 0; i < NavMeshLayers::kLayerCount; ++i)
            costs.areaCost[i] = layers->GetLayer(i).cost;
    }

    // Each stage runs only when the one before it did not fail, so status carries the first
    // failure to the end, and count stays 0 unless finishPathSearch sets it.
    int count = 0;
    NavStatus status =
        m_Query->beginPathSearch(sourceRef, targetRef, Floats(sourcePoint), Floats(targetPoint), costs);
    if (!NavStatusFailed(status))
        status = m_Query->continuePathSearch(kPathIterations, nullptr);
    if (!NavStatusFailed(status))
        status = m_Query->finishPathSearch(path.polygons, &count, NavMeshPath::kMaxPolygons);

    // Written for failed searches too, so an invalid path still names the mesh revision and the
    // snapped end points it was tried with.
    path.revision = m_NavMesh->revision();
    path.polygonCount = count;
    path.sourcePosition = sourcePoint;
    path.targetPosition = targetPoint;
    if (NavStatusSucceeded(status) && count > 0)
    {
        // The partial bit is set beside success, so a succeeded status alone does not mean that
        // the target was reached.
        if ((status & kNavPartialResult) == 0)
        {
            path.status = kPathComplete;
            return count;
        }
        Vector3f reached;
        // The caller's target, not the snapped one, is projected onto the last polygon reached. If
        // that fails, control falls through to the invalid status while polygonCount keeps the
        // number found.
        if (!NavStatusFailed(
                m_Query->nearestPointOnPoly(path.polygons[count - 1], Floats(target), Floats(reached))))
        {
            path.targetPosition = reached;
            path.status = kPathPartial;
            return count;
        }
    }
    path.status = kPathInvalid;
    return 0;
}

int NavMesh::CalculatePathCorners(Vector3f* corners, int maxCorners, const NavMeshPath& path) const
{
    // The test goes by polygonCount, not by status or revision. It also guards corners[0] below,
    // which needs room for at least one corner.
    if (m_Query == nullptr || corners == nullptr || maxCorners <= 0 || path.polygonCount <= 0)
        return 0;
    int count = 0;
    const NavStatus status =
        m_Query->cornerPath(Floats(path.sourcePosition), Floats(path.targetPosition), path.polygons,
                            path.polygonCount, Floats(corners[0]), nullptr, nullptr, &count, maxCorners);
    return NavStatusSucceeded(status) ? count : 0;
}

bool NavMesh::Raycast(NavMeshHit& hit, const Vector3f& source, const Vector3f& target,
                      const dtQueryFilter& filter) const
{
    // Invalidated before the first test, so every early return leaves the "no result" answer and
    // not the caller's old values.
    hit.SetInvalid();
    if (m_Query == nullptr)
        return false;
    Vector3f start;
    const dtPolyHandle startRef = FindNearest(source, filter, start);
    if (startRef == 0)
        return false;
    float t = 0.0f;
    Vector3f normal(0.0f, 0.0f, 0.0f);
    uint32_t mask = 0;
    bool blocked = false;
    Vector3f position = target;
    // Left NaN when the stop point's polygon gives no height: the point's own y stands.
    float height = std::nanf("");
    if (NavStatusFailed(m_Query->castRayWithCost(startRef, Floats(start), Floats(target), filter, &t,
                                                 Floats(normal), &mask, nullptr, &height)))
        return false;
    // t is the fraction of the way from start to target at which the ray stopped: from x 2 towards
    // x 10, a t of 0.25 stops at x 4. From 1 upwards the position stays at target.
    if (t < 1.0f)
    {
        blocked = true;
        position = Vector3f(start.x + t * (target.x - start.x), start.y + t * (target.y - start.y),
                            start.z + t * (target.z - start.z));
    }
    if (!std::isnan(height))
        position.y = height;
    hit.position = position;
    hit.normal = normal;
    hit.mask = mask;
    // Measured from the caller's source, not the snapped start, and only after position.y has its
    // final value.
    hit.distance = Distance(source, position);
    hit.hit = blocked ? 1 : 0;
    // A clear ray also answers false but has filled hit, so its finite distance tells it apart
    // from a query that failed, where the distance is infinite.
    return blocked;
}

bool NavMesh::SamplePosition(NavMeshHit& hit, const Vector3f& position, const dtQueryFilter& filter,
                             float maxDistance) const
{
    hit.SetInvalid();
    // The comparison also turns NaN away.
    if (m_Query == nullptr || !(maxDistance >= 0.0f))
        return false;
    // The box reaches further than the allowed distance at its corners. With maxDistance 1, a
    // point offset by (0.9, 0.9, 0) lies inside the box but about 1.27 away, so the distance test
    // below has to turn it down.
    const Vector3f extents(maxDistance, maxDistance, maxDistance);
    dtPolyHandle ref = 0;
    Vector3f nearest;
    if (NavStatusFailed(
            m_Query->findNearestPoly(Floats(position), Floats(extents), filter, &ref, Floats(nearest))) ||
        ref == 0)
        return false;
    const float distance = Distance(position, nearest);
    if (distance > maxDistance)
        return false;
    hit.position = nearest;
    hit.normal = Vector3f(0.0f, 0.0f, 0.0f);
    hit.distance = distance;
    hit.mask = m_Query->polyFlags(ref);
    hit.hit = 1;
    return true;
}

bool NavMesh::DistanceToEdge(NavMeshHit& hit, const Vector3f& position, const dtQueryFilter& filter) const
{
    hit.SetInvalid();
    if (m_Query == nullptr)
        return false;
    Vector3f nearest;
    // The edge search starts from the snapped point, while the distance reported below runs from
    // the caller's position to the edge point.
    const dtPolyHandle ref = FindNearest(position, filter, nearest);
    if (ref == 0)
        return false;
    uint32_t mask = 0;
    Vector3f normal, edgePoint;
    if (NavStatusFailed(
            m_Query->distanceToEdge(ref, Floats(nearest), filter, &mask, Floats(normal), Floats(edgePoint))))
        return false;
    hit.position = edgePoint;
    hit.normal = normal;
    hit.mask = mask;
    hit.distance = Distance(position, edgePoint);
    hit.hit = 1;
    return true;
}

void NavMesh::Triangulate(NavMeshTriangulation& result) const
{
    // Cleared before the query test, so a mesh without a query object yields an empty result and
    // not the previous contents.
    result.layers.clear();
    result.indices.clear();
    result.vertices.clear();
    if (m_Query == nullptr)
        return;
    const dtNavMesh& mesh = *m_NavMesh;
    // Every slot, not only the first tileCount: a removed tile leaves a hole below the others.
    for (int slot = 0; slot < mesh.maxTiles(); ++slot)
    {
        const dtMeshTile* tile = mesh.tileAt(slot);
        // A null header marks a slot that holds no tile.
        if (tile->header == nullptr)
            continue;
        for (int p = 0; p < tile->header->polyCount; ++p)
        {
            const dtMeshPoly& poly = tile->polys[p];
            // Off-mesh connections have two vertices and no surface.
            if (poly.vertCount <= 2)
                continue;
            const dtPolyHandle ref =
                mesh.encodePolyRef(tile->salt, static_cast<uint32_t>(slot), static_cast<uint32_t>(p));
            // A vertex listed twice in this polygon is appended once.
            int32_t indexOf[kMaxPolyVerts];
            // indexOf maps each corner of the polygon to its place in result.vertices. With n
            // vertices already stored, corners 7, 8, 7, 9 map to n, n+1, n, n+2.
            for (int v = 0; v < poly.vertCount; ++v)
            {
                indexOf[v] = -1;
                for (int earlier = 0; earlier < v; ++earlier)
                {
                    if (poly.verts[earlier] == poly.verts[v])
                    {
                        indexOf[v] = indexOf[earlier];
                        break;
                    }
                }
                if (indexOf[v] >= 0)
                    continue;
                const float* stored = &tile->verts[poly.verts[v] * 3];
                Vector3f vertex(stored[0], stored[1], stored[2]);
                // A failed height lookup is not an error: the vertex then keeps its stored y.
                float height = 0.0f;
                if (!NavStatusFailed(m_Query->polyHeight(ref, stored, &height)))
                    vertex.y = height;
                indexOf[v] = static_cast<int32_t>(result.vertices.size());
                result.vertices.push_back(vertex);
            }
            const int32_t area = poly.area();
            // A fan around corner 0: five corners give (0,1,2), (0,2,3) and (0,3,4). One layer
            // goes with every three indices, so triangle t has its layer at layers[t].
            for (int k = 2; k < poly.vertCount; ++k)
            {
                result.indices.push_back(indexOf[0]);
                result.indices.push_back(indexOf[k - 1]);
                result.indices.push_back(indexOf[k]);
                result.layers.push_back(area);
            }
        }
    }
}
