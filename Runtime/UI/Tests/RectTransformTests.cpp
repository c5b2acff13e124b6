/*
 * Lays out rect transforms against their parents and checks the rect, the transform's local
 * position, the messages sent and the stored bytes. Setters take in anchors, pivot, size delta and
 * position; an update then works out the rect, relative to the pivot, and moves the transform to
 * where the pivot lies in the parent's space. Reparenting and cloning go the other way and fit the
 * stored values to the transform. Listener components record messages in one shared event list,
 * which a test clears before the step it checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/UI/Tests/UITestSupport.h"

namespace
{
using UI::RectTransform;

void ExpectRect(const Rectf& rect, float x, float y, float width, float height)
{
    // Compares within a few units in the last place, as the layout computes in floats.
    EXPECT_FLOAT_EQ(rect.x, x);
    EXPECT_FLOAT_EQ(rect.y, y);
    EXPECT_FLOAT_EQ(rect.width, width);
    EXPECT_FLOAT_EQ(rect.height, height);
}

class RectTransformTest : public testing::Test
{
protected:
    RectTransform& AddRect(GameObject& gameObject)
    {
        return scene.AddComponent<RectTransform>(gameObject, ClassID::RectTransform);
    }
    // A parent whose rect is (0, 0, 200, 100): anchors at the corner, pivot at its origin.
    RectTransform& AddParent()
    {
        GameObject& parent = scene.CreateGameObject("Parent");
        RectTransform& rect = AddRect(parent);
        // With the pivot at 0 the rect starts at 0; with the pivot in the middle it would start at
        // -0.5 * 200 = -100.
        rect.SetPivot(Vector2f(0.0f, 0.0f));
        rect.SetSizeDelta(Vector2f(200.0f, 100.0f));
        rect.UpdateAndNotify();
        return rect;
    }

    SceneBuilder scene;
};

TEST_F(RectTransformTest, LaysOutAgainstTheParentRect)
{
    struct Case
    {
        bool parent;
        Vector2f anchorMin, anchorMax, sizeDelta, pivot, position;
        Rectf rect;
        Vector2f local;
    };
    // Size is the anchor span times the parent's size plus the size delta, and the rect starts at
    // minus pivot times size. Second case: (1 - 0) * 200 + 0 = 200 wide, from -0.5 * 200 = -100,
    // with the pivot at (100, 50) in the parent. Third case: the anchors meet at (100, 50) and the
    // position adds (5, 5), giving (105, 55).
    const Case cases[] = {
        {false, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0.5f, 0.5f}, {0, 0}, {-50, -50, 100, 100}, {0, 0}},
        {true, {0, 0}, {1, 1}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {-100, -50, 200, 100}, {100, 50}},
        {true, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 10}, {0, 0}, {5, 5}, {0, 0, 20, 10}, {105, 55}},
    };
    for (const Case& c : cases)
    {
        // A case with a parent gets a fresh one, so no case sees another's layout.
        GameObject& child =
            scene.CreateGameObject("Child", c.parent ? AddParent().GetGameObject().GetTransform() : nullptr);
        RectTransform& rect = AddRect(child);
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetPivot(c.pivot);
        rect.SetPosition(c.position);
        rect.UpdateAndNotify();
        ExpectRect(rect.GetRect(), c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        const Vector3f local = child.GetTransform()->GetLocalPosition();
        EXPECT_FLOAT_EQ(local.x, c.local.x);
        EXPECT_FLOAT_EQ(local.y, c.local.y);
    }
}

TEST_F(RectTransformTest, MovingOnlyThePositionMovesTheTransformAndKeepsTheRect)
{
    RectTransform& parent = AddParent();
    GameObject& child = scene.CreateGameObject("Child", parent.GetGameObject());
    RectTransform& childRect = AddRect(child);
    childRect.UpdateAndNotify();
    const Rectf before = parent.GetRect();
    const Vector3f childBefore = child.GetTransform()->GetLocalPosition();

    parent.SetPosition(Vector2f(30.0f, 20.0f));
    // This call is used for its result, which tells a mere move from a change of the rect. After a
    // mere move the children need no new layout.
    EXPECT_EQ(parent.UpdateRectAndPosition(*parent.GetGameObject().GetTransform()), UI::kRectPositionMoved);
    ExpectRect(parent.GetRect(), before.x, before.y, before.width, before.height);
    EXPECT_EQ(parent.GetGameObject().GetTransform()->GetLocalPosition(), Vector3f(30.0f, 20.0f, 0.0f));
    // The child keeps its place in the parent's space.
    EXPECT_EQ(child.GetTransform()->GetLocalPosition(), childBefore);
}

TEST_F(RectTransformTest, AMoveTellsTheHierarchyAndADestroyedOneIsRemovedDepthFirst)
{
    RectTransform& parent = AddParent();
    // Each object carries a listener, so the event list shows who is told and in which order.
    scene.AddComponent(parent.GetGameObject(), kRectListenerClassID);
    GameObject& child = scene.CreateGameObject("Child", parent.GetGameObject());
    scene.AddComponent(child, kRectListenerClassID);
    GameObject& grandchild = scene.CreateGameObject("Grandchild", child);
    scene.AddComponent(grandchild, kRectListenerClassID);
    GameObject& sibling = scene.CreateGameObject("Sibling", parent.GetGameObject());
    scene.AddComponent(sibling, kRectListenerClassID);

    SceneEvents().clear();
    parent.SetPosition(Vector2f(1.0f, 2.0f));
    parent.UpdateAndNotify();
    // Depth first: Grandchild comes before Sibling, though it lies deeper.
    EXPECT_EQ(SceneEvents(), (std::vector<std::string>{"OnRectTransformDimensionsChange Parent",
                                                       "OnRectTransformDimensionsChange Child",
                                                       "OnRectTransformDimensionsChange Grandchild",
                                                       "OnRectTransformDimensionsChange Sibling"}));
    SceneEvents().clear();
    // Nothing has changed since the last update, so nobody may be told.
    parent.UpdateAndNotify();
    EXPECT_TRUE(SceneEvents().empty());

    // Deactivation ahead of the component's removal tells the hierarchy; a normal one, below,
    // stays silent.
    parent.Deactivate(kWillRemoveComponentDeactivate);
    EXPECT_EQ(SceneEvents(), (std::vector<std::string>{
                                 "OnRectTransformRemoved Parent", "OnRectTransformRemoved Child",
                                 "OnRectTransformRemoved Grandchild", "OnRectTransformRemoved Sibling"}));
    SceneEvents().clear();
    parent.Deactivate(kNormalDeactivate);
    EXPECT_TRUE(SceneEvents().empty());
}

TEST_F(RectTransformTest, AZeroRectIsComputedAgainAtEveryAsk)
{
    GameObject& gameObject = scene.CreateGameObject("Zero");
    RectTransform& rect = AddRect(gameObject);
    // A zero delta with no parent gives a rect of all zeros, the case in which GetRect does not
    // rely on its stored result.
    rect.SetSizeDelta(Vector2f(0.0f, 0.0f));
    rect.UpdateAndNotify();
    ExpectRect(rect.GetRect(), 0, 0, 0, 0);
    // Moved behind the component's back: the next ask puts the transform on the pivot again.
    gameObject.GetTransform()->SetLocalPosition(Vector3f(7.0f, 8.0f, 0.0f));
    rect.GetRect();
    EXPECT_EQ(gameObject.GetTransform()->GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(RectTransformTest, ReparentingWithTheWorldPositionKeptKeepsWorldSizeAndPlace)
{
    RectTransform& first = AddParent();
    GameObject& otherParent = scene.CreateGameObject("Other");
    RectTransform& second = AddRect(otherParent);
    second.SetSizeDelta(Vector2f(400.0f, 300.0f));
    second.SetPosition(Vector2f(50.0f, -20.0f));
    second.UpdateAndNotify();

    GameObject& child = scene.CreateGameObject("Child", first.GetGameObject());
    RectTransform& rect = AddRect(child);
    rect.SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect.SetAnchorMax(Vector2f(1.0f, 0.5f));
    rect.SetSizeDelta(Vector2f(-10.0f, 6.0f));
    rect.UpdateAndNotify();
    // The first parent is 200 x 100, so the child is 200 * 1 - 10 = 190 wide and 100 * 0.5 + 6 =
    // 56 high. Under the 400 x 300 parent the same values would give 390 x 156, so the stored
    // layout has to change to keep the size.
    const Rectf before = rect.GetRect();
    const Vector3f worldBefore = child.GetTransform()->GetPosition();

    ASSERT_TRUE(child.GetTransform()->SetParent(otherParent.GetTransform(), kWorldPositionStays));
    const Rectf after = rect.GetRect();
    EXPECT_FLOAT_EQ(after.width, before.width);
    EXPECT_FLOAT_EQ(after.height, before.height);
    const Vector3f worldAfter = child.GetTransform()->GetPosition();
    // Going through another parent's space adds rounding, so the place is compared with a small
    // tolerance.
    EXPECT_NEAR(worldAfter.x, worldBefore.x, 1e-4f);
    EXPECT_NEAR(worldAfter.y, worldBefore.y, 1e-4f);
}

TEST_F(RectTransformTest, AfterCloningThePositionComesFromTheTransform)
{
    GameObject& gameObject = scene.CreateGameObject("Clone");
    RectTransform& rect = AddRect(gameObject);
    // Moves the transform without the component knowing, like a clone whose transform already has
    // its place.
    gameObject.GetTransform()->SetLocalPosition(Vector3f(12.0f, -3.0f, 4.0f));
    rect.PostLoad(kPostLoadCreatedAtRunTime);
    EXPECT_EQ(rect.GetPosition(), Vector2f(12.0f, -3.0f));
    // The component stores x and y only, so the z of 4 has to survive.
    EXPECT_EQ(gameObject.GetTransform()->GetLocalPosition(), Vector3f(12.0f, -3.0f, 4.0f));
}

TEST_F(RectTransformTest, StoresTenFloatsInOrder)
{
    GameObject& gameObject = scene.CreateGameObject("Stored");
    RectTransform& rect = AddRect(gameObject);
    // Ten different values, so that swapped fields cannot pass.
    rect.SetAnchorMin(Vector2f(0.1f, 0.2f));
    rect.SetAnchorMax(Vector2f(0.3f, 0.4f));
    rect.SetPosition(Vector2f(5.0f, 6.0f));
    rect.SetSizeDelta(Vector2f(7.0f, 8.0f));
    rect.SetPivot(Vector2f(0.9f, 1.0f));
    ExpectedBytes expected;
    expected.Int(0).Int(0).Float(0.1f).Float(0.2f).Float(0.3f).Float(0.4f).Float(5).Float(6).Float(7).Float(
        8);
    expected.Float(0.9f).Float(1.0f);
    // The component's game-object reference (unwritten outside a file: file and path 0).
    std::vector<uint8_t> bytes = WriteToBytes(rect);
    // Two 4-byte ints and ten floats make 48 bytes. The comparison below knows only the first
    // range's end, so a size mismatch must stop here.
    ASSERT_EQ(bytes.size(), expected.bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin() + 8, bytes.end(), expected.bytes.begin() + 8));

    TypeTreeNode tree;
    GenerateTypeTree(rect, tree, 0);
    std::vector<std::string> names;
    for (const TypeTreeNode& node : tree.children)
        names.push_back(std::string(node.typeName.c_str()) + " " + node.fieldName.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"PPtr<GameObject> m_GameObject", "Vector2f m_AnchorMin",
                                               "Vector2f m_AnchorMax", "Vector2f m_Position",
                                               "Vector2f m_SizeDelta", "Vector2f m_Pivot"}));
}
} // namespace
