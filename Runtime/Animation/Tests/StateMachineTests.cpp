/*
 * Checks the animation state machine's condition evaluation, stepping and record creation on small
 * hand-built controllers. A test describes states, clips, parameters and transitions, builds a
 * ControllerFixture from the description, then evaluates one condition directly, calls the
 * creators, or advances a StateMachineRun with Step. Edits to the description therefore come
 * before the fixture is built, while parameter values are changed on the fixture afterwards.
 * Results are read from two places: the run's output for what a step produced, and its memory for
 * what carries over into the next step. Some tests write that memory first, to start in mid-state
 * or mid-transition.
 */
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/ControllerFixture.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/StateMachine.h"

namespace
{
// The first four IDs are the parameters ThreeStates declares. The last is never added to a
// controller here, so a condition naming it has nothing to read.
constexpr uint32_t kFloat = 0x20u, kInt = 0x21u, kBool = 0x22u, kTrigger = 0x23u, kUnknownParameter = 0x99u;
// Per-transition switches of the interruption machine.
constexpr uint32_t kStateSwitch = 0x40u, kAnySwitch = 0x50u;

// States 0, 1, 2 (name IDs 1, 2, 3) playing clips 10, 11, 12 of 1, 2 and 4 seconds.
FixtureController ThreeStates()
{
    FixtureController description;
    // The condition table below depends on these starting values: its thresholds are chosen around
    // the float's 0.5 and the int's 3.
    description.parameters = {FixtureParameter::Make(kFloat, ValueTypeFloat, 0.5f),
                              FixtureParameter::Make(kInt, ValueTypeInt, 3),
                              FixtureParameter::Make(kBool, ValueTypeBool, 0),
                              FixtureParameter::Make(kTrigger, ValueTypeTrigger, 0)};
    // The reference points into the vector's storage, so a second machine must not be added while
    // it is in use.
    FixtureStateMachine& machine = description.stateMachines.emplace_back();
    for (uint32_t i = 0; i < 3; ++i)
        machine.states.push_back(FixtureState::Playing(i + 1, LeafTree(10 + i)));
    description.clipLengths = {{10, 1.0f}, {11, 2.0f}, {12, 4.0f}};
    return description;
}

// Evaluates one condition without running a state machine. The pair previous, time is the stretch
// of state time a step would cover, counted in loops, so 1.05 is just into the second loop; only
// exit-time cases need to pass it.
ConditionResult TestCondition(ControllerFixture& fixture, const FixtureCondition& condition,
                              float time = 0.0f, float previous = 0.0f)
{
    TransitionConstant transition;
    ConditionConstant record;
    record.m_ConditionMode = condition.mode;
    record.m_EventID = condition.eventID;
    record.m_EventThreshold = condition.threshold;
    record.m_ExitTime = condition.exitTime;
    OffsetPtr<ConditionConstant> slot;
    // The transition refers to the slot and the slot to the record. All three are locals of this
    // function, so they last until the evaluation has returned.
    slot.Set(&record);
    transition.m_ConditionConstantCount = 1;
    transition.m_ConditionConstantArray.Set(&slot);
    ConditionResult result;
    EvaluateTransitionConditions(transition, TransitionInput{fixture.values, time, previous}, result,
                                 fixture.valuesConstant);
    return result;
}
} // namespace

