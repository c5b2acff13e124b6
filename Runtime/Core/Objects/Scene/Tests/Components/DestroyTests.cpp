/*
 * Exercises the checked destruction of components, game objects and other objects, and the batch
 * destruction by instance ID. Most tests build a small scene through the fixture, hook callbacks
 * into test components, destroy something, and compare the captured log, the recorded scene events
 * and the surviving IDs. Refusals must leave the scene as it was, while a successful destruction
 * must make the IDs unresolvable. Instance IDs are read before the destruction, because the
 * references dangle afterwards.
 */
#include <utility>
#include <vector>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Tests/Components/ComponentTestSupport.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
constexpr const char kDestroyedTwice[] = "Destroying object multiple times. Don't use DestroyImmediate on "
                                         "the same object in OnDisable or OnDestroy.";
constexpr const char kGameObjectActivating[] =
    "Cannot destroy GameObject while it is being activated or deactivated.";

// Works on the ID, so it can be asked after the object was deleted, when its pointer may no longer
// be used.
bool IsAlive(int32_t instanceID)
{
    return FindObjectInInstanceIDMap(instanceID) != nullptr;
}

// The instance IDs of the game objects and components of a hierarchy.
std::vector<int32_t> HierarchyIDs(GameObject& gameObject)
{
    // Lists the game object, then its components, Transform included, then each child subtree in
    // turn. A game object without a Transform contributes no children.
    std::vector<int32_t> ids{gameObject.GetInstanceID()};
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        ids.push_back(gameObject.GetComponentPtrAtIndex(i)->GetInstanceID());
    Transform* transform = gameObject.GetTransform();
    for (int32_t i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
    {
        const std::vector<int32_t> child = HierarchyIDs(transform->GetChild(i)->GetGameObject());
        ids.insert(ids.end(), child.begin(), child.end());
    }
    return ids;
}

// Turns the flag off again when a test ends, however it ends.
struct DisallowDestroyImmediateScope
{
    DisallowDestroyImmediateScope() { SetDisallowDestroyImmediate(true); }
    ~DisallowDestroyImmediateScope() { SetDisallowDestroyImmediate(false); }
};
} // namespace

// The same Transform is refused when named directly, yet goes without complaint as part of its
// game object.
TEST_F(ComponentTest, TransformCannotBeDestroyedButItsGameObjectCan)
{
    GameObject& gameObject = CreateGameObject("Player");
    Transform* transform = gameObject.GetTransform();
    const int32_t transformID = transform->GetInstanceID();
    LogCapture capture;
    DestroyObjectChecked(transform);
    EXPECT_EQ(
        Strings(
            {"Can't destroy Transform component of 'Player'. If you want to destroy the game object, please "
             "call 'Destroy' on the game object instead. Destroying the transform component is not "
             "allowed."}),
        capture.Texts());
    // The refusal must leave the Transform alive, as the second half destroys it through its game
    // object.
    EXPECT_TRUE(IsAlive(transformID));

    const int32_t gameObjectID = gameObject.GetInstanceID();
    DestroyObjectChecked(&gameObject);
    EXPECT_FALSE(IsAlive(gameObjectID));
    EXPECT_FALSE(IsAlive(transformID));
}

TEST_F(ComponentTest, RequiredComponentCannotBeRemovedUnlessASecondIsPresent)
{
    GameObject& gameObject = CreateGameObject("A");
    // The Rigidbody is added first so that ConstantForce and HingeJoint, which depend on it, find
    // it already there.
    Component* rigidbody = AddComponentByName(gameObject, "Rigidbody", nullptr);
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "ConstantForce", nullptr));
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "HingeJoint", nullptr));
    LogCapture capture;
    DestroyObjectChecked(rigidbody);
    // One message names the dependents together, in the order of the component list and separated
    // by commas.
    EXPECT_EQ(Strings({"Can't remove Rigidbody because ConstantForce, HingeJoint depends on it"}),
              capture.Texts());
    EXPECT_EQ(Strings({"Transform", "Rigidbody", "ConstantForce", "HingeJoint"}), ComponentNames(gameObject));

    // Two of the class: one may go.
    scene.AddComponent(gameObject, ClassID::Rigidbody);
    capture.Clear();
    // Destroys the first Rigidbody, not the one just added. The new one sits at the end of the
    // list, so the names become Transform, ConstantForce, HingeJoint, Rigidbody.
    DestroyObjectChecked(rigidbody);
    EXPECT_TRUE(capture.Empty());
    EXPECT_EQ(Strings({"Transform", "ConstantForce", "HingeJoint", "Rigidbody"}), ComponentNames(gameObject));
}

