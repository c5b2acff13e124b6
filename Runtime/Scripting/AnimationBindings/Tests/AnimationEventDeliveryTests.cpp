// Clip events delivered to script methods and the managed AnimationEvent, and clip curves
// sampled into script fields, in the script host.
// Each test starts the object model and the managed runtime in a process of its own; the
// receiver scripts write one text per call, compared case by case.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <mono/metadata/class.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/AnimationBindings/AnimationBindings.h"
#include "Runtime/Scripting/AnimationBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"
#include "Runtime/Scripting/ScriptClasses/ScriptComponentLookup.h"

namespace
{
constexpr const EngineSubsystem* kRows[] = {&kPlayerManagersSubsystem, &kAnimationSubsystem,
                                            &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem};
// Takes the method name first and the class name second. SignatureError fills it in, and the tests
// count log entries with the result, so the wording must follow the logged message.
constexpr const char* kSignatureError =
    "Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and the "
    "parameter can only be: string, float, int, enum, Object and AnimationEvent.";

std::string SignatureError(const char* method, const char* className)
{
    // The fixed text takes less than half of the buffer, which leaves ample room for the short
    // fixture names; snprintf would cut a longer result instead of overrunning.
    char text[512];
    snprintf(text, sizeof(text), kSignatureError, method, className);
    return text;
}

constexpr void (*const kBindings[])() = {&AddCoreScriptBindings, &AddAnimationScriptBindings,
                                         &AddPlayerScriptBindings, &AddComponentLookupInternalCalls};

// Starts the host and puts two receivers on one game object, so a test can see that a single event
// reaches both scripts and that one script's failure does not stop the other.
class AnimationEventTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against a host that did not start. Frame managers stay off, which is why tests that play
        // animations create a TimeManager themselves.
        ASSERT_TRUE(StartScriptHost({.rows = kRows,
                                     .frameManagers = false,
                                     .bindings = kBindings,
                                     .dataFolder = VEXEL_BINDING_TEST_DATA}));
        target = &scene.CreateGameObject("Animated");
        // The order matters: the expected texts list what EventReceiver wrote before what
        // SecondReceiver wrote.
        first = &AddBehaviour(*target, "EventReceiver");
        second = &AddBehaviour(*target, "SecondReceiver");
    }

    // Builds a script component by hand: it finds the managed class, makes a script asset for it,
    // creates the behaviour, and gives it its script before it joins the game object.
    MonoBehaviour& AddBehaviour(GameObject& object, const char* className)
    {
        MonoScript* script =
            CreateMonoScriptForClass(GetMonoManager().FindClass("AnimationBindingTests", className));
        // An ASSERT macro returns without a value, so it cannot be used in a function that returns
        // a reference.
        EXPECT_NE(script, nullptr);
        auto& behaviour = static_cast<MonoBehaviour&>(
            *CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
        scene.Adopt(behaviour);
        behaviour.Reset();
        behaviour.SetScript(script->GetInstanceID());
        object.AddComponentInternal(behaviour);
        return behaviour;
    }

    // Calls a static, parameterless method of a fixture class and turns the managed string array
    // it returns into native strings. "Take" yields only what was written since the last "Take",
    // so tests also call it just to drop texts they don't compare.
    static std::vector<std::string> Texts(const char* className, const char* method)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("AnimationBindingTests", className);
        EXPECT_NE(klass, nullptr);
        return FixtureTexts(
            reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(klass, className, method, nullptr)));
    }

    // Sends without a firing state. The target is the transform, and delivery goes to the scripts
    // of the game object it belongs to. The result is false only when that object is inactive, not
    // when no method matches.
    bool Send(const AnimationEvent& event)
    {
        return SendAnimationEvent(event, nullptr, target->GetTransform());
    }

    SceneBuilder scene;
    GameObject* target = nullptr;
    // Both sit on target: first is the EventReceiver and second the SecondReceiver.
    MonoBehaviour* first = nullptr;
    MonoBehaviour* second = nullptr;
};

