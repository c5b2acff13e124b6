// Physics2D.OverlapPoint from a script over 200 static boxes beside what it stands on: the
// manager's point overlap over the same world plus a bare internal call of the same
// signature from the same script loop (goal: at most 1.3 x their sum). The three run in
// alternating blocks in one benchmark, which reports the ratio and whether the script and
// the manager see the same hits.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/Physics2DBindings/Physics2DBindings.h"

namespace
{
// Builds one scripted 2D world on first use, then times three loops against it, summing seconds
// and hits over the iterations. GetWorld starts the script host, fills the manager context, lays
// out the boxes and runs the script's Setup before the timed loop begins. Probe picks the points
// for the manager's side, while the script side runs inside managed methods, one of which hands
// back its hit count. The figures per point and the hit comparison hold only while those methods
// cover the same kPointCount points as Probe.
constexpr int kColumns = 20;
constexpr int kRowCount = 10;
constexpr int kPointCount = 4096;
// The script's default mask: every layer but "Ignore Raycast".
constexpr int32_t kDefaultMask = -5;

constexpr const EngineSubsystem* kRows[] = {&kPhysics2DSubsystem, &kPlayerManagersSubsystem,
                                            &kScriptingRuntimeSubsystem, &kCoreScriptBindingsSubsystem};
void (*const kBindings[])() = {&AddCoreScriptBindings, &AddPhysics2DScriptBindings};

// Defined ahead of kBareCalls, whose initializer uses it: objects in one source file are
// initialized in order of definition. The name has to stay in step with the namespace and class
// given to FindClass.
const ScriptingClassCalls kLoops("VexelBenchmarks.Physics2DLoops");

// The body does no work, so the bare loop measures the managed-to-native crossing and the loop
// around it. Mono does not check the parameter list against the script's declaration, so the two
// have to change together.
const ScriptingInternalCall kBareCalls[] = {
    kLoops.Call("BareOverlapPointCall",
                [](const Vector2f*, int32_t, float, float) -> ScriptingObjectPtr { return nullptr; }),
};

// Steps through the cells by 7, which shares no factor with 200, so 200 successive values of i
// reach every cell once. Every fourth point moves 1 to the right, halfway to the next box centre.
// For i = 3 the cell is 21, column 1 of row 1, which gives (3, 2), between the centres (2, 2) and
// (4, 2).
Vector2f Probe(int i)
{
    const int cell = (i * 7) % (kColumns * kRowCount);
    const float offset = (i % 4) == 3 ? 1.0f : 0.0f;
    return Vector2f(2.0f * static_cast<float>(cell % kColumns) + offset,
                    2.0f * static_cast<float>(cell / kColumns));
}

void CreateManager(int32_t classID, int32_t index)
{
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    SetManagerPtrInContext(index, object);
}

// The runtime starts once per process, with the grid.
struct ScriptWorld
{
    // The host has to run before a script class can be looked up, and both managers are in the
    // context before the first collider is added. A failed step aborts the process, so no
    // benchmark runs on a half-built world.
    ScriptWorld()
    {
        if (!StartScriptHost({.rows = kRows,
                              .frameManagers = false,
                              .bindings = kBindings,
                              .standIns = kBareCalls,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        loops = GetMonoManager().FindClass("VexelBenchmarks", "Physics2DLoops");
        if (loops == nullptr)
            abort();
        CreateManager(ClassID::TimeManager, kTimeManagerIndex);
        CreateManager(ClassID::Physics2DSettings, kPhysics2DSettingsIndex);
        for (int i = 0; i < kColumns * kRowCount; ++i)
        {
            GameObject& object = scene.CreateGameObject("Box");
            // Fills row by row: i = 47 is column 7 of row 2, at (14, 4). No rigid body is added,
            // which keeps the box static.
            object.GetTransform()->SetPosition(Vector3f(2.0f * static_cast<float>(i % kColumns),
                                                        2.0f * static_cast<float>(i / kColumns), 0.0f));
            scene.AddComponent<BoxCollider2D>(object, ClassID::BoxCollider2D);
        }
        manager = GetPhysics2DManager();
        if (manager == nullptr)
            abort();
        InvokeScriptLoop(ScriptLoopMethod(loops, "Setup", 0), nullptr);
    }

    SceneBuilder scene;
    Physics2DManager* manager = nullptr;
    MonoClass* loops = nullptr;
};

ScriptWorld& GetWorld()
{
    static ScriptWorld world;
    return world;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs a method without instance or arguments. The method must return an int, because the unboxed
// result is read without a type check. A managed exception aborts, so a loop cut short never
// enters the totals.
int InvokeCountingLoop(MonoMethod* method)
{
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeScriptingMethod(method, nullptr, nullptr, &exception);
    if (exception != nullptr)
        abort();
    return *static_cast<int*>(ScriptingObjectUnbox(result));
}

void BM_ScriptOverlapPointRatio(benchmark::State& state)
{
    ScriptWorld& world = GetWorld();
    MonoMethod* scriptOverlaps = ScriptLoopMethod(world.loops, "ScriptOverlaps", 0);
    MonoMethod* bareCalls = ScriptLoopMethod(world.loops, "BareCalls", 0);
    double scriptTime = 0.0;
    double managerTime = 0.0;
    double bareTime = 0.0;
    int scriptHits = 0;
    int managerHits = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        scriptHits += InvokeCountingLoop(scriptOverlaps);
        scriptTime += Seconds(start);
        start = std::chrono::steady_clock::now();
        // The infinite bounds leave the depth range open, so only the point and the layer mask
        // decide a hit. The time includes computing each Probe.
        for (int i = 0; i < kPointCount; ++i)
            managerHits +=
                world.manager->OverlapPoint(Probe(i), kDefaultMask, -INFINITY, INFINITY) != nullptr ? 1 : 0;
        managerTime += Seconds(start);
        start = std::chrono::steady_clock::now();
        InvokeCountingLoop(bareCalls);
        bareTime += Seconds(start);
    }
    // The script's cost is set against the sum of its two parts: 120 ns for the script over 80 ns
    // plus 20 ns gives 1.2.
    const double peer = managerTime + bareTime;
    const double ratio = peer > 0.0 ? scriptTime / peer : 0.0;
    const double points = static_cast<double>(state.iterations()) * kPointCount;
    state.counters["ratio"] = ratio;
    // Compares totals over the whole run, not point by point, so differences that cancel out would
    // go unnoticed.
    state.counters["same hits"] = scriptHits == managerHits ? 1.0 : 0.0;
    std::fprintf(
        stderr,
        "script Physics2D.OverlapPoint / (manager overlap + bare call): %.3f (script %.1f ns, manager "
        "%.1f ns, bare call %.1f ns a point; hits %d / %d)\n",
        ratio, scriptTime * 1e9 / points, managerTime * 1e9 / points, bareTime * 1e9 / points, scriptHits,
        managerHits);
}
BENCHMARK(BM_ScriptOverlapPointRatio)->Iterations(50);
} // namespace
