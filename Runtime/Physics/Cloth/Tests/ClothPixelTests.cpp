// The hanging cloth over the Bullet kit drawn by its renderer on the OpenGL ES 2.0 device
// (Mesa's llvmpipe, no display server) into a 256 x 256 surface: white on black, seen along
// -z through an orthographic view of x -0.5 to 1.5 and y 0.5 to 2.5 (128 pixels a unit).

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"
#include "Runtime/Physics/Cloth/Tests/ClothTestSupport.h"

namespace
{
using Rgba = std::array<uint8_t, 4>;
constexpr int kSize = 256;
constexpr float kPixelsPerUnit = 128.0f;
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

// A world point's pixel on the surface.
float PixelX(float x)
{
    return (x + 0.5f) * kPixelsPerUnit;
}
float PixelY(float y)
{
    return (y - 0.5f) * kPixelsPerUnit;
}

struct Frame
{
    std::vector<Rgba> pixels;
    AABB bounds;
};

class ClothPixelTest : public GLES20DeviceTest
{
protected:
    static void SetUpTestSuite() { SetUpTestSuiteOfSize(kSize); }
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        if (IsSkipped())
            return;
        SetFlatDrawing(kSize, kSize);
        SetOpaqueBlending();
        Matrix4x4f projection, view;
        projection.SetOrtho(-0.5f, 1.5f, 0.5f, 2.5f, 0.1f, 100.0f);
        Device().SetProjectionMatrix(projection);
        Device().SetViewMatrix(view.SetTranslate(Vector3f(0.0f, 0.0f, -10.0f)));
        Device().SetWorldMatrix(Matrix4x4f::identity);
        const Rgba texel = kWhite;
        white = CreateTextureID();
        Device().UploadTexture2D(white, 2, texel.data(), 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
        Device().SetTextureParams(white, 2, 0, 1, 1, false, 0);
        channels.Bind(kShaderChannelVertex, 1);
        channels.Bind(kShaderChannelColor, 2);
        channels.Bind(kShaderChannelTexCoord0, 5);
    }
    void TearDown() override
    {
        if (!IsSkipped())
            Device().DeleteTexture(white);
        GLES20DeviceTest::TearDown();
    }

    // A fresh cloth hung from its box for 120 fixed steps, drawn; its scene is gone after.
    Frame HangAndDraw()
    {
        PhysicsManagersInUse managers;
        ClothBuilder cloths;
        Vexel::InteractiveCloth& cloth = cloths.HangingCloth(true);
        auto& renderer =
            cloths.scene.AddComponent<Vexel::ClothRenderer>(cloth.GetGameObject(), ClassID::ClothRenderer);
        renderer.PostLoad(kPostLoadCreatedFromCode);
        StepCloth(cloth, *managers.manager, 120);
        renderer.UpdateTransformInfo();

        Frame frame;
        frame.bounds = renderer.GetTransformInfo().worldAABB;
        // The bounds enclose every simulated vertex.
        for (uint32_t i = 0; i < cloth.GetSyncedVertexCount(); ++i)
            EXPECT_TRUE(frame.bounds.IsInside(cloth.GetSimulationPositions()[i])) << i;

        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        {
            TexturedDrawing drawing(Device(), white);
            renderer.Render(0, channels);
        }
        frame.pixels.resize(kSize * kSize);
        GL().glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
        return frame;
    }

    TextureID white;
    VertexChannelMap channels;
};

TEST_F(ClothPixelTest, TheHangingClothLiesBelowItsLineInsideItsBoundsAndRepeats)
{
    if (IsSkipped())
        GTEST_SKIP();
    const Frame frame = HangAndDraw();
    const Vector3f low = frame.bounds.GetMin(), high = frame.bounds.GetMax();
    int lit = 0, lowestRow = kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const Rgba p = frame.pixels[size_t(y * kSize + x)];
            if (p != kWhite)
            {
                ASSERT_EQ(kBlack, p) << x << ", " << y;
                continue;
            }
            ++lit;
            lowestRow = std::min(lowestRow, y);
            // Pixel centres: below the attach line y = 2, within the projected bounds.
            const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
            EXPECT_LE(cy, PixelY(2.0f) + 1.0f) << x << ", " << y;
            EXPECT_TRUE(cx >= PixelX(low.x) - 1.0f && cx <= PixelX(high.x) + 1.0f &&
                        cy >= PixelY(low.y) - 1.0f && cy <= PixelY(high.y) + 1.0f)
                << x << ", " << y;
        }
    // The cloth hangs well below its line and covers a good part of its square.
    EXPECT_GT(lit, 4000);
    EXPECT_LT(float(lowestRow), PixelY(1.4f));

    const Frame again = HangAndDraw();
    EXPECT_TRUE(again.pixels == frame.pixels);
}
} // namespace
