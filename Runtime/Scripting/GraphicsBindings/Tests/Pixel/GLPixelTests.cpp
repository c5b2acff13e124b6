// Immediate drawing from scripts through the GL bindings on the OpenGL ES 3.0 device: a quad
// over the orthographic unit square, triangles past the batch's flush point, and a strip
// split by that flush.

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/Pixel/BindingPixelTest.h"

namespace
{
using GLPixelTest = BindingPixelTest;

constexpr Rgba kBlack{0, 0, 0, 255};

int CountNot(const std::vector<Rgba>& surface, const Rgba& expected)
{
    int count = 0;
    for (const Rgba& pixel : surface)
        count += pixel != expected ? 1 : 0;
    return count;
}

TEST_F(GLPixelTest, AQuadOverTheOrthographicUnitSquareFillsTheSurface)
{
    Material* material = MakeMaterial(kUnlitVertexColorShader);
    Clear(ColorRGBAf{0, 0, 1, 1});
    CallScript("GLPixels", "UnitQuad", {Scripting::GetManagedWrapper(material)});
    EXPECT_EQ(CountNot(ReadSurface(), Rgba{255, 0, 0, 255}), 0);

    // A batch without vertices draws nothing.
    ScopedDrawCapture capture;
    CallScript("GLPixels", "EmptyBatch", {});
    EXPECT_EQ(ScopedDrawCapture::Captured().draws, 0);
}

TEST_F(GLPixelTest, SevenHundredTrianglesAreDrawnInTwoBatchesAndEveryOneShows)
{
    Material* material = MakeMaterial(kUnlitVertexColorShader);
    Clear(ColorRGBAf{0, 0, 0, 1});
    int32_t size = kTestSurfaceSize;
    int32_t count = 700;
    {
        ScopedDrawCapture capture;
        CallScript("GLPixels", "Triangles", {Scripting::GetManagedWrapper(material), &size, &count});
        // 2,046 vertices go first; the other 54 with End.
        EXPECT_EQ(ScopedDrawCapture::Captured().draws, 2);
    }
    const std::vector<Rgba> surface = ReadSurface();
    const int columns = kTestSurfaceSize / 4;
    int wrong = 0;
    for (int y = 0; y < kTestSurfaceSize; ++y)
        for (int x = 0; x < kTestSurfaceSize; ++x)
        {
            // The cell's diagonal runs from (0, 0) to (4, 2): centres below it are the lower
            // triangle's, the others the upper's; no centre lies on it.
            const float cx = static_cast<float>(x % 4) + 0.5f;
            const float cy = static_cast<float>(y % 2) + 0.5f;
            const int cell = (y / 2) * columns + x / 4;
            const int t = cell * 2 + (cy < cx / 2.0f ? 0 : 1);
            const Rgba expected = t < count ? Rgba{static_cast<uint8_t>(t % 256),
                                                   static_cast<uint8_t>(t / 256 * 64 + 32), 255, 255}
                                            : kBlack;
            wrong += surface[static_cast<size_t>(y * kTestSurfaceSize + x)] != expected ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(GLPixelTest, AStripSplitByTheFlushLeavesNoGapRow)
{
    Material* material = MakeMaterial(kUnlitVertexColorShader);
    Clear(ColorRGBAf{0, 0, 0, 1});
    int32_t size = kTestSurfaceSize;
    int32_t count = 3000;
    // Vertices 2,042 and 2,043 are the last two of the first batch: the rise spans the flush.
    int32_t risePair = 1021;
    CallScript("GLPixels", "Strip", {Scripting::GetManagedWrapper(material), &size, &count, &risePair});
    EXPECT_EQ(CountNot(ReadSurface(), Rgba{0, 255, 0, 255}), 0);
}
} // namespace
