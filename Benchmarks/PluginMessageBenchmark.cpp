// The plug-in message queue. Every frame drains it and fires the deferred script events,
// nearly always with nothing queued: that pair runs side by side with one uncontended lock
// and unlock of the engine's Mutex, its allocations counted (none allowed). Then 1,000
// queued messages, each an integer for one of 16 receivers found by name, delivered by one
// drain, beside the peer: 1,000 direct SendScriptMessage calls on the same game objects
// with the same boxed integers. The figures are processor time: compare them within one
// run.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingCollections.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Platform/Device/DeferredScriptEvents.h"
#include "Runtime/Platform/Device/PluginMessageQueue.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr int kMessages = 1000;
constexpr int kReceivers = 16;

void BM_EmptyFrameDrain(benchmark::State& state)
{
    uint64_t frames = 0;
    const uint64_t before = GetAllocationCount();
    for (auto _ : state)
    {
        DrainPluginMessages();
        FireDeferredScriptEvents();
        ++frames;
    }
    const uint64_t allocations = GetAllocationCount() - before;
    state.counters["allocations_per_frame"] =
        AllocationCountingAvailable() ? static_cast<double>(allocations) / static_cast<double>(frames) : -1.0;
}
BENCHMARK(BM_EmptyFrameDrain);

void BM_EmptyFrameDrainPeerMutex(benchmark::State& state)
{
    Mutex mutex;
    for (auto _ : state)
    {
        mutex.Lock();
        benchmark::ClobberMemory();
        mutex.Unlock();
    }
}
BENCHMARK(BM_EmptyFrameDrainPeerMutex);

constexpr const EngineSubsystem* kPluginMessageBenchmarkRows[] = {&kScriptingRuntimeSubsystem,
                                                                  &kScriptClassesSubsystem};

// The runtime and the receivers, once per process.
struct Receivers
{
    SceneBuilder scene;
    std::vector<std::string> names;
    std::vector<GameObject*> gameObjects;

    Receivers()
    {
        StartSceneRuntime(kPluginMessageBenchmarkRows);
        if (!StartRuntimeWithScriptHost(VEXEL_BENCHMARK_DATA, "BenchmarkScripts.dll"))
            abort();
        MonoScript* script =
            CreateMonoScriptForClass(GetMonoManager().FindClass("VexelBenchmarks", "PluginMessageReceiver"));
        if (script == nullptr)
            abort();
        for (int i = 0; i < kReceivers; ++i)
        {
            names.push_back("Receiver" + std::to_string(i));
            GameObject& gameObject = scene.CreateGameObject(names.back().c_str());
            Object* object =
                CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
            MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
            scene.Adopt(behaviour);
            behaviour.Reset();
            behaviour.SetScript(script->GetInstanceID());
            gameObject.AddComponentInternal(behaviour);
            gameObjects.push_back(&gameObject);
        }
    }
};

Receivers& GetReceivers()
{
    static Receivers receivers;
    return receivers;
}

void BM_ThousandQueuedMessages(benchmark::State& state)
{
    Receivers& receivers = GetReceivers();
    PluginMessageQueue queue;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < kMessages; ++i)
            queue.Enqueue(receivers.names[i % kReceivers].c_str(), "Take", PluginArgument::Integer(i));
        state.ResumeTiming();
        queue.Drain();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_ThousandQueuedMessages);

void BM_ThousandQueuedMessagesPeerDirectSend(benchmark::State& state)
{
    Receivers& receivers = GetReceivers();
    for (auto _ : state)
    {
        for (int i = 0; i < kMessages; ++i)
        {
            ScriptingObjectPtr argument = BoxScriptingInt32(i);
            SendScriptMessage(*receivers.gameObjects[i % kReceivers], "Take", argument);
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_ThousandQueuedMessagesPeerDirectSend);
} // namespace
