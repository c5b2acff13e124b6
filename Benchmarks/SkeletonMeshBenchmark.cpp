// SkeletonRenderer.BuildFrameMesh of a posed skeleton beside a C++ peer, side by side in one
// run: 250 quads on 25 bones (1,000 vertices) in three material runs, so three submeshes. The
// peer computes the same corners, texture coordinates and colour bytes from the numbers the
// script hands it and fills two native meshes in turn through the same accessors the script
// setters reach (SetVertices, SetUV, SetColors32, the sub-mesh indices, RecalculateBounds).
// One script invoke or one peer iteration runs 100 frames; "time_per_op" is per frame. The
// script side also reports the managed bytes one pass allocates ("bytes_per_pass", goal 0) and
// whether its mesh and the peer's hold the same vertices ("meshes_match"). Beside them, 1,000
// ground-constraint steps (ray probe) against the 1,000 bare script-API rays they make.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Named/TextAsset.h"
#include "Runtime/Graphics/Camera/Testing/GraphicsScriptHost.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

namespace
{
constexpr int kBoneCount = 25;
constexpr int kQuadCount = 250;
constexpr int kVertexCount = kQuadCount * 4;
constexpr int kSubMeshCount = 3;
constexpr int64_t kFramesPerPass = 100;
constexpr float kDepthStep = 0.001f;

const ScriptingClassCalls kNative("RigBenchmarks.SkeletonMeshNative");
const ScriptingInternalCall kNativeCalls[] = {
    kNative.Call("NewTextAsset",
                 [](ScriptingStringPtr name, ScriptingStringPtr text)
                 {
                     auto* asset = static_cast<TextAsset*>(
                         CreateObjectOfClass(ClassID::TextAsset, 0, kMemDefault, kCreateObjectDefault));
                     asset->SetName(ScriptingStringToStd(name).c_str());
                     asset->SetScript(ScriptingStringToStd(text));
                     return Scripting::GetManagedWrapper(asset);
                 }),
};

void (*const kBindings[])() = {&AddCoreScriptBindings, &AddGraphicsScriptBindings};

// The runtime with the scene, mesh, texture and shader classes on a null device; once per
// process.
MonoClass* Loops()
{
    static MonoClass* const loops = []
    {
        if (!StartGraphicsScriptHost({.bindings = kBindings,
                                      .standIns = kNativeCalls,
                                      .dataFolder = VEXEL_RIG_COMPONENT_BENCHMARK_DATA}))
            abort();
        MonoClass* found = GetMonoManager().FindClass("RigBenchmarks", "SkeletonMeshLoops");
        if (found == nullptr)
            abort();
        return found;
    }();
    return loops;
}

MonoObject* Invoke(const char* name)
{
    MonoObject* exception = nullptr;
    MonoObject* result =
        InvokeScriptingMethod(ScriptLoopMethod(Loops(), name, 0), nullptr, nullptr, &exception);
    if (exception != nullptr)
        abort();
    return result;
}

template <typename T> std::vector<T> ArrayOf(MonoObject* array)
{
    const auto scripting = reinterpret_cast<ScriptingArrayPtr>(array);
    const size_t length = GetScriptingArrayLength(scripting);
    std::vector<T> values(length);
    for (size_t i = 0; i < length; ++i)
        values[i] = *ScriptingArrayElementAddress<T>(scripting, i);
    return values;
}

struct PeerQuad
{
    int bone;
    float corners[8];
    float uvs[8];
    float tint[4];
};

uint8_t ToByte(double value)
{
    if (!(value > 0))
        return 0;
    if (value >= 255)
        return 255;
    return static_cast<uint8_t>(static_cast<int>(value));
}

// The script renderer's frame in C++: corners through the bone's frame in doubles, the same
// corner order, premultiplied colour bytes, a depth step per slot, one triangle list per run.
class PeerRenderer
{
public:
    explicit PeerRenderer(const std::vector<float>& values)
    {
        size_t at = 0;
        for (auto& bone : m_Bones)
            for (float& value : bone)
                value = values[at++];
        for (PeerQuad& quad : m_Quads)
        {
            quad.bone = static_cast<int>(values[at++]);
            for (float& corner : quad.corners)
                corner = values[at++];
            for (float& uv : quad.uvs)
                uv = values[at++];
            for (float& channel : quad.tint)
                channel = values[at++];
        }
        for (Mesh*& mesh : m_Meshes)
        {
            mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
            mesh->MarkDynamic();
        }
    }

