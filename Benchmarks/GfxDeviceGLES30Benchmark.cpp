// The OpenGL ES 3.0 device against raw GL on Mesa's llvmpipe, on 1 x 1 pbuffers of the
// benchmark's own, so submission dominates. Goals:
// - 1,000 draws of a mesh buffer whose vertex array object is cached: at most 0.8 times the
//   same draws with the vertex array path off (BM_VBODraws_VertexArray against
//   BM_VBODraws_DirectAttributes, whose channel map finds the cache full) and at most 1.5 times
//   a hand-written loop of the same GL calls (BM_VBODraws_RawGL); the two paths also in
//   alternating frames on one device (BM_VBODraws_VertexArrayAgainstDirect, "vs_direct").
// - The buffer pool in steady state, 200 chunks a frame: at most 100 ns per Acquire and
//   Release, and no glGenBuffers once warm ("gl_gen_buffers").
// - A 64 KiB dynamic chunk a frame, the write part: at least half memcpy's bytes per second,
//   mapped (the driver's buffer) and staged (the chunk's staging memory) both quoted.
// - Transform-feedback skinning of 10,000 vertices, 2 bones each among 64, a frame per
//   iteration for each way of sending bones: one draw per program record per frame
//   ("draws_per_frame") and no GL object made once warm ("gl_objects_made"); quoted beside
//   the CPU kernel on the same vertices (BM_SkinCPU_2Bones). llvmpipe runs the shader on the
//   CPU, so there is no ratio goal.
// - A native 1024 x 1024 ETC2 upload: at most 1.05 times the raw glCompressedTexImage2D of the
//   same blocks (BM_UploadETC2_Device against BM_UploadETC2_RawGL).
// - A 640 x 1136 screenshot of a 4-sample target: at most 1.1 times a raw blit into a
//   single-sample renderbuffer plus glReadPixels (BM_Screenshot4x_Device against
//   BM_Screenshot4x_RawGL).
// Draw loops end with glFinish, so the driver's work is inside the time; the GL benchmarks
// are timed by the wall clock (the driver works on threads of its own).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Runtime/Core/Math/SkinningKernels.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestFunctions.h"
#include "Runtime/GfxDevice/GLES/Testing/TexImageCapture.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/DynamicGLES3VBO.h"
#include "Runtime/GfxDevice/opengles30/GLES3VBO.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/opengles30/SkinningMethodsGLES30.h"
#include "Runtime/GfxDevice/opengles30/TransformFeedbackSkinningGLES30.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/RenderTextureFormat.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

