// The navigation benchmarks' peer: Debian's Detour (the system's tile library, never linked
// into the engine) attaching a 32 x 32 grid of the same 64-polygon tiles that
// NavMeshBenchmark's BM_AttachTileSet loads, and searching paths and nearest polygons on it
// from the same points as BM_PathSearch and BM_FindNearestPoly; it also moves a crowd of
// 1,000 members for NavMeshCrowdBenchmark. A program of its own: the library's class names are
// the runtime's. NavMeshBenchmark and NavMeshCrowdBenchmark run it for their ratios and read
// the per-call counters from its JSON.

#include <benchmark/benchmark.h>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourObstacleAvoidance.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/NavMesh/Testing/AvoidanceScene.h"
#include "Runtime/NavMesh/Testing/TileSetBuilder.h"

namespace
{
// Builds each tile in the engine's own format, rewrites its polygons as input for
// dtCreateNavMeshData and times the library on the result. Data passes from peerTile through
// peerTiles to peerMesh, whose mesh points into the caller's buffers, so a benchmark keeps its
// tiles alive until the mesh is freed. A query or crowd holds the mesh in turn and is freed before
// it. The benchmarks other than the attaching one read the clock themselves around the state loop
// and publish nanoseconds per unit of work in a counter.
constexpr int kPeerGrid = 32;
constexpr float kPeerCell = 0.125f, kPeerHeight = 0.1f;

// The peer's border code of an edge facing side 0 (+x), 2 (+z), 4 (-x) or 6 (-z).
uint16_t peerPortal(uint16_t nei)
{
    // Indexed by the side in the low three bits; odd slots are filler. dtCreateNavMeshData maps
    // the codes back, 0 to side 4, 1 to 2, 2 to 0 and 3 to 6, so 0x8004 must go out as 0x8000 and
    // 0x8002 as 0x8001.
    const uint16_t dirs[8] = {2, 0, 1, 0, 0, 0, 3, 0};
    return static_cast<uint16_t>(0x8000 | dirs[nei & 7]);
}

// The peer's data of one tile, from the same polygons and neighbours as ours.
std::vector<unsigned char> peerTile(const dtMeshParams& params, const TileSpec& tile)
{
    const std::vector<unsigned char> ours = BuildTileData(params, tile);
    const float bmin[3] = {params.origin[0] + tile.x * params.tileWidth, 0.0f,
                           params.origin[2] + tile.y * params.tileHeight};
    std::vector<unsigned short> verts, polys;
    for (const auto& v : tile.verts)
    {
        // Vertices go in as unsigned whole steps from the tile's corner, so none may lie below it.
        // In tile 3, which starts at x 30, an x of 32.5 becomes 2.5 / 0.125 = 20. Rounding keeps a
        // float a hair under a whole step from losing one.
        verts.push_back(static_cast<unsigned short>(std::lround((v[0] - bmin[0]) / kPeerCell)));
        verts.push_back(static_cast<unsigned short>(std::lround((v[1] - bmin[1]) / kPeerHeight)));
        verts.push_back(static_cast<unsigned short>(std::lround((v[2] - bmin[2]) / kPeerCell)));
    }
    const size_t polysAt = sizeof(dtTileHeader) + tile.verts.size() * 12;
    for (size_t i = 0; i < tile.polys.size(); ++i)
    {
        dtMeshPoly poly;
        std::memcpy(&poly, ours.data() + polysAt + i * sizeof(dtMeshPoly), sizeof(poly));
        // Each polygon takes eight slots, four vertex indices and then four neighbours, the layout
        // that nvp = 4 announces below. No slot is marked as unused, so the tiles must consist of
        // quads.
        for (int j = 0; j < 4; ++j)
            polys.push_back(poly.verts[j]);
        // Ours count neighbours from 1 with 0 for none, the peer's from 0 with 0xFFFF for none: 5
        // becomes 4. Border edges carry the top bit and are recoded instead of being decremented.
        for (int j = 0; j < 4; ++j)
            polys.push_back(poly.neis[j] == 0              ? 0xFFFF
                            : (poly.neis[j] & 0x8000) != 0 ? peerPortal(poly.neis[j])
                                                           : static_cast<uint16_t>(poly.neis[j] - 1));
    }
    // A default dtQueryFilter passes a polygon only if its flags share a bit with the include
    // mask, so zero flags would make every search come back empty. Area 0 has the default cost of
    // 1.
    const std::vector<unsigned short> flags(tile.polys.size(), 1);
    const std::vector<unsigned char> areas(tile.polys.size(), 0);
    dtNavMeshCreateParams create{};
    create.verts = verts.data();
    create.vertCount = static_cast<int>(tile.verts.size());
    create.polys = polys.data();
    create.polyFlags = flags.data();
    create.polyAreas = areas.data();
    create.polyCount = static_cast<int>(tile.polys.size());
    create.nvp = 4;
    create.tileX = tile.x;
    create.tileY = tile.y;
    std::copy(bmin, bmin + 3, create.bmin);
    create.bmax[0] = bmin[0] + params.tileWidth;
    create.bmax[1] = 1.0f;
    create.bmax[2] = bmin[2] + params.tileHeight;
    create.walkableHeight = tile.walkableHeight;
    create.walkableRadius = tile.walkableRadius;
    create.walkableClimb = tile.walkableClimb;
    create.cs = kPeerCell;
    create.ch = kPeerHeight;
    create.buildBvTree = tile.bvTree;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&create, &data, &size))
        return {};
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