// Fills the float, int and string parameters with different values, so the text a receiver writes
// shows which of them it was given. Time and object reference keep their defaults unless the test
// sets them.
AnimationEvent Event(const char* function)
{
    AnimationEvent event;
    event.functionName = function;
    event.floatParameter = 2.5f;
    event.intParameter = 1;
    event.stringParameter = "text";
    return event;
}

TEST_F(AnimationEventTest, ParameterKindsReceiveTheirValue)
{
    GameObject& referenced = scene.CreateGameObject("Referenced");
    GameObject& gone = scene.CreateGameObject("Gone");
    // The ID is taken while the object still exists. After the destruction it names nothing, which
    // gives the OnObject case a reference that is set but dead.
    const int32_t goneID = gone.GetInstanceID();
    DestroyObjectChecked(&gone);

    struct Case
    {
        const char* function;
        int32_t reference;
        std::vector<std::string> expected;
    };
    // OnObject appears three times: a live ID arrives as the object, while a destroyed object's ID
    // and 0 both arrive as null. OnNone is the one function here that both receivers answer.
    const std::vector<Case> cases = {
        {"OnNone", 0, {"OnNone: called", "Second OnNone: called"}},
        {"OnFloat", 0, {"OnFloat: 2.5"}},
        {"OnInt", 0, {"OnInt: 1"}},
        {"OnString", 0, {"OnString: text"}},
        // An enum receives the int parameter.
        {"OnEnum", 0, {"OnEnum: Angry"}},
        {"OnObject", referenced.GetInstanceID(), {"OnObject: Referenced"}},
        {"OnObject", goneID, {"OnObject: null"}},
        {"OnObject", 0, {"OnObject: null"}},
        // The callback's event reads the record and refuses writes.
        {"OnEvent",
         0,
         {"OnEvent: OnEvent 1 2.5 text",
          "set inside: VexelException AnimationEvents sent by an Animation Event callback may not modify the "
          "AnimationEvent data"}},
        // A missing method is silent.
        {"OnMissing", 0, {}},
    };
    for (const Case& c : cases)
    {
        AnimationEvent event = Event(c.function);
        event.objectReferenceParameter.SetInstanceID(c.reference);
        // A new capture for each case, so a message logged by one case cannot be counted against
        // the next.
        LogCapture log;
        // True is expected even for OnMissing: the result tells that the game object was active,
        // not that a method ran.
        EXPECT_TRUE(Send(event)) << c.function;
        EXPECT_EQ(c.expected, Texts("EventReceiver", "Take")) << c.function;
        EXPECT_TRUE(log.Empty()) << c.function;
    }
}

TEST_F(AnimationEventTest, UnsupportedSignaturesAreReportedAndOthersStillReceive)
{
    struct Case
    {
        const char* function;
        std::vector<std::string> expected;
    };
    // The first receiver's method is refused; the second receiver's parameterless one runs.
    const std::vector<Case> cases = {
        {"OnTwo", {}},
        {"OnDouble", {"Second OnDouble: called"}},
    };
    // A refused signature is logged and does not turn the result false. OnTwo expects no text at
    // all, because neither receiver's version can be called.
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_TRUE(Send(Event(c.function)));
        EXPECT_EQ(c.expected, Texts("EventReceiver", "Take")) << c.function;
        EXPECT_EQ(1, log.Count(SignatureError(c.function, "EventReceiver"))) << c.function;
    }
    // The loop looks only at the first receiver's message. OnTwo is sent again to check that the
    // second receiver reports its own refusal under its own class name.
    LogCapture log;
    EXPECT_TRUE(Send(Event("OnTwo")));
    EXPECT_EQ(1, log.Count(SignatureError("OnTwo", "SecondReceiver")));
}

TEST_F(AnimationEventTest, KeptEventIsOutOfScopeAfterItsCallback)
{
    EXPECT_TRUE(Send(Event("OnEvent")));
    // Drops the texts written inside the callback; only the use of the event after it matters
    // here.
    Texts("EventReceiver", "Take");
    // After the callback, reading and writing fail in different ways: a read finds the record out
    // of scope, while a write gets the same refusal as inside the callback.
    const std::vector<std::string> expected = {
        "read after: NullReferenceException Animation Event is out of scope",
        "write after: VexelException AnimationEvents sent by an Animation Event callback may not modify the "
        "AnimationEvent data",
    };
    EXPECT_EQ(expected, Texts("EventFixtures", "KeptEvent"));
}

