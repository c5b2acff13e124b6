// Meshes drawn through the OpenGL ES 2.0 device onto the 64 x 64 test surface: what the
// device buffer holds after an upload and after an edit is what the pixels show, and mesh
// and sprite renderers batched into one draw show what they show drawn one by one. Neither
// OpenGL ES device draws procedural instances or runs compute programs, so those draws log.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/DrawUtilities.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
using Rgba = std::array<uint8_t, 4>;

// These bits name vertex channels in the mask DrawCentre passes to Mesh::GetVertexBuffer; they can
// be joined with |.
constexpr uint32_t kPositionBit = 1u << kShaderChannelVertex;
constexpr uint32_t kColorBit = 1u << kShaderChannelColor;
constexpr uint32_t kUV1Bit = 1u << kShaderChannelTexCoord1;

// A quad over the whole surface in pixel space, and its two triangles.
const Vector3f kQuad[4] = {{0, 0, -1}, {64, 0, -1}, {0, 64, -1}, {64, 64, -1}};
// Both triangles run counter-clockwise in the surface's x and y and share the edge from corner 1
// to corner 2. The quads below list their corners in this same order (low y first, then low x), so
// the indices fit them too.
const uint32_t kTriangles[6] = {0, 1, 2, 2, 1, 3};

// Fixture for draws whose result is read back from the surface. It owns at most one mesh, the one
// MakeQuad makes; the tests that use a SceneBuilder hand their objects to that instead.
class MeshDeviceTest : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        // The base set-up may skip the test, and the state calls below need its device, so nothing
        // more is done then.
        if (IsSkipped())
            return;
        SetFlatDrawing();
        GfxBlendStateDesc opaque;
        opaque.srcBlend = opaque.srcBlendAlpha = 1;
        opaque.dstBlend = opaque.dstBlendAlpha = 0;
        Device().SetBlendState(Device().CreateBlendState(opaque), 0.0f);
    }
    void TearDown() override
    {
        // The meshes give their buffers back to the device that made them.
        if (mesh != nullptr)
            DeleteObject(mesh);
        GLES20DeviceTest::TearDown();
    }

    // Call this once per test: the member holds a single mesh, and TearDown deletes only the one
    // it points to at the end.
    Mesh& MakeQuad()
    {
        mesh = NewMesh();
        mesh->SetVertices(kQuad, 4);
        mesh->SetSubMeshIndices(0, kTriangles, 6, kPrimitiveTriangles, 0);
        return *mesh;
    }

    // Draws sub-mesh 0 from the device buffer for the channels and reads the centre.
    Rgba DrawCentre(uint32_t channels, const VertexChannelMap& inputs)
    {
        // Opaque black differs from every colour the callers expect, so a draw that leaves the
        // surface alone cannot pass.
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        // The buffer is asked for again at each draw rather than kept by the test, so a change
        // made to the mesh between two calls has to show in what this returns.
        VBO* vbo = mesh->GetVertexBuffer(channels);
        EXPECT_NE(vbo, nullptr);
        // EXPECT_NE does not stop the test, hence the second check: with no buffer the function
        // goes on to return the clear colour. The counts are fixed to MakeQuad's mesh, 6 indices
        // over 4 vertices.
        if (vbo != nullptr)
            vbo->DrawVBO(inputs, 0, 6, kPrimitiveTriangles, 0, 4);
        return Pixel(32, 32);
    }

    // Each channel may be off by one, because a colour between two byte values can round either
    // way: 0.5 * 255 is 127.5, which may be stored as 127 or 128. The casts in the message make
    // the bytes print as numbers, not characters.
    static void ExpectColor(Rgba actual, Rgba expected)
    {
        for (int c = 0; c < 4; ++c)
            EXPECT_LE(std::abs(int(actual[c]) - int(expected[c])), 1)
                << "channel " << c << ": " << int(actual[c]);
    }

    struct ExpectedPixel
    {
        int x;
        int y;
        Rgba rgba;
    };

    // The batch draws once with the pixels given, and the entries drawn one by one (each
    // with its matrix) draw once each and give the same surface.
    void ExpectBatchedEqualsLone(const std::vector<DrawBatchEntry>& entries,
                                 const std::vector<ExpectedPixel>& expected, Renderer::BatchRender batch)
    {
        // One channel map serves both ways of drawing, so a difference between the surfaces cannot
        // come from the inputs.
        const VertexChannelMap channels = PositionColorChannels();
        // Reads the whole surface, 64 * 64 * 4 = 16384 bytes, so a stray pixel anywhere counts and
        // not just the sampled points.
        const auto surface = [&]
        {
            std::vector<uint8_t> pixels(64 * 64 * 4);
            GL().glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            return pixels;
        };
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        int batchedDraws = 0;
        {
            // The capture lives only for this block, and its count is read before the block ends.
            // The second block has a capture of its own, so the two counts stay apart.
            ScopedDrawCapture capture;
            batch(entries.data(), static_cast<int32_t>(entries.size()), channels);
            batchedDraws = ScopedDrawCapture::Captured().draws;
        }
        // The batched pixels must be copied out here, before the second clear wipes them.
        const std::vector<uint8_t> batched = surface();
        // Checking known pixels first matters: if neither way drew anything, the two surfaces
        // would still be equal.
        for (const ExpectedPixel& pixel : expected)
            ExpectColor(Pixel(pixel.x, pixel.y), pixel.rgba);

        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        int loneDraws = 0;
        {
            ScopedDrawCapture capture;
            for (const DrawBatchEntry& entry : entries)
            {
                // Render is given no matrix, so each entry's matrix is applied to the device
                // first. The batch function gets the matrices inside the entries instead.
                ApplyObjectMatrix(entry.matrix, entry.transformType);
                entry.renderer->Render(0, channels);
            }
            loneDraws = ScopedDrawCapture::Captured().draws;
        }
        // Equal pixels alone would not prove batching, since a batch function that looped over its
        // entries would give them too. The draw counts tell the two apart: 1 against 2 for the
        // mesh test, 1 against 3 for the sprite test.
        EXPECT_EQ(batchedDraws, 1);
        EXPECT_EQ(loneDraws, static_cast<int>(entries.size()));
        // This comparison is exact, alpha included, without the tolerance of ExpectColor.
        EXPECT_EQ(surface(), batched);
    }

    // Null until MakeQuad runs, and it stays null in tests that adopt their meshes into a builder;
    // TearDown checks for that.
    Mesh* mesh = nullptr;
};

