// A live ConfigurableJoint's projectionDistance set from a script loop against the same
// native setter called directly (goal: at most 3 x), in alternating blocks; also the managed
// heap's growth over the script loop (goal: none).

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
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Joints/ConfigurableJoint.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/PhysicsBindings/PhysicsBindings.h"

namespace
{
// Times one native setter twice per iteration, first through a managed loop and then through a C++
// loop, and reports script time over native time. JointWorld, built once as a static, starts the
// script host, installs the managers, creates a body with a live joint and hands the joint's
// managed wrapper to the script's Setup. The managed loop must make kSets calls too: the count is
// not passed to it, yet both times are divided by it.
constexpr int kSets = 20000;

constexpr const EngineSubsystem* kRows[] = {&kPhysicsSubsystem, &kNamedObjectsSubsystem,
                                            &kPlayerManagersSubsystem, &kScriptingRuntimeSubsystem};
void (*const kBindings[])() = {&AddCoreScriptBindings, &AddPhysicsScriptBindings};

// The cast is unchecked, so T must be the class that classID names.
template <class T> T* CreateManager(int32_t classID)
{
    return static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
}

struct JointWorld
{
    // Order matters: the host starts before the class lookup, and the managers are in the context
    // before the scene's components are created. A failed check aborts, so no ratio comes from a
    // half-built world.
    JointWorld()
    {
        if (!StartScriptHost({.rows = kRows,
                              .frameManagers = false,
                              .bindings = kBindings,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        loops = GetMonoManager().FindClass("VexelBenchmarks", "JointLoops");
        if (loops == nullptr)
            abort();
        SetManagerPtrInContext(kTimeManagerIndex, CreateManager<TimeManager>(ClassID::TimeManager));
        SetManagerPtrInContext(kPhysicsManagerIndex, CreateManager<PhysicsManager>(ClassID::PhysicsManager));
        GameObject& object = scene.CreateGameObject("Driven");
        scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
        scene.AddComponent<Rigidbody>(object, ClassID::Rigidbody);
        joint = &scene.AddComponent<ConfigurableJoint>(object, ClassID::ConfigurableJoint);
        // Without the underlying joint the setter would not be measured on a live object.
        if (joint->GetKitJoint() == nullptr)
            abort();
        void* arguments[] = {Scripting::GetManagedWrapper(joint)};
        MonoObject* exception = nullptr;
        InvokeScriptingMethod(ScriptLoopMethod(loops, "Setup", 1), nullptr, arguments, &exception);
        if (exception != nullptr)
            abort();
    }

    // Constructed before the constructor body and so before StartScriptHost; the objects are added
    // only afterwards.
    SceneBuilder scene;
    ConfigurableJoint* joint = nullptr;
    MonoClass* loops = nullptr;
};

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ScriptJointSetterRatio(benchmark::State& state)
{
    static JointWorld world;
    MonoMethod* scriptSets = ScriptLoopMethod(world.loops, "SetProjectionDistance", 0);
    double scriptTime = 0.0;
    double nativeTime = 0.0;
    long long grown = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        MonoObject* exception = nullptr;
        // One invocation covers the whole block, so its cost is spread over 20,000 sets.
        MonoObject* result = InvokeScriptingMethod(scriptSets, nullptr, nullptr, &exception);
        if (exception != nullptr)
            abort();
        scriptTime += Seconds(start);
        // Unboxed only after the clock was read. The script returns its heap growth as a boxed
        // 64-bit integer, so the managed return type must stay long.
        grown += *static_cast<int64_t*>(ScriptingObjectUnbox(result));
        start = std::chrono::steady_clock::now();
        // i & 7 runs through 0 to 7, so the value steps from 0.10 to 0.17 and consecutive calls
        // differ; i = 9 gives 0.11.
        for (int i = 0; i < kSets; ++i)
            world.joint->SetProjectionDistance(0.1f + static_cast<float>(i & 7) * 0.01f);
        nativeTime += Seconds(start);
    }
    const double ratio = nativeTime > 0.0 ? scriptTime / nativeTime : 0.0;
    // With 20 iterations this is 400,000 sets, which turns the summed times into nanoseconds per
    // set.
    const double sets = static_cast<double>(state.iterations()) * kSets;
    state.counters["ratio"] = ratio;
    state.counters["heap growth"] = static_cast<double>(grown);
    std::fprintf(stderr,
                 "script ConfigurableJoint.projectionDistance set / native setter: %.3f (goal 3; script %.1f "
                 "ns, native %.1f ns a set; managed heap growth %lld bytes)\n",
                 ratio, scriptTime * 1e9 / sets, nativeTime * 1e9 / sets, grown);
}
BENCHMARK(BM_ScriptJointSetterRatio)->Iterations(20);
} // namespace
