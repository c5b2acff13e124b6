// The OpenGL ES 2.0 device against raw GL on Mesa's llvmpipe, on pbuffers of the benchmark's
// own. Goals:
// - 1,000 draws of a 2-triangle buffer with one GLSL program (mvp, one texture), 1 x 1 so
//   submission dominates: the device at most 1.5 times a hand-written loop of the same GL
//   calls (BM_VBODraws_Device against BM_VBODraws_RawGL).
// - 10,000 redundant state settings: no GL call ("gl_calls"), at most 10 ns each.
// - 1,000 sprite quads a frame through the dynamic buffer, client arrays against rings (both
//   quoted; one chunk per sprite and one chunk for all), and rings that re-specify.
// - Fill, 640 x 1136: 4,000 blended 32 x 32 sprites through the dynamic buffer at most 1.2
//   times the same sprites drawn by raw GL in one call.
// - Upload of a 2048 x 2048 RGBA32 chain of 12 levels: at most 1.1 times the raw glTexImage2D
//   loop; ARGB32 (converted): at most 1.1 times the blitter plus the raw upload.
// - ReadbackImage of 640 x 1136 into RGBA32 from an RGBA8 target: the direct path at most 1.05
//   times a raw glReadPixels(GL_RGBA) of the same framebuffer; the path through the RGBA32
//   buffer (a read one pixel narrower than the image) at most 1.3 times.
// - A render-target switch and draw pair per frame: no framebuffer made after the first frame
//   ("framebuffers_made_after_first_frame").
// Each frame ends with glFinish, so the driver's work is inside the time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestFunctions.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

#include "BenchmarkGLContext.h"
#include "RawQuadFill.h"

