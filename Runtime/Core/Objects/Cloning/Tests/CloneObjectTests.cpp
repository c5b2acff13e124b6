// Cloning objects and game-object hierarchies: structure, copied data, remapped references,
// names, activity, the awake batch, and classes that cannot be produced.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Cloning/CloneObject.h"
#include "Runtime/Core/Objects/Cloning/Tests/CloningTestClasses.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"

using Strings = std::vector<std::string>;

namespace
{
class CloneObjectTest : public testing::Test
{
protected:
    CloneObjectTest() { SceneEvents().clear(); }

    // The game objects of a clone and every object made with it are destroyed with the
    // builder.
    void AdoptHierarchy(GameObject& gameObject)
    {
        scene.Adopt(gameObject);
        for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
            scene.Adopt(*gameObject.GetComponentPtrAtIndex(i));
        Transform* transform = gameObject.GetTransform();
        for (int32_t i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
            AdoptHierarchy(transform->GetChild(i)->GetGameObject());
    }

    template <class T> T& Add(GameObject& gameObject)
    {
        return scene.AddComponent<T>(gameObject, T::kClassID);
    }

    TestAsset& MakeAsset()
    {
        Object& asset = *CreateObjectOfClass(TestAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        scene.Adopt(asset);
        return static_cast<TestAsset&>(asset);
    }

    GameObject& CloneOf(Object& clone)
    {
        GameObject& gameObject = IsDerivedFromClassID(clone.GetClassID(), ClassID::GameObject)
                                     ? static_cast<GameObject&>(clone)
                                     : static_cast<Component&>(clone).GetGameObject();
        AdoptHierarchy(gameObject);
        return gameObject;
    }

    SceneBuilder scene;
};

Strings ChildNames(const GameObject& gameObject)
{
    Strings names;
    const Transform* transform = gameObject.GetTransform();
    for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
        names.push_back(transform->GetChild(i)->GetGameObject().GetName());
    return names;
}

TEST_F(CloneObjectTest, CloningAComponentClonesItsWholeHierarchy)
{
    GameObject& root = scene.CreateGameObject("Enemy");
    GameObject& arm = scene.CreateGameObject("Arm", root);
    GameObject& hand = scene.CreateGameObject("Hand", arm);
    scene.CreateGameObject("Leg", root);
    ReferenceComponent& source = Add<ReferenceComponent>(root);
    source.value = 42;
    scene.AddTestComponent(hand);

    Object* clone = CloneObject(source);
    ASSERT_NE(nullptr, clone);
    ASSERT_EQ(ReferenceComponent::kClassID, clone->GetClassID());
    EXPECT_NE(&source, clone);
    EXPECT_EQ(42, static_cast<ReferenceComponent*>(clone)->value);

    GameObject& cloneRoot = CloneOf(*clone);
    EXPECT_NE(&root, &cloneRoot);
    EXPECT_STREQ("Enemy(Clone)", cloneRoot.GetName());
    EXPECT_STREQ("Enemy", root.GetName());
    EXPECT_EQ(nullptr, cloneRoot.GetTransform()->GetParent());
    ASSERT_EQ(2, cloneRoot.GetComponentCount());
    EXPECT_EQ(clone, cloneRoot.GetComponentPtrAtIndex(1));
    EXPECT_EQ(&cloneRoot, &static_cast<Component*>(clone)->GetGameObject());
    EXPECT_EQ((Strings{"Arm", "Leg"}), ChildNames(cloneRoot));

    GameObject& cloneArm = cloneRoot.GetTransform()->GetChild(0)->GetGameObject();
    EXPECT_NE(&arm, &cloneArm);
    EXPECT_EQ(cloneRoot.GetTransform(), cloneArm.GetTransform()->GetParent());
    EXPECT_EQ(Strings{"Hand"}, ChildNames(cloneArm));
    GameObject& cloneHand = cloneArm.GetTransform()->GetChild(0)->GetGameObject();
    ASSERT_EQ(2, cloneHand.GetComponentCount());
    EXPECT_EQ(kTestComponentClassID, cloneHand.GetComponentPtrAtIndex(1)->GetClassID());
    EXPECT_EQ(&cloneHand, &cloneHand.GetComponentPtrAtIndex(1)->GetGameObject());

    // The source is untouched.
    EXPECT_EQ((Strings{"Arm", "Leg"}), ChildNames(root));
    EXPECT_EQ(&hand, &arm.GetTransform()->GetChild(0)->GetGameObject());
}

TEST_F(CloneObjectTest, ReferencesIntoTheHierarchyFollowTheClonesOthersStay)
{
    GameObject& root = scene.CreateGameObject("Tower");
    GameObject& child = scene.CreateGameObject("Cannon", root);
    GameObject& outside = scene.CreateGameObject("Target");
    TestAsset& asset = MakeAsset();
    ReferenceComponent& rootReference = Add<ReferenceComponent>(root);
    rootReference.target = PPtr<Object>(child.GetInstanceID());
    rootReference.asset = PPtr<Object>(outside.GetInstanceID());
    ReferenceComponent& childReference = Add<ReferenceComponent>(child);
    childReference.target = PPtr<Object>(rootReference.GetInstanceID());
    childReference.asset = PPtr<Object>(asset.GetInstanceID());

    GameObject& clone = CloneOf(*InstantiateObject(root, Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::identity));
    GameObject& cloneChild = clone.GetTransform()->GetChild(0)->GetGameObject();
    auto& cloneRootReference = *static_cast<ReferenceComponent*>(clone.GetComponentPtrAtIndex(1));
    auto& cloneChildReference = *static_cast<ReferenceComponent*>(cloneChild.GetComponentPtrAtIndex(1));

    EXPECT_EQ(cloneChild.GetInstanceID(), cloneRootReference.target.GetInstanceID());
    EXPECT_EQ(outside.GetInstanceID(), cloneRootReference.asset.GetInstanceID());
    EXPECT_EQ(cloneRootReference.GetInstanceID(), cloneChildReference.target.GetInstanceID());
    EXPECT_EQ(asset.GetInstanceID(), cloneChildReference.asset.GetInstanceID());
    // The sources keep theirs.
    EXPECT_EQ(child.GetInstanceID(), rootReference.target.GetInstanceID());
}

TEST_F(CloneObjectTest, OnlyTheRequestedObjectIsRenamed)
{
    GameObject& root = scene.CreateGameObject("Squad");
    GameObject& member = scene.CreateGameObject("Member", root);
    TestComponent& component = scene.AddTestComponent(member);

    // A component's game object is the hierarchy's root: only Member and below are copied.
    GameObject& clone = CloneOf(*CloneObject(component));
    EXPECT_STREQ("Member(Clone)", clone.GetName());
    EXPECT_EQ(nullptr, clone.GetTransform()->GetParent());
    EXPECT_STREQ("Member", member.GetName());

    GameObject& rootClone = CloneOf(*CloneObject(root));
    EXPECT_STREQ("Squad(Clone)", rootClone.GetName());
    EXPECT_EQ(Strings{"Member"}, ChildNames(rootClone));
}

TEST_F(CloneObjectTest, ActivityFollowsTheSourceNotItsParent)
{
    GameObject& inactive = scene.CreateGameObject("Sleeper", nullptr, false);
    scene.AddTestBehaviour(inactive);
    GameObject& hidden = scene.CreateGameObject("Hidden", nullptr, false);
    GameObject& underHidden = scene.CreateGameObject("Awake", hidden);
    scene.AddTestBehaviour(underHidden);
    ASSERT_FALSE(underHidden.IsActive());
    ASSERT_TRUE(underHidden.IsSelfActive());

    GameObject& sleeperClone = CloneOf(*InstantiateObject(inactive, Vector3f(), Quaternionf::identity));
    GameObject& awakeClone = CloneOf(*InstantiateObject(underHidden, Vector3f(), Quaternionf::identity));
    EXPECT_FALSE(sleeperClone.IsSelfActive());
    EXPECT_FALSE(sleeperClone.IsActive());
    EXPECT_TRUE(awakeClone.IsActive());
    EXPECT_EQ(nullptr, awakeClone.GetTransform()->GetParent());

    SceneEvents().clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(Strings{"Update Awake(Clone)"}, SceneEvents());
}

TEST_F(CloneObjectTest, ClonesWakeWithModeFourInGroupOrder)
{
    GameObject& root = scene.CreateGameObject("Unit");
    scene.AddTestComponent(root, kQuietComponentClassID);
    GameObject& child = scene.CreateGameObject("Part", root);
    // Made last, so its clone comes first in source order; its group still wakes last.
    scene.AddTestBehaviour(child, 0, ClassID::MonoBehaviour);

    SceneEvents().clear();
    GameObject& clone = CloneOf(*CloneObject(root));
    // Labels are not stored: the clones report their game objects' names.
    EXPECT_EQ((Strings{"PostLoad Unit(Clone) 4", "PostLoad Part 4"}), SceneEvents());
    EXPECT_EQ(ClassID::MonoBehaviour,
              clone.GetTransform()->GetChild(0)->GetGameObject().GetComponentPtrAtIndex(1)->GetClassID());
}

TEST_F(CloneObjectTest, InstantiatePlacesTheRootInTheWorld)
{
    GameObject& parent = scene.CreateGameObject("Parent");
    parent.GetTransform()->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    GameObject& source = scene.CreateGameObject("Bullet", parent);
    GameObject& tip = scene.CreateGameObject("Tip", source);
    tip.GetTransform()->SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));

