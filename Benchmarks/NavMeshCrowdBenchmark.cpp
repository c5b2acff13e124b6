// The crowd's update: 100, 500 and 1,000 members on the navigation benchmarks' 32 x 32 grid of
// 64-polygon tiles, walking between random points of its 100 x 100 corner (new targets every
// 90 frames), with 0, 3 and 7 job workers and avoidance profiles 1 and 4. Counters: the time
// per frame and the share of each stage (A to F); with workers, speedup_vs_0 against the
// run without workers of the same size and profile (measured first; workers beyond the
// machine's processors less one are not started, workers_used tells). At 1,000 members,
// profile 4 and no workers, ratio_to_peer divides by the time per frame of the system's
// crowd library on the same tiles and points (NavMeshPeerBenchmark's BM_CrowdUpdatePeer, its
// adaptive sampler at 7, 3, 3; 0 when the program cannot run).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Benchmarks/NavMeshPeerReport.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/NavMesh/Core/CrowdSimulation.h"
#include "Runtime/NavMesh/Testing/TileSetBuilder.h"

namespace
{
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 30.0f;
constexpr float kArea = 100.0f;
constexpr int kRetargetFrames = 90;
constexpr int kWarmUpFrames = 30;

double peerCounter(const char* benchmarkName, const char* counter)
{
    return NavMeshPeerCounter(VEXEL_NAVMESH_PEER, benchmarkName, counter);
}

struct CrowdScene
{
    CrowdScene(int agents, int profile, JobScheduler* scheduler)
        : set(BuildTileSet(GridSet(32, 8, true))), crowd(scheduler)
    {
        mesh.initWithTileSet(set.data(), set.size());
        crowd.Init(4, 100);
        crowd.SetNavMesh(&mesh, 1.0f);
        const auto starts = RandomGridPoints(agents, kArea, 1);
        MemberParameters parameters{0.5f,       2.0f, 8.0f, 3.5f, 49, 7, static_cast<uint8_t>(profile),
                                    0xFFFFFFFFu};
        for (const auto& start : starts)
        {
            int idx = -1;
            if (crowd.AddMember(start.data(), parameters, &idx))
                members.push_back(idx);
        }
    }
    void Retarget(uint32_t seed)
    {
        const auto targets = RandomGridPoints(static_cast<int>(members.size()), kArea, seed);
        for (size_t i = 0; i < members.size(); ++i)
        {
            dtPolyHandle ref = 0;
            float point[3];
            crowd.MainQuery()->findNearestPoly(targets[i].data(), crowd.SearchExtents(),
                                               crowd.GetMemberFilter(members[i]), &ref, point);
            crowd.RequestMoveTarget(members[i], ref, point);
        }
    }
    void Step()
    {
        if (frame % kRetargetFrames == 0)
            Retarget(100 + static_cast<uint32_t>(frame / kRetargetFrames));
        crowd.Update(kDt);
        ++frame;
    }

    std::vector<unsigned char> set;
    dtNavMesh mesh;
    CrowdSimulation crowd;
    std::vector<int> members;
    int frame = 0;
};

// ns per frame without workers, by (agents, profile).
std::map<std::pair<int, int>, double>& inlineFigures()
{
    static std::map<std::pair<int, int>, double> figures;
    return figures;
}

void BM_CrowdUpdate(benchmark::State& state)
{
    const int agents = static_cast<int>(state.range(0));
    const int profile = static_cast<int>(state.range(1));
    const int available = std::max(0, static_cast<int>(std::thread::hardware_concurrency()) - 1);
    const int workers = std::min(static_cast<int>(state.range(2)), available);
    JobScheduler scheduler(workers, 16, -1);
    CrowdScene scene(agents, profile, &scheduler);
    for (int i = 0; i < kWarmUpFrames; ++i)
        scene.Step();
    scene.crowd.ResetStageSeconds();
    const Clock::time_point t0 = Clock::now();
    for (auto _ : state)
        scene.Step();
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    const double perFrame = ns / static_cast<double>(state.iterations());
    state.counters["ns_per_frame"] = perFrame;
    state.counters["workers_used"] = workers;
    state.counters["batches"] = scene.crowd.LastBatchCount();
    const double* stages = scene.crowd.StageSeconds();
    const char* names[6] = {"stage_A", "stage_B", "stage_C", "stage_D", "stage_E", "stage_F"};
    for (int i = 0; i < 6; ++i)
        state.counters[names[i]] = stages[i] * 1e9 / static_cast<double>(state.iterations());
    const auto key = std::make_pair(agents, profile);
    if (state.range(2) == 0)
    {
        inlineFigures()[key] = perFrame;
        if (agents == 1000 && profile == 4)
        {
            const double peer = peerCounter("BM_CrowdUpdatePeer", "ns_per_frame");
            state.counters["ratio_to_peer"] = peer > 0.0 ? perFrame / peer : 0.0;
        }
    }
    else if (inlineFigures().count(key) != 0)
    {
        state.counters["speedup_vs_0"] = inlineFigures()[key] / perFrame;
    }
}
BENCHMARK(BM_CrowdUpdate)
    ->ArgsProduct({{100, 500, 1000}, {1, 4}, {0, 3, 7}})
    ->ArgNames({"agents", "profile", "workers"})
    ->Unit(benchmark::kMillisecond);

} // namespace