TEST(StateMachine, ExitTimesFireOncePerLoopAndReportTheirOvershoot)
{
    struct Case
    {
        float exitTime, previous, time;
        bool fires;
        float offset;
    };
    // An exit time below 1 recurs in each loop: 0.02 is met at 1.02 between 0.85 and 1.05, an
    // overshoot of 0.03, while 0.9 after 0.95 has to wait for 1.9. An exit time above 1 is a
    // single moment: 2.5 fires between 2.4 and 2.6, but not one loop earlier or later.
    const Case cases[] = {
        {0.9f, 0.85f, 1.05f, true, 0.15f}, {0.02f, 0.85f, 1.05f, true, 0.03f}, {0.9f, 0.95f, 1.05f, false, 0},
        {0.9f, 0.85f, 0.95f, true, 0.05f}, {0.9f, 1.85f, 1.95f, true, 0.05f},  {2.5f, 2.4f, 2.6f, true, 0.1f},
        {2.5f, 3.4f, 3.6f, false, 0},      {2.5f, 1.4f, 1.6f, false, 0},
    };
    ControllerFixture fixture(ThreeStates());
    for (const Case& c : cases)
    {
        const ConditionResult result = TestCondition(
            fixture, FixtureCondition::Make(ConditionModeExitTime, 0, 0, c.exitTime), c.time, c.previous);
        EXPECT_EQ(result.m_Result, c.fires) << c.exitTime << ": " << c.previous << " -> " << c.time;
        if (c.fires)
        {
            EXPECT_NEAR(result.m_ExitOffset, c.offset, 1e-5f) << c.exitTime;
        }
    }

    // A transition without conditions never fires.
    TransitionConstant none;
    ConditionResult result;
    // Preset to true, so the check passes only if the evaluation itself writes false for an empty
    // condition list.
    result.m_Result = true;
    EvaluateTransitionConditions(none, TransitionInput{fixture.values, 1.0f, 0.0f}, result,
                                 fixture.valuesConstant);
    EXPECT_FALSE(result.m_Result);
}

TEST(StateMachine, ConditionsReadOnlyParametersOfTheirKind)
{
    struct Case
    {
        uint32_t mode, id;
        float threshold;
        bool expected;
    };
    // Comparisons are strict, so 0.5 is neither greater nor less than 0.5, and ints are compared
    // with fractional thresholds: 3 passes "greater than 2.5". A mismatched kind gives false in
    // the negated modes too, so IfNot on a float and NotEqual on a bool both fail. The threshold
    // of -1 catches a bool, or a missing parameter taken as 0, being compared as a number, since
    // either would pass.
    const Case cases[] = {
        {ConditionModeIf, kBool, 0, true},
        {ConditionModeIf, kTrigger, 0, true},
        {ConditionModeIf, kFloat, 0, false},
        {ConditionModeIf, kInt, 0, false},
        {ConditionModeIfNot, kBool, 0, false},
        {ConditionModeIfNot, kFloat, 0, false},
        {ConditionModeGreater, kFloat, 0.4f, true},
        {ConditionModeGreater, kFloat, 0.5f, false},
        {ConditionModeGreater, kInt, 2.5f, true},
        {ConditionModeGreater, kBool, -1, false},
        {ConditionModeLess, kFloat, 0.6f, true},
        {ConditionModeLess, kFloat, 0.5f, false},
        {ConditionModeLess, kInt, 3.5f, true},
        {ConditionModeLess, kInt, 3, false},
        {ConditionModeEquals, kInt, 3, true},
        {ConditionModeEquals, kInt, 4, false},
        {ConditionModeEquals, kBool, 1, false},
        {ConditionModeEquals, kFloat, 0.5f, false},
        {ConditionModeNotEqual, kInt, 4, true},
        {ConditionModeNotEqual, kInt, 3, false},
        {ConditionModeNotEqual, kBool, 4, false},
        {ConditionModeNone, kBool, 0, false},
        {8, kBool, 0, false},
        {ConditionModeIf, kUnknownParameter, 0, false},
        {ConditionModeGreater, kUnknownParameter, -1, false},
    };
    ControllerFixture fixture(ThreeStates());
    // Triggers are reached through the same accessor as bools. Both are switched on before the
    // loop because the table expects If to pass and IfNot to fail.
    fixture.Bool(kBool) = true;
    fixture.Bool(kTrigger) = true;
    for (const Case& c : cases)
        EXPECT_EQ(TestCondition(fixture, FixtureCondition::Make(c.mode, c.id, c.threshold)).m_Result,
                  c.expected)
            << "mode " << c.mode << " on " << std::hex << c.id;
    fixture.Bool(kBool) = false;
    EXPECT_FALSE(TestCondition(fixture, FixtureCondition::Make(ConditionModeIf, kBool)).m_Result);
    EXPECT_TRUE(TestCondition(fixture, FixtureCondition::Make(ConditionModeIfNot, kBool)).m_Result);
}