    const Quaternionf rotation = AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), 1.5707964f);
    GameObject& clone = CloneOf(*InstantiateObject(source, Vector3f(5.0f, 6.0f, 7.0f), rotation));
    const Vector3f position = clone.GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(5.0f, position.x);
    EXPECT_FLOAT_EQ(6.0f, position.y);
    EXPECT_FLOAT_EQ(7.0f, position.z);
    const Vector3f tipPosition = clone.GetTransform()->GetChild(0)->GetPosition();
    EXPECT_NEAR(4.0f, tipPosition.x, 1e-5f);
    EXPECT_NEAR(6.0f, tipPosition.y, 1e-5f);
}

TEST_F(CloneObjectTest, AnAssetIsClonedAlone)
{
    TestAsset& asset = MakeAsset();
    asset.SetName("Steel");
    asset.shininess = 0.75f;
    Object* clone = CloneObject(asset);
    ASSERT_NE(nullptr, clone);
    scene.Adopt(*clone);
    EXPECT_EQ(TestAsset::kClassID, clone->GetClassID());
    EXPECT_STREQ("Steel(Clone)", clone->GetName());
    EXPECT_EQ(0.75f, static_cast<TestAsset*>(clone)->shininess);
    EXPECT_LT(clone->GetInstanceID(), 0);
}

