// A texture a script made, painted pixel by pixel and applied, drawn over the surface by the
// OpenGL ES 3.0 device: each texel shows at its centre as the script wrote it.

#include <gtest/gtest.h>

#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/Pixel/BindingPixelTest.h"

namespace
{
using TexturePixelTest = BindingPixelTest;

TEST_F(TexturePixelTest, AScriptsPaintedAndAppliedTextureDrawsItsPixels)
{
    auto* texture = ScriptingObjectToNative<Texture2D>(CallScript("Textures", "Painted", {}));
    ASSERT_NE(texture, nullptr);
    const std::vector<Rgba> surface = DrawTextureOverSurface(*texture);
    ASSERT_FALSE(surface.empty());
    const Rgba expected[2][2] = {{Rgba{255, 0, 0, 255}, Rgba{0, 255, 0, 255}},
                                 {Rgba{0, 0, 255, 255}, Rgba{102, 102, 102, 102}}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(TexelCentre(surface, 2, 2, column, row), expected[row][column])
                << column << ", " << row;
}
} // namespace
