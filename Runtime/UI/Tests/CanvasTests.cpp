/*
 * Runs whole canvases through the frame steps (layout, submitting camera canvases, drawing
 * overlays) and checks when geometry is built, how canvases are ordered and what is stored.
 * Enabled root canvases are found in the manager's list, nested ones among their parent's
 * children, and a change of hierarchy moves a canvas between the two. Alpha and vertex options
 * pass down from the canvases above, so preparing a nested canvas depends on its ancestors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasProperties.h"
#include "Runtime/UI/Tests/UITestSupport.h"

namespace
{
using UI::Canvas;

// Returns 0 for a canvas without a mesh, so a change of the value shows that a mesh was built.
int32_t MeshID(const Canvas& canvas)
{
    return canvas.GetGeometry().mesh != nullptr ? canvas.GetGeometry().mesh->GetInstanceID() : 0;
}

class CanvasTest : public testing::Test
{
protected:
    UI::UIRenderer& AddQuad(Canvas& canvas, const char* name = "Quad")
    {
        return scene.AddRenderer(name, canvas.GetGameObject(), Rectf{0, 0, 10, 10}, &scene.CanvasMaterial());
    }
    int32_t IndexInManager(const Canvas& canvas)
    {
        const auto& canvases = UI::GetCanvasManager()->GetCanvases();
        for (size_t i = 0; i < canvases.size(); ++i)
            if (canvases[i] == &canvas)
                return static_cast<int32_t>(i);
        // -1 tells that the canvas is not a registered root, as when it is nested or disabled.
        return -1;
    }

    CanvasScene scene;
};

TEST_F(CanvasTest, TheModuleRegistersItsThreeClasses)
{
    EXPECT_STREQ(ClassIDToString(ClassID::UIRenderer), "UIRenderer");
    EXPECT_STREQ(ClassIDToString(ClassID::Canvas), "Canvas");
    EXPECT_STREQ(ClassIDToString(ClassID::RectTransform), "RectTransform");
    EXPECT_NE(UI::GetCanvasManager(), nullptr);
}

TEST_F(CanvasTest, NoAlphaDrawsAndBuildsNothing)
{
    Canvas& parent = scene.AddCanvas("Parent");
    Canvas& nested = scene.AddCanvas("Nested", &parent.GetGameObject());
    AddQuad(nested);
    Canvas& transparent = scene.AddCanvas("Transparent");
    AddQuad(transparent);
    transparent.SetAlpha(0.0f);
    // The nested canvas keeps its own alpha and is hidden by its parent's 0 alone, since alphas
    // multiply.
    parent.SetAlpha(0.0f);
    EXPECT_FALSE(transparent.PrepareBatches());
    EXPECT_FALSE(nested.PrepareBatches());
    EXPECT_EQ(transparent.GetGeometry().mesh, nullptr);
    EXPECT_EQ(nested.GetGeometry().mesh, nullptr);
    // Invisible canvases are not even collected, so the pending flag has to survive until they
    // show again.
    EXPECT_EQ(nested.GetRenderList().needsCollect, 1);

    parent.SetAlpha(0.5f);
    nested.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(nested.GetEffectiveAlpha(), 0.25f);
    EXPECT_TRUE(nested.PrepareBatches());
}

TEST_F(CanvasTest, RootOverlaysDrawFarthestFirstAndSmallMovesKeepTheOrder)
{
    // The key is the world z when the canvas joins or its hierarchy changes.
    const auto moveTo = [](Canvas& canvas, float z)
    {
        canvas.GetGameObject().GetTransform()->SetPosition(Vector3f(0, 0, z));
        // Sent by hand, because setting the position alone does not make the canvas read its key
        // again.
        canvas.OnTransformChanged(kParentChanged);
    };
    Canvas& near = scene.AddCanvas("Near");
    Canvas& far = scene.AddCanvas("Far");
    moveTo(near, 2.0f);
    moveTo(far, 5.0f);
    // The larger z, 5, stands earlier in the list and so is drawn first, beneath the nearer
    // canvas.
    EXPECT_LT(IndexInManager(far), IndexInManager(near));

    // A move below the tolerance keeps the key, and so the order.
    moveTo(near, 2.00009f);
    // The difference of 0.00009 is within the tolerance, so the key stays exactly 2 and does not
    // take the new z.
    EXPECT_EQ(near.GetSortKey(), 2.0f);
    moveTo(near, 6.0f);
    EXPECT_LT(IndexInManager(near), IndexInManager(far));
}

TEST_F(CanvasTest, AnUnknownRenderModeIsNeitherDrawnNorSubmitted)
{
    // Neither the overlay nor the camera mode, so both hooks have to pass it over without building
    // a mesh.
    Canvas& canvas = scene.AddCanvas("Other", nullptr, 2);
    AddQuad(canvas);
    UI::SubmitCameraCanvases();
    UI::DrawOverlayCanvases();
    EXPECT_EQ(canvas.GetGeometry().mesh, nullptr);
}

TEST_F(CanvasTest, TheHooksSetTheDepthCompareOfTheCanvasShaders)
{
    const FastPropertyName mode = UI::GetCanvasProperties().guiZTestMode;
    UI::SubmitCameraCanvases();
    ASSERT_NE(ShaderKit::GetGlobalPropertySheet()->FindFloat(mode), nullptr);
    // The two hooks write different values to one global float, so each has to set it and not rely
    // on what the other left. It is set even with no canvas in the scene.
    EXPECT_EQ(*ShaderKit::GetGlobalPropertySheet()->FindFloat(mode), 4.0f);
    UI::DrawOverlayCanvases();
    EXPECT_EQ(*ShaderKit::GetGlobalPropertySheet()->FindFloat(mode), 8.0f);
}

TEST_F(CanvasTest, NestedCanvasesTakeTheRootsVertexOptions)
{
    Canvas& root = scene.AddCanvas("Root");
    Canvas& nested = scene.AddCanvas("Nested", &root.GetGameObject());
    AddQuad(nested);
    nested.SetNormals(true);
    ASSERT_TRUE(nested.PrepareBatches());
    // Preparing the nested canvas overwrites its own option with the root's, so the built mesh has
    // no normal bit in its channel mask.
    EXPECT_FALSE(nested.GetNormals());
    EXPECT_EQ(nested.GetGeometry().mesh->GetAvailableChannels() & (1u << kShaderChannelNormal), 0u);
}

TEST_F(CanvasTest, AnOverlayFillsTheScreen)
{
    Canvas& canvas = scene.AddCanvas("Overlay");
    // The layout step fits the overlay to the 640 x 960 screen. With both anchors at 0 and the
    // pivot in the middle, the position is half the size, (320, 480).
    UI::UpdateLayouts();
    const UI::RectTransform& rect = *UI::FindRectTransform(canvas.GetGameObject());
    EXPECT_EQ(rect.GetAnchorMin(), Vector2f(0, 0));
    EXPECT_EQ(rect.GetAnchorMax(), Vector2f(0, 0));
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(640, 960));
    EXPECT_EQ(rect.GetPosition(), Vector2f(320, 480));
    EXPECT_EQ(canvas.GetGameObject().GetTransform()->GetLocalScale(), Vector3f(1, 1, 1));
    EXPECT_EQ(canvas.GetGameObject().GetTransform()->GetLocalPosition(), Vector3f(320, 480, 0));
}

TEST_F(CanvasTest, AStaticOverlayBuildsOnce)
{
    Canvas& canvas = scene.AddCanvas("Static");
    // 20 quads to a row, 12 units apart and 10 wide, so none touch: quad 57 is in column 17, row
    // 2, at (204, 24).
    for (int i = 0; i < 200; ++i)
        scene.AddRenderer(
            "Quad", canvas.GetGameObject(),
            Rectf{static_cast<float>(i % 20) * 12.0f, static_cast<float>(i / 20) * 12.0f, 10, 10},
            &scene.CanvasMaterial());
    int32_t builds = 0;
    // 0 stands for no mesh, so the first build counts as a change and a later rebuild would make
    // it two.
    int32_t lastMesh = 0;
    for (int frame = 0; frame < 100; ++frame)
    {
        UI::UpdateLayouts();
        UI::SubmitCameraCanvases();
        UI::DrawOverlayCanvases();
        if (MeshID(canvas) != lastMesh)
            ++builds;
        lastMesh = MeshID(canvas);
    }
    EXPECT_EQ(builds, 1);
    ASSERT_NE(canvas.GetGeometry().mesh, nullptr);
    EXPECT_EQ(canvas.GetGeometry().GetBatchCount(), 1);
    EXPECT_EQ(canvas.GetGeometry().mesh->GetVertexCount(), 800u);
}

TEST_F(CanvasTest, ARootMovedUnderACanvasBecomesItsChild)
{
    Canvas& parent = scene.AddCanvas("Parent");
    Canvas& moved = scene.AddCanvas("Moved");
    // Preparing collects the list and clears the flag, so the 1 below can only come from the new
    // child.
    parent.PrepareBatches();
    ASSERT_EQ(parent.GetRenderList().needsCollect, 0);
    ASSERT_GE(IndexInManager(moved), 0);
    moved.GetGameObject().GetTransform()->SetParent(parent.GetGameObject().GetTransform());
    EXPECT_EQ(IndexInManager(moved), -1);
    EXPECT_EQ(moved.GetParentCanvas(), &parent);
    ASSERT_EQ(parent.GetChildren().size(), 1u);
    EXPECT_EQ(parent.GetChildren()[0], &moved);
    EXPECT_EQ(parent.GetRenderList().needsCollect, 1);
}

TEST_F(CanvasTest, ADisabledCanvasMovedInTheHierarchyStaysOutOfTheManager)
{
    Canvas& parent = scene.AddCanvas("Parent");
    Canvas& moved = scene.AddCanvas("Moved", &parent.GetGameObject());
    moved.SetEnabled(false);
    // A disabled canvas has to leave its old parent's children without joining the roots; it joins
    // them once it is enabled.
    moved.GetGameObject().GetTransform()->SetParent(nullptr);
    EXPECT_EQ(IndexInManager(moved), -1);
    EXPECT_TRUE(parent.GetChildren().empty());
    moved.SetEnabled(true);
    EXPECT_GE(IndexInManager(moved), 0);
}

TEST_F(CanvasTest, CheckConsistencyClampsAlphaAndScale)
{
    Canvas& canvas = scene.AddCanvas("Checked");
    struct Case
    {
        float alpha, scale, expectedAlpha, expectedScale;
    };
    // Alpha is clamped to 0 to 1 and the scale raised to at least 0.001: (-1, 0) becomes (0,
    // 0.001), while (2, 3) becomes (1, 3).
    for (const Case& c : {Case{-1, 0, 0, 0.001f}, Case{2, 3, 1, 3}, Case{0.5f, -5, 0.5f, 0.001f}})
    {
        canvas.SetAlpha(c.alpha);
        canvas.SetScaleFactor(c.scale);
        canvas.CheckConsistency();
        EXPECT_EQ(canvas.GetAlpha(), c.expectedAlpha);
        EXPECT_EQ(canvas.GetScaleFactor(), c.expectedScale);
    }
}

TEST_F(CanvasTest, StoresItsFieldsWithoutPaddingAfterTheBools)
{
    Canvas& canvas = scene.AddCanvas("Stored");
    canvas.SetAlpha(0.75f);
    canvas.SetNormals(true);
    canvas.SetCamera(PPtr<Camera>(0));
    // The behaviour's part: the game object (file, path), the enabled byte and its padding.
    ExpectedBytes expected;
    // The two ints end at byte 8, the padded enabled byte at 12, alpha at 16, the mode at 20 and
    // the camera's file and path at 28.
    expected.Int(0).Int(0).Byte(1).Align().Float(0.75f).Int(UI::kRenderModeScreenOverlay).Int(0).Int(0);
    // The three bools end the data at byte 31, not padded to 32. The third is 1 although this test
    // does not set it.
    expected.Byte(1).Byte(0).Byte(1);
    // The game-object reference is an instance ID outside a file: the rest is compared.
    const std::vector<uint8_t> bytes = WriteToBytes(canvas);
    // std::equal gets no end for the second range, so unequal sizes must stop the test here.
    ASSERT_EQ(bytes.size(), expected.bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin() + 8, bytes.end(), expected.bytes.begin() + 8));

    TypeTreeNode tree;
    GenerateTypeTree(canvas, tree, 0);
    std::vector<std::string> names;
    TransferMetaFlags cameraFlags = 0;
    for (const TypeTreeNode& node : tree.children)
    {
        names.push_back(std::string(node.typeName.c_str()) + " " + node.fieldName.c_str());
        if (std::string(node.fieldName.c_str()) == "m_Camera")
            cameraFlags = node.metaFlags;
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"PPtr<GameObject> m_GameObject", "UInt8 m_Enabled", "float m_Alpha",
                                        "int m_RenderMode", "PPtr<Camera> m_Camera", "bool m_Normals",
                                        "bool m_PositionUVs", "bool m_PixelPerfect"}));
    EXPECT_EQ(cameraFlags & UI::kCanvasCameraMetaFlags, UI::kCanvasCameraMetaFlags);
}
} // namespace
