// The navigation tile mesh: loading a 32 x 32 grid of 64-polygon tiles against copying the
// same bytes, a box query of one agent's size with and without the bounding-volume tree, and
// on that grid the path search over 1,000 random pairs and the nearest polygon of 1,000
// random points. Each benchmark times both sides in the same run and reports their ratio as a
// counter. The system's tile library works on tiles of the same polygons in
// NavMeshPeerBenchmark, a program of its own: the path and nearest-polygon benchmarks run it
// once and divide by its per-call figures (ratio_to_peer; 0 when it cannot run); so does the
// velocity sampler with profile 4 against the peer's adaptive sampler on the same neighbours.
// The path request queue's update is timed against the same iterations run on the query
// directly (ratio_to_query).

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/NavMeshPeerReport.h"
#include "Runtime/NavMesh/Core/NavMesh.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/PathRequestQueue.h"
#include "Runtime/NavMesh/Core/VelocitySampler.h"
#include "Runtime/NavMesh/Testing/AvoidanceScene.h"
#include "Runtime/NavMesh/Testing/TileSetBuilder.h"

namespace
{
using Clock = std::chrono::steady_clock;

// The 8 is the number of squares along one tile side, so a tile holds 8 x 8 = 64 polygons and
// gridOfTiles(32, ...) gives 32 x 32 x 64 = 65,536. Sets built with and without bvTree differ in
// that one argument, which is what lets the tree benchmarks compare them.
std::vector<unsigned char> gridOfTiles(int tiles, bool bvTree)
{
    return BuildTileSet(GridSet(tiles, 8, bvTree));
}

// A double representation keeps the fraction: 1,500,000 ns becomes 0.0015, where a cast to whole
// seconds would give 0 and spoil the ratios below.
double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Two clocks run here. The library's own time stops at PauseTiming, before the mesh is destroyed,
// while t1 is read after the inner scope closes, so the attach total includes the teardown. The
// copy runs while the library's timing is paused, so it enters the counter and not the reported
// time.
void BM_AttachTileSet(benchmark::State& state)
{
    const std::vector<unsigned char> set = gridOfTiles(32, true);
    std::vector<unsigned char> copy(set.size());
    Clock::duration attach{}, memcpyTime{};
    for (auto _ : state)
    {
        const Clock::time_point t0 = Clock::now();
        {
            dtNavMesh mesh;
            benchmark::DoNotOptimize(mesh.initWithTileSet(set.data(), set.size()));
            state.PauseTiming();
        }
        const Clock::time_point t1 = Clock::now();
        std::memcpy(copy.data(), set.data(), set.size());
        // Makes the compiler treat the copied bytes as read; without it the memcpy into a buffer
        // nobody reads could be dropped and memcpyTime would shrink to nothing.
        benchmark::ClobberMemory();
        const Clock::time_point t2 = Clock::now();
        state.ResumeTiming();
        attach += t1 - t0;
        memcpyTime += t2 - t1;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(set.size()));
    // The share of memcpy's rate the load reaches (the mesh's teardown is included).
    state.counters["rate_vs_memcpy"] = seconds(memcpyTime) / seconds(attach);
}
// Both sides handle the same bytes, so the ratio of rates is the inverse ratio of times: a copy of
// 2 ms beside a load of 4 ms gives 0.5.
BENCHMARK(BM_AttachTileSet)->Unit(benchmark::kMillisecond);

// Counts what a query hands over and ignores the polygons themselves, so the timing is that of the
// search and not of work on its results. The count adds up over calls and over both meshes; it
// exists to keep the results in use.
struct NoopQuery : dtQueryCallback
{
    void process(const dtMeshTile*, const dtPolyHandle*, dtMeshPoly**, int count) override { found += count; }
    int found = 0;
};

// Runs the same box against two meshes of one tile each, one with the tree and one without. An
// iteration holds 256 queries on either side, which makes the two clock reads around them small;
// the library's reported time therefore covers 512 queries, not one. A tree_speedup above 1 means
// that the tree is faster.
void BM_QueryPolygonsInBox(benchmark::State& state)
{
    const std::vector<unsigned char> withTree = gridOfTiles(1, true);
    const std::vector<unsigned char> without = gridOfTiles(1, false);
    dtNavMesh tree, scan;
    tree.initWithTileSet(withTree.data(), withTree.size());
    scan.initWithTileSet(without.data(), without.size());
    const float center[3] = {4.3f, 0.0f, 6.1f}, ext[3] = {0.5f, 1.0f, 0.5f};
    constexpr int kRepeats = 256;
    Clock::duration treeTime{}, scanTime{};
    NoopQuery query;
    for (auto _ : state)
    {
        const Clock::time_point t0 = Clock::now();
        for (int i = 0; i < kRepeats; ++i)
            tree.queryPolygonsInBox(center, ext, query);
        const Clock::time_point t1 = Clock::now();
        for (int i = 0; i < kRepeats; ++i)
            scan.queryPolygonsInBox(center, ext, query);
        const Clock::time_point t2 = Clock::now();
        treeTime += t1 - t0;
        scanTime += t2 - t1;
    }
    benchmark::DoNotOptimize(query.found);
    state.counters["tree_speedup"] = seconds(scanTime) / seconds(treeTime);
}
BENCHMARK(BM_QueryPolygonsInBox);

// kPairs is both the size of the arrays in GridPairs and the divisor of the per-call figures.
// kMaxPath is the size of the path arrays and also the limit passed along with them, so the two
// must stay equal.
constexpr int kPairs = 1000, kSearchNodes = 2048, kMaxPath = 256;
constexpr float kGridExtent = 320.0f;
const float kAgentExtents[3] = {0.5f, 1.0f, 0.5f};

// Callers fetch this figure before they read their start time, which keeps a run of the peer
// program out of the measurement. They also test it for being above 0 before dividing.
double peerCounter(const char* benchmarkName, const char* counter)
{
    return NavMeshPeerCounter(VEXEL_NAVMESH_PEER, benchmarkName, counter);
}

// Accepts polygons with any include flag and charges the same cost for each area, so no area is
// preferred over another. The braces value-initialise the fields that are not set here.
dtQueryFilter passAll()
{
    dtQueryFilter filter{};
    for (float& cost : filter.areaCost)
        cost = 1.0f;
    filter.includeFlags = 0xFFFFFFFFu;
    return filter;
}

// The benchmarks' random start and end points on the grid with their polygons.
struct GridPairs
{
    GridPairs(const dtNavMeshQuery& query, const dtQueryFilter& filter)
        : starts(RandomGridPoints(kPairs, kGridExtent, 1)), ends(RandomGridPoints(kPairs, kGridExtent, 2)),
          startRefs(kPairs), endRefs(kPairs)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            // The null pointer declines the nearest position: searches start from the random point
            // itself, paired by index with the polygon found for it.
            query.findNearestPoly(starts[i].data(), kAgentExtents, filter, &startRefs[i], nullptr);
            query.findNearestPoly(ends[i].data(), kAgentExtents, filter, &endRefs[i], nullptr);
        }
    }
    std::vector<std::array<float, 3>> starts, ends;
    std::vector<dtPolyHandle> startRefs, endRefs;
};

