// A camera property read from a script (Camera.fieldOfView) beside a bare internal call
// that takes one object, in the same run (goal: at most 1.3 x). Each script pass runs 1000
// calls, reported per call as "time_per_op".

#include <cstdlib>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

namespace
{
constexpr int32_t kOpsPerPass = 1000;

const ScriptingClassCalls kLoops("VexelBenchmarks.CameraLoops");

const ScriptingInternalCall kBareCalls[] = {
    kLoops.Call("BareObjectCall", [](ScriptingObjectPtr) { return 1.0f; }),
};

void InstallBenchmarkClasses()
{
    InstallGraphicsSceneClasses();
    InstallGraphicsClasses();
    InstallMonoManagerClass();
}

MonoMethod* LoopMethod(ScriptingClassPtr loops, const char* name, int parameterCount)
{
    MonoMethod* method = mono_class_get_method_from_name(loops, name, parameterCount);
    if (method == nullptr)
        abort();
    return method;
}

// A benchmark stops at once when a script throws.
void Invoke(MonoMethod* method, void** arguments)
{
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        abort();
}

// The runtime starts once per process: both benchmarks share it and the camera.
ScriptingClassPtr CameraLoops()
{
    static ScriptingClassPtr loops = []
    {
        StartSceneRuntime(&InstallBenchmarkClasses);
        AddGraphicsScriptBindings();
        AddScriptingInternalCalls(kBareCalls);
        if (!StartRuntimeWithScriptHost(VEXEL_BENCHMARK_DATA, "BenchmarkScripts.dll"))
            abort();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "CameraLoops");
        if (found == nullptr)
            abort();
        static SceneBuilder scene;
        Camera& camera = scene.AddComponent<Camera>(scene.CreateGameObject("Camera"), ClassID::Camera);
        void* arguments[] = {Scripting::GetManagedWrapper(&camera)};
        Invoke(LoopMethod(found, "Setup", 1), arguments);
        return found;
    }();
    return loops;
}

void ScriptPass(benchmark::State& state, const char* passName)
{
    MonoMethod* pass = LoopMethod(CameraLoops(), passName, 0);
    for (auto _ : state)
        Invoke(pass, nullptr);
    state.counters["time_per_op"] = benchmark::Counter(
        kOpsPerPass, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(ScriptPass, BareObjectCall, "BareCalls");
BENCHMARK_CAPTURE(ScriptPass, CameraFieldOfViewGet, "FieldOfViewGets");
} // namespace
