/*
 * Checks ValidateControllerConstant against one intact controller and against a table of
 * controllers that each have a single bad index. Corruptible builds the intact controller with a
 * clip set and gives access to its constants, so that a case can overwrite one in place. Each case
 * starts from a new Corruptible, makes its change and expects a false result with one logged
 * error. Several bad values are the first ones past a range in TwoStates, so a change to its
 * states or trees calls for another look at the table.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/ClipFixture.h"
#include "Runtime/Animation/Testing/ControllerFixture.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/ControllerValidation.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
constexpr uint32_t kCheckedSpeed = 0x30u, kCheckedX = 0x31u, kCheckedGo = 0x32u;
constexpr int32_t kAsset = 4242;

// Two states: a 1D tree over two clips, then a 2D freeform tree over three; a state
// transition and an any-state transition.
FixtureController TwoStates()
{
    FixtureController description;
    description.parameters = {FixtureParameter::Make(kCheckedSpeed, ValueTypeFloat),
                              FixtureParameter::Make(kCheckedX, ValueTypeFloat),
                              FixtureParameter::Make(kCheckedGo, ValueTypeTrigger)};
    FixtureStateMachine& machine = description.stateMachines.emplace_back();
    machine.states.push_back(FixtureState::Playing(1, Tree1D(kCheckedSpeed, {0, 1}, {10, 11})));
    machine.states.push_back(FixtureState::Playing(
        2, Tree2D(BlendTypeFreeformCartesian2D, kCheckedSpeed, kCheckedX, {{0, 0}, {1, 0}, {0, 1}}, {12, 13, 14})));
    machine.states[0].transitions.push_back(
        FixtureTransition::Make(1, 0.25f, {FixtureCondition::Make(ConditionModeIf, kCheckedGo)}));
    machine.anyState.push_back(
        FixtureTransition::Make(0, 0.1f, {FixtureCondition::Make(ConditionModeIf, kCheckedGo)}));
    return description;
}

struct Corruptible
{
    Corruptible() : fixture(TwoStates()), clip(ClipFixtureBuilder().Constants({1, 2, 3, 4}))
    {
        // Five clips: two for the leaves of the first tree and three for those of the second.
        clipSet = CreateControllerClipSet(fixture.constant, 5, memory.allocator);
        clipSet->m_Values = CreateValueArrayConstant(ValueTypeFloat, 2, memory.allocator);
        // One entry for each of the two animated floats. The clip has four constant curves, 0 to
        // 3, so 3 is the last valid index; kNoClipCurve is accepted as well.
        floatMap[0] = 3;
        floatMap[1] = kNoClipCurve;
        clipSet->m_Clips[0].m_Clip = clip.muscle;
        clipSet->m_Clips[0].m_FloatIndices = floatMap;
    }
    ~Corruptible()
    {
        // The map is an array inside this object, not memory from the allocator, so the clip set
        // gives it up before it is destroyed.
        clipSet->m_Clips[0].m_FloatIndices = nullptr;
        DestroyControllerClipSet(clipSet, memory.allocator);
    }
    // The cast drops const so that a case can write into the fixture's own constants; the damage
    // ends with this object.
    StateMachineConstant& Machine() { return const_cast<StateMachineConstant&>(fixture.StateMachine(0)); }
    StateConstant& State(uint32_t s) { return *Machine().m_StateConstantArray[s].Get(); }
    BlendTreeNodeConstant& Node(uint32_t s, uint32_t n)
    {
        return *State(s).m_BlendTreeConstantArray[0]->m_NodeArray[n].Get();
    }

    // The destructor body destroys the clip set before any member goes, so the allocator, the
    // fixture and the clip it points to are still alive then.
    CountedAllocator memory;
    ControllerFixture fixture;
    ClipFixture clip;
    ControllerClipSet* clipSet = nullptr;
    uint16_t floatMap[2];
};
} // namespace

TEST(ControllerValidation, AnIntactControllerPasses)
{
    Corruptible controller;
    LogCapture log;
    EXPECT_TRUE(ValidateControllerConstant(controller.fixture.constant, controller.clipSet, kAsset));
    EXPECT_TRUE(log.Empty());
}

TEST(ControllerValidation, EachBadIndexIsRefusedWithOneError)
{
    struct Case
    {
        const char* name;
        std::function<void(Corruptible&)> corrupt;
    };
    // With two states, destination 2 is the first bad one. The root of the first tree has two
    // leaves, so its nodes are 0 to 2: child 0 would be the root itself, child 3 does not exist.
    // The second tree has three children, so neighbour 3 is one too many.
    const Case cases[] = {
        {"transition destination",
         [](Corruptible& c) { c.State(0).m_TransitionConstantArray[0]->m_DestinationState = 2; }},
        {"any-state destination",
         [](Corruptible& c) { c.Machine().m_AnyStateTransitionConstantArray[0]->m_DestinationState = 9; }},
        {"default state", [](Corruptible& c) { c.Machine().m_DefaultState = 2; }},
        {"layer state machine",
         [](Corruptible& c) { c.fixture.constant.m_LayerArray[0]->m_StateMachineIndex = 1; }},
        {"layer motion set",
         [](Corruptible& c) { c.fixture.constant.m_LayerArray[0]->m_StateMachineMotionSetIndex = 1; }},
        {"blend tree index", [](Corruptible& c) { c.State(1).m_BlendTreeConstantIndexArray[0] = 1; }},
        {"child not below its parent", [](Corruptible& c) { c.Node(0, 0).m_ChildIndices[1] = 0; }},
        {"child past the nodes", [](Corruptible& c) { c.Node(0, 0).m_ChildIndices[1] = 3; }},
        {"neighbour past the children", [](Corruptible& c)
         { c.Node(1, 0).m_Blend2dData->m_ChildNeighborListArray[0].m_NeighborArray[0] = 3; }},
        {"leaf range", [](Corruptible& c) { c.State(1).m_LeafInfoArray[0].m_IndexOffset = 3; }},
        {"value slot", [](Corruptible& c) { c.fixture.constant.m_Values->m_ValueArray[1].m_Index = 2; }},
        {"animated value slot", [](Corruptible& c) { c.clipSet->m_Values->m_ValueArray[0].m_Index = 7; }},
        {"binding past the clip's curves", [](Corruptible& c) { c.floatMap[1] = 4; }},
    };
    for (const Case& test : cases)
    {
        Corruptible controller;
        test.corrupt(controller);
        // Starts after the controller is built and changed, so it holds the validation's messages
        // only.
        LogCapture log;
        EXPECT_FALSE(ValidateControllerConstant(controller.fixture.constant, controller.clipSet, kAsset))
            << test.name;
        const std::vector<CapturedMessage> messages = log.Messages();
        // An assertion that stops the test, because the checks below read messages[0].
        ASSERT_EQ(messages.size(), 1u) << test.name;
        EXPECT_EQ(messages[0].logType, LogType_Error) << test.name;
        EXPECT_NE(messages[0].message.find("corrupt"), std::string::npos) << test.name;
    }
}
