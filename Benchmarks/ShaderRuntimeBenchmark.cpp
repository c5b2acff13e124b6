// The per-draw work of the runtime shader on the recording null device (recording off).
// BM_FindSubProgram/hit/32: a cached variant lookup in a program of 32 variants, timed in
// alternate batches beside the uncached scored search (FindBestMatch) over the same variants;
// "vs_best_match" is the search's time over the lookup's (goal at least 5).
// BM_FindSubProgram/miss/32: the scored search alone. BM_ApplyPass/null: a warm pass (state
// objects made, 8 program parameters) applied, beside the same device calls made directly
// with the same objects and parameter values (BM_ApplyPassIdeal alone); "vs_ideal" is the
// ratio (goal at most 2).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuProgramValueSource.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

using namespace ShaderKit;

namespace
{
constexpr int kVariants = 32;
constexpr int kBatch = 1024;
using Clock = std::chrono::steady_clock;

// 32 variants, each for a set of two keywords.
Program* MakeVariants()
{
    Program* program = VEXEL_NEW(Program, kMemShader, kVariants, kProgramKindVertex);
    for (int i = 0; i < kVariants; ++i)
        program->AddSubProgram(VEXEL_NEW(SubProgram, kMemShader, core::string("!!GLES"), nullptr),
                               (1u << (i % 32)) | 1u, 0);
    return program;
}

ShaderKeywordSet Request(int i)
{
    ShaderKeywordSet set;
    set.Enable(i % 32);
    set.Enable(5);
    return set;
}

void BM_FindSubProgramHit(benchmark::State& state)
{
    NullGfxDevice device;
    SetGfxDevice(&device);
    Program* program = MakeVariants();
    for (int i = 0; i < 8; ++i)
        program->FindSubProgram(Request(i));
    double lookups = 0;
    double searches = 0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(program->FindSubProgram(Request(i & 7)));
        lookups += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(program->FindBestMatch(KeywordMask(Request(i & 7))));
        searches += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["vs_best_match"] = searches / lookups;
    state.SetItemsProcessed(state.iterations() * kBatch);
    program->Release();
    SetGfxDevice(nullptr);
}

void BM_FindSubProgramMiss(benchmark::State& state)
{
    NullGfxDevice device;
    SetGfxDevice(&device);
    Program* program = MakeVariants();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(program->FindBestMatch(KeywordMask(Request(i++ & 7))));
    program->Release();
    SetGfxDevice(nullptr);
}

// A pass with vertex and fragment programs of four vector parameters each, warm.
struct WarmPass
{
    WarmPass()
    {
        SetGfxDevice(&device);
        CreateGlobalPropertySheet();
        pass = VEXEL_NEW(Pass, kMemShader, kPassNormal);
        for (int kind : {kProgramKindVertex, kProgramKindFragment})
        {
            Program* program = VEXEL_NEW(Program, kMemShader, 1, kind);
            SubProgram* variant = VEXEL_NEW(SubProgram, kMemShader, core::string("!!GLES"), nullptr);
            for (int p = 0; p < 4; ++p)
            {
                const std::string name = "_Param" + std::to_string(kind * 4 + p);
                variant->GetParameters(0).AddVectorParam(name.c_str(), p, 0, 4, -1, nullptr);
                FastPropertyName property;
                property.Init(name.c_str());
                sheet.SetVectorXYZW(property, 1, 2, 3, 4);
            }
            program->AddSubProgram(variant, 0, 0);
            pass->SetProgram(kind, program);
            program->Release();
        }
        pass->GetState().GetStateObjects(0, sheet);
        pass->ApplyPass(0, sheet, &shader);
    }
    ~WarmPass()
    {
        pass->Release();
        ReleaseGlobalPropertySheet();
        SetGfxDevice(nullptr);
    }

    NullGfxDevice device;
    PropertySheet sheet;
    RuntimeShader shader;
    Pass* pass = nullptr;
};

// The device calls ApplyPass makes for the warm pass, made directly with its objects and
// parameter values.
class IdealApply
{
public:
    explicit IdealApply(WarmPass& warm) : m_Device(warm.device), m_Values(warm.sheet)
    {
        const ShaderState& passState = warm.pass->GetState();
        m_Objects = &passState.GetCache()[0];
        for (int kind : {kProgramKindVertex, kProgramKindFragment})
            m_Params[kind] = m_Sets[kind] = &passState.GetProgram(kind)->GetSubProgram(0)->GetParameters(0);
    }

    void operator()()
    {
        const ColorRGBAf black{0, 0, 0, 1};
        m_Device.DisableFog();
        alignas(16) uint8_t buffer[2][256];
        const uint8_t* buffers[kShaderTypeCount] = {};
        for (int kind : {kProgramKindVertex, kProgramKindFragment})
        {
            uint8_t* start = buffer[kind - 1];
            bool unresolved = false;
            m_Sets[kind]->PrepareValues(m_Values, start, start, start + m_Sets[kind]->GetValuesSize(),
                                        nullptr, &unresolved);
            buffers[kind] = start;
        }
        m_Device.SetShadersThreadable(m_Programs, m_Params, buffers);
        m_Device.SetFFLighting(false, false, 0);
        m_Device.SetMaterial(black, black, black, black, 0);
        m_Device.SetColor(black);
        m_Device.SetBlendState(m_Objects->blend, 0);
        m_Device.SetDepthState(m_Objects->depth);
        m_Device.SetRasterState(m_Objects->raster);
        m_Device.SetStencilState(m_Objects->stencil, 0);
        m_Device.SetTextureCombiners(nullptr, nullptr);
        benchmark::DoNotOptimize(buffers);
    }

private:
    NullGfxDevice& m_Device;
    const PropertySheetValueSource m_Values;
    const StateObjects* m_Objects = nullptr;
    GpuProgram* m_Programs[kShaderTypeCount] = {};
    GpuProgramParameters* m_Sets[kShaderTypeCount] = {};
    const GpuProgramParameters* m_Params[kShaderTypeCount] = {};
};

// Reports "vs_ideal": ApplyPass's time over the direct calls', timed in alternate batches so
// that the machine's load weighs on both alike.
void BM_ApplyPass(benchmark::State& state)
{
    WarmPass warm;
    IdealApply ideal(warm);
    double applied = 0;
    double direct = 0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(warm.pass->ApplyPass(0, warm.sheet, &warm.shader));
        applied += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            ideal();
        direct += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["vs_ideal"] = applied / direct;
    state.counters["ns_per_apply"] = applied * 1e9 / (static_cast<double>(state.iterations()) * kBatch);
}

void BM_ApplyPassIdeal(benchmark::State& state)
{
    WarmPass warm;
    IdealApply ideal(warm);
    for (auto _ : state)
        ideal();
}
} // namespace

BENCHMARK(BM_FindSubProgramHit)->Name("BM_FindSubProgram/hit/32");
BENCHMARK(BM_FindSubProgramMiss)->Name("BM_FindSubProgram/miss/32");
BENCHMARK(BM_ApplyPass)->Name("BM_ApplyPass/null");
BENCHMARK(BM_ApplyPassIdeal);
