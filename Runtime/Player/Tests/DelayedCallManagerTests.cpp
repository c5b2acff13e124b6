/*
 * Drives a DelayedCallManager by hand and checks what its calls do and in what order. Callbacks
 * and cleanups append to one global event list, a run as the probe's name and a cleanup as that
 * name behind a ~, so one comparison covers which calls ran, their order and when their user data
 * was given up. The fixture sets the time to 10 s, and queued calls run when a test calls Update
 * with mode bits that match theirs. The queue holds bare pointers to probes on the test's stack,
 * so a call must not outlive its probe.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
using Events = std::vector<std::string>;

// The user data of a test call: its name, and what its callback does besides recording.
struct Probe
{
    // An empty action means that the callback only records.
    explicit Probe(std::string name_, std::function<void(Object*)> action_ = {})
        : name(std::move(name_)), action(std::move(action_))
    {
    }

    std::string name;
    std::function<void(Object*)> action;
    // Stays null until the callback runs, and is null again after the run of a call bound to no
    // object.
    Object* lastObject = nullptr;
};

// Global because the callbacks are plain function pointers whose one piece of context, the user
// data, is already taken by the probe.
Events g_Events;

// The name is recorded before the action runs, so whatever the action causes shows up behind it: a
// callback that cancels "next" gives "first", "~next".
void Record(Object* object, void* userData)
{
    Probe& probe = *static_cast<Probe*>(userData);
    probe.lastObject = object;
    g_Events.push_back(probe.name);
    if (probe.action)
        probe.action(object);
}

// Behaves as Record does but has another address, which lets the tests tell whether a call is
// matched by its callback.
void RecordOther(Object* object, void* userData)
{
    Record(object, userData);
}

// Reads the probe's name, so the probe must still exist whenever the manager drops the call.
void Cleanup(void* userData)
{
    g_Events.push_back("~" + static_cast<Probe*>(userData)->name);
}

// The comparison handed to CancelCallDelayed and HasDelayedCall. It compares addresses, so two
// probes of the same name stay different calls.
bool SameUserData(void* callUserData, void* userData)
{
    return callUserData == userData;
}

// A plain object in the instance-ID map that calls can be bound to.
Object* MakeTarget()
{
    return VEXEL_NEW(Object, kMemBaseObject, kMemBaseObject)->AllocateAndRegisterInstanceID();
}

class DelayedCallManagerTest : public testing::Test
{
protected:
    // The event list is global and still holds the previous test's events. With the time at 10, a
    // delay of 0.5 is due at 10.5.
    DelayedCallManagerTest()
    {
        g_Events.clear();
        time->SetTime(10.0);
    }

    // The defaults give a one-shot call (repeat rate 0) bound to no object (instance ID 0).
    // Cleanup is attached to the call in any case, so its end is visible in the event list. The
    // result is false when the manager refuses the call.
    bool Queue(Probe& probe, float delay, int32_t mode, float repeatRate = 0.0f, int32_t objectInstanceID = 0,
               DelayedCallManager::DelayedCall callback = &Record)
    {
        return calls->CallDelayed(callback, objectInstanceID, delay, &probe, repeatRate, &Cleanup, mode);
    }

    // The events of one update.
    Events Run(int32_t mode)
    {
        // Drops what cancels or earlier updates recorded, so the result holds this update alone.
        g_Events.clear();
        calls->Update(mode);
        return g_Events;
    }

    // The cleanups of ClearAll. Every test ends with an empty queue: the probes are its
    // locals.
    Events Clear()
    {
        g_Events.clear();
        calls->ClearAll();
        return g_Events;
    }

    // Moves to the next frame at the given time.
    void NextFrame(double now)
    {
        // Update begins the new frame, which next-frame calls wait for. SetTime comes second so
        // that the given time is the one in force afterwards; SetTime alone moves the time within
        // the same frame.
        time->Update();
        time->SetTime(now);
    }

    // Members are built in this order and destroyed in reverse, so the call manager goes first,
    // while the time manager and the clock still exist.
    ManualClock clock;
    ScopedManager<TimeManager> time{ClassID::TimeManager, kTimeManagerIndex};
    ScopedManager<DelayedCallManager> calls{ClassID::DelayedCallManager, kDelayedCallManagerIndex};
};

TEST_F(DelayedCallManagerTest, IsTheManagerOfContextSlotEight)
{
    // ScopedManager has put the manager into the context under the given index, where the global
    // accessor finds it.
    EXPECT_EQ(calls.Get(), &GetDelayedCallManager());
    EXPECT_STREQ("DelayedCallManager", calls->GetName());
    EXPECT_EQ(0u, calls->GetQueuedCallCount());
}

TEST_F(DelayedCallManagerTest, ZeroDelayCallQueuedDuringAnUpdateRunsAtTheNextMatchingOne)
{
    // "late" is due at 10.0, the very time of the running update, and still has to wait for the
    // next one. Otherwise a callback that queues itself again with delay 0 would keep one update
    // going forever. The fixed-rate update in between shares no mode bit with the call and leaves
    // it queued.
    Probe late{"late"};
    Probe first{"first", [&](Object*) { Queue(late, 0.0f, DelayedCallManager::kRunDynamicFrameRate); }};
    Queue(first, 0.0f, DelayedCallManager::kRunDynamicFrameRate);

    EXPECT_EQ((Events{"first", "~first"}), Run(DelayedCallManager::kRunDynamicFrameRate));
    EXPECT_EQ(Events{}, Run(DelayedCallManager::kRunFixedFrameRate));
    EXPECT_EQ((Events{"late", "~late"}), Run(DelayedCallManager::kRunDynamicFrameRate));
    EXPECT_EQ(0u, calls->GetQueuedCallCount());
}

TEST_F(DelayedCallManagerTest, CallsWaitForTheirDueTime)
{
    Probe probe{"half"};
    Queue(probe, 0.5f, DelayedCallManager::kRunDynamicFrameRate);
    // 10.4 is before the due time of 10.5. At exactly 10.5 the call runs, so the due time itself
    // counts as reached.
    time->SetTime(10.4);
    EXPECT_EQ(Events{}, Run(DelayedCallManager::kRunDynamicFrameRate));
    time->SetTime(10.5);
    EXPECT_EQ((Events{"half", "~half"}), Run(DelayedCallManager::kRunDynamicFrameRate));
}

TEST_F(DelayedCallManagerTest, NextFrameModeRunsAtTheFirstMatchingUpdateOfTheNextFrame)
{
    // With delay 0 the call is due at once, and the next-frame bit alone holds it back through
    // both updates of the frame it was queued in.
    Probe probe{"step"};
    Queue(probe, 0.0f, DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame);
    EXPECT_EQ(Events{}, Run(DelayedCallManager::kRunDynamicFrameRate));
    EXPECT_EQ(Events{}, Run(DelayedCallManager::kRunDynamicFrameRate));

    NextFrame(10.02);
    // The frame is new but the mode does not match, and such an update must not use the call up.
    EXPECT_EQ(Events{}, Run(DelayedCallManager::kRunStartupFrame));
    EXPECT_EQ((Events{"step", "~step"}), Run(DelayedCallManager::kRunDynamicFrameRate));
}

TEST_F(DelayedCallManagerTest, RepeatingCallCatchesUpWithEveryMissedRunInOneUpdate)
{
    // Due 0.35 s ago at a rate of 0.1 s: due at 11.0, 11.1, 11.2 and 11.3.
    Probe probe{"tick"};
    Queue(probe, 1.0f, DelayedCallManager::kRunDynamicFrameRate, 0.1f);
    time->SetTime(11.35);
    EXPECT_EQ((Events{"tick", "tick", "tick", "tick"}), Run(DelayedCallManager::kRunDynamicFrameRate));
    // The fourth run moved the due time to 11.4, so a second update at 11.35 finds nothing due.
    EXPECT_EQ(Events{}, Run(DelayedCallManager::kRunDynamicFrameRate));
    EXPECT_EQ(1u, calls->GetQueuedCallCount());

    // Past 11.4 but before 11.5, hence one run. A repeating call gets its cleanup when it leaves
    // the queue, not after each run.
    time->SetTime(11.45);
    EXPECT_EQ(Events{"tick"}, Run(DelayedCallManager::kRunDynamicFrameRate));
    EXPECT_EQ(Events{"~tick"}, Clear());
}

TEST_F(DelayedCallManagerTest, CatchingUpCallsInterleaveByDueTime)
{
    // By 11.32, "a" is due at 11.0, 11.1, 11.2 and 11.3, and "b" at 11.05, 11.15 and 11.25. A call
    // must go back into the queue by its new due time after each run; catching up one call at a
    // time would give four "a" and then three "b". Afterwards "b" is due at 11.35 and "a" at 11.4,
    // which is the order of the cleanups.
    Probe a{"a"};
    Probe b{"b"};
    Queue(a, 1.0f, DelayedCallManager::kRunDynamicFrameRate, 0.1f);
    Queue(b, 1.05f, DelayedCallManager::kRunDynamicFrameRate, 0.1f);
    time->SetTime(11.32);
    EXPECT_EQ((Events{"a", "b", "a", "b", "a", "b", "a"}), Run(DelayedCallManager::kRunDynamicFrameRate));
    EXPECT_EQ((Events{"~b", "~a"}), Clear());
}

TEST_F(DelayedCallManagerTest, RepeatRateBelowTheDueTimesResolutionRunsOncePerUpdate)
{
    // At a due time near 1e6 s the rate vanishes in the float addition.
    time->SetTime(1.0e6);
    // Floats near 1e6 are 0.0625 apart, so adding 1e-6 leaves the due time where it was. Catching
    // up until the due time passes the current time would then never end. One run is expected per
    // point in time: none for a repeated update at the same time, and one, not a million, a second
    // later.
    Probe probe{"tiny"};
    Queue(probe, 0.0f, DelayedCallManager::kRunDynamicFrameRate, 1.0e-6f);
    EXPECT_EQ(Events{"tiny"}, Run(DelayedCallManager::kRunDynamicFrameRate));
    EXPECT_EQ(Events{}, Run(DelayedCallManager::kRunDynamicFrameRate));
    time->SetTime(1.0e6 + 1.0);
    EXPECT_EQ(Events{"tiny"}, Run(DelayedCallManager::kRunDynamicFrameRate));
    EXPECT_EQ(Events{"~tiny"}, Clear());
}

TEST_F(DelayedCallManagerTest, EveryFrameCallRunsOncePerFrameUntilItsObjectIsGone)
{
    // A repeat rate below 0 together with the next-frame bit means one run in each frame, with no
    // due time to catch up with.
    Object* target = MakeTarget();
    Probe probe{"poll"};
    ASSERT_TRUE(Queue(probe, 0.0f,
                      DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame, -1.0f,
                      target->GetInstanceID()));
    // The frame in which the call was queued does not count.
    EXPECT_EQ(Events{}, Run(DelayedCallManager::kRunDynamicFrameRate));

    for (int frame = 1; frame <= 3; ++frame)
    {
        NextFrame(10.0 + 0.02 * frame);
        EXPECT_EQ(Events{"poll"}, Run(DelayedCallManager::kRunDynamicFrameRate)) << frame;
        // A second matching update within the frame must not run the call again.
        EXPECT_EQ(Events{}, Run(DelayedCallManager::kRunDynamicFrameRate)) << frame;
        EXPECT_EQ(target, probe.lastObject);
    }

    // Deleting the object leaves the call queued. The next update that would run it finds the
    // object gone, runs the cleanup alone and drops the call, which ends an otherwise endless
    // repetition.
    DeleteObject(target);
    NextFrame(10.1);
    EXPECT_EQ(Events{"~poll"}, Run(DelayedCallManager::kRunDynamicFrameRate));
    EXPECT_EQ(0u, calls->GetQueuedCallCount());
}

TEST_F(DelayedCallManagerTest, RefusesCallsThatCouldNeverEnd)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const std::string kRate =
        "DelayedCallManager::CallDelayed: a repeat rate below 0 needs the next-frame mode (8).";
    const std::string kFinite =
        "DelayedCallManager::CallDelayed: the delay and the repeat rate must be finite numbers.";
    const std::string kNoCallback = "DelayedCallManager::CallDelayed: the call has no callback.";
    // One set of arguments and the message its refusal logs. An empty message marks a call that
    // must be accepted.
    struct Case
    {
        float delay;
        float repeatRate;
        int32_t mode;
        DelayedCallManager::DelayedCall callback;
        std::string refusal;
    };
    // The last row repeats the first one's rate of -1 with the next-frame bit added, and is
    // accepted. A NaN rate is refused as not finite even with that bit, and having two run modes
    // does not make up for its absence.
    const Case cases[] = {
        {0.0f, -1.0f, DelayedCallManager::kRunDynamicFrameRate, &Record, kRate},
        {1.0f, -0.5f, DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate,
         &Record, kRate},
        {kNaN, 0.0f, DelayedCallManager::kRunDynamicFrameRate, &Record, kFinite},
        {-kInfinity, 0.0f, DelayedCallManager::kRunDynamicFrameRate, &Record, kFinite},
        {0.0f, kInfinity, DelayedCallManager::kRunDynamicFrameRate, &Record, kFinite},
        {0.0f, kNaN, DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame,
         &Record, kFinite},
        {0.0f, 0.0f, DelayedCallManager::kRunDynamicFrameRate, nullptr, kNoCallback},
        {0.0f, -1.0f, DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame,
         &Record, ""},
    };
    for (const Case& c : cases)
    {
        Probe probe{"refused"};
        g_Events.clear();
        LogCapture capture;
        const bool queued = Queue(probe, c.delay, c.mode, c.repeatRate, 0, c.callback);
        EXPECT_EQ(c.refusal.empty(), queued) << c.refusal;
        // A refused call gets its cleanup at once, inside CallDelayed, so the caller must not
        // release the user data again after a false result.
        EXPECT_EQ(c.refusal.empty() ? Events{} : Events{"~refused"}, g_Events);
        EXPECT_EQ(c.refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.refusal},
                  capture.Texts());
        // The accepted call is still queued and points at this round's probe, so it has to go
        // before the probe does.
        calls->ClearAll();
    }
}

TEST_F(DelayedCallManagerTest, EqualDueTimesRunInQueueOrder)
{
    // "early" is queued last but due at 10.25, ahead of the four calls due at 10.5. Those four
    // must keep the order in which they were queued.
    Probe probes[] = {Probe("a"), Probe("b"), Probe("c"), Probe("d"), Probe("early")};
    for (int i = 0; i < 4; ++i)
        Queue(probes[i], 0.5f, DelayedCallManager::kRunDynamicFrameRate);
    Queue(probes[4], 0.25f, DelayedCallManager::kRunDynamicFrameRate);
    time->SetTime(11.0);
    EXPECT_EQ((Events{"early", "~early", "a", "~a", "b", "~b", "c", "~c", "d", "~d"}),
              Run(DelayedCallManager::kRunDynamicFrameRate));
}

TEST_F(DelayedCallManagerTest, CallOfAGoneObjectRunsOnlyItsCleanupAndNoObjectGivesNull)
{
    Object* target = MakeTarget();
    Probe bound{"bound"};
    Probe unbound{"unbound"};
    Queue(bound, 1.0f, DelayedCallManager::kRunDynamicFrameRate, 0.0f, target->GetInstanceID());
    Queue(unbound, 1.0f, DelayedCallManager::kRunDynamicFrameRate);
    // The cleanup of "bound" appears in the update below, not here: the manager notices the
    // missing object when the call comes due.
    DeleteObject(target);
    time->SetTime(11.0);
    EXPECT_EQ((Events{"~bound", "unbound", "~unbound"}), Run(DelayedCallManager::kRunDynamicFrameRate));
    // The pointer is null from the start as well. It is the "unbound" event above that proves the
    // callback ran and received null.
    EXPECT_EQ(nullptr, unbound.lastObject);
}

TEST_F(DelayedCallManagerTest, CancellingCallsFromInsideACallbackIsSafe)
{
    Probe next{"next"};
    Probe last{"last"};
    // "next" is the one call queued with RecordOther, so this cancels it alone. Its cleanup runs
    // inside the callback, hence before "~first", and the update must carry on with "last"
    // although the call it would have taken next is gone.
    Probe first{"first", [&](Object*) { calls->CancelCallDelayed(0, &RecordOther, nullptr, nullptr); }};
    Queue(first, 0.0f, DelayedCallManager::kRunDynamicFrameRate);
    // The call the cursor points at while "first" runs.
    Queue(next, 0.0f, DelayedCallManager::kRunDynamicFrameRate, 0.0f, 0, &RecordOther);
    Queue(last, 0.0f, DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ((Events{"first", "~next", "~first", "last", "~last"}),
              Run(DelayedCallManager::kRunDynamicFrameRate));

    // A repeating call cancelling itself; a one-shot call doing so has no effect.
    Probe repeating{"repeating",
                    [&](Object*) { calls->CancelCallDelayed(0, &Record, &SameUserData, &repeating); }};
    // The queue no longer holds a one-shot call while its callback runs, so the cancel finds
    // nothing and the cleanup still runs exactly once.
    Probe once{"once", [&](Object*) { calls->CancelCallDelayed(0, &Record, &SameUserData, &once); }};
    Queue(repeating, 0.0f, DelayedCallManager::kRunDynamicFrameRate, 0.01f);
    Queue(once, 0.0f, DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ((Events{"repeating", "~repeating", "once", "~once"}),
              Run(DelayedCallManager::kRunDynamicFrameRate));
    EXPECT_EQ(0u, calls->GetQueuedCallCount());

    // Clearing the whole queue from a callback ends the update.
    Probe clearer{"clearer", [&](Object*) { calls->ClearAll(); }};
    Probe after{"after"};
    Queue(clearer, 0.0f, DelayedCallManager::kRunDynamicFrameRate, 1.0f);
    Queue(after, 0.0f, DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ((Events{"clearer", "~after", "~clearer"}), Run(DelayedCallManager::kRunDynamicFrameRate));
}

TEST_F(DelayedCallManagerTest, CancelHasAndClearAllMatchByObjectCallbackAndUserData)
{
    Object* target = MakeTarget();
    const int32_t id = target->GetInstanceID();
    Probe a{"a"};
    Probe b{"b"};
    Probe other{"other"};
    Probe loose{"loose"};
    // The four calls are due at 11, 12, 13 and 14. "loose" shares its callback with "a" and "b"
    // but has no object.
    const int32_t mode = DelayedCallManager::kRunDynamicFrameRate;
    Queue(a, 1.0f, mode, 0.0f, id);
    Queue(b, 2.0f, mode, 0.0f, id);
    Queue(other, 3.0f, mode, 0.0f, id, &RecordOther);
    Queue(loose, 4.0f, mode);

    // Without a comparison function the object and the callback decide, whatever the user data.
    EXPECT_TRUE(calls->HasDelayedCall(id, &Record, nullptr, nullptr));
    EXPECT_TRUE(calls->HasDelayedCall(id, &Record, &SameUserData, &b));
    // The probe "other" is queued for this object, but with RecordOther. Object, callback and user
    // data have to match in the same call.
    EXPECT_FALSE(calls->HasDelayedCall(id, &Record, &SameUserData, &other));
    // Instance ID 0 stands for calls without an object. It is not a wildcard for calls of other
    // objects.
    EXPECT_FALSE(calls->HasDelayedCall(0, &RecordOther, nullptr, nullptr));

    g_Events.clear();
    calls->CancelCallDelayed(id, &Record, &SameUserData, &b);
    EXPECT_EQ(Events{"~b"}, g_Events);
    EXPECT_FALSE(calls->HasDelayedCall(id, &Record, &SameUserData, &b));

    g_Events.clear();
    // Takes two callbacks and cancels the object's calls with either of them. "loose" uses Record
    // too and stays, because its object differs.
    calls->CancelCallDelayed2(id, &Record, &RecordOther);
    EXPECT_EQ((Events{"~a", "~other"}), g_Events);
    EXPECT_EQ(1u, calls->GetQueuedCallCount());

    // Queued after "loose" but due earlier, at 11 against 14, so its cleanup comes first: ClearAll
    // goes by due time.
    Queue(a, 1.0f, mode, 0.0f, id);
    g_Events.clear();
    calls->ClearAll();
    EXPECT_EQ((Events{"~a", "~loose"}), g_Events);
    EXPECT_EQ(0u, calls->GetQueuedCallCount());
    DeleteObject(target);
}

// Does without the fixture because the manager has to be destroyed in the middle of the test,
// while the probe and the event list can still be looked at.
TEST(DelayedCallManager, DestroyingTheManagerRunsTheCleanups)
{
    ManualClock clock;
    ScopedManager<TimeManager> time(ClassID::TimeManager, kTimeManagerIndex);
    Probe probe{"pending"};
    g_Events.clear();
    {
        ScopedManager<DelayedCallManager> calls(ClassID::DelayedCallManager, kDelayedCallManagerIndex);
        // Due 5 s from now. No update runs, so destruction is what ends the call.
        calls->CallDelayed(&Record, 0, 5.0f, &probe, 0.0f, &Cleanup,
                           DelayedCallManager::kRunDynamicFrameRate);
    }
    EXPECT_EQ(Events{"~pending"}, g_Events);
    // The context must not keep a pointer to the destroyed manager.
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(kDelayedCallManagerIndex));
}
} // namespace
