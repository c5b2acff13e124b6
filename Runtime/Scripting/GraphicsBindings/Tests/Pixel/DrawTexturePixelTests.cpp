// Graphics.DrawTexture from a script drawn through the screen GUI's textured quad on the
// OpenGL ES 3.0 device: a nine-sliced texture keeps its frame at its pixel size while the
// middle stretches.

#include <gtest/gtest.h>

#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/Pixel/BindingPixelTest.h"

namespace
{
using DrawTexturePixelTest = BindingPixelTest;

constexpr Rgba kFrame{255, 0, 0, 255};
constexpr Rgba kMiddle{0, 255, 0, 255};
constexpr Rgba kClearColour{0, 0, 255, 255};

// 32 x 32: a red frame 8 texels wide around a green middle.
std::vector<Rgba> FramedTexels()
{
    std::vector<Rgba> texels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            texels.push_back(x < 8 || y < 8 || x >= 24 || y >= 24 ? kFrame : kMiddle);
    return texels;
}

TEST_F(DrawTexturePixelTest, ANineSlicedTextureKeepsItsFrameAtItsPixelSize)
{
    Texture2D* texture = MakePointTexture(32, 32, FramedTexels());
    Material* material = MakeMaterial(kUnlitTextureShader);
    Clear(ColorRGBAf{0, 0, 1, 1});
    CallScript("GraphicsPixels", "DrawFramed",
               {Scripting::GetManagedWrapper(texture), Scripting::GetManagedWrapper(material)});
    const std::vector<Rgba> surface = ReadSurface();
    int wrong = 0;
    for (int y = 0; y < kTestSurfaceSize; ++y)
        for (int x = 0; x < kTestSurfaceSize; ++x)
        {
            const bool inside = x >= 8 && x < 56 && y >= 16 && y < 48;
            const bool middle = x >= 16 && x < 48 && y >= 24 && y < 40;
            const Rgba expected = !inside ? kClearColour : middle ? kMiddle : kFrame;
            const Rgba& pixel = surface[static_cast<size_t>(y * kTestSurfaceSize + x)];
            if (pixel != expected && ++wrong <= 8)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << int(pixel[0]) << ", " << int(pixel[1])
                              << ", " << int(pixel[2]);
        }
    EXPECT_EQ(wrong, 0);
}
} // namespace