TEST(StateMachine, ATransitionBlendsTowardsItsDestinationAndCompletes)
{
    // The transition's length is a fraction of the source state's length. State 0 lasts 1 s, so
    // 0.5 means half a second here.
    FixtureController description = ThreeStates();
    description.stateMachines[0].states[0].transitions.push_back(
        FixtureTransition::Make(1, 0.5f, {FixtureCondition::Make(ConditionModeGreater, kFloat, 1.0f)}));
    ControllerFixture fixture(description);
    CountedAllocator memory;
    StateMachineRun run(fixture, 0, memory.allocator);

    // The float is still 0.5, below the threshold of 1, so this step just plays state 0, whose
    // single leaf carries the full weight.
    run.Step(0.25f);
    EXPECT_FALSE(run.memory->m_InTransition);
    EXPECT_FLOAT_EQ(run.output->m_CurrentStateOutput.m_StateTime, 0.25f);
    const MotionSetOutput& playing = run.output->m_CurrentStateOutput.m_MotionSetOutputArray[0];
    ASSERT_EQ(playing.m_Count, 1u);
    EXPECT_EQ(playing.m_LeafIndexArray[0], 0u);
    EXPECT_EQ(playing.m_WeightArray[0], 1.0f);
    EXPECT_EQ(run.memory->m_MotionSetAutoWeightArray[0], 1.0f);

    // Passing the threshold starts the transition in the next step, and that same step already
    // counts towards its progress.
    fixture.Float(kFloat) = 2.0f;
    run.Step(0.125f);
    ASSERT_TRUE(run.memory->m_InTransition);
    EXPECT_EQ(run.memory->m_NextStateIndex, 1u);
    EXPECT_EQ(run.memory->m_TransitionId, 0u);
    // 0.125 s of a 1 s state over a transition of half its length.
    EXPECT_FLOAT_EQ(run.output->m_BlendFactor, 0.25f);
    // Leaf indices run on across the states of the machine: state 0 holds leaf 0, so state 1's
    // first leaf is 1.
    EXPECT_EQ(run.output->m_NextStateOutput.m_MotionSetOutputArray[0].m_LeafIndexArray[0], 1u);
    EXPECT_FLOAT_EQ(run.memory->m_NextStateDuration, 2.0f);

    // 0.125 s of the 0.5 s have passed, so this step overruns the end. The factor is reported as
    // exactly 1, not 0.625 / 0.5 = 1.25, and the destination becomes the current state with its
    // own 2 s duration.
    run.Step(0.5f);
    EXPECT_FALSE(run.memory->m_InTransition);
    EXPECT_EQ(run.memory->m_CurrentStateIndex, 1u);
    EXPECT_EQ(run.output->m_BlendFactor, 1.0f);
    EXPECT_FLOAT_EQ(run.memory->m_CurrentStateDuration, 2.0f);
}

TEST(StateMachine, AZeroDurationTransitionCompletesInTheStepItStarts)
{
    FixtureController description = ThreeStates();
    description.stateMachines[0].states[0].transitions.push_back(
        FixtureTransition::Make(2, 0, {FixtureCondition::Make(ConditionModeIf, kBool)}));
    ControllerFixture fixture(description);
    // Set before the first step, so one step has to start the transition, finish it and make state
    // 2 current. With a length of 0 there is no progress ratio to form, yet the factor must still
    // come out as 1.
    fixture.Bool(kBool) = true;
    CountedAllocator memory;
    StateMachineRun run(fixture, 0, memory.allocator);
    run.Step(0.1f);
    EXPECT_EQ(run.output->m_BlendFactor, 1.0f);
    EXPECT_FALSE(run.memory->m_InTransition);
    EXPECT_EQ(run.memory->m_CurrentStateIndex, 2u);
    EXPECT_FLOAT_EQ(run.memory->m_CurrentStateDuration, 4.0f);
}

