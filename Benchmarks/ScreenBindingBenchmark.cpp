// The screen's width read from a script (Screen.width, over the device's screen manager)
// beside a bare static internal call, in the same run (goal: at most 1.3 x). Each script pass
// runs 10^6 calls, reported per call as "time_per_op".

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

namespace
{
constexpr const EngineSubsystem* kScreenBindingBenchmarkRows[] = {&kScriptingRuntimeSubsystem,
                                                                  &kDeviceScreenSubsystem};

constexpr int32_t kOpsPerPass = 1000000;

const ScriptingClassCalls kLoops("VexelBenchmarks.ScreenLoops");

const ScriptingInternalCall kBareCalls[] = {
    kLoops.Call("BareStaticCall", [] { return 1; }),
};

// The runtime starts once per process: both benchmarks share it and the screen.
ScriptingClassPtr ScreenLoops()
{
    static ScriptingClassPtr loops = []
    {
        void (*const bindings[])() = {&AddGraphicsScriptBindings};
        if (!StartScriptHost({.rows = kScreenBindingBenchmarkRows,
                              .frameManagers = false,
                              .createManagers =
                                  []
                              {
                                  CreateScreenManager();
                                  UpdateSurfaceSize(640, 1136, 1);
                              },
                              .bindings = bindings,
                              .standIns = kBareCalls,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "ScreenLoops");
        if (found == nullptr)
            abort();
        return found;
    }();
    return loops;
}

void ScriptPass(benchmark::State& state, const char* passName)
{
    RunScriptPasses(state, ScriptLoopMethod(ScreenLoops(), passName, 0), kOpsPerPass);
}
BENCHMARK_CAPTURE(ScriptPass, BareStaticCall, "BareCalls");
BENCHMARK_CAPTURE(ScriptPass, ScreenWidthGet, "WidthReads");
} // namespace