std::vector<std::vector<unsigned char>> peerTiles(bool bvTree)
{
    dtMeshParams params{};
    params.tileWidth = params.tileHeight = 10.0f;
    std::vector<std::vector<unsigned char>> tiles;
    // Row by row: tile (3, 2) is at index 2 * 32 + 3 = 67. With a zero origin the grid covers 0 to
    // 320 in x and z.
    for (int y = 0; y < kPeerGrid; ++y)
        for (int x = 0; x < kPeerGrid; ++x)
            tiles.push_back(peerTile(params, GridTile(params, x, y, 8, bvTree)));
    return tiles;
}

dtNavMeshParams peerParams()
{
    dtNavMeshParams params{};
    // Tile size and origin must match those in peerTiles, since the library finds the tile under a
    // point by dividing by the size. Polygon numbers need room for 64 per tile.
    params.tileWidth = params.tileHeight = 10.0f;
    params.maxTiles = kPeerGrid * kPeerGrid;
    params.maxPolys = 64;
    return params;
}

// A mesh over tiles that stay owned by the caller.
dtNavMesh* peerMesh(std::vector<std::vector<unsigned char>>& tiles)
{
    const dtNavMeshParams params = peerParams();
    dtNavMesh* mesh = dtAllocNavMesh();
    mesh->init(&params);
    // Flags of 0 leave out DT_TILE_FREE_DATA, so the mesh does not release the buffers. It does
    // write its links into them, which is why the tiles come by non-const reference; attaching a
    // buffer again to a new mesh builds those links afresh.
    for (std::vector<unsigned char>& tile : tiles)
        mesh->addTile(tile.data(), static_cast<int>(tile.size()), 0, 0, nullptr);
    return mesh;
}

