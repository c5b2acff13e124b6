/*
 * Checks which behaviours the managers call and in what order: by queue, then by order of joining,
 * also when a hook enables, disables or destroys behaviours in the middle of a pass. The tests
 * build behaviours through the fixture, run passes by hand and compare the recorded events with
 * the expected ones. The last test counts heap allocations instead.
 */
#include <memory>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Objects/Scene/Tests/SceneTestSupport.h"

using Strings = std::vector<std::string>;

namespace
{
class BehaviourTest : public SceneTest
{
protected:
    // With an active game object the behaviour is already registered when this returns. Pass false
    // for active to change its flags before it joins a manager.
    TestBehaviour& Add(const char* name, int32_t queueIndex = 0, bool active = true)
    {
        GameObject& gameObject = scene.CreateGameObject(name, nullptr, active);
        TestBehaviour& behaviour = scene.AddTestBehaviour(gameObject, queueIndex);
        return behaviour;
    }

    static Strings Pass()
    {
        // Drops the lines recorded while the objects were built, so the returned copy holds this
        // pass alone.
        SceneEvents().clear();
        GetBehaviourManager().Update();
        return SceneEvents();
    }
};
} // namespace

TEST_F(BehaviourTest, RegisteredExactlyWhileEnabledAndActive)
{
    TestBehaviour& behaviour = Add("A", 0, false);
    // Enabled is the behaviour's own switch and says nothing about registration, which also needs
    // an active game object.
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_TRUE(Pass().empty());

    behaviour.GetGameObject().Activate();
    EXPECT_TRUE(behaviour.IsAddedToManager());
    EXPECT_EQ(Strings({"Update A"}), Pass());

    behaviour.SetEnabled(false);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_TRUE(Pass().empty());

    // Disabling twice must be harmless, and a single enable must still bring the behaviour back.
    behaviour.SetEnabled(false);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    behaviour.SetEnabled(true);
    EXPECT_EQ(Strings({"Update A"}), Pass());

    behaviour.GetGameObject().Deactivate();
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_TRUE(Pass().empty());
}

// An engine behaviour added at run time (a camera, a listener) is enabled and joins its
// managers without anyone switching it on; only a loaded one takes its stored byte.
TEST_F(BehaviourTest, AnAddedBehaviourIsEnabledAndRegisteredFromTheStart)
{
    GameObject& gameObject = scene.CreateGameObject("A", nullptr, true);
    TestBehaviour& behaviour = scene.AddComponent<TestBehaviour>(gameObject, kTestBehaviourClassID);
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_TRUE(behaviour.IsAddedToManager());
    EXPECT_EQ(Strings({"Update A"}), Pass());
}

TEST_F(BehaviourTest, BehaviourDisabledLaterInThePassIsNotCalled)
{
    TestBehaviour& first = Add("A");
    TestBehaviour& second = Add("B");
    Add("C");
    // B stands after A in the same queue, so it is disabled before the pass reaches it.
    first.onUpdate = [&](TestBehaviour&) { second.SetEnabled(false); };

    EXPECT_EQ(Strings({"Update A", "Update C"}), Pass());
}

TEST_F(BehaviourTest, BehaviourDisabledEarlierInThePassLeavesTheOthersInOrder)
{
    TestBehaviour& first = Add("A");
    Add("B");
    TestBehaviour& third = Add("C");
    third.onUpdate = [&](TestBehaviour&) { first.SetEnabled(false); };

    // A has already run when C disables it, so its absence shows in the second pass.
    EXPECT_EQ(Strings({"Update A", "Update B", "Update C"}), Pass());
    EXPECT_EQ(Strings({"Update B", "Update C"}), Pass());
}

TEST_F(BehaviourTest, BehaviourAddedDuringAPassIsCalledFromTheNextPass)
{
    TestBehaviour& first = Add("A");
    TestBehaviour& added = Add("B");
    // Takes B out before the first pass, so that A's hook is what adds it while the pass is
    // running.
    added.SetEnabled(false);
    first.onUpdate = [&](TestBehaviour&) { added.SetEnabled(true); };

    EXPECT_EQ(Strings({"Update A"}), Pass());
    first.onUpdate = nullptr;
    EXPECT_EQ(Strings({"Update A", "Update B"}), Pass());
}

