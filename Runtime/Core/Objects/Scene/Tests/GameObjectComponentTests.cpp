/*
 * Checks how a game object keeps its component list and passes messages, names, layers and hide
 * flags on to the components in it. Test components write what they receive into a shared event
 * list, and an expectation compares that list in order. Setting up a game object fills the list
 * too, so it is cleared before the step under test. The message interest of a game object combines
 * what its components ask for, and components are told when it changes.
 */
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Scene/Tests/SceneTestSupport.h"
#include "Runtime/Core/Testing/LogCapture.h"

using Strings = std::vector<std::string>;

namespace
{
// Makes a component that belongs to no game object. The label is set by hand, so its events can be
// recognized without an owner. The class ID must be one whose objects are TestComponent, as the
// cast is unchecked.
TestComponent& CreateDetachedComponent(SceneBuilder& scene, int32_t classID, const char* label)
{
    auto& component =
        *static_cast<TestComponent*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    scene.Adopt(component);
    component.label = label;
    return component;
}
} // namespace

TEST_F(SceneTest, LayerOutOfRangeIsRefusedAndKeepsTheOldLayer)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    scene.AddTestComponent(gameObject);
    // A layer other than the default, so that keeping the old value can be told from falling back
    // to zero.
    gameObject.SetLayer(4);
    Events().clear();
    LogCapture capture;

    // The first value past the range. The refusal must also send no layer message, while 31, the
    // last allowed layer, is taken.
    gameObject.SetLayer(32);
    EXPECT_EQ(
        Strings({"A game object can only be in one layer. The layer needs to be in the range [0...31]"}),
        capture.Texts());
    EXPECT_EQ(4u, gameObject.GetLayer());
    EXPECT_TRUE(Events().empty());

    gameObject.SetLayer(31);
    EXPECT_EQ(31u, gameObject.GetLayer());
    EXPECT_EQ(Strings({"OnLayersChanged A"}), Events());
}

// Hide flags and the back reference are in place before the post-load, which precedes
// "OnDidAddComponent" to every component, the new one included; the interest update
// comes last.
TEST_F(SceneTest, AddComponentInternalRunsItsStepsInOrder)
{
    // Runs the same steps for an active and an inactive game object; only the mode handed to the
    // post-load differs.
    for (bool active : {true, false})
    {
        SceneEvents().clear();
        GameObject& gameObject = scene.CreateGameObject("A", nullptr, active);
        gameObject.SetHideFlags(2);
        TestComponent& existing = scene.AddTestComponent(gameObject);
        existing.label = "existing";
        TestComponent& added = CreateDetachedComponent(scene, kTestComponentClassID, "added");
        // The Transform already asks for 8: any component here handles "OnTransformChanged".
        added.interest = 0x10;
        // Filled in from inside the post-load, since checking after the call could not tell
        // whether the values were there in time.
        uint32_t hideFlagsAtPostLoad = 0;
        GameObject* gameObjectAtPostLoad = nullptr;
        added.onPostLoad = [&](TestComponent& self, int32_t)
        {
            hideFlagsAtPostLoad = self.GetHideFlags();
            gameObjectAtPostLoad = self.GetGameObjectOrNull();
        };
        // Drops the updates received while the object was put together, so that exactly the one
        // from this add remains.
        existing.receivedInterest.clear();
        Events().clear();

        gameObject.AddComponentInternal(added);

        const std::string mode = active ? "8" : "0";
        EXPECT_EQ(
            Strings({"PostLoad added " + mode, "OnDidAddComponent existing", "OnDidAddComponent added"}),
            Events());
        EXPECT_EQ(2u, hideFlagsAtPostLoad);
        EXPECT_EQ(&gameObject, gameObjectAtPostLoad);
        // A single update with the combined value: 0x08 from the Transform and 0x10 from the new
        // component give 0x18.
        EXPECT_EQ(std::vector<uint32_t>{0x18}, existing.receivedInterest);
        EXPECT_EQ(0x18u, gameObject.GetMessageInterest());
        EXPECT_EQ(2, gameObject.GetComponentIndex(&added));
    }
}

TEST_F(SceneTest, MessagesReachOnlyComponentsWhoseClassSupportsThem)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    scene.AddTestComponent(gameObject).label = "first";
    // Two classes that do not support the layer message stand between two that do, so delivery
    // must pass over them and go on.
    scene.AddTestComponent(gameObject, kQuietComponentClassID).label = "quiet";
    scene.AddTestComponent(gameObject, ClassID::Rigidbody).label = "rigidbody";
    scene.AddTestComponent(gameObject).label = "second";
    Events().clear();

    MessageData data;
    gameObject.SendMessageAny(kOnLayersChanged, data);
    // None of the classes here supports this message: it reaches no component, and
    // WillHandleMessage answers false.
    gameObject.SendMessageAny(kOnJointBreak, data);

    EXPECT_EQ(Strings({"OnLayersChanged first", "OnLayersChanged second"}), Events());
    EXPECT_TRUE(gameObject.WillHandleMessage(kOnLayersChanged));
    EXPECT_FALSE(gameObject.WillHandleMessage(kOnJointBreak));
}

