// A sprite renderer whose sprite and tint a script sets, drawn by the camera through the
// renderers' loop on the OpenGL ES 3.0 device: the sprite's rectangle shows the tint, the rest
// the clear colour; a tint set from a script shows at the next frame with no other call; a
// cleared sprite draws nothing. A cubemap a script filled and applied is a device texture.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/Pixel/BindingPixelTest.h"

namespace
{
class SpritePixelTest : public BindingPixelTest
{
protected:
    std::vector<const EngineSubsystem*> SubsystemRows() const override { return RendererSubsystemRows(); }

    // The pixels inside [x0, x1) x [y0, y1) that are not `inside` and those outside that are
    // not black, reported; their count returned.
    static int CountWrong(const std::vector<Rgba>& surface, int x0, int x1, int y0, int y1, Rgba inside)
    {
        int wrong = 0;
        const int size = static_cast<int>(kTestSurfaceSize);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                const Rgba want = in ? inside : Rgba{0, 0, 0, 255};
                const Rgba got = surface[static_cast<size_t>(y * size + x)];
                if (got != want && ++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got[0]) << " "
                                  << int(got[1]) << " " << int(got[2]) << " " << int(got[3]);
            }
        return wrong;
    }

    SceneBuilder m_Sprites;
};

TEST_F(SpritePixelTest, AScriptsSpriteAndTintShowInTheSpritesRectangleAtTheNextFrame)
{
    Texture2D* texture = MakePointTexture(4, 4, std::vector<Rgba>(16, Rgba{255, 255, 255, 255}));
    ScriptingObjectPtr sprite =
        CallScript("SpritePixels", "MakeSprite", {Scripting::GetManagedWrapper(texture)});
    ASSERT_NE(ScriptingObjectToNative<Sprite>(sprite), nullptr);

    GameObject& gameObject = m_Sprites.CreateGameObject("Sprite");
    gameObject.GetTransform()->SetPosition(Vector3f(32.0f, 32.0f, 0.0f));
    auto& renderer = m_Sprites.AddComponent<SpriteRenderer>(gameObject, ClassID::SpriteRenderer);
    Material* material = MakeMaterial(kUnlitVertexColorShader);
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(material->GetInstanceID(), 0);
    ScriptingObjectPtr rendererWrapper = Scripting::GetManagedWrapper(&renderer);

    CallScript("SpritePixels", "Show", {rendererWrapper, sprite});
    EXPECT_EQ(CountWrong(RenderCameras(), 24, 40, 24, 40, Rgba{255, 255, 255, 255}), 0);

    float r = 1, g = 0, b = 0, a = 1;
    CallScript("SpritePixels", "Tint", {rendererWrapper, &r, &g, &b, &a});
    EXPECT_EQ(CountWrong(RenderCameras(), 24, 40, 24, 40, Rgba{255, 0, 0, 255}), 0);

    CallScript("SpritePixels", "Show", {rendererWrapper, nullptr});
    EXPECT_EQ(CountWrong(RenderCameras(), 0, 0, 0, 0, Rgba{0, 0, 0, 255}), 0);
}

TEST_F(SpritePixelTest, AFilledAndAppliedCubemapIsADeviceTexture)
{
    auto* cubemap = ScriptingObjectToNative<Cubemap>(CallScript("SpritePixels", "FilledCube", {}));
    ASSERT_NE(cubemap, nullptr);
    const uint32_t name = cubemap->GetNativeTextureID();
    EXPECT_NE(name, 0u);
    EXPECT_TRUE(GL().glIsTexture(name));
}
} // namespace