TEST_F(MeshDeviceTest, VertexColoursDrawAndAnEditReachesTheNextDraw)
{
    Mesh& quad = MakeQuad();
    const ColorRGBA32 red = ToColorRGBA32(ColorRGBAf{1, 0, 0, 1});
    const ColorRGBA32 reds[4] = {red, red, red, red};
    quad.SetColors32(reds, 4);
    // This first draw matters for the second half: it makes the mesh hand out a buffer holding
    // red, so that the later edit has an already used buffer to get through to.
    ExpectColor(DrawCentre(kPositionBit | kColorBit, PositionColorChannels()), {255, 0, 0, 255});

    const ColorRGBA32 green = ToColorRGBA32(ColorRGBAf{0, 1, 0, 1});
    const ColorRGBA32 greens[4] = {green, green, green, green};
    // Only the colours change, while positions, indices and vertex count stay as they were. If the
    // edit did not reach the buffer, the next draw would still read red.
    quad.SetColors32(greens, 4);
    ExpectColor(DrawCentre(kPositionBit | kColorBit, PositionColorChannels()), {0, 255, 0, 255});
}

// A mesh with only its first uv set, drawn by a program that reads the second: the record
// hands the first in its place, so the pixels show the uv values.
TEST_F(MeshDeviceTest, AMeshWithOneUVSetFeedsAProgramReadingTheSecond)
{
    Mesh& quad = MakeQuad();
    // All corners carry the same pair, so interpolation cannot change it and the centre pixel
    // gives the value directly.
    const Vector2f uv[4] = {{0.25f, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.75f}};
    quad.SetUV(0, uv, 4);

    GpuProgramCreationRecord record;
    // One source string holds both stages, picked by the VERTEX and FRAGMENT macros. The vertex
    // stage reads only position and the second uv set, and the fragment stage writes that uv as
    // red and green. The varying is marked highp in the fragment stage because GLSL ES 1.00 has no
    // default float precision there.
    GpuProgram* program = Device().CreateGpuProgram(
        "!!GLES#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord1;\n"
        "uniform mat4 glstate_matrix_mvp;\nvarying vec4 uv1;\n"
        "void main() { uv1 = _glesMultiTexCoord1; gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nvarying highp vec4 uv1;\n"
        "void main() { gl_FragColor = vec4(uv1.xy, 0.0, 1.0); }\n#endif\n",
        record);
    auto* glsl = dynamic_cast<GlslGpuProgramGLES*>(program);
    ASSERT_TRUE(glsl != nullptr && glsl->IsSupported());
    dynamic_array<uint8_t> values(static_cast<size_t>(record.GetParameters()->GetValuesSize()) + 16,
                                  kMemTempAlloc);
    // The three arrays are indexed by shader type and must agree slot by slot; the program, its
    // parameters and its values all sit in slot 1.
    GpuProgram* programs[kShaderTypeCount] = {nullptr, program, nullptr};
    const GpuProgramParameters* params[kShaderTypeCount] = {nullptr, record.GetParameters(), nullptr};
    const uint8_t* buffers[kShaderTypeCount] = {nullptr, values.data(), nullptr};
    Device().SetShadersThreadable(programs, params, buffers);

    VertexChannelMap inputs;
    inputs.Bind(kShaderChannelVertex, 1);
    inputs.Bind(kShaderChannelTexCoord1, 6);
    // The mask asks for the second uv set, which this mesh was never given. The uv pair (0.25,
    // 0.75) becomes 63.75 and 191.25 when scaled to 255, so about 64 in red and 191 in green.
    ExpectColor(DrawCentre(kPositionBit | kUV1Bit, inputs), {64, 191, 0, 255});

    GpuProgram* none[kShaderTypeCount] = {};
    const GpuProgramParameters* noParams[kShaderTypeCount] = {};
    const uint8_t* noBuffers[kShaderTypeCount] = {};
    // The program is unbound before it is destroyed, so the device is not left with it current,
    // nor with the parameters and values that end with this test body.
    Device().SetShadersThreadable(none, noParams, noBuffers);
    Device().DestroyGpuProgram(program);
}