namespace
{
// With 1,000 draws in a timed iteration against a single glFinish, the cost of the finish is
// spread thinly and the time is mostly that of submitting draws.
constexpr int kDraws = 1000;
constexpr int kRedundantCalls = 10000;
constexpr int kSprites = 1000;
constexpr int kFillSprites = 4000;
constexpr int kFillWidth = 640;
constexpr int kFillHeight = 1136;
constexpr int kChainSize = 2048;
// Twelve levels reach from 2048 down to 2048 >> 11 = 1, so the chain is complete. Changing
// kChainSize means changing this count with it.
constexpr int kChainLevels = 12;

// Both stages live in one string; the VERTEX and FRAGMENT macros choose which half a compile sees.
// The varying uv has to be declared alike in both halves for the program to link.
const char kTexturedProgram[] = "#ifdef VERTEX\n"
                                "attribute vec4 _glesVertex;\n"
                                "attribute vec4 _glesMultiTexCoord0;\n"
                                "uniform mat4 glstate_matrix_mvp;\n"
                                "varying vec2 uv;\n"
                                "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; "
                                "uv = _glesMultiTexCoord0.xy; }\n"
                                "#endif\n"
                                "#ifdef FRAGMENT\n"
                                "uniform sampler2D _MainTex;\n"
                                "varying vec2 uv;\n"
                                "void main() { gl_FragColor = texture2D(_MainTex, uv); }\n"
                                "#endif\n";

// A context of the given size, the capabilities, and a device made current; the device is
// freed (and the context ended) when the benchmark function returns.
class DeviceScope
{
public:
    // If the context cannot be made, the benchmark is marked as skipped and m_Device stays null. A
    // constructor cannot stop its caller, so the caller has to test Ok() and return before it
    // touches the device.
    DeviceScope(benchmark::State& state, int width, int height)
    {
        std::string error;
        if (!m_Context.Create(2, width, height, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        // The device comes after the context because creating it and setting its state may issue
        // GL calls, and these need a current context.
        m_Device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
        SetGfxDevice(m_Device);
        m_Device->SetViewport(0, 0, width, height);
        Matrix4x4f projection;
        // One world unit is one pixel with the origin in a corner, so sprite positions can be
        // given in pixels. The depth range of 0.1 to 100 in front of the camera is why the
        // vertices in these benchmarks have z = -1: at z = 0 they would be clipped.
        projection.SetOrtho(0.0f, float(width), 0.0f, float(height), 0.1f, 100.0f);
        m_Device->SetProjectionMatrix(projection);
        m_Device->SetViewMatrix(Matrix4x4f::identity);
        GfxDepthStateDesc noDepth;
        noDepth.depthWrite = false;
        m_Device->SetDepthState(m_Device->CreateDepthState(noDepth));
        GfxRasterStateDesc noCull;
        noCull.cullMode = 0;
        m_Device->SetRasterState(m_Device->CreateRasterState(noCull));
    }
    ~DeviceScope()
    {
        // A null device means that the context was never created, so there is nothing to
        // unregister or free.
        if (m_Device == nullptr)
            return;
        // The global device pointer is cleared first so that it never refers to a freed device.
        // The delete happens in the destructor body, and members are destroyed only after the
        // body, so m_Context is still there while the device releases its GL objects.
        SetGfxDevice(nullptr);
        VEXEL_DELETE(m_Device, kMemGfxDevice);
    }
    bool Ok() const { return m_Device != nullptr; }
    // Valid only when Ok() is true; otherwise this dereferences a null pointer.
    GfxDeviceGLES20& Device() { return *m_Device; }

private:
    GLTestContext m_Context;
    GfxDeviceGLES20* m_Device = nullptr;
};

// Position takes bytes 0 to 11 and uv bytes 12 to 19. The stride of 20 and the offset of 12 are
// written as plain numbers in both draw benchmarks, so a change of this layout has to be carried
// over to them.
struct TexturedVertex
{
    float position[3];
    float uv[2];
};

// Needs a current context. The new texture is left bound to GL_TEXTURE_2D on the active unit,
// which the raw draw loop relies on, and the caller has to see to its deletion.
GLuint MakeTexture()
{
    const GLFunctions& gl = GL();
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    // On a little-endian machine the bytes of 0xFF0000FF are FF 00 00 FF, which is opaque red in
    // RGBA order; the others are green, blue and white.
    const uint32_t texels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // The default minifying filter uses mipmaps. This texture has only level 0, so without this
    // line it would be incomplete and would sample as black.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

// The quad spans 0 to 1 in x and y, which the projection of a 1 x 1 context maps onto its single
// pixel. The indices split it into two triangles along the diagonal from corner 0 to corner 2.
const TexturedVertex kQuad[4] = {
    {{0, 0, -1}, {0, 0}}, {{1, 0, -1}, {1, 0}}, {{1, 1, -1}, {1, 1}}, {{0, 1, -1}, {0, 1}}};
const uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

void BM_VBODraws_Device(benchmark::State& state)
{
    DeviceScope scope(state, 1, 1);
    if (!scope.Ok())
        return;
    GfxDeviceGLES20& device = scope.Device();
    GpuProgramCreationRecord record;
    // Appended rather than added: GCC 12 misreads the moved temporary of a sum as an overrun.
    core::string source("!!GLES");
    source += kTexturedProgram;
    GpuProgram* program = device.CreateGpuProgram(source, record);
    // The parameter values are all zero. The 16 extra bytes keep the vector from being empty, so
    // data() points at real storage even if the program reports a size of 0. The vector and the
    // record both outlive the draws that use them.
    std::vector<uint8_t> values(static_cast<size_t>(record.GetParameters()->GetValuesSize()) + 16, 0);
    // The arrays are indexed by shader type, and just entry 1 is filled: the one GLSL program
    // holds both the vertex and the fragment stage.
    GpuProgram* programs[kShaderTypeCount] = {nullptr, program, nullptr};
    const GpuProgramParameters* params[kShaderTypeCount] = {nullptr, record.GetParameters(), nullptr};
    const uint8_t* buffers[kShaderTypeCount] = {nullptr, values.data(), nullptr};
    device.SetShadersThreadable(programs, params, buffers);
    const TextureID textureID = CreateTextureID();
    // MakeTexture gives a plain GL name, while the device is addressed by TextureID. Registering
    // the pair lets SetTexture and DeleteTexture below work with a texture the device did not
    // upload itself.
    GetTextureIDHashMap().Register(textureID, MakeTexture());
    device.SetTexture(kShaderFragment, 0, 0, textureID, 2, INFINITY);

    GLES2VBO* vbo = static_cast<GLES2VBO*>(device.CreateVBO());
    VertexUploadRecord upload;
    // Both channels come from stream 0: three floats at offset 0 and two at offset 12, with the
    // stream's stride of 20 bytes equal to sizeof(TexturedVertex).
    upload.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    upload.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 12, 0, 2};
    upload.streams[0] =
        StreamInfo{(1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0), 0, 0, 20, 0};
    upload.data = reinterpret_cast<const uint8_t*>(kQuad);
    upload.dataSize = sizeof(kQuad);
    upload.vertexCount = 4;
    vbo->UpdateVertexData(upload);
    vbo->UpdateIndexData(IndexBufferData{kQuadIndices, 6, 1});
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelTexCoord0, 5);
    // One draw goes ahead of the count, so that state which only the first draw has to set does
    // not enter the calls per draw.
    vbo->DrawVBO(channels, 0, 6, 0, 0, 4);
    int glCallsPerDraw = 0;
    {
        // Counted once, outside the timing: the checking table reads glGetError per call.
        ScopedGLCallCheck calls;
        vbo->DrawVBO(channels, 0, 6, 0, 0, 4);
        // The count covers the whole function table, so a GL call of a new kind would show up in
        // the counter as well. The block ends before the timed loop, and the check ends with it.
        for (int index = 0; index < kGLFunctionCount; ++index)
            glCallsPerDraw += calls.Count(static_cast<GLFunctionIndex>(index));
    }
    for (auto _ : state)
    {
        for (int i = 0; i < kDraws; ++i)
            vbo->DrawVBO(channels, 0, 6, 0, 0, 4);
        GL().glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    state.counters["gl_calls_per_draw"] = glCallsPerDraw;
    device.DeleteVBO(vbo);
    device.DeleteTexture(textureID);
    GpuProgram* none[kShaderTypeCount] = {};
    const GpuProgramParameters* noParams[kShaderTypeCount] = {};
    const uint8_t* noBuffers[kShaderTypeCount] = {};
    // The program is taken off the device before it is destroyed, so the device is not left with a
    // current program that no longer exists. The parameter record and the value block are let go
    // at the same time, while they are still in scope.
    device.SetShadersThreadable(none, noParams, noBuffers);
    device.DestroyGpuProgram(program);
}
// The draw pair is read by its medians: the machine is shared, so a warm-up and five
// repetitions keep one busy moment from deciding the ratio.
void SteadyDrawReading(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMicrosecond)->MinWarmUpTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_VBODraws_Device)->Apply(SteadyDrawReading);

// The same GL calls per draw as the device's: both buffers bound, the attribute pointers,
// the matrix, the draw.
void BM_VBODraws_RawGL(benchmark::State& state)
{
    GLTestContext context;
    if (!CreateBenchmarkContext(state, context, 1, 1))
        return;
    const GLFunctions& gl = GL();
    // The loop below feeds positions through attribute 0 and texture coordinates through attribute
    // 3, so the linked program has to have _glesVertex and _glesMultiTexCoord0 at these locations.
    const GLuint program =
        CompileRawProgram("attribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord0;\n"
                          "uniform mat4 mvp;\nvarying vec2 uv;\n"
                          "void main() { gl_Position = mvp * _glesVertex; uv = "
                          "_glesMultiTexCoord0.xy; }\n",
                          "precision mediump float;\nuniform sampler2D tex;\nvarying vec2 uv;\n"
                          "void main() { gl_FragColor = texture2D(tex, uv); }\n");
    gl.glUseProgram(program);
    const GLint mvp = gl.glGetUniformLocation(program, "mvp");
    // The sampler uniform is never set: GL starts uniforms at 0, which is the unit that is active
    // by default, and MakeTexture leaves its texture bound there.
    const GLuint texture = MakeTexture();
    GLuint buffers[2] = {};
    gl.glGenBuffers(2, buffers);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl.glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kQuadIndices), kQuadIndices, GL_STATIC_DRAW);
    // The enabled arrays do not change between draws, so they are set once and stay out of the
    // timed loop.
    gl.glEnableVertexAttribArray(0);
    gl.glEnableVertexAttribArray(3);
    Matrix4x4f matrix;
    matrix.SetOrtho(0, 1, 0, 1, 0.1f, 100.0f);
    for (auto _ : state)
    {
        for (int i = 0; i < kDraws; ++i)
        {
            // These binds repeat what is already bound after the first pass. They must stay,
            // because the loop has to issue the same calls as the device for the ratio to mean
            // anything.
            gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
            gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            // The pointer call records whichever array buffer is bound at that moment, so the bind
            // has to come first. With a buffer bound, the last argument is a byte offset: 0 for
            // the position and 12 for uv.
            gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
            gl.glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 20,
                                     reinterpret_cast<const void*>(uintptr_t(12)));
            gl.glUniformMatrix4fv(mvp, 1, GL_FALSE, matrix.GetPtr());
            gl.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        gl.glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    gl.glDeleteBuffers(2, buffers);
    gl.glDeleteTextures(1, &texture);
    gl.glDeleteProgram(program);
}
BENCHMARK(BM_VBODraws_RawGL)->Apply(SteadyDrawReading);

void BM_RedundantStateCalls(benchmark::State& state)
{
    DeviceScope scope(state, 1, 1);
    if (!scope.Ok())
        return;
    GfxDeviceGLES20& device = scope.Device();
    GfxBlendStateDesc blendDesc;
    blendDesc.srcBlend = blendDesc.srcBlendAlpha = 5;
    blendDesc.dstBlend = blendDesc.dstBlendAlpha = 10;
    GfxDepthStateDesc depthDesc;
    depthDesc.depthFunc = 4;
    GfxStencilStateDesc stencilDesc;
    stencilDesc.stencilEnable = true;
    const DeviceBlendState* blend = device.CreateBlendState(blendDesc);
    const DeviceDepthState* depth = device.CreateDepthState(depthDesc);
    const DeviceStencilState* stencil = device.CreateStencilState(stencilDesc);
    const DeviceRasterState* raster = device.CreateRasterState(GfxRasterStateDesc{});
    const TextureID textureID = CreateTextureID();
    GetTextureIDHashMap().Register(textureID, MakeTexture());
    // Six settings with the same arguments at each call, so a repeat gives the device nothing new
    // to pass on. kSettings has to match the number of calls in this lambda.
    const auto setAll = [&]
    {
        device.SetBlendState(blend, 0.5f);
        device.SetDepthState(depth);
        device.SetStencilState(stencil, 1);
        device.SetRasterState(raster);
        device.SetTexture(kShaderFragment, 0, 0, textureID, 2, INFINITY);
        device.SetScissorRect(0, 0, 1, 1);
    };
    // This first call brings the device to the wanted state. It runs before the counter starts, so
    // GL calls it needs are not taken for redundant ones.
    setAll();
    // Here the check stays on through the timed loop, unlike in the draw benchmark. Its cost comes
    // with GL calls, and the loop is meant to make none.
    ScopedGLCallCheck calls;
    constexpr int kSettings = 6;
    for (auto _ : state)
    {
        // The division rounds down: 10,000 / 6 gives 1,666 rounds, which is 9,996 settings an
        // iteration.
        for (int i = 0; i < kRedundantCalls / kSettings; ++i)
            setAll();
        // Makes the compiler treat memory as read and changed here, so the repeated stores cannot
        // be merged across iterations.
        benchmark::ClobberMemory();
    }
    int glCalls = 0;
    for (int index = 0; index < kGLFunctionCount; ++index)
        glCalls += calls.Count(static_cast<GLFunctionIndex>(index));
    // Uses the same rounded number of rounds as the loop, so the total is the settings really
    // made, not 10,000 an iteration.
    const int64_t settings = state.iterations() * (kRedundantCalls / kSettings) * kSettings;
    state.SetItemsProcessed(settings);
    state.counters["gl_calls"] = glCalls;
    // A rate that is inverted gives time per setting. The stored value is in seconds, so 5 ns is
    // held as 5e-9.
    state.counters["ns_per_call"] =
        benchmark::Counter(double(settings), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    device.DeleteTexture(textureID);
}
BENCHMARK(BM_RedundantStateCalls)->Unit(benchmark::kMicrosecond);

// Position is at byte 0, color at 12 and uv at 16. DrawSprites writes this struct straight into
// chunk memory that was requested with kSpriteChannels, so the fields have to follow the layout of
// those channels.
struct SpriteVertex
{
    float position[3];
    uint8_t color[4];
    float uv[2];
};
constexpr uint32_t kSpriteChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// Padding or a new field would shift each vertex after the first in a chunk; this stops the build
// instead.
static_assert(sizeof(SpriteVertex) == 24);

// Writes four vertices, starting at the corner (x, y) and going around the square. Size 32 at (37,
// 53) gives (37, 53), (69, 53), (69, 85) and (37, 85). The caller provides room for all four.
void WriteSprite(SpriteVertex* out, float x, float y, float size, uint8_t alpha)
{
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int c = 0; c < 4; ++c)
    {
        out[c] = SpriteVertex{{x + corners[c][0] * size, y + corners[c][1] * size, -1.0f},
                              {255, 128, 64, alpha},
                              {corners[c][0], corners[c][1]}};
    }
}

// Texture coordinates are written into the chunk but not bound here, so they add to the bytes
// moved and not to the shading. The raw fill program likewise reads only position and color.
VertexChannelMap SpriteChannels()
{
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelColor, 2);
    return channels;
}

