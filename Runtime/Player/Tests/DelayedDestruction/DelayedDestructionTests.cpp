// Destroying objects after a delay: the queued call, when it runs, and the refusals of the
// immediate destroy at that moment.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/DelayedDestruction.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// The subsystem rows this test program passes to the scene runtime. They bring in the player
// managers.
constexpr const EngineSubsystem* kDelayedDestructionTestsRows[] = {&kPlayerManagersSubsystem};

class Environment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kDelayedDestructionTestsRows); }
    void TearDown() override { StopSceneRuntime(); }
};

// Registered during static initialization, before main runs the tests. GoogleTest takes ownership
// of the environment and deletes it, so nothing here may.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new Environment);

class DelayedDestructionTest : public testing::Test
{
protected:
    DelayedDestructionTest() { time->SetTime(10.0); }

    // Looks the object up by its ID. A kept pointer would dangle once the object is destroyed, so
    // the tests take the ID beforehand.
    bool Alive(int32_t instanceID) { return FindObjectInInstanceIDMap(instanceID) != nullptr; }

    // The scene is declared last and therefore destroyed first, while the managers still exist.
    ManualClock clock;
    ScopedManager<TimeManager> time{ClassID::TimeManager, kTimeManagerIndex};
    ScopedManager<DelayedCallManager> calls{ClassID::DelayedCallManager, kDelayedCallManagerIndex};
    SceneBuilder scene;
};

TEST_F(DelayedDestructionTest, QueuesOneCallThatRunsAfterFixedStepsAndUpdates)
{
    GameObject& target = scene.CreateGameObject("Target");
    scene.CreateGameObject("Child", target);
    const int32_t id = target.GetInstanceID();
    DestroyObjectDelayed(&target, 1.0f);
    // The child gets no call of its own; one call stands for the whole hierarchy.
    EXPECT_EQ(1u, calls->GetQueuedCallCount());
    EXPECT_TRUE(calls->HasDelayedCall(id, &DestroyObjectDelayedCallback, nullptr, nullptr));

    // The mode matches, but at 10.0 the call is not due until 11.0.
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_TRUE(Alive(id));
    time->SetTime(11.0);
    // Now the call is due, but none of these three modes is one it was queued for.
    calls->Update(DelayedCallManager::kRunStartupFrame | DelayedCallManager::kEndOfFrame |
                  DelayedCallManager::kAfterLoadingCompleted);
    EXPECT_TRUE(Alive(id));
    // The fixed-rate update runs the call here and the dynamic one does so below, so a delayed
    // destroy is queued for both and goes with whichever comes first.
    calls->Update(DelayedCallManager::kRunFixedFrameRate);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(0u, calls->GetQueuedCallCount());

    // A delay of 0 is due at the next run.
    GameObject& next = scene.CreateGameObject("Next");
    const int32_t nextID = next.GetInstanceID();
    DestroyObjectDelayed(&next, 0.0f);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_FALSE(Alive(nextID));
}

TEST_F(DelayedDestructionTest, TheRefusalsApplyWhenTheCallRuns)
{
    GameObject& target = scene.CreateGameObject("Target");
    Transform& transform = *target.GetTransform();
    // A game object and a component are both queued before the refusal is switched on, so what
    // counts is the state when the calls run.
    DestroyObjectDelayed(&target, 0.0f);
    DestroyObjectDelayed(&transform, 0.0f);

    LogCapture capture;
    // This switch is global. It must be turned off again before the test ends, or destroys in
    // later tests would be refused as well.
    SetDisallowDestroyImmediate(true);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    SetDisallowDestroyImmediate(false);
    // Fatal on failure, because the text is read by index next.
    ASSERT_EQ(2u, capture.Texts().size());
    EXPECT_EQ("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
              "event callbacks or OnValidate. You must use Destroy instead.",
              capture.Texts()[0]);
    EXPECT_TRUE(Alive(target.GetInstanceID()));
    EXPECT_TRUE(Alive(transform.GetInstanceID()));
    // A refused destroy is not tried again: both calls are used up and both objects live on.
    EXPECT_EQ(0u, calls->GetQueuedCallCount());
}

TEST_F(DelayedDestructionTest, ANullOrVanishedObjectIsHarmless)
{
    GameObject& gone = scene.CreateGameObject("Gone");
    DestroyObjectDelayed(&gone, 0.5f);
    DestroyObjectDelayed(nullptr, 0.0f);
    // A null object is not rejected at this point. Its call is queued under instance ID 0, the ID
    // of calls without an object.
    EXPECT_TRUE(calls->HasDelayedCall(0, &DestroyObjectDelayedCallback, nullptr, nullptr));
    // Deleted before its call is due at 10.5, so the call outlives the object.
    DeleteObject(&gone);

    LogCapture capture;
    time->SetTime(11.0);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    // Neither the null object nor the deleted one may log anything, and both calls must leave the
    // queue.
    EXPECT_TRUE(capture.Empty());
    EXPECT_EQ(0u, calls->GetQueuedCallCount());
}
} // namespace
