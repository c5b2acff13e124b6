/*
 * Runs the controller evaluation on small fixtures and checks the records it leaves behind. Two
 * tests play whole frames of EvaluateController on a controller with one triggered transition; the
 * others call UpdateAvatarX, ClipOutputToValueArray or UpdateFeetPivot alone, with inputs filled
 * in by hand. What one frame hands to the next lives in the memory records, so calling again with
 * the same records continues the same run. Each test declares its CountedAllocator first, so that
 * it outlives the avatar and records built with it.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/AnimatorRuntimeTestSupport.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/ControllerEvaluation.h"
#include "Runtime/Animation/kinetra/FootStabilization.h"

namespace
{
// Parameter IDs, not indices: fixture.Slot turns one into a position in the bool values, where the
// trigger sits beside the flag.
constexpr uint32_t kStepTrigger = 0x51u, kStepFlag = 0x52u;

// Idle (clip 10, 1 s) goes to Run (clip 11, 1 s) in 0.25 s when the trigger fires.
FixtureController TriggeredRun()
{
    FixtureController description;
    // The flag starts at 1 and no condition names it, so a step that cleared more than the
    // consumed trigger would show.
    description.parameters = {FixtureParameter::Make(kStepTrigger, ValueTypeTrigger),
                              FixtureParameter::Make(kStepFlag, ValueTypeBool, 1)};
    FixtureStateMachine& machine = description.stateMachines.emplace_back();
    machine.states.push_back(FixtureState::Playing(1, LeafTree(10)));
    machine.states.push_back(FixtureState::Playing(2, LeafTree(11)));
    // The 1 is the destination's place in the states list, not the 1 given to Playing above, so it
    // means the state that plays clip 11.
    machine.states[0].transitions.push_back(
        FixtureTransition::Make(1, 0.25f, {FixtureCondition::Make(ConditionModeIf, kStepTrigger)}));
    description.clipLengths = {{10, 1.0f}, {11, 1.0f}};
    return description;
}
} // namespace

TEST(ControllerEvaluation, TriggersATransitionConsumedReadFalseAfterTheStep)
{
    CountedAllocator memory;
    TestAvatar avatar(AvatarKind::GenericWithoutRootMotion, memory.allocator);
    ControllerFixture fixture(TriggeredRun());
    RuntimeRecords records(*avatar.constant, fixture, memory.allocator);
    bool* bools = records.controllerMemory->m_Values->m_BoolValues.Get();
    bools[fixture.Slot(kStepTrigger)] = true;
    records.input->m_DeltaTime = 0.1f;
    EvaluateController(*avatar.constant, *records.input, *records.output, *records.memory, *records.workspace,
                       &fixture.constant, &fixture.clipSet);
    // A reference into the live memory: the checks after the loop read through it what the later
    // steps left.
    const StateMachineMemory& machine = *records.controllerMemory->m_StateMachineMemory.Get()[0].Get();
    EXPECT_TRUE(machine.m_InTransition);
    EXPECT_EQ(machine.m_NextStateIndex, 1u);

    // The transition completes after its duration and consumes the trigger in that step.
    for (int frame = 0; frame < 4; ++frame)
        EvaluateController(*avatar.constant, *records.input, *records.output, *records.memory,
                           *records.workspace, &fixture.constant, &fixture.clipSet);
    // Even counted from the end of the first step, four more steps of 0.1 s make 0.4 s, which is
    // past the 0.25 s duration. State 1 has no transitions, so it stays current.
    EXPECT_FALSE(machine.m_InTransition);
    EXPECT_EQ(machine.m_CurrentStateIndex, 1u);
    EXPECT_FALSE(bools[fixture.Slot(kStepTrigger)]);
    // A bool no transition consumed keeps its value.
    EXPECT_TRUE(bools[fixture.Slot(kStepFlag)]);
}

TEST(ControllerEvaluation, TheAvatarMovesByTheRootMotionInHumanUnits)
{
    CountedAllocator memory;
    for (AvatarKind kind : {AvatarKind::GenericWithRootMotion, AvatarKind::Human})
    {
        TestAvatar avatar(kind, memory.allocator);
        const float scale = kind == AvatarKind::Human ? 1.5f : 1.0f;
        if (kind == AvatarKind::Human)
            avatar.humanoid->human->m_Scale = scale;
        AvatarOutput* output = CreateAvatarOutput(*avatar.constant, true, memory.allocator);
        AvatarMemory* avatarMemory = CreateAvatarMemory(*avatar.constant, memory.allocator);
        AvatarInput* input = CreateAvatarInput(*avatar.constant, memory.allocator);
        // Turned a quarter about y, scaled by 2: a step of +1 z goes 2 × scale along +x.
        avatarMemory->m_AvatarX.q = AxisRotation(0, 1, 0, float(M_PI) / 2);
        avatarMemory->m_AvatarX.s = {2, 2, 2, 1};
        output->m_Motion->m_DX.t = {0, 0, 1, 0};
        output->m_Motion->m_DX.q = AxisRotation(0, 1, 0, float(M_PI) / 2);
        output->m_Motion->m_DX.s = {0.5f, 0.5f, 0.5f, 1};
        UpdateAvatarX(*avatar.constant, *input, *output, *avatarMemory);
        // The step is taken with the rotation and scale from before the update: 1 × 2 = 2 along x
        // for the generic avatar, 1 × 2 × 1.5 = 3 for the human. With the updated half turn it
        // would point along -z instead.
        EXPECT_TRUE(Near4(avatarMemory->m_AvatarX.t, math::float4{2 * scale, 0, 0, 0}, 1e-5f));
        EXPECT_TRUE(SameRotation(avatarMemory->m_AvatarX.q, AxisRotation(0, 1, 0, float(M_PI)), 1e-5f));
        // The motion's scale multiplies the avatar's: 2 × 0.5 = 1.
        EXPECT_TRUE(Near4(avatarMemory->m_AvatarX.s, math::float4{1, 1, 1, 1}, 1e-6f));
        DestroyAvatarInput(input, memory.allocator);
        DestroyAvatarMemory(avatarMemory, memory.allocator);
        DestroyAvatarOutput(output, memory.allocator);
    }
}

TEST(ControllerEvaluation, ClipCurvesBecomeValuesAndBadIntegerSelectorsTheDefault)
{
    CountedAllocator memory;
    // One position, one quaternion, one scale, two floats and five ints. The index arrays below
    // hold one entry for each value of their type, in this order.
    const uint32_t types[] = {ValueTypePosition, ValueTypeQuaternion, ValueTypeScale, ValueTypeFloat,
                              ValueTypeFloat,    ValueTypeInt,        ValueTypeInt,   ValueTypeInt,
                              ValueTypeInt,      ValueTypeInt};
    ValueArrayConstant* constant = CreateValueArrayConstantFromTypes(types, 10, memory.allocator);
    ValueArray* defaults = CreateValueArray(*constant, memory.allocator);
    ValueArray* values = CreateValueArray(*constant, memory.allocator);
    ValueArrayMask* mask = CreateValueArrayMask(*constant, memory.allocator);
    // -7 appears nowhere in the reference table, so an int that fell back to its default cannot be
    // mistaken for one that was looked up.
    for (uint32_t i = 0; i < defaults->m_IntCount; ++i)
        defaults->m_IntValues.Get()[i] = -7;
    defaults->m_FloatValues.Get()[1] = 42.0f;

    // Curves: position 0-2, quaternion 3-6, scale 7-9, float 10, then int selectors.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ClipOutput output;
    float curves[] = {1, 2, 3, 0, 0, 0.6f, 0.8f, 4, 5, 6, 9.5f, 1.0f, -1.0f, nan, 2.0f, 0.0f};
    // 3 + 4 + 3 + 1 + 5 = 16 curves; the count has to match the array.
    output.m_ValueCount = 16;
    output.m_Values.Set(curves);
    // An entry names the first curve of its value: a position or scale reads three in a row from
    // there, a rotation four. The second float has no curve.
    uint16_t positions[] = {0}, rotations[] = {3}, scales[] = {7}, floats[] = {10, kNoClipCurve};
    uint16_t ints[] = {11, 12, 13, 14, 15};
    // Two references, 8 bytes apart: their first words are 100 and 200.
    const int32_t table[] = {100, 0, 200, 0};
    ControllerClipRecord clip;
    clip.m_PositionIndices = positions;
    clip.m_RotationIndices = rotations;
    clip.m_ScaleIndices = scales;
    clip.m_FloatIndices = floats;
    clip.m_IntegerIndices = ints;
    clip.m_ObjectReferences = reinterpret_cast<const PPtr<Object>*>(table);
    clip.m_ObjectReferenceCount = 2;
    // With entries 8 bytes apart, selector 1 reads the word at byte 8, which is table[2] = 200,
    // and selector 0 reads table[0] = 100.
    ClipOutputToValueArray(*defaults, clip, output, 8, *values, *mask);

    EXPECT_TRUE(Near4(values->m_PositionValues.Get()[0], math::float4{1, 2, 3, 0}, 0));
    EXPECT_TRUE(Near4(values->m_QuaternionValues.Get()[0], math::float4{0, 0, 0.6f, 0.8f}, 0));
    // Three curves fill a four-part value, and the last part depends on the type: 1 for a scale, 0
    // for the position above.
    EXPECT_TRUE(Near4(values->m_ScaleValues.Get()[0], math::float4{4, 5, 6, 1}, 0));
    EXPECT_EQ(values->m_FloatValues.Get()[0], 9.5f);
    // A value without a curve is still written, from the defaults; only the mask tells that the
    // clip did not drive it.
    EXPECT_EQ(values->m_FloatValues.Get()[1], 42.0f);
    EXPECT_FALSE(mask->m_FloatValues.Get()[1]);
    // Selectors 1, -1, NaN, 2 (past the two entries), 0.
    const int32_t expected[] = {200, -7, -7, -7, 100};
    const bool bound[] = {true, false, false, false, true};
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(values->m_IntValues.Get()[i], expected[i]) << i;
        EXPECT_EQ(mask->m_IntValues.Get()[i], bound[i]) << i;
    }
    DestroyValueArrayMask(mask, memory.allocator);
    DestroyValueArray(values, memory.allocator);
    DestroyValueArray(defaults, memory.allocator);
    DestroyValueArrayConstant(constant, memory.allocator);
}

TEST(ControllerEvaluation, NothingIsAllocatedWhileEvaluating)
{
    CountedAllocator memory;
    TestAvatar avatar(AvatarKind::Human, memory.allocator);
    ControllerFixture fixture(TriggeredRun());
    RuntimeRecords records(*avatar.constant, fixture, memory.allocator);
    records.input->m_DeltaTime = 1.0f / 60;
    records.input->m_StabilizeFeet = true;
    bool* bools = records.controllerMemory->m_Values->m_BoolValues.Get();
    // Taken once the fixture and records exist, so the comparison at the end covers the loop
    // alone.
    const int32_t allocations = memory.counter.GetAllocations();
    for (int frame = 0; frame < 100; ++frame)
    {
        // True on frames 0, 30, 60 and 90 and false on the rest. At 1/60 s a frame, the 0.25 s
        // transition spreads over about 15 frames, so the loop passes through both blending and
        // steady frames.
        bools[fixture.Slot(kStepTrigger)] = frame % 30 == 0;
        EvaluateController(*avatar.constant, *records.input, *records.output, *records.memory,
                           *records.workspace, &fixture.constant, &fixture.clipSet);
        UpdateAvatarX(*avatar.constant, *records.input, *records.output, *records.memory);
        StabilizeFoot(true, *avatar.constant, *records.input, *records.memory, *records.workspace,
                      *records.output);
        // The caller ends the first evaluation; frames 1 to 99 then run as continuations of an
        // earlier frame.
        records.memory->m_FirstEval = false;
    }
    EXPECT_EQ(memory.counter.GetAllocations(), allocations);
}

TEST(ControllerEvaluation, TheFeetPivotSitsBetweenTheFeetByTheirSpeeds)
{
    struct Case
    {
        float left, right, weight;
    };
    // The weights follow (left + 0.25) / (left + right + 0.5): 0.25 / 0.5 = 0.5 with both feet
    // still, 1.25 / 1.5 when the left moves at 1. The added constants keep the divisor above zero
    // for still feet.
    const Case cases[] = {{0, 0, 0.5f}, {1.0f, 0, 1.25f / 1.5f}, {0, 100.0f, 0.25f / 100.5f}};
    CountedAllocator memory;
    TestAvatar avatar(AvatarKind::Human, memory.allocator);
    for (const Case& c : cases)
    {
        // New records for each case, so that it begins as a first evaluation with no pivot carried
        // over.
        AvatarInput* input = CreateAvatarInput(*avatar.constant, memory.allocator);
        AvatarMemory* avatarMemory = CreateAvatarMemory(*avatar.constant, memory.allocator);
        AvatarWorkspace* workspace = CreateAvatarWorkspace(*avatar.constant, memory.allocator);
        AvatarOutput* output = CreateAvatarOutput(*avatar.constant, true, memory.allocator);
        workspace->m_LeftFootSpeedT = c.left;
        workspace->m_RightFootSpeedT = c.right;
        output->m_HumanPoseB->m_GoalArray.data[0].m_X.t = {1, 0, 0, 0};
        output->m_HumanPoseB->m_GoalArray.data[1].m_X.t = {-1, 0, 0, 0};
        output->m_Motion->m_DX.t = {0, 0, 0.5f, 0};
        UpdateFeetPivot(*avatar.constant, *input, *output, *avatarMemory, *workspace);
        EXPECT_NEAR(avatarMemory->m_PivotWeight, c.weight, 1e-6f);
        // Weight 0 is the left foot at x = 1 and weight 1 the right foot at x = -1, so the pivot
        // leans to the slower foot: a weight of 1.25 / 1.5 gives x = -0.667.
        EXPECT_NEAR(avatarMemory->m_Pivot.x, 1.0f - 2.0f * c.weight, 1e-6f);
        // On the first evaluation the motion is not moved; the avatar xform follows it, in
        // units of the human's scale.
        const float scale = avatar.humanoid->human->m_Scale;
        EXPECT_TRUE(Near4(output->m_Motion->m_DX.t, math::float4{0, 0, 0.5f, 0}, 0));
        EXPECT_TRUE(Near4(workspace->m_AvatarX.t, math::float4{0, 0, 0.5f * scale, 0}, 1e-6f));

        // Next frame, the feet stood where they were: the pivot has moved by the pivot's own
        // travel relative to the previous feet (here +0.5 x of them), which moves the motion.
        avatarMemory->m_FirstEval = false;
        output->m_Motion->m_PrevLeftFootX.t = {0.5f, 0, 0, 0};
        output->m_Motion->m_PrevRightFootX.t = {-1.5f, 0, 0, 0};
        // Cleared so that what the next call leaves here is the pivot's correction alone.
        output->m_Motion->m_DX.t = {0, 0, 0, 0};
        // Read before the call, which updates the same memory.
        const float pivotX = avatarMemory->m_Pivot.x;
        const float previousX = 0.5f + (-2.0f) * avatarMemory->m_PivotWeight;
        UpdateFeetPivot(*avatar.constant, *input, *output, *avatarMemory, *workspace);
        // The weight cancels out: (1 - 2w) - (0.5 - 2w) = 0.5 for all three cases.
        EXPECT_NEAR(output->m_Motion->m_DX.t.x, pivotX - previousX, 1e-6f);
        EXPECT_EQ(output->m_Motion->m_DX.t.y, 0.0f);
        DestroyAvatarOutput(output, memory.allocator);
        DestroyAvatarWorkspace(workspace, memory.allocator);
        DestroyAvatarMemory(avatarMemory, memory.allocator);
        DestroyAvatarInput(input, memory.allocator);
    }
}
