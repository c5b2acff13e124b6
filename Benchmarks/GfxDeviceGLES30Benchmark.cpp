// The OpenGL ES 3.0 device against raw GL on Mesa's llvmpipe, on 1 x 1 pbuffers of the
// benchmark's own, so submission dominates. Goals:
// - 1,000 draws of a mesh buffer whose vertex array object is cached: at most 0.8 times the
//   same draws with the vertex array path off (BM_VBODraws_VertexArray against
//   BM_VBODraws_DirectAttributes, whose channel map finds the cache full) and at most 1.5 times
//   a hand-written loop of the same GL calls (BM_VBODraws_RawGL).
// - The buffer pool in steady state, 200 chunks a frame: at most 100 ns per Acquire and
//   Release, and no glGenBuffers once warm ("gl_gen_buffers").
// - A 64 KiB dynamic chunk a frame, the write part: at least half memcpy's bytes per second,
//   mapped (the driver's buffer) and staged (the chunk's staging memory) both quoted.
// Draw loops end with glFinish, so the driver's work is inside the time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestFunctions.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/DynamicGLES3VBO.h"
#include "Runtime/GfxDevice/opengles30/GLES3VBO.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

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

// 1,000 draws of one quad with one GLSL program; with `fullCache` eight other channel maps
// fill the buffer's vertex array cache first, so the timed map sets its attributes each draw.
void VBODraws(benchmark::State& state, bool fullCache)
{
    DeviceScope scope(state);
    if (!scope.Ok())
        return;
    GfxDeviceGLES30& device = scope.Device();
    GpuProgramCreationRecord record;
    GpuProgram* program = device.CreateGpuProgram(kColorProgram, record);
    std::vector<uint8_t> values(static_cast<size_t>(record.GetParameters()->GetValuesSize()) + 16, 0);
    GpuProgram* programs[kShaderTypeCount] = {nullptr, program, nullptr};
    const GpuProgramParameters* params[kShaderTypeCount] = {nullptr, record.GetParameters(), nullptr};
    const uint8_t* buffers[kShaderTypeCount] = {nullptr, values.data(), nullptr};
    device.SetShadersThreadable(programs, params, buffers);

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
    const VertexChannelMap channels = PositionColor(0);
    vbo->DrawVBO(channels, 0, 6, 0, 0, 4);
    int glCallsPerDraw = 0;
    {
        // Counted once, outside the timing: the checking table reads glGetError per call.
        ScopedGLCallCheck calls;
        vbo->DrawVBO(channels, 0, 6, 0, 0, 4);
        for (int index = 0; index < kGLFunctionCount; ++index)
            glCallsPerDraw += calls.Count(static_cast<GLFunctionIndex>(index));
    }
    for (auto _ : state)
    {
        for (int i = 0; i < kDraws; ++i)
            vbo->DrawVBO(channels, 0, 6, 0, 0, 4);
        GL().glFinish();
        device.EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    state.counters["gl_calls_per_draw"] = glCallsPerDraw;
    device.DeleteVBO(vbo);
    GpuProgram* none[kShaderTypeCount] = {};
    const GpuProgramParameters* noParams[kShaderTypeCount] = {};
    const uint8_t* noBuffers[kShaderTypeCount] = {};
    device.SetShadersThreadable(none, noParams, noBuffers);
    device.DestroyGpuProgram(program);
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

// The same GL calls per draw as the device's with a vertex array: the program's matrix, the
// vertex array and element buffer bound, the draw, both unbound.
void BM_VBODraws_RawGL(benchmark::State& state)
{
    GLTestContext context;
    std::string error;
    if (!context.Create(3, 1, 1, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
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
    std::string error;
    if (!context.Create(3, 1, 1, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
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
} // namespace