// The requirement lists hold exact classes: a component that only derives from a required
// abstract class leaves without a check.
TEST_F(ComponentTest, RemovalChecksExactRequiredClasses)
{
    GameObject& gameObject = CreateGameObject("A");
    Component* source = AddComponentByName(gameObject, "AudioSource", nullptr);
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "AudioEchoFilter", nullptr));
    // Filled beforehand to show that a successful check empties the string and does not leave an
    // old message in it.
    core::string error = "stale";
    // AudioEchoFilter requires AudioBehaviour. The AudioSource has a different class ID, so it
    // does not count as the required component and may go although the filter stays.
    EXPECT_TRUE(CanRemoveComponent(*source, -1, &error));
    EXPECT_TRUE(error.empty());
}

// Deactivation with mode 2 only on an active game object, then the destroy notice, then
// the component leaves the list and is deleted.
TEST_F(ComponentTest, ComponentDestructionSteps)
{
    for (bool active : {true, false})
    {
        SCOPED_TRACE(active);
        GameObject& gameObject = CreateGameObject("A", nullptr, active);
        TestComponent& component = scene.AddTestComponent(gameObject);
        component.label = "C";
        const int32_t instanceID = component.GetInstanceID();
        // Drops whatever was recorded while the scene was built, so that the comparison below sees
        // the destruction alone.
        SceneEvents().clear();
        DestroyObjectChecked(&component);
        EXPECT_EQ(active ? Strings({"Deactivate C 2", "WillDestroyComponent C"})
                         : Strings({"WillDestroyComponent C"}),
                  SceneEvents());
        EXPECT_FALSE(IsAlive(instanceID));
        EXPECT_EQ(Strings({"Transform"}), ComponentNames(gameObject));
    }
}

// Re-entrant case: the callback finishes the destruction that the outer call has begun. The outer
// call must notice that the component is gone, stop there, and neither log nor delete it a second
// time.
TEST_F(ComponentTest, ComponentThatDestroysItselfWhenToldEndsTheDestructionSilently)
{
    GameObject& gameObject = CreateGameObject("A");
    TestComponent& component = scene.AddTestComponent(gameObject);
    const int32_t instanceID = component.GetInstanceID();
    bool destroying = false;
    component.onDeactivate = [&destroying](TestComponent& self, int32_t)
    {
        // std::exchange returns the old value, so the first deactivation starts the nested
        // destruction and a further one does nothing. Without the flag the nested call could
        // recurse into this callback endlessly.
        if (!std::exchange(destroying, true))
            DestroyObjectChecked(&self, true);
    };
    LogCapture capture;
    DestroyObjectChecked(&component);
    EXPECT_TRUE(capture.Empty());
    EXPECT_FALSE(IsAlive(instanceID));
    EXPECT_EQ(Strings({"Transform"}), ComponentNames(gameObject));
}

TEST_F(ComponentTest, NothingIsDestroyedDuringPhysicsCallbacks)
{
    GameObject& gameObject = CreateGameObject("A");
    TestComponent& component = scene.AddTestComponent(gameObject);
    LogCapture capture;
    {
        // The inner block limits the flag to the two calls, so it is off again before the results
        // are checked.
        DisallowDestroyImmediateScope callback;
        DestroyObjectChecked(&gameObject);
        DestroyObjectChecked(&component);
    }
    EXPECT_EQ(
        Strings(
            {"Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
             "event callbacks or OnValidate. You must use Destroy instead.",
             "Destroying components immediately is not permitted during physics trigger/contact, "
             "animation event callbacks or OnValidate. You must use Destroy instead."}),
        capture.Texts());
    // Refused means untouched: the game object was not even deactivated. The test component
    // appears in the list as OcclusionArea, the name of the class ID it is installed under.
    EXPECT_TRUE(gameObject.IsActive());
    EXPECT_EQ(Strings({"Transform", "OcclusionArea"}), ComponentNames(gameObject));
}

