// Runs every query over mutated tile sets with positions from the input: the first byte picks
// a fixture set, the next 36 bytes are three points (any float, NaN and infinities included),
// the byte triples after them overwrite one byte of the set each (two bytes of offset, one of
// value). Each query starts from every polygon of the loaded mesh. No input may read outside
// its bytes, trap or loop.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Testing/TileSetBuilder.h"

namespace
{
constexpr size_t kPointBytes = 36;
constexpr int kMaxOut = 16;

struct Setup
{
    Setup()
    {
        RunInitCallbacks();
        TileSetSpec specs[] = {Quad1(), Strip3(), Grid2x2(), HalfEdge(0.0f, false), Bridge(), Link(true)};
        specs[2].tiles[0].bvTree = true;
        for (const TileSetSpec& spec : specs)
            sets.push_back(BuildTileSet(spec));
        for (float& cost : filter.areaCost)
            cost = 1.0f;
        filter.includeFlags = 0xFFFFFFFFu;
    }
    std::vector<std::vector<unsigned char>> sets;
    dtQueryFilter filter{};
};

void queryFrom(dtNavMeshQuery& query, const dtQueryFilter& filter, dtPolyHandle start, dtPolyHandle end,
               const float* a, const float* b, const float* c)
{
    float out[3], normal[3], t, cost, height, points[kMaxOut * 3], segments[kMaxOut * 6];
    dtPolyHandle refs[kMaxOut], parents[kMaxOut], path[kMaxOut];
    uint8_t flags[kMaxOut];
    uint32_t mask;
    int count = 0, pathCount = 0;
    if ((query.beginPathSearch(start, end, a, b, filter) & kNavInProgress) != 0)
        query.continuePathSearch(4096, nullptr);
    query.finishPathSearch(path, &pathCount, kMaxOut);
    if (pathCount > 0)
        query.cornerPath(a, b, path, pathCount, points, flags, refs, &count, kMaxOut);
    query.nearestPointOnPoly(start, c, out);
    query.nearestPointOnPolyBoundary(start, c, out);
    query.polyHeight(start, c, &height);
    query.castRay(start, a, b, filter, &t, out, normal, refs, &count, kMaxOut);
    query.castRayWithCost(start, a, b, filter, &t, normal, &mask, &cost, &height);
    query.slideAlongSurface(start, a, b, filter, out, refs, &count, kMaxOut);
    query.distanceToEdge(start, c, filter, &mask, normal, out);
    query.localNeighbourhood(start, c, c[1], filter, refs, parents, &count, kMaxOut);
    query.polyWallSegments(start, filter, segments, refs, &count, kMaxOut);
    query.polyWallSegments(start, filter, segments, nullptr, &count, kMaxOut);
    query.findNearestPoly(a, c, filter, refs, out);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size < 1 + kPointBytes)
        return 0;
    float p[9];
    std::memcpy(p, data + 1, kPointBytes);
    std::vector<unsigned char> set = setup.sets[data[0] % setup.sets.size()];
    for (size_t i = 1 + kPointBytes; i + 3 <= size; i += 3)
        set[(data[i] | (data[i + 1] << 8)) % set.size()] = data[i + 2];
    dtNavMesh mesh;
    if (NavStatusFailed(mesh.initWithTileSet(set.data(), set.size())))
        return 0;
    std::unique_ptr<dtNavMeshQuery> query = dtNavMeshQuery::create(&mesh, 64);
    if (query == nullptr)
        return 0;
    std::vector<dtPolyHandle> polys;
    for (int i = 0; i < mesh.maxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.tileAt(i); tile->header != nullptr)
            for (int k = 0; k < tile->header->polyCount; ++k)
                polys.push_back(mesh.polyRefBaseOf(tile) | static_cast<uint32_t>(k));
    for (size_t i = 0; i < polys.size(); ++i)
        queryFrom(*query, setup.filter, polys[i], polys[(i + 1) % polys.size()], &p[0], &p[3], &p[6]);
    return 0;
}
