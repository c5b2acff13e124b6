// The event camera's hit search in its 3D widget mode over real box colliders (the kit's own
// widget boxes on a grid of widgets, two deep at every point), beside its peer: the physics
// query it is built on, Physics.RaycastAll of the same screen rays from the same script loop.
// Reported as "ratio" (the kit's widget checks, depth sort and winner over the bare query);
// "hits_agree" is 1 when both find a widget at every point.

#include <chrono>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Benchmarks/UIKitBenchmarkRuntime.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Scripting/PhysicsBindings/PhysicsBindings.h"

namespace
{
constexpr int kQueries = 1000;

constexpr const EngineSubsystem* kRows[] = {
    &kGraphicsSceneSubsystem,    &kCameraSubsystem,        &kRenderPathsSubsystem,  &kPlayerManagersSubsystem,
    &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem, &kNamedObjectsSubsystem, &kPhysicsSubsystem};

// With the 960 x 640 screen the cameras turn screen points into rays on.
void CreateManagers()
{
    CreateUIKitBenchmarkScreenManagers();
    Object* physics = CreateObjectOfClass(ClassID::PhysicsManager, 0, kMemManager, kCreateObjectDefault);
    physics->Reset();
    SetManagerPtrInContext(kPhysicsManagerIndex, physics);
}

void (*const kBindings[])() = {&AddCoreScriptBindings, &AddGraphicsScriptBindings, &AddPhysicsScriptBindings,
                               &AddUIKitBenchmarkScreen};

// Starts the runtime once per process and builds the grid of the given widget count.
ScriptingClassPtr HitLoops(int widgets)
{
    static ScriptingClassPtr loops = StartUIKitBenchmarkHost(
        {.rows = kRows, .createManagers = &CreateManagers, .bindings = kBindings}, "UIKitHitLoops");
    void* arguments[] = {&widgets};
    InvokeScriptLoop(ScriptLoopMethod(loops, "Setup", 1), arguments);
    // Widgets join their panels at their start.
    PumpScriptFrame();
    PumpScriptFrame();
    return loops;
}

double Seconds(MonoMethod* pass)
{
    const auto start = std::chrono::steady_clock::now();
    InvokeScriptLoop(pass, nullptr);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FindHitObject3D(benchmark::State& state)
{
    ScriptingClassPtr loops = HitLoops(static_cast<int>(state.range(0)));
    MonoMethod* kit = ScriptLoopMethod(loops, "KitHits", 0);
    MonoMethod* raw = ScriptLoopMethod(loops, "RawHits", 0);
    InvokeScriptLoop(kit, nullptr);
    InvokeScriptLoop(raw, nullptr);
    MonoObject* exception = nullptr;
    MonoObject* agree =
        InvokeScriptingMethod(ScriptLoopMethod(loops, "HitsAgree", 0), nullptr, nullptr, &exception);
    if (exception != nullptr || agree == nullptr)
        abort();
    double kitTime = 0.0, rawTime = 0.0;
    for (auto _ : state)
    {
        kitTime += Seconds(kit);
        rawTime += Seconds(raw);
    }
    const double perQuery = 1e9 / (static_cast<double>(state.iterations()) * kQueries);
    state.counters["ratio"] = kitTime / rawTime;
    state.counters["find_hit_ns"] = kitTime * perQuery;
    state.counters["raycast_all_ns"] = rawTime * perQuery;
    state.counters["hits_agree"] = *static_cast<MonoBoolean*>(ScriptingObjectUnbox(agree)) != 0 ? 1.0 : 0.0;
}
BENCHMARK(BM_FindHitObject3D)->Arg(64)->UseRealTime();
} // namespace