TEST_F(CloneObjectTest, AComponentWhoseClassCannotBeProducedIsLoggedAndSkipped)
{
    GameObject& root = scene.CreateGameObject("Machine");
    // A component of a class without an implementation in this executable.
    auto* orphan = static_cast<TestComponent*>(
        VEXEL_NEW(TestComponent, kMemBaseObject, kMemBaseObject, ClassID::WorldParticleCollider)
            ->AllocateAndRegisterInstanceID());
    root.AddComponentInternalNoNotify(*orphan);
    scene.Adopt(*orphan);
    scene.AddTestComponent(root);

    LogCapture capture;
    GameObject& clone = CloneOf(*CloneObject(root));
    EXPECT_EQ(
        Strings{
            "Can't clone the object \"Machine\": its class WorldParticleCollider (76) cannot be created."},
        capture.Texts());
    ASSERT_EQ(2, clone.GetComponentCount());
    EXPECT_EQ(kTestComponentClassID, clone.GetComponentPtrAtIndex(1)->GetClassID());
}

TEST_F(CloneObjectTest, AScriptBehaviourGetsItsScriptBeforeItsData)
{
    static std::vector<std::pair<int32_t, int32_t>> assigned;
    assigned.clear();
    ScopedHookOverride scripts(CloneScriptHooks{.assignCloneScript = [](Object& source, Object& clone) {
        assigned.emplace_back(source.GetInstanceID(), clone.GetInstanceID());
    }});
    GameObject& root = scene.CreateGameObject("Scripted");
    TestBehaviour& script = scene.AddTestBehaviour(root, 0, ClassID::MonoBehaviour);
    scene.AddTestBehaviour(root);

    GameObject& clone = CloneOf(*CloneObject(root));
    ASSERT_EQ(1u, assigned.size());
    EXPECT_EQ(script.GetInstanceID(), assigned[0].first);
    EXPECT_EQ(clone.GetComponentPtrAtIndex(1)->GetInstanceID(), assigned[0].second);
}

TEST(TempRemapTable, StaysSortedUniqueAndAnswersByBisection)
{
    TempRemapTable table;
    for (int32_t source : {40, -12, 8, 40, 100, -2000})
        table.Insert(source, source * 10);
    std::vector<int32_t> sources;
    for (const TempRemapTable::Pair& pair : table.GetPairs())
        sources.push_back(pair.first);
    EXPECT_EQ((std::vector<int32_t>{-2000, -12, 8, 40, 100}), sources);
    EXPECT_EQ(400, table.Find(40));
    EXPECT_EQ(-120, table.Find(-12));
    EXPECT_EQ(0, table.Find(7));
}
} // namespace