void SetBlending(GfxDeviceGLES20& device)
{
    GfxBlendStateDesc desc;
    desc.srcBlend = desc.srcBlendAlpha = 5;
    desc.dstBlend = desc.dstBlendAlpha = 10;
    device.SetBlendState(device.CreateBlendState(desc), 0.0f);
}

// Sprites drawn in chunks of `perChunk`, all of the frame's sprites from one buffer.
void DrawSprites(GfxDeviceGLES20& device, DynamicGLES2VBO& dynamic, int sprites, int perChunk, float size,
                 int width, int height)
{
    // The order within a pass is fixed: acquire a chunk, write its vertices, commit the number
    // written, then draw, since DrawLastChunk works on the chunk committed last.
    const VertexChannelMap channels = SpriteChannels();
    for (int first = 0; first < sprites; first += perChunk)
    {
        // The last chunk takes what is left: 1,000 sprites in chunks of 300 would give 300, 300,
        // 300 and 100. perChunk has to be positive or the loop would not advance.
        const int count = std::min(perChunk, sprites - first);
        void* vertices = nullptr;
        void* indices = nullptr;
        // Room is asked for four vertices a sprite and no indices, because quads are drawn from
        // their vertices alone. If no chunk can be had, the rest of the frame's sprites are left
        // out.
        if (!dynamic.AcquireChunk(kSpriteChannels, uint32_t(count) * 4, 0, kDrawQuads, &vertices, &indices))
            return;
        auto* out = static_cast<SpriteVertex*>(vertices);
        for (int i = 0; i < count; ++i)
        {
            // The position depends on the sprite's number in the frame, not in its chunk, so the
            // picture is the same for any chunk size. At 640 x 1136 and size 32 the moduli are 609
            // and 1105: sprite 100 lands at (46, 880), and x never exceeds 608, which keeps
            // sprites inside. The size must not exceed the width or height, or a modulus could
            // reach zero.
            const int n = first + i;
            WriteSprite(out + 4 * i, float((n * 37) % (width - int(size) + 1)),
                        float((n * 53) % (height - int(size) + 1)), size, 128);
        }
        dynamic.CommitChunk(uint32_t(count) * 4, 0);
        dynamic.DrawLastChunk(channels);
    }
    (void)device;
}