TEST_F(BehaviourTest, BehaviourThatReenablesItselfRunsAfterTheOthersFromTheNextPass)
{
    TestBehaviour& first = Add("A");
    Add("B");
    Add("C");
    first.onUpdate = [](TestBehaviour& self)
    {
        self.onUpdate = nullptr;
        self.SetEnabled(false);
        self.SetEnabled(true);
    };

    // Leaving and joining again moves A behind C, but A must not run a second time in the pass
    // that is under way.
    EXPECT_EQ(Strings({"Update A", "Update B", "Update C"}), Pass());
    EXPECT_EQ(Strings({"Update B", "Update C", "Update A"}), Pass());
}

TEST_F(BehaviourTest, LowerQueuesRunCompletelyFirst)
{
    Add("A", 0);
    Add("B", 5);
    Add("C", -1);
    Add("D", 0);

    // The queues run as -1, 0, 5. A and D share queue 0 and keep the order in which they were
    // added.
    EXPECT_EQ(Strings({"Update C", "Update A", "Update D", "Update B"}), Pass());
}

TEST_F(BehaviourTest, EachManagerCallsItsOwnOperation)
{
    // Created inactive so that the three flags are set before activation makes the behaviour join
    // its managers.
    TestBehaviour& behaviour = Add("A", 0, false);
    behaviour.joinsUpdate = false;
    behaviour.joinsFixedUpdate = true;
    behaviour.joinsLateUpdate = true;
    behaviour.GetGameObject().Activate();
    SceneEvents().clear();

    GetBehaviourManager().Update();
    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    // This pass, like the first one, must add no line for A.
    GetUpdateManager().Update();

    EXPECT_EQ(Strings({"FixedUpdate A", "LateUpdate A"}), SceneEvents());
}

// Destroying a behaviour without taking it out of its managers first (no Deactivate, no
// RemoveFromManager) must not leave a dangling node in any of the lists a node moves
// through: the pending list, the active list of a queue still to come, and the temporary
// list of the queue being run.
TEST_F(BehaviourTest, DestroyedBehaviourLeavesTheLists)
{
    Add("A");
    TestBehaviour& inLaterQueue = Add("B");
    TestBehaviour& destroyer = Add("C", -1);
    TestBehaviour& laterInThisQueue = Add("D", -1);
    // This pass brings the nodes out of the pending list. In the next one, while C runs, D is in
    // the list being run and B waits in queue 0.
    EXPECT_EQ(Strings({"Update C", "Update D", "Update A", "Update B"}), Pass());
    destroyer.onUpdate = [&](TestBehaviour& self)
    {
        self.onUpdate = nullptr;
        DeleteObject(&inLaterQueue);
        DeleteObject(&laterInThisQueue);
    };

    EXPECT_EQ(Strings({"Update C", "Update A"}), Pass());
    // The second pass checks that the lists are still sound after the deletions made inside the
    // first.
    EXPECT_EQ(Strings({"Update C", "Update A"}), Pass());

    // No pass has run since E was added, so it is deleted while still pending.
    TestBehaviour& pending = Add("E");
    DeleteObject(&pending);
    EXPECT_EQ(Strings({"Update C", "Update A"}), Pass());
}

TEST_F(BehaviourTest, APassAllocatesNothing)
{
    ASSERT_TRUE(AllocationCountingAvailable());
    // i % 3 - 1 spreads the behaviours over the queues -1, 0 and 1.
    for (int i = 0; i < 100; ++i)
        Add("A", i % 3 - 1).onUpdate = [](TestBehaviour&) {};
    // Recording appends to this vector, so it needs room beforehand or its growth would be
    // counted. The 100 lines of a pass fit easily, and clear() below keeps the capacity.
    SceneEvents().reserve(1000);
    // A first pass gets the one-time work on newly added nodes out of the way before counting
    // starts.
    Pass();
    SceneEvents().clear();

    const uint64_t before = GetAllocationCount();
    GetBehaviourManager().Update();
    EXPECT_EQ(before, GetAllocationCount());

    // The counter sees a labelled allocation once, whichever backend serves it, and a
    // plain heap allocation.
    VEXEL_FREE(kMemDefault, VEXEL_MALLOC(kMemDefault, 64));
    EXPECT_EQ(before + 1, GetAllocationCount());
    const std::unique_ptr<int> heap = std::make_unique<int>(1);
    EXPECT_NE(nullptr, heap.get());
    EXPECT_EQ(before + 2, GetAllocationCount());
}