namespace
{
constexpr int kDraws = 1000;
constexpr int kPoolChunks = 200;
constexpr int32_t kPoolChunkBytes = 1000;
constexpr size_t kChunkBytes = 64 * 1024;

const char kColorProgram[] =
    "!!GLES3#ifdef VERTEX\n#version 300 es\n"
    "in vec4 _glesVertex;\nin vec4 _glesColor;\n"
    "uniform mat4 glstate_matrix_mvp;\nout lowp vec4 v_color;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_color = _glesColor; }\n"
    "#endif\n#ifdef FRAGMENT\n#version 300 es\n"
    "in lowp vec4 v_color;\nout lowp vec4 color;\n"
    "void main() { color = v_color; }\n#endif\n";

// A context of the given size and the device made current; freed when the benchmark ends.
class DeviceScope
{
public:
    explicit DeviceScope(benchmark::State& state)
    {
        std::string error;
        if (!m_Context.Create(3, 1, 1, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        m_Device = static_cast<GfxDeviceGLES30*>(CreateGfxDeviceGLES30());
        SetGfxDevice(m_Device);
        m_Device->SetViewport(0, 0, 1, 1);
        Matrix4x4f projection;
        projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, 0.1f, 100.0f);
        m_Device->SetProjectionMatrix(projection);
        m_Device->SetViewMatrix(Matrix4x4f::identity);
    }
    ~DeviceScope()
    {
        if (m_Device == nullptr)
            return;
        SetGfxDevice(nullptr);
        VEXEL_DELETE(m_Device, kMemGfxDevice);
        GetDataBufferPool().Clear();
    }
    bool Ok() const { return m_Device != nullptr; }
    GfxDeviceGLES30& Device() { return *m_Device; }

private:
    GLTestContext m_Context;
    GfxDeviceGLES30* m_Device = nullptr;
};

// A 1 x 1 OpenGL ES 3.0 context without a device; the benchmark is skipped without one.
bool CreateRawContext(GLTestContext& context, benchmark::State& state)
{
    std::string error;
    if (context.Create(3, 1, 1, error))
        return true;
    state.SkipWithError(error.c_str());
    return false;
}

struct ColoredVertex
{
    float position[3];
    uint8_t color[4];
};
const ColoredVertex kQuad[4] = {{{0, 0, -1}, {255, 0, 0, 255}},
                                {{1, 0, -1}, {0, 255, 0, 255}},
                                {{1, 1, -1}, {0, 0, 255, 255}},
                                {{0, 1, -1}, {255, 255, 255, 255}}};
const uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

VertexChannelMap PositionColor(int extraInput)
{
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelColor, 2);
    if (extraInput > 0)
        channels.Bind(kShaderChannelTexCoord0, extraInput);
    return channels;
}

// The colour program bound on the device while it lives.
class BoundColorProgram
{
public:
    explicit BoundColorProgram(GfxDeviceGLES30& device) : m_Device(device)
    {
        m_Program = device.CreateGpuProgram(kColorProgram, m_Record);
        m_Values.assign(static_cast<size_t>(m_Record.GetParameters()->GetValuesSize()) + 16, 0);
        GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Program, nullptr};
        const GpuProgramParameters* params[kShaderTypeCount] = {nullptr, m_Record.GetParameters(), nullptr};
        const uint8_t* buffers[kShaderTypeCount] = {nullptr, m_Values.data(), nullptr};
        device.SetShadersThreadable(programs, params, buffers);
    }
    ~BoundColorProgram()
    {
        GpuProgram* none[kShaderTypeCount] = {};
        const GpuProgramParameters* noParams[kShaderTypeCount] = {};
        const uint8_t* noBuffers[kShaderTypeCount] = {};
        m_Device.SetShadersThreadable(none, noParams, noBuffers);
        m_Device.DestroyGpuProgram(m_Program);
    }

private:
    GfxDeviceGLES30& m_Device;
    GpuProgramCreationRecord m_Record;
    GpuProgram* m_Program = nullptr;
    std::vector<uint8_t> m_Values;
};

// A mesh buffer of one quad, drawn once with the timed channel map; with `fullCache` eight
// other channel maps fill its vertex array cache first, so the timed map sets its attributes
// each draw.
GLES3VBO* MakeQuadVBO(GfxDeviceGLES30& device, bool fullCache)
{
    auto* vbo = static_cast<GLES3VBO*>(device.CreateVBO());
    VertexUploadRecord upload;
    upload.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    upload.channels[kShaderChannelColor] = ChannelInfo{0, 12, 2, 1};
    upload.streams[0] = StreamInfo{(1u << kShaderChannelVertex) | (1u << kShaderChannelColor), 0, 0, 16, 0};
    upload.data = reinterpret_cast<const uint8_t*>(kQuad);
    upload.dataSize = sizeof(kQuad);
    upload.vertexCount = 4;
    vbo->UpdateVertexData(upload);
    vbo->UpdateIndexData(IndexBufferData{kQuadIndices, 6, 1});
    if (fullCache)
    {
        for (int input = 5; input < 13; ++input)
            vbo->DrawVBO(PositionColor(input), 0, 6, 0, 0, 4);
    }
    vbo->DrawVBO(PositionColor(0), 0, 6, 0, 0, 4);
    return vbo;
}

// 1,000 draws of the quad, the driver finished, the frame ended.
void DrawQuadFrame(GfxDeviceGLES30& device, GLES3VBO& vbo)
{
    const VertexChannelMap channels = PositionColor(0);
    for (int i = 0; i < kDraws; ++i)
        vbo.DrawVBO(channels, 0, 6, 0, 0, 4);
    GL().glFinish();
    device.EndFrame();
}

void VBODraws(benchmark::State& state, bool fullCache)
{
    DeviceScope scope(state);
    if (!scope.Ok())
        return;
    GfxDeviceGLES30& device = scope.Device();
    BoundColorProgram program(device);
    GLES3VBO* vbo = MakeQuadVBO(device, fullCache);
    int glCallsPerDraw = 0;
    {
        // Counted once, outside the timing: the checking table reads glGetError per call.
        ScopedGLCallCheck calls;
        vbo->DrawVBO(PositionColor(0), 0, 6, 0, 0, 4);
        for (int index = 0; index < kGLFunctionCount; ++index)
            glCallsPerDraw += calls.Count(static_cast<GLFunctionIndex>(index));
    }
    for (auto _ : state)
        DrawQuadFrame(device, *vbo);
    state.SetItemsProcessed(state.iterations() * kDraws);
    state.counters["gl_calls_per_draw"] = glCallsPerDraw;
    device.DeleteVBO(vbo);
}