// The values map onto two capability flags: client arrays turn on
// useClientArraysForSmallDynamicData, orphaning rings turn on avoidBufferSubData, and plain rings
// leave both off.
enum class SpriteBuffers
{
    kClientArrays,
    kRings,
    // Rings whose writes re-specify the buffer (avoidBufferSubData), so a write never waits
    // for a draw still reading the buffer.
    kOrphaningRings,
};

void BM_SpriteQuads(benchmark::State& state, SpriteBuffers buffers)
{
    DeviceScope scope(state, 1, 1);
    if (!scope.Ok())
        return;
    GfxDeviceGLES20& device = scope.Device();
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    // All three flags are assigned on each run, so a run does not inherit the choice of the one
    // before it. They are set before the dynamic buffer is constructed, so it cannot see the old
    // values.
    gles.useClientArraysForSmallDynamicData = buffers == SpriteBuffers::kClientArrays;
    gles.avoidBufferSubData = buffers == SpriteBuffers::kOrphaningRings;
    gles.useLargeDynamicPools = false;
    // A buffer of the benchmark's own, apart from the device's. Being declared after scope, it is
    // destroyed first, while the device and the context still exist.
    DynamicGLES2VBO dynamic;
    SetBlending(device);
    // The argument is the number of sprites in a chunk: 1 gives 1,000 chunks and draws a frame,
    // 1,000 gives one of each.
    const int perChunk = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        DrawSprites(device, dynamic, kSprites, perChunk, 1.0f, 1, 1);
        GL().glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK_CAPTURE(BM_SpriteQuads, ClientArrays, SpriteBuffers::kClientArrays)
    ->Arg(1)
    ->Arg(kSprites)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SpriteQuads, Rings, SpriteBuffers::kRings)
    ->Arg(1)
    ->Arg(kSprites)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SpriteQuads, OrphaningRings, SpriteBuffers::kOrphaningRings)
    ->Arg(1)
    ->Arg(kSprites)
    ->Unit(benchmark::kMicrosecond);

