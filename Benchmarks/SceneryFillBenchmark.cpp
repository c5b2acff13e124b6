// The battle scenery's frame on a 1136 x 640 pbuffer of Mesa's llvmpipe through the OpenGL ES
// 3.0 device, beside a raw fill peer in the same run:
// - BM_SceneryFill_Battle: one frame of the scenery's scripts (the four texture scrollers, the
//   hanging drifters and their recycling chain, at game speed 1 and 60 frames a second) and
//   the game camera's render of the layers and drifters through the layer shader;
// - BM_SceneryFill_RawQuads: the same four layers as textured blended quads over the same
//   screen rectangles with textures of the same sizes, one program, after the same clear.
// Goal: the scenery at most 1.3 x the peer. Both end with glFinish, so the driver's fill is
// inside the time; the times are the wall clock's (llvmpipe fills on threads of its own).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkGLContext.h"
#include "Benchmarks/CameraDrawingHost.h"
#include "Benchmarks/MaterialDrawingDevice.h"
#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr int kWidth = 1136;
constexpr int kHeight = 640;
// The camera's size fitter on this screen: min(300, 512 x 640 / 1136); the view is 1024 units
// across.
constexpr float kHalfWidth = 512.0f;
constexpr float kHalfHeight = 512.0f * kHeight / kWidth;
// The battle layers, front to back: their world rectangles' centres and sizes, and the
// heights of their textures (1024 across).
struct Layer
{
    float y, width, height;
    int textureHeight;
};
constexpr Layer kLayers[] = {
    {-245.5f, 1024, 109, 128},
    {-109, 1024, 384, 512},
    {149, 1024, 302, 512},
    {127, 1024, 346, 512},
};

// This host has no input manager: no key ever goes down (the stage director asks every frame).
const ScriptingClassCalls kInput("VexelEngine.Input");
const ScriptingInternalCall kNoKeys[] = {
    kInput.Call("GetKeyDownInt", [](int32_t) -> MonoBoolean { return false; })};

std::string ReadFile(const char* path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct FillRuntime
{
    GLTestContext context;
    MonoClass* loops = nullptr;
    std::string error;
};

// The context, the device, the camera's scene and the managed runtime, started once; the loop
// class's Setup builds the battle scenery and the camera.
FillRuntime& Runtime()
{
    static FillRuntime* runtime = []
    {
        auto* r = new FillRuntime;
        static const EngineSubsystem* const rows[] = {&kScriptingRuntimeSubsystem, &kNamedObjectsSubsystem,
                                                      &kScriptClassesSubsystem, &kMeshesSubsystem};
        if (!StartGLES30CameraScene(r->context, kWidth, kHeight, rows, r->error))
            return r;
        if (!CreateScriptFrameManagers(true))
            abort();
        SetScriptFrameRate(60);
        AddCoreScriptBindings();
        AddGraphicsScriptBindings();
        AddScriptingInternalCalls(kNoKeys);
        if (!StartRuntimeWithScriptHost(VEXEL_SCENERY_BENCHMARK_DATA))
            abort();
        r->loops = GetMonoManager().FindClass("GameBenchmarks", "SceneryFillLoops");
        if (r->loops == nullptr)
            abort();
        const std::string shader = ReadFile(VEXEL_SCENERY_LAYER_SHADER_FILE);
        void* arguments[] = {NewScriptingString(shader.c_str())};
        InvokeScriptLoop(ScriptLoopMethod(r->loops, "Setup", 1), arguments);
        return r;
    }();
    return *runtime;
}

bool Ready(benchmark::State& state)
{
    FillRuntime& runtime = Runtime();
    if (runtime.loops != nullptr)
        return true;
    state.SkipWithError(runtime.error.c_str());
    return false;
}

int ActiveDrifters(MonoClass* loops)
{
    MonoObject* exception = nullptr;
    MonoObject* count =
        InvokeScriptingMethod(ScriptLoopMethod(loops, "ActiveDrifters", 0), nullptr, nullptr, &exception);
    if (exception != nullptr || count == nullptr)
        abort();
    return *static_cast<int*>(ScriptingObjectUnbox(count));
}

void BM_SceneryFill_Battle(benchmark::State& state)
{
    if (!Ready(state))
        return;
    FillRuntime& runtime = Runtime();
    MonoMethod* giveMaterials = ScriptLoopMethod(runtime.loops, "GiveSpritesTheirMaterial", 0);
    const auto frame = [&]
    {
        // A drifter the chain has just made gets its material outside the time.
        InvokeScriptLoop(giveMaterials, nullptr);
        const auto start = std::chrono::steady_clock::now();
        PumpScriptFrame();
        Renderer::ProcessPendingSceneUpdates();
        RenderScreenCameras();
        GL().glFinish();
        return Seconds(start);
    };
    // Two seconds of play first: the chain has filled its pool.
    for (int i = 0; i < 120; ++i)
        frame();
    GetGfxDevice()->GetFrameStats().ResetFrameCounters();
    frame();
    const int32_t draws = GetGfxDevice()->GetFrameStats().frame.drawCalls;
    for (auto _ : state)
        state.SetIterationTime(frame());
    state.counters["drifters"] = ActiveDrifters(runtime.loops);
    state.counters["draws"] = draws;
}
BENCHMARK(BM_SceneryFill_Battle)->UseManualTime()->Unit(benchmark::kMicrosecond);

const char kVertexShader[] =
    "#version 300 es\n"
    "uniform highp mat4 mvp;\n"
    "in highp vec4 _glesVertex;\nin highp vec4 _glesMultiTexCoord0;\n"
    "out highp vec2 uv;\n"
    "void main() { gl_Position = mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n";
const char kFragmentShader[] = "#version 300 es\n"
                               "uniform lowp sampler2D _MainTex;\nuniform lowp vec4 _Color;\n"
                               "in highp vec2 uv;\nout lowp vec4 _glesFragColor;\n"
                               "void main() { _glesFragColor = texture(_MainTex, uv) * _Color; }\n";

// The layer textures' texels as the scenery's are made: opaque below, fading over the top quarter.
std::vector<uint8_t> LayerTexels(int width, int height)
{
    std::vector<uint8_t> texels(size_t(width) * size_t(height) * 4);
    const int fade = height * 3 / 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* t = &texels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            t[0] = uint8_t(x);
            t[1] = uint8_t(y);
            t[2] = 128;
            t[3] = y < fade ? 255 : uint8_t(255 * (height - y) / (height - fade));
        }
    return texels;
}

