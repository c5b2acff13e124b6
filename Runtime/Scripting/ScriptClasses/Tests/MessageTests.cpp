// Engine messages to script behaviours and named calls with an argument.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/NullPhysics.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"

using namespace scripttest;

namespace
{
void Send(GameObject& gameObject, const MessageIdentifier& message, MessageData data)
{
    gameObject.SendMessageAny(message, data);
}

// The same integer member carries int and bool arguments; the type tag tells the receiving side
// how to read it. An int tagged 7 is logged as "level 7", while a 2 tagged as bool is logged as
// "pause True".
MessageData IntData(int32_t type, int32_t value)
{
    MessageData data;
    data.type = type;
    data.value.intValue = value;
    return data;
}

// Calls a static maker of the managed class Boxes. The argument is a pointer to the raw value, as
// Mono expects for value types, so the variable must live until the call returns. Makers without
// parameters, such as "NaN", get no argument array at all.
ScriptingObjectPtr Box(const char* maker, void* argument = nullptr)
{
    void* arguments[] = {argument};
    return CallStatic("Boxes", maker, argument != nullptr ? arguments : nullptr);
}

// The named call of the method, as SendMessage makes it.
void Call(MonoBehaviour& behaviour, const char* method, ScriptingObjectPtr argument)
{
    ScriptingMethodPtr found = behaviour.FindMethodByName(method);
    // A failed ASSERT returns from this helper alone, so the calling test carries on with its next
    // line. The method name is streamed because one test makes many such calls.
    ASSERT_NE(found, nullptr) << method;
    behaviour.CallMethodOrCoroutine(found, argument);
}
} // namespace

TEST(ScriptMessages, ArgumentsOfEveryKindAreDelivered)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    MonoBehaviour& receiver = AddScript(scene, gameObject, CreateScript("Receiver"));
    LogCapture capture;

    Send(gameObject, kOnLevelWasLoaded, IntData(kMessageParameterInt, 7));
    // The value is 2 and not 1 to show that a nonzero integer reaches the script as a proper True.
    Send(gameObject, kOnApplicationPause, IntData(kMessageParameterBool, 2));
    MessageData force;
    force.type = kMessageParameterFloat;
    force.value.floatValue = 2.75f;
    Send(gameObject, kOnJointBreak, force);
    MessageData hit;
    hit.type = kMessageParameterScriptObject;
    // A managed argument travels in scriptObject, not in value. The handler's parameter type is
    // Receiver, so the behaviour's own managed instance fits.
    hit.scriptObject = reinterpret_cast<ScriptingObject*>(receiver.GetInstance());
    Send(gameObject, kOnControllerColliderHit, hit);
    MessageData particle;
    // For a native engine object the type is its class ID and the pointer is the native object,
    // not a managed wrapper.
    particle.type = ClassID::GameObject;
    particle.value.pointer = &gameObject;
    Send(gameObject, kOnParticleCollision, particle);
    Send(gameObject, kOnBecameVisible, MessageData());
    // Events are joined with "|" in the order of sending, so this one string checks the values,
    // the order and that nothing arrived twice.
    EXPECT_EQ(Events(), "level 7|pause True|break 2.75|hit True|particle True|visible");
    EXPECT_TRUE(capture.Empty());
}

TEST(ScriptMessages, AMismatchedObjectArgumentIsRefused)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    AddScript(scene, gameObject, CreateScript("Receiver"));
    LogCapture capture;
    MessageData hit;
    hit.type = kMessageParameterScriptObject;
    // A string is a valid managed object but not a Receiver. The handler must be skipped and the
    // mismatch logged with both type names, instead of the script being entered with a wrongly
    // typed reference.
    hit.scriptObject = reinterpret_cast<ScriptingObject*>(NewScriptingString("not a receiver"));
    Send(gameObject, kOnControllerColliderHit, hit);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"OnControllerColliderHit couldn't be called because the "
                                       "expected parameter Receiver doesn't match String."});
}