TEST(StateMachine, ATransitionToTheSameStateNeedsPermission)
{
    // The condition holds in both rounds and the transition leads from state 0 back to state 0, so
    // the permission flag is the only difference between them.
    for (const bool allowed : {false, true})
    {
        FixtureController description = ThreeStates();
        FixtureTransition self =
            FixtureTransition::Make(0, 0.5f, {FixtureCondition::Make(ConditionModeIf, kBool)});
        self.canTransitionToSelf = allowed;
        description.stateMachines[0].states[0].transitions.push_back(self);
        ControllerFixture fixture(description);
        fixture.Bool(kBool) = true;
        CountedAllocator memory;
        StateMachineRun run(fixture, 0, memory.allocator);
        run.Step(0.1f);
        EXPECT_EQ(run.memory->m_InTransition, allowed);
    }
}

TEST(StateMachine, CompletingATriggeredTransitionFlagsTheTriggerForReset)
{
    FixtureController description = ThreeStates();
    // Both conditions must hold for the transition to be taken. The zero length makes it complete
    // within one step, and completion is when triggers are flagged.
    description.stateMachines[0].states[0].transitions.push_back(FixtureTransition::Make(
        1, 0,
        {FixtureCondition::Make(ConditionModeIf, kTrigger), FixtureCondition::Make(ConditionModeIf, kBool)}));
    ControllerFixture fixture(description);
    fixture.Bool(kTrigger) = true;
    fixture.Bool(kBool) = true;
    CountedAllocator memory;
    StateMachineRun run(fixture, 0, memory.allocator);
    run.Step(0.1f);
    ASSERT_EQ(run.memory->m_CurrentStateIndex, 1u);
    // The flags are indexed by value slot, the same index that locates the parameter's value. The
    // bool took part in the transition as well, but only the trigger is consumed.
    EXPECT_TRUE(run.triggerResets[fixture.Slot(kTrigger)]);
    EXPECT_FALSE(run.triggerResets[fixture.Slot(kBool)]);

    // A go-to completes without consuming anything.
    run.triggerResets[fixture.Slot(kTrigger)] = false;
    // The fixture's name IDs end at 3, so 4 finds state 2 by its path ID. State 1 has no
    // transitions of its own, which leaves the go-to as the one way to move on, and the flag
    // cleared above can be set again only by that go-to.
    run.gotoState.m_StateID = 4;
    run.memory->m_ActiveGotoState = true;
    run.Step(0.1f);
    EXPECT_EQ(run.memory->m_CurrentStateIndex, 2u);
    EXPECT_FALSE(run.triggerResets[fixture.Slot(kTrigger)]);
}