void BM_VBODraws_VertexArray(benchmark::State& state)
{
    VBODraws(state, false);
}
BENCHMARK(BM_VBODraws_VertexArray)->Unit(benchmark::kMicrosecond);

void BM_VBODraws_DirectAttributes(benchmark::State& state)
{
    VBODraws(state, true);
}
BENCHMARK(BM_VBODraws_DirectAttributes)->Unit(benchmark::kMicrosecond);

// Both paths on one device in alternating frames, so a change of the machine's load falls on
// all of them, with a third frame of the bare draws through the cached vertex array (the
// driver's own cost of a draw, which both paths pay). The time is the vertex array path's;
// "vs_direct" is its share of the direct path's time and "floor_vs_direct" the bare draws'
// share, by the processor time of the submitting thread: the rasteriser threads of llvmpipe
// stand for the GPU, whose work both paths share.
void BM_VBODraws_VertexArrayAgainstDirect(benchmark::State& state)
{
    DeviceScope scope(state);
    if (!scope.Ok())
        return;
    GfxDeviceGLES30& device = scope.Device();
    BoundColorProgram program(device);
    GLES3VBO* cached = MakeQuadVBO(device, false);
    GLES3VBO* direct = MakeQuadVBO(device, true);
    const GLFunctions& gl = GL();
    const auto bareDraws = [&]
    {
        gl.ext.bindVertexArray(cached->GetVertexArrays().GetRecord(0)->vertexArray);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cached->GetIndexBuffer()->GetBuffer());
        for (int i = 0; i < kDraws; ++i)
            gl.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        gl.ext.bindVertexArray(0);
        gl.glFinish();
    };
    const auto threadSeconds = []
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    };
    double cpu[3] = {};
    for (auto _ : state)
    {
        for (int path = 0; path < 3; ++path)
        {
            const double cpuStart = threadSeconds();
            const auto realStart = std::chrono::steady_clock::now();
            if (path == 2)
                bareDraws();
            else
                DrawQuadFrame(device, path == 0 ? *cached : *direct);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
            cpu[path] += threadSeconds() - cpuStart;
            if (path == 0)
                state.SetIterationTime(seconds);
        }
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    state.counters["vs_direct"] = cpu[1] > 0 ? cpu[0] / cpu[1] : 0.0;
    state.counters["floor_vs_direct"] = cpu[1] > 0 ? cpu[2] / cpu[1] : 0.0;
    device.DeleteVBO(cached);
    device.DeleteVBO(direct);
}
BENCHMARK(BM_VBODraws_VertexArrayAgainstDirect)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same GL calls per draw as the device's with a vertex array: the program's matrix, the
// vertex array and element buffer bound, the draw, both unbound.
void BM_VBODraws_RawGL(benchmark::State& state)
{
    GLTestContext context;
    if (!CreateRawContext(context, state))
        return;
    InitGraphicsCapsGLES30(GetGraphicsCaps());
    const GLFunctions& gl = GL();
    const GLuint program = gl.glCreateProgram();
    const char* vertex =
        "#version 300 es\nin vec4 _glesVertex;\nin vec4 _glesColor;\nuniform mat4 mvp;\n"
        "out lowp vec4 v_color;\nvoid main() { gl_Position = mvp * _glesVertex; v_color = _glesColor; }\n";
    const char* fragment = "#version 300 es\nin lowp vec4 v_color;\nout lowp vec4 color;\n"
                           "void main() { color = v_color; }\n";
    for (const auto& [type, text] :
         {std::pair{GLenum(GL_VERTEX_SHADER), vertex}, {GL_FRAGMENT_SHADER, fragment}})
    {
        const GLuint shader = gl.glCreateShader(type);
        gl.glShaderSource(shader, 1, &text, nullptr);
        gl.glCompileShader(shader);
        gl.glAttachShader(program, shader);
        gl.glDeleteShader(shader);
    }
    gl.glBindAttribLocation(program, 0, "_glesVertex");
    gl.glBindAttribLocation(program, 1, "_glesColor");
    gl.glLinkProgram(program);
    gl.glUseProgram(program);
    const GLint mvp = gl.glGetUniformLocation(program, "mvp");
    GLuint buffers[2] = {};
    gl.glGenBuffers(2, buffers);
    GLuint vertexArray = 0;
    gl.ext.genVertexArrays(1, &vertexArray);
    gl.ext.bindVertexArray(vertexArray);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl.glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    gl.glEnableVertexAttribArray(0);
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 16, nullptr);
    gl.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 16,
                             reinterpret_cast<const void*>(uintptr_t(12)));
    gl.ext.bindVertexArray(0);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kQuadIndices), kQuadIndices, GL_STATIC_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    Matrix4x4f matrix;
    matrix.SetOrtho(0, 1, 0, 1, 0.1f, 100.0f);
    for (auto _ : state)
    {
        for (int i = 0; i < kDraws; ++i)
        {
            gl.glUniformMatrix4fv(mvp, 1, GL_FALSE, matrix.GetPtr());
            gl.ext.bindVertexArray(vertexArray);
            gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
            gl.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
            gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            gl.ext.bindVertexArray(0);
        }
        gl.glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    gl.ext.deleteVertexArrays(1, &vertexArray);
    gl.glDeleteBuffers(2, buffers);
    gl.glDeleteProgram(program);
}
BENCHMARK(BM_VBODraws_RawGL)->Unit(benchmark::kMicrosecond);

