// Delayed invokes of script methods by name: rates, cancelling and querying per behaviour,
// and what disabling and destroying the behaviour do to them.

#include <string>

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"

using namespace scripttest;

namespace
{
// Counts occurrences of the token, resuming one character after each hit; a token that is absent
// gives 0.
int Count(const std::string& text, const std::string& token)
{
    int count = 0;
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 1))
        ++count;
    return count;
}

// Matches the probe's log entries, which carry the instance ID so that two behaviours running the
// same script can be told apart.
std::string Tag(const MonoBehaviour& behaviour, const char* method)
{
    return std::to_string(behaviour.GetInstanceID()) + "." + method;
}

// An exception from the script fails the test here under the method's name, so callers can use the
// result directly.
ScriptingObjectPtr Result(MonoBehaviour& behaviour, const char* method, ScriptingObjectPtr argument = nullptr)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result =
        behaviour.InvokeMethodChecked(behaviour.FindMethodByName(method), argument, &exception);
    EXPECT_EQ(exception, nullptr) << method;
    return result;
}

bool IsTrue(MonoBehaviour& behaviour, const char* method)
{
    return ScriptingBooleanObjectIsTrue(Result(behaviour, method));
}

// The float is passed to the static call by address and comes back boxed, because the checked
// invoke takes its argument as a managed object. The script answers with "queued" or the text of
// the exception it caught.
std::string TryRate(MonoBehaviour& behaviour, float rate)
{
    void* arguments[] = {&rate};
    return ToStd(Result(behaviour, "TryRate", CallStatic("Boxes", "Float", arguments)));
}
} // namespace

TEST(Invokes, ARateOfZeroRunsOnceAndTinyOrNegativeRatesRaise)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& probe = AddScript(scene, scene.CreateGameObject("A"), CreateScript("InvokeProbe"));
    const std::string refused = "VexelException: Invoke repeat rate has to be larger than 0.00001F)";
    // The limit itself is refused: a rate has to be above 0.00001, and 0.00002 further down is
    // accepted. Zero is the exception, meaning a single call.
    EXPECT_EQ(TryRate(probe, 0.00001f), refused);
    EXPECT_EQ(TryRate(probe, -1.0f), refused);
    EXPECT_FALSE(IsTrue(probe, "Invoking"));
    // A refused rate must leave nothing in the queue.
    EXPECT_EQ(GetDelayedCallManager().GetQueuedCallCount(), 0u);

    probe.CallMethodByName("InvokeOnceByRateZero");
    EXPECT_TRUE(IsTrue(probe, "InvokingPing"));
    // The second frame shows that the call does not repeat.
    RunFrame();
    RunFrame();
    EXPECT_EQ(Events(), Tag(probe, "Ping"));
    EXPECT_FALSE(IsTrue(probe, "Invoking"));
    EXPECT_EQ(TryRate(probe, 0.00002f), "queued");
}

TEST(Invokes, CancellingByNameActsOnThisBehaviourOnly)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& a = AddScript(scene, scene.CreateGameObject("A"), CreateScript("InvokeProbe"));
    MonoBehaviour& b = AddScript(scene, scene.CreateGameObject("B"), CreateScript("InvokeProbe"));
    a.CallMethodByName("InvokeTwoNames");
    b.CallMethodByName("InvokeTwoNames");
    a.CallMethodByName("CancelPing");
    EXPECT_FALSE(IsTrue(a, "InvokingPing"));
    EXPECT_TRUE(IsTrue(a, "Invoking"));
    EXPECT_TRUE(IsTrue(b, "InvokingPing"));

    // Ping is due at 0.15 s, Pong at 0.05 s and every 0.1 s after: frames at 0.1 s and 0.2 s.
    RunFrame();
    // In the first frame, at 0.1 s, the Pong due at 0.05 s runs. In the second, at 0.2 s, the Pong
    // due at 0.15 s runs along with b's Ping, giving two Pongs each and one Ping for b alone.
    RunFrame();
    const std::string events = Events();
    EXPECT_EQ(Count(events, Tag(a, "Ping")), 0) << events;
    EXPECT_EQ(Count(events, Tag(b, "Ping")), 1) << events;
    EXPECT_EQ(Count(events, Tag(a, "Pong")), 2) << events;
    EXPECT_EQ(Count(events, Tag(b, "Pong")), 2) << events;

    // Cancelling everything also stays within one behaviour: b's repeating Pong remains queued.
    a.CallMethodByName("CancelAll");
    EXPECT_FALSE(IsTrue(a, "Invoking"));
    EXPECT_TRUE(IsTrue(b, "Invoking"));
}

TEST(Invokes, ADisabledBehaviourStillRunsAndADestroyedOneIsNotCalled)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& disabled = AddScript(scene, scene.CreateGameObject("A"), CreateScript("InvokeProbe"));
    GameObject& doomed = scene.CreateGameObject("B");
    MonoBehaviour& destroyed = AddScript(scene, doomed, CreateScript("InvokeProbe"));
    disabled.SetEnabled(false);
    // Queued after the behaviour was disabled, so the call can neither be refused at the start nor
    // skipped when due.
    disabled.CallMethodByName("InvokeOnceByRateZero");
    destroyed.CallMethodByName("InvokeTwoNames");
    DestroyGameObjectImmediate(doomed);
    RunFrame();
    EXPECT_EQ(Events(), Tag(disabled, "Ping"));
    // The destroyed behaviour's calls were dropped when they fell due, their names freed.
    RunFrame();
    // Both frames are needed to empty the queue: the destroyed behaviour's Pong falls due at 0.05
    // s, in the first, and its Ping at 0.15 s, in the second.
    EXPECT_EQ(GetDelayedCallManager().GetQueuedCallCount(), 0u);
}
