// 6,000 blended 32 x 32 sprites a frame on a 640 x 1136 pbuffer of Mesa's llvmpipe, through
// the OpenGL ES 2.0 device: BM_SpriteFill_Renderers batches 6,000 SpriteRenderers of one quad
// sprite (half-transparent tint, vertex colours) with SpriteRenderer::RenderBatched; the peer
// BM_SpriteFill_HandMade draws the same quads with one glDrawElements from vertices written
// into one buffer each frame. Goal: the renderers at most 1.2 times the hand-made frame.
// Each frame ends with glFinish, so the driver's fill is inside the time.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Sprite.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Player/PlayerClasses.h"

#include "Benchmarks/BenchmarkGLContext.h"
#include "RawQuadFill.h"

namespace
{
constexpr int kSprites = 6000;
constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr float kSize = 32.0f;
constexpr uint8_t kAlpha = 128;

// Where sprite n lies, spread over the surface.
float SpriteX(int n)
{
    return float((n * 37) % (kWidth - int(kSize) + 1));
}
float SpriteY(int n)
{
    return float((n * 53) % (kHeight - int(kSize) + 1));
}

constexpr const EngineSubsystem* kSpriteRows[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                                  &kShaderAssetsSubsystem, &kMeshesSubsystem};

bool CreateContext(benchmark::State& state, GLTestContext& context)
{
    std::string error;
    if (context.Create(2, kWidth, kHeight, error))
        return true;
    state.SkipWithError(error.c_str());
    return false;
}

Matrix4x4f Projection()
{
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, float(kWidth), 0.0f, float(kHeight), 0.1f, 100.0f);
    return projection;
}

void BM_SpriteFill_Renderers(benchmark::State& state)
{
    static const bool started = []
    {
        StartSceneRuntime(kSpriteRows);
        return true;
    }();
    (void)started;
    GLTestContext context;
    if (!CreateContext(state, context))
        return;
    auto* device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
    SetGfxDevice(device);
    device->SetViewport(0, 0, kWidth, kHeight);
    device->SetProjectionMatrix(Projection());
    device->SetViewMatrix(Matrix4x4f::identity);
    // Source alpha, one minus source alpha.
    SetBlendedFlatDrawing(*device, 5, 10);
    {
        SceneBuilder builder;
        auto* sprite =
            static_cast<Sprite*>(CreateObjectOfClass(ClassID::Sprite, 0, kMemDefault, kCreateObjectDefault));
        builder.Adopt(*sprite);
        SpriteRenderData& data = sprite->GetRenderData();
        for (uint32_t v = 0; v < 4; ++v)
            data.vertices.push_back(SpriteVertex{Vector3f(kSize * float(v % 2), kSize * float(v / 2), -1.0f),
                                                 Vector2f(float(v % 2), float(v / 2))});
        for (uint16_t index : {0, 1, 2, 2, 1, 3})
            data.indices.push_back(index);
        std::vector<DrawBatchEntry> entries;
        for (int n = 0; n < kSprites; ++n)
        {
            auto& renderer = builder.AddComponent<SpriteRenderer>(builder.CreateGameObject("sprite"),
                                                                  ClassID::SpriteRenderer);
            renderer.SetSprite(sprite->GetInstanceID());
            renderer.SetColor(ColorRGBAf{1.0f, 1.0f, 1.0f, float(kAlpha) / 255.0f});
            Matrix4x4f matrix = Matrix4x4f::identity;
            matrix[12] = SpriteX(n);
            matrix[13] = SpriteY(n);
            entries.push_back(DrawBatchEntry{matrix, &renderer, 0, 0});
        }
        VertexChannelMap channels;
        channels.Bind(kShaderChannelVertex, 1);
        channels.Bind(kShaderChannelColor, 2);
        for (auto _ : state)
        {
            SpriteRenderer::RenderBatched(entries.data(), kSprites, channels);
            GL().glFinish();
        }
        state.SetItemsProcessed(state.iterations() * kSprites);
    }
    SetGfxDevice(nullptr);
    VEXEL_DELETE(device, kMemGfxDevice);
}
BENCHMARK(BM_SpriteFill_Renderers)->Unit(benchmark::kMillisecond);

// The renderer's vertex layout: position, colour, uv.
struct QuadVertex
{
    float position[3];
    uint8_t color[4];
    float uv[2];
};
static_assert(sizeof(QuadVertex) == 24);

void BM_SpriteFill_HandMade(benchmark::State& state)
{
    GLTestContext context;
    if (!CreateContext(state, context))
        return;
    InitGraphicsCapsGLES20(GetGraphicsCaps());
    const GLFunctions& gl = GL();
    const GLuint program =
        CompileRawProgram("attribute vec4 _glesVertex;\nattribute vec4 _glesColor;\n"
                          "uniform mat4 mvp;\nvarying lowp vec4 color;\n"
                          "void main() { gl_Position = mvp * _glesVertex; color = _glesColor; }\n",
                          "varying lowp vec4 color;\nvoid main() { gl_FragColor = color; }\n");
    gl.glUseProgram(program);
    const Matrix4x4f projection = Projection();
    gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "mvp"), 1, GL_FALSE, projection.GetPtr());
    std::vector<QuadVertex> vertices(size_t(kSprites) * 4);
    std::vector<uint16_t> indices(size_t(kSprites) * 6);
    for (int n = 0; n < kSprites; ++n)
    {
        for (int v = 0; v < 4; ++v)
            vertices[size_t(n) * 4 + size_t(v)] =
                QuadVertex{{SpriteX(n) + kSize * float(v % 2), SpriteY(n) + kSize * float(v / 2), -1.0f},
                           {255, 255, 255, kAlpha},
                           {float(v % 2), float(v / 2)}};
        const auto first = static_cast<uint16_t>(n * 4);
        const uint16_t quad[6] = {first,
                                  uint16_t(first + 1),
                                  uint16_t(first + 2),
                                  uint16_t(first + 2),
                                  uint16_t(first + 1),
                                  uint16_t(first + 3)};
        std::memcpy(&indices[size_t(n) * 6], quad, sizeof(quad));
    }
    // The vertices are written every frame, as the renderers write theirs.
    FillQuadsEachFrame(state, vertices.data(), vertices.size() * sizeof(QuadVertex), sizeof(QuadVertex),
                       indices, kWidth, kHeight);
    state.SetItemsProcessed(state.iterations() * kSprites);
    gl.glDeleteProgram(program);
}
BENCHMARK(BM_SpriteFill_HandMade)->Unit(benchmark::kMillisecond);
} // namespace
