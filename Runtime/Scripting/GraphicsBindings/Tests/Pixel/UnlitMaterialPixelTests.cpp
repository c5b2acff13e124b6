// The pixel fixture's unlit materials drawn by the OpenGL ES 3.0 device: vertex colours fill
// exactly the pixels whose centres their quad covers, and a point-filtered texture stretched
// over the surface shows each texel, unblended, over its share of it.

#include <gtest/gtest.h>

#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/Pixel/BindingPixelTest.h"

namespace
{
using UnlitMaterialPixelTest = BindingPixelTest;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGrey{128, 128, 128, 102};

// The pixels of `surface` in columns [x0, x1) whose colour is not `expected`.
int CountDiffering(const std::vector<Rgba>& surface, int x0, int x1, int y0, int y1, const Rgba& expected)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += surface[static_cast<size_t>(y * kTestSurfaceSize + x)] != expected ? 1 : 0;
    return count;
}

TEST_F(UnlitMaterialPixelTest, VertexColoursFillThePixelsWhoseCentresTheirQuadCovers)
{
    Material* material = MakeMaterial(kUnlitVertexColorShader);
    ASSERT_NE(material->SetPass(0), nullptr);
    Clear(ColorRGBAf{0, 0, 1, 1});
    const ColorRGBAf red{1, 0, 0, 1};
    const ColorRGBAf green{0, 1, 0, 1};
    DrawQuad(0, 0, 32, 64, {red, red, red, red});
    DrawQuad(32, 16, 64, 48, {green, green, green, green});
    const std::vector<Rgba> surface = ReadSurface();
    EXPECT_EQ(CountDiffering(surface, 0, 32, 0, 64, kRed), 0);
    EXPECT_EQ(CountDiffering(surface, 32, 64, 16, 48, kGreen), 0);
    EXPECT_EQ(CountDiffering(surface, 32, 64, 0, 16, kBlue), 0);
    EXPECT_EQ(CountDiffering(surface, 32, 64, 48, 64, kBlue), 0);
}

TEST_F(UnlitMaterialPixelTest, APointFilteredTextureShowsEachTexelUnblendedOverItsShare)
{
    // Bottom row first: red, green; then blue, a translucent grey.
    const std::vector<Rgba> texels = {kRed, kGreen, kBlue, kGrey};
    Texture2D* texture = MakePointTexture(2, 2, texels);
    Material* material = MakeMaterial(kUnlitTextureShader);
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    material->SetTexture(mainTex, texture);
    ASSERT_EQ(material->GetTexture(mainTex), texture);
    ASSERT_NE(material->SetPass(0), nullptr);
    Clear(ColorRGBAf{0, 0, 0, 1});
    const ColorRGBAf white{1, 1, 1, 1};
    DrawQuad(0, 0, kTestSurfaceSize, kTestSurfaceSize, {white, white, white, white});
    const std::vector<Rgba> surface = ReadSurface();
    for (int row = 0; row < 2; ++row)
    {
        for (int column = 0; column < 2; ++column)
        {
            const Rgba& texel = texels[static_cast<size_t>(row * 2 + column)];
            EXPECT_EQ(TexelCentre(surface, 2, 2, column, row), texel) << column << ", " << row;
            EXPECT_EQ(CountDiffering(surface, column * 32, column * 32 + 32, row * 32, row * 32 + 32, texel),
                      0)
                << column << ", " << row;
        }
    }
}
} // namespace