TEST(StateMachine, GotoRequestsWaitForAKnownState)
{
    ControllerFixture fixture(ThreeStates());
    CountedAllocator memory;
    StateMachineRun run(fixture, 0, memory.allocator);
    run.gotoState.m_StateID = 0x777u;
    run.memory->m_ActiveGotoState = true;
    // No state has this ID. The request is neither dropped nor acted on: it stays active and the
    // machine remains in state 0.
    run.Step(0.1f);
    EXPECT_FALSE(run.memory->m_InTransition);
    EXPECT_TRUE(run.memory->m_ActiveGotoState);
    EXPECT_EQ(run.memory->m_CurrentStateIndex, 0u);

    // By path ID, starting at the request's time.
    run.gotoState = GotoStateInfo{3, 0.25f, 0.5f, 0.0f, 0.0f};
    // The active flag is still set from the unanswered request, so replacing the record is enough.
    // 3 is also the name ID of state 2, but the expected destination is state 1, whose path ID it
    // is.
    run.Step(0.1f);
    EXPECT_FALSE(run.memory->m_ActiveGotoState);
    ASSERT_TRUE(run.memory->m_InTransition);
    EXPECT_EQ(run.memory->m_TransitionId, kGotoStateTransitionId);
    EXPECT_EQ(run.memory->m_NextStateIndex, 1u);
    // The step's 0.1 s is 0.05 of the 2 s destination, so playback stands at 0.25 + 0.05 = 0.3.
    // The blend has covered 0.1 of a length of 0.5, which is 0.2.
    EXPECT_FLOAT_EQ(run.output->m_NextStateOutput.m_StateTime, 0.25f + 0.1f / 2.0f);
    EXPECT_FLOAT_EQ(run.output->m_BlendFactor, 0.1f / 0.5f);
}

TEST(StateMachine, TheExitOvershootCarriesIntoTheDestinationInSeconds)
{
    FixtureController description = ThreeStates();
    FixtureTransition exit =
        FixtureTransition::Make(2, 0.5f, {FixtureCondition::Make(ConditionModeExitTime, 0, 0, 0.5f)});
    // The destination starts at this normalized time, and the overshoot is added on top of it.
    exit.offset = 0.125f;
    description.stateMachines[0].states[1].transitions.push_back(exit);
    // Starting in the 2 s state keeps seconds and normalized time apart. In the 1 s state 0 the
    // two would be equal, and a mix-up of units would pass unnoticed.
    description.stateMachines[0].defaultState = 1;
    ControllerFixture fixture(description);
    CountedAllocator memory;
    StateMachineRun run(fixture, 0, memory.allocator);
    // Placing the state just before its exit time makes the coming step cross 0.5 with a known
    // overshoot.
    run.memory->m_CurrentStatePreviousTime = 0.4f;
    // 2 s state: 0.4 -> 0.6, 0.1 past the exit time, which is 0.2 s into a 4 s destination.
    run.Step(0.4f);
    ASSERT_TRUE(run.memory->m_InTransition);
    // 0.125 + 0.05 = 0.175. Carrying the overshoot as a normalized 0.1 would give 0.225 instead.
    EXPECT_NEAR(run.output->m_NextStateOutput.m_StateTime, 0.125f + 0.2f / 4.0f, 1e-5f);
    // The carried time must not linger in the go-to record, nor leave a request active.
    EXPECT_EQ(run.gotoState.m_DenormalizedTimeOffset, 0.0f);
    EXPECT_FALSE(run.memory->m_ActiveGotoState);
    // The transition progresses only by the part of the step that lies past the exit time: 0.1 /
    // 0.5 = 0.2. Counting the whole step would give 0.4.
    EXPECT_NEAR(run.output->m_BlendFactor, (0.2f - 0.1f) / 0.5f, 1e-5f);
}

TEST(StateMachine, AStateAtSpeedZeroStandsStill)
{
    FixtureController description = ThreeStates();
    description.stateMachines[0].states[0].speed = 0.0f;
    ControllerFixture fixture(description);
    CountedAllocator memory;
    StateMachineRun run(fixture, 0, memory.allocator);
    // A start away from 0 distinguishes standing still from being reset. The comparison below is
    // exact because three steps at speed zero must add nothing at all, and the duration must stay
    // at the clip's 1 s rather than become infinite through a division by the speed.
    run.memory->m_CurrentStatePreviousTime = 0.3f;
    for (int32_t i = 0; i < 3; ++i)
        run.Step(0.5f);
    EXPECT_EQ(run.output->m_CurrentStateOutput.m_StateTime, 0.3f);
    EXPECT_EQ(run.memory->m_CurrentStateDuration, 1.0f);
}

