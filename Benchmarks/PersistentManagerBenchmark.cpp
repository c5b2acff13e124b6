// A whole file of 100,000 small assets (three ints, a string and two references each) read
// on a loading thread with preallocated instance IDs and integrated on the main thread in
// budgeted calls, as a level load does. Reports objects per second from the start of the
// read to the last integration (the goal is at least 500,000), the budget, the longest
// integration call of all and the longest single integration step (one object's post-load
// and the bookkeeping around it; seen only when a call found a single object) with the mean
// step: no call may take more than the budget plus one such step.
// On a shared machine wall time includes time the threads spent waiting for a core, so
// the longest call is also given in main-thread CPU time, and the throughput also per CPU
// second of both threads. A call that found nothing to integrate yields the core, as a
// frame loop would wait for its next frame, instead of spinning against the loader.
// The instance-ID map grows for the batch (one pass over the whole map) in the first call
// after the loading thread announced the batch; the calls that built a map table are
// reported apart, with how many of them also integrated objects.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include <time.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Internal/InstanceIDMapInternal.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
constexpr int32_t kObjectCount = 100000;
constexpr float kBudgetSeconds = 0.002f;

class SmallAsset : public Object
{
public:
    explicit SmallAsset(MemoryLabel label) : Object(label) {}
    DECLARE_OBJECT_SERIALIZE(SmallAsset)
    int32_t GetClassID() const override { return ClassID::TextAsset; }
    void PostLoad(int32_t) override { s_PostLoads.fetch_add(1, std::memory_order_relaxed); }

    int32_t m_A = 0;
    int32_t m_B = 0;
    int32_t m_C = 0;
    core::string m_Name;
    PPtr<Object> m_First;
    PPtr<Object> m_Second;

    static std::atomic<int32_t> s_PostLoads;
};

std::atomic<int32_t> SmallAsset::s_PostLoads{0};

template <class TransferFunction> void SmallAsset::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_A);
    TRANSFER(m_B);
    TRANSFER(m_C);
    TRANSFER(m_Name);
    TRANSFER(m_First);
    TRANSFER(m_Second);
}

IMPLEMENT_OBJECT_SERIALIZE(SmallAsset)

Object* CreateSmallAsset(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateWithLabel(sizeof(SmallAsset), label, 16, __FILE__, __LINE__);
    return new (block) SmallAsset(label);
}

// Start-up, class registration and the file, once for the program.
struct LevelFile
{
    LevelFile()
    {
        RunInitCallbacks();
        InstallClassImplementation(
            ClassID::TextAsset,
            ClassImplementation{&CreateSmallAsset, static_cast<int32_t>(sizeof(SmallAsset))});
        RegisterCoreClasses();
        InitializeClassTables();

        // References to the next two objects of the same file: (file ID 0, path ID).
        ScopedHookOverride references(
            PersistentManagerHooks{.instanceIDToLocalFileID = [](int32_t instanceID) {
                return FileIDAndPathID{0, instanceID};
            }});
        SerializedFileWriter writer;
        SmallAsset asset(kMemBaseObject);
        for (int32_t pathID = 1; pathID <= kObjectCount; ++pathID)
        {
            asset.m_A = pathID;
            asset.m_B = pathID * 2;
            asset.m_C = pathID * 3;
            asset.m_Name = "asset " + std::to_string(pathID);
            asset.m_First.SetInstanceID(pathID % kObjectCount + 1);
            asset.m_Second.SetInstanceID((pathID + 1) % kObjectCount + 1);
            writer.AddObject(pathID, asset);
        }
        path = folder.Child("level.asset");
        writer.WriteToFile(path.c_str());
    }

    TemporaryFolder folder{"vexel-benchmark"};
    std::string path;
};

const LevelFile& Level()
{
    static const LevelFile level;
    return level;
}

double ThreadCPUSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct LoaderArguments
{
    const char* path;
    std::atomic<bool> done{false};
    double cpuSeconds = 0.0;
};

