// The UI kit's draw batch on the OpenGL ES 3.0 device (Mesa's llvmpipe, a 1280 x 720 surface)
// beside raw GL doing the same work, in one run:
// - UploadGeometry of 16,000 vertices into the batch's existing mesh, then the mesh's vertex
//   buffer brought up to date (what a changed panel costs), against a memcpy of the same
//   vertex bytes into a staging copy plus glBufferSubData into one buffer (goal: at most
//   1.3 x);
// - a panel's refill of one batch from 200 widgets of 36 vertices each, with its upload,
//   against Array.Copy of the same geometry into the batch's lists plus the same upload
//   (goal: at most 4 x; the upload itself stands against raw GL above);
// - one batch of 2,000 blended 32 x 32 quads drawn by a camera that clears the view (every
//   frame), against a raw clear and draw of the same vertices and indices in one buffer with
//   the same program text and blend state (goal: at most 1.2 x).
// Every timed part ends with glFinish, so the driver's work is inside the time; the times are
// the wall clock's (the driver works on threads of its own).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkGLContext.h"
#include "Benchmarks/CameraDrawingHost.h"
#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kUploadVertices = 16000;
constexpr int kDrawQuads = 2000;
// Position, colour and uv: 12 + 4 + 8 bytes a vertex.
constexpr size_t kVertexBytes = 24;
constexpr uint32_t kChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