TEST_F(ComponentTest, DestroyingAgainFromOnDestroyIsRefused)
{
    GameObject& gameObject = CreateGameObject("A");
    TestComponent& component = scene.AddTestComponent(gameObject);
    TestComponent& other = scene.AddTestComponent(gameObject);
    // Runs in the middle of the game object's destruction. Both targets are already part of it, so
    // each call is refused with a message and the outer destruction carries on.
    component.onWillDestroy = [&gameObject, &other](TestComponent&)
    {
        DestroyObjectChecked(&gameObject);
        DestroyObjectChecked(&other);
    };
    const int32_t gameObjectID = gameObject.GetInstanceID();
    LogCapture capture;
    DestroyObjectChecked(&gameObject);
    // Exactly two messages, one per nested call, also show that the destroy notice was sent once.
    EXPECT_EQ(Strings({kDestroyedTwice, kDestroyedTwice}), capture.Texts());
    EXPECT_FALSE(IsAlive(gameObjectID));
}

TEST_F(ComponentTest, GameObjectBeingActivatedCannotBeDestroyed)
{
    GameObject& parent = CreateGameObject("Parent");
    GameObject& child = CreateGameObject("Child", &parent);
    TestComponent& component = scene.AddTestComponent(parent);
    LogCapture capture;
    // Called from within parent.Deactivate(), so the three attempts hit a game object in
    // transition, its child, and the component that is running the callback.
    component.onDeactivate = [&child, &parent, &component](TestComponent&, int32_t)
    {
        DestroyObjectChecked(&parent);
        DestroyObjectChecked(&child);
        DestroyObjectChecked(&component);
    };
    parent.Deactivate();
    // The two game objects get the same text, while the component has a message of its own.
    EXPECT_EQ(Strings({kGameObjectActivating, kGameObjectActivating,
                       "Cannot destroy Component while GameObject is being activated or deactivated."}),
              capture.Texts());
    // The deactivation ends with the component list and the child intact.
    EXPECT_EQ(Strings({"Transform", "OcclusionArea"}), ComponentNames(parent));
    EXPECT_EQ(1, parent.GetTransform()->GetChildrenCount());
}

// Every object of the tree goes, leaves first, in one batch under one lock; none of the IDs
// resolves afterwards, and the root leaves its parent's children.
TEST_F(ComponentTest, HierarchyIsDestroyedUnderOneLock)
{
    GameObject& holder = CreateGameObject("Holder");
    GameObject& root = scene.CreateTree("Root", 3, 3, holder.GetTransform());
    // Gives one game object inside the tree a component that records events, so the notices sent
    // to a descendant can be checked.
    scene.AddTestComponent(root.GetTransform()->GetChild(1)->GetGameObject()).label = "Middle";
    const std::vector<int32_t> ids = HierarchyIDs(root);
    // The tree has 1 + 3 + 9 = 13 game objects and as many Transforms; with the one test component
    // that makes 27 IDs. A wrong count would mean that the checks below miss objects.
    ASSERT_EQ(1u + 3 + 9 + 1 + 13, ids.size());
    SceneEvents().clear();

    // The counter runs for the whole process, so only the difference across the call says
    // anything.
    const int locksBefore = GetInstanceIDMapLockCount();
    DestroyObjectChecked(&root);
    EXPECT_EQ(1, GetInstanceIDMapLockCount() - locksBefore);
    for (int32_t id : ids)
        EXPECT_FALSE(IsAlive(id)) << id;
    EXPECT_EQ(0, holder.GetTransform()->GetChildrenCount());
    // A component that goes with its game object is deactivated with mode 3, whereas one destroyed
    // alone gets mode 2, as in ComponentDestructionSteps.
    EXPECT_EQ(Strings({"Deactivate Middle 3", "WillDestroyComponent Middle"}), SceneEvents());
}

