/*
 * Exercises reparenting, sibling order, path and name searches, and messages on small transform
 * trees. Most tests start from one fixture tree and compare child names, parents or search results
 * after each step. Notifications are observed through the shared event list, which test components
 * write to, so a test adds its component first, clears the list and then acts. Refused changes are
 * checked twice, by the returned false and by the tree being as it was.
 */
#include <cmath>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Scene/Tests/SceneTestSupport.h"
#include "Runtime/Core/Testing/LogCapture.h"

using Strings = std::vector<std::string>;

namespace
{
// Names in sibling order, so a comparison with the result checks both membership and order.
Strings ChildNames(const Transform& transform)
{
    Strings names;
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
        names.push_back(transform.GetChild(i)->GetName());
    return names;
}

// Builds root with children a and c, in that order, and b below a. The transforms belong to the
// scene in the base class, which is constructed before these references are bound.
class HierarchyTest : public SceneTest
{
protected:
    HierarchyTest()
        : root(TransformOf(scene.CreateGameObject("root"))),
          a(TransformOf(scene.CreateGameObject("a", &root))), b(TransformOf(scene.CreateGameObject("b", &a))),
          c(TransformOf(scene.CreateGameObject("c", &root)))
    {
    }

    // Keep the declaration order: members are initialized in it, and a and c need root, while b
    // needs a. Creating a before c also fixes the sibling order that the tests expect.
    Transform& root;
    Transform& a;
    Transform& b;
    Transform& c;
};
} // namespace

// Each of these moves would close a cycle: under a child, under itself, and under a grandchild.
// The child lists must keep their order as well as their members.
TEST_F(HierarchyTest, ParentToADescendantOrSelfIsRefused)
{
    EXPECT_FALSE(a.SetParent(&b));
    EXPECT_FALSE(a.SetParent(&a));
    EXPECT_FALSE(root.SetParent(&b));
    EXPECT_EQ(&root, a.GetParent());
    EXPECT_EQ(Strings({"a", "c"}), ChildNames(root));
    EXPECT_EQ(Strings({"b"}), ChildNames(a));
}

// Not a no-op: the child goes from index 0 to the last place, as it would under a new parent.
TEST_F(HierarchyTest, ParentToTheCurrentParentMovesToTheEnd)
{
    EXPECT_TRUE(a.SetParent(&root));
    EXPECT_EQ(Strings({"c", "a"}), ChildNames(root));
    EXPECT_EQ(1, a.GetSiblingIndex());
}

TEST_F(HierarchyTest, KeepingTheWorldPlacement)
{
    // A rotated, non-uniformly scaled root makes the conversion between local and world values
    // matter; with identity values a wrong conversion could pass.
    root.SetLocalTRS(Vector3f(1, 2, 3), EulerToQuaternion(Vector3f(0.4f, 0.1f, 0.2f)), Vector3f(2, 1, 3));
    b.SetLocalTRS(Vector3f(-1, 0, 2), EulerToQuaternion(Vector3f(0.0f, 0.7f, 0.0f)), Vector3f(1, 1, 1));
    const Vector3f position = b.GetPosition();
    const Quaternionf rotation = b.GetRotation();

    EXPECT_TRUE(b.SetParent(&c, kWorldPositionStays));
    ExpectNear(position, b.GetPosition(), 1e-4f);
    // A quaternion and its negation are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(1.0f, std::fabs(Dot(rotation, b.GetRotation())), 1e-5f);

    EXPECT_TRUE(b.SetParent(nullptr, kWorldPositionStays));
    ExpectNear(position, b.GetPosition(), 1e-4f);
    // The non-uniform world scale becomes the closest diagonal local scale.
    const Vector3f scale = b.GetLocalScale();
    // The local scale was set to 1, so a larger value shows that the ancestors' scale was taken
    // over when the parent was dropped.
    EXPECT_GT(scale.x, 1.0f);
    EXPECT_EQ(kNonUniformScaleTransform, b.GetLocalScaleKind());

    // Without the option the local values are kept as they are, so the scale is compared exactly,
    // not within a tolerance.
    EXPECT_TRUE(b.SetParent(&a, kNoSetParentOption));
    EXPECT_EQ(scale, b.GetLocalScale());
}

TEST_F(HierarchyTest, ReparentingSendsTheParentFlags)
{
    scene.AddTestComponent(b.GetGameObject());
    // Cleared after the component is added, so only what the move itself sends is compared.
    Events().clear();
    b.SetParent(&c, kNoSetParentOption);
    EXPECT_EQ(Strings({"OnTransformChanged b 43"}), Events());

    Events().clear();
    // The extra flag silences the message only; the move still takes place.
    b.SetParent(&a, kWorldPositionStays | kDisableTransformChangedNotification);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(&a, b.GetParent());
}