// Each pair goes through begin, continue and finish in that order on one query object, which holds
// one search at a time. The clock spans the whole loop, so the total is divided by iterations x
// 1000: 10 iterations in 50 ms give 50,000,000 / 10,000 = 5000 ns a pair.
void BM_PathSearch(benchmark::State& state)
{
    const std::vector<unsigned char> set = gridOfTiles(32, true);
    dtNavMesh mesh;
    mesh.initWithTileSet(set.data(), set.size());
    const std::unique_ptr<dtNavMeshQuery> query = dtNavMeshQuery::create(&mesh, kSearchNodes);
    const dtQueryFilter filter = passAll();
    const GridPairs pairs(*query, filter);
    const double peerNs = peerCounter("BM_PathSearchPeer", "ns_per_pair");
    dtPolyHandle path[kMaxPath];
    int64_t expansions = 0, polygons = 0;
    const Clock::time_point t0 = Clock::now();
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i)
        {
            query->beginPathSearch(pairs.startRefs[i], pairs.endRefs[i], pairs.starts[i].data(),
                                   pairs.ends[i].data(), filter);
            int done = 0, count = 0;
            // The first argument is the iteration budget. One call is made per pair and its status
            // is not looked at, so finishPathSearch collects whatever the search has reached by
            // then.
            query->continuePathSearch(65535, &done);
            query->finishPathSearch(path, &count, kMaxPath);
            expansions += done;
            polygons += count;
        }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(polygons);
    const double perPair = ns / static_cast<double>(state.iterations() * kPairs);
    state.counters["ns_per_pair"] = perPair;
    state.counters["expansions_per_second"] = static_cast<double>(expansions) / (ns * 1e-9);
    state.counters["ratio_to_peer"] = peerNs > 0.0 ? perPair / peerNs : 0.0;
}
BENCHMARK(BM_PathSearch)->Unit(benchmark::kMillisecond);

// Returns the total nanoseconds for repeats x points.size() queries, not a mean; the caller
// divides. The filter is built before the clock starts.
double nearestNs(const dtNavMeshQuery& query, const std::vector<std::array<float, 3>>& points, int repeats)
{
    const dtQueryFilter filter = passAll();
    dtPolyHandle found = 0;
    float nearest[3];
    const Clock::time_point t0 = Clock::now();
    for (int r = 0; r < repeats; ++r)
        for (const auto& point : points)
            query.findNearestPoly(point.data(), kAgentExtents, filter, &found, nearest);
    benchmark::DoNotOptimize(found);
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
}

// The tree side alone supplies ns_per_query and ratio_to_peer; the scan side serves tree_speedup.
// The library's reported time covers both, 2000 queries an iteration.
void BM_FindNearestPoly(benchmark::State& state)
{
    const std::vector<unsigned char> withTree = gridOfTiles(32, true), without = gridOfTiles(32, false);
    dtNavMesh tree, scan;
    tree.initWithTileSet(withTree.data(), withTree.size());
    scan.initWithTileSet(without.data(), without.size());
    const std::unique_ptr<dtNavMeshQuery> treeQuery = dtNavMeshQuery::create(&tree, kSearchNodes);
    const std::unique_ptr<dtNavMeshQuery> scanQuery = dtNavMeshQuery::create(&scan, kSearchNodes);
    const auto points = RandomGridPoints(kPairs, kGridExtent, 3);
    const double peerNs = peerCounter("BM_FindNearestPolyPeer", "ns_per_query");
    double treeTime = 0.0, scanTime = 0.0;
    for (auto _ : state)
    {
        treeTime += nearestNs(*treeQuery, points, 1);
        scanTime += nearestNs(*scanQuery, points, 1);
    }
    const double perQuery = treeTime / static_cast<double>(state.iterations() * kPairs);
    state.counters["ns_per_query"] = perQuery;
    state.counters["tree_speedup"] = scanTime / treeTime;
    state.counters["ratio_to_peer"] = peerNs > 0.0 ? perQuery / peerNs : 0.0;
}
BENCHMARK(BM_FindNearestPoly);
void BM_SampleVelocity(benchmark::State& state)
{
    // Every member solves the same scene, so the variation between calls comes from the machine
    // and not from the input.
    constexpr int kMembers = 1000;
    const AvoidanceScene scene;
    AvoidanceProfile profile;
    profile.divisions = 7;
    profile.rings = 3;
    profile.depth = 3;
    const double peerNs = peerCounter("BM_SampleVelocityPeer", "ns_per_sample");
    VelocitySampler sampler;
    float planned[3];
    int64_t samples = 0;
    const Clock::time_point t0 = Clock::now();
    for (auto _ : state)
        for (int m = 0; m < kMembers; ++m)
        {
            // The neighbours are cleared and added again for each member, and that cost is part of
            // ns_per_sample. Without the clear they would pile up from one member to the next.
            sampler.Clear();
            for (int i = 0; i < AvoidanceScene::kCircles; ++i)
                sampler.AddCircle(scene.circlePositions[i], scene.circleRadius, 0.5f,
                                  scene.circleVelocities[i], scene.circleVelocities[i]);
            // A segment is six floats, its two end points one after the other, so the second
            // starts three floats in.
            for (int i = 0; i < AvoidanceScene::kSegments; ++i)
                sampler.AddSegment(scene.segments[i], scene.segments[i] + 3);
            samples +=
                sampler.SampleVelocity(scene.position, AvoidanceScene::kRadius, AvoidanceScene::kMaxSpeed,
                                       scene.velocity, scene.desiredVelocity, planned, profile);
        }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(samples);
    const double perSample = ns / static_cast<double>(state.iterations() * kMembers);
    state.counters["ns_per_sample"] = perSample;
    // The mean of SampleVelocity's return value per call. Read it beside ns_per_sample: if it
    // moves, the time has changed because the amount of work has.
    state.counters["candidates"] =
        static_cast<double>(samples) / static_cast<double>(state.iterations() * kMembers);
    state.counters["ratio_to_peer"] = peerNs > 0.0 ? perSample / peerNs : 0.0;
}
BENCHMARK(BM_SampleVelocity);

// Eight searches kept alive over the grid's random pairs: a finished one is collected and the
// next pair requested, on the queue as on the query.
void BM_QueueUpdate(benchmark::State& state)
{
    constexpr int kBudget = 100, kLive = 8, kSteps = 200;
    const std::vector<unsigned char> set = gridOfTiles(32, true);
    dtNavMesh mesh;
    mesh.initWithTileSet(set.data(), set.size());
    // The node count matches the 4096 given to queue.Init, so that the two sides search under the
    // same figure; change both together.
    const std::unique_ptr<dtNavMeshQuery> query = dtNavMeshQuery::create(&mesh, 4096);
    const dtQueryFilter filter = passAll();
    const GridPairs pairs(*query, filter);
    PathRequestQueue queue;
    queue.Init(kMaxPath, 4096, &mesh);
    uint32_t ids[kLive] = {};
    int nextPair = 0;
    // Puts the next pair's request in a slot and overwrites the id held there. The counter wraps,
    // so pair 0 follows pair 999, and it runs on across iterations.
    auto request = [&](int slot)
    {
        const int i = nextPair++ % kPairs;
        ids[slot] = queue.Request(pairs.startRefs[i], pairs.endRefs[i], pairs.starts[i].data(),
                                  pairs.ends[i].data(), filter);
    };
    for (int slot = 0; slot < kLive; ++slot)
        request(slot);
    dtPolyHandle path[kMaxPath];
    int directPair = 0;
    // Zero has no in-progress bit, so the first pass of the direct loop begins a search. The
    // status lives outside the loop because a search cut off by its budget continues in the next
    // step, or in the next iteration.
    NavStatus directStatus = 0;
    Clock::duration queueTime{}, directTime{};
    for (auto _ : state)
    {
        const Clock::time_point t0 = Clock::now();
        for (int step = 0; step < kSteps; ++step)
        {
            queue.Update(kBudget);
            // A status below kNavSuccess leaves the slot for a later update. The result is fetched
            // before request(slot), since that call replaces the id by which the path is found.
            for (int slot = 0; slot < kLive; ++slot)
                if (queue.GetRequestStatus(ids[slot]) >= kNavSuccess)
                {
                    int count = 0;
                    uint32_t revision = 0;
                    queue.GetPathResult(ids[slot], path, &count, &revision, kMaxPath);
                    request(slot);
                }
        }
        const Clock::time_point t1 = Clock::now();
        for (int step = 0; step < kSteps; ++step)
        {
            int budget = kBudget;
            // Spends one update's budget directly on the query: if a search ends after 60 of the
            // 100 iterations, the other 40 go to the next pair within the same step.
            while (budget > 0)
            {
                if ((directStatus & kNavInProgress) == 0)
                {
                    const int i = directPair++ % kPairs;
                    directStatus =
                        query->beginPathSearch(pairs.startRefs[i], pairs.endRefs[i], pairs.starts[i].data(),
                                               pairs.ends[i].data(), filter);
                }
                int done = 0;
                directStatus = query->continuePathSearch(budget, &done);
                budget -= done;
                if ((directStatus & kNavInProgress) == 0)
                {
                    int count = 0;
                    query->finishPathSearch(path, &count, kMaxPath);
                }
                // A call that used no iterations leaves the budget unchanged, so without this exit
                // the loop might never end. The rest of the step's budget is given up.
                if (done == 0)
                    break;
            }
        }
        const Clock::time_point t2 = Clock::now();
        queueTime += t1 - t0;
        directTime += t2 - t1;
    }
    // Both sides run the same 200 steps an iteration, so their totals divide directly: a ratio of
    // 1.1 means the queue costs a tenth more. Its side includes polling the eight slots,
    // collecting paths and making new requests.
    const double steps = static_cast<double>(state.iterations() * kSteps);
    state.counters["ns_per_update"] = std::chrono::duration<double, std::nano>(queueTime).count() / steps;
    state.counters["ratio_to_query"] = seconds(queueTime) / seconds(directTime);
}
BENCHMARK(BM_QueueUpdate);
} // namespace
