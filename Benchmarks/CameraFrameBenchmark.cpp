// One camera frame of 1,000 blended 32 x 32 sprites on the OpenGL ES 2.0 device on llvmpipe,
// 640 x 1136. BM_CameraFrame/N runs the render manager's screen cameras (cull, the forward
// loop, the draw batcher, the sprite renderers) over N sprite renderers of one sprite and
// one material; BM_RawGLES/N draws the same N quads by hand from one vertex buffer with the
// same program text. Both are timed around glFinish (goal: BM_CameraFrame at most 1.3 x
// BM_RawGLES). BM_CameraFrame also reports the draws per frame (goal: at most 8 for 1,000
// one-material sprites) and the engine's labelled allocations per steady frame (goal: 0) as
// "allocations"; "heap_allocations" adds the C heap requests, which on llvmpipe are the
// driver's own.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/Sprite.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"

#include "MaterialDrawingDevice.h"

namespace
{
// A row of 20 sprites of 32 fills the width of 640 exactly. The height holds 35 whole rows (1120),
// which leaves a strip of 16 with no sprite for the pixel check to read.
constexpr int kWidth = 640;
constexpr int kHeight = 1136;
// The side of a sprite in world units, which the camera below maps one to one to pixels.
constexpr float kSide = 32.0f;

// Declarations only: each benchmark appends its own main, since the engine's multiplies by a
// matrix and the raw one scales pixels. The names must match those used in both mains and in the
// attribute bindings.
const char* const kVertexBody = "uniform lowp vec4 _Color;\n"
                                "attribute highp vec4 _glesVertex;\n"
                                "attribute lowp vec4 _glesColor;\n"
                                "attribute mediump vec4 _glesMultiTexCoord0;\n"
                                "varying lowp vec4 xlv_COLOR;\n"
                                "varying mediump vec2 xlv_TEXCOORD0;\n";
// OpenGL ES 2.0 gives fragment floats no default precision, so each varying carries its own
// qualifier and the text needs no precision statement.
const char* const kFragmentText =
    "uniform sampler2D _MainTex;\nvarying lowp vec4 xlv_COLOR;\n"
    "varying mediump vec2 xlv_TEXCOORD0;\n"
    "void main() { gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR; }\n";

// Wraps the shared GLSL in shader source with one blended pass. Both stages sit in the "vp"
// program, split by the VERTEX and FRAGMENT conditionals, and "fp" holds just the "!!GLES" mark.
std::string SpriteShader()
{
    return std::string("Shader \"Sprite\" { Properties { _MainTex (\"T\", 2D) = \"white\" {}\n"
                       "_Color (\"Tint\", Color) = (1, 1, 1, 1) }\n"
                       "SubShader { Tags { \"Queue\"=\"Transparent\" } Cull Off Lighting Off ZWrite Off\n"
                       "Blend SrcAlpha OneMinusSrcAlpha\n"
                       "Pass { Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
                       "uniform highp mat4 glstate_matrix_mvp;\n") +
           kVertexBody +
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor * _Color;\n"
           "xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }\n#endif\n#ifdef FRAGMENT\n" +
           kFragmentText +
           "#endif\" } }\nProgram \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } }\nFallback Off }";
}

// The sprites' places: a grid over the screen, rows of 20.
Vector3f SpriteCentre(int i)
{
    // Sprite 0 is centred at (16, 16) and sprite 699 ends the grid. From 700 the row wraps to 0,
    // so with 1,000 sprites the last 300 lie over rows 0 to 14 and stay on the screen: sprite 999
    // has column 19, row 49 % 35 = 14, centre (624, 464).
    const int column = i % 20;
    const int row = (i / 20) % 35;
    return Vector3f(kSide * (float(column) + 0.5f), kSide * (float(row) + 0.5f), 0.0f);
}

// Starts the engine once per process. The library may call a benchmark function several times
// while it looks for an iteration count, and the static's initialiser runs on the first call
// alone.
void StartOnce()
{
    static const bool started = []
    {
        constexpr const EngineSubsystem* kRows[] = {&kMeshesSubsystem};
        StartCameraDrawingScene(kRows, nullptr, float(kWidth), float(kHeight));
        CreateBuiltinResourceTables();
        return true;
    }();
    (void)started;
}

// Builds the scene, warms it up, checks by pixels that it draws, counts one untimed frame and then
// times the rest. The counts come from outside the timed loop, so the bookkeeping adds nothing to
// the times.
void BM_CameraFrame(benchmark::State& state)
{
    StartOnce();
    GLTestContext context;
    if (!CreateBenchmarkContext(state, context, kWidth, kHeight))
        return;
    MaterialDrawingDevice drawing;
    GfxDevice* device = &drawing.Device();
    {
        // The inner block ends the scene before the device and the context declared above it, so
        // its objects are destroyed while both still exist.
        SceneBuilder scene;
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(core::string(SpriteShader().c_str()));
        scene.Adopt(*shader);
        Material* material = Material::CreateMaterial(shader, 0);
        scene.Adopt(*material);
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        scene.Adopt(*texture);
        texture->InitTexture(32, 32, kTexFormatRGBA32, 0, 1);
        // White with alpha 0x80, about one half, so that blending changes the result and overlaps
        // show.
        const std::vector<ColorRGBA32> texels(32 * 32, ColorRGBA32{0x80FFFFFFu});
        texture->SetPixels32(0, texels.data(), int32_t(texels.size()));
        texture->Apply(false, false);
        auto* sprite =
            static_cast<Sprite*>(CreateObjectOfClass(ClassID::Sprite, 0, kMemDefault, kCreateObjectDefault));
        scene.Adopt(*sprite);
        // The rect is the whole texture, the pivot its middle and the scale one pixel a unit, so
        // each quad is 32 units wide and centred on its transform, as the raw quads are on
        // SpriteCentre.
        sprite->Initialize(texture, Rectf{0, 0, 32, 32}, Vector2f(0.5f, 0.5f), 1.0f, 0, kSpriteMeshFullRect,
                           Vector4f(0, 0, 0, 0));
        for (int i = 0; i < state.range(0); ++i)
        {
            GameObject& gameObject = scene.CreateGameObject("sprite");
            gameObject.GetTransform()->SetPosition(SpriteCentre(i));
            auto& renderer = scene.AddComponent<SpriteRenderer>(gameObject, ClassID::SpriteRenderer);
            renderer.SetSprite(sprite->GetInstanceID());
            // The slot count comes first, so that slot 0 is there to take the material.
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(material->GetInstanceID(), 0);
        }
        GameObject& cameraObject = scene.CreateGameObject("camera");
        // Centred on the screen with half the height as orthographic size, the camera sees y from
        // 0 to 1136 and, at this aspect, x from 0 to 640: one unit is one pixel.
        cameraObject.GetTransform()->SetPosition(Vector3f(kWidth / 2.0f, kHeight / 2.0f, -10.0f));
        auto& camera = scene.AddComponent<Camera>(cameraObject, ClassID::Camera);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(kHeight / 2.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetEnabled(true);
        // SkipWithError marks the run but does not return. The code below still runs, and the
        // timed loop then makes no iterations.
        if (!shader->IsSupported())
            state.SkipWithError("the sprite shader cannot run");
        // Pending renderer changes are applied before the cameras draw, so that the frame culls
        // and draws the current scene.
        const auto frame = [&]
        {
            device->BeginFrame();
            Renderer::ProcessPendingSceneUpdates();
            RenderScreenCameras();
            device->EndFrame();
        };
        // The first frames make the buffers, programs and lists the later ones reuse.
        for (int i = 0; i < 3; ++i)
            frame();
        // Waits for the warm-up frames, so that none of their work falls into a later timing.
        GL().glFinish();
        // The sprites cover the screen's rows below 1120 and leave the ones above clear.
        uint8_t covered[4] = {};
        uint8_t clear[4] = {};
        // The centre of sprite 0, counted from the bottom left. The second read, at y = 1132, is
        // above the last row of sprites.
        GL().glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, covered);
        GL().glReadPixels(16, kHeight - 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        // Equal red values mean that no sprite changed the clear colour. With a count of 0 both
        // pixels are clear, so the check is left out.
        if (state.range(0) > 0 && covered[0] == clear[0])
            state.SkipWithError("the sprites drew nothing");
        // Reset just before the single counted frame, so that the warm-up draws are not in the
        // figure.
        device->GetFrameStats().ResetFrameCounters();
        const uint64_t allocationsBefore = GetLabelledAllocationCount();
        const uint64_t heapAllocationsBefore = GetAllocationCount();
        frame();
        const uint64_t allocations = GetLabelledAllocationCount() - allocationsBefore;
        const uint64_t heapAllocations = GetAllocationCount() - heapAllocationsBefore;
        // Copied before the timed loop, whose frames would otherwise have a part in it.
        const int32_t draws = device->GetFrameStats().frame.drawCalls;
        for (auto _ : state)
        {
            // The clock stops after glFinish because GL calls may return before their drawing is
            // done.
            const auto start = std::chrono::steady_clock::now();
            frame();
            GL().glFinish();
            state.SetIterationTime(Seconds(start));
        }
        state.counters["draws"] = double(draws);
        state.counters["allocations"] = double(allocations);
        // -1 says that heap requests cannot be counted here, which a 0 would hide.
        state.counters["heap_allocations"] = AllocationCountingAvailable() ? double(heapAllocations) : -1.0;
    }
}
BENCHMARK(BM_CameraFrame)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// x, y, z, colour (RGBA8), u, v.
struct RawVertex
{
    // The fields lie at bytes 0, 12 and 16 with a stride of 24. The attribute offsets in
    // BM_RawGLES are literals, so a change of order or type here must be made there too.
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// Uses plain GL calls and no engine scene, so StartOnce is not needed. Setup is outside the timed
// loop; the clear, both uploads, the attribute setup and the draw are inside.
void BM_RawGLES(benchmark::State& state)
{
    GLTestContext context;
    if (!CreateBenchmarkContext(state, context, kWidth, kHeight))
        return;
    const GLFunctions& gl = GL();
    const GLuint program = gl.glCreateProgram();
    // Pixels become clip coordinates without a matrix: x = 320 gives 320 * 2 / 640 - 1 = 0, the
    // middle of the screen.
    const GLuint vertex = CompileShaderText(
        gl, GL_VERTEX_SHADER,
        std::string("uniform highp vec2 pixelsToClip;\n") + kVertexBody +
            "void main() { gl_Position = vec4(_glesVertex.xy * pixelsToClip - 1.0, 0.0, 1.0);\n"
            "xlv_COLOR = _glesColor * _Color; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }\n");
    const GLuint fragment = CompileShaderText(gl, GL_FRAGMENT_SHADER, kFragmentText);
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    // Attribute locations take effect at the next link, so they are bound before glLinkProgram.
    // The numbers 0 to 2 are those the vertex pointers use.
    gl.glBindAttribLocation(program, 0, "_glesVertex");
    gl.glBindAttribLocation(program, 1, "_glesColor");
    gl.glBindAttribLocation(program, 2, "_glesMultiTexCoord0");
    gl.glLinkProgram(program);
    const std::vector<uint32_t> texels(32 * 32, 0x80FFFFFFu);
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter reads mipmaps. With level 0 alone the texture would be
    // incomplete and sample as black.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const int count = int(state.range(0));
    std::vector<RawVertex> vertices;
    std::vector<uint16_t> indices;
    for (int i = 0; i < count; ++i)
    {
        const Vector3f centre = SpriteCentre(i);
        // Indices are 16 bits, enough for 16,384 quads. With 1,000 quads the last base is 3996 and
        // the highest index 3999.
        const auto base = uint16_t(vertices.size());
        for (int corner = 0; corner < 4; ++corner)
        {
            // The low bit of the corner gives u and the high bit v, so corners 0 to 3 are (0, 0),
            // (1, 0), (0, 1) and (1, 1). Corner 3 of sprite 0 lands at (32, 32).
            const float u = float(corner % 2);
            const float v = float(corner / 2);
            vertices.push_back(
                {centre.x + (u - 0.5f) * kSide, centre.y + (v - 0.5f) * kSide, 0.0f, 0xFFFFFFFFu, u, v});
        }
        // Two triangles that share the edge between corners 1 and 2, both wound the same way.
        for (const int index : {0, 2, 1, 2, 3, 1})
            indices.push_back(uint16_t(base + index));
    }
    GLuint buffers[2] = {};
    gl.glGenBuffers(2, buffers);
    // Both buffers stay bound through the loop, where the uploads, the vertex pointers and the
    // draw rely on them.
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    // glUniform calls write to the program in use, so this comes before them.
    gl.glUseProgram(program);
    gl.glUniform1i(gl.glGetUniformLocation(program, "_MainTex"), 0);
    gl.glUniform4f(gl.glGetUniformLocation(program, "_Color"), 1, 1, 1, 1);
    gl.glUniform2f(gl.glGetUniformLocation(program, "pixelsToClip"), 2.0f / kWidth, 2.0f / kHeight);
    gl.glViewport(0, 0, kWidth, kHeight);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glEnable(GL_BLEND);
    // The same blend as in SpriteShader. Over black, one sprite gives about 0.5 and a second on
    // top about 0.75.
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glEnableVertexAttribArray(0);
    gl.glEnableVertexAttribArray(1);
    gl.glEnableVertexAttribArray(2);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The vertices are sent each frame, as a dynamic batch sends them.
        gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(RawVertex)), vertices.data(),
                        GL_STREAM_DRAW);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(),
                        GL_STREAM_DRAW);
        gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RawVertex), nullptr);
        // GL_TRUE scales the bytes to 0 to 1, so 255 reaches the shader as 1.0. With a vertex
        // buffer bound, the last argument is a byte offset into it.
        gl.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(RawVertex),
                                 reinterpret_cast<const void*>(12));
        gl.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(RawVertex),
                                 reinterpret_cast<const void*>(16));
        // One call draws all the quads; the null pointer is offset 0 in the bound index buffer.
        gl.glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        gl.glFinish();
        state.SetIterationTime(Seconds(start));
    }
    // Deleted while the context is still current, since it is destroyed only on return. The
    // attached shaders are merely marked and go when the program does.
    gl.glDeleteBuffers(2, buffers);
    gl.glDeleteTextures(1, &texture);
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    gl.glDeleteProgram(program);
}
// The count must match that of BM_CameraFrame for the two times to be comparable.
BENCHMARK(BM_RawGLES)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
