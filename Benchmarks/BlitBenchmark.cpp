// A full-screen blit on the OpenGL ES 2.0 device on llvmpipe, 640 x 1136: BM_Blit draws pass 0
// of a copy material over the back buffer with DrawBlit from a render texture of that size;
// BM_RawQuad draws the same program's text by hand, bound with glUseProgram, over a texture
// of that size as one four-vertex strip. Both are timed around glFinish (goal: BM_Blit at most
// 1.1 x BM_RawQuad).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Camera/RenderPaths/Blit.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"

#include "MaterialDrawingDevice.h"

namespace
{
// Compares a material blit made through the engine with a hand-written OpenGL quad of the same
// size. The two share the attribute declarations and the whole fragment stage, so the pixel work
// matches and the difference is mostly the engine's own cost per draw. Each benchmark makes its
// own context, prepares everything before its loop, then times a single draw up to the end of
// glFinish and reports that as manual time.
constexpr int kWidth = 640;
constexpr int kHeight = 1136;

// Only the declarations are shared; each side appends its own main, since the engine's positions
// go through a matrix and the raw ones do not.
const char* const kVertexText = "attribute highp vec4 _glesVertex;\n"
                                "attribute mediump vec4 _glesMultiTexCoord0;\n"
                                "varying mediump vec2 xlv_TEXCOORD0;\n";
const char* const kFragmentText = "uniform sampler2D _MainTex;\nvarying mediump vec2 xlv_TEXCOORD0;\n"
                                  "void main() { gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0); }\n";

// Wraps the shared text in a compiled-shader asset. Both stages sit in the "vp" program, separated
// by the VERTEX and FRAGMENT conditionals, and the "fp" program carries only its header. The line
// breaks around each # directive are required, because a GLSL directive must stand on a line of
// its own.
std::string CopyShader()
{
    return std::string("Shader \"Copy\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} }\n"
                       "SubShader { Pass { ZTest Always Cull Off ZWrite Off\n"
                       "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
                       "uniform highp mat4 glstate_matrix_mvp;\n") +
           kVertexText +
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = "
           "_glesMultiTexCoord0.xy; }\n#endif\n#ifdef FRAGMENT\n" +
           kFragmentText +
           "#endif\" } }\nProgram \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } }\nFallback Off }";
}

constexpr const EngineSubsystem* kBlitBenchmarkRows[] = {&kTexturesSubsystem, &kShaderAssetsSubsystem};

// Passed to StartSceneRuntime so that BM_Blit can create a RenderTexture by its class ID.
void InstallClasses()
{
    InstallClassImplementation(ClassID::RenderTexture, LabelConstructedClass<RenderTexture>());
}

void BM_Blit(benchmark::State& state)
{
    // The runtime and the built-in resources belong to the process, while this function may be
    // entered several times, so a static guards their start.
    static const bool started = []
    {
        StartSceneRuntime(kBlitBenchmarkRows, &InstallClasses);
        CreateBuiltinResourceTables();
        return true;
    }();
    (void)started;
    GLTestContext context;
    if (!CreateBenchmarkContext(state, context, kWidth, kHeight))
        return;
    // Declared after the context and therefore destroyed before it, so the device can still reach
    // GL while it shuts down.
    MaterialDrawingDevice drawing;
    GfxDevice* device = &drawing.Device();
    auto* shader =
        static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript(core::string(CopyShader().c_str()));
    Material* material = Material::CreateMaterial(shader, 0);
    auto* source = static_cast<RenderTexture*>(
        CreateObjectOfClass(ClassID::RenderTexture, 0, kMemTexture, kCreateObjectDefault));
    source->Reset();
    source->SetWidth(kWidth);
    source->SetHeight(kHeight);
    source->SetDepthFormat(0);
    source->PostLoad(kPostLoadCreatedAtRunTime);
    if (!shader->IsSupported() || !source->Create())
        state.SkipWithError("the copy shader or the render texture cannot be made");
    device->BeginFrame();
    device->SetViewport(0, 0, kWidth, kHeight);
    for (auto _ : state)
    {
        // The clock covers DrawBlit and the wait. Without glFinish the driver could return with
        // the drawing still queued, and only the submission would be measured.
        const auto start = std::chrono::steady_clock::now();
        DrawBlit(source, nullptr, *material, 0, true);
        GL().glFinish();
        state.SetIterationTime(Seconds(start));
    }
    device->EndFrame();
    // Clears the active render texture before source is deleted, so that it cannot be left
    // pointing at a dead object. The deletions come while the device and context still exist, and
    // the material goes before the shader it was made from.
    RenderTexture::SetActive(nullptr);
    DeleteObject(source);
    DeleteObject(material);
    DeleteObject(shader);
}
BENCHMARK(BM_Blit)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RawQuad(benchmark::State& state)
{
    GLTestContext context;
    if (!CreateBenchmarkContext(state, context, kWidth, kHeight))
        return;
    const GLFunctions& gl = GL();
    const GLuint program = gl.glCreateProgram();
    // Maps the unit square to clip space without a matrix: corner (1, 0) becomes (1 x 2 - 1, 0 x 2
    // - 1) = (1, -1).
    const GLuint vertex = CompileShaderText(
        gl, GL_VERTEX_SHADER,
        std::string(kVertexText) +
            "void main() { gl_Position = vec4(_glesVertex.xy * 2.0 - 1.0, 0.0, 1.0); xlv_TEXCOORD0 = "
            "_glesMultiTexCoord0.xy; }\n");
    const GLuint fragment = CompileShaderText(gl, GL_FRAGMENT_SHADER, kFragmentText);
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    // Attribute locations take effect at link time, so both are bound before glLinkProgram; the
    // pointer calls below rely on 0 and 1.
    gl.glBindAttribLocation(program, 0, "_glesVertex");
    gl.glBindAttribLocation(program, 1, "_glesMultiTexCoord0");
    gl.glLinkProgram(program);
    // 640 x 1136 x 4 = 2,908,160 bytes of uniform grey. The first factor is widened to size_t, so
    // the product is computed in that type.
    std::vector<uint8_t> texels(size_t(kWidth) * kHeight * 4, 128);
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps. ES 2.0 also
    // demands clamping for sizes that are not powers of two. Without these three settings the
    // texture would be incomplete and sample as black.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    gl.glUseProgram(program);
    // glUniform1i writes to the program in use, so it has to follow glUseProgram. The value is
    // texture unit 0, where the texture is bound.
    gl.glUniform1i(gl.glGetUniformLocation(program, "_MainTex"), 0);
    gl.glViewport(0, 0, kWidth, kHeight);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_BLEND);
    // Four vertices of x, y, u, v in strip order. At 16 bytes a vertex, the texture coordinates
    // begin two floats in. No buffer object is bound, so GL reads this memory at each draw; being
    // static, it stays valid throughout.
    static const float kCorners[] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1};
    gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, kCorners);
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, kCorners + 2);
    gl.glEnableVertexAttribArray(0);
    gl.glEnableVertexAttribArray(1);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl.glFinish();
        state.SetIterationTime(Seconds(start));
    }
    gl.glDeleteTextures(1, &texture);
    // A shader that is still attached is only marked for deletion here and goes when the program
    // does.
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    gl.glDeleteProgram(program);
}
BENCHMARK(BM_RawQuad)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
