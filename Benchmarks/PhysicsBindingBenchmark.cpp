// Physics.Raycast from a script over 1,024 static boxes beside what it stands on: the
// manager's nearest-hit ray over the same world plus a bare internal call of the same
// signature from the same script loop (goal: at most 1.3 x their sum). The three run in
// alternating blocks in one benchmark, which reports the ratio and whether the script and
// the manager see the same hits.

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/PhysicsBindings/PhysicsBindings.h"

namespace
{
// Measures what the scripting layer adds to a 3D ray query, using a process-wide world that the
// managed and native loops share. The first GetWorld call pays for the host, the managers, the box
// grid and the script's Setup, all outside the timed loop. Each iteration then runs the script's
// rays, the manager's rays and the empty internal calls in turn, each under its own clock. The
// script loops must cast kRayCount rays from the same origins as RayOrigin, or neither the ratio
// nor the hit check compares like with like.
constexpr int kGridSide = 32;
constexpr int kRayCount = 4 * kGridSide * kGridSide;

constexpr const EngineSubsystem* kRows[] = {&kPhysicsSubsystem, &kNamedObjectsSubsystem,
                                            &kPlayerManagersSubsystem, &kScriptingRuntimeSubsystem};
void (*const kBindings[])() = {&AddCoreScriptBindings, &AddPhysicsScriptBindings};

// Must be initialized before kBareCalls, which calls it during static initialization, so the two
// definitions cannot swap places.
const ScriptingClassCalls kLoops("VexelBenchmarks.PhysicsLoops");

// Returns false at once without touching its pointers, which leaves only the cost of the call
// itself. Its parameters have to match the script's extern declaration, since Mono passes the
// arguments on unchecked.
const ScriptingInternalCall kBareCalls[] = {
    kLoops.Call("BareRayCall",
                [](const Vector3f*, const Vector3f*, void*, float, int32_t) -> MonoBoolean { return 0; }),
};

// Because 7 and 1,024 share no factor, each run of 1,024 rays visits every cell once, and
// kRayCount makes four full passes. As 1,024 is a multiple of 4, a cell gets the same offset in
// each pass. For i = 3 the cell is 21 and the origin (43, 0, 0), between the boxes at x = 42 and
// 44; for i = 5 the cell is 35 and the origin (6, 2, 0), in line with a box.
Vector3f RayOrigin(int i)
{
    const int cell = (i * 7) % (kGridSide * kGridSide);
    const float offset = (i % 4) == 3 ? 1.0f : 0.0f;
    return Vector3f(2.0f * static_cast<float>(cell % kGridSide) + offset,
                    2.0f * static_cast<float>(cell / kGridSide), 0.0f);
}

// The cast is unchecked, so classID has to name T or a class derived from it. The caller still has
// to put the result into the manager context.
template <class T> T* CreateManager(int32_t classID)
{
    return static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
}

// The runtime starts once per process, with the grid.
struct ScriptWorld
{
    // Works from the host outwards: script class, managers, boxes, then the script's Setup once
    // the grid stands. The manager pointer is kept for the native loop, which calls it directly.
    ScriptWorld()
    {
        if (!StartScriptHost({.rows = kRows,
                              .frameManagers = false,
                              .bindings = kBindings,
                              .standIns = kBareCalls,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        loops = GetMonoManager().FindClass("VexelBenchmarks", "PhysicsLoops");
        if (loops == nullptr)
            abort();
        SetManagerPtrInContext(kTimeManagerIndex, CreateManager<TimeManager>(ClassID::TimeManager));
        manager = CreateManager<PhysicsManager>(ClassID::PhysicsManager);
        SetManagerPtrInContext(kPhysicsManagerIndex, manager);
        for (int i = 0; i < kGridSide * kGridSide; ++i)
        {
            GameObject& object = scene.CreateGameObject("Box");
            // The grid lies in the plane z = 10, well within the 100 units a ray travels from z =
            // 0. Box i = 70 is column 6 of row 2, at (12, 4, 10).
            object.GetTransform()->SetPosition(Vector3f(2.0f * static_cast<float>(i % kGridSide),
                                                        2.0f * static_cast<float>(i / kGridSide), 10.0f));
            scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
        }
        InvokeScriptLoop(ScriptLoopMethod(loops, "Setup", 0), nullptr);
    }

    SceneBuilder scene;
    PhysicsManager* manager = nullptr;
    MonoClass* loops = nullptr;
};

// The local static is built on the first call and kept until the process exits, so later calls
// only return the reference.
ScriptWorld& GetWorld()
{
    static ScriptWorld world;
    return world;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The boxed result is copied out at once, so no managed pointer outlives the call. It has to be a
// boxed int; nothing here verifies that.
int InvokeCountingLoop(MonoMethod* method)
{
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeScriptingMethod(method, nullptr, nullptr, &exception);
    if (exception != nullptr)
        abort();
    return *static_cast<int*>(ScriptingObjectUnbox(result));
}

void BM_ScriptRaycastRatio(benchmark::State& state)
{
    ScriptWorld& world = GetWorld();
    MonoMethod* scriptRays = ScriptLoopMethod(world.loops, "ScriptRays", 0);
    MonoMethod* bareCalls = ScriptLoopMethod(world.loops, "BareCalls", 0);
    double scriptTime = 0.0;
    double managerTime = 0.0;
    double bareTime = 0.0;
    int scriptHits = 0;
    int managerHits = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        scriptHits += InvokeCountingLoop(scriptRays);
        scriptTime += Seconds(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRayCount; ++i)
        {
            PhysKit::RayHit hit;
            // A mask of -1 has every bit set, so no layer is filtered out. Only the returned flag
            // counts; the hit's details are dropped.
            managerHits +=
                world.manager->Raycast({RayOrigin(i), Vector3f(0.0f, 0.0f, 1.0f)}, 100.0f, -1, hit) ? 1 : 0;
        }
        managerTime += Seconds(start);
        start = std::chrono::steady_clock::now();
        InvokeCountingLoop(bareCalls);
        bareTime += Seconds(start);
    }
    const double peer = managerTime + bareTime;
    const double ratio = peer > 0.0 ? scriptTime / peer : 0.0;
    // Turns the summed seconds into nanoseconds per ray: 50 iterations of 4,096 rays make 204,800.
    const double rays = static_cast<double>(state.iterations()) * kRayCount;
    state.counters["ratio"] = ratio;
    state.counters["same hits"] = scriptHits == managerHits ? 1.0 : 0.0;
    std::fprintf(
        stderr,
        "script Physics.Raycast / (manager ray + bare call): %.3f (script %.1f ns, manager %.1f ns, bare "
        "call %.1f ns a ray; hits %d / %d)\n",
        ratio, scriptTime * 1e9 / rays, managerTime * 1e9 / rays, bareTime * 1e9 / rays, scriptHits,
        managerHits);
}
BENCHMARK(BM_ScriptRaycastRatio)->Iterations(50);
} // namespace