void BM_Fill_Device(benchmark::State& state)
{
    DeviceScope scope(state, kFillWidth, kFillHeight);
    if (!scope.Ok())
        return;
    GfxDeviceGLES20& device = scope.Device();
    SetBlending(device);
    DynamicGLES2VBO& dynamic = device.GetDynamicGLES2VBO();
    for (auto _ : state)
    {
        // All 4,000 sprites go into one chunk of 16,000 vertices, to compare with the single raw
        // draw. They cover 4,096,000 pixels on a surface of 727,040, so a pixel is blended about
        // 5.6 times on average.
        DrawSprites(device, dynamic, kFillSprites, kFillSprites, 32.0f, kFillWidth, kFillHeight);
        GL().glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kFillSprites);
}
BENCHMARK(BM_Fill_Device)->Unit(benchmark::kMillisecond);

void BM_Fill_RawGL(benchmark::State& state)
{
    GLTestContext context;
    if (!CreateBenchmarkContext(state, context, kFillWidth, kFillHeight))
        return;
    const GLFunctions& gl = GL();
    const GLuint program =
        CompileRawProgram("attribute vec4 _glesVertex;\nattribute vec4 _glesColor;\n"
                          "uniform mat4 mvp;\nvarying lowp vec4 color;\n"
                          "void main() { gl_Position = mvp * _glesVertex; color = _glesColor; }\n",
                          "varying lowp vec4 color;\nvoid main() { gl_FragColor = color; }\n");
    gl.glUseProgram(program);
    Matrix4x4f matrix;
    matrix.SetOrtho(0.0f, float(kFillWidth), 0.0f, float(kFillHeight), 0.1f, 100.0f);
    // A uniform keeps its value in the program, so the matrix is sent once and not in each frame.
    gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "mvp"), 1, GL_FALSE, matrix.GetPtr());
    std::vector<SpriteVertex> vertices(size_t(kFillSprites) * 4);
    std::vector<uint16_t> indices(size_t(kFillSprites) * 6);
    for (int n = 0; n < kFillSprites; ++n)
    {
        // 640 - 31 is 609, the same modulus as width - size + 1 in DrawSprites. The two formulas
        // have to stay equal, or the benchmarks would fill different pixels.
        WriteSprite(&vertices[size_t(n) * 4], float((n * 37) % (kFillWidth - 31)),
                    float((n * 53) % (kFillHeight - 31)), 32.0f, 128);
        // The last sprite starts at vertex 3,999 * 4 = 15,996, so its indices end at 15,999 and
        // fit in 16 bits. More than 16,384 sprites would not fit.
        const auto v = static_cast<uint16_t>(n * 4);
        // Two triangles that share the diagonal from corner 0 to corner 2. Sprite 1 has v = 4 and
        // gives 5, 6, 4 and 6, 7, 4.
        const uint16_t quad[6] = {uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3), v};
        std::memcpy(&indices[size_t(n) * 6], quad, sizeof(quad));
    }
    // The vertices are rewritten every frame, as the dynamic buffer's are.
    FillQuadsEachFrame(state, vertices.data(), vertices.size() * sizeof(SpriteVertex), sizeof(SpriteVertex),
                       indices, kFillWidth, kFillHeight);
    state.SetItemsProcessed(state.iterations() * kFillSprites);
    gl.glDeleteProgram(program);
}
BENCHMARK(BM_Fill_RawGL)->Unit(benchmark::kMillisecond);