TEST(ScriptMessages, DisabledBehavioursSkipOnlyTheMessagesThatSaySo)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    MonoBehaviour& receiver = AddScript(scene, gameObject, CreateScript("Receiver"));
    receiver.SetEnabled(false);
    // While the behaviour is disabled this message is dropped, but OnBecameVisible on the next
    // line still arrives.
    Send(gameObject, kOnWillRenderObject, MessageData());
    Send(gameObject, kOnBecameVisible, MessageData());
    EXPECT_EQ(Events(), "visible");
    receiver.SetEnabled(true);
    Send(gameObject, kOnWillRenderObject, MessageData());
    // The events were not cleared, so the string also proves that the message dropped earlier was
    // not queued: a late delivery would show willRender twice.
    EXPECT_EQ(Events(), "visible|willRender");
}

TEST(ScriptMessages, HandlersTurnOnTheirMessageInterest)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    EXPECT_EQ(gameObject.GetMessageInterest(), 0u);
    MonoBehaviour& receiver = AddScript(scene, gameObject, CreateScript("Receiver"));
    // OnCollisionEnter (2) and OnWillRenderObject (16).
    EXPECT_EQ(receiver.QueryMessageInterest(), 18u);
    // Adding the script has updated the mask on the game object, which was 0 before: 2 + 16 = 18,
    // the same value the behaviour reports.
    EXPECT_EQ(gameObject.GetMessageInterest(), 18u);
    MessageData none;
    // OnBecameVisible is handled although the mask of 18 holds just the two bits named above. The
    // mask is therefore no full list of handlers, and CanHandleMessage is the way to ask about a
    // single message.
    EXPECT_TRUE(MonoBehaviour::CanHandleMessage(&receiver, kOnBecameVisible.messageID, none));
    EXPECT_FALSE(MonoBehaviour::CanHandleMessage(&receiver, kOnApplicationQuit.messageID, none));
}

TEST(ScriptNamedCalls, ArgumentsAreConvertedToTheParameterType)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& receiver = AddScript(scene, scene.CreateGameObject("A"), CreateScript("Receiver"));
    LogCapture capture;
    int32_t three = 3;
    // The value tells the ways of rounding apart: truncation toward zero gives the expected -2,
    // while rounding down or to nearest would give -3.
    float fraction = -2.75f;
    double tenth = 0.1;
    Call(receiver, "TakeDouble", Box("Int", &three));
    Call(receiver, "TakeDouble", Box("Float", &fraction));
    Call(receiver, "TakeFloat", Box("Double", &tenth));
    Call(receiver, "TakeFloat", Box("Int", &three));
    Call(receiver, "TakeInt", Box("Float", &fraction));
    // Casting NaN or an out-of-range floating value to int is undefined in C++, so the conversion
    // must choose the results itself: 0 for NaN, and the int limits 2147483647 and -2147483648 for
    // the two huge values.
    Call(receiver, "TakeInt", Box("NaN"));
    Call(receiver, "TakeInt", Box("Huge"));
    Call(receiver, "TakeInt", Box("NegativeHuge"));
    Call(receiver, "TakeInt", Box("Int", &three));
    Call(receiver, "TakeString", Box("Text"));
    Call(receiver, "TakePoint", Box("MakePoint"));
    // A method without parameters is still called when an argument is supplied; the argument is
    // dropped without a log entry.
    Call(receiver, "TakeNothing", Box("Int", &three));
    EXPECT_EQ(Events(),
              "double 3|double -2.75|float 0.1|float 3|int -2|int 0|int 2147483647|int -2147483648|int "
              "3|string hello|point 3,4|nothing");
    EXPECT_TRUE(capture.Empty());
}