TEST(StateMachine, InterruptionsComeOnlyFromHigherPriorities)
{
    // State 0 and the any state each have transitions 0-3 to states 1-4, each on its own switch.
    struct Case
    {
        uint32_t activeId;
        bool atomic;
        uint32_t candidate;
        bool interrupts;
    };
    // Any-state transitions rank above a state's own, and within either list a lower index ranks
    // higher. So active 2 yields to 0, 1 and the any-state entries, while any-state 3 yields to
    // any-state 2 but not to own transition 0. A transition does not interrupt itself. An atomic
    // transition or a go-to yields to none of the candidates tried.
    const Case cases[] = {
        {2, false, 0, true},
        {2, false, 1, true},
        {2, false, 2, false},
        {2, false, 3, false},
        {2, false, kAnyStateTransitionId + 0, true},
        {2, false, kAnyStateTransitionId + 3, true},
        {kAnyStateTransitionId + 3, false, kAnyStateTransitionId + 2, true},
        {kAnyStateTransitionId + 3, false, kAnyStateTransitionId + 3, false},
        {kAnyStateTransitionId + 3, false, 0, false},
        {2, true, 0, false},
        {2, true, kAnyStateTransitionId + 0, false},
        {kGotoStateTransitionId, false, 0, false},
        {kGotoStateTransitionId, false, kAnyStateTransitionId + 0, false},
    };
    for (const Case& c : cases)
    {
        FixtureController description;
        FixtureStateMachine& machine = description.stateMachines.emplace_back();
        for (uint32_t i = 0; i < 5; ++i)
            machine.states.push_back(FixtureState::Playing(i + 1, LeafTree(10 + i)));
        // Each k adds one switch per list, 0x40 + k and 0x50 + k, all off. A case can then enable
        // exactly one candidate.
        for (uint32_t k = 0; k < 4; ++k)
        {
            description.parameters.push_back(FixtureParameter::Make(kStateSwitch + k, ValueTypeBool, 0));
            description.parameters.push_back(FixtureParameter::Make(kAnySwitch + k, ValueTypeBool, 0));
            // A length of 10 is far more than the 0.01 s step can cover, so the active transition
            // cannot end and be mistaken for an interruption.
            FixtureTransition own = FixtureTransition::Make(
                k + 1, 10.0f, {FixtureCondition::Make(ConditionModeIf, kStateSwitch + k)});
            own.atomic = c.atomic;
            machine.states[0].transitions.push_back(own);
            FixtureTransition any = FixtureTransition::Make(
                k + 1, 10.0f, {FixtureCondition::Make(ConditionModeIf, kAnySwitch + k)});
            any.atomic = c.atomic;
            machine.anyState.push_back(any);
        }
        ControllerFixture fixture(description);
        CountedAllocator memory;
        StateMachineRun run(fixture, 0, memory.allocator);
        // The case starts in mid-transition by writing the memory directly, at 0.5 of a duration
        // of 10. The active transition's own switch is not needed for that.
        run.memory->m_InTransition = true;
        run.memory->m_TransitionId = c.activeId;
        run.memory->m_NextStateIndex = 1;
        run.memory->m_TransitionDuration = 10.0f;
        run.memory->m_TransitionTime = 0.5f;
        // Candidate IDs from kAnyStateTransitionId upwards mean the any-state list, with the
        // remainder as the index: kAnyStateTransitionId + 2 turns on switch 0x52.
        const bool fromAny = c.candidate >= kAnyStateTransitionId;
        const uint32_t k = fromAny ? c.candidate - kAnyStateTransitionId : c.candidate;
        fixture.Bool((fromAny ? kAnySwitch : kStateSwitch) + k) = true;
        // With no interruption the progress grows past 0.5. With one it begins again within this
        // step and ends below 0.5, which is what the check tells apart.
        run.Step(0.01f);
        // A transition taken restarts the progress.
        EXPECT_EQ(run.memory->m_TransitionTime < 0.5f, c.interrupts)
            << "active " << c.activeId << (c.atomic ? " (atomic)" : "") << ", candidate " << c.candidate;
        if (c.interrupts)
        {
            EXPECT_EQ(run.memory->m_TransitionId, c.candidate);
            EXPECT_TRUE(run.memory->m_InInterruptedTransition);
        }
    }
}

