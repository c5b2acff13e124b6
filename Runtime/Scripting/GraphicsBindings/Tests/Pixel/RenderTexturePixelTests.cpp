// Render textures and screen reads from scripts on the OpenGL ES 3.0 device: a script's render
// texture cleared and read back into a 2D texture, and a texture written as 32-bit colours
// drawn over the surface.

#include <string>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/Pixel/BindingPixelTest.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"

namespace
{
// The render texture's constructors read the colour space through the player bindings.
class RenderTexturePixelTest : public BindingPixelTest
{
protected:
    void BeforeRuntimeStarts() override
    {
        AddPlayerScriptBindings();
        if (GetManagerPtrFromContext(kPlayerSettingsIndex) == nullptr)
            SetManagerPtrInContext(
                kPlayerSettingsIndex,
                CreateObjectOfClass(ClassID::PlayerSettings, 0, kMemDefault, kCreateObjectDefault));
    }
};

TEST_F(RenderTexturePixelTest, AClearedRenderTextureReadsBackIntoATexture)
{
    auto* copy = ScriptingObjectToNative<Texture2D>(CallScript("RenderTextures", "ReadCleared", {}));
    ASSERT_NE(copy, nullptr);
    int32_t x = 5, y = 5;
    EXPECT_EQ(
        ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(CallScript(
                                 "RenderTextures", "PixelAt", {Scripting::GetManagedWrapper(copy), &x, &y})))
            .c_str(),
        std::string("0,1,0,1"));
    const uint32_t name = copy->GetNativeTextureID();
    EXPECT_NE(name, 0u);
    EXPECT_TRUE(GL().glIsTexture(name));
}

TEST_F(RenderTexturePixelTest, ATextureWrittenAsColours32DrawsItsBytes)
{
    auto* texture = ScriptingObjectToNative<Texture2D>(CallScript("RenderTextures", "Written", {}));
    ASSERT_NE(texture, nullptr);
    const std::vector<Rgba> surface = DrawTextureOverSurface(*texture);
    ASSERT_FALSE(surface.empty());
    const Rgba expected[2][2] = {{Rgba{255, 0, 0, 255}, Rgba{0, 255, 0, 255}},
                                 {Rgba{0, 0, 255, 255}, Rgba{40, 80, 120, 255}}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(TexelCentre(surface, 2, 2, column, row), expected[row][column])
                << column << ", " << row;
}
} // namespace
