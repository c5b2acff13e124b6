/*
 * Runs a full animation pipeline frame by frame on small fixture controllers and clips, then reads
 * the results from the records it shares between its stages. The input record carries the frame
 * time and switches, the memory record carries state from one step to the next, and the workspace
 * and output records show what a step computed. A test describes a controller, hands it to a
 * Pipeline with its clips, sets parameters, steps, and compares. The last test leaves the pipeline
 * out and calls the root motion bone conversion directly on hand-made values.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/EvaluationPipelineRig.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/BodyFrame.h"
#include "Runtime/Animation/kinetra/MuscleSpace.h"
#include "Runtime/Animation/kinetra/RootMotionBone.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

namespace
{
// One NaN or infinite component is enough to fail, so a bad w in a rotation is caught as well as a
// bad position.
bool Finite(const math::float4& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

bool Finite(const math::xform& x)
{
    return Finite(x.t) && Finite(x.q) && Finite(x.s);
}

// Every transform, value and pose the pipeline wrote.
void ExpectAllFinite(const Pipeline& p, const char* what)
{
    const AvatarOutput& out = *p.records.output;
    for (uint32_t i = 0; i < out.m_Values->m_FloatCount; ++i)
        EXPECT_TRUE(std::isfinite(out.m_Values->m_FloatValues.Get()[i])) << what;
    // The avatar's transform is carried from step to step, so a bad value from an early frame
    // would still show here at the end.
    EXPECT_TRUE(Finite(p.records.memory->m_AvatarX)) << what;
    // Motion and human pose are optional outputs, so their absence is accepted and not counted as
    // a failure.
    if (out.m_Motion != nullptr)
    {
        for (const math::xform* x :
             {&out.m_Motion->m_DX, &out.m_Motion->m_MotionX, &out.m_Motion->m_PrevRootX})
            EXPECT_TRUE(Finite(*x)) << what;
    }
    if (out.m_HumanPoseB != nullptr)
    {
        EXPECT_TRUE(Finite(out.m_HumanPoseB->m_RootX)) << what;
        for (int32_t g = 0; g < HumanPose::kGoalCount; ++g)
            EXPECT_TRUE(Finite(out.m_HumanPoseB->m_GoalArray.data[g].m_X)) << what << " goal " << g;
        for (int32_t d = 0; d < HumanPose::kDoFCount; ++d)
            EXPECT_TRUE(std::isfinite(out.m_HumanPoseB->m_DoFArray.data[d])) << what;
        // The node count comes from the skeleton pose itself, and the node number in the message
        // tells which joint broke.
        for (uint32_t n = 0; n < out.m_SkeletonPose->m_Count; ++n)
            EXPECT_TRUE(Finite(out.m_SkeletonPose->m_X.Get()[n])) << what << " node " << n;
    }
}
} // namespace

TEST(EvaluationPipeline, AGenericBlendMovesTheRootAndATriggerLeadsToTheNextState)
{
    // The allocator is declared before the pipeline so that it is destroyed after it and can still
    // take the pipeline's memory back.
    CountedAllocator memory;
    Pipeline p(memory.allocator, AvatarKind::GenericWithRootMotion, BlendThenGo(),
               {MovingClip(0), MovingClip(10), MovingClip(20)});
    // The first state blends the clips holding 0 and 10 in equal parts, so value 0 becomes 0.5 * 0
    // + 0.5 * 10 = 5.
    p.Step();
    EXPECT_NEAR(p.Value(0), 5.0f, 1e-5f);
    // An unbound value takes its default.
    EXPECT_EQ(p.Value(1), 42.0f);
    // One evaluation for each of the two blended clips. The clip holding 20 belongs to the next
    // state and is not sampled yet.
    EXPECT_EQ(p.records.workspace->m_ControllerWorkspace->m_ClipEvaluationCount, 2u);
    // Counting starts at 1 because one step was already taken, which makes 120 steps in all. The
    // root then stands at z = 2, or 2 / 120 of a unit for each step.
    for (int frame = 1; frame < 120; ++frame)
        p.Step();
    EXPECT_NEAR(p.records.memory->m_AvatarX.t.z, 2.0f, 1e-4f);

    p.Set(kPipelineGo, 1);
    p.Step();
    // The reference is kept across the later steps, so the machine's memory has to be updated in
    // place and not replaced.
    const StateMachineMemory& machine = *p.records.controllerMemory->m_StateMachineMemory.Get()[0].Get();
    EXPECT_TRUE(machine.m_InTransition);
    // One step into the transition the value is a mix of 5 from the old state and 20 from the new
    // one, so it must lie strictly between them.
    EXPECT_GT(p.Value(0), 5.0f);
    EXPECT_LT(p.Value(0), 20.0f);
    for (int frame = 0; frame < 15; ++frame)
        p.Step();
    EXPECT_FALSE(machine.m_InTransition);
    EXPECT_EQ(machine.m_CurrentStateIndex, 1u);
    // Taking the transition uses the trigger up. If it stayed set, it could fire again on a later
    // step.
    EXPECT_FALSE(p.Trigger());
    EXPECT_NEAR(p.Value(0), 20.0f, 1e-5f);
}

TEST(EvaluationPipeline, LayerZeroWithoutClipsResetsTheOutputsAndAMachinelessLayerIsSkipped)
{
    FixtureController description = BlendThenGo();
    // Both layers are left at the fixture's defaults, which run the same state machine. The clip
    // counts of the second pipeline below rely on that.
    description.layers = {FixtureLayer{}, FixtureLayer{}};
    // No clips wired: nothing is sampled on either layer.
    CountedAllocator memory;
    Pipeline p(memory.allocator, AvatarKind::Human, description, {});
    AvatarOutput& out = *p.records.output;
    // The outputs are filled with values that differ from their defaults, so the checks after the
    // step prove that they were reset and not merely left alone.
    out.m_Values->m_FloatValues.Get()[0] = 7.0f;
    out.m_Motion->m_DX.t = {1, 2, 3, 0};
    out.m_HumanPoseA->m_DoFArray.data[3] = 0.5f;
    out.m_HumanPoseB->m_RootX.t = {1, 1, 1, 0};
    p.Step();
    // Value 0 goes from 7 back to its default of 0, while value 1 takes its default of 42. The
    // tolerance of 0 in the checks below demands an exact reset.
    EXPECT_EQ(p.Value(0), 0.0f);
    EXPECT_EQ(p.Value(1), 42.0f);
    EXPECT_TRUE(NearXform(out.m_Motion->m_DX, math::xform(), 0));
    EXPECT_EQ(out.m_HumanPoseA->m_DoFArray.data[3], 0.0f);
    EXPECT_TRUE(Near4(out.m_HumanPoseB->m_RootX.t, math::float4{0, 0, 0, 0}, 0));
    // Still feet.
    EXPECT_EQ(p.records.memory->m_PivotWeight, 0.5f);

    // With clips, the second layer samples too, unless its machine is none.
    Pipeline q(memory.allocator, AvatarKind::GenericWithRootMotion, description,
               {MovingClip(0), MovingClip(10)});
    q.Step();
    // Two layers, each blending two clips, give 2 * 2 = 4 evaluations.
    EXPECT_EQ(q.records.workspace->m_ControllerWorkspace->m_ClipEvaluationCount, 4u);
    // An index of all ones stands for no state machine. It is written into the constant of the
    // running pipeline, and the next step has to pick it up without a rebuild.
    q.fixture.constant.m_LayerArray[1]->m_StateMachineIndex = 0xFFFFFFFFu;
    q.Step();
    const ControllerWorkspace& controller = *q.records.workspace->m_ControllerWorkspace;
    EXPECT_EQ(controller.m_ClipEvaluationCount, 2u);
    // The count alone could hide the wrong layer being dropped, so the two evaluations left must
    // both belong to layer 0.
    for (uint32_t i = 0; i < controller.m_ClipEvaluationCount; ++i)
        EXPECT_EQ(controller.m_ClipEvaluations[i].m_LayerIndex, 0);
}

TEST(EvaluationPipeline, AMuscleClipPosesTheHumanoidAsItsMusclesSay)
{
    CountedAllocator memory;
    Pipeline p(memory.allocator, AvatarKind::Human, OneState(), {MuscleClip(0)});
    for (int frame = 0; frame < 30; ++frame)
        p.Step();
    const AvatarOutput& out = *p.records.output;
    HumanoidAvatar& humanoid = *p.avatar.humanoid;
    const Human& human = *humanoid.human;
    HumanPose muscles;
    // The conversion below gets a copy of the muscles, which keeps the pipeline's own output as it
    // was for the comparison.
    HumanPoseCopy(muscles, *out.m_HumanPoseA);
    // The clip drives the first nine muscles, and each must arrive in the pose with the constant
    // the clip holds.
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_NEAR(muscles.m_DoFArray.data[i], kPipelineMuscle, 1e-6f) << i;

    HumanPose work;
    // The expected skeleton is worked out a second time, straight from the muscles and the
    // avatar's remembered transform, and does not use the skeleton pose the pipeline wrote.
    HumanPoseToSkeletonPose(human, muscles, nullptr, p.records.memory->m_AvatarX, work, *humanoid.local,
                            *humanoid.global);
    SkeletonPose::LocalToGlobal(*human.m_Skeleton.Get(), *humanoid.local, *humanoid.global);
    // The pipeline's pose holds local transforms, so it is brought to global space too before
    // positions are compared. The scratch pose is used because the global one already holds the
    // expected result.
    SkeletonPose::LocalToGlobal(*humanoid.fixture.skeleton, *out.m_SkeletonPose, *humanoid.scratch);
    // Human and avatar skeletons number their nodes differently, and this array leads from a human
    // node to its avatar node. The loop uses its entries unchecked, so each human node after node
    // 0 must have a counterpart.
    const int32_t* toAvatar = p.avatar.constant->m_HumanSkeletonIndexArray.Get();
    for (uint32_t n = 1; n < humanoid.global->m_Count; ++n)
        EXPECT_TRUE(Near4(humanoid.scratch->m_X.Get()[toAvatar[n]].t, humanoid.global->m_X.Get()[n].t, 1e-4f))
            << "node " << n;
    // The body's centre of mass sits at the root the pose carries.
    const math::float4 centre = HumanCenterOfMass(human, *humanoid.scratch);
    // The conversion stored its root in the work pose. Measuring the centre of mass on the
    // pipeline's skeleton ties the two results together.
    EXPECT_TRUE(Near4(centre, work.m_RootX.t, 1e-4f));
}

TEST(EvaluationPipeline, NothingIsAllocatedOverAHundredFrames)
{
    for (AvatarKind kind : {AvatarKind::GenericWithRootMotion, AvatarKind::Human})
    {
        FixtureController description = BlendThenGo();
        // Feet are solved in the second state as well, so that path is covered once the trigger
        // has led there.
        description.stateMachines[0].states[1].ikOnFeet = true;
        CountedAllocator memory;
        Pipeline p(memory.allocator, kind, description, {MuscleClip(0), MuscleClip(10), MuscleClip(20)});
        p.records.input->m_StabilizeFeet = true;
        // The count is taken after the pipeline is built, so setup may allocate freely and just
        // the steps are measured.
        const int32_t allocations = memory.counter.GetAllocations();
        for (int frame = 0; frame < 100; ++frame)
        {
            // The trigger is raised on frames 0, 30, 60 and 90 and lowered on the others, so the
            // hundred frames include transitions and not just steady playback.
            p.Set(kPipelineGo, frame % 30 == 0 ? 1.0f : 0.0f);
            p.Step();
        }
        EXPECT_EQ(memory.counter.GetAllocations(), allocations);
    }
}

TEST(EvaluationPipeline, DegenerateInputsLeaveEveryOutputFinite)
{
    // Each row bends one input away from an otherwise ordinary setup, so a failure points to that
    // input. Both avatar kinds run each row.
    struct Case
    {
        const char* name;
        float clipLength, stateSpeed, deltaTime, rotationW, muscle;
        uint32_t blendParameter;
    };
    const Case cases[] = {
        {"zero quaternions", 1, 1, kPipelineFrame, 0, kPipelineMuscle, kPipelineSpeed},
        {"zero durations", 0, 1, kPipelineFrame, 1, kPipelineMuscle, kPipelineSpeed},
        {"speed 0", 1, 0, kPipelineFrame, 1, kPipelineMuscle, kPipelineSpeed},
        {"time scale 0", 1, 1, 0, 1, kPipelineMuscle, kPipelineSpeed},
        {"straight limbs", 1, 1, kPipelineFrame, 1, 1.0f, kPipelineSpeed},
        {"missing blend parameter", 1, 1, kPipelineFrame, 1, kPipelineMuscle, 0x7777u},
    };
    for (const Case& c : cases)
        for (AvatarKind kind : {AvatarKind::GenericWithRootMotion, AvatarKind::Human})
        {
            FixtureController description = BlendThenGo();
            // Replacing the state discards the transitions it had, so the one to state 1 has to be
            // added again below. Its duration follows the clip length: 0.25 for a length of 1, and
            // 0 in the row with zero durations.
            description.stateMachines[0].states[0] =
                FixtureState::Playing(1, Tree1D(c.blendParameter, {0, 1}, {10, 11}));
            description.stateMachines[0].states[0].transitions.push_back(FixtureTransition::Make(
                1, c.clipLength * 0.25f, {FixtureCondition::Make(ConditionModeIf, kPipelineGo)}));
            description.stateMachines[0].states[1].ikOnFeet = true;
            // This has to come after state 0 is replaced, or the new state would keep the
            // fixture's default speed.
            for (FixtureState& state : description.stateMachines[0].states)
                state.speed = c.stateSpeed;
            for (auto& length : description.clipLengths)
                length.second = c.clipLength;
            std::vector<ClipFixtureBuilder> builders;
            for (float value : {0.0f, 10.0f, 20.0f})
            {
                ClipFixtureBuilder builder = MuscleClip(value);
                // A transform takes three position slots and then four rotation slots, so offset 6
                // is the rotation's w. Setting it to 0 gives the zero quaternion that cannot be
                // normalised.
                builder.ConstantSlot(muscleslot::kMotion + 6, c.rotationW);
                builder.ConstantSlot(muscleslot::kRoot + 6, c.rotationW);
                for (int32_t i = 0; i < 9; ++i)
                    builder.ConstantSlot(muscleslot::kFirstMuscle + i, c.muscle);
                // The clip's own span must agree with the length the controller description states
                // for it.
                builder.Span(0, c.clipLength);
                builders.push_back(builder);
            }
            CountedAllocator memory;
            Pipeline p(memory.allocator, kind, description, builders);
            p.records.input->m_DeltaTime = c.deltaTime;
            p.records.input->m_StabilizeFeet = true;
            for (int frame = 0; frame < 40; ++frame)
            {
                // The trigger is up for the sixth step alone. The steps before it cover the blend,
                // and those after it leave room for the transition and the next state.
                p.Set(kPipelineGo, frame == 5 ? 1.0f : 0.0f);
                p.Step();
            }
            ExpectAllFinite(p, c.name);
        }
}

TEST(EvaluationPipeline, TheRootMotionBoneKeepsItsWorldPlaceUnderTheMovedRoot)
{
    CountedAllocator memory;
    TestAvatar avatar(AvatarKind::GenericWithRootMotion, memory.allocator);
    // The nodes are linked into a chain, with node 1 under node 0 and node 2, the root motion
    // bone, under node 1.
    for (uint32_t i = 1; i < 3; ++i)
        avatar.skeleton->m_Node.Get()[i].m_ParentId = int32_t(i) - 1;
    AvatarWorkspace* workspace = CreateAvatarWorkspace(*avatar.constant, memory.allocator);
    const uint32_t types[] = {ValueTypePosition, ValueTypePosition};
    ValueArrayConstant* constant = CreateValueArrayConstantFromTypes(types, 2, memory.allocator);
    ValueArray* values = CreateValueArray(*constant, memory.allocator);
    // With nothing turned, the bone stands at (0, 1, 0) + (1, 0, 0) = (1, 1, 0). That is the place
    // it has to keep.
    values->m_PositionValues.Get()[0] = {0, 1, 0, 0};
    values->m_PositionValues.Get()[1] = {1, 0, 0, 0};
    // Node 1's and the bone's positions are bound; node 0 and every rotation are not.
    SkeletonTQSMap map[3];
    map[1].m_TIndex = 0;
    map[2].m_TIndex = 1;
    BoundOutput bindings;
    bindings.avatar = avatar.constant;
    bindings.nodeMap = map;
    math::xform motionX;
    // The root moves 5 along z and turns a quarter turn about y, so both the translation and the
    // rotation have to be undone in the bone's position.
    motionX.t = {0, 0, 5, 0};
    motionX.q = AxisRotation(0, 1, 0, float(M_PI) / 2);
    // The values are rewritten in place. The bone's local position should become (5, 0, 1): turned
    // a quarter turn and added to the parent and the root, it gives (1, 1, 0) again.
    RootMotionBoneToMotionSpace(bindings, motionX, *values, *workspace);

    math::xform parent, bone;
    parent.t = values->m_PositionValues.Get()[0];
    bone.t = values->m_PositionValues.Get()[1];
    // The parent's value must not change, as the whole correction belongs to the bone.
    EXPECT_TRUE(Near4(parent.t, math::float4{0, 1, 0, 0}, 0));
    const math::xform world = math::XformMul(math::XformMul(motionX, parent), bone);
    EXPECT_TRUE(Near4(world.t, math::float4{1, 1, 0, 0}, 1e-5f));
    // The values and the workspace came from plain create calls, so they are returned by hand to
    // the allocator that made them.
    DestroyValueArray(values, memory.allocator);
    DestroyValueArrayConstant(constant, memory.allocator);
    DestroyAvatarWorkspace(workspace, memory.allocator);
}