TEST(StateMachine, SharedLayersWeighTheirMotionSetsAutomatically)
{
    FixtureController description = ThreeStates();
    FixtureStateMachine& machine = description.stateMachines[0];
    // State 0 keeps a single motion set and only state 1 gets a second, so set 1 has content on
    // just one side of the transition.
    machine.motionSetCount = 2;
    machine.states[1].motionSets.push_back(LeafTree(20));
    machine.states[0].transitions.push_back(
        FixtureTransition::Make(1, 1.0f, {FixtureCondition::Make(ConditionModeIf, kBool)}));
    description.clipLengths[20] = 3.0f;
    ControllerFixture fixture(description);
    fixture.Bool(kBool) = true;
    CountedAllocator memory;
    StateMachineRun run(fixture, 0, memory.allocator);
    run.timingWeights = {1.0f, 0.5f};
    // The input keeps a pointer into the vector, so the vector must not be resized or replaced
    // before the step.
    run.input.m_MotionSetTimingWeightArray = run.timingWeights.data();
    run.Step(0.25f);
    ASSERT_TRUE(run.memory->m_InTransition);
    EXPECT_FLOAT_EQ(run.output->m_BlendFactor, 0.25f);
    // A set's automatic weight follows how much of the blend has content for it. Both states fill
    // set 0, giving 1, while set 1 exists only in the destination and rises with the blend factor:
    // 0.75 x 0 + 0.25 x 1.
    EXPECT_EQ(run.memory->m_MotionSetAutoWeightArray[0], 1.0f);
    EXPECT_FLOAT_EQ(run.memory->m_MotionSetAutoWeightArray[1], 0.25f);
    // Motion set 1 times the state half, and set 0 the other half: 0.5 x 2 + 0.5 x 3.
    EXPECT_FLOAT_EQ(run.memory->m_NextStateDuration, 2.5f);
    const MotionSetOutput& shared = run.output->m_NextStateOutput.m_MotionSetOutputArray[1];
    ASSERT_EQ(shared.m_Count, 1u);
    // Leaves of state 0, state 1's first motion set, then this one.
    EXPECT_EQ(shared.m_LeafIndexArray[0], 2u);
}

TEST(StateMachine, StepsAllocateNothing)
{
    // Two states that exit to each other at half time keep the machine changing states without any
    // parameter being touched.
    FixtureController description = ThreeStates();
    description.stateMachines[0].states[0].transitions.push_back(
        FixtureTransition::Make(1, 0.25f, {FixtureCondition::Make(ConditionModeExitTime, 0, 0, 0.5f)}));
    description.stateMachines[0].states[1].transitions.push_back(
        FixtureTransition::Make(0, 0.25f, {FixtureCondition::Make(ConditionModeExitTime, 0, 0, 0.5f)}));
    ControllerFixture fixture(description);
    CountedAllocator memory;
    StateMachineRun run(fixture, 0, memory.allocator);
    // The baseline is read after the run has been set up, so only allocations made by the steps
    // count.
    const int32_t allocations = memory.counter.GetAllocations();
    uint32_t changes = 0;
    for (int32_t i = 0; i < 200; ++i)
    {
        const uint32_t before = run.memory->m_CurrentStateIndex;
        run.Step(0.05f);
        changes += run.memory->m_CurrentStateIndex != before ? 1 : 0;
    }
    // 200 steps of 0.05 s cover 10 s. Unless several transitions really completed, an unchanged
    // allocation count would say little.
    EXPECT_GT(changes, 2u);
    EXPECT_EQ(memory.counter.GetAllocations(), allocations);
}

