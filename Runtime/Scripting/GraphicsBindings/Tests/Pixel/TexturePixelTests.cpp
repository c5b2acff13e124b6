// A texture a script made, painted pixel by pixel and applied, drawn over the surface by the
// OpenGL ES 3.0 device: each texel shows at its centre as the script wrote it.

#include <gtest/gtest.h>

#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/Pixel/BindingPixelTest.h"

namespace
{
using TexturePixelTest = BindingPixelTest;

TEST_F(TexturePixelTest, AScriptsPaintedAndAppliedTextureDrawsItsPixels)
{
    auto* texture = ScriptingObjectToNative<Texture2D>(CallScript("Textures", "Painted", {}));
    ASSERT_NE(texture, nullptr);
    texture->SetFilterMode(kTexFilterNearest);
    texture->SetWrapMode(kTexWrapClamp);
    Material* material = MakeMaterial(kUnlitTextureShader);
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    material->SetTexture(mainTex, texture);
    ASSERT_NE(material->SetPass(0), nullptr);
    Clear(ColorRGBAf{0, 0, 0, 1});
    const ColorRGBAf white{1, 1, 1, 1};
    DrawQuad(0, 0, kTestSurfaceSize, kTestSurfaceSize, {white, white, white, white});
    const std::vector<Rgba> surface = ReadSurface();
    const Rgba expected[2][2] = {{Rgba{255, 0, 0, 255}, Rgba{0, 255, 0, 255}},
                                 {Rgba{0, 0, 255, 255}, Rgba{102, 102, 102, 102}}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(TexelCentre(surface, 2, 2, column, row), expected[row][column])
                << column << ", " << row;
}
} // namespace