// Destroy notices that add components after the count was taken make the list grow: every
// added component is destroyed with the rest.
TEST_F(ComponentTest, ComponentsAddedByDestroyNoticesAreDestroyedToo)
{
    GameObject& root = CreateGameObject("Root");
    GameObject& child = CreateGameObject("Child", &root);
    std::vector<int32_t> added;
    scene.AddTestComponent(child).onWillDestroy = [&root, &added](TestComponent&)
    {
        // The child's notice enlarges the root's component list, not its own. Six additions go
        // beyond whatever was counted when the destruction began, so a batch sized once from that
        // count would miss them.
        for (int i = 0; i < 6; ++i)
            added.push_back(AddComponentUnchecked(root, kQuietComponentClassID)->GetInstanceID());
    };
    DestroyObjectChecked(&root);
    // Checks that the notice ran exactly once; with no IDs recorded the loop below would pass
    // without testing anything.
    ASSERT_EQ(6u, added.size());
    for (int32_t id : added)
        EXPECT_FALSE(IsAlive(id));
}

// A descendant whose own deactivation destroys an ancestor survives with its subtree,
// detached: its parent is gone, and it can be activated again as a root.
TEST_F(ComponentTest, DescendantBeingActivatedSurvivesDetached)
{
    GameObject& root = CreateGameObject("Root");
    GameObject& middle = CreateGameObject("Middle", &root);
    GameObject& survivor = CreateGameObject("Survivor", &middle);
    GameObject& below = CreateGameObject("Below", &survivor);
    // Both IDs are saved now, because root and middle are dangling references once the callback
    // has run.
    const int32_t rootID = root.GetInstanceID();
    const int32_t middleID = middle.GetInstanceID();
    TestComponent& trigger = scene.AddTestComponent(survivor);
    trigger.onDeactivate = [rootID](TestComponent&, int32_t operation)
    {
        // Reacts only to the survivor's own deactivation. Destroying the root reaches the survivor
        // again with another operation, which must not start the destruction a second time.
        if (operation == kNormalDeactivate)
            DestroyObjectChecked(FindObjectInInstanceIDMap(rootID));
    };
    LogCapture capture;
    survivor.Deactivate();
    EXPECT_EQ(Strings({"GameObject is already being activated or deactivated.", kGameObjectActivating,
                       kGameObjectActivating}),
              capture.Texts());
    EXPECT_FALSE(IsAlive(rootID));
    EXPECT_FALSE(IsAlive(middleID));
    EXPECT_EQ(nullptr, survivor.GetTransform()->GetParent());
    // Only the link above the survivor is cut: Below still has it as parent.
    EXPECT_EQ(&survivor, &below.GetTransform()->GetParent()->GetGameObject());
    EXPECT_FALSE(survivor.IsActive());

    // The hook has done its work and the root's ID no longer resolves, so later deactivations of
    // the survivor must not look it up again.
    trigger.onDeactivate = nullptr;
    survivor.Activate();
    EXPECT_TRUE(survivor.IsActive());
    // Activating the detached survivor reaches its child, so the remaining subtree works as an
    // ordinary hierarchy.
    EXPECT_TRUE(below.IsActive());
}

TEST_F(ComponentTest, DestroyingOtherObjects)
{
    // Null is accepted and does nothing.
    DestroyObjectChecked(nullptr);

    Object* bundle = CreateObjectOfClass(ClassID::AssetBundle, 0, kMemBaseObject, kCreateObjectDefault);
    LogCapture capture;
    DestroyObjectChecked(bundle);
    EXPECT_EQ(
        Strings(
            {"Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an "
             "asset bundle."}),
        capture.Texts());
    ASSERT_TRUE(IsAlive(bundle->GetInstanceID()));
    // The checked call has refused, and the fixture tracks game objects only, so the bundle is
    // deleted directly to keep it from outliving the test.
    DeleteObject(bundle);

    // A component that belongs to no game object is simply deleted.
    Object* loose = CreateObjectOfClass(kQuietComponentClassID, 0, kMemBaseObject, kCreateObjectDefault);
    const int32_t looseID = loose->GetInstanceID();
    DestroyObjectChecked(loose);
    EXPECT_FALSE(IsAlive(looseID));
}

