// Asset loading's main-thread costs. The unused-asset collection over 100,000 live objects
// of which 10% are garbage; and, in the main thread's processor time, the largest
// frame while a level loads on the loading thread (the integration frames are bounded by
// the budget, plus one object's PostLoad), and the frame that activates the level (it
// wakes the whole level at once). Each level load runs in a child process of its own.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The runtime lives for the whole program once started; the level load starts it in its
// own child processes only.
bool g_RuntimeStarted = false;

void StartRuntimeOnce()
{
    if (g_RuntimeStarted)
        return;
    StartSceneRuntime(kLoadingTestRows);
    g_RuntimeStarted = true;
}

struct LevelLoadFigures
{
    double largestIntegrationFrame = 0.0;
    double activationFrame = 0.0;
    double frames = 0.0;
    double loadSeconds = 0.0;
};

// Writes the level and its shared assets into a fresh folder and loads them once.
LevelLoadFigures LoadLevelOnce()
{
    StartRuntimeOnce();
    TemporaryFolder folder;
    const std::string shared = folder.Child("sharedassets0.assets");
    const std::string level = folder.Child("level0");
    WriteAssets(shared, kAssetCount);
    WriteAssets(level, kLevelObjectCount);
    ScopedHookOverride loader(LevelLoaderHooks{.loadSingleLevelFromQueue = &IntegrateLevel});

    LevelLoadFigures figures;
    const auto loadStart = std::chrono::steady_clock::now();
    CreatePathNamePersistentManager();
    PreloadLevelOperation* operation =
        PreloadLevelOperation::Create(level.c_str(), shared.c_str(), 0, kLoadSingleLevel, false);
    operation->SetAllowSceneActivation(false);
    while (operation->GetProgress() < 0.9f || GetPersistentManager().HasObjectsToIntegrate())
    {
        const double start = MainThreadMilliseconds();
        GetPreloadManager().UpdatePreloading();
        figures.largestIntegrationFrame =
            std::max(figures.largestIntegrationFrame, MainThreadMilliseconds() - start);
        ++figures.frames;
    }
    operation->SetAllowSceneActivation(true);
    const double start = MainThreadMilliseconds();
    GetPreloadManager().UpdatePreloading();
    figures.activationFrame = MainThreadMilliseconds() - start;
    figures.loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();
    operation->Release();
    DestroyPreloadManager();
    DeleteLoadedObjects();
    DestroyPersistentManager();
    return figures;
}

bool ReadFully(int descriptor, void* buffer, size_t size)
{
    char* cursor = static_cast<char*>(buffer);
    while (size > 0)
    {
        const ssize_t got = read(descriptor, cursor, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        cursor += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// Runs the load in a child process forked from this one, which has not started the
// engine, so that every load starts from a fresh process as the player's does. False when
// the child failed.
bool LoadLevelInChildProcess(LevelLoadFigures& figures)
{
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        const LevelLoadFigures measured = LoadLevelOnce();
        const bool sent =
            write(channel[1], &measured, sizeof(measured)) == static_cast<ssize_t>(sizeof(measured));
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    const bool received = child > 0 && ReadFully(channel[0], &figures, sizeof(figures));
    close(channel[0]);
    if (child < 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_LevelLoadLargestFrame(benchmark::State& state)
{
    if (g_RuntimeStarted)
    {
        state.SkipWithError("the engine already runs in this process: run the level load first or alone");
        return;
    }
    LevelLoadFigures worst;
    for (auto _ : state)
    {
        LevelLoadFigures figures;
        if (!LoadLevelInChildProcess(figures))
        {
            state.SkipWithError("the load's child process failed");
            return;
        }
        state.SetIterationTime(figures.loadSeconds);
        worst.largestIntegrationFrame =
            std::max(worst.largestIntegrationFrame, figures.largestIntegrationFrame);
        worst.activationFrame = std::max(worst.activationFrame, figures.activationFrame);
        worst.frames += figures.frames;
    }
    // The budget at normal thread priority is 10 ms.
    state.counters["largest_integration_frame_ms"] = worst.largestIntegrationFrame;
    state.counters["budget_ms"] = GetIntegrationBudgetMilliseconds(Thread::kNormalPriority);
    state.counters["activation_frame_ms"] = worst.activationFrame;
    state.counters["frames"] = worst.frames / static_cast<double>(state.iterations());
}
// Each repetition loads in a fresh child process: a second load in one process would meet
// the first one's objects and the instance-ID map's erased entries.
BENCHMARK(BM_LevelLoadLargestFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
} // namespace

namespace
{
constexpr int32_t kSceneObjectCount = 1000;
constexpr int32_t kMaterialsPerComponent = 43;
constexpr int32_t kFlaggedCount = 1000;
constexpr int32_t kGarbageMaterialCount = 5000;

// The processor time of the whole process, the runtime's collector threads included: on a
// shared machine the wall clock also counts the time other processes held the cores.
double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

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
    double cpuSeconds = 0;
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kGarbageMaterialCount; ++i)
        {
            TestAsset& texture = TestAsset::Create(ClassID::Texture2D);
            TestAsset::Create(ClassID::Material)
                .m_References.push_back(PPtr<Object>(texture.GetInstanceID()));
        }
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessSeconds();
        CollectUnusedAssets(false);
        cpuSeconds += ProcessSeconds() - cpuStart;
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    SetLogPrintHook(nullptr);
    state.counters["live_objects"] =
        FindAllDerivedObjects(ClassID::Object, nullptr, false) + 2 * kGarbageMaterialCount;
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CollectUnusedAssets)->Unit(benchmark::kMillisecond)->UseManualTime();
} // namespace