TEST(ScriptNamedCalls, UnconvertibleArgumentsGoThroughTheManagedBinder)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& receiver = AddScript(scene, scene.CreateGameObject("A"), CreateScript("Receiver"));
    LogCapture capture;
    // A struct of another type: the managed side looks for a fitting method and finds none.
    Call(receiver, "TakePoint", Box("MakeOther"));
    EXPECT_EQ(Events(), "");
    // This has to be an ASSERT, since the next line indexes the first message and would read past
    // the end of an empty list.
    ASSERT_EQ(capture.Messages().size(), 1u);
    // rfind with position 0 can match just at the start, which makes it a prefix test. The rest of
    // the text comes from the managed side and is not fixed here.
    EXPECT_EQ(capture.Messages()[0].message.rfind("MissingMethodException: ", 0), 0u)
        << capture.Messages()[0].message;
}

TEST(ScriptNamedCalls, MissingArgumentsAreReported)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& receiver = AddScript(scene, scene.CreateGameObject("A"), CreateScript("Receiver"));
    LogCapture capture;
    int32_t three = 3;
    // A null argument counts as no argument, so even a method with one parameter is refused and
    // not called with a default value.
    Call(receiver, "TakeInt", nullptr);
    Call(receiver, "TakeTwo", Box("Int", &three));
    // A named call carries at most one argument, so TakeTwo fails with and without it. The reports
    // differ in the number they say was passed.
    Call(receiver, "TakeTwo", nullptr);
    EXPECT_EQ(Events(), "");
    const std::vector<std::string> expected = {
        "Failed to call function TakeInt of class Receiver\nCalling function TakeInt with no parameters but "
        "the "
        "function requires 1.",
        "Failed to call function TakeTwo of class Receiver\nCalling function TakeTwo with 1 parameter but "
        "the "
        "function requires 2.",
        "Failed to call function TakeTwo of class Receiver\nCalling function TakeTwo with no parameters but "
        "the "
        "function requires 2.",
    };
    EXPECT_EQ(capture.Texts(), expected);
}

TEST(ScriptNamedCalls, SendMessageStopsWhenAReceiverDestroysTheGameObject)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    AddScript(scene, gameObject, CreateScript("Receiver"));
    AddScript(scene, gameObject, CreateScript("SecondReceiver"));
    // The result tells whether some behaviour had the method. Both scripts are called, in the
    // order they were added.
    EXPECT_TRUE(SendScriptMessage(gameObject, "TakeNothing", nullptr));
    EXPECT_FALSE(SendScriptMessage(gameObject, "NoSuchMethod", nullptr));
    EXPECT_EQ(Events(), "nothing|second nothing");
    ClearEvents();

    // The ID is read beforehand because the reference must not be used once the script has
    // destroyed the object.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    EXPECT_TRUE(SendScriptMessage(gameObject, "Destroying", nullptr));
    // SecondReceiver has a Destroying method too, which would log "second destroying". Its absence
    // shows that the walk over the behaviours ended with the object.
    EXPECT_EQ(Events(), "destroying");
    EXPECT_EQ(FindObjectInInstanceIDMap(gameObjectID), nullptr);

    GameObject& inactive = scene.CreateGameObject("B", nullptr, false);
    AddScript(scene, inactive, CreateScript("Receiver"));
    // An inactive game object delivers nothing, so the result is false although its Receiver has
    // the method.
    EXPECT_FALSE(SendScriptMessage(inactive, "TakeNothing", nullptr));
}