TEST_F(AnimationEventTest, CoroutineStartsAndDestroyImmediateIsRefused)
{
    EXPECT_TRUE(Send(Event("OnRoutine")));
    // The text is there as soon as Send returns, so the coroutine's first step runs within the
    // delivery and does not wait for a frame.
    EXPECT_EQ(std::vector<std::string>{"OnRoutine: first step"}, Texts("EventReceiver", "Take"));

    // The capture begins after the coroutine part, so the message it must hold comes from the
    // refused destruction.
    LogCapture log;
    EXPECT_TRUE(Send(Event("OnDestroySelf")));
    Texts("EventReceiver", "Take");
    EXPECT_FALSE(log.Empty());
    // The refusal must have no effect: the game object still has its transform and the receiver
    // still has its managed instance.
    EXPECT_NE(target->GetTransform(), nullptr);
    EXPECT_NE(first->GetInstance(), nullptr);
}

TEST_F(AnimationEventTest, InactiveGameObjectReceivesNothing)
{
    target->Deactivate();
    EXPECT_FALSE(Send(Event("OnNone")));
    EXPECT_TRUE(Texts("EventReceiver", "Take").empty());
}

TEST_F(AnimationEventTest, ScriptEventsReadAndWriteTheirRecord)
{
    // No event is sent here; scripts create these events themselves, so writes are accepted,
    // unlike on an event handed to a callback. A null string reads back as nothing between the
    // brackets.
    const std::vector<std::string> expected = {
        "defaults: 0 [] [] True 0 0 0 True",
        "data then stringParameter: a",
        "stringParameter then data: b",
        "written: OnInt 7 1.5 0.25 2",
        "null string: []",
    };
    EXPECT_EQ(expected, Texts("EventFixtures", "ScriptEvents"));
}
} // namespace

// Tests below this function still run, because they register themselves during static
// initialisation, before main starts. The environment must be added before RUN_ALL_TESTS, and the
// test framework then owns and deletes it.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}

