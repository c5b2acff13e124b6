// CPU skinning throughput on one core: four weighted bones per vertex, positions and normals
// (goal: at least 20 M vertices/s); the packed and the strided routines side by side on
// positions, normals and tangents (goal: packed at least 2x strided); and 8 meshes of 10,000
// vertices skinned as jobs of the device's pass on 8 workers against one thread (goal: at
// least 5x, printed as "speed-up" on an idle machine). The "vertices/s" counter is the
// figure to read. BM_SkinnedMeshPass/0 is the skinning pass over 20 skinned mesh renderers of
// 2,000 vertices (positions and normals, four bones each) with no workers, in the group that
// skins into memory (the null device's buffers take no skinned stream), /1 the bare kernel on
// each renderer's own record as that pass prepares it, summed (goal: the pass at most 1.5 x
// the kernels).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Math/SkinningKernels.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/MeshSkinning.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshUpdate.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Player/PlayerClasses.h"

namespace
{
constexpr int kBoneCount = 64;

void BM_Skin4BonesPosNormal(benchmark::State& state)
{
    const int vertexCount = static_cast<int>(state.range(0));
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::uniform_int_distribution<int32_t> bone(0, kBoneCount - 1);

    std::vector<Matrix4x4f> bones(kBoneCount);
    for (Matrix4x4f& m : bones)
        for (float& e : m.m_Data)
            e = value(rng);
    std::vector<float> source(vertexCount * 6);
    for (float& f : source)
        f = value(rng);
    std::vector<BoneInfluence4> influences(vertexCount);
    for (BoneInfluence4& influence : influences)
    {
        for (int k = 0; k < 4; ++k)
        {
            influence.weight[k] = 0.25f;
            influence.boneIndex[k] = bone(rng);
        }
    }
    std::vector<float> destination(source.size());

    for (auto _ : state)
    {
        Skin4BonesPosNormal(bones.data(), source.data(), source.data() + source.size(), influences.data(),
                            destination.data());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.counters["vertices/s"] =
        benchmark::Counter(static_cast<double>(vertexCount), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Skin4BonesPosNormal)->Arg(1000)->Arg(10000)->Arg(100000);
// Random bones, 4-bone influences and packed position, normal, tangent vertices.
struct PntMesh
{
    explicit PntMesh(int vertexCount, uint32_t seed) : source(vertexCount * 10), destination(source.size())
    {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        std::uniform_int_distribution<int32_t> bone(0, kBoneCount - 1);
        for (Matrix4x4f& m : bones)
            for (float& e : m.m_Data)
                e = value(rng);
        for (float& f : source)
            f = value(rng);
        influences.resize(vertexCount);
        for (BoneInfluence4& influence : influences)
            influence = {{0.25f, 0.25f, 0.25f, 0.25f}, {bone(rng), bone(rng), bone(rng), bone(rng)}};
        record.inVertices = source.data();
        record.outVertices = destination.data();
        record.inStride = record.outStride = 40;
        record.normalOffset = 12;
        record.tangentOffset = 24;
        record.vertexCount = vertexCount;
        record.bones = bones.data();
        record.boneCount = kBoneCount;
        record.influences = influences.data();
        record.bonesPerVertex = 4;
        record.skinNormals = record.skinTangents = true;
    }

    std::vector<Matrix4x4f> bones = std::vector<Matrix4x4f>(kBoneCount);
    std::vector<float> source;
    std::vector<float> destination;
    std::vector<BoneInfluence4> influences;
    SkinRecord record;
};

// range(1): 1 the packed kernel, 0 the strided routine.
void BM_Skin4BonesPNT(benchmark::State& state)
{
    PntMesh mesh(static_cast<int>(state.range(0)), 2);
    const bool packed = state.range(1) != 0;
    for (auto _ : state)
    {
        if (packed)
            SkinVerticesVectorised(mesh.record);
        else
            SkinVerticesGeneric(mesh.record);
        benchmark::DoNotOptimize(mesh.destination.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(packed ? "packed" : "strided");
    state.counters["vertices/s"] = benchmark::Counter(static_cast<double>(mesh.record.vertexCount),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Skin4BonesPNT)->Args({10000, 1})->Args({10000, 0});

constexpr int kRenderers = 8;
constexpr int kRendererVertices = 10000;

double SkinRenderersSeconds(JobScheduler* scheduler, std::vector<PntMesh>& meshes, int rounds)
{
    CpuSkinningJobs pass;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round)
    {
        pass.Begin(scheduler, kRenderers);
        for (PntMesh& mesh : meshes)
            pass.Add(mesh.record, nullptr);
        pass.End();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds per round over rounds run for at least the given time, after rounds run untimed
// for the warm-up time.
double SecondsPerRound(JobScheduler* scheduler, std::vector<PntMesh>& meshes, double warmUp, double timed)
{
    for (double spent = 0; spent < warmUp;)
        spent += SkinRenderersSeconds(scheduler, meshes, 1);
    int rounds = 0;
    double spent = 0;
    for (; spent < timed; ++rounds)
        spent += SkinRenderersSeconds(scheduler, meshes, 1);
    return spent / rounds;
}

// range(0): worker count (0: every job on the calling thread). Prints the 8-worker
// speed-up over one thread once: the median of alternating blocks on each side, so that one
// preemption or a change of the machine's speed moves one block, not the figure. Both sides'
// blocks last the same time and start with the same untimed warm-up: workers woken after the
// other side's block (their processors idle for it) take some milliseconds to reach the speed
// they keep under load, and blocks of one number of rounds left the 8-worker side a sixth of
// the other's time, much of it spent in that ramp.
void BM_SkinRenderersAsJobs(benchmark::State& state)
{
    const int workers = static_cast<int>(state.range(0));
    JobScheduler scheduler(workers, 4, -1);
    std::vector<PntMesh> meshes;
    meshes.reserve(kRenderers);
    for (int r = 0; r < kRenderers; ++r)
        meshes.emplace_back(kRendererVertices, 10 + r);
    for (auto _ : state)
        SkinRenderersSeconds(&scheduler, meshes, 1);
    state.counters["vertices/s"] = benchmark::Counter(static_cast<double>(kRenderers * kRendererVertices),
                                                      benchmark::Counter::kIsIterationInvariantRate);
    static bool printed = false;
    if (workers == 8 && !printed)
    {
        printed = true;
        JobScheduler single(0, 4, -1);
        constexpr int kBlocks = 11;
        constexpr double kWarmUpSeconds = 0.005;
        constexpr double kBlockSeconds = 0.02;
        std::vector<double> one, eight;
        for (int block = 0; block < kBlocks; ++block)
        {
            one.push_back(SecondsPerRound(&single, meshes, kWarmUpSeconds, kBlockSeconds));
            eight.push_back(SecondsPerRound(&scheduler, meshes, kWarmUpSeconds, kBlockSeconds));
        }
        const auto median = [](std::vector<double>& times)
        {
            std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
            return times[times.size() / 2];
        };
        const double oneRound = median(one), eightRounds = median(eight);
        std::fprintf(stderr, "speed-up of %d workers over one thread: %.2fx (%.0f against %.0f us a round)\n",
                     workers, oneRound / eightRounds, oneRound * 1e6, eightRounds * 1e6);
    }
}
BENCHMARK(BM_SkinRenderersAsJobs)->Arg(0)->Arg(8)->UseRealTime();
} // namespace

namespace
{
constexpr int kPassRenderers = 20;
constexpr uint32_t kPassVertices = 2000;
constexpr int32_t kPassBones = 8;

// The scene, built once: renderers on the skin list, each with its own mesh and bones.
struct SkinnedScene
{
    SkinnedScene()
    {
        SetGfxDevice(&device);
        static constexpr const EngineSubsystem* kRows[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                                           &kShaderAssetsSubsystem, &kMeshesSubsystem};
        StartSceneRuntime(kRows);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        std::uniform_int_distribution<int32_t> bone(0, kPassBones - 1);
        for (int r = 0; r < kPassRenderers; ++r)
        {
            Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
            builder.Adopt(*mesh);
            std::vector<Vector3f> positions(kPassVertices), normals(kPassVertices, Vector3f(0, 0, 1));
            std::vector<BoneInfluence> skin(kPassVertices);
            for (uint32_t v = 0; v < kPassVertices; ++v)
            {
                positions[v] = Vector3f(value(rng), value(rng), value(rng));
                skin[v] =
                    BoneInfluence{{0.4f, 0.3f, 0.2f, 0.1f}, {bone(rng), bone(rng), bone(rng), bone(rng)}};
            }
            mesh->SetVertices(positions.data(), kPassVertices);
            mesh->SetNormals(normals.data(), kPassVertices);
            mesh->SetBoneWeights(skin.data(), kPassVertices);
            std::vector<Matrix4x4f> poses(kPassBones, Matrix4x4f::identity);
            mesh->SetBindposes(poses.data(), kPassBones);
            mesh->RefreshVertexLayout();
            GameObject& object = builder.CreateGameObject("skinned");
            auto& renderer =
                static_cast<SkinnedMeshRenderer&>(builder.AddComponent(object, ClassID::SkinnedMeshRenderer));
            renderer.SetMesh(mesh->GetInstanceID());
            renderer.PostLoad(0);
            dynamic_array<PPtr<Transform>> bones(kMemDefault);
            for (int32_t b = 0; b < kPassBones; ++b)
            {
                GameObject& boneObject = builder.CreateGameObject("bone");
                boneObject.GetTransform()->SetLocalPosition(Vector3f(float(b), 0.5f, 0));
                bones.push_back(PPtr<Transform>(boneObject.GetTransform()->GetInstanceID()));
            }
            renderer.SetBones(bones);
            // The null device's buffers take no skinned stream: the group that skins into memory
            // (the cloth's) runs the same pass with every vertex written.
            renderer.SetCloth(&cloth);
            renderer.OnBecameVisible();
            renderers.push_back(&renderer);
        }
    }

    struct IgnoringCloth : SkinnedCloth
    {
        void SetSkinnedVertices(const void*, const void*, const void*, int32_t) override {}
    };

    NullGfxDevice device;
    IgnoringCloth cloth;
    SceneBuilder builder;
    std::vector<SkinnedMeshRenderer*> renderers;
};

SkinnedScene& GetSkinnedScene()
{
    static SkinnedScene* scene = new SkinnedScene;
    return *scene;
}

void BM_SkinnedMeshPass(benchmark::State& state)
{
    SkinnedScene& scene = GetSkinnedScene();
    if (state.range(0) == 0)
    {
        dynamic_array<SkinnedMeshRenderer*> kept(kMemDefault);
        UpdateAllSkinnedMeshes(kSkinnedMeshCloth, &kept);
        if (kept.size() != scene.renderers.size())
            abort();
        for (auto _ : state)
            UpdateAllSkinnedMeshes(kSkinnedMeshCloth);
    }
    else
    {
        // Each renderer's record as the pass prepares it, skinned into a buffer of its own.
        std::vector<SkinnedMeshRenderer::Prepared> prepared(scene.renderers.size());
        std::vector<std::vector<uint8_t>> outputs(scene.renderers.size());
        for (size_t r = 0; r < scene.renderers.size(); ++r)
        {
            SkinnedMeshRenderer& renderer = *scene.renderers[r];
            if (!renderer.PrepareSkin(renderer.GetSkinChannelMask(),
                                      kSkinToCpuBuffer | kSkinRootTranslationOnly, prepared[r], nullptr))
                abort();
            SkinRecord& record = prepared[r].record;
            outputs[r].resize(size_t(record.vertexCount) * size_t(record.outStride) + 64);
            record.outVertices = outputs[r].data();
        }
        for (auto _ : state)
        {
            for (const SkinnedMeshRenderer::Prepared& one : prepared)
                SkinMeshCPU(one.record);
            benchmark::ClobberMemory();
        }
        for (SkinnedMeshRenderer::Prepared& one : prepared)
            one.record.FreeScratch();
    }
    state.counters["vertices/s"] = benchmark::Counter(double(kPassRenderers) * kPassVertices,
                                                      benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SkinnedMeshPass)->Arg(0)->Arg(1);
} // namespace