std::string ReadFile(const char* path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The context, the device and the managed runtime with the kit's default shader in the shader
// name map, started once; the loop class's Setup builds the batches and the camera.
struct BatchRuntime
{
    GLTestContext context;
    ScriptingClassPtr loops = nullptr;
    Mesh* drawMesh = nullptr;
    Mesh* uploadMesh = nullptr;
    Mesh* refillMesh = nullptr;
    std::string error;
};

ScriptingObjectPtr CallLoop(ScriptingClassPtr loops, const char* name)
{
    MonoObject* exception = nullptr;
    MonoObject* result =
        InvokeScriptingMethod(ScriptLoopMethod(loops, name, 0), nullptr, nullptr, &exception);
    if (exception != nullptr)
    {
        // The exception's text, for the one who runs the benchmark.
        const core::string text = ScriptingObjectToText(exception);
        if (!text.empty())
            fprintf(stderr, "%s: %s\n", name, text.c_str());
        abort();
    }
    return result;
}

BatchRuntime& Runtime()
{
    static BatchRuntime* runtime = []
    {
        auto* r = new BatchRuntime;
        static const EngineSubsystem* const rows[] = {&kScriptingRuntimeSubsystem, &kNamedObjectsSubsystem,
                                                      &kScriptClassesSubsystem, &kMeshesSubsystem};
        if (!StartGLES30CameraScene(r->context, kWidth, kHeight, rows, r->error))
            return r;
        auto* mapper = static_cast<ScriptMapper*>(GetManagerPtrFromContext(kScriptMapperIndex));
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(ReadFile(VEXEL_UIKIT_DEFAULT_SHADER_FILE).c_str());
        if (!shader->IsSupported())
            abort();
        mapper->GetShaders().Add(shader->GetInstanceID(), "UIKit/Colored");
        if (GetManagerPtrFromContext(kPlayerSettingsIndex) == nullptr)
            SetManagerPtrInContext(
                kPlayerSettingsIndex,
                CreateObjectOfClass(ClassID::PlayerSettings, 0, kMemDefault, kCreateObjectDefault));
        // The time the panels' late pass reads.
        if (GetManagerPtrFromContext(kTimeManagerIndex) == nullptr)
            SetManagerPtrInContext(kTimeManagerIndex, CreateObjectOfClass(ClassID::TimeManager, 0,
                                                                          kMemManager, kCreateObjectDefault));
        AddGraphicsScriptBindings();
        AddCoreScriptBindings();
        AddPlayerScriptBindings();
        if (!StartRuntimeWithScriptHost(VEXEL_BENCHMARK_DATA, "BenchmarkScripts.dll"))
            abort();
        r->loops = GetMonoManager().FindClass("VexelBenchmarks", "UIKitBatchLoops");
        if (r->loops == nullptr)
            abort();
        r->drawMesh = ScriptingObjectToNative<Mesh>(CallLoop(r->loops, "Setup"));
        r->uploadMesh = ScriptingObjectToNative<Mesh>(CallLoop(r->loops, "UploadMesh"));
        r->refillMesh = ScriptingObjectToNative<Mesh>(CallLoop(r->loops, "SetupRefill"));
        if (r->drawMesh == nullptr || r->uploadMesh == nullptr || r->refillMesh == nullptr)
            abort();
        Renderer::ProcessPendingSceneUpdates();
        return r;
    }();
    return *runtime;
}

bool Ready(benchmark::State& state)
{
    BatchRuntime& runtime = Runtime();
    if (runtime.loops != nullptr)
        return true;
    state.SkipWithError(runtime.error.c_str());
    return false;
}

void BM_BatchUpload_UploadGeometry(benchmark::State& state)
{
    if (!Ready(state))
        return;
    BatchRuntime& runtime = Runtime();
    MonoMethod* restore = ScriptLoopMethod(runtime.loops, "RestoreUpload", 0);
    MonoMethod* upload = ScriptLoopMethod(runtime.loops, "Upload", 0);
    for (auto _ : state)
    {
        InvokeScriptLoop(restore, nullptr);
        const auto start = std::chrono::steady_clock::now();
        InvokeScriptLoop(upload, nullptr);
        benchmark::DoNotOptimize(runtime.uploadMesh->GetVertexBuffer(kChannels));
        GL().glFinish();
        state.SetIterationTime(Seconds(start));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kUploadVertices * kVertexBytes));
}
BENCHMARK(BM_BatchUpload_UploadGeometry)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BatchUpload_RawGL(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const GLFunctions& gl = GL();
    const size_t bytes = kUploadVertices * kVertexBytes;
    std::vector<uint8_t> source(bytes, 1), staging(bytes);
    GLuint buffer = 0;
    gl.glGenBuffers(1, &buffer);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), source.data(), GL_DYNAMIC_DRAW);
    for (auto _ : state)
    {
        source[0] ^= 1;
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(staging.data(), source.data(), bytes);
        gl.glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), staging.data());
        gl.glFinish();
        state.SetIterationTime(Seconds(start));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glDeleteBuffers(1, &buffer);
}
BENCHMARK(BM_BatchUpload_RawGL)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One refill pass (the loop class's method of that name) and the mesh's vertex buffer brought
// up to date, to the driver's end.
void RunRefill(benchmark::State& state, const char* pass)
{
    if (!Ready(state))
        return;
    BatchRuntime& runtime = Runtime();
    MonoMethod* method = ScriptLoopMethod(runtime.loops, pass, 0);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        InvokeScriptLoop(method, nullptr);
        benchmark::DoNotOptimize(runtime.refillMesh->GetVertexBuffer(kChannels));
        GL().glFinish();
        state.SetIterationTime(Seconds(start));
    }
}
void BM_BatchRefill_Panel(benchmark::State& state)
{
    RunRefill(state, "Refill");
}
BENCHMARK(BM_BatchRefill_Panel)->UseManualTime()->Unit(benchmark::kMicrosecond);
void BM_BatchRefill_ArrayCopy(benchmark::State& state)
{
    RunRefill(state, "PeerRefill");
}
BENCHMARK(BM_BatchRefill_ArrayCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The red of the first quad's centre after the last draw: half of 255 over black when the
// quads were drawn and blended, so both draws are seen to do the same work.
void CountDrawnRed(benchmark::State& state)
{
    uint8_t pixel[4] = {};
    GL().glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    state.counters["drawn_red"] = pixel[0];
}

void BM_BatchDraw_Camera(benchmark::State& state)
{
    if (!Ready(state))
        return;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        RenderScreenCameras();
        GL().glFinish();
        state.SetIterationTime(Seconds(start));
    }
    CountDrawnRed(state);
}
BENCHMARK(BM_BatchDraw_Camera)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The kit's default program without its clip paths: the vertex colour times the texture.
const char kVertexShader[] = "#version 300 es\n"
                             "uniform highp mat4 glstate_matrix_mvp;\n"
                             "in highp vec4 _glesVertex;\nin lowp vec4 _glesColor;\n"
                             "in highp vec4 _glesMultiTexCoord0;\n"
                             "out lowp vec4 colour;\nout highp vec2 uv;\n"
                             "void main() { gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                             "colour = _glesColor; uv = _glesMultiTexCoord0.xy; }\n";
