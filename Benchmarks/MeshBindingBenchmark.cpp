// Mesh and renderer calls from a script beside their native peers, in the same run: a
// script's per-frame rebuild of a 1,000-vertex mesh (vertices, colors32, uv, triangles)
// against the same four native setters on the same data (goal: at most 1.3 x; both reported
// per rebuild as "time_per_op"), and renderer.sortingOrder = i against an empty internal call
// taking one object and an int (goal: at most 1.3 x; 10^6 calls a pass, per call).

#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

namespace
{
constexpr int32_t kRebuildsPerPass = 1000;
constexpr int32_t kSetsPerPass = 1000000;
constexpr uint32_t kVertices = 1000;

const ScriptingClassCalls kLoops("VexelBenchmarks.MeshLoops");

const ScriptingInternalCall kBareCalls[] = {
    kLoops.Call("BareObjectIntCall", [](ScriptingObjectPtr, int32_t) {}),
};

constexpr const EngineSubsystem* kBenchmarkRows[] = {&kPlayerManagersSubsystem, &kGraphicsSceneSubsystem,
                                                     &kTexturesSubsystem,       &kShaderAssetsSubsystem,
                                                     &kMeshesSubsystem,         &kScriptingRuntimeSubsystem};

// The runtime starts once per process: the benchmarks share it and the renderer.
ScriptingClassPtr MeshLoops()
{
    static ScriptingClassPtr loops = []
    {
        static NullGfxDevice device;
        SetGfxDevice(&device);
        StartSceneRuntime(kBenchmarkRows);
        CreateBuiltinResourceTables();
        AddGraphicsScriptBindings();
        AddScriptingInternalCalls(kBareCalls);
        if (!StartRuntimeWithScriptHost(VEXEL_BENCHMARK_DATA, "BenchmarkScripts.dll"))
            abort();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "MeshLoops");
        if (found == nullptr)
            abort();
        static SceneBuilder scene;
        GameObject& gameObject = scene.CreateGameObject("Mesh");
        auto& renderer = scene.AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer);
        void* arguments[] = {Scripting::GetManagedWrapper(&renderer)};
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 1), arguments);
        return found;
    }();
    return loops;
}

void ScriptPass(benchmark::State& state, const char* passName, int64_t callsPerPass)
{
    RunScriptPasses(state, ScriptLoopMethod(MeshLoops(), passName, 0), callsPerPass);
}
BENCHMARK_CAPTURE(ScriptPass, ScriptRebuild, "Rebuilds", kRebuildsPerPass)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptPass, BareObjectIntCall, "BareObjectIntCalls", kSetsPerPass)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptPass, RendererSortingOrderSet, "SortingOrderSets", kSetsPerPass)
    ->Unit(benchmark::kMillisecond);

// The script's rebuild done natively: the same data through the same setters, as many a pass.
void BM_NativeRebuild(benchmark::State& state)
{
    MeshLoops();
    std::vector<Vector3f> positions(kVertices);
    std::vector<ColorRGBA32> colors(kVertices, ColorRGBA32{0xff00ff00u});
    std::vector<Vector2f> uvs(kVertices);
    for (uint32_t v = 0; v < kVertices; ++v)
    {
        positions[v] = Vector3f(float(v / 2), float(v % 2), 0);
        uvs[v] = Vector2f(float(v / 2) / kVertices, float(v % 2));
    }
    std::vector<uint32_t> triangles;
    for (uint32_t q = 0; q + 1 < kVertices / 2; ++q)
    {
        const uint32_t a = 2 * q;
        for (uint32_t index : {a, a + 1, a + 2, a + 2, a + 1, a + 3})
            triangles.push_back(index);
    }
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kRebuildsPerPass; ++i)
        {
            mesh->SetVertices(positions.data(), kVertices);
            mesh->SetColors32(colors.data(), kVertices);
            mesh->SetUV(0, uvs.data(), kVertices);
            mesh->SetSubMeshIndices(0, triangles.data(), uint32_t(triangles.size()), kPrimitiveTriangles,
                                    kSubMeshMarkCollisionOutdated);
        }
        benchmark::ClobberMemory();
    }
    state.counters["time_per_op"] =
        benchmark::Counter(double(kRebuildsPerPass),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    DeleteObject(mesh);
}
BENCHMARK(BM_NativeRebuild)->Unit(benchmark::kMillisecond);
} // namespace
