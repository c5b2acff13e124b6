/*
 * Drives a PreloadManager frame by frame from the test thread while its loading thread performs
 * fake operations. Operations go in through Queue, the loading thread calls Perform, and steps on
 * the main thread integrate objects, run main-thread steps and give back the queue's references.
 * The shared trace records the order in which this happens, and gates and activation flags hold an
 * operation at a chosen point. Integration is replaced by hooks that reach the current fixture
 * through a global. Because thread timing varies, tests wait for conditions with StepUntil instead
 * of counting frames, except where they show that nothing moves.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Serialize/Tests/Preload/FakeOperation.h"

namespace
{
// Stands for the persistent manager's integration: records each budget it is given and
// integrates one waiting object per call.
struct FakeIntegration
{
    std::vector<int32_t> budgets;
    // Also decides what hasObjectsToIntegrate answers, so waiting code sees work left until this
    // reaches 0.
    int32_t objectsWaiting = 0;
    // Stands for an operation that waits on the loading thread until its objects are in.
    FakeOperation* openWhenIntegrated = nullptr;
};

// The hook lambdas capture nothing, so they find the running test's FakeIntegration through this
// pointer. It is set in SetUp before the hooks are installed.
FakeIntegration* g_Integration = nullptr;

class PreloadManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_Integration = &m_Integration;
        PreloadIntegrationHooks& hooks = m_IntegrationHooks.Entries();
        hooks.integrateThreadedObjects = [](int32_t budget)
        {
            g_Integration->budgets.push_back(budget);
            if (g_Integration->objectsWaiting > 0)
                --g_Integration->objectsWaiting;
            // Checked after the decrement, so the call that takes the last object also opens the
            // gate.
            if (g_Integration->objectsWaiting == 0 && g_Integration->openWhenIntegrated != nullptr)
                g_Integration->openWhenIntegrated->gateOpen = true;
        };
        hooks.hasObjectsToIntegrate = [] { return g_Integration->objectsWaiting > 0; };
    }
    void TearDown() override
    {
        // The manager goes first: its thread may still be using the operations, and the hooks read
        // g_Integration, so both must stay valid until it is gone.
        m_Manager.reset();
        for (FakeOperation* operation : m_Operations)
            operation->Release();
        g_Integration = nullptr;
    }

    // The test keeps the creator's reference until tear-down.
    FakeOperation& Make(const std::string& name, int32_t priority = 0)
    {
        auto* operation = new FakeOperation(m_Trace, name);
        operation->SetPriority(priority);
        m_Operations.push_back(operation);
        return *operation;
    }
    void Queue(FakeOperation& operation) { m_Manager->AddToQueue(&operation); }

    // Single steps until the condition holds; false after a bound that only a hang reaches.
    // The bound is a time, not a count of steps, so it does not depend on the step's sleep.
    bool StepUntil(const std::function<bool()>& condition)
    {
        // A steady clock is used so that a change of the system time cannot shorten or stretch the
        // limit.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before stepping, so one that already holds costs no step.
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            m_Manager->UpdatePreloadingSingleStep(false);
            std::this_thread::yield();
        }
        return true;
    }

    ScopedHookOverride<PreloadIntegrationHooks> m_IntegrationHooks;
    // Operations keep a reference to this trace, so it has to outlive them; TearDown releases them
    // before the fixture's members are destroyed.
    OperationTrace m_Trace;
    FakeIntegration m_Integration;
    std::unique_ptr<PreloadManager> m_Manager = std::make_unique<PreloadManager>();
    // Holds one creator's reference per operation. A count of 1 in a test therefore means that the
    // manager has let go, and the operation can still be inspected.
    std::vector<FakeOperation*> m_Operations;
};

TEST(PreloadIntegrationBudget, DependsOnThreadPriority)
{
    // Priorities 0, 1, 2 and 4 have budgets of their own. The unlisted values 3, -1 and 5 fall
    // back to 4 ms, the same as priority 1.
    const struct
    {
        int32_t priority;
        int32_t milliseconds;
    } cases[] = {{0, 2}, {1, 4}, {2, 10}, {4, 50}, {3, 4}, {-1, 4}, {5, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(GetIntegrationBudgetMilliseconds(c.priority), c.milliseconds) << c.priority;
}

TEST_F(PreloadManagerTest, ThreadStartsOnTheFirstStepAfterWorkIsQueued)
{
    // A step with nothing queued must not start the thread.
    m_Manager->UpdatePreloadingSingleStep(false);
    EXPECT_FALSE(m_Manager->IsThreadRunning());
    FakeOperation& operation = Make("a");
    Queue(operation);
    EXPECT_FALSE(m_Manager->IsThreadRunning());
    // One reference belongs to the creator and one to the queue.
    EXPECT_EQ(operation.GetReferenceCount(), 2);
    m_Manager->UpdatePreloadingSingleStep(false);
    EXPECT_TRUE(m_Manager->IsThreadRunning());
    // Waits on the count rather than on IsDone, because the loading thread can mark the operation
    // done before a main-thread step drops the queue's reference.
    ASSERT_TRUE(StepUntil([&] { return operation.GetReferenceCount() == 1; }));
    EXPECT_TRUE(operation.IsDone());
    EXPECT_EQ(operation.GetProgress(), 1.0f);
    EXPECT_FALSE(m_Manager->IsLoadingOrQueued());
}

TEST_F(PreloadManagerTest, HighestPriorityFirstAndFirstInFirstOutAmongEquals)
{
    FakeOperation& low1 = Make("low1", 0);
    FakeOperation& high1 = Make("high1", 5);
    FakeOperation& low2 = Make("low2", 0);
    FakeOperation& high2 = Make("high2", 5);
    FakeOperation& middle = Make("middle", 3);
    // All five are queued before the first step starts the thread, so its first pick already sees
    // the whole set and the order does not depend on timing.
    for (FakeOperation* operation : {&low1, &high1, &low2, &high2, &middle})
        Queue(*operation);
    ASSERT_TRUE(StepUntil([&] { return !m_Manager->IsLoadingOrQueued(); }));
    EXPECT_EQ(m_Trace.Entries(), (std::vector<std::string>{"perform high1", "perform high2", "perform middle",
                                                           "perform low1", "perform low2"}));
}

TEST_F(PreloadManagerTest, PriorityChangedWhileQueuedIsHonoured)
{
    FakeOperation& a = Make("a", 0);
    FakeOperation& b = Make("b", 0);
    Queue(a);
    Queue(b);
    // With equal priorities a would go first. Raising b after queuing shows that priority is
    // looked at when an operation is picked, not when it is added.
    b.SetPriority(1);
    ASSERT_TRUE(StepUntil([&] { return !m_Manager->IsLoadingOrQueued(); }));
    EXPECT_EQ(m_Trace.Entries(), (std::vector<std::string>{"perform b", "perform a"}));
}

TEST_F(PreloadManagerTest, IntegrationBudgetFollowsTheRunningThreadsPriority)
{
    // Before the thread has started the priority change does nothing.
    m_Manager->SetThreadPriority(Thread::kLowPriority);
    EXPECT_EQ(m_Manager->GetThreadPriority(), Thread::kNormalPriority);
    FakeOperation& operation = Make("a");
    Queue(operation);
    m_Manager->UpdatePreloadingSingleStep(false);
    // Normal priority gives a budget of 10; low and high give 2 and 50 below.
    EXPECT_EQ(m_Integration.budgets.back(), 10);

    m_Manager->SetThreadPriority(Thread::kLowPriority);
    m_Integration.objectsWaiting = 3;
    // The fake takes in one object per call, so going from 3 to 0 in three steps needs integration
    // to run in every step.
    for (int frame = 0; frame < 3; ++frame)
        m_Manager->UpdatePreloadingSingleStep(false);
    EXPECT_EQ(m_Integration.budgets.back(), 2);
    EXPECT_EQ(m_Integration.objectsWaiting, 0);
    m_Manager->SetThreadPriority(Thread::kHighPriority);
    m_Manager->UpdatePreloadingSingleStep(false);
    EXPECT_EQ(m_Integration.budgets.back(), 50);
}

TEST_F(PreloadManagerTest, MustCompleteBlocksUpdatePreloadingUntilAllHasFinished)
{
    FakeOperation& before = Make("before");
    FakeOperation& urgent = Make("urgent");
    urgent.mustComplete = true;
    urgent.needsMainThreadStep = true;
    // The lower priority places this behind the urgent operation, yet UpdatePreloading must finish
    // it as well before it returns.
    FakeOperation& after = Make("after", -1);
    Queue(before);
    Queue(urgent);
    Queue(after);
    m_Manager->UpdatePreloading();
    EXPECT_TRUE(before.IsDone());
    EXPECT_TRUE(urgent.IsDone());
    EXPECT_TRUE(after.IsDone());
    EXPECT_FALSE(m_Manager->IsLoadingOrQueued());
    // The urgent operation's main-thread step comes before the next Perform, so an operation is
    // fully finished before the one behind it begins.
    EXPECT_EQ(m_Trace.Entries(), (std::vector<std::string>{"perform before", "perform urgent",
                                                           "integrate urgent", "perform after"}));
    // The next step runs the callbacks still waiting and gives back the queue's references.
    m_Manager->UpdatePreloadingSingleStep(false);
    EXPECT_EQ(urgent.GetReferenceCount(), 1);
}

TEST_F(PreloadManagerTest, WaitingKeepsIntegratingWhileObjectsAreWaiting)
{
    FakeOperation& operation = Make("a");
    // With the gate closed, Perform spins on the loading thread until the hook has integrated the
    // last object.
    operation.gateOpen = false;
    m_Integration.openWhenIntegrated = &operation;
    Queue(operation);
    m_Integration.objectsWaiting = 5;
    // No step has run yet, so the wait itself has to get the work going. It must also keep calling
    // the integration hook: the fifth call takes the count from 5 to 0 and opens the gate.
    // Blocking on the operation alone would never end.
    m_Manager->WaitForAllOperations();
    EXPECT_TRUE(operation.IsDone());
    EXPECT_EQ(m_Integration.objectsWaiting, 0);
}

TEST_F(PreloadManagerTest, DisallowedSceneActivationHoldsTheOperationAtItsMainThreadStep)
{
    FakeOperation& level = Make("level");
    level.needsMainThreadStep = true;
    level.allowSceneActivation = false;
    Queue(level);
    FakeOperation& next = Make("next");
    Queue(next);
    // However late the thread is scheduled, the level is performed first; from then on no
    // number of frames moves it past its main-thread step.
    ASSERT_TRUE(StepUntil([&] { return level.GetProgress() == 0.9f; }));
    for (int frame = 0; frame < 30; ++frame)
        m_Manager->UpdatePreloading();
    EXPECT_FALSE(level.IsDone());
    EXPECT_EQ(level.GetProgress(), 0.9f);
    // The held level also keeps the next operation from being performed.
    EXPECT_EQ(m_Trace.Entries(), (std::vector<std::string>{"perform level"}));

    level.SetAllowSceneActivation(true);
    // A single call is enough once activation is allowed, because Perform has already finished and
    // just the main-thread step remains.
    m_Manager->UpdatePreloading();
    EXPECT_TRUE(level.IsDone());
    EXPECT_EQ(level.GetProgress(), 1.0f);
    ASSERT_TRUE(StepUntil([&] { return next.IsDone(); }));
}

// Waiting must not hang the main thread on an operation that only a later frame can
// release; a must-complete operation behind it does not change that.
TEST_F(PreloadManagerTest, WaitingReturnsWhenOnlyAHeldOperationIsLeft)
{
    FakeOperation& level = Make("level");
    level.needsMainThreadStep = true;
    level.allowSceneActivation = false;
    level.mustComplete = true;
    Queue(level);
    m_Manager->WaitForAllOperations();
    EXPECT_TRUE(m_Manager->IsLoadingOrQueued());
    EXPECT_FALSE(level.IsDone());
    // The operation is marked must-complete, which would normally make this call block. While
    // activation is disallowed it has to return with the operation unfinished.
    m_Manager->UpdatePreloading();
    EXPECT_FALSE(level.IsDone());

    level.SetAllowSceneActivation(true);
    // Now must-complete takes effect again, and the operation is finished and off the queue when
    // the call returns.
    m_Manager->UpdatePreloading();
    EXPECT_TRUE(level.IsDone());
    EXPECT_FALSE(m_Manager->IsLoadingOrQueued());
}

struct CallbackTrace
{
    std::vector<std::string> calls;
};

TEST_F(PreloadManagerTest, StoppingIntegratesThePublishedOperationAndCancelsTheQueuedOnes)
{
    // Static so that the lambdas below can use it without a capture, as plain callback functions.
    // It keeps its contents if the test is repeated in one process, hence the clear.
    static CallbackTrace callbacks;
    callbacks.calls.clear();
    const auto onComplete = [](Object*, void* name)
    { callbacks.calls.push_back(std::string("complete ") + static_cast<const char*>(name)); };
    const auto onCleanup = [](void* name)
    { callbacks.calls.push_back(std::string("cleanup ") + static_cast<const char*>(name)); };

    FakeOperation& level = Make("level");
    level.needsMainThreadStep = true;
    level.allowSceneActivation = false;
    // The user data is the name itself, so each entry shows whose callback or cleanup ran.
    level.SetCompletionCallback(onComplete, nullptr, const_cast<char*>("level"), onCleanup);
    FakeOperation& queued = Make("queued");
    queued.SetCompletionCallback(onComplete, nullptr, const_cast<char*>("queued"), onCleanup);
    Queue(level);
    Queue(queued);
    ASSERT_TRUE(StepUntil([&] { return level.GetProgress() == 0.9f; }));

    // Activation is still disallowed here. Stop integrates the level anyway, since it has already
    // been performed, while the queued operation is dropped without being performed or marked
    // done.
    m_Manager->Stop();
    EXPECT_FALSE(m_Manager->IsThreadRunning());
    EXPECT_TRUE(level.IsDone());
    EXPECT_FALSE(queued.IsDone());
    EXPECT_EQ(m_Trace.Entries(), (std::vector<std::string>{"perform level", "integrate level"}));
    // No object was given, so neither completion runs its callback; both clean up once.
    EXPECT_EQ(callbacks.calls, (std::vector<std::string>{"cleanup level", "cleanup queued"}));
    EXPECT_EQ(level.GetReferenceCount(), 1);
    EXPECT_EQ(queued.GetReferenceCount(), 1);
    EXPECT_FALSE(m_Manager->IsLoadingOrQueued());
}

TEST_F(PreloadManagerTest, StoppingAnIdleOrNeverStartedManagerReturns)
{
    m_Manager->Stop();
    FakeOperation& operation = Make("a");
    Queue(operation);
    // Replaces a manager whose thread never started while an operation is still in its queue. The
    // old one must give back its reference on destruction, or the count checked at the end would
    // be 2 instead of 1.
    m_Manager = std::make_unique<PreloadManager>();
    Queue(operation);
    m_Manager->UpdatePreloadingSingleStep(false);
    ASSERT_TRUE(StepUntil([&] { return operation.IsDone(); }));
    m_Manager->Stop();
    // Stopping a second time must return as well, with no thread left to stop.
    m_Manager->Stop();
    EXPECT_EQ(operation.GetReferenceCount(), 1);
}

TEST_F(PreloadManagerTest, WorkQueuedAfterAStopStartsTheThreadAgain)
{
    FakeOperation& first = Make("a");
    Queue(first);
    ASSERT_TRUE(StepUntil([&] { return first.IsDone(); }));
    m_Manager->Stop();
    EXPECT_FALSE(m_Manager->IsThreadRunning());

    // Stop is not final: the same manager takes new work, and the next step starts a thread for
    // it.
    FakeOperation& second = Make("b");
    Queue(second);
    m_Manager->UpdatePreloadingSingleStep(false);
    EXPECT_TRUE(m_Manager->IsThreadRunning());
    ASSERT_TRUE(StepUntil([&] { return second.IsDone(); }));
    EXPECT_EQ(m_Trace.Entries(), (std::vector<std::string>{"perform a", "perform b"}));
}

TEST_F(PreloadManagerTest, ThreadIdleKeepsTheThreadFromPerforming)
{
    FakeOperation& first = Make("first");
    Queue(first);
    ASSERT_TRUE(StepUntil([&] { return first.IsDone(); }));

    // From this return until ReleaseThreadIdle the loading thread must not begin an operation,
    // though queuing stays possible.
    m_Manager->WaitForThreadIdle();
    FakeOperation& held = Make("held");
    Queue(held);
    // These steps would normally be enough to wake the thread; the trace must still show just the
    // first operation.
    for (int frame = 0; frame < 20; ++frame)
        m_Manager->UpdatePreloadingSingleStep(false);
    EXPECT_EQ(m_Trace.Entries(), (std::vector<std::string>{"perform first"}));
    EXPECT_TRUE(m_Manager->IsLoadingOrQueued());
    m_Manager->ReleaseThreadIdle();
    ASSERT_TRUE(StepUntil([&] { return held.IsDone(); }));
}

TEST_F(PreloadManagerTest, ThreadIdleWaitsForTheRunningOperation)
{
    FakeOperation& slow = Make("slow");
    slow.gateOpen = false;
    Queue(slow);
    // Perform adds its trace entry before it waits at the gate, so a non-empty trace proves that
    // the thread is inside the slow operation.
    ASSERT_TRUE(StepUntil([&] { return !m_Trace.Entries().empty(); }));
    // The main thread is about to block in WaitForThreadIdle, so another thread has to open the
    // gate. The delay makes it likely that the wait has begun by then.
    std::thread opener(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            slow.gateOpen = true;
        });
    m_Manager->WaitForThreadIdle();
    // Checked with no further step: idle must mean that the running Perform has returned, not
    // merely that no new one will start.
    EXPECT_TRUE(slow.IsDone());
    m_Manager->ReleaseThreadIdle();
    opener.join();
}

// Work queued from another thread while the loading thread goes idle and wakes again is
// never lost: every signal and the thread's drain of old signals share the queue mutex.
TEST_F(PreloadManagerTest, WorkQueuedWhileTheThreadSleepsIsNeverLost)
{
    constexpr int kOperations = 300;
    // All operations are created before the producer starts, because m_Operations has no lock;
    // after this both threads just read it.
    for (int i = 0; i < kOperations; ++i)
        Make("op" + std::to_string(i));
    Queue(*m_Operations[0]);
    m_Manager->UpdatePreloadingSingleStep(false);
    std::atomic<bool> queuedAll{false};
    std::thread producer(
        [&]
        {
            for (int i = 1; i < kOperations; ++i)
            {
                Queue(*m_Operations[i]);
                // A short pause after every seventh operation gives the loading thread time to
                // empty the queue and go to sleep, so that later additions have to wake it.
                if (i % 7 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            queuedAll = true;
        });
    ASSERT_TRUE(StepUntil(
        [&]
        {
            if (!queuedAll)
                return false;
            for (FakeOperation* operation : m_Operations)
            {
                if (!operation->IsDone())
                    return false;
            }
            return true;
        }));
    producer.join();
    // All 300 are done and the trace has 300 entries, so none was lost and none was performed
    // twice.
    EXPECT_EQ(m_Trace.Entries().size(), static_cast<size_t>(kOperations));
}

TEST(PreloadManagerGlobal, IsCreatedOnFirstUseAndRecreatedAfterDestruction)
{
    StopPreloadManager();
    PreloadManager& first = GetPreloadManager();
    EXPECT_EQ(&GetPreloadManager(), &first);
    StopPreloadManager();
    DestroyPreloadManager();
    // Destroying again when no manager is left must do nothing.
    DestroyPreloadManager();
    // The address is not compared with the first one, since the allocator may hand out the same
    // memory again.
    PreloadManager& second = GetPreloadManager();
    EXPECT_FALSE(second.IsLoadingOrQueued());
    DestroyPreloadManager();
}
} // namespace
