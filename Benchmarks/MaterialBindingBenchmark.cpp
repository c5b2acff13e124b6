// Material calls from a script beside bare internal calls of the same arguments, in the same
// run: material.renderQueue against a call that takes one object and returns (goal: at most
// 1.3 x), material.SetFloat(id, v) against a call that writes the value into a property
// sheet directly (goal: at most 1.5 x). The queue is read twice: from a material without a
// queue of its own (its shader's, looked up through the shader reference) and from one with. Each script pass
// runs 10^6 calls, reported per call as "time_per_op". Beside them, a 9-character ASCII name
// as a script passes it turned into its property ID (what every material call by name pays),
// against interning the same bytes (goal: at most 2 x).

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ShaderPropertyNames.h"

namespace
{
constexpr int32_t kOpsPerPass = 1000000;

constexpr const char kShaderText[] = R"(Shader "Bench" {
Properties { _Cutoff ("Cutoff", Float) = 0.5 }
SubShader { Pass { } }
})";

// The sheet the bare write stores into: the material's own.
ShaderKit::PropertySheet* g_Sheet = nullptr;

const ScriptingClassCalls kLoops("VexelBenchmarks.MaterialLoops");

const ScriptingInternalCall kBareCalls[] = {
    kLoops.Call("BareObjectCall", [](ScriptingObjectPtr) { return 1; }),
    kLoops.Call("BareSheetWrite",
                [](ScriptingObjectPtr, int32_t nameID, float value)
                {
                    FastPropertyName name;
                    name.index = nameID;
                    g_Sheet->SetFloat(name, value);
                }),
};

constexpr const EngineSubsystem* kBenchmarkRows[] = {&kPlayerManagersSubsystem, &kShaderAssetsSubsystem,
                                                     &kScriptingRuntimeSubsystem};

// The runtime starts once per process: the benchmarks share it and the material.
ScriptingClassPtr MaterialLoops()
{
    static ScriptingClassPtr loops = []
    {
        static NullGfxDevice device;
        SetGfxDevice(&device);
        void (*const bindings[])() = {&AddGraphicsScriptBindings};
        if (!StartScriptHost({.rows = kBenchmarkRows,
                              .frameManagers = false,
                              .createManagers =
                                  []
                              {
                                  CreateBuiltinResourceTables();
                                  ShaderKit::CreateGlobalPropertySheet();
                                  SetManagerPtrInContext(kScriptMapperIndex,
                                                         CreateObjectOfClass(ClassID::ScriptMapper, 0,
                                                                             kMemShader,
                                                                             kCreateObjectDefault));
                              },
                              .bindings = bindings,
                              .standIns = kBareCalls,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "MaterialLoops");
        if (found == nullptr)
            abort();
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(kShaderText);
        Material* material = Material::CreateMaterial(shader, 0);
        FastPropertyName cutoff;
        cutoff.Init("_Cutoff");
        material->SetFloat(cutoff, 0.5f);
        g_Sheet = material->GetPropertySheet();
        if (g_Sheet == nullptr)
            abort();
        void* arguments[] = {Scripting::GetManagedWrapper(material),
                             Scripting::GetManagedWrapper(Material::CreateMaterial(shader, 0))};
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 2), arguments);
        return found;
    }();
    return loops;
}

void ScriptPass(benchmark::State& state, const char* passName)
{
    RunScriptPasses(state, ScriptLoopMethod(MaterialLoops(), passName, 0), kOpsPerPass);
}
BENCHMARK_CAPTURE(ScriptPass, BareObjectCall, "BareCalls")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptPass, MaterialRenderQueueGet, "RenderQueueGets")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptPass, MaterialOwnRenderQueueGet, "OwnRenderQueueGets")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptPass, BareSheetWrite, "BareSheetWrites")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptPass, MaterialSetFloat, "SetFloats")->Unit(benchmark::kMillisecond);

constexpr const char kShortName[] = "_ShortNam";

void BM_PropertyToID_Short(benchmark::State& state)
{
    MaterialLoops();
    ScriptingStringPtr name = NewScriptingString(kShortName);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptingStringToPropertyID(name).index);
}
BENCHMARK(BM_PropertyToID_Short)->Name("BM_PropertyToID/Short");

void BM_PropertyToID_Init(benchmark::State& state)
{
    MaterialLoops();
    for (auto _ : state)
    {
        FastPropertyName id;
        benchmark::DoNotOptimize(id.Init(kShortName));
    }
}
BENCHMARK(BM_PropertyToID_Init)->Name("BM_PropertyToID/Init");
} // namespace