// Deactivating a also reaches b below it, whose callback then tries to move b in the middle of the
// deactivation.
TEST_F(HierarchyTest, HierarchyChangesAreRefusedDuringActivation)
{
    TestComponent& component = scene.AddTestComponent(b.GetGameObject(), kQuietComponentClassID);
    // Starts as true so that the test also fails if the callback never runs.
    bool moved = true;
    component.onDeactivate = [&](TestComponent&, int32_t) { moved = b.SetParent(&c); };
    LogCapture capture;

    a.GetGameObject().Deactivate();

    EXPECT_FALSE(moved);
    EXPECT_EQ(Strings({"Cannot change GameObject hierarchy while activating or deactivating the parent."}),
              capture.Texts());
    EXPECT_NE(std::string::npos, capture.Console().find("Line: 569)"));
    EXPECT_EQ(&a, b.GetParent());
}

// Covers both sides of a move: first the object being moved is marked for destruction, then the
// new parent.
TEST_F(HierarchyTest, HierarchyChangesAreRefusedDuringDestruction)
{
    b.GetGameObject().WillDestroyGameObject();
    EXPECT_FALSE(b.SetParent(&c));
    c.GetGameObject().WillDestroyGameObject();
    EXPECT_FALSE(a.SetParent(&c));
    EXPECT_EQ(&root, a.GetParent());
}

TEST_F(SceneTest, SiblingIndices)
{
    Transform& parent = TransformOf(scene.CreateGameObject("p"));
    // The names equal the starting indices, so each expected order shows where every child went.
    for (const char* name : {"0", "1", "2", "3"})
        scene.CreateGameObject(name, &parent);
    Transform& moved = *parent.GetChild(1);
    scene.AddTestComponent(moved.GetGameObject());

    // One move, the order it leaves, and whether the moved transform's component is told.
    struct Case
    {
        std::function<void()> move;
        Strings order;
        bool notified;
    };
    // The cases build on each other, each starting from the order the previous one left. Indices
    // are clamped: 100 moves to the end and -5 to the front. Asking for first or last place when
    // already there sends nothing, but setting the same index 2 again still notifies.
    const Case cases[] = {
        {[&] { moved.SetSiblingIndex(100); }, {"0", "2", "3", "1"}, true},
        {[&] { moved.SetAsLastSibling(); }, {"0", "2", "3", "1"}, false},
        {[&] { moved.SetSiblingIndex(-5); }, {"1", "0", "2", "3"}, true},
        {[&] { moved.SetAsFirstSibling(); }, {"1", "0", "2", "3"}, false},
        {[&] { moved.SetSiblingIndex(2); }, {"0", "2", "1", "3"}, true},
        {[&] { moved.SetSiblingIndex(2); }, {"0", "2", "1", "3"}, true},
        {[&] { moved.SetAsLastSibling(); }, {"0", "2", "3", "1"}, true},
    };
    for (const Case& c : cases)
    {
        // Drops the previous case's event, so a case that should stay silent is seen to be so.
        Events().clear();
        c.move();
        EXPECT_EQ(c.order, ChildNames(parent));
        EXPECT_EQ(c.notified ? Strings({"OnTransformChanged 1 32"}) : Strings(), Events());
    }
    EXPECT_EQ(3, moved.GetSiblingIndex());
    // A transform without a parent reports index 0, and setting another index has no effect on
    // that.
    EXPECT_EQ(0, parent.GetSiblingIndex());
    parent.SetSiblingIndex(3);
    EXPECT_EQ(0, parent.GetSiblingIndex());
}

// Depth counts the ancestors, so b below a below root gives 2. The ancestry check takes the lower
// transform first and also accepts a transform as its own ancestor.
TEST_F(HierarchyTest, RootsDepthsAndAncestry)
{
    EXPECT_EQ(&root, &b.GetRoot());
    EXPECT_EQ(&root, &root.GetRoot());
    EXPECT_EQ(2, b.GetDepth());
    EXPECT_EQ(0, root.GetDepth());
    EXPECT_TRUE(IsChildOrSameTransform(b, a));
    EXPECT_TRUE(IsChildOrSameTransform(b, b));
    EXPECT_FALSE(IsChildOrSameTransform(a, b));
    EXPECT_FALSE(IsChildOrSameTransform(c, a));
    EXPECT_EQ(root.GetChildren().begin() + 1, Transform::FindChildSlot(root, c));
    // Only direct children have a slot; for the grandchild b the end of the list is returned.
    EXPECT_EQ(root.GetChildren().end(), Transform::FindChildSlot(root, b));

    // Takes b out of a's child list only. The parent reference in b stays, so the two sides
    // disagree until the caller sets a new parent.
    b.RemoveFromParent();
    EXPECT_TRUE(ChildNames(a).empty());
    EXPECT_EQ(&a, b.GetParent());
}