// One frame of the pool: 200 chunks taken, drawn and given back, then the frame advances.
void PoolFrame(DataBufferPool& pool, DataBufferGLES30* (&chunks)[kPoolChunks])
{
    for (DataBufferGLES30*& chunk : chunks)
    {
        chunk = pool.Acquire(kPoolChunkBytes, kDataBufferDynamicVertex);
        chunk->MarkUsed();
    }
    for (DataBufferGLES30* chunk : chunks)
        pool.Release(chunk);
    pool.AdvanceFrame();
}

void BM_PoolAcquireRelease(benchmark::State& state)
{
    GLTestContext context;
    if (!CreateRawContext(context, state))
        return;
    InitGraphicsCapsGLES30(GetGraphicsCaps());
    DataBufferPool pool;
    DataBufferGLES30* chunks[kPoolChunks] = {};
    for (int frame = 0; frame < 3; ++frame)
        PoolFrame(pool, chunks);
    int gens = 0;
    {
        ScopedGLCallCheck calls;
        for (int frame = 0; frame < 20; ++frame)
            PoolFrame(pool, chunks);
        gens = calls.Count(kGLFunction_glGenBuffers);
    }
    for (auto _ : state)
        PoolFrame(pool, chunks);
    state.SetItemsProcessed(state.iterations() * kPoolChunks);
    state.counters["gl_gen_buffers"] = gens;
}
BENCHMARK(BM_PoolAcquireRelease)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Writes a 64 KiB chunk a frame; only the write is timed.
void DynamicChunkWrite(benchmark::State& state, bool mapping)
{
    DeviceScope scope(state);
    if (!scope.Ok())
        return;
    GetGraphicsCaps().gles.mapBuffersForVertexWrites = mapping;
    DynamicGLES3VBO& dynamic = scope.Device().GetDynamicGLES3VBO();
    const uint32_t vertices = kChunkBytes / 16;
    std::vector<uint8_t> source(kChunkBytes, 0x5A);
    for (auto _ : state)
    {
        void* out = nullptr;
        void* indices = nullptr;
        const uint32_t mask = 1u << kShaderChannelTangent;
        if (!dynamic.AcquireChunk(mask, vertices, 0, kDrawTriangleStrip, &out, &indices))
        {
            state.SkipWithError("no chunk");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(out, source.data(), kChunkBytes);
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        dynamic.CommitChunk(vertices, 0);
        scope.Device().EndFrame();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kChunkBytes));
    state.counters["mapped"] = mapping ? 1 : 0;
}

void BM_DynamicChunkWrite_Mapped(benchmark::State& state)
{
    DynamicChunkWrite(state, true);
}
BENCHMARK(BM_DynamicChunkWrite_Mapped)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DynamicChunkWrite_Staged(benchmark::State& state)
{
    DynamicChunkWrite(state, false);
}
BENCHMARK(BM_DynamicChunkWrite_Staged)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Memcpy64KiB(benchmark::State& state)
{
    std::vector<uint8_t> source(kChunkBytes, 0x5A);
    std::vector<uint8_t> destination(kChunkBytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), kChunkBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kChunkBytes));
}
BENCHMARK(BM_Memcpy64KiB)->Unit(benchmark::kMicrosecond);

