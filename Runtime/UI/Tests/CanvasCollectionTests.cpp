/*
 * Collects the renderers below a canvas into its render list and checks the order by name:
 * hierarchy order, with a mask appearing twice, opening before its children and closing after
 * them. A nested canvas contributes one placeholder to its parent's list and keeps its renderers
 * in its own. The remaining tests check that renderer changes, moves and destruction reach the
 * lists through the links and flags that a collection leaves behind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/UI/Tests/UITestSupport.h"

namespace
{
using Names = std::vector<std::string>;

class CanvasCollectionTest : public testing::Test
{
protected:
    UI::UIRenderer& Add(const char* name, GameObject& parent, bool isMask = false)
    {
        // The renderers get the same quad and no material, so nothing but the hierarchy and the
        // mask flag can decide the order.
        return scene.AddRenderer(name, parent, Rectf{0, 0, 10, 10}, nullptr, isMask);
    }
    Names Collect(UI::Canvas& canvas)
    {
        canvas.CollectRenderers();
        return scene.DescribeEntries(canvas);
    }

    CanvasScene scene;
};

TEST_F(CanvasCollectionTest, AMaskClosesBeforeTheFirstRendererOutsideIt)
{
    UI::Canvas& canvas = scene.AddCanvas("Canvas");
    GameObject& root = canvas.GetGameObject();
    UI::UIRenderer& mask = Add("M", root, true);
    Add("A", mask.GetGameObject());
    Add("B", mask.GetGameObject());
    Add("C", root);
    EXPECT_EQ(Collect(canvas), (Names{"M(open)", "A", "B", "M(close)", "C"}));
    // Nothing changed: the same order again.
    EXPECT_EQ(Collect(canvas), (Names{"M(open)", "A", "B", "M(close)", "C"}));
}

TEST_F(CanvasCollectionTest, NestedMasksCloseInnermostFirst)
{
    UI::Canvas& canvas = scene.AddCanvas("Canvas");
    UI::UIRenderer& outer = Add("M1", canvas.GetGameObject(), true);
    UI::UIRenderer& inner = Add("M2", outer.GetGameObject(), true);
    Add("A", inner.GetGameObject());
    // No renderer follows A, so both masks close at the end of the list, M2 before M1 because it
    // lies inside it.
    EXPECT_EQ(Collect(canvas), (Names{"M1(open)", "M2(open)", "A", "M2(close)", "M1(close)"}));
}

TEST_F(CanvasCollectionTest, ASiblingMaskOpensAfterTheFirstClosed)
{
    UI::Canvas& canvas = scene.AddCanvas("Canvas");
    UI::UIRenderer& first = Add("M1", canvas.GetGameObject(), true);
    Add("A", first.GetGameObject());
    UI::UIRenderer& second = Add("M2", canvas.GetGameObject(), true);
    Add("B", second.GetGameObject());
    EXPECT_EQ(Collect(canvas), (Names{"M1(open)", "A", "M1(close)", "M2(open)", "B", "M2(close)"}));
}

TEST_F(CanvasCollectionTest, ANestedCanvasGetsOnePlaceholderWhereItsFirstRendererStands)
{
    UI::Canvas& parent = scene.AddCanvas("Parent");
    // A canvas without renderers: it gets no placeholder and, as checked below, the sort key -1.
    UI::Canvas& unreached = scene.AddCanvas("Unreached", &parent.GetGameObject());
    Add("OnCanvas", parent.GetGameObject());
    Add("P1", parent.GetGameObject());
    UI::Canvas& nested = scene.AddCanvas("Nested", &parent.GetGameObject());
    Add("N1", nested.GetGameObject());
    Add("N2", nested.GetGameObject());
    Add("P2", parent.GetGameObject());
    ASSERT_EQ(nested.GetParentCanvas(), &parent);

    // N1 and N2 belong to the nested canvas, so the parent holds one placeholder at N1's place,
    // between P1 and P2.
    EXPECT_EQ(Collect(parent), (Names{"OnCanvas", "P1", "placeholder", "P2"}));
    EXPECT_EQ(Collect(nested), (Names{"N1", "N2"}));
    EXPECT_EQ(nested.GetSortKey(), 0.0f);
    EXPECT_EQ(unreached.GetSortKey(), -1.0f);
    EXPECT_EQ(parent.GetChildren()[0], &unreached);
    EXPECT_EQ(parent.GetChildren()[1], &nested);
}

TEST_F(CanvasCollectionTest, APlaceholderWithoutRectTransformHasAnEmptyBox)
{
    UI::Canvas& parent = scene.AddCanvas("Parent");
    // The last argument leaves out the RectTransform, so there is no rect to make a box from.
    UI::Canvas& nested =
        scene.AddCanvas("Nested", &parent.GetGameObject(), UI::kRenderModeScreenOverlay, false);
    Add("N1", nested.GetGameObject());
    parent.CollectRenderers();
    ASSERT_EQ(parent.GetRenderList().GetEntries().size(), 1u);
    const UI::CanvasRenderEntry& entry = parent.GetRenderList().GetEntries()[0];
    EXPECT_TRUE(entry.localBounds.IsEmpty());
    // An empty box gives a NaN rect. NaN equals nothing, itself included, hence isnan.
    EXPECT_TRUE(std::isnan(entry.rect.x));
}

TEST_F(CanvasCollectionTest, RendererChangesReachTheEntriesAndDirtyOnlyWhenTheyChange)
{
    UI::Canvas& canvas = scene.AddCanvas("Canvas");
    UI::UIRenderer& renderer = Add("A", canvas.GetGameObject());
    canvas.CollectRenderers();
    UI::CanvasRenderList& list = canvas.GetRenderList();
    // Cleared by hand, so that a 1 below can only come from the setter.
    list.batchesDirty = 0;
    renderer.SetColor(renderer.GetColor());
    EXPECT_EQ(list.batchesDirty, 0);
    renderer.SetColor(ColorRGBA32{0x80FF0000u});
    EXPECT_EQ(list.batchesDirty, 1);
    // The entry already has the new colour without another collection.
    EXPECT_EQ(list.GetEntries()[0].color.rgba, 0x80FF0000u);

    renderer.SetVertices(nullptr, 0);
    EXPECT_EQ(list.GetEntries()[0].vertexCount, 0);
    EXPECT_EQ(renderer.GetVertices(), nullptr);
    EXPECT_TRUE(list.GetEntries()[0].localBounds.IsEmpty());
}

TEST_F(CanvasCollectionTest, MovingARendererUnderAnotherCanvasMarksBoth)
{
    UI::Canvas& first = scene.AddCanvas("First");
    UI::Canvas& second = scene.AddCanvas("Second");
    UI::UIRenderer& renderer = Add("A", first.GetGameObject());
    first.CollectRenderers();
    second.CollectRenderers();
    // Without this link the move would have no old list to mark.
    ASSERT_EQ(renderer.GetLink(0).list, &first.GetRenderList());
    renderer.GetGameObject().GetTransform()->SetParent(second.GetGameObject().GetTransform());
    // The old list still has an entry for the renderer and the new one lacks it, so both must be
    // collected again.
    EXPECT_EQ(first.GetRenderList().needsCollect, 1);
    EXPECT_EQ(second.GetRenderList().needsCollect, 1);
}

TEST_F(CanvasCollectionTest, DestroyingARendererUnlinksIt)
{
    UI::Canvas& canvas = scene.AddCanvas("Canvas");
    // A mask has two entries, open and close, and both must go.
    UI::UIRenderer& renderer = Add("A", canvas.GetGameObject(), true);
    canvas.CollectRenderers();
    canvas.GetRenderList().needsCollect = 0;
    // The renderer reference dangles from here on; only the canvas may be used.
    DestroyObjectChecked(&renderer.GetGameObject());
    EXPECT_EQ(canvas.GetRenderList().needsCollect, 1);
    EXPECT_EQ(Collect(canvas), Names{});
}
} // namespace