// A 2048 x 2048 chain of 12 levels of 4-byte pixels, largest level first, not all zeros.
std::vector<uint8_t> MakeChain()
{
    // The levels are packed without gaps, four times fewer pixels at each step, for 22,369,620
    // bytes in all. The upload loops depend on this packing.
    size_t bytes = 0;
    for (int level = 0; level < kChainLevels; ++level)
        bytes += size_t(kChainSize >> level) * size_t(kChainSize >> level) * 4;
    std::vector<uint8_t> chain(bytes);
    // i * 7 alone would repeat every 256 bytes; the shifted term adds one for each 4,096 bytes.
    // Byte 0 is 0, and byte 4,096 is 28,672 + 1, which is 1 in eight bits.
    for (size_t i = 0; i < bytes; ++i)
        chain[i] = uint8_t(i * 7 + (i >> 12));
    return chain;
}

void BM_UploadChain_Device(benchmark::State& state, TextureFormat format)
{
    DeviceScope scope(state, 1, 1);
    if (!scope.Ok())
        return;
    GfxDeviceGLES20& device = scope.Device();
    const std::vector<uint8_t> chain = MakeChain();
    const TextureID texture = CreateTextureID();
    for (auto _ : state)
    {
        // The same texture ID is uploaded in each iteration, so after the first one the upload
        // replaces an existing texture, as in the raw loop.
        device.UploadTexture2D(texture, 2, chain.data(), chain.size(), kChainSize, kChainSize, format,
                               kChainLevels, 0, 0, 0, 0);
        GL().glFinish();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(chain.size()));
    device.DeleteTexture(texture);
}
BENCHMARK_CAPTURE(BM_UploadChain_Device, RGBA32, kTexFormatRGBA32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UploadChain_Device, ARGB32, kTexFormatARGB32)->Unit(benchmark::kMillisecond);