constexpr uint32_t kSkinVertices = 10000;
constexpr int32_t kSkinBones = 64;
constexpr int32_t kUploadSize = 1024;
constexpr int32_t kShotWidth = 640;
constexpr int32_t kShotHeight = 1136;

struct SkinInput
{
    std::vector<float> positions;
    std::vector<BoneInfluence2> influences;
    std::vector<Matrix4x4f> bones;
};

SkinInput MakeSkinInput()
{
    SkinInput input;
    for (uint32_t v = 0; v < kSkinVertices; ++v)
    {
        const float t = float(v) * 0.001f;
        input.positions.insert(input.positions.end(), {t, 1.0f - t, 0.5f * t});
        const float w = float(v % 10) / 10.0f;
        input.influences.push_back(
            {{1.0f - w, w},
             {int32_t(v % uint32_t(kSkinBones)), int32_t((v * 7 + 3) % uint32_t(kSkinBones))}});
    }
    for (int32_t b = 0; b < kSkinBones; ++b)
    {
        Matrix4x4f bone = Matrix4x4f::identity;
        bone[12] = float(b);
        bone[13] = 0.5f * float(b);
        input.bones.push_back(bone);
    }
    return input;
}

// Capabilities that lead the bones of 64 to one way (0 uniforms, 1 a uniform block, 2 a texture).
void ForceSkinningWay(int64_t way)
{
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    if (way == kTFMethodUniform)
        return;
    gles.maxVertexUniformComponents = 0;
    gles.allowUniformBufferSkinning = way == kTFMethodUniformBuffer;
}

int CountMade(const ScopedGLCallCheck& calls)
{
    int made = 0;
    for (GLFunctionIndex index :
         {kGLFunction_glGenBuffers, kGLFunction_glGenTextures, kGLFunction_genVertexArrays,
          kGLFunction_genTransformFeedbacks, kGLFunction_glCreateProgram, kGLFunction_glCreateShader,
          kGLFunction_glGenFramebuffers, kGLFunction_glGenRenderbuffers})
        made += calls.Count(index);
    return made;
}

// A frame: the pose sent, the skin drawn as the frame's last, the driver finished.
void BM_SkinTransformFeedback_2Bones(benchmark::State& state)
{
    DeviceScope scope(state);
    if (!scope.Ok())
        return;
    GfxDeviceGLES30& device = scope.Device();
    ForceSkinningWay(state.range(0));
    const SkinInput input = MakeSkinInput();
    auto* vbo = static_cast<GLES3VBO*>(device.CreateVBO());
    VertexUploadRecord record;
    record.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    record.streams[0] = StreamInfo{GPUSkinningInfo::kChannelPosition, 0, 0, 12, 0};
    record.vertexCount = kSkinVertices;
    vbo->UpdateVertexData(record);
    auto* info = static_cast<TransformFeedbackSkinningInfo*>(device.CreateGPUSkinningInfo());
    info->SetVertexCount(kSkinVertices);
    info->SetChannelMask(GPUSkinningInfo::kChannelPosition);
    info->SetStride(12);
    info->SetDestinationVBO(vbo);
    info->SetBonesPerVertex(2);
    info->UpdateSourceData(input.positions.data(), input.influences.data(), true);
    const auto frame = [&]
    {
        info->UpdateBonePoses(kSkinBones, input.bones.data());
        info->Skin(true);
        GL().glFinish();
        device.EndFrame();
    };
    for (int warm = 0; warm < 4; ++warm)
        frame();
    int made = 0;
    int draws = 0;
    {
        ScopedGLCallCheck calls;
        for (int counted = 0; counted < 10; ++counted)
            frame();
        made = CountMade(calls);
        draws = calls.Count(kGLFunction_glDrawArrays);
    }
    for (auto _ : state)
        frame();
    state.SetItemsProcessed(state.iterations() * int64_t(kSkinVertices));
    state.counters["way"] = double(info->GetMethod()->GetKind());
    state.counters["draws_per_frame"] = draws / 10.0;
    state.counters["gl_objects_made"] = made;
    device.DeleteGPUSkinningInfo(info);
    device.DeleteVBO(vbo);
    ReleaseTransformFeedbackSkinningPrograms();
}
BENCHMARK(BM_SkinTransformFeedback_2Bones)
    ->Arg(kTFMethodUniform)
    ->Arg(kTFMethodUniformBuffer)
    ->Arg(kTFMethodTexture)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The CPU kernel on the same vertices and bones, one core.