void BM_AttachTileSetPeer(benchmark::State& state)
{
    std::vector<std::vector<unsigned char>> tiles = peerTiles(true);
    int64_t bytes = 0;
    // An iteration allocates a mesh, attaches all 1,024 tiles and frees the mesh, so allocation
    // and release count in the time; converting the tiles does not.
    for (auto _ : state)
        dtFreeNavMesh(peerMesh(tiles));
    for (const auto& tile : tiles)
        bytes += static_cast<int64_t>(tile.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_AttachTileSetPeer)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;
// A search that uses up its 2,048 nodes yields the path to the closest polygon reached, and a path
// longer than 256 polygons is cut at that length.
constexpr int kPairs = 1000, kSearchNodes = 2048, kMaxPath = 256;
constexpr float kGridExtent = kPeerGrid * 10.0f;
const float kAgentExtents[3] = {0.5f, 1.0f, 0.5f};

void BM_PathSearchPeer(benchmark::State& state)
{
    std::vector<std::vector<unsigned char>> tiles = peerTiles(true);
    dtNavMesh* mesh = peerMesh(tiles);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, kSearchNodes);
    const dtQueryFilter filter;
    const auto starts = RandomGridPoints(kPairs, kGridExtent, 1),
               ends = RandomGridPoints(kPairs, kGridExtent, 2);
    std::vector<dtPolyRef> startRefs(kPairs), endRefs(kPairs);
    float nearest[3];
    // Polygons are looked up ahead of the clock, so the loop below times findPath alone; starts[i]
    // and ends[i] make one pair.
    for (int i = 0; i < kPairs; ++i)
    {
        query->findNearestPoly(starts[i].data(), kAgentExtents, &filter, &startRefs[i], nearest);
        query->findNearestPoly(ends[i].data(), kAgentExtents, &filter, &endRefs[i], nearest);
    }
    dtPolyRef path[kMaxPath];
    int64_t polygons = 0;
    const Clock::time_point t0 = Clock::now();
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i)
        {
            int count = 0;
            query->findPath(startRefs[i], endRefs[i], starts[i].data(), ends[i].data(), &filter, path, &count,
                            kMaxPath);
            polygons += count;
        }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(polygons);
    // An iteration covers 1,000 pairs, so 5 ms an iteration reads as 5,000 ns a pair.
    state.counters["ns_per_pair"] = ns / static_cast<double>(state.iterations() * kPairs);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}
BENCHMARK(BM_PathSearchPeer)->Unit(benchmark::kMillisecond);

void BM_FindNearestPolyPeer(benchmark::State& state)
{
    std::vector<std::vector<unsigned char>> tiles = peerTiles(true);
    dtNavMesh* mesh = peerMesh(tiles);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, kSearchNodes);
    const dtQueryFilter filter;
    const auto points = RandomGridPoints(kPairs, kGridExtent, 3);
    dtPolyRef found = 0;
    float nearest[3];
    const Clock::time_point t0 = Clock::now();
    for (auto _ : state)
        for (const auto& point : points)
            query->findNearestPoly(point.data(), kAgentExtents, &filter, &found, nearest);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(found);
    state.counters["ns_per_query"] = ns / static_cast<double>(state.iterations() * kPairs);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}
BENCHMARK(BM_FindNearestPolyPeer);

// The peer's adaptive sampler at divisions 7, rings 3, depth 3 with the scene's neighbours,
// refilled for every member as a crowd does.
// Our avoidance profile 4 in the peer's terms: its adaptive sampler at 7, 3, 3.
dtObstacleAvoidanceParams profile4Params()
{
    dtObstacleAvoidanceParams params{};
    // The search starts at 0.7 of the desired velocity and reaches 0.3 of the maximum speed around
    // it, 1.05 at a speed of 3.5.
    params.velBias = 0.7f;
    params.weightDesVel = 0.2f;
    params.weightCurVel = 0.1f;
    params.weightSide = 0.8f;
    params.weightToi = 1.0f;
    params.horizTime = 2.0f;
    params.gridSize = 33;
    // Each of the three passes tries 7 * 3 points and the centre, 22 candidates, so at most 66 for
    // a member; gridSize is for the non-adaptive sampler.
    params.adaptiveDivs = 7;
    params.adaptiveRings = 3;
    params.adaptiveDepth = 3;
    return params;
}

void BM_SampleVelocityPeer(benchmark::State& state)
{
    constexpr int kMembers = 1000;
    const AvoidanceScene scene;
    dtObstacleAvoidanceQuery* sampler = dtAllocObstacleAvoidanceQuery();
    sampler->init(AvoidanceScene::kCircles, AvoidanceScene::kSegments);
    const dtObstacleAvoidanceParams params = profile4Params();
    float planned[3];
    int64_t samples = 0;
    const Clock::time_point t0 = Clock::now();
    for (auto _ : state)
        for (int m = 0; m < kMembers; ++m)
        {
            // The sampler holds just as many circles and segments as the scene has, so without the
            // reset the second member's neighbours would be dropped.
            sampler->reset();
            for (int i = 0; i < AvoidanceScene::kCircles; ++i)
                sampler->addCircle(scene.circlePositions[i], scene.circleRadius, scene.circleVelocities[i],
                                   scene.circleVelocities[i]);
            for (int i = 0; i < AvoidanceScene::kSegments; ++i)
                sampler->addSegment(scene.segments[i], scene.segments[i] + 3);
            samples += sampler->sampleVelocityAdaptive(scene.position, AvoidanceScene::kRadius,
                                                       AvoidanceScene::kMaxSpeed, scene.velocity,
                                                       scene.desiredVelocity, planned, &params, nullptr);
        }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(samples);
    // A sample here is one member's whole turn, refilling the neighbours included, and not one
    // candidate velocity.
    state.counters["ns_per_sample"] = ns / static_cast<double>(state.iterations() * kMembers);
    dtFreeObstacleAvoidanceQuery(sampler);
}
BENCHMARK(BM_SampleVelocityPeer);

// NavMeshCrowdBenchmark's scene at 1,000 members: the same tiles, starts and targets (new every
// 90 frames), profile 3 with the adaptive sampler at 7, 3, 3 as our profile 4.
void BM_CrowdUpdatePeer(benchmark::State& state)
{
    constexpr int kAgents = 1000;
    constexpr float kArea = 100.0f, kDt = 1.0f / 30.0f;
    std::vector<std::vector<unsigned char>> tiles = peerTiles(true);
    dtNavMesh* mesh = peerMesh(tiles);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(kAgents, 0.5f, mesh);
    const dtObstacleAvoidanceParams params = profile4Params();
    // Has to come after init, which fills the avoidance slots with defaults; the member's
    // obstacleAvoidanceType of 3 selects this slot.
    crowd->setObstacleAvoidanceParams(3, &params);
    dtCrowdAgentParams agent{};
    agent.radius = 0.5f;
    agent.height = 2.0f;
    agent.maxAcceleration = 8.0f;
    agent.maxSpeed = 3.5f;
    agent.collisionQueryRange = 0.5f * 12.0f;
    agent.pathOptimizationRange = 0.5f * 30.0f;
    agent.separationWeight = 2.0f;
    agent.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                        DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    agent.obstacleAvoidanceType = 3;
    const auto starts = RandomGridPoints(kAgents, kArea, 1);
    std::vector<int> agents;
    for (const auto& start : starts)
    {
        const int idx = crowd->addAgent(start.data(), &agent);
        if (idx >= 0)
            agents.push_back(idx);
    }
    const dtQueryFilter* filter = crowd->getFilter(0);
    int frame = 0;
    // Targets change at frames 0, 90 and 180 with seeds 100, 101 and 102, so the points repeat
    // from run to run. The frame count carries on from the 30 warm-up steps: the first change
    // under the clock comes at the 61st timed step, and its lookups are part of the time.
    auto step = [&]
    {
        if (frame % 90 == 0)
        {
            const auto targets = RandomGridPoints(static_cast<int>(agents.size()), kArea,
                                                  100 + static_cast<uint32_t>(frame / 90));
            for (size_t i = 0; i < agents.size(); ++i)
            {
                dtPolyRef ref = 0;
                float point[3];
                crowd->getNavMeshQuery()->findNearestPoly(targets[i].data(), crowd->getQueryExtents(), filter,
                                                          &ref, point);
                crowd->requestMoveTarget(agents[i], ref, point);
            }
        }
        crowd->update(kDt, nullptr);
        ++frame;
    };
    for (int i = 0; i < 30; ++i)
        step();
    const Clock::time_point t0 = Clock::now();
    for (auto _ : state)
        step();
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    state.counters["ns_per_frame"] = ns / static_cast<double>(state.iterations());
    dtFreeCrowd(crowd);
    dtFreeNavMesh(mesh);
}
BENCHMARK(BM_CrowdUpdatePeer)->Unit(benchmark::kMillisecond);

} // namespace
