// A camera property read from a script (Camera.fieldOfView) beside a bare internal call
// that takes one object, in the same run (goal: at most 1.3 x). Each script pass runs 1000
// calls, reported per call as "time_per_op".

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

namespace
{
// Times script loops that read a camera property or make a minimal internal call, so the cost of
// the property beyond the call itself can be seen. CameraLoops() starts the host once, registers
// both kinds of call and hands the camera to the script class; ScriptPass() then runs the named
// loop. This count must match the calls one managed loop makes, as it turns a pass into a time per
// call: a pass of 5 microseconds reads as 5 ns.
constexpr int32_t kOpsPerPass = 1000;

// Declared before kBareCalls because that table's initialiser uses it, and objects in one source
// file are initialised in order of declaration.
const ScriptingClassCalls kLoops("VexelBenchmarks.CameraLoops");

const ScriptingInternalCall kBareCalls[] = {
    kLoops.Call("BareObjectCall", [](ScriptingObjectPtr) { return 1.0f; }),
};

constexpr const EngineSubsystem* kBenchmarkRows[] = {&kGraphicsSceneSubsystem, &kCameraSubsystem,
                                                     &kRenderPathsSubsystem, &kScriptingRuntimeSubsystem};

// The runtime starts once per process: both benchmarks share it and the camera.
ScriptingClassPtr CameraLoops()
{
    static ScriptingClassPtr loops = []
    {
        void (*const bindings[])() = {&AddGraphicsScriptBindings};
        if (!StartScriptHost({.rows = kBenchmarkRows,
                              .frameManagers = false,
                              .bindings = bindings,
                              .standIns = kBareCalls,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "CameraLoops");
        if (found == nullptr)
            abort();
        // Static, so the camera outlives this lambda while the script side goes on using it.
        static SceneBuilder scene;
        Camera& camera = scene.AddComponent<Camera>(scene.CreateGameObject("Camera"), ClassID::Camera);
        // The timed loops take no parameters, so the camera's managed wrapper is passed in once
        // beforehand through the one-parameter Setup.
        void* arguments[] = {Scripting::GetManagedWrapper(&camera)};
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 1), arguments);
        return found;
    }();
    return loops;
}

void ScriptPass(benchmark::State& state, const char* passName)
{
    // CameraLoops() is evaluated as an argument, so the host is up before any timing begins.
    RunScriptPasses(state, ScriptLoopMethod(CameraLoops(), passName, 0), kOpsPerPass);
}
// The second argument labels the case in the report; the third is the script method's name and
// must match it exactly.
BENCHMARK_CAPTURE(ScriptPass, BareObjectCall, "BareCalls");
BENCHMARK_CAPTURE(ScriptPass, CameraFieldOfViewGet, "FieldOfViewGets");
} // namespace
