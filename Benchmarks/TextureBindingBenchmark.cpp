// A texture's width read from a script (Texture.width, the virtual getter over its internal
// call) beside a bare internal call that takes one object, in the same run (goal: at most
// 1.3 x). Each script pass runs 1000 calls, reported per call as "time_per_op".

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

namespace
{
constexpr int32_t kOpsPerPass = 1000;

const ScriptingClassCalls kLoops("VexelBenchmarks.TextureLoops");

const ScriptingInternalCall kBareCalls[] = {
    kLoops.Call("BareObjectCall", [](ScriptingObjectPtr) { return 1; }),
};

constexpr const EngineSubsystem* kBenchmarkRows[] = {&kTexturesSubsystem, &kShaderAssetsSubsystem,
                                                     &kScriptingRuntimeSubsystem};

// The runtime starts once per process: both benchmarks share it and the texture.
ScriptingClassPtr TextureLoops()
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
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "TextureLoops");
        if (found == nullptr)
            abort();
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        if (!texture->InitTexture(64, 32, kTexFormatRGBA32, 0, 1))
            abort();
        texture->PostLoad(kPostLoadCreatedAtRunTime);
        void* arguments[] = {Scripting::GetManagedWrapper(texture)};
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 1), arguments);
        return found;
    }();
    return loops;
}

void ScriptPass(benchmark::State& state, const char* passName)
{
    RunScriptPasses(state, ScriptLoopMethod(TextureLoops(), passName, 0), kOpsPerPass);
}
BENCHMARK_CAPTURE(ScriptPass, BareObjectCall, "BareCalls");
BENCHMARK_CAPTURE(ScriptPass, TextureWidthGet, "WidthGets");
} // namespace
