/*
 * Checks a renderer's own state through its getters and the instance ID map: how the stencil
 * copies of a material come and go, and how a bad vertex count is repaired. No canvas is added to
 * the scene, so there is no render list involved and the results come from the setters alone.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/UI/CanvasProperties.h"
#include "Runtime/UI/Tests/UITestSupport.h"

namespace
{
class UIRendererTest : public testing::Test
{
protected:
    UI::UIRenderer& Renderer()
    {
        GameObject& gameObject = scene.Builder().CreateGameObject("Renderer");
        return scene.Builder().AddComponent<UI::UIRenderer>(gameObject, ClassID::UIRenderer);
    }
    // Null both for an ID without an object and for an object that is not a Material, since
    // dynamic_cast of null gives null.
    Material* Resolve(int32_t id) { return dynamic_cast<Material*>(FindObjectInInstanceIDMap(id)); }

    CanvasScene scene;
};

TEST_F(UIRendererTest, AMaterialGetsAnOpeningAndAClosingStencilCopy)
{
    UI::UIRenderer& renderer = Renderer();
    Material& material = scene.NewCanvasMaterial();
    const UI::CanvasProperties& names = UI::GetCanvasProperties();
    material.SetFloat(names.stencil, 2.0f);
    renderer.SetMaterial(&material, nullptr);
    Material* open = Resolve(renderer.GetMaskOpenMaterial());
    Material* close = Resolve(renderer.GetMaskCloseMaterial());
    ASSERT_NE(open, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(open->GetFloat(names.stencilOp), 3.0f);
    EXPECT_EQ(close->GetFloat(names.stencilOp), 4.0f);
    EXPECT_EQ(close->GetFloat(names.colorMask), 0.0f);
    // One above the source's reference, 2 + 1 = 3: the value found where the opening copy has
    // incremented a stencil of 2.
    EXPECT_EQ(close->GetFloat(names.stencil), 3.0f);
    EXPECT_EQ(open->GetHideFlags(), 13u);

    // The same material with a texture keeps both copies.
    Texture2D& texture = NewTestTexture(scene.Builder());
    renderer.SetMaterial(&material, &texture);
    EXPECT_EQ(Resolve(renderer.GetMaskOpenMaterial()), open);
    EXPECT_EQ(Resolve(renderer.GetMaskCloseMaterial()), close);
    EXPECT_EQ(renderer.GetTexture(), texture.GetInstanceID());

    // Kept before the reset, because the getters return 0 afterwards and could no longer show
    // whether the objects are gone.
    const int32_t openID = renderer.GetMaskOpenMaterial();
    const int32_t closeID = renderer.GetMaskCloseMaterial();
    renderer.SetMaterial(nullptr, nullptr);
    EXPECT_EQ(FindObjectInInstanceIDMap(openID), nullptr);
    EXPECT_EQ(FindObjectInInstanceIDMap(closeID), nullptr);
    EXPECT_EQ(renderer.GetMaskOpenMaterial(), 0);
    EXPECT_EQ(renderer.GetMaskCloseMaterial(), 0);
}

TEST_F(UIRendererTest, AVertexCountThatIsNotWholeQuadsIsCutWithAnError)
{
    UI::UIRenderer& renderer = Renderer();
    const std::vector<UIVertex> quads = MakeQuad(0, 0, 1, 1);
    // One whole quad and half of another: 6 - 6 % 4 leaves 4 vertices.
    std::vector<UIVertex> six(quads.begin(), quads.end());
    six.push_back(quads[0]);
    six.push_back(quads[1]);
    LogCapture log;
    renderer.SetVertices(six.data(), 6);
    EXPECT_EQ(renderer.GetVertexCount(), 4);
    // The negative count becomes 0 before the quad check, and 0 % 4 is 0, so this call logs one
    // error, not two.
    renderer.SetVertices(six.data(), -3);
    EXPECT_EQ(renderer.GetVertexCount(), 0);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "UIRenderer::SetVertices: the vertex count is not a whole number of quads; the "
                  "last partial quad is left out",
                  "UIRenderer::SetVertices: a negative vertex count counts as 0"}));
}
} // namespace