// Two mesh renderers of their own coloured quads side by side (the second moved by its
// matrix): one dynamic batch draws once and leaves the pixels of the two lone draws.
TEST_F(MeshDeviceTest, BatchedMeshRenderersDrawOnceAndShowTheirLoneDraws)
{
    SceneBuilder builder;
    // Each quad is half the surface wide. The first covers x 0 to 32 and the second, moved by 32,
    // covers 32 to 64, so the samples at x 16 and 48 fall in the middle of each.
    const Vector3f half[4] = {{0, 0, -1}, {32, 0, -1}, {0, 64, -1}, {32, 64, -1}};
    const ColorRGBA32 colours[2] = {ToColorRGBA32(ColorRGBAf{1, 0, 0, 1}),
                                    ToColorRGBA32(ColorRGBAf{0, 0.5f, 1, 1})};
    std::vector<DrawBatchEntry> entries;
    for (int i = 0; i < 2; ++i)
    {
        Mesh* quad = NewMesh();
        // The builder takes the mesh over, and being a local it ends with the test body, before
        // TearDown shuts the device down.
        builder.Adopt(*quad);
        quad->SetVertices(half, 4);
        const ColorRGBA32 fill[4] = {colours[i], colours[i], colours[i], colours[i]};
        quad->SetColors32(fill, 4);
        quad->SetSubMeshIndices(0, kTriangles, 6, kPrimitiveTriangles, 0);
        auto& renderer =
            builder.AddComponent<MeshRenderer>(builder.CreateGameObject("quad"), ClassID::MeshRenderer);
        renderer.SetMaterialCount(1);
        renderer.SetSharedMesh(quad->GetInstanceID());
        Matrix4x4f matrix = Matrix4x4f::identity;
        // Element 12 is the x translation. The game object's own transform is left where it is, so
        // the entry's matrix alone places the quad.
        matrix[12] = 32.0f * float(i);
        // The entry points at the renderer, so the builder must outlive the entries.
        entries.push_back(DrawBatchEntry{matrix, &renderer, 0, 0});
    }
    ExpectBatchedEqualsLone(entries, {{16, 32, {255, 0, 0, 255}}, {48, 32, {0, 128, 255, 255}}},
                            &MeshRenderer::RenderBatched);
}