// The same chain by hand: for ARGB32 each level goes through the blitter into RGBA32 first.
void BM_UploadChain_RawGL(benchmark::State& state, TextureFormat format)
{
    GLTestContext context;
    if (!CreateBenchmarkContext(state, context, 1, 1))
        return;
    const GLFunctions& gl = GL();
    const std::vector<uint8_t> chain = MakeChain();
    // Sized for the largest level and reused for the smaller ones, so no allocation falls inside
    // the timing.
    std::vector<uint8_t> converted(size_t(kChainSize) * kChainSize * 4);
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state)
    {
        const uint8_t* level = chain.data();
        for (int index = 0; index < kChainLevels; ++index)
        {
            const int size = kChainSize >> index;
            const uint8_t* pixels = level;
            if (format != kTexFormatRGBA32)
            {
                // The destination comes first and the source second. The cast is there because
                // ImageReference takes a writable pointer; the chain is meant only to be read,
                // since later iterations upload it again.
                BlitImage(ImageReference(size, size, size * 4, kTexFormatRGBA32, converted.data()),
                          ImageReference(size, size, size * 4, format, const_cast<uint8_t*>(level)), 0);
                pixels = converted.data();
            }
            gl.glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            // Advances by the unconverted level's size, which equals the converted one because
            // both formats have 4 bytes a pixel. Level 1 starts at byte 16,777,216, and the last
            // step ends exactly at the end of the chain.
            level += size_t(size) * size_t(size) * 4;
        }
        gl.glFinish();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(chain.size()));
    gl.glDeleteTextures(1, &texture);
}
BENCHMARK_CAPTURE(BM_UploadChain_RawGL, RGBA32, kTexFormatRGBA32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UploadChain_RawGL, ARGB32, kTexFormatARGB32)->Unit(benchmark::kMillisecond);

enum class Readback
{
    // The image's width: the driver reads straight into it.
    kDirect,
    // One pixel narrower than the image: through the RGBA32 buffer and the blitter.
    kThroughBuffer,
    // glReadPixels(GL_RGBA) of the whole framebuffer the device bound.
    kRawGL,
};

