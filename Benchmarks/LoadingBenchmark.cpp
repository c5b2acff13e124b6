// Asset loading's main-thread costs. The unused-asset collection over 100,000 live objects
// of which 10% are garbage; and, in the main thread's processor time, the largest
// frame while a level loads on the loading thread (the integration frames are bounded by
// the budget, plus one object's PostLoad), and the frame that activates the level (it
// wakes the whole level at once).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Loading/PreloadOperations.h"
#include "Runtime/Loading/Testing/LoadingTestClasses.h"
#include "Runtime/Loading/UnusedAssetCollection.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
constexpr int32_t kAssetCount = 50000;
constexpr int32_t kLevelObjectCount = 20000;

// Assets that each reference the one before, so every read resolves a reference.
void WriteAssets(const std::string& path, int32_t count)
{
    ScopedHookOverride references(PersistentManagerHooks{.instanceIDToLocalFileID = [](int32_t instanceID) {
        return FileIDAndPathID{0, instanceID};
    }});
    SerializedFileWriter writer;
    for (int32_t pathID = 1; pathID <= count; ++pathID)
    {
        TestAsset asset(kMemBaseObject, pathID % 2 == 0 ? ClassID::Material : ClassID::Texture2D);
        if (pathID > 1)
            asset.m_References.push_back(PPtr<Object>(pathID - 1));
        writer.AddObject(pathID, asset);
    }
    writer.WriteToFile(path.c_str());
}

// The main thread's own processor time: a shared machine's preemption and the step's 1 ms
// sleep are not the frame's work.
double MainThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void IntegrateLevel(int32_t, const core::string&, AwakeFromLoadQueue& queue)
{
    queue.RegisterInstanceIDs();
    GetPersistentManager().IntegrateQueue(queue);
}

void DeleteLoadedObjects()
{
    dynamic_array<Object*> live(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::Object, &live, false);
    for (Object* object : live)
    {
        if (object->IsPersistent())
            DeleteObject(object);
    }
}

// The runtime lives for the whole program.
void StartRuntimeOnce()
{
    static const bool started = []
    {
        StartSceneRuntime(&InstallLoadingTestClasses);
        return true;
    }();
    (void)started;
}

void BM_LevelLoadLargestFrame(benchmark::State& state)
{
    StartRuntimeOnce();
    TemporaryFolder folder;
    const std::string shared = folder.Child("sharedassets0.assets");
    const std::string level = folder.Child("level0");
    WriteAssets(shared, kAssetCount);
    WriteAssets(level, kLevelObjectCount);
    ScopedHookOverride loader(LevelLoaderHooks{.loadSingleLevelFromQueue = &IntegrateLevel});

    double largestIntegrationFrame = 0.0;
    double activationFrame = 0.0;
    double frames = 0.0;
    for (auto _ : state)
    {
        CreatePathNamePersistentManager();
        PreloadLevelOperation* operation =
            PreloadLevelOperation::Create(level.c_str(), shared.c_str(), 0, kLoadSingleLevel, false);
        operation->SetAllowSceneActivation(false);
        while (operation->GetProgress() < 0.9f || GetPersistentManager().HasObjectsToIntegrate())
        {
            const double start = MainThreadMilliseconds();
            GetPreloadManager().UpdatePreloading();
            const double milliseconds = MainThreadMilliseconds() - start;
            largestIntegrationFrame = std::max(largestIntegrationFrame, milliseconds);

            ++frames;
        }
        operation->SetAllowSceneActivation(true);
        const double start = MainThreadMilliseconds();
        GetPreloadManager().UpdatePreloading();
        activationFrame = std::max(activationFrame, MainThreadMilliseconds() - start);
        operation->Release();
        DestroyPreloadManager();
        DeleteLoadedObjects();
        DestroyPersistentManager();
    }
    // The budget at normal thread priority is 10 ms.
    state.counters["largest_integration_frame_ms"] = largestIntegrationFrame;
    state.counters["budget_ms"] = GetIntegrationBudgetMilliseconds(Thread::kNormalPriority);
    state.counters["activation_frame_ms"] = activationFrame;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
// One load per process: a second one would also measure the instance-ID map cleaning out
// the first load's erased entries as it grows again.
BENCHMARK(BM_LevelLoadLargestFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

namespace
{
constexpr int32_t kSceneObjectCount = 1000;
constexpr int32_t kMaterialsPerComponent = 43;
constexpr int32_t kFlaggedCount = 1000;
constexpr int32_t kGarbageMaterialCount = 5000;

int QuietPrint(int, const char*, va_list)
{
    return 0;
}

// 100,000 live objects: 1,000 game objects with their transforms and a component holding 43
// materials, each with its texture; 1,000 assets kept by hide flag 4; and 10,000 garbage
// assets (5,000 materials, each with a texture of its own), made again for every run. The
// collection alone is timed.
void BM_CollectUnusedAssets(benchmark::State& state)
{
    StartRuntimeOnce();
    static SceneBuilder* scene = []
    {
        SceneBuilder* builder = new SceneBuilder;
        for (int32_t i = 0; i < kSceneObjectCount; ++i)
        {
            std::vector<int32_t> materials;
            for (int32_t m = 0; m < kMaterialsPerComponent; ++m)
            {
                TestAsset& texture = TestAsset::Create(ClassID::Texture2D);
                TestAsset& material = TestAsset::Create(ClassID::Material);
                material.m_References.push_back(PPtr<Object>(texture.GetInstanceID()));
                materials.push_back(material.GetInstanceID());
            }
            GameObject& gameObject = builder->CreateGameObject("holder");
            AddReferencingComponent(*builder, gameObject, materials);
        }
        for (int32_t i = 0; i < kFlaggedCount; ++i)
            TestAsset::Create(ClassID::Material).SetHideFlags(4);
        return builder;
    }();
    (void)scene;
    SetLogPrintHook(&QuietPrint);
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kGarbageMaterialCount; ++i)
        {
            TestAsset& texture = TestAsset::Create(ClassID::Texture2D);
            TestAsset::Create(ClassID::Material)
                .m_References.push_back(PPtr<Object>(texture.GetInstanceID()));
        }
        const auto start = std::chrono::steady_clock::now();
        CollectUnusedAssets(false);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    SetLogPrintHook(nullptr);
    state.counters["live_objects"] =
        FindAllDerivedObjects(ClassID::Object, nullptr, false) + 2 * kGarbageMaterialCount;
}
BENCHMARK(BM_CollectUnusedAssets)->Unit(benchmark::kMillisecond)->UseManualTime();
} // namespace
