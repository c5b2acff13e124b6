// A dirty 1000-vertex mesh (positions, colours, uv) uploaded through the OpenGL ES 2.0 device
// on llvmpipe, beside a bare glBufferData of the same vertex bytes into one buffer (goal: at
// most 1.5 x). Each pass changes the colours outside the timed part, then times the draw's
// GetVertexBuffer, which uploads the vertex data again.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"

#include "BenchmarkGLContext.h"

namespace
{
constexpr const EngineSubsystem* kMeshUploadBenchmarkRows[] = {&kMeshesSubsystem};

constexpr uint32_t kVertices = 1000;
// Position, colour and uv: 12 + 4 + 8 bytes a vertex.
constexpr size_t kVertexBytes = kVertices * 24;

void BM_DirtyUpload_Device(benchmark::State& state)
{
    static const bool started = []
    {
        StartSceneRuntime(kMeshUploadBenchmarkRows);
        return true;
    }();
    (void)started;
    GLTestContext context;
    std::string error;
    if (!context.Create(2, 1, 1, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    GfxDevice* device = CreateGfxDeviceGLES20();
    SetGfxDevice(device);
    std::vector<Vector3f> positions(kVertices);
    std::vector<Vector2f> uvs(kVertices);
    std::vector<uint32_t> triangles;
    for (uint32_t v = 0; v < kVertices; ++v)
    {
        positions[v] = Vector3f(float(v / 2), float(v % 2), 0);
        uvs[v] = Vector2f(float(v / 2) / kVertices, float(v % 2));
    }
    for (uint32_t a = 0; a + 3 < kVertices; a += 2)
        for (uint32_t index : {a, a + 1, a + 2, a + 2, a + 1, a + 3})
            triangles.push_back(index);
    std::vector<ColorRGBA32> colors[2] = {std::vector<ColorRGBA32>(kVertices, ColorRGBA32{0xff0000ffu}),
                                          std::vector<ColorRGBA32>(kVertices, ColorRGBA32{0xff00ff00u})};
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
    mesh->SetVertices(positions.data(), kVertices);
    mesh->SetUV(0, uvs.data(), kVertices);
    mesh->SetColors32(colors[0].data(), kVertices);
    mesh->SetSubMeshIndices(0, triangles.data(), uint32_t(triangles.size()), kPrimitiveTriangles, 0);
    constexpr uint32_t kChannels =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    mesh->GetVertexBuffer(kChannels);
    int pass = 0;
    for (auto _ : state)
    {
        mesh->SetColors32(colors[++pass & 1].data(), kVertices);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(mesh->GetVertexBuffer(kChannels));
        state.SetIterationTime(Seconds(start));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kVertexBytes));
    DeleteObject(mesh);
    SetGfxDevice(nullptr);
    VEXEL_DELETE(device, kMemGfxDevice);
}
BENCHMARK(BM_DirtyUpload_Device)->UseManualTime()->Unit(benchmark::kMicrosecond);

// range(0): 0 re-specifies the buffer with glBufferData (the goal's peer, and on Mesa the
// call the device makes for a buffer whose size stays), 1 replaces its bytes with
// glBufferSubData, the device's call on other drivers (quoted to show what it costs on this
// one).
void BM_DirtyUpload_RawGL(benchmark::State& state)
{
    const bool subData = state.range(0) != 0;
    GLTestContext context;
    if (!CreateBenchmarkContext(state, context, 1, 1))
        return;
    const GLFunctions& gl = GL();
    std::vector<uint8_t> bytes(kVertexBytes, 1);
    GLuint buffer = 0;
    gl.glGenBuffers(1, &buffer);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    for (auto _ : state)
    {
        bytes[0] ^= 1;
        const auto start = std::chrono::steady_clock::now();
        if (subData)
            gl.glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes.size()), bytes.data());
        else
            gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes.size()), bytes.data(), GL_STATIC_DRAW);
        state.SetIterationTime(Seconds(start));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kVertexBytes));
    gl.glDeleteBuffers(1, &buffer);
}
BENCHMARK(BM_DirtyUpload_RawGL)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
