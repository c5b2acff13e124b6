/*
 * Checks Thread from start to join: identity, running and quit flags, stack set-up, self-join,
 * priorities and sleeping. Many tests hand a Probe to an entry that records what it sees and then
 * blocks on a semaphore, so the thread stays running until the test releases it. Steps around the
 * entry are recorded through linker-wrapped memory manager calls, but only while g_Observed points
 * to a thread. WaitForExit is the call that joins; IsRunning turns false earlier, before the stack
 * clean-up.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Tests/Threads/InterruptingSignal.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"

// The test executable is linked with --wrap for the memory manager's per-thread calls, so
// the order of the temporary-stack set-up around the entry can be observed; the real
// calls still run.
namespace
{
enum class Step
{
    kInitialize,
    kEntry,
    kCleanup,
};

struct RecordedStep
{
    Step step;
    pthread_t thread;
    size_t stackSize;
    bool running;
};

std::mutex g_StepsMutex;
std::vector<RecordedStep> g_Steps;
// The Thread whose running flag each step records; null while nothing is observed.
std::atomic<const Thread*> g_Observed{nullptr};

// Does nothing unless a thread is being observed, so wrapped calls during other tests leave no
// steps. The running flag is read at the moment of the call, which lets the test place the flag's
// change between the steps.
void RecordStep(Step step, size_t stackSize = 0)
{
    const Thread* observed = g_Observed.load();
    if (observed == nullptr)
        return;
    std::lock_guard<std::mutex> lock(g_StepsMutex);
    g_Steps.push_back({step, pthread_self(), stackSize, observed->IsRunning()});
}
} // namespace

// The linker sends calls of the original function to the __wrap_ symbol and resolves __real_ to
// the original. Both names carry the mangled signature, so a change of the function's name or
// parameters has to be repeated here and in the link options.
extern "C" void __real__Z29MemoryManagerThreadInitializem(size_t stackSize);
extern "C" void __real__Z26MemoryManagerThreadCleanupv();

extern "C" void __wrap__Z29MemoryManagerThreadInitializem(size_t stackSize)
{
    RecordStep(Step::kInitialize, stackSize);
    __real__Z29MemoryManagerThreadInitializem(stackSize);
}

extern "C" void __wrap__Z26MemoryManagerThreadCleanupv()
{
    RecordStep(Step::kCleanup);
    __real__Z26MemoryManagerThreadCleanupv();
}

namespace
{
// What an entry function saw, and a semaphore that holds it until the test lets it go.
struct Probe
{
    Thread* thread = nullptr;
    Semaphore release;
    // Set last by the entry; once it reads true, the plain fields written before it can be read
    // from the test thread.
    std::atomic<bool> started{false};
    pthread_t self{};
    // This flag and the next start at the value the tests reject, so they pass only if the entry
    // really wrote them.
    bool wasMainThread = true;
    bool quitSignaledAtStart = true;
    size_t stackSize = 0;
};

int32_t WaitForRelease(void* data)
{
    Probe& probe = *static_cast<Probe*>(data);
    probe.self = pthread_self();
    probe.wasMainThread = Thread::IsMainThread();
    probe.quitSignaledAtStart = probe.thread->IsQuitSignaled();
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &probe.stackSize);
    pthread_attr_destroy(&attributes);
    RecordStep(Step::kEntry);
    probe.started = true;
    probe.release.WaitForSignal();
    return 7;
}

// Ends only through a quit request, so a WaitForExit that failed to make one would never return.
int32_t LoopUntilQuit(void* data)
{
    Thread& thread = *static_cast<Thread*>(data);
    while (!thread.IsQuitSignaled())
        Thread::Sleep(0.001);
    return 0;
}

int32_t ReturnAtOnce(void*)
{
    return 0;
}

int32_t JoinItself(void* data)
{
    static_cast<Thread*>(data)->WaitForExit();
    return 0;
}

void WaitUntilStarted(const Probe& probe)
{
    while (!probe.started)
        std::this_thread::yield();
}

// Returning from here does not mean the thread is gone: the flag drops before the stack clean-up,
// and the thread still has to be joined.
void WaitUntilStopped(const Thread& thread)
{
    while (thread.IsRunning())
        std::this_thread::yield();
}

TEST(ThreadIdentity, MainThreadIsTheThreadThatRanStaticInitialisation)
{
    EXPECT_TRUE(Thread::IsMainThread());
    EXPECT_TRUE(pthread_equal(Thread::GetMainThreadID(), pthread_self()));
    EXPECT_TRUE(pthread_equal(Thread::GetCurrentThreadID(), pthread_self()));

    bool otherIsMain = true;
    bool otherIdIsItsOwn = false;
    std::thread(
        [&]
        {
            otherIsMain = Thread::IsMainThread();
            otherIdIsItsOwn = pthread_equal(Thread::GetCurrentThreadID(), pthread_self()) != 0;
        })
        .join();
    EXPECT_FALSE(otherIsMain);
    EXPECT_TRUE(otherIdIsItsOwn);
}

TEST(Thread, StartsIdleAtNormalPriority)
{
    const Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());
    EXPECT_EQ(thread.GetPriority(), Thread::kNormalPriority);
    EXPECT_EQ(thread.GetName(), nullptr);
}

TEST(Thread, RunsTheEntryOnANewThreadUntilItReturns)
{
    LogCapture capture;
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    thread.Run(&WaitForRelease, &probe);
    WaitUntilStarted(probe);
    EXPECT_FALSE(probe.wasMainThread);
    EXPECT_FALSE(pthread_equal(probe.self, pthread_self()));
    EXPECT_TRUE(thread.IsRunning());

    probe.release.Signal();
    WaitUntilStopped(thread);
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(capture.Empty());
}

TEST(Thread, TemporaryStackIsSetUpBeforeTheEntryAndTornDownAfterIt)
{
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    g_Steps.clear();
    // Set before Run, so that the first step is already recorded; it is cleared only after the
    // join, when the thread can add no more steps.
    g_Observed = &thread;
    thread.Run(&WaitForRelease, &probe);
    // May come before the entry waits; the semaphore counts it, so it is not lost.
    probe.release.Signal();
    thread.WaitForExit();
    g_Observed = nullptr;

    ASSERT_EQ(g_Steps.size(), 3u);
    EXPECT_EQ(g_Steps[0].step, Step::kInitialize);
    EXPECT_EQ(g_Steps[0].stackSize, 0u);
    EXPECT_TRUE(g_Steps[0].running);
    EXPECT_EQ(g_Steps[1].step, Step::kEntry);
    EXPECT_EQ(g_Steps[2].step, Step::kCleanup);
    // The thread is reported stopped before its stack is given back.
    EXPECT_FALSE(g_Steps[2].running);
    for (const RecordedStep& step : g_Steps)
        EXPECT_TRUE(pthread_equal(step.thread, probe.self));
}

TEST(Thread, RunsOnAStackOfTheRequestedSize)
{
    constexpr size_t kStackSize = 1024 * 1024;
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    thread.Run(&WaitForRelease, &probe, kStackSize);
    probe.release.Signal();
    thread.WaitForExit();
    EXPECT_GE(probe.stackSize, kStackSize);
    // The margin of 64 KiB allows for rounding up, while a default stack of several MiB would
    // fail: the size must lie from 1048576 to 1114111 bytes.
    EXPECT_LT(probe.stackSize, kStackSize + 64 * 1024);
}

TEST(Thread, WaitForExitAsksARunningThreadToQuitAndRunClearsTheRequest)
{
    LogCapture capture;
    Thread thread;
    thread.Run(&LoopUntilQuit, &thread);
    thread.WaitForExit(true);
    EXPECT_TRUE(thread.IsQuitSignaled());
    EXPECT_FALSE(thread.IsRunning());

    Probe probe;
    probe.thread = &thread;
    thread.Run(&WaitForRelease, &probe);
    WaitUntilStarted(probe);
    // The first run left the quit request set, so false here shows that Run cleared it before the
    // entry started.
    EXPECT_FALSE(probe.quitSignaledAtStart);
    probe.release.Signal();
    thread.WaitForExit();
    EXPECT_TRUE(capture.Empty());
}

TEST(Thread, WaitForExitRequestsQuitOnlyFromARunningThreadAndOnlyWhenAsked)
{
    LogCapture capture;
    Thread thread;
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsQuitSignaled());

    // Finished but not yet joined: no longer running, so nothing to ask.
    thread.Run(&ReturnAtOnce, nullptr);
    WaitUntilStopped(thread);
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsQuitSignaled());

    Probe probe;
    probe.thread = &thread;
    thread.Run(&WaitForRelease, &probe);
    std::thread releaser(
        [&]
        {
            WaitUntilStarted(probe);
            // Keeps the thread running for a while after it started, so that WaitForExit(false)
            // meets a running thread.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            probe.release.Signal();
        });
    thread.WaitForExit(false);
    releaser.join();
    EXPECT_FALSE(thread.IsQuitSignaled());

    // Joined threads are not joined twice.
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(capture.Empty());
}

TEST(Thread, JoiningItselfIsLoggedAndTheOwnerStillJoinsIt)
{
    LogCapture capture;
    Thread thread;
    thread.SetName("SelfJoiner");
    thread.Run(&JoinItself, &thread);
    WaitUntilStopped(thread);
    // Both lines are written inside the entry, before the running flag drops, so they are complete
    // here. EDEADLK is what pthread_join returns when a thread joins itself.
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{"***Thread 'SelfJoiner' tried to join itself!***",
                                        "Error joining threads: " + std::to_string(EDEADLK)}));

    capture.Clear();
    // The failed self-join left the thread joinable, so this call does the real join, and
    // silently.
    thread.WaitForExit();
    EXPECT_TRUE(capture.Empty());
}

TEST(Thread, SetPriorityOnAThreadThatIsNotRunningChangesNothing)
{
    Thread thread;
    thread.SetPriority(Thread::kLowPriority);
    EXPECT_EQ(thread.GetPriority(), Thread::kNormalPriority);

    thread.Run(&ReturnAtOnce, nullptr);
    thread.WaitForExit();
    thread.SetPriority(Thread::kHighPriority);
    EXPECT_EQ(thread.GetPriority(), Thread::kNormalPriority);
}

TEST(Thread, KeepsThePriorityItWasLastGivenAcrossRuns)
{
    LogCapture capture;
    Thread thread;
    Probe first;
    first.thread = &thread;
    thread.Run(&WaitForRelease, &first);
    thread.SetPriority(Thread::kLowPriority);
    EXPECT_EQ(thread.GetPriority(), Thread::kLowPriority);
    first.release.Signal();
    thread.WaitForExit();

    Probe second;
    second.thread = &thread;
    thread.Run(&WaitForRelease, &second);
    // Read without a SetPriority in this run: the low priority was carried over from the first.
    EXPECT_EQ(thread.GetPriority(), Thread::kLowPriority);
    second.release.Signal();
    thread.WaitForExit();
    EXPECT_TRUE(capture.Empty());
}

int CurrentPriority(pthread_t thread, int* policy)
{
    sched_param param = {};
    pthread_getschedparam(thread, policy, &param);
    return param.sched_priority;
}

// Under the default policy every priority is 0; where the process may, the thread is moved
// to a round-robin policy first, whose range (1-99) shows which end was taken.
TEST(Thread, PriorityThreeGivesThePolicyMinimumAndHighTheMaximum)
{
    LogCapture capture;
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    thread.Run(&WaitForRelease, &probe);
    WaitUntilStarted(probe);
    // The middle of the range, (1 + 99) / 2 = 50 on Linux, differs from both ends, so each
    // SetPriority below has to move it.
    const sched_param roundRobin = {(sched_get_priority_min(SCHED_RR) + sched_get_priority_max(SCHED_RR)) /
                                    2};
    // Fails without the privilege for real-time scheduling; the thread then stays under
    // SCHED_OTHER, where minimum and maximum are both 0 and the checks cannot tell the ends apart.
    const bool movedToRoundRobin = pthread_setschedparam(probe.self, SCHED_RR, &roundRobin) == 0;

    int policy = 0;
    thread.SetPriority(3);
    int priority = CurrentPriority(probe.self, &policy);
    EXPECT_EQ(priority, sched_get_priority_min(policy));
    EXPECT_EQ(thread.GetPriority(), 3);
    thread.SetPriority(Thread::kHighPriority);
    priority = CurrentPriority(probe.self, &policy);
    EXPECT_EQ(priority, sched_get_priority_max(policy));
    EXPECT_EQ(policy, movedToRoundRobin ? SCHED_RR : SCHED_OTHER);

    probe.release.Signal();
    thread.WaitForExit();
    EXPECT_TRUE(capture.Empty());
    if (!movedToRoundRobin)
        GTEST_SKIP() << "no permission for a real-time policy: checked under the default policy only";
}

TEST(Thread, SleepReturnsAtOnceWhenThereIsNothingToSleep)
{
    const auto start = std::chrono::steady_clock::now();
    // 0.9 microseconds is less than one whole microsecond, and -1e30 and NaN fit no integer type,
    // so converting them unchecked would be undefined behaviour. Sleeping for the size of -0.5 or
    // -1.0 would exceed the 400 ms limit.
    for (const double seconds : {0.0, 0.0000009, -0.5, -1.0, -1e30, std::numeric_limits<double>::quiet_NaN()})
        Thread::Sleep(seconds);
    // Generous for a loaded machine; none of them may sleep at all.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
}

TEST(Thread, SleepGoesOnWhenASignalInterruptsIt)
{
    InterruptingSignal interrupting;
    std::atomic<bool> sleeping{false};
    std::atomic<bool> woken{false};
    std::chrono::steady_clock::duration slept{};
    std::thread sleeper(
        [&]
        {
            sleeping = true;
            const auto start = std::chrono::steady_clock::now();
            Thread::Sleep(0.1);
            slept = std::chrono::steady_clock::now() - start;
            woken = true;
        });
    while (!sleeping)
        std::this_thread::yield();
    const int handled = interrupting.Interrupt(sleeper.native_handle(), 5, [&] { return woken.load(); });
    sleeper.join();
    // Five signals 5 ms apart take about 25 ms of the 100 ms sleep, but on a loaded machine it may
    // end before all are handled, so one is enough.
    EXPECT_GE(handled, 1);
    // A sleep cut short by a signal, and not continued for the time left, would fall below this.
    EXPECT_GE(slept, std::chrono::milliseconds(100));
}
} // namespace