    void Frame()
    {
        int run = 0;
        int runStart = 0;
        for (int k = 0; k < kQuadCount; ++k)
        {
            const PeerQuad& quad = m_Quads[k];
            const float* b = m_Bones[quad.bone];
            const double a = b[0], bb = b[1], c = b[2], d = b[3], x = b[4], y = b[5];
            float w[8];
            for (int i = 0; i < 8; i += 2)
            {
                w[i] = static_cast<float>(quad.corners[i] * a + quad.corners[i + 1] * bb + x);
                w[i + 1] = static_cast<float>(quad.corners[i] * c + quad.corners[i + 1] * d + y);
            }
            const float z = static_cast<float>(k) * kDepthStep;
            const int v = k * 4;
            m_Vertices[v] = Vector3f(w[0], w[1], z);
            m_Vertices[v + 1] = Vector3f(w[6], w[7], z);
            m_Vertices[v + 2] = Vector3f(w[2], w[3], z);
            m_Vertices[v + 3] = Vector3f(w[4], w[5], z);
            m_UVs[v] = Vector2f(quad.uvs[0], quad.uvs[1]);
            m_UVs[v + 1] = Vector2f(quad.uvs[6], quad.uvs[7]);
            m_UVs[v + 2] = Vector2f(quad.uvs[2], quad.uvs[3]);
            m_UVs[v + 3] = Vector2f(quad.uvs[4], quad.uvs[5]);
            const uint8_t alpha = ToByte(255.0 * quad.tint[3]);
            const uint32_t colour = ToByte(quad.tint[0] * alpha) | ToByte(quad.tint[1] * alpha) << 8 |
                                    ToByte(quad.tint[2] * alpha) << 16 | static_cast<uint32_t>(alpha) << 24;
            for (int i = 0; i < 4; ++i)
                m_Colours[v + i].rgba = colour;

            const int quadRun = k * kSubMeshCount / kQuadCount;
            if (quadRun != run)
            {
                run = quadRun;
                runStart = k;
            }
            std::vector<int32_t>& list = m_Indices[run];
            const int at = (k - runStart) * 6;
            if (list.size() < static_cast<size_t>(at + 6))
                list.resize(static_cast<size_t>(at + 6));
            list[at] = v;
            list[at + 1] = v + 2;
            list[at + 2] = v + 1;
            list[at + 3] = v + 2;
            list[at + 4] = v + 3;
            list[at + 5] = v + 1;
        }
        Mesh& mesh = *m_Meshes[m_UseFirst ? 0 : 1];
        mesh.SetVertices(m_Vertices.data(), kVertexCount);
        mesh.SetColors32(m_Colours.data(), kVertexCount);
        mesh.SetUV(0, m_UVs.data(), kVertexCount);
        mesh.SetSubMeshCount(kSubMeshCount);
        for (int i = 0; i < kSubMeshCount; ++i)
            mesh.SetSubMeshIndices(static_cast<uint32_t>(i), m_Indices[i].data(),
                                   static_cast<uint32_t>(m_Indices[i].size()), kPrimitiveTriangles,
                                   kSubMeshMarkCollisionOutdated);
        mesh.RecalculateBounds();
        m_UseFirst = !m_UseFirst;
    }

    double VertexXSum() const
    {
        double sum = 0;
        for (const Vector3f& vertex : m_Vertices)
            sum += vertex.x;
        return sum;
    }

private:
    float m_Bones[kBoneCount][6] = {};
    PeerQuad m_Quads[kQuadCount] = {};
    std::vector<Vector3f> m_Vertices = std::vector<Vector3f>(kVertexCount);
    std::vector<Vector2f> m_UVs = std::vector<Vector2f>(kVertexCount);
    std::vector<ColorRGBA32> m_Colours = std::vector<ColorRGBA32>(kVertexCount);
    std::vector<int32_t> m_Indices[kSubMeshCount];
    Mesh* m_Meshes[2] = {};
    bool m_UseFirst = true;
};

PeerRenderer& Peer()
{
    static PeerRenderer peer(ArrayOf<float>(Invoke("Describe")));
    return peer;
}

void PerFrame(benchmark::State& state)
{
    state.counters["time_per_op"] =
        benchmark::Counter(static_cast<double>(kFramesPerPass),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ScriptBuildFrameMesh(benchmark::State& state)
{
    MonoMethod* pass = ScriptLoopMethod(Loops(), "BuildFrames", 0);
    for (auto _ : state)
        InvokeScriptLoop(pass, nullptr);
    PerFrame(state);
    MonoObject* bytes = Invoke("AllocatedBytesPerPass");
    state.counters["bytes_per_pass"] =
        static_cast<double>(*static_cast<int64_t*>(ScriptingObjectUnbox(bytes)));
    const std::vector<double> summary = ArrayOf<double>(Invoke("Summary"));
    PeerRenderer& peer = Peer();
    peer.Frame();
    state.counters["meshes_match"] = summary.size() == 3 && summary[0] == kVertexCount &&
                                             summary[1] == kSubMeshCount &&
                                             std::fabs(summary[2] - peer.VertexXSum()) < 1e-3
                                         ? 1
                                         : 0;
}
BENCHMARK(ScriptBuildFrameMesh);

void NativePeerFrameMesh(benchmark::State& state)
{
    PeerRenderer& peer = Peer();
    for (auto _ : state)
        for (int64_t i = 0; i < kFramesPerPass; ++i)
            peer.Frame();
    PerFrame(state);
}
BENCHMARK(NativePeerFrameMesh);

MonoClass* GroundLoops()
{
    Loops();
    MonoClass* loops = GetMonoManager().FindClass("RigBenchmarks", "GroundProbeLoops");
    if (loops == nullptr)
        abort();
    return loops;
}

// One ground-constraint step (ray probe) beside the bare script-API ray it makes; without a 3D
// physics module the ray hits nothing, so the step's own work is measured against the call.
void GroundConstraintStep(benchmark::State& state)
{
    MonoClass* loops = GroundLoops();
    RunScriptPasses(state, ScriptLoopMethod(loops, "ConstraintSteps", 0), 1000);
}
BENCHMARK(GroundConstraintStep);

void BareGroundRay(benchmark::State& state)
{
    MonoClass* loops = GroundLoops();
    RunScriptPasses(state, ScriptLoopMethod(loops, "BareRays", 0), 1000);
}
BENCHMARK(BareGroundRay);
} // namespace