TEST_F(SceneTest, ComponentSendsThroughItsGameObjectAndObjectsThroughTheirClass)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    TestComponent& component = scene.AddTestComponent(gameObject);
    TestComponent& detached = CreateDetachedComponent(scene, kTestComponentClassID, "detached");
    Events().clear();

    MessageData data;
    gameObject.GetTransform()->SendMessageAny(kOnLayersChanged, data);
    // This component has no game object to send through.
    detached.SendMessageAny(kOnLayersChanged, data);
    // Goes straight to the object by its class, so no owner is needed. Of the four sends only two
    // leave an event, and the Transform given last does not record one.
    SendMessageToObject(detached, kOnLayersChanged, data);
    SendMessageToObject(*gameObject.GetTransform(), kOnLayersChanged, data);

    EXPECT_EQ(Strings({"OnLayersChanged A", "OnLayersChanged detached"}), Events());
    (void)component;
}

// The list is Transform, first, behaviour, second. Exact lookups return the first entry of the
// class, derived lookups the first entry that fits, which for Component is the Transform.
TEST_F(SceneTest, LookupsFollowTheListOrderAndTheClassDerivation)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    TestComponent& first = scene.AddTestComponent(gameObject);
    TestBehaviour& behaviour = scene.AddTestBehaviour(gameObject);
    TestComponent& second = scene.AddTestComponent(gameObject);

    EXPECT_EQ(&first, gameObject.QueryComponentExactClassID(kTestComponentClassID));
    EXPECT_EQ(&behaviour, gameObject.QueryComponentDerivedFrom(ClassID::Behaviour));
    EXPECT_EQ(gameObject.GetTransform(), gameObject.QueryComponentDerivedFrom(ClassID::Component));
    EXPECT_EQ(nullptr, gameObject.QueryComponentExactClassID(ClassID::Camera));
    EXPECT_EQ(4, gameObject.CountDerivedComponents(ClassID::Component));
    EXPECT_EQ(2, gameObject.CountDerivedComponents(kTestComponentClassID));
    EXPECT_EQ(3, gameObject.GetComponentIndex(&second));
    // Null is never in the list, so it gives -1 like any component that is absent.
    EXPECT_EQ(-1, gameObject.GetComponentIndex(nullptr));
    EXPECT_STREQ("A", behaviour.GetName());

    gameObject.RemoveComponentAtIndex(1);
    EXPECT_EQ(nullptr, first.GetGameObjectOrNull());
    // Without a game object there is no name to borrow, so the name of the component's class is
    // returned.
    EXPECT_STREQ("OcclusionArea", first.GetName());
    // The entries behind the removed one move up by one place, so indices taken before a removal
    // are out of date.
    EXPECT_EQ(1, gameObject.GetComponentIndex(&behaviour));
    EXPECT_EQ(2, gameObject.GetComponentIndex(&second));
}

TEST_F(SceneTest, NamesAndHideFlagsReachTheComponents)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    TestComponent& component = scene.AddTestComponent(gameObject);

    // A component has no name of its own while attached: setting it renames the game object.
    component.SetName("Renamed");
    EXPECT_STREQ("Renamed", gameObject.GetName());
    gameObject.SetHideFlags(0x5);
    EXPECT_EQ(0x5u, component.GetHideFlags());
    EXPECT_EQ(0x5u, gameObject.GetTransform()->GetHideFlags());
    EXPECT_FALSE(gameObject.IsStatic());
    EXPECT_FALSE(gameObject.IsStaticBatchable());
}

TEST_F(SceneTest, InterestOfAGameObjectBeingDestroyedStaysZero)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    TestComponent& interested = scene.AddTestComponent(gameObject);
    // Gives the object an interest to lose, which the assertion below confirms before destruction
    // starts.
    interested.interest = kTransformChangedInterest;
    TestComponent& listener = scene.AddTestComponent(gameObject);
    ASSERT_EQ(kTransformChangedInterest, gameObject.GetMessageInterest());
    listener.receivedInterest.clear();
    Events().clear();

    gameObject.WillDestroyGameObject();
    EXPECT_EQ(Strings({"WillDestroyComponent A", "WillDestroyComponent A"}), Events());
    // Taking out an interested component would normally change the combined interest. Once
    // destruction has begun it stays at zero, and the listener is not told anything.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&interested));

    EXPECT_TRUE(gameObject.IsDestroying());
    EXPECT_EQ(0u, gameObject.GetMessageInterest());
    EXPECT_TRUE(listener.receivedInterest.empty());
}