void BM_ReadbackImage(benchmark::State& state, Readback path)
{
    DeviceScope scope(state, 1, 1);
    if (!scope.Ok())
        return;
    GfxDeviceGLES20& device = scope.Device();
    // The target has the full 640 x 1136 size by itself, so a 1 x 1 context is enough for this
    // benchmark.
    RenderSurfaceHandle target = device.CreateRenderColorSurface(CreateTextureID(), kFillWidth, kFillHeight,
                                                                 1, 0, 2, kRTFormatARGB32, 0);
    device.SetRenderTargets(1, &target, nullptr, 0, -1);
    device.Clear(kGfxClearColor, ColorRGBAf{0.25f, 0.5f, 0.75f, 1.0f}, 1.0f, 0);
    std::vector<uint8_t> pixels(size_t(kFillWidth) * kFillHeight * 4);
    ImageReference image(kFillWidth, kFillHeight, kFillWidth * 4, kTexFormatRGBA32, pixels.data());
    // 639 instead of 640 is enough to leave the direct path, while the amount of data stays almost
    // the same and the times remain comparable.
    const int width = path == Readback::kThroughBuffer ? kFillWidth - 1 : kFillWidth;
    // Binds the target, as every read does.
    device.ReadbackImage(image, 0, 0, width, kFillHeight, 0, 0);
    for (auto _ : state)
    {
        // The raw read names no framebuffer: it takes the one left bound by the ReadbackImage call
        // before the loop. Without that call it could read a different surface.
        if (path == Readback::kRawGL)
            GL().glReadPixels(0, 0, kFillWidth, kFillHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        else
            device.ReadbackImage(image, 0, 0, width, kFillHeight, 0, 0);
        benchmark::DoNotOptimize(pixels.data());
    }
    // Counts the pixels really read, so the narrower path is credited with 639 columns and not
    // 640.
    state.SetBytesProcessed(state.iterations() * int64_t(width) * kFillHeight * 4);
    RenderSurfaceHandle back = device.GetBackBufferColorSurface();
    // The back buffer is made the target again first, so the surface is not destroyed while it is
    // still being rendered to.
    device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, -1);
    device.DestroyRenderSurface(target);
}
BENCHMARK_CAPTURE(BM_ReadbackImage, Direct, Readback::kDirect)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadbackImage, ThroughBuffer, Readback::kThroughBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadbackImage, RawGL, Readback::kRawGL)->Unit(benchmark::kMillisecond);

// Per frame: a quad into a 64 x 64 target, then one into the back buffer.
void BM_TargetSwitchAndDraw(benchmark::State& state)
{
    DeviceScope scope(state, 64, 64);
    if (!scope.Ok())
        return;
    GfxDeviceGLES20& device = scope.Device();
    RenderSurfaceHandle target =
        device.CreateRenderColorSurface(CreateTextureID(), 64, 64, 1, 0, 2, kRTFormatARGB32, 0);
    RenderSurfaceHandle back = device.GetBackBufferColorSurface();
    RenderSurfaceHandle backDepth = device.GetBackBufferDepthSurface();
    // The quad covers 64 x 64 units. The target and the back buffer both have that size, so one
    // projection fits both and the quad fills either of them.
    const auto quad = [&device]
    {
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
        for (const auto& corner : corners)
        {
            device.ImmediateColor(1.0f, 0.5f, 0.25f, 1.0f);
            device.ImmediateVertex(corner[0], corner[1], -1.0f);
        }
        device.ImmediateEnd();
    };
    const auto frame = [&]
    {
        device.SetRenderTargets(1, &target, nullptr, 0, -1);
        // Set once a frame, before the first quad; the second quad draws with the same combiners
        // after the switch.
        device.SetTextureCombinersThreadable(TextureCombiners{}, nullptr, nullptr);
        quad();
        device.SetRenderTargets(1, &back, backDepth, 0, -1);
        quad();
        GL().glFinish();
    };
    // The first frame may create framebuffers and other lasting objects, so it runs before both
    // the count and the timing.
    frame();
    int framebuffersMade = 0;
    int bindsPerFrame = 0;
    {
        // Counted over later frames, outside the timing.
        constexpr int kCountedFrames = 10;
        ScopedGLCallCheck calls;
        for (int i = 0; i < kCountedFrames; ++i)
            frame();
        framebuffersMade = calls.Count(kGLFunction_glGenFramebuffers);
        // An integer division: 20 binds over the 10 frames give 2, and a remainder below 10 is
        // dropped, so a stray extra bind does not show.
        bindsPerFrame = calls.Count(kGLFunction_glBindFramebuffer) / kCountedFrames;
    }
    for (auto _ : state)
        frame();
    state.SetItemsProcessed(state.iterations());
    state.counters["framebuffers_made_after_first_frame"] = framebuffersMade;
    state.counters["framebuffer_binds_per_frame"] = bindsPerFrame;
    // The last frame ended on the back buffer, so the target is no longer bound when it is
    // destroyed.
    device.DestroyRenderSurface(target);
}
BENCHMARK(BM_TargetSwitchAndDraw)->Unit(benchmark::kMicrosecond);
} // namespace