int32_t LoadOnLoadingThread(void* userData)
{
    LoaderArguments& arguments = *static_cast<LoaderArguments*>(userData);
    PersistentManager& manager = GetPersistentManager();
    const double cpuStart = ThreadCPUSeconds();
    manager.LoadFileCompletelyThreaded(arguments.path, nullptr, nullptr, -1, true, nullptr);
    arguments.cpuSeconds = ThreadCPUSeconds() - cpuStart;
    manager.AllowIntegrationAndWait();
    arguments.done = true;
    return 0;
}

void BM_WholeFileThreadedLoadAndIntegration(benchmark::State& state)
{
    const LevelFile& level = Level();
    double longestCall = 0.0;
    double longestCallCPU = 0.0;
    double longestStep = 0.0;
    double integratingSeconds = 0.0;
    double longestBuildingCall = 0.0;
    double longestBuildingCallCPU = 0.0;
    int64_t integratingBuildingCalls = 0;
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    for (auto _ : state)
    {
        CreatePathNamePersistentManager();
        PersistentManager& manager = GetPersistentManager();
        manager.RaiseInstanceIDFloors();
        SmallAsset::s_PostLoads = 0;
        LoaderArguments arguments;
        arguments.path = level.path.c_str();

        const double start = GetTimeSinceStartup();
        const double mainCPUStart = ThreadCPUSeconds();
        Thread loader;
        loader.Run(&LoadOnLoadingThread, &arguments);
        while (SmallAsset::s_PostLoads.load(std::memory_order_relaxed) < kObjectCount)
        {
            const int32_t before = SmallAsset::s_PostLoads.load(std::memory_order_relaxed);
            const uint32_t buildsBefore = GetInstanceIDMapTableBuilds();
            const double callCPUStart = ThreadCPUSeconds();
            const double callStart = GetTimeSinceStartup();
            manager.IntegrateThreadedObjects(kBudgetSeconds);
            const double call = GetTimeSinceStartup() - callStart;
            const double callCPU = ThreadCPUSeconds() - callCPUStart;
            const int32_t integrated = SmallAsset::s_PostLoads.load(std::memory_order_relaxed) - before;
            if (GetInstanceIDMapTableBuilds() != buildsBefore)
            {
                longestBuildingCall = std::max(longestBuildingCall, call);
                longestBuildingCallCPU = std::max(longestBuildingCallCPU, callCPU);
                if (integrated > 0)
                    ++integratingBuildingCalls;
            }
            longestCall = std::max(longestCall, call);
            longestCallCPU = std::max(longestCallCPU, callCPU);
            if (integrated > 0)
                integratingSeconds += call;
            if (integrated == 1)
                longestStep = std::max(longestStep, call);
            else if (integrated == 0)
                std::this_thread::yield();
        }
        seconds += GetTimeSinceStartup() - start;
        const double mainCPU = ThreadCPUSeconds() - mainCPUStart;
        loader.WaitForExit(false);
        cpuSeconds += mainCPU + arguments.cpuSeconds;

        state.PauseTiming();
        const int32_t first = manager.GetRemapper().GetHighestInstanceID() - 2 * kObjectCount;
        for (int32_t localID = 1; localID <= kObjectCount; ++localID)
            DeleteObject(FindObjectInInstanceIDMap(first + 2 * localID));
        DestroyPersistentManager();
        state.ResumeTiming();
    }
    const double objects = double(kObjectCount) * double(state.iterations());
    state.counters["objects_per_second"] = objects / seconds;
    state.counters["objects_per_cpu_second"] = objects / cpuSeconds;
    state.counters["budget_ms"] = kBudgetSeconds * 1000.0;
    state.counters["longest_call_ms"] = longestCall * 1000.0;
    state.counters["longest_call_cpu_ms"] = longestCallCPU * 1000.0;
    state.counters["longest_single_step_ms"] = longestStep * 1000.0;
    state.counters["mean_step_us"] = integratingSeconds * 1e6 / objects;
    state.counters["longest_map_building_call_ms"] = longestBuildingCall * 1000.0;
    state.counters["longest_map_building_call_cpu_ms"] = longestBuildingCallCPU * 1000.0;
    state.counters["integrating_map_building_calls"] = static_cast<double>(integratingBuildingCalls);
}
BENCHMARK(BM_WholeFileThreadedLoadAndIntegration)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
} // namespace