void BM_SkinCPU_2Bones(benchmark::State& state)
{
    const SkinInput input = MakeSkinInput();
    std::vector<float> out(input.positions.size());
    for (auto _ : state)
    {
        Skin2BonesPos(input.bones.data(), input.positions.data(),
                      input.positions.data() + input.positions.size(), input.influences.data(), out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kSkinVertices));
}
BENCHMARK(BM_SkinCPU_2Bones)->Unit(benchmark::kMicrosecond);

std::vector<uint8_t> ETC2Blocks()
{
    return NoiseBytes(size_t(CalculateImageSize(kUploadSize, kUploadSize, kTexFormatETC2_RGB)), 7);
}

void BM_UploadETC2_Device(benchmark::State& state)
{
    DeviceScope scope(state);
    if (!scope.Ok())
        return;
    const std::vector<uint8_t> blocks = ETC2Blocks();
    const TextureID texture = CreateTextureID();
    for (auto _ : state)
    {
        scope.Device().UploadTexture2D(texture, 2, blocks.data(), blocks.size(), kUploadSize, kUploadSize,
                                       kTexFormatETC2_RGB, 1, 0, 0, 0, 0);
        GL().glFinish();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(blocks.size()));
    scope.Device().DeleteTexture(texture);
}
BENCHMARK(BM_UploadETC2_Device)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The GL calls a native upload needs: bind, unpack alignment, the level, its max level.
void BM_UploadETC2_RawGL(benchmark::State& state)
{
    GLTestContext context;
    if (!CreateRawContext(context, state))
        return;
    const GLFunctions& gl = GL();
    const std::vector<uint8_t> blocks = ETC2Blocks();
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    for (auto _ : state)
    {
        gl.glBindTexture(GL_TEXTURE_2D, texture);
        gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB8_ETC2, kUploadSize, kUploadSize, 0,
                                  GLsizei(blocks.size()), blocks.data());
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl.glFinish();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(blocks.size()));
    gl.glDeleteTextures(1, &texture);
}
BENCHMARK(BM_UploadETC2_RawGL)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_Screenshot4x_Device(benchmark::State& state)
{
    DeviceScope scope(state);
    if (!scope.Ok())
        return;
    GfxDeviceGLES30& device = scope.Device();
    RenderSurfaceHandle color =
        device.CreateRenderColorSurface(0, kShotWidth, kShotHeight, 4, 0, 2, kRTFormatARGB32, 0);
    device.SetRenderTargets(1, &color, nullptr, 0, -1);
    device.SetViewport(0, 0, kShotWidth, kShotHeight);
    device.Clear(kGfxClearColor, ColorRGBAf{0.2f, 0.4f, 0.6f, 1.0f}, 1.0f, 0);
    std::vector<uint8_t> pixels(size_t(kShotWidth) * kShotHeight * 4);
    for (auto _ : state)
    {
        if (!device.CaptureScreenshot(0, 0, kShotWidth, kShotHeight, pixels.data()))
        {
            state.SkipWithError("screenshot refused");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(pixels.size()));
    RenderSurfaceHandle back = device.GetBackBufferColorSurface();
    device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, -1);
    device.DestroyRenderSurface(color);
}
BENCHMARK(BM_Screenshot4x_Device)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A 4-sample RGBA8 framebuffer blitted into a single-sample one, which is read.
void BM_Screenshot4x_RawGL(benchmark::State& state)
{
    GLTestContext context;
    if (!CreateRawContext(context, state))
        return;
    const GLFunctions& gl = GL();
    GLuint renderbuffers[2] = {};
    GLuint framebuffers[2] = {};
    gl.glGenRenderbuffers(2, renderbuffers);
    gl.glGenFramebuffers(2, framebuffers);
    for (int i = 0; i < 2; ++i)
    {
        gl.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[i]);
        gl.ext.renderbufferStorageMultisample(GL_RENDERBUFFER, i == 0 ? 4 : 0, GL_RGBA8, kShotWidth,
                                              kShotHeight);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[i]);
    }
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[0]);
    gl.glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    std::vector<uint8_t> pixels(size_t(kShotWidth) * kShotHeight * 4);
    for (auto _ : state)
    {
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
        gl.ext.blitFramebuffer(0, 0, kShotWidth, kShotHeight, 0, 0, kShotWidth, kShotHeight,
                               GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[1]);
        gl.glReadPixels(0, 0, kShotWidth, kShotHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[0]);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(pixels.size()));
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(2, framebuffers);
    gl.glDeleteRenderbuffers(2, renderbuffers);
}
BENCHMARK(BM_Screenshot4x_RawGL)->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace
