// The same scenes drawn through the OpenGL ES 2.0 device
// and through the OpenGL ES 3.0 device onto the 64 x 64 surface give the same pixels, within
// one per channel, and the pixels a scene names are those colours on both devices: clears, vertex colours,
// alpha test, fog, stencil, a mesh buffer, a dynamic chunk, a lit, non-uniformly scaled sphere, textures on
// fixed-function stages, a render target sampled in a second pass and a renderer's property override of a
// GLSL program.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuProgramValueSource.h"
#include "Runtime/GfxDevice/PropertyBlockRecord.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"

// Named, so its helpers stay apart from the other test files compiled with it.
namespace CrossDeviceScenes
{
void Opaque(GfxDevice& device, int32_t alphaTest = 0, float alphaRef = 0.0f)
{
    GfxBlendStateDesc desc;
    desc.srcBlend = desc.srcBlendAlpha = 1;
    desc.dstBlend = desc.dstBlendAlpha = 0;
    desc.alphaTest = alphaTest;
    device.SetBlendState(device.CreateBlendState(desc), alphaRef);
}

// A quad from (x0, y0) to (x1, y1) at eye depth z, colours bottom-left, bottom-right,
// top-right, top-left.
void Quad(GfxDevice& device, float x0, float y0, float x1, float y1, float z, const ColorRGBAf (&colors)[4])
{
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 4; ++i)
    {
        device.ImmediateColor(colors[i].r, colors[i].g, colors[i].b, colors[i].a);
        device.ImmediateVertex(corners[i][0], corners[i][1], z);
    }
    device.ImmediateEnd();
}

constexpr ColorRGBAf kRed[4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};

void ClearScene(GfxDevice& device)
{
    device.Clear(kGfxClearColor, ColorRGBAf{0.2f, 0.4f, 0.6f, 1.0f}, 1.0f, 0);
}

