// Particles drawn on the OpenGL ES 2.0 device into the 64 x 64 test surface: an orthographic
// camera of half-height 2 puts 16 pixels on a world unit, the particle at the origin in the
// middle. Drawn with a program that samples a texture times the vertex colour.

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/Graphics/Camera/Testing/UnitCubeMesh.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"
#include "Runtime/Particles/Tests/Renderer/ParticleRendererTestSupport.h"

namespace
{
using Rgba = std::array<uint8_t, 4>;

// The fixture owns the scene and the textures of one test. Systems drawn in earlier rounds of a
// loop stay in the scene but do not show, because Draw renders just the system it is given.
class ParticlePixelTest : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        // TearDown still runs after a skip. The builder and the texture list are empty then, so it
        // has nothing to release here.
        if (IsSkipped())
            return;
        builder.emplace();
        camera = &AddTestCamera(*builder);
        SetFlatDrawing();
        SetOpaqueBlending();
        // The matrices are sent to the device by hand, since these tests call the renderer
        // directly and no render loop does it for them. The camera must exist first.
        Device().SetProjectionMatrix(camera->GetProjectionMatrix());
        UseCameraView(*camera);
        channels.Bind(kShaderChannelVertex, 1);
        channels.Bind(kShaderChannelColor, 2);
        channels.Bind(kShaderChannelTexCoord0, 5);
        white = Texture(1, {Rgba{255, 255, 255, 255}});
        Clear();
    }
    void TearDown() override
    {
        // The scene goes first, then the textures, and the base class comes last because deleting
        // a texture needs the device.
        builder.reset();
        for (const TextureID texture : textures)
            Device().DeleteTexture(texture);
        GLES20DeviceTest::TearDown();
    }

    // A size x size texture of the texels, bottom row first, sampled nearest.
    TextureID Texture(int size, const std::vector<Rgba>& texels)
    {
        const TextureID texture = CreateTextureID();
        // Recorded so that TearDown deletes it; a test does not delete its own textures. The list
        // must hold size * size texels.
        textures.push_back(texture);
        Device().UploadTexture2D(texture, 2, texels[0].data(), texels.size() * 4, size, size,
                                 kTexFormatRGBA32, 1, 0, 0, 0, 0);
        Device().SetTextureParams(texture, 2, 0, 1, 1, false, 0);
        return texture;
    }
    void Clear() { Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0); }
    static bool Lit(int x, int y)
    {
        const Rgba p = Pixel(x, y);
        // Alpha is left out because the clear colour is opaque black, which would otherwise count
        // as lit.
        return p[0] > 127 || p[1] > 127 || p[2] > 127;
    }
    static int LitArea()
    {
        int area = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                area += Lit(x, y) ? 1 : 0;
        return area;
    }
    // The lit columns of row y: [first, last], or (-1, -1).
    static std::pair<int, int> LitSpan(int y)
    {
        int first = -1, last = -1;
        for (int x = 0; x < 64; ++x)
            if (Lit(x, y))
            {
                first = first < 0 ? x : first;
                // Overwritten by each later lit pixel, so a gap inside the row goes unnoticed. The
                // width is last - first + 1, and that holds only for a row with something lit:
                // (-1, -1) would give 1.
                last = x;
            }
        return {first, last};
    }
    void Draw(ParticleSystem& system, TextureID texture)
    {
        // Kept alive across the Render call, so that the texture is in use while the particles are
        // drawn.
        TexturedDrawing drawing(Device(), texture);
        RendererOf(system).Render(0, channels);
    }
    void Draw(ParticleSystem& system) { Draw(system, white); }
    static void SetFields(ParticleSystemRenderer& renderer, int32_t renderMode, int32_t sortMode = 0,
                          float maxSize = 0.5f)
    {
        // Starts from the current fields so that the others keep their values. Sort mode and size
        // cap are written too: leaving them out sets 0 and 0.5.
        ParticleRendererFields fields = renderer.GetFields();
        fields.renderMode = renderMode;
        fields.sortMode = sortMode;
        fields.maxParticleSize = maxSize;
        renderer.SetFields(fields);
    }

    std::optional<SceneBuilder> builder;
    Camera* camera = nullptr;
    VertexChannelMap channels;
    TextureID white;
    std::vector<TextureID> textures;
};
} // namespace