// Each listed ID counts once, missing IDs are passed over, and the batch takes one lock.
TEST_F(ComponentTest, DestroyingByInstanceIDs)
{
    Object* first = CreateObjectOfClass(kQuietComponentClassID, 0, kMemBaseObject, kCreateObjectDefault);
    Object* second = CreateObjectOfClass(kQuietComponentClassID, 0, kMemBaseObject, kCreateObjectDefault);
    // Five entries name just two live objects: the first one twice, the second once, plus 0 and
    // 123456, which resolve to nothing. Deleting the first object twice would be the failure to
    // look for.
    const int32_t ids[] = {first->GetInstanceID(), 0, second->GetInstanceID(), first->GetInstanceID(),
                           123456};
    const int locksBefore = GetInstanceIDMapLockCount();
    DestroyObjectsByInstanceIDs(ids, 5);
    EXPECT_EQ(1, GetInstanceIDMapLockCount() - locksBefore);
    for (int32_t id : ids)
        EXPECT_FALSE(IsAlive(id));
    // A null list with a positive count and a real list with a negative count are both accepted as
    // nothing to do.
    DestroyObjectsByInstanceIDs(nullptr, 3);
    DestroyObjectsByInstanceIDs(ids, -1);
}

// Objects read from a file leave it when they are destroyed, as a hierarchy or by instance
// ID: the persistent manager forgets their IDs, so the file's local IDs no longer name them.
TEST_F(ComponentTest, DestroyedPersistentObjectsAreDetachedFromTheirFile)
{
    // The manager has to exist before it is fetched and before the lambda uses it; the last line
    // of the test takes it down again.
    CreatePathNamePersistentManager();
    PersistentManager& files = GetPersistentManager();
    const auto makePersistent = [&files](int32_t classID, int32_t localID)
    {
        // The manager assigns an instance ID to the pair of path and local ID first, and the
        // object is then created under that very ID. This ties the object to its place in the
        // file.
        const int32_t instanceID = files.PathAndLocalIDToInstanceID("Level.asset", localID);
        Object* object = CreateObjectOfClass(classID, instanceID, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        object->SetIsPersistent(true);
        return object;
    };
    auto& gameObject = static_cast<GameObject&>(*makePersistent(ClassID::GameObject, 1));
    gameObject.SetName("Saved");
    gameObject.PostLoad(kPostLoadCreatedAtRunTime);
    auto& component = static_cast<Component&>(*makePersistent(kQuietComponentClassID, 2));
    // Attached directly, without the checks of a normal add. The game object has no Transform, so
    // its hierarchy is itself and this one component.
    gameObject.AddComponentInternal(component);
    const int32_t loose = makePersistent(kQuietComponentClassID, 3)->GetInstanceID();
    const int32_t ids[] = {gameObject.GetInstanceID(), component.GetInstanceID(), loose};
    SerializedObjectIdentifier identifier;
    // Confirms that the mappings exist beforehand; otherwise their absence after the destruction
    // would prove nothing.
    for (int32_t id : ids)
        ASSERT_TRUE(files.GetRemapper().InstanceIDToFileAndLocalID(id, identifier)) << id;

    // Takes both routes: the game object with its component goes as a hierarchy, the loose
    // component by instance ID.
    DestroyObjectChecked(&gameObject);
    DestroyObjectsByInstanceIDs(&loose, 1);
    for (int32_t id : ids)
    {
        EXPECT_FALSE(IsAlive(id)) << id;
        EXPECT_FALSE(files.GetRemapper().InstanceIDToFileAndLocalID(id, identifier)) << id;
    }
    DestroyPersistentManager();
}
