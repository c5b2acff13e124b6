// The per-draw and per-frame work of materials and property blocks on the recording null
// device (recording off).
// BM_MaterialSetPass: a warm material's SetPass, timed in alternate batches beside ApplyPass
// of the same pass with the same sheet and state hash (what BM_ApplyPass/null times);
// "ns_more" is the material's extra time per pass (goal at most 50).
// BM_BlockRebuild: a renderer's per-frame block rebuild (Clear, a texture, a vector), timed in
// alternate batches beside a 20-byte memcpy (BM_Memcpy20 alone); "vs_memcpy20" is the ratio
// (goal at most 10) and "allocations_per_rebuild" the allocations after the first frame
// (goal 0).
// BM_BuildProperties: a material of 12 declared properties rebuilding its live sheet (goal at
// most 5 us).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"
#include "Runtime/Graphics/Shaders/Assets/SubShader.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
constexpr int kBatch = 1024;
using Clock = std::chrono::steady_clock;

constexpr const EngineSubsystem* kMaterialBenchmarkRows[] = {&kShaderAssetsSubsystem};

// The runtime, the null device and a script mapper live for the whole program.
void EnsureRuntime()
{
    static const bool started = []
    {
        static NullGfxDevice device;
        SetGfxDevice(&device);
        StartSceneRuntime(kMaterialBenchmarkRows);
        CreateBuiltinResourceTables();
        auto* mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
        SetManagerPtrInContext(kScriptMapperIndex, mapper);
        return true;
    }();
    (void)started;
}

FastPropertyName Name(const char* text)
{
    FastPropertyName name;
    name.Init(text);
    return name;
}

// One pass with vertex and fragment programs of four vector parameters each, as in
// BM_ApplyPass/null, over twelve declared properties: eight vectors the programs read, two
// colours, a float and a texture.
std::string TwelvePropertyShader()
{
    std::string properties;
    for (int p = 0; p < 8; ++p)
        properties += "_Param" + std::to_string(p) + " (\"P\", Vector) = (1, 2, 3, 4)\n";
    properties += "_Color (\"C\", Color) = (1, 1, 1, 1)\n_Emission (\"E\", Color) = (0, 0, 0, 1)\n"
                  "_Cutoff (\"A\", Float) = 0.5\n_MainTex (\"T\", 2D) = \"white\" {}\n";
    std::string programs;
    for (const char* kind : {"vp", "fp"})
    {
        const int first = kind[0] == 'v' ? 0 : 4;
        programs += std::string("Program \"") + kind + "\" { SubProgram \"gles \" { \"!!GLES\"";
        for (int p = 0; p < 4; ++p)
            programs += " Vector " + std::to_string(p) + " [_Param" + std::to_string(first + p) + "]";
        programs += " } } ";
    }
    return "Shader \"Twelve\" { Properties {\n" + properties + "}\nSubShader { Pass { " + programs +
           "} } Fallback Off }";
}

struct WarmMaterial
{
    WarmMaterial()
    {
        EnsureRuntime();
        shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(TwelvePropertyShader().c_str());
        material = Material::CreateMaterial(shader, 0);
        material->SetPass(0);
    }
    ~WarmMaterial()
    {
        DeleteObject(material);
        DeleteObject(shader);
    }

    Shader* shader = nullptr;
    Material* material = nullptr;
};

void BM_MaterialSetPass(benchmark::State& state)
{
    WarmMaterial warm;
    Material& material = *warm.material;
    ShaderKit::RuntimeShader* form = warm.shader->GetParsedForm();
    ShaderKit::Pass* pass = form->GetSubShader(0).GetPass(0);
    const ShaderKit::PropertySheet& sheet = *material.GetPropertySheet();
    const uint32_t key = material.GetStateHash();
    pass->ApplyPass(key, sheet, form);
    double setPass = 0;
    double applyPass = 0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(material.SetPass(0));
        setPass += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(pass->ApplyPass(key, sheet, form));
        applyPass += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double passes = static_cast<double>(state.iterations()) * kBatch;
    state.counters["ns_per_set_pass"] = setPass * 1e9 / passes;
    state.counters["ns_per_apply"] = applyPass * 1e9 / passes;
    state.counters["ns_more"] = (setPass - applyPass) * 1e9 / passes;
}

// A renderer's frame: its block emptied and filled again with a texture and a vector.
void Rebuild(MaterialPropertyBlock& block, FastPropertyName texture, FastPropertyName vector)
{
    static const float kValues[4] = {1, 2, 3, 4};
    block.Clear();
    block.AddTexture(texture, 2, TextureID(7));
    block.AddVector(vector, kValues);
    benchmark::DoNotOptimize(block.GetValues().data());
}

// Twenty bytes, the size of the block's values, copied through memory the compiler cannot
// keep in registers.
void Memcpy20(char* destination, const char* source)
{
    std::memcpy(destination, source, 20);
    benchmark::DoNotOptimize(destination);
    benchmark::ClobberMemory();
}

void BM_BlockRebuild(benchmark::State& state)
{
    EnsureRuntime();
    const FastPropertyName texture = Name("_MainTex");
    const FastPropertyName vector = Name("_Color");
    MaterialPropertyBlock block;
    // The first frame grows the arrays; later frames reuse them.
    Rebuild(block, texture, vector);
    char source[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    char destination[20];
    double rebuilt = 0;
    double copied = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const uint64_t before = GetAllocationCount();
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            Rebuild(block, texture, vector);
        rebuilt += std::chrono::duration<double>(Clock::now() - start).count();
        allocations += GetAllocationCount() - before;
        start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            Memcpy20(destination, source);
        copied += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double rebuilds = static_cast<double>(state.iterations()) * kBatch;
    state.counters["vs_memcpy20"] = rebuilt / copied;
    state.counters["ns_per_rebuild"] = rebuilt * 1e9 / rebuilds;
    state.counters["allocations_per_rebuild"] =
        AllocationCountingAvailable() ? static_cast<double>(allocations) / rebuilds : -1.0;
}

void BM_Memcpy20(benchmark::State& state)
{
    char source[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    char destination[20];
    for (auto _ : state)
        Memcpy20(destination, source);
}

void BM_BuildProperties(benchmark::State& state)
{
    WarmMaterial warm;
    for (auto _ : state)
        warm.material->BuildProperties();
}
} // namespace

BENCHMARK(BM_MaterialSetPass);
BENCHMARK(BM_BlockRebuild);
BENCHMARK(BM_Memcpy20);
BENCHMARK(BM_BuildProperties)->Unit(benchmark::kMicrosecond);