TEST_F(ParticlePixelTest, BillboardCoversItsSquare)
{
    ParticleSystem& system = AddTestSystem(*builder, "system");
    Fill(system, 1);
    Draw(system);
    // Size 1 is 16 pixels, so the square covers 16 * 16 = 256 of them, in columns 32 - 8 = 24 to
    // 39.
    EXPECT_NEAR(LitArea(), 256, 8);
    EXPECT_EQ(LitSpan(32), (std::pair<int, int>{24, 39}));
}

TEST_F(ParticlePixelTest, RotatedBillboardLeavesItsCorners)
{
    ParticleSystem& system = AddTestSystem(*builder, "system");
    Fill(system, 1);
    // An eighth of a turn, set after Fill because Fill writes rotation 0. The square becomes a
    // diamond reaching 11.3 pixels from the centre. Pixel (24, 24) lies about 7.5 + 7.5 = 15 away
    // in summed offsets and falls outside, while the area stays 256.
    system.GetStores().live.rotations[0] = 0.7853982f;
    Draw(system);
    EXPECT_FALSE(Lit(24, 24));
    EXPECT_TRUE(Lit(32, 32));
    EXPECT_NEAR(LitArea(), 256, 16);
}

TEST_F(ParticlePixelTest, DepthSortDecidesWhichColourIsOnTop)
{
    struct Case
    {
        int32_t sortMode;
        Rgba centre;
    };
    // Mode 1 draws from far to near, so green ends on top; mode 0 keeps the stored order, so red,
    // stored last, covers it. Both particles overlap at the centre pixel.
    for (const Case c : {Case{1, {0, 255, 0, 255}}, Case{0, {255, 0, 0, 255}}})
    {
        SCOPED_TRACE(c.sortMode);
        Clear();
        ParticleSystem& system = AddTestSystem(*builder, "system");
        Fill(system, 2);
        ParticleArrays& store = system.GetStores().live;
        // Green nearer the camera first, red farther last.
        store.positions[0] = Vector3f(0.0f, 0.0f, 0.0f);
        // The lowest byte is red, so 0xFF00FF00 is opaque green and 0xFF0000FF opaque red.
        store.colors[0] = {0xFF00FF00u};
        store.positions[1] = Vector3f(0.0f, 0.0f, -3.0f);
        store.colors[1] = {0xFF0000FFu};
        SetFields(RendererOf(system), kParticleBillboard, c.sortMode);
        Draw(system);
        EXPECT_EQ(Pixel(32, 32), c.centre);
    }
}

TEST_F(ParticlePixelTest, SheetFramesPickTilesInRowOrder)
{
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255};
    // Bottom row red, green; top row blue, yellow: frame 0 is the top left tile.
    const TextureID sheet = Texture(2, {red, green, blue, yellow});
    // The frame times four tiles gives the tile: 0.25 is tile 1, top right, and 0.5 is tile 2,
    // bottom left. Texels are given bottom row first but tiles count from the top, hence blue for
    // frame 0.
    const std::pair<float, Rgba> frames[] = {{0.0f, blue}, {0.25f, yellow}, {0.5f, red}, {0.75f, green}};
    for (const auto& [frame, expected] : frames)
    {
        SCOPED_TRACE(frame);
        Clear();
        ParticleSystem& system = AddTestSystem(*builder, "system");
        UVModule& uv = system.GetUVModule();
        uv.SetEnabled(true);
        uv.tilesX = uv.tilesY = 2;
        // A constant frame, so the result does not depend on the particle's age.
        uv.frameOverTime.minMaxState = kMinMaxScalar;
        uv.frameOverTime.scalar = frame;
        Fill(system, 1);
        Draw(system, sheet);
        EXPECT_EQ(Pixel(32, 32), expected);
        // Near the square's corner: the one tile must fill the whole quad, not just its middle.
        EXPECT_EQ(Pixel(25, 25), expected);
    }
}