const char kFragmentShader[] = "#version 300 es\n"
                               "uniform lowp sampler2D _MainTex;\n"
                               "in lowp vec4 colour;\nin highp vec2 uv;\nout lowp vec4 _glesFragColor;\n"
                               "void main() { _glesFragColor = texture(_MainTex, uv) * colour; }\n";

GLuint Compile(const GLFunctions& gl, GLenum kind, const char* text)
{
    GLuint shader = gl.glCreateShader(kind);
    gl.glShaderSource(shader, 1, &text, nullptr);
    gl.glCompileShader(shader);
    return shader;
}

void BM_BatchDraw_RawGL(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const GLFunctions& gl = GL();
    // The batch's vertices as the mesh holds them: position, colour, uv interleaved.
    struct Vertex
    {
        float x, y, z;
        uint8_t r, g, b, a;
        float u, v;
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    for (int q = 0; q < kDrawQuads; ++q)
    {
        const float x = float(q % 40) * 32.0f, y = float(q / 40 % 20) * 32.0f;
        const uint16_t first = uint16_t(vertices.size());
        vertices.push_back({x, y, 0, 255, 128, 64, 128, 0, 0});
        vertices.push_back({x, y + 32, 0, 255, 128, 64, 128, 0, 1});
        vertices.push_back({x + 32, y + 32, 0, 255, 128, 64, 128, 1, 1});
        vertices.push_back({x + 32, y, 0, 255, 128, 64, 128, 1, 0});
        for (int i : {0, 1, 2, 2, 3, 0})
            indices.push_back(uint16_t(first + i));
    }
    GLuint program = gl.glCreateProgram();
    GLuint vs = Compile(gl, GL_VERTEX_SHADER, kVertexShader),
           fs = Compile(gl, GL_FRAGMENT_SHADER, kFragmentShader);
    gl.glAttachShader(program, vs);
    gl.glAttachShader(program, fs);
    gl.glBindAttribLocation(program, 0, "_glesVertex");
    gl.glBindAttribLocation(program, 1, "_glesColor");
    gl.glBindAttribLocation(program, 2, "_glesMultiTexCoord0");
    gl.glLinkProgram(program);
    GLuint objects[2] = {};
    gl.glGenBuffers(2, objects);
    GLuint vertexArray = 0;
    gl.ext.genVertexArrays(1, &vertexArray);
    gl.ext.bindVertexArray(vertexArray);
    gl.glBindBuffer(GL_ARRAY_BUFFER, objects[0]);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                    GL_STATIC_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, objects[1]);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
    gl.glEnableVertexAttribArray(2);
    gl.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
    GLuint texture = 0;
    std::vector<uint8_t> white(32 * 32 * 4, 255);
    gl.glGenTextures(1, &texture);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glUseProgram(program);
    gl.glUniform1i(gl.glGetUniformLocation(program, "_MainTex"), 0);
    // Pixel space over the view: x 0..1280, y 0..720.
    const float mvp[16] = {2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "glstate_matrix_mvp"), 1, GL_FALSE, mvp);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glViewport(0, 0, kWidth, kHeight);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_CULL_FACE);
    gl.glDepthMask(GL_FALSE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glClearColor(0, 0, 0, 1);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        gl.glFinish();
        state.SetIterationTime(Seconds(start));
    }
    CountDrawnRed(state);
    gl.ext.bindVertexArray(0);
    gl.ext.deleteVertexArrays(1, &vertexArray);
    gl.glDeleteBuffers(2, objects);
    gl.glDeleteTextures(1, &texture);
    gl.glDeleteProgram(program);
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
    gl.glDisable(GL_BLEND);
    gl.glDepthMask(GL_TRUE);
    gl.glUseProgram(0);
}
BENCHMARK(BM_BatchDraw_RawGL)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
