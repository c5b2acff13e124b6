/*
 * Checks when a game object counts as active and which components hear about a change. A state is
 * set on one object, by flag, by pass or by a new parent, and the recorded events, the active
 * lists and the state of its children are compared with what is expected. Adding components and
 * building hierarchies records events as well, so tests clear the shared event list right before
 * the step they examine. Passes go through the whole subtree, which is why many expectations
 * concern the order of children and parents.
 */
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/Tests/SceneTestSupport.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"

using Strings = std::vector<std::string>;

// The own flag and the effective state differ here: the flag is on throughout, but while the
// object is persistent neither the post-load nor Activate makes it active.
TEST_F(SceneTest, PersistentGameObjectIsNeverActiveUntilItBecomesARunTimeObject)
{
    GameObject& gameObject = static_cast<GameObject&>(
        *CreateObjectOfClass(ClassID::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    scene.Adopt(gameObject);
    gameObject.SetIsPersistent(true);
    gameObject.SetActiveFlagRecursively(true);
    scene.Adopt(*AddComponentUnchecked(gameObject, ClassID::Transform));
    gameObject.PostLoad(kPostLoadFromQueue);

    EXPECT_TRUE(gameObject.IsSelfActive());
    EXPECT_FALSE(gameObject.IsActive());
    EXPECT_FALSE(IsInAnyActiveList(gameObject));

    gameObject.Activate();
    EXPECT_FALSE(gameObject.IsActive());

    // Clearing persistence does not activate by itself in this test; the pass that follows does.
    gameObject.SetIsPersistent(false);
    gameObject.Activate();
    EXPECT_TRUE(gameObject.IsActive());
    EXPECT_TRUE(IsInAnyActiveList(gameObject));
}

TEST_F(SceneTest, ActivatingAnActiveGameObjectSendsNothing)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    scene.AddTestComponent(gameObject);
    Events().clear();

    gameObject.Activate();
    // Both ways of activating are tried, as each must notice that the state is already right.
    gameObject.SetActive(1);

    EXPECT_TRUE(Events().empty());
}

// The child switched off on its own was inactive before the parent, so it gets no event. The
// others are told children first, C1 before P.
TEST_F(SceneTest, DeactivationReachesOnlyGameObjectsWhoseStateChanged)
{
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& activeChild = scene.CreateGameObject("C1", parent);
    GameObject& inactiveChild = scene.CreateGameObject("C2", parent, false);
    for (GameObject* gameObject : {&parent, &activeChild, &inactiveChild})
        scene.AddTestComponent(*gameObject);
    ASSERT_FALSE(inactiveChild.IsActive());
    Events().clear();

    parent.Deactivate();

    EXPECT_EQ(Strings({"Deactivate C1 0", "Deactivate P 0"}), Events());
    EXPECT_FALSE(activeChild.IsActive());
    // Only the effective state went down with the parent; the child's own flag is kept, so it can
    // come back with the parent.
    EXPECT_TRUE(activeChild.IsSelfActive());
    EXPECT_FALSE(IsInAnyActiveList(parent));
    EXPECT_FALSE(IsInAnyActiveList(activeChild));
}

// A game object that has never been through a pass is neither active nor inactive yet. Its first
// pass therefore reports a deactivation although it was never active.
TEST_F(SceneTest, UnknownStateCountsAsChangedInTheFirstPass)
{
    GameObject& gameObject = static_cast<GameObject&>(
        *CreateObjectOfClass(ClassID::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    scene.Adopt(gameObject);
    gameObject.SetName("U");
    Component& component = *static_cast<Component*>(
        CreateObjectOfClass(kTestComponentClassID, 0, kMemBaseObject, kCreateObjectDefault));
    scene.Adopt(component);
    // Attaches without notifying, so no activation takes place that would settle the state before
    // the pass below.
    gameObject.AddComponentInternalNoNotify(component);

    gameObject.ActivateAwakeRecursively(kNormalDeactivate);

    EXPECT_EQ(Strings({"Deactivate U 0"}), Events());
}

// Only the exact value 1 activates: 2 switches the object off just as 0 does.
TEST_F(SceneTest, SetActiveWithAnyValueOtherThanOneDeactivates)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    gameObject.SetActive(2);
    EXPECT_FALSE(gameObject.IsActive());
    gameObject.SetActive(1);
    EXPECT_TRUE(gameObject.IsActive());
    gameObject.SetActive(0);
    EXPECT_FALSE(gameObject.IsActive());
}

// Newly active components are awoken after the whole subtree is walked, by awake group
// (rigid bodies before other components), and within a group children before parents.
TEST_F(SceneTest, ActivationAwakesComponentsAfterTheWalkInGroupOrder)
{
    // The parent starts inactive, which keeps the child inactive too although its own flag is on.
    // Activating the parent then changes both.
    GameObject& parent = scene.CreateGameObject("P", nullptr, false);
    GameObject& child = scene.CreateGameObject("C", parent);
    TestComponent& parentComponent = scene.AddTestComponent(parent, kQuietComponentClassID);
    TestComponent& rigidBody = scene.AddTestComponent(parent, ClassID::Rigidbody);
    rigidBody.label = "P rigidbody";
    scene.AddTestComponent(child, kQuietComponentClassID);
    bool childActiveAtFirstAwake = false;
    // Captures whether the child is already active when the first component wakes. If components
    // were awoken during the walk, this could still be false.
    rigidBody.onPostLoad = [&](TestComponent&, int32_t) { childActiveAtFirstAwake = child.IsActive(); };
    Events().clear();

    parent.Activate();

    // The rigid body leads although it belongs to the parent. The two quiet components form the
    // later group, where the child's comes before the parent's.
    EXPECT_EQ(Strings({"PostLoad P rigidbody 8", "PostLoad C 8", "PostLoad P 8"}), Events());
    EXPECT_TRUE(childActiveAtFirstAwake);
    EXPECT_EQ(&parent, parentComponent.GetGameObjectOrNull());
}

// The child's component calls back into the parent while the parent's pass is running. The inner
// call is refused with one message, and the outer pass still finishes and clears its activating
// mark.
TEST_F(SceneTest, NestedActivationPassIsRefused)
{
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& child = scene.CreateGameObject("C", parent);
    TestComponent& component = scene.AddTestComponent(child);
    component.onDeactivate = [&](TestComponent&, int32_t)
    { parent.ActivateAwakeRecursively(kNormalDeactivate); };
    LogCapture capture;

    parent.Deactivate();

    EXPECT_EQ(Strings({"GameObject is already being activated or deactivated."}), capture.Texts());
    EXPECT_FALSE(parent.IsActive());
    EXPECT_FALSE(parent.IsActivating());
}

TEST_F(SceneTest, SetActiveRecursivelySetsEveryFlagThenRunsOnePass)
{
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& child = scene.CreateGameObject("C", parent);
    GameObject& grandChild = scene.CreateGameObject("G", child);

    parent.SetActiveRecursively(false);
    EXPECT_FALSE(child.IsSelfActive());
    EXPECT_FALSE(grandChild.IsActive());

    // Sets the flag without running a pass. The object could not become active anyway, since the
    // objects above it are switched off.
    grandChild.SetActiveFlagRecursively(true);
    EXPECT_FALSE(grandChild.IsActive());
    // Sets the flags of all three objects again, so the pass from the parent reaches the
    // grandchild.
    parent.SetActiveRecursively(true);
    EXPECT_TRUE(grandChild.IsActive());
}

// The child's own flag stays on all the time. Moving it below an inactive parent deactivates it,
// and moving it back to the root wakes it with a post-load.
TEST_F(SceneTest, NewParentChangesWhetherTheGameObjectIsActive)
{
    GameObject& inactiveParent = scene.CreateGameObject("P", nullptr, false);
    GameObject& child = scene.CreateGameObject("C");
    scene.AddTestComponent(child, kQuietComponentClassID);
    Events().clear();

    child.GetTransform()->SetParent(inactiveParent.GetTransform());
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(Strings({"Deactivate C 0"}), Events());

    Events().clear();
    child.GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(child.IsActive());
    EXPECT_EQ(Strings({"PostLoad C 8"}), Events());
}

TEST_F(SceneTest, TagsMoveActiveGameObjectsBetweenTheLists)
{
    GameObject& first = scene.CreateGameObject("First");
    // Gives the tagged list an entry beforehand, so that the order after a later move can be
    // checked: A goes in behind First.
    first.SetTag(5);
    GameObject& gameObject = scene.CreateGameObject("A");
    EXPECT_EQ(Strings({"A"}), NamesInList(GetGameObjectLists()->untagged));

    gameObject.SetTag(5);
    EXPECT_EQ(Strings({"First", "A"}), NamesInList(GetGameObjectLists()->tagged));
    EXPECT_TRUE(NamesInList(GetGameObjectLists()->untagged).empty());

    gameObject.SetTag(0);
    EXPECT_EQ(Strings({"A"}), NamesInList(GetGameObjectLists()->untagged));

    gameObject.Deactivate();
    // An inactive object is in neither list, so a new tag must not put it into one.
    gameObject.SetTag(5);
    EXPECT_EQ(Strings({"First"}), NamesInList(GetGameObjectLists()->tagged));
}

// A pooled hierarchy woken and put to sleep again and again asks for no memory once warm: the
// activations keep their queues' storage, a wake that wakes another object within it included.
TEST_F(SceneTest, WakingAPooledHierarchyAgainAllocatesNothing)
{
    // Kept outside the pooled hierarchy and woken from within it, so each cycle includes an
    // activation nested in another object's post-load.
    GameObject& other = scene.CreateGameObject("O", nullptr, false);
    scene.AddTestComponent(other, kQuietComponentClassID);
    GameObject& parent = scene.CreateGameObject("P", nullptr, false);
    GameObject& child = scene.CreateGameObject("C", parent);
    TestComponent& component = scene.AddTestComponent(parent, kQuietComponentClassID);
    scene.AddTestComponent(child, kQuietComponentClassID);
    component.onPostLoad = [&](TestComponent&, int32_t) { other.Activate(); };
    const auto cycle = [&]
    {
        parent.Activate();
        parent.Deactivate();
        // The parent does not take this object down with it, so it is put back to sleep here;
        // otherwise the next wake would find it active and do nothing.
        other.Deactivate();
    };
    // The warm-up cycle lets the queues grow to the size they need before counting starts.
    cycle();
    // The events' strings are short enough to need no memory of their own.
    Events().clear();
    // Room for more than the 600 events to come, so the list itself does not grow while
    // allocations are counted.
    Events().reserve(1000);
    const uint64_t before = GetLabelledAllocationCount();
    for (int i = 0; i < 100; ++i)
        cycle();
    EXPECT_EQ(GetLabelledAllocationCount(), before);
    // Each cycle records six events: post-loads of P, C and O, then deactivations of C, P and O. A
    // hundred cycles give 600, which proves that the cycles did real work.
    EXPECT_EQ(Events().size(), 600u);
    EXPECT_FALSE(other.IsActive());
}