void BM_SceneryFill_RawQuads(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const GLFunctions& gl = GL();
    GLuint program = gl.glCreateProgram();
    const GLuint vertex = CompileShaderText(gl, GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = CompileShaderText(gl, GL_FRAGMENT_SHADER, kFragmentShader);
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    gl.glBindAttribLocation(program, 0, "_glesVertex");
    gl.glBindAttribLocation(program, 1, "_glesMultiTexCoord0");
    gl.glLinkProgram(program);
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);

    // x, y, z, u, v per corner, the four layers back to front, as the camera sorts them.
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    GLuint textures[4] = {};
    gl.glGenTextures(4, textures);
    gl.glActiveTexture(GL_TEXTURE0);
    for (int i = 3; i >= 0; --i)
    {
        const Layer& layer = kLayers[i];
        const auto first = uint16_t(vertices.size() / 5);
        for (int corner = 0; corner < 4; ++corner)
        {
            const float u = float(corner % 2), v = float(corner / 2);
            vertices.insert(vertices.end(),
                            {(u - 0.5f) * layer.width, layer.y + (v - 0.5f) * layer.height, 0.0f, u, v});
        }
        for (int index : {0, 2, 1, 1, 2, 3})
            indices.push_back(uint16_t(first + index));
        const std::vector<uint8_t> texels = LayerTexels(1024, layer.textureHeight);
        gl.glBindTexture(GL_TEXTURE_2D, textures[i]);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, layer.textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        texels.data());
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    }
    GLuint buffers[2] = {};
    gl.glGenBuffers(2, buffers);
    GLuint vertexArray = 0;
    gl.ext.genVertexArrays(1, &vertexArray);
    gl.ext.bindVertexArray(vertexArray);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                    GL_STATIC_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                             reinterpret_cast<const void*>(3 * sizeof(float)));
    gl.glUseProgram(program);
    gl.glUniform1i(gl.glGetUniformLocation(program, "_MainTex"), 0);
    gl.glUniform4f(gl.glGetUniformLocation(program, "_Color"), 1, 1, 1, 1);
    // The camera's orthographic view: world x -512..512, y -288.45..288.45.
    const float mvp[16] = {1.0f / kHalfWidth, 0, 0, 0, 0, 1.0f / kHalfHeight, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "mvp"), 1, GL_FALSE, mvp);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glViewport(0, 0, kWidth, kHeight);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_CULL_FACE);
    gl.glDepthMask(GL_FALSE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glClearColor(0.45f, 0.7f, 0.9f, 1.0f);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < 4; ++i)
        {
            gl.glBindTexture(GL_TEXTURE_2D, textures[3 - i]);
            gl.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT,
                              reinterpret_cast<const void*>(uintptr_t(i) * 6 * sizeof(uint16_t)));
        }
        gl.glFinish();
        state.SetIterationTime(Seconds(start));
    }
    gl.ext.bindVertexArray(0);
    gl.ext.deleteVertexArrays(1, &vertexArray);
    gl.glDeleteBuffers(2, buffers);
    gl.glDeleteTextures(4, textures);
    gl.glDeleteProgram(program);
    gl.glDepthMask(GL_TRUE);
}
BENCHMARK(BM_SceneryFill_RawQuads)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