TEST_F(ParticlePixelTest, MaxParticleSizeCapsAHugeParticle)
{
    ParticleSystem& system = AddTestSystem(*builder, "system");
    Fill(system, 1);
    system.GetStores().live.sizes[0] = 100.0f;
    // The cap is a share of the viewport's width: 0.25 * 64 = 16 pixels. Uncapped, size 100 would
    // be 1600 pixels and light the whole row.
    SetFields(RendererOf(system), kParticleBillboard, 0, 0.25f);
    Draw(system);
    const auto [first, last] = LitSpan(32);
    EXPECT_EQ(last - first + 1, 16);
}

TEST_F(ParticlePixelTest, MeshParticleTurnedAboutItsAxis)
{
    Mesh& cube = MakeUnitCubeMesh(*builder);
    int widths[2] = {};
    for (int turned = 0; turned < 2; ++turned)
    {
        Clear();
        ParticleSystem& system = AddTestSystem(*builder, "system");
        RendererOf(system).SetMesh(0, cube.GetInstanceID());
        SetFields(RendererOf(system), kParticleMesh);
        Fill(system, 1);
        system.GetStores().live.rotations[0] = turned != 0 ? 0.7853982f : 0.0f;
        Draw(system);
        const auto [first, last] = LitSpan(32);
        widths[turned] = last - first + 1;
    }
    EXPECT_EQ(widths[0], 16);
    // Turned by 45 degrees the cube shows its diagonal in this row: 16 * 1.414 is about 22.6
    // pixels, so one pixel is allowed for rounding.
    EXPECT_NEAR(widths[1], std::sqrt(2.0f) * static_cast<float>(widths[0]), 1.0f);
}

TEST_F(ParticlePixelTest, BatchedRenderersDrawTheSamePixelsInOneCall)
{
    ParticleSystem& left = AddTestSystem(*builder, "left");
    ParticleSystem& right = AddTestSystem(*builder, "right");
    Fill(left, 1, Vector3f(-1.0f, 0.0f, 0.0f));
    // The particles are 2 units, or 32 pixels, apart, so the squares do not overlap and the order
    // of drawing cannot change the picture.
    Fill(right, 1, Vector3f(1.0f, 0.5f, 0.0f));
    std::vector<Rgba> pictures[2];
    int draws[2] = {};
    for (int batched = 0; batched < 2; ++batched)
    {
        Clear();
        ScopedDrawCapture capture;
        {
            TexturedDrawing drawing(Device(), white);
            if (batched != 0)
            {
                const DrawBatchEntry entries[] = {{Matrix4x4f::identity, &RendererOf(left), 0, 0},
                                                  {Matrix4x4f::identity, &RendererOf(right), 0, 0}};
                // Both entries use the identity matrix and the same material slot values, and
                // their quads go out in one draw call where the other branch makes two.
                ParticleSystemRenderer::RenderMultiple(entries, 2, channels);
            }
            else
            {
                RendererOf(left).Render(0, channels);
                RendererOf(right).Render(0, channels);
            }
        }
        draws[batched] = ScopedDrawCapture::Captured().draws;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                pictures[batched].push_back(Pixel(x, y));
    }
    EXPECT_EQ(draws[0], 2);
    EXPECT_EQ(draws[1], 1);
    EXPECT_TRUE(pictures[0] == pictures[1]);
    // The surface still holds the batched picture, the last one drawn: two squares of 256 pixels.
    // This rules out two equal but empty pictures.
    EXPECT_NEAR(LitArea(), 512, 16);
}