// Each segment looks at direct children only, so "b" is not found from root. An empty path gives
// the start itself, a trailing slash is ignored, and going above a root finds nothing.
TEST_F(HierarchyTest, FindChildByPath)
{
    struct Case
    {
        Transform* from;
        const char* path;
        Transform* expected;
    };
    const Case cases[] = {
        {&root, "a/b", &b},      {&a, "../c", &c},    {&a, "", &a},           {&a, "..", &root},
        {&a, "../", &root},      {&root, "a", &a},    {&root, "b", nullptr},  {&root, "a/x", nullptr},
        {&root, "a/", &a},       {&b, "../../c", &c}, {&root, "..", nullptr}, {&root, "../a", nullptr},
        {&root, "..a", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.from->FindChildByPath(c.path)) << c.path;

    // Two dots mean the parent only when they are the whole segment; a name that merely begins
    // with them is an ordinary child name.
    scene.CreateGameObject("..x", &root);
    EXPECT_STREQ("..x", root.FindChildByPath("..x")->GetName());
}

TEST_F(HierarchyTest, SearchesNestedTooDeepFindNothing)
{
    // Goes back and forth between root and a: 1 segment gives "a", 2 give "a/..", 3 give "a/../a".
    // An odd count ends at a, so for both counts used below the depth alone decides the result.
    auto nestedPath = [](int segments)
    {
        std::string path = "a";
        for (int i = 1; i < segments; ++i)
            path += i % 2 == 1 ? "/.." : "/a";
        return path;
    };
    // Each segment is one nested search: the first call and 1999 more stay within 2000.
    EXPECT_EQ(&a, root.FindChildByPath(nestedPath(1999).c_str()));
    EXPECT_EQ(nullptr, root.FindChildByPath(nestedPath(2001).c_str()));
    // An ordinary search still works after one was cut off, so no nesting count is left behind.
    EXPECT_EQ(&b, root.FindChildByPath("a/b"));
}

// A leading slash ties the first segment to a transform without a parent, so "/a" fails while "a"
// matches at any level. Inactive objects are not found.
TEST_F(HierarchyTest, PathsFromTheActiveGameObjects)
{
    GameObject& inactive = scene.CreateGameObject("d", nullptr, false);
    (void)inactive;

    EXPECT_EQ(&root, FindActiveTransformByPath("/root"));
    EXPECT_EQ(&b, FindActiveTransformByPath("/root/a/b"));
    EXPECT_EQ(nullptr, FindActiveTransformByPath("/a"));
    EXPECT_EQ(&a, FindActiveTransformByPath("a"));
    EXPECT_EQ(&b, FindActiveTransformByPath("a/b"));
    EXPECT_EQ(nullptr, FindActiveTransformByPath("d"));
    EXPECT_EQ(nullptr, FindActiveTransformByPath("/"));
    EXPECT_EQ(nullptr, FindActiveTransformByPath(""));
    // With a leading slash the starting transform does not matter; the path is searched from the
    // top.
    EXPECT_EQ(&b, a.FindChildByPath("/root/a/b"));

    b.GetGameObject().Deactivate();
    EXPECT_EQ(nullptr, FindActiveTransformByPath("/root/a/b"));
    EXPECT_EQ(nullptr, FindActiveTransformByPath("b"));

    // Tagged game objects are searched first.
    GameObject& tagged = scene.CreateGameObject("a");
    // This object is created last and still wins over the fixture's untagged a.
    tagged.SetTag(7);
    EXPECT_EQ(tagged.GetTransform(), FindActiveTransformByPath("a"));
}

TEST_F(HierarchyTest, NamesAndPaths)
{
    EXPECT_EQ(&b, FindDescendantByName(root, "b"));
    // The search includes the transform it starts from.
    EXPECT_EQ(&root, FindDescendantByName(root, "root"));
    EXPECT_EQ(nullptr, FindDescendantByName(a, "c"));

    // The given root is left out of the path; with a null root the path begins at the topmost
    // transform. A null transform gives an empty path.
    EXPECT_EQ("a/b", GetTransformPath(&b, &root));
    EXPECT_EQ("root/a/b", GetTransformPath(&b, nullptr));
    EXPECT_EQ("", GetTransformPath(&root, &root));
    EXPECT_EQ("", GetTransformPath(nullptr, &root));

    core::string path;
    // No separator is put in front of the first component, so the two calls give "x/y" and not
    // "/x/y".
    AppendPathComponent(path, "x");
    AppendPathComponent(path, "y");
    EXPECT_EQ("x/y", path);
}

// b has to come before c: going level by level would give root, a, c, b instead.
TEST_F(HierarchyTest, MessagesToTheHierarchyGoDepthFirst)
{
    // The events come from test components, so each transform needs one to show when it was
    // reached.
    for (Transform* t : {&root, &a, &b, &c})
        scene.AddTestComponent(t->GetGameObject());
    Events().clear();

    MessageData data;
    root.SendMessageToHierarchy(kOnLayersChanged, data);

    EXPECT_EQ(
        Strings({"OnLayersChanged root", "OnLayersChanged a", "OnLayersChanged b", "OnLayersChanged c"}),
        Events());
}