void VertexColorScene(GfxDevice& device)
{
    Opaque(device);
    const float corners[3][2] = {{0.5f, 0.5f}, {63.5f, 0.5f}, {0.5f, 63.5f}};
    const ColorRGBAf colors[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    device.ImmediateBegin(kPrimitiveTriangles);
    for (int i = 0; i < 3; ++i)
    {
        device.ImmediateColor(colors[i].r, colors[i].g, colors[i].b, colors[i].a);
        device.ImmediateVertex(corners[i][0], corners[i][1], -1.0f);
    }
    device.ImmediateEnd();
}

void AlphaTestScene(GfxDevice& device)
{
    Opaque(device, 5, 0.5f);
    Quad(device, 0, 0, 64, 64, -1.0f, {{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}});
}

// A red quad at the far end of linear fog on the left half, one at eye depth `rightZ` on the
// right. The generated programs fog by clip-space depth: -1 at the near plane, 1 at the far one.
void FogSceneWithRightAt(GfxDevice& device, float rightZ)
{
    Opaque(device);
    GfxFogParams fog;
    fog.mode = kGfxFogLinear;
    fog.color = ColorRGBAf{0.0f, 1.0f, 0.0f, 1.0f};
    fog.start = -0.5f;
    fog.end = 0.5f;
    device.EnableFog(fog);
    Quad(device, 0, 0, 32, 64, -99.9f, kRed);
    Quad(device, 32, 0, 64, 64, rightZ, kRed);
    device.DisableFog();
}

void FogScene(GfxDevice& device)
{
    FogSceneWithRightAt(device, -40.0f);
}

void NearFogScene(GfxDevice& device)
{
    FogSceneWithRightAt(device, -0.2f);
}

void StencilScene(GfxDevice& device)
{
    GfxStencilStateDesc write;
    write.stencilEnable = true;
    write.stencilFuncFront = write.stencilFuncBack = 8;
    write.stencilPassOpFront = write.stencilPassOpBack = 2;
    GfxStencilStateDesc equal;
    equal.stencilEnable = true;
    equal.stencilFuncFront = equal.stencilFuncBack = 3;
    GfxBlendStateDesc noColor;
    noColor.srcBlend = noColor.srcBlendAlpha = 1;
    noColor.renderTargetWriteMask = 0;
    device.SetBlendState(device.CreateBlendState(noColor), 0.0f);
    device.SetStencilState(device.CreateStencilState(write), 1);
    const ColorRGBAf white[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    Quad(device, 0, 0, 32, 64, -1.0f, white);
    Opaque(device);
    device.SetStencilState(device.CreateStencilState(equal), 1);
    const ColorRGBAf blue[4] = {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    Quad(device, 0, 0, 64, 64, -1.0f, blue);
    device.SetStencilState(device.CreateStencilState(GfxStencilStateDesc{}), 0);
}

struct ColoredVertex
{
    float position[3];
    uint8_t color[4];
};
constexpr ColoredVertex kMeshVertices[4] = {{{8, 8, -1}, {255, 0, 0, 255}},
                                            {{56, 8, -1}, {0, 255, 0, 255}},
                                            {{56, 56, -1}, {0, 0, 255, 255}},
                                            {{8, 56, -1}, {255, 255, 0, 255}}};
constexpr uint16_t kMeshIndices[6] = {0, 1, 2, 0, 2, 3};

VertexChannelMap PositionColor()
{
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelColor, 2);
    return channels;
}

void MeshScene(GfxDevice& device)
{
    Opaque(device);
    VBO* vbo = device.CreateVBO();
    VertexUploadRecord record;
    record.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    record.channels[kShaderChannelColor] = ChannelInfo{0, 12, 2, 1};
    record.streams[0] = StreamInfo{(1u << kShaderChannelVertex) | (1u << kShaderChannelColor), 0, 0,
                                   sizeof(ColoredVertex), 0};
    record.data = reinterpret_cast<const uint8_t*>(kMeshVertices);
    record.dataSize = sizeof(kMeshVertices);
    record.vertexCount = 4;
    vbo->UpdateVertexData(record);
    vbo->UpdateIndexData(IndexBufferData{kMeshIndices, 6, 1});
    vbo->DrawVBO(PositionColor(), 0, 6, kPrimitiveTriangles, 0, 4);
    device.DeleteVBO(vbo);
}

void DynamicChunkScene(GfxDevice& device)
{
    Opaque(device);
    DynamicVBO& dynamic = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    ASSERT_TRUE(dynamic.AcquireChunk(mask, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    std::memcpy(vertices, kMeshVertices, sizeof(kMeshVertices));
    std::memcpy(indices, kMeshIndices, sizeof(kMeshIndices));
    dynamic.CommitChunk(4, 6);
    dynamic.DrawLastChunk(PositionColor());
}

// A sphere of radius 1 as triangles with its normals, scaled (1.6, 1, 0.7) about its centre
// and lit by one directional light from the upper right.
void LitSphereScene(GfxDevice& device)
{
    Opaque(device);
    GfxDepthStateDesc depth;
    depth.depthFunc = 4;
    device.SetDepthState(device.CreateDepthState(depth));
    device.SetFFLighting(true, false, 0);
    device.SetMaterial(ColorRGBAf{0.2f, 0.2f, 0.2f, 1}, ColorRGBAf{0.9f, 0.6f, 0.3f, 1},
                       ColorRGBAf{0, 0, 0, 1}, ColorRGBAf{0, 0, 0, 1}, 0.0f);
    device.SetAmbient(ColorRGBAf{0.1f, 0.1f, 0.2f, 1});
    GfxVertexLight light;
    light.type = kGfxLightDirectional;
    light.position = Vector3f(0.6f, 0.5f, 0.62f);
    light.color = ColorRGBAf{1, 1, 1, 1};
    device.SetLight(0, light);
    device.DisableLights(1);
    Matrix4x4f world;
    world.SetTRS(Vector3f(32, 32, -50), Quaternionf(0, 0, 0, 1), Vector3f(16.0f * 1.6f, 16.0f, 16.0f * 0.7f));
    device.SetWorldMatrixAndType(world, 2);
    constexpr int kRings = 12;
    constexpr int kSegments = 16;
    const auto point = [](int ring, int segment)
    {
        const float theta = float(M_PI) * float(ring) / kRings;
        const float phi = 2.0f * float(M_PI) * float(segment) / kSegments;
        return Vector3f(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    device.ImmediateBegin(kPrimitiveTriangles);
    for (int ring = 0; ring < kRings; ++ring)
    {
        for (int segment = 0; segment < kSegments; ++segment)
        {
            const Vector3f corners[6] = {point(ring, segment),         point(ring + 1, segment),
                                         point(ring + 1, segment + 1), point(ring, segment),
                                         point(ring + 1, segment + 1), point(ring, segment + 1)};
            for (const Vector3f& p : corners)
            {
                device.ImmediateNormal(p.x, p.y, p.z);
                device.ImmediateVertex(p.x, p.y, p.z);
            }
        }
    }
    device.ImmediateEnd();
    device.SetFFLighting(false, false, 0);
}

// Both devices are threadable: passes bind their stages through it.
GfxThreadableDevice& Threadable(GfxDevice& device)
{
    return static_cast<GfxThreadableDevice&>(device);
}

// One fixed-function stage: the texture times the primary colour.
void TextureTimesColorStage(GfxDevice& device, TextureID texture)
{
    constexpr uint32_t kTextureTimesPrimary = (1u << 16) | (1u << 8) | 3u | (1u << 24);
    GfxTextureStage stage;
    stage.colorCombiner = stage.alphaCombiner = kTextureTimesPrimary;
    TextureCombiners combiners;
    combiners.stageCount = 1;
    combiners.stages = &stage;
    TexEnvData slot;
    slot.textureID = texture;
    slot.flags = 2 | kTexEnvIdentityMatrix;
    const Vector4f constant(0, 0, 0, 0);
    Threadable(device).SetTextureCombinersThreadable(combiners, &slot, &constant);
}

void TexturedQuad(GfxDevice& device, float x0, float y0, float x1, float y1, const ColorRGBAf& color)
{
    const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& corner : corners)
    {
        device.ImmediateColor(color.r, color.g, color.b, color.a);
        device.ImmediateTexCoordAll(corner[2], corner[3], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], -1.0f);
    }
    device.ImmediateEnd();
}

// A 4 x 4 RGB24 texture, point-sampled and tinted, and a bilinear-filtered ARGB32 one beside it.
void TextureScene(GfxDevice& device)
{
    Opaque(device);
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 16 * 3; ++i)
        rgb.push_back(uint8_t(i * 37 % 256));
    const TextureID point = device.CreateTextureID();
    device.UploadTexture2D(point, 2, rgb.data(), rgb.size(), 4, 4, kTexFormatRGB24, 1, 0, 0, 0, 0);
    device.SetTextureParams(point, 2, 0, 1, 1, false, 0);
    TextureTimesColorStage(device, point);
    TexturedQuad(device, 0, 0, 32, 64, ColorRGBAf{1.0f, 0.5f, 0.75f, 1.0f});

    const uint8_t argb[16] = {255, 200, 0, 0, 255, 0, 200, 0, 255, 0, 0, 200, 255, 200, 200, 0};
    const TextureID filtered = device.CreateTextureID();
    device.UploadTexture2D(filtered, 2, argb, sizeof(argb), 2, 2, kTexFormatARGB32, 1, 0, 0, 0, 0);
    device.SetTextureParams(filtered, 2, 1, 1, 1, false, 0);
    TextureTimesColorStage(device, filtered);
    TexturedQuad(device, 32, 0, 64, 64, ColorRGBAf{1, 1, 1, 1});
    Threadable(device).SetTextureCombinersThreadable(TextureCombiners{}, nullptr, nullptr);
    device.DeleteTexture(point);
    device.DeleteTexture(filtered);
}

// Four coloured quarters drawn into a 16 x 16 target, then sampled onto the back buffer.
void RenderTargetScene(GfxDevice& device)
{
    Opaque(device);
    const TextureID texture = device.CreateTextureID();
    RenderSurfaceHandle target =
        device.CreateRenderColorSurface(texture, 16, 16, 1, 0, 2, kRTFormatARGB32, 0);
    if (target == nullptr)
        return;
    device.SetRenderTargets(1, &target, nullptr, 0, -1);
    device.SetViewport(0, 0, 16, 16);
    Matrix4x4f projection;
    projection.SetOrtho(0, 16, 0, 16, 0.1f, 100.0f);
    device.SetProjectionMatrix(projection);
    device.Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    Threadable(device).SetTextureCombinersThreadable(TextureCombiners{}, nullptr, nullptr);
    const ColorRGBAf quarters[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    for (int q = 0; q < 4; ++q)
    {
        const float x = float(q % 2 * 8), y = float(q / 2 * 8);
        const ColorRGBAf& c = quarters[q];
        Quad(device, x, y, x + 8, y + 8, -1.0f, {c, c, c, c});
    }
    RenderSurfaceHandle back = device.GetBackBufferColorSurface();
    device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, -1);
    device.SetViewport(0, 0, 64, 64);
    projection.SetOrtho(0, 64, 0, 64, 0.1f, 100.0f);
    device.SetProjectionMatrix(projection);
    device.SetTextureParams(texture, 2, 1, 1, 1, false, 0);
    TextureTimesColorStage(device, texture);
    TexturedQuad(device, 4, 4, 60, 60, ColorRGBAf{1, 1, 1, 1});
    Threadable(device).SetTextureCombinersThreadable(TextureCombiners{}, nullptr, nullptr);
    device.DestroyRenderSurface(target);
}

// A GLSL program tinted by a renderer's property override for one draw, then drawn again
// with its own white tint beside it.
void PropertyOverrideScene(GfxDevice& device)
{
    Opaque(device);
    GpuProgramCreationRecord record;
    // Each device takes the program texts of its own API; the text itself is GLSL ES 1.00.
    const std::string text =
        std::string(device.GetRenderer() == kGfxRendererOpenGLES30 ? "!!GLES3" : "!!GLES") +
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "uniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
        "#endif\n#ifdef FRAGMENT\n"
        "uniform mediump vec4 _Tint;\n"
        "void main() { gl_FragColor = _Tint; }\n"
        "#endif\n";
    GpuProgram* program = device.CreateGpuProgram(text.c_str(), record);
    ASSERT_TRUE(program != nullptr && program->IsSupported());
    GpuProgramParameters& params = *record.GetParameters();
    params.MakeReady();
    FastPropertyName tint;
    tint.Init("_Tint");
    ShaderKit::PropertySheet sheet;
    sheet.SetVector(tint, Vector4f(1, 1, 1, 1));
    std::vector<uint8_t> values(static_cast<size_t>(params.GetValuesSize()));
    params.PrepareValues(PropertySheetValueSource(sheet), values.data(), values.data(),
                         values.data() + values.size(), nullptr, nullptr);
    GpuProgram* programs[kShaderTypeCount] = {nullptr, program, nullptr};
    const GpuProgramParameters* paramSets[kShaderTypeCount] = {nullptr, &params, nullptr};
    const uint8_t* buffers[kShaderTypeCount] = {nullptr, values.data(), nullptr};
    const float override[4] = {0.2f, 0.6f, 0.4f, 1.0f};
    const PropertyBlockRecord overrideRecord{tint.index, 1, 4, 0, 1, 0};
    // Both OpenGL ES devices take their programs through the threadable interface.
    GfxThreadableDevice& threadable = static_cast<GfxThreadableDevice&>(device);

    threadable.SetShadersThreadable(programs, paramSets, buffers);
    device.SetMaterialProperties(&overrideRecord, 1, override, 4);
    Quad(device, 0, 0, 32, 64, -1.0f, kRed);
    threadable.SetShadersThreadable(programs, paramSets, buffers);
    Quad(device, 32, 0, 64, 64, -1.0f, kRed);
    GpuProgram* none[kShaderTypeCount] = {};
    const GpuProgramParameters* noParams[kShaderTypeCount] = {};
    const uint8_t* noBuffers[kShaderTypeCount] = {};
    threadable.SetShadersThreadable(none, noParams, noBuffers);
    device.DestroyGpuProgram(program);
}

using Rgba = std::array<uint8_t, 4>;

// A pixel's colour as both devices must draw it, within one per colour channel.
struct ExpectedPixel
{
    int x, y;
    Rgba rgba;
};

struct Scene
{
    const char* name;
    void (*draw)(GfxDevice& device);
    // Pixels checked on each device; a scene with `everywhere` set has every ninth pixel of
    // every ninth row in that colour instead.
    std::array<ExpectedPixel, 6> pixels = {};
    int pixelCount = 0;
    bool everywhere = false;
    Rgba everywhereColor = {};
};
constexpr Rgba kBlack = {0, 0, 0, 255};
constexpr Rgba kBlue = {0, 0, 255, 255};
constexpr Scene kScenes[] = {
    {"Clear", &ClearScene, {}, 0, true, {51, 102, 153, 255}},
    // The triangle's corners lie on pixel centres, so each corner pixel takes its vertex's colour.
    {"VertexColors",
     &VertexColorScene,
     {{{0, 0, {255, 0, 0, 255}},
       {62, 0, {4, 251, 0, 255}},
       {0, 62, {4, 0, 251, 255}},
       {21, 21, {85, 85, 85, 255}},
       {40, 40, kBlack}}},
     5},
    // Alpha greater than a half discards the lower half of the gradient.
    {"AlphaTest",
     &AlphaTestScene,
     {{{2, 32, kBlack},
       {20, 32, kBlack},
       {30, 32, kBlack},
       {34, 32, {255, 255, 255, 255}},
       {45, 32, {255, 255, 255, 255}},
       {62, 32, {255, 255, 255, 255}}}},
     6},
    {"LinearFog", &FogScene},
    // Fog reaches its colour at its end, and a quad near the camera keeps its own.
    {"LinearFogNear", &NearFogScene, {{{16, 32, {0, 255, 0, 255}}, {48, 32, {255, 0, 0, 255}}}}, 2},
    // Only the stencilled left half takes the blue quad.
    {"Stencil", &StencilScene, {{{10, 32, kBlue}, {31, 5, kBlue}, {32, 5, kBlack}, {50, 60, kBlack}}}, 4},
    {"Mesh", &MeshScene},
    {"DynamicChunk", &DynamicChunkScene},
    {"LitScaledSphere", &LitSphereScene},
    {"TextureStages", &TextureScene},
    {"RenderTarget", &RenderTargetScene},
    {"PropertyOverride", &PropertyOverrideScene}};

class CrossDevicePixels : public GLESDeviceTest, public ::testing::WithParamInterface<Scene>
{
protected:
    void ExpectPixel(int api, int x, int y, Rgba expected)
    {
        const Rgba actual = Pixel(x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(int(actual[c]) - int(expected[c])), 1)
                << "OpenGL ES " << api << ".0 pixel " << x << "," << y << " channel " << c << ": "
                << int(actual[c]);
    }

    void ExpectScenePixels(int api)
    {
        const Scene& scene = GetParam();
        if (scene.everywhere)
            for (int y = 0; y < 64; y += 9)
                for (int x = 0; x < 64; x += 9)
                    ExpectPixel(api, x, y, scene.everywhereColor);
        for (int i = 0; i < scene.pixelCount; ++i)
            ExpectPixel(api, scene.pixels[i].x, scene.pixels[i].y, scene.pixels[i].rgba);
    }

    std::vector<uint8_t> Draw(int api)
    {
        MakeDevice(api);
        SetFlatDrawing();
        Device().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        GetParam().draw(Device());
        ExpectScenePixels(api);
        std::vector<uint8_t> pixels = Pixels();
        DestroyDevice();
        return pixels;
    }
};

TEST_P(CrossDevicePixels, TheOpenGLES3DeviceDrawsWhatTheOpenGLES2DeviceDraws)
{
    const std::vector<uint8_t> es2 = Draw(2);
    const std::vector<uint8_t> es3 = Draw(3);
    ASSERT_EQ(es2.size(), es3.size());
    int differing = 0;
    int coloured = 0;
    for (size_t i = 0; i < es2.size(); ++i)
    {
        if (std::abs(int(es2[i]) - int(es3[i])) > 1 && differing++ < 4)
            ADD_FAILURE() << "pixel " << (i / 4) % 64 << "," << (i / 4) / 64 << " channel " << i % 4 << ": "
                          << int(es2[i]) << " on OpenGL ES 2.0, " << int(es3[i]) << " on 3.0";
        coloured += i % 4 != 3 && es2[i] != 0;
    }
    EXPECT_EQ(differing, 0);
    // The scene drew something.
    EXPECT_GT(coloured, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, CrossDevicePixels, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info)
                         { return std::string(info.param.name); });
} // namespace CrossDeviceScenes