// Broadcast goes depth first in child order; upwards goes through each ancestor in turn.
TEST(ScriptNamedCalls, BroadcastAndUpwardsVisitTheHierarchyInOrder)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& first = scene.CreateGameObject("First", root);
    GameObject& grandchild = scene.CreateGameObject("Grandchild", first);
    GameObject& second = scene.CreateGameObject("Second", root);
    // The two script classes alternate down the tree so that the log reveals the order. Depth
    // first gives nothing, second nothing, nothing, second nothing; breadth first would swap the
    // last two.
    AddScript(scene, root, CreateScript("Receiver"));
    AddScript(scene, first, CreateScript("SecondReceiver"));
    AddScript(scene, grandchild, CreateScript("Receiver"));
    AddScript(scene, second, CreateScript("SecondReceiver"));

    EXPECT_TRUE(BroadcastScriptMessage(root, "TakeNothing", nullptr));
    EXPECT_EQ(Events(), "nothing|second nothing|nothing|second nothing");
    ClearEvents();
    EXPECT_TRUE(SendScriptMessageUpwards(grandchild, "TakeNothing", nullptr));
    // The path is Grandchild, First, Root. Second is a sibling of First and not an ancestor, so it
    // adds no entry.
    EXPECT_EQ(Events(), "nothing|second nothing|nothing");
    ClearEvents();
    EXPECT_FALSE(BroadcastScriptMessage(root, "NoSuchMethod", nullptr));

    // A receiver that destroys its game object does not end the walk over the others.
    EXPECT_TRUE(BroadcastScriptMessage(first, "Destroying", nullptr));
    // First's receiver destroys its game object, yet Grandchild below it still gets the call.
    // Within a single game object, by contrast, the remaining behaviours are skipped.
    EXPECT_EQ(Events(), "second destroying|destroying");
}

namespace
{
// Physics modules that make a stub managed object for every collision record.
class StubCollisionMaker
{
protected:
    // The record is compared with null and never read, so a test may pass the address of anything.
    // A null record gives a null managed object.
    static ScriptingObject* MakeStub(void* collision)
    {
        if (collision == nullptr)
            return nullptr;
        return reinterpret_cast<ScriptingObject*>(NewScriptingObject(FixtureClass("StubCollision")));
    }
};

class FakePhysics : public NullPhysics, StubCollisionMaker
{
public:
    ScriptingObject* ConvertCollisionToScripting(void* collision) override { return MakeStub(collision); }
};

// This fake implements the interface directly and so supplies the ray query itself, returning 0
// and leaving the record array untouched. FakePhysics inherits its other answers from NullPhysics.
class FakePhysics2D : public IPhysics2D, StubCollisionMaker
{
public:
    ScriptingObject* ConvertCollision2DToScripting(void* collision) override { return MakeStub(collision); }
    int32_t GetRayIntersection(const Ray&, float, int32_t, RaycastHit2DRecord*, int32_t) override
    {
        return 0;
    }
};

// The message holds just the pointer, so the caller keeps ownership and the record must outlive
// the send.
MessageData CollisionData(int32_t type, void* record)
{
    MessageData data;
    data.type = type;
    data.value.pointer = record;
    return data;
}
} // namespace

TEST(ScriptMessages, CollisionArgumentsComeFromThePhysicsModules)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    AddScript(scene, gameObject, CreateScript("CollisionReceiver"));
    int record = 0;
    // Without the modules the scripts get null.
    Send(gameObject, kOnCollisionEnter, CollisionData(kMessageParameterCollision, &record));
    Send(gameObject, kOnCollisionEnter2D, CollisionData(kMessageParameterCollision2D, &record));
    // A missing module does not suppress the message: the handler still runs, with null as its
    // argument.
    EXPECT_EQ(Events(), "collision null|collision2D null");
    ClearEvents();

    FakePhysics physics;
    FakePhysics2D physics2D;
    SetIPhysics(&physics);
    SetIPhysics2D(&physics2D);
    Send(gameObject, kOnCollisionEnter, CollisionData(kMessageParameterCollision, &record));
    Send(gameObject, kOnCollisionEnter2D, CollisionData(kMessageParameterCollision2D, &record));
    // The fakes are locals, so the modules are reset before these objects go out of scope. It also
    // restores the state without modules that the first half of this test relies on.
    SetIPhysics(nullptr);
    SetIPhysics2D(nullptr);
    EXPECT_EQ(Events(), "collision StubCollision|collision2D StubCollision");
}