TEST(StateMachine, CreatorsFailCleanlyAtEveryAllocation)
{
    FixtureController description = ThreeStates();
    description.stateMachines[0].motionSetCount = 2;
    // A blend tree with two leaves, clips 20 and 21, becomes motion set 1 of state 1. State 0 has
    // no tree there.
    description.stateMachines[0].states[1].motionSets.push_back(Tree1D(kFloat, {0, 1}, {20, 21}));
    ControllerFixture fixture(description);
    const StateMachineConstant& machine = fixture.StateMachine();
    CountedAllocator memory;
    zarvik::memory::Allocator& allocator = memory.allocator;
    // Each call takes a function that creates a record and one that checks and destroys the
    // finished record through the same allocator.
    ExpectCleanFailures(
        memory, [&] { return CreateStateMachineMemory(machine, allocator); },
        [&](StateMachineMemory* record)
        {
            EXPECT_EQ(record->m_MotionSetCount, 2u);
            DestroyStateMachineMemory(record, allocator);
        });
    ExpectCleanFailures(
        memory, [&] { return CreateStateMachineWorkspace(machine, 2, allocator); },
        [&](StateMachineWorkspace* record)
        {
            // One blend node plus two leaves. State 0 has nothing in set 1, so this size has to
            // come from state 1's tree.
            EXPECT_EQ(record->m_BlendTreeWorkspaceArray[1]->m_NodeCount, 3u);
            DestroyStateMachineWorkspace(record, allocator);
        });
    ExpectCleanFailures(
        memory, [&] { return CreateStateMachineOutput(machine, 2, allocator); },
        [&](StateMachineOutput* record) { DestroyStateMachineOutput(record, allocator); });

    const StateConstant& source = *machine.m_StateConstantArray[1].Get();
    TransitionConstant transition;
    // The same local is listed twice and both creators below receive it. It stays the test's own,
    // so destroying the records must not free it.
    TransitionConstant* transitions[] = {&transition, &transition};
    // The null entry stands for a motion set without a tree. It gets index -1 and takes no place
    // among the stored trees, so the tree of set 1 is stored at index 0. Leaf information is still
    // indexed by motion set, hence entry 1 for clips 20 and 21.
    BlendTreeConstant* trees[] = {nullptr, source.m_BlendTreeConstantArray[1].Get()};
    ExpectCleanFailures(
        memory,
        [&] {
            return CreateStateConstant(transitions, 2, -1.0f, true, false, 0.5f, trees, 2, 7, 8, 9, true,
                                       allocator);
        },
        [&](StateConstant* state)
        {
            EXPECT_EQ(state->m_BlendTreeConstantIndexArray[0], -1);
            EXPECT_EQ(state->m_BlendTreeConstantIndexArray[1], 0);
            ASSERT_EQ(state->m_LeafInfoArray[1].m_Count, 2u);
            EXPECT_EQ(state->m_LeafInfoArray[1].m_IDArray[1], 21u);
            EXPECT_EQ(state->m_PathID, 8u);
            DestroyStateConstant(state, allocator);
        });
    // The cast only satisfies the parameter type. The state still belongs to the fixture, which
    // has to outlive the machine built from it.
    StateConstant* states[] = {const_cast<StateConstant*>(&source)};
    ExpectCleanFailures(
        memory, [&] { return CreateStateMachineConstant(states, 1, 0, transitions, 2, 2, allocator); },
        [&](StateMachineConstant* record)
        {
            // 3 is the path ID of the fixture's state 1. The lookup returns a position in this
            // one-state machine, which is 0.
            EXPECT_EQ(FindStateIndex(*record, 3u), 0);
            DestroyStateMachineConstant(record, allocator);
        });
}