// Under scale (1, 2, 1) the renderer draws its scale-baked copy with the scale-free matrix:
// the pixels are those of the mesh itself drawn with the full matrix.
TEST_F(MeshDeviceTest, AScaledRendererDrawsItsCopyAsTheFullMatrixDrawsTheMesh)
{
    SceneBuilder builder;
    Mesh* quad = NewMesh();
    builder.Adopt(*quad);
    const Vector3f corners[4] = {{0, 0, -1}, {16, 0, -1}, {0, 16, -1}, {16, 16, -1}};
    // Four different corner colours make a mirrored or turned copy visible, which a plain fill
    // would hide.
    const ColorRGBA32 colours[4] = {
        ToColorRGBA32(ColorRGBAf{1, 0, 0, 1}), ToColorRGBA32(ColorRGBAf{0, 1, 0, 1}),
        ToColorRGBA32(ColorRGBAf{0, 0, 1, 1}), ToColorRGBA32(ColorRGBAf{1, 1, 1, 1})};
    quad->SetVertices(corners, 4);
    quad->SetColors32(colours, 4);
    quad->SetSubMeshIndices(0, kTriangles, 6, kPrimitiveTriangles, 0);
    GameObject& gameObject = builder.CreateGameObject("scaled");
    auto& renderer = builder.AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer);
    renderer.SetMaterialCount(1);
    renderer.SetSharedMesh(quad->GetInstanceID());
    Transform& transform = *gameObject.GetTransform();
    // The 16 x 16 quad is stretched to 16 x 32 and moved, so it covers x 20 to 36 and y 10 to 42,
    // well inside the surface.
    transform.SetLocalPosition(Vector3f(20, 10, 0));
    transform.SetLocalScale(Vector3f(1, 2, 1));
    const VertexChannelMap channels = PositionColorChannels();
    const auto surface = [&]
    {
        std::vector<uint8_t> pixels(64 * 64 * 4);
        GL().glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };

    Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    // The returned box is not used; the call is made ahead of GetTransformInfo, whose matrix and
    // type the draw below applies.
    renderer.GetWorldAABB();
    const TransformInfo& info = renderer.GetTransformInfo();
    ApplyObjectMatrix(info.worldMatrix, info.transformType);
    renderer.Render(0, channels);
    // Without a scaled copy both halves of the test would draw the same mesh, and the comparison
    // would say nothing about the copy.
    ASSERT_NE(renderer.GetScaledMesh(), nullptr);
    const std::vector<uint8_t> copy = surface();

    Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    // This matrix comes straight from the transform and still holds the scale. It is paired with
    // the original mesh, drawn past the renderer.
    Matrix4x4f full;
    const int32_t type = transform.ComputeLocalToWorldMatrix(full);
    ApplyObjectMatrix(full, type);
    DrawMeshSubset(channels, *quad, 0);
    const std::vector<uint8_t> direct = surface();

    int covered = 0;
    for (size_t i = 0; i < direct.size(); i += 4)
    {
        // The colours are interpolated over the quad, and the two routes work out positions
        // differently, so a channel may differ by one.
        for (size_t c = 0; c < 4; ++c)
            EXPECT_LE(std::abs(int(copy[i + c]) - int(direct[i + c])), 1)
                << "pixel " << i / 4 << ", channel " << c;
        // Alpha is left out because the clear colour already has alpha 255; a pixel counts as
        // covered when red, green or blue is not zero.
        covered += (direct[i] | direct[i + 1] | direct[i + 2]) != 0;
    }
    // The expected count is 16 * 32 = 512, and 480 to 544 passes, which leaves room for one extra
    // or missing column of 32 pixels. It also rules out two empty surfaces that agree.
    EXPECT_NEAR(covered, 16 * 32, 32) << "the scaled quad covers 16 x 32 pixels";
}

// Three sprite renderers of one quad sprite in three colours, side by side.
TEST_F(MeshDeviceTest, BatchedSpritesDrawOnceAndShowTheirLoneDraws)
{
    SceneBuilder builder;
    auto* sprite =
        static_cast<Sprite*>(CreateObjectOfClass(ClassID::Sprite, 0, kMemDefault, kCreateObjectDefault));
    builder.Adopt(*sprite);
    SpriteRenderData& data = sprite->GetRenderData();
    // The sprite is 20 wide, so copies at x 0, 20 and 40 cover 0 to 60 and leave the last four
    // columns black in both surfaces.
    for (const Vector3f& corner :
         {Vector3f(0, 0, -1), Vector3f(20, 0, -1), Vector3f(0, 64, -1), Vector3f(20, 64, -1)})
        data.vertices.push_back(SpriteVertex{corner, Vector2f()});
    for (uint16_t index : {0, 1, 2, 2, 1, 3})
        data.indices.push_back(index);
    const ColorRGBAf colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    std::vector<DrawBatchEntry> entries;
    for (int i = 0; i < 3; ++i)
    {
        auto& renderer =
            builder.AddComponent<SpriteRenderer>(builder.CreateGameObject("sprite"), ClassID::SpriteRenderer);
        renderer.SetSprite(sprite->GetInstanceID());
        // The vertices hold only position and uv, so the renderer is what sets each copy's colour.
        // A batch that used one colour for the whole run would fail at two of the three sampled
        // pixels.
        renderer.SetColor(colours[i]);
        Matrix4x4f matrix = Matrix4x4f::identity;
        matrix[12] = 20.0f * float(i);
        entries.push_back(DrawBatchEntry{matrix, &renderer, 0, 0});
    }
    ExpectBatchedEqualsLone(
        entries, {{10, 32, {255, 0, 0, 255}}, {30, 32, {0, 255, 0, 255}}, {50, 32, {0, 0, 255, 255}}},
        &SpriteRenderer::RenderBatched);
}