// The clip entries of an animator's answer name their clip by instance ID.
TEST_F(AnimationEventTest, AnAnimationInfoAnswersTheClipOfItsID)
{
    auto* clip = static_cast<AnimationClip*>(
        CreateObjectOfClass(ClassID::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    scene.Adopt(*clip);
    clip->Reset();
    clip->SetName("Walk");
    ScriptingClassPtr klass = GetMonoManager().FindClass("AnimationBindingTests", "AnimationInfoReader");
    ASSERT_NE(klass, nullptr);
    int32_t instanceID = clip->GetInstanceID();
    // A value type is passed to the managed method as the address of its value, so instanceID must
    // outlive the call. Object references are passed as the pointer itself.
    void* arguments[] = {&instanceID};
    EXPECT_EQ(ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(
                  CallStaticMethod(klass, "AnimationInfoReader", "ClipName", arguments))),
              "Walk");
}

TEST_F(AnimationEventTest, EventsHandTheirFiringStateToScripts)
{
    // A game object of its own, so the fixture's two receivers don't get these events.
    GameObject& reader = scene.CreateGameObject("Reader");
    AddBehaviour(reader, "StateReader");
    auto* clip = static_cast<AnimationClip*>(
        CreateObjectOfClass(ClassID::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    scene.Adopt(*clip);
    clip->Reset();
    FloatCurve record;
    record.curve.AddKey(Keyframe(0, 0));
    // The last key at 3 s gives the clip the length of 3 that the normalized time and speed below
    // are computed with.
    record.curve.AddKey(Keyframe(3, 1));
    record.path = "Arm";
    record.attribute = "m_Alpha";
    record.classID = ClassID::Transform;
    clip->GetFloatCurves().push_back(record);
    // The record went straight into the curve list without passing through SetCurve, so the clip
    // has to be told that it changed.
    clip->ClipWasModified(false);

    // Held by the test and not by an Animation component, so the test decides when the state dies.
    auto state = std::make_unique<AnimationState>();
    state->Init("Walk", clip, 0.0, 0, false);
    AnimationEvent event = Event("OnState");
    ASSERT_TRUE(SendAnimationEvent(event, state.get(), reader.GetTransform()));
    const std::vector<std::string> expected = {
        "same view: True",
        "Walk length 3 clip True",
        // The normalized speed scales by the length, without the direction bookkeeping.
        "speed 6 normalized 2",
        "time 1.5 normalized 0.5",
        "weight 1.5 layer 3 Run Additive Loop",
        "mix null: NullReferenceException ",
    };
    EXPECT_EQ(expected, Texts("StateReader", "Take"));
    // Checks the native side of set_normalizedSpeed: normalized 2 times length 3 must leave 6 as
    // the effective speed too.
    EXPECT_EQ(6.0f, state->GetEffectiveSpeed());

    // Without a firing state the script must see a null state, not a wrapper around nothing.
    ASSERT_TRUE(SendAnimationEvent(Event("OnNoState"), nullptr, reader.GetTransform()));
    EXPECT_EQ(std::vector<std::string>{"no state: True"}, Texts("StateReader", "Take"));

    // Destroying the state runs the release hook, which clears the pointer in the wrapper the
    // script still holds. Later calls then raise "GetRef" and don't touch freed memory.
    state.reset();
    const std::vector<std::string> gone = {"kept null: True False", "speed: NullReferenceException GetRef",
                                           "set name: NullReferenceException GetRef"};
    EXPECT_EQ(gone, Texts("StateReader", "AfterStateGone"));
}

TEST_F(AnimationEventTest, ScriptClipsTakeCurvesEventsAndSettings)
{
    // Captures the whole run, because the check at the end demands exactly one message over all
    // steps.
    LogCapture log;
    const std::vector<std::string> expected = {
        // An empty clip reads the range (0, 1); a clip's length runs from time 0.
        "new: 1 60 Default",
        "curve: 2",
        // A behaviour type without a script asset changes nothing.
        "unlisted script: 2",
        // The clip keeps a copy of the event made when it was added (time 1.5, not 9).
        "event: 1.5",
        "settings: 30 PingPong 2 3",
        "null event: NullReferenceException (null)",
        "null type: NullReferenceException (null)",
        "destroyed: NullReferenceException ",
    };
    EXPECT_EQ(expected, Texts("ClipFixtures", "Clip"));
    EXPECT_EQ(std::vector<std::string>{"The script class couldn't be found"}, log.Texts());
}

TEST_F(AnimationEventTest, ScriptsPlayAndWalkTheComponentsStates)
{
    Object* time = CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
    time->Reset();
    // Registered before the component is used, since playing and updating work with the current
    // time.
    SetManagerPtrInContext(kTimeManagerIndex, time);
    GameObject& user = scene.CreateGameObject("User");
    AddBehaviour(user, "AnimationUser");
    auto& animation = static_cast<Animation&>(
        *CreateObjectOfClass(ClassID::Animation, 0, kMemBaseObject, kCreateObjectDefault));
    scene.Adopt(animation);
    animation.Reset();
    // The list order is what the script sees when it walks the states, hence "Walk,Run,Jump".
    // Clips are stored by instance ID.
    for (const char* name : {"Walk", "Run", "Jump"})
    {
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectOfClass(ClassID::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
        scene.Adopt(*clip);
        clip->Reset();
        clip->SetName(name);
        animation.GetClips().push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
    }
    user.AddComponentInternal(animation);

    LogCapture log;
    ASSERT_TRUE(SendAnimationEvent(Event("OnUse"), nullptr, user.GetTransform()));
    // The index is tested just outside both ends, -1 and the count, and both must raise. Adding a
    // null clip leaves the count at 3, and removing one takes it to 2.
    const std::vector<std::string> expected = {
        "states: Walk,Run,Jump clips 3",
        "index -1: VexelException Animation State out of bounds!",
        "index count: VexelException Animation State out of bounds!",
        "lookup: True True True",
        // The component's bounds read all zero whatever is set.
        "bounds: 0 0",
        "culling: True AlwaysAnimate",
        // Playing a missing name reports it in the log and still answers true.
        "play: True True True True",
        "stopped: False",
        "add null: NullReferenceException  3",
        "removed: 2 True",
    };
    EXPECT_EQ(expected, Texts("AnimationUser", "Take"));
    // Fatal on purpose: the next two lines index into the list and need both entries.
    ASSERT_EQ(2u, log.Texts().size());
    EXPECT_NE(std::string::npos, log.Texts()[0].find("Missing could not be played")) << log.Texts()[0];
    EXPECT_EQ("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();", log.Texts()[1]);

    // Destroys only the component. The script still holds its wrapper, and both calls it then
    // makes must raise.
    DestroyObjectChecked(&animation);
    EXPECT_EQ(std::vector<std::string>{"destroyed: NullReferenceException |NullReferenceException "},
              Texts("AnimationUser", "AfterDestroyed"));
}

TEST_F(AnimationEventTest, CallbacksMayRemoveOrGrowTheFiringClip)
{
    auto* time = static_cast<TimeManager*>(
        CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault));
    time->Reset();
    SetManagerPtrInContext(kTimeManagerIndex, time);

    // The first event's function is what varies; its expected texts cover everything that fires in
    // the single update.
    struct Case
    {
        const char* first;
        std::vector<std::string> expected;
    };
    // OnGrowClip leads to eight "late" texts, so the events it adds fire within the same update,
    // after the one at 0.5.
    const Case cases[] = {
        // The clip goes from under the firing state; nothing after it fires.
        {"OnRemoveClip", {"remove at 0.25 from Walk"}},
        // Events added in the callback move the list; the ones after it are still read.
        {"OnGrowClip",
         {"grow at 0.25", "next at 0.5", "late at 0.9", "late at 0.9", "late at 0.9", "late at 0.9",
          "late at 0.9", "late at 0.9", "late at 0.9", "late at 0.9"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        // Each case has its own object, clip and component, because the callbacks change the clip
        // they fire from.
        GameObject& object = scene.CreateGameObject("Edited");
        AddBehaviour(object, "ClipEditor");
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectOfClass(ClassID::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
        scene.Adopt(*clip);
        clip->Reset();
        clip->SetName("Walk");
        FloatCurve record;
        record.curve.AddKey(Keyframe(0, 0));
        record.curve.AddKey(Keyframe(1, 1));
        record.path = "Arm";
        record.attribute = "m_Alpha";
        record.classID = ClassID::Transform;
        clip->GetFloatCurves().push_back(record);
        clip->ClipWasModified(false);
        AnimationEvent first = Event(c.first);
        // This event at 0.25 runs the callback under test, and the one at 0.5 is the probe: it
        // must stay silent once the clip is removed and must still fire once the list has grown.
        first.time = 0.25f;
        clip->AddRuntimeEvent(first);
        AnimationEvent next = Event("OnNext");
        next.time = 0.5f;
        clip->AddRuntimeEvent(next);

        auto& animation = static_cast<Animation&>(
            *CreateObjectOfClass(ClassID::Animation, 0, kMemBaseObject, kCreateObjectDefault));
        scene.Adopt(animation);
        animation.Reset();
        animation.GetClips().push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
        object.AddComponentInternal(animation);
        time->SetTime(10.0);
        ASSERT_TRUE(animation.Play("Walk", 0));
        // One step of 0.95 s passes the events at 0.25, 0.5 and 0.9 together but stops short of
        // the clip's end at 1 s, so no wrap can fire an event twice.
        time->SetTime(10.95);
        animation.UpdateAnimation(time->GetCurTime());
        EXPECT_EQ(c.expected, Texts("ClipEditor", "Take"));
    }
}

namespace
{
// A clip named name whose curves go from 0 at 0 s to 4 at 1 s: the second receiver's
// "speed" and, when armPath is given, the local x position there.
AnimationClip& SpeedClip(SceneBuilder& scene, const char* name, const MonoBehaviour& receiver,
                         const char* armPath = nullptr)
{
    auto* clip = static_cast<AnimationClip*>(
        CreateObjectOfClass(ClassID::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    scene.Adopt(*clip);
    clip->Reset();
    clip->SetName(name);
    AnimationCurve curve;
    curve.AddKey(Keyframe(0, 0));
    curve.AddKey(Keyframe(1, 4));
    // The empty path means the animated object itself. Several behaviours can sit on it, so the
    // script reference picks the one whose field is written.
    clip->SetCurve("", ClassID::MonoBehaviour, PPtr<MonoScript>(receiver.GetScriptInstanceID()), "speed",
                   &curve);
    // Reuses the same curve, so the arm's x position and the "speed" field must read the same
    // number at any time.
    if (armPath != nullptr)
        clip->SetCurve(armPath, ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.x", &curve);
    return *clip;
}

TEST_F(AnimationEventTest, AScriptCurveWritesTheFieldOfItsOwnScriptAcrossACollection)
{
    auto* time = static_cast<TimeManager*>(
        CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault));
    time->Reset();
    SetManagerPtrInContext(kTimeManagerIndex, time);
    // The curve names the second receiver's script, so the first receiver on the same object is
    // the control and must stay at 0.
    AnimationClip& clip = SpeedClip(scene, "Speed", *second);
    auto& animation = static_cast<Animation&>(
        *CreateObjectOfClass(ClassID::Animation, 0, kMemBaseObject, kCreateObjectDefault));
    scene.Adopt(animation);
    animation.Reset();
    animation.GetClips().push_back(PPtr<AnimationClip>(clip.GetInstanceID()));
    target->AddComponentInternal(animation);
    ASSERT_TRUE(animation.Play("Speed", 0));
    AnimationState* state = animation.GetState("Speed");
    ASSERT_NE(state, nullptr);
    // Bound here; the collection then moves whatever is not pinned.
    state->SetTime(0.25f);
    animation.Sample();
    // The first sample wrote 0.625 at 0.25 s. If the binding did not survive this collection, the
    // second write would miss the field and it would not read 2.
    CollectManagedHeap();
    state->SetTime(0.5f);
    animation.Sample();
    ScriptingClassPtr fixtures = GetMonoManager().FindClass("AnimationBindingTests", "SamplingFixtures");
    void* arguments[] = {first->GetInstance(), second->GetInstance()};
    // At 0.5 s the flat-ended curve reads 4 x (3 x 0.5^2 - 2 x 0.5^3) = 2.
    const std::vector<std::string> expected = {"first 0", "second 2"};
    EXPECT_EQ(expected, FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(
                            CallStaticMethod(fixtures, "SamplingFixtures", "Speeds", arguments))));
}

TEST_F(AnimationEventTest, SampleAnimationWritesTheClipOnceWithItsWrapMode)
{
    // Created as a child of target, so the curve path "Arm" resolves from there.
    GameObject& arm = scene.CreateGameObject("Arm", *target);
    AnimationClip& clip = SpeedClip(scene, "Swing", *second, "Arm");
    // Without looping, 1.25 s lies past the last key and could not read the value for 0.25 s.
    clip.SetWrapMode(kWrapLoop);
    ScriptingClassPtr fixtures = GetMonoManager().FindClass("AnimationBindingTests", "SamplingFixtures");
    // Wraps one managed call and returns its text: "sampled" on success, or the exception's name
    // and message. The two objects go in as pointers and the seconds by address.
    const auto sample = [&](ScriptingObjectPtr sampled, float seconds)
    {
        void* arguments[] = {Scripting::GetManagedWrapper(target), sampled, &seconds};
        return FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(
            CallStaticMethod(fixtures, "SamplingFixtures", "Sample", arguments)));
    };

    // 1.25 s loops to 0.25 s on the clip's range [0, 1], where the flat-ended curve reads
    // 4 x (3 x 0.25^2 - 2 x 0.25^3) = 0.625.
    EXPECT_EQ(std::vector<std::string>{"sampled"}, sample(Scripting::GetManagedWrapper(&clip), 1.25f));
    EXPECT_FLOAT_EQ(arm.GetTransform()->GetLocalPosition().x, 0.625f);
    void* arguments[] = {first->GetInstance(), second->GetInstance()};
    const std::vector<std::string> expected = {"first 0", "second 0.625"};
    EXPECT_EQ(expected, FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(
                            CallStaticMethod(fixtures, "SamplingFixtures", "Speeds", arguments))));

    const std::vector<std::string> refused = sample(nullptr, 0.5f);
    // Stops here unless there is exactly one text, since the next line reads element 0.
    ASSERT_EQ(1u, refused.size());
    // rfind with position 0 matches only at the start, so this checks the exception's type and
    // leaves its message open.
    EXPECT_EQ(0u, refused[0].rfind("NullReferenceException", 0)) << refused[0];
    // The refused call must write nothing. Sampling at 0.5 s would have moved the arm to 2.
    EXPECT_FLOAT_EQ(arm.GetTransform()->GetLocalPosition().x, 0.625f);
}

TEST_F(AnimationEventTest, AScriptsFieldsBindByKindInsideItsInstance)
{
    MonoBehaviour& behaviour = AddBehaviour(*target, "CurveTarget");
    Object* script = InstanceIDToObject(behaviour.GetScriptInstanceID());
    ASSERT_NE(script, nullptr);
    // Start and size bound the managed instance that field addresses must fall into. They hold
    // only while the instance stays where it is, so no collection may be forced before the checks
    // below.
    const auto* start = reinterpret_cast<const uint8_t*>(behaviour.GetInstance());
    const size_t size = ScriptingObjectInstanceSize(behaviour.GetInstance());
    // The address flag tells whether a direct address into the instance is expected; the kind is
    // compared in every row.
    struct Row
    {
        const char* attribute;
        uint32_t kind;
        bool address;
    };
    // A reference binds without an address; a vector's component is a float of the instance.
    const Row rows[] = {
        {"speed", kBindFloat, true},      {"flag", kBindFloatToBool, true}, {"count", kUnbound, false},
        {"icon", kBindSpritePPtr, false}, {"offset.y", kBindFloat, true},   {"missing", kUnbound, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.attribute);
        CurveID id("", ClassID::MonoBehaviour, row.attribute, script, 0);
        // The hash is computed by hand after the ID is built and before the binder gets it.
        id.ComputeHash();
        // Declared inside the loop, so an unbound row cannot pass or fail on what the row before
        // it left behind.
        BoundCurve bound;
        GetCurveBinder().BindCurve(id, bound, *target->GetTransform());
        EXPECT_EQ(bound.targetType, row.kind);
        const auto* address = reinterpret_cast<const uint8_t*>(bound.targetPtr);
        if (row.address)
        {
            EXPECT_EQ(bound.targetObject, &behaviour);
            // The range is half open: an address equal to start + size already lies outside the
            // instance.
            EXPECT_GE(address, start);
            EXPECT_LT(address, start + size);
        }
        else
            EXPECT_EQ(address, nullptr);
    }
}

TEST_F(AnimationEventTest, CallbacksThatSteerTheStateMoveTheEventCursorWithIt)
{
    auto* time = static_cast<TimeManager*>(
        CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault));
    time->Reset();
    SetManagerPtrInContext(kTimeManagerIndex, time);
    struct Step
    {
        // Seconds after the start; a speed to set natively first (NaN: none).
        double at;
        // Applied before the clock moves to this step, so the new speed already counts for the
        // step's own interval.
        float speed;
    };
    struct Case
    {
        const char* what;
        std::vector<std::pair<float, const char*>> events;
        std::vector<Step> steps;
        std::vector<std::string> expected;
        // The state's time after the last step, which shows where the callbacks left the state and
        // not just what fired.
        float endTime;
    };
    // NaN marks "leave the speed alone", because 0 is a real speed here. It does not compare equal
    // even to itself, so the loop has to test it with isnan.
    const float keep = std::numeric_limits<float>::quiet_NaN();
    // Pause: the state stops at 0.5 and holds through 0.8. Speed 1 adds 0.1 by 0.9 and 0.7 by 1.6,
    // so it passes the mark at 1 and ends at 1.3. Reverse: it turns at 0.5, and the 0.4 s from 0.8
    // to 1.2 bring it back over 0.2 to 0.1. Jump: the clock reaches 0.8, but the event at 0.6
    // stays silent.
    const Case cases[] = {
        // Speed 0 holds the state on the event; speed 1 later goes on to the next one only.
        {"pause",
         {{0.5f, "OnPause"}, {1.0f, "OnMark"}},
         {{0.6, keep}, {0.8, keep}, {0.9, 1.0f}, {1.6, keep}},
         {"OnPause at 0.5", "OnMark at 1"},
         1.3f},
        // Turned on its event, the state stands on it; the way back fires the one before it,
        // not the turning one again.
        {"reverse",
         {{0.2f, "OnMark"}, {0.5f, "OnReverse"}},
         {{0.8, keep}, {1.2, keep}},
         {"OnMark at 0.2", "OnReverse at 0.5", "OnMark at 0.2"},
         0.1f},
        // A new time ends the update's events.
        {"jump", {{0.5f, "OnJump"}, {0.6f, "OnMark"}}, {{0.8, keep}}, {"OnJump at 0.5"}, 0.1f},
        // Same-time events fire in the order of the list (a later-added one comes first).
        {"same time",
         {{0.5f, "OnFirst"}, {0.5f, "OnSecond"}},
         {{0.8, keep}},
         {"OnSecond at 0.5", "OnFirst at 0.5"},
         0.8f},
    };
    // Where the current case begins on the shared clock; step times are added to it.
    double start = 10.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject& object = scene.CreateGameObject("Steered");
        AddBehaviour(object, "CursorReceiver");
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectOfClass(ClassID::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
        scene.Adopt(*clip);
        clip->Reset();
        clip->SetName("Walk");
        AnimationCurve curve;
        curve.AddKey(Keyframe(0, 0));
        // The clip is 2 s long, more than any case plays, so wrapping plays no part in the
        // results.
        curve.AddKey(Keyframe(2, 1));
        clip->SetCurve("", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.x", &curve);
        for (const auto& [at, function] : c.events)
        {
            AnimationEvent event = Event(function);
            event.time = at;
            // Events are added in the order the case lists them, which the "same time" case
            // depends on.
            clip->AddRuntimeEvent(event);
        }
        // Writes the clip's own event list in the receiver's format. Only 0.5 and 0.2 are spelled
        // out, because the list is compared in the "same time" case alone, where both events lie
        // at 0.5.
        std::vector<std::string> listed;
        for (const AnimationEvent& event : clip->GetEvents())
            listed.push_back(std::string(event.functionName.c_str()) + " at " +
                             (event.time == 0.5f   ? "0.5"
                              : event.time == 0.2f ? "0.2"
                                                   : "?"));
        auto& animation = static_cast<Animation&>(
            *CreateObjectOfClass(ClassID::Animation, 0, kMemBaseObject, kCreateObjectDefault));
        scene.Adopt(animation);
        animation.Reset();
        animation.GetClips().push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
        object.AddComponentInternal(animation);
        time->SetTime(start);
        // Must succeed before the next line, which dereferences the state without a check.
        ASSERT_TRUE(animation.Play("Walk", 0));
        AnimationState& state = *animation.GetState("Walk");
        for (const Step& step : c.steps)
        {
            if (!std::isnan(step.speed))
                state.SetSpeed(step.speed);
            // The clock is moved first and the update then reads it, so the state advances by the
            // gap between two steps, scaled by its speed.
            time->SetTime(start + step.at);
            animation.UpdateAnimation(time->GetCurTime());
        }
        EXPECT_EQ(c.expected, Texts("CursorReceiver", "Take"));
        if (std::string(c.what) == "same time")
        {
            // The list itself must already hold the later-added event first, so the firing order
            // follows from the list and not from a rule of the update.
            EXPECT_EQ(c.expected, listed);
        }
        // The time is built up from differences of clock values, so it is compared with a small
        // tolerance.
        EXPECT_NEAR(state.GetTime(), c.endTime, 1e-4f);
        // The clock is shared, and 100 s is far more than the longest case's 1.6 s, so time only
        // moves forward from one case to the next.
        start += 100.0;
    }
}
} // namespace