// A sprite over the whole surface on a 2 x 2 texture, drawn with a program sampling it: each
// quadrant shows its texel.
TEST_F(MeshDeviceTest, ATextureSpriteShowsItsFourTexels)
{
    SceneBuilder builder;
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemDefault, kCreateObjectDefault));
    builder.Adopt(*texture);
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    texture->SetFilterMode(0);
    // Red is in the lowest byte and alpha in the highest, as the pixels expected below confirm:
    // red, green, blue and white in index order.
    const ColorRGBA32 texels[4] = {{0xFF0000FFu}, {0xFF00FF00u}, {0xFFFF0000u}, {0xFFFFFFFFu}};
    texture->SetPixels32(0, texels, 4);
    texture->Apply(false, false);

    auto* sprite =
        static_cast<Sprite*>(CreateObjectOfClass(ClassID::Sprite, 0, kMemDefault, kCreateObjectDefault));
    builder.Adopt(*sprite);
    SpriteRenderData& data = sprite->GetRenderData();
    data.texture = PPtr<Texture2D>(texture->GetInstanceID());
    // The low bit of v picks the x side and the next bit the y side: v = 2 gives position (0, 64)
    // with uv (0, 1). Uv therefore grows with x and y and the texture is not flipped.
    for (uint32_t v = 0; v < 4; ++v)
        data.vertices.push_back(SpriteVertex{Vector3f(64.0f * float(v % 2), 64.0f * float(v / 2), -1.0f),
                                             Vector2f(float(v % 2), float(v / 2))});
    for (uint16_t index : {0, 1, 2, 2, 1, 3})
        data.indices.push_back(index);
    auto& renderer =
        builder.AddComponent<SpriteRenderer>(builder.CreateGameObject("sprite"), ClassID::SpriteRenderer);
    renderer.SetSprite(sprite->GetInstanceID());

    VertexChannelMap channels = PositionColorChannels();
    // The shared map has to be extended with the first uv set, which the sampling program needs.
    channels.Bind(kShaderChannelTexCoord0, 5);
    Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    {
        TexturedDrawing drawing(Device(), texture->GetTextureID());
        // The vertices are already in surface pixels, so no object transform is wanted.
        ApplyObjectMatrix(Matrix4x4f::identity, 0);
        renderer.Render(0, channels);
    }
    // The samples lie near the texel centres: pixel 16 has its middle at 16.5 / 64, about 0.26,
    // against a texel centre of 0.25. Texels 0 and 1 form the low-y row, 2 and 3 the high-y row.
    ExpectColor(Pixel(16, 16), {255, 0, 0, 255});
    ExpectColor(Pixel(48, 16), {0, 255, 0, 255});
    ExpectColor(Pixel(16, 48), {0, 0, 255, 255});
    ExpectColor(Pixel(48, 48), {255, 255, 255, 255});
}

// Adds nothing to its base; it only gives the capability test a suite name of its own.
class ProceduralCapsGLESTest : public GLESContextTest
{
};

TEST_F(ProceduralCapsGLESTest, NeitherDeviceDrawsProceduralInstancesOrIndirectly)
{
    // The order matters: the first pass uses the capabilities as the fixture left them, and the
    // second overwrites them with the ES 3.0 set. Run the other way round, both passes would see
    // the ES 3.0 set.
    for (const bool gles30 : {false, true})
    {
        SCOPED_TRACE(gles30);
        if (gles30)
            FillCapsForGLES30();
        EXPECT_FALSE(GetGraphicsCaps().hasInstancing);
        EXPECT_FALSE(GetGraphicsCaps().hasComputeShaders);
        // A new capture in each pass keeps the messages of the first out of the second's list.
        LogCapture log;
        // Refused before the device is reached.
        DrawProcedural(kPrimitiveTriangles, 3, 2);
        DrawProceduralIndirect(kPrimitiveTriangles, 1, 0);
        // The whole list is compared, so each call must log exactly one message, in call order,
        // and nothing else may be logged.
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Can't do instanced Graphics.DrawProcedural",
                                                         "Can't do indirect Graphics.DrawProcedural"}));
    }
}
} // namespace
