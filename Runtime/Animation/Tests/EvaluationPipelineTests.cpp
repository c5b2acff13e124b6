#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animation/Testing/ClipFixture.h"
#include "Runtime/Animation/Tests/AnimatorRuntimeTestSupport.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/BodyFrame.h"
#include "Runtime/Animation/kinetra/ControllerEvaluation.h"
#include "Runtime/Animation/kinetra/HumanPoseOps.h"
#include "Runtime/Animation/kinetra/HumanRetarget.h"
#include "Runtime/Animation/kinetra/LayerEvaluation.h"
#include "Runtime/Animation/kinetra/MuscleCurveSlots.h"
#include "Runtime/Animation/kinetra/MuscleSpace.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

namespace
{
constexpr uint32_t kSpeed = 0x61u, kGo = 0x62u;
constexpr float kFrame = 1.0f / 60;

// A looping 1 s clip whose first curve holds value and, unless still, whose motion goes +1 z
// per second.
ClipFixtureBuilder MovingClip(float value, bool still = false)
{
    ClipFixtureBuilder builder;
    builder.Polynomial(-1, 0, 0, 0, value).Polynomial(muscleslot::kMotion + 2, 0, 0, still ? 0.0f : 1.0f, 0);
    builder.ConstantSlot(muscleslot::kMotion, 0).ConstantSlot(muscleslot::kMotion + 1, 0);
    builder.ConstantSlot(muscleslot::kMotion + 6, 1.0f);
    builder.Span(0, 1).Loop();
    math::xform start, stop;
    stop.t = {0, 0, still ? 0.0f : 1.0f, 0};
    builder.MotionStartStop(start, stop);
    return builder;
}

// "Speed" blends clips 10 (value 0) and 11 (value 10) in state 0; "Go" leads in 0.25 s to
// state 1 playing clip 12 (value 20).
FixtureController BlendThenGo()
{
    FixtureController description;
    description.parameters = {FixtureParameter::Make(kSpeed, ValueTypeFloat, 0.5f),
                              FixtureParameter::Make(kGo, ValueTypeTrigger)};
    FixtureStateMachine& machine = description.stateMachines.emplace_back();
    machine.states.push_back(FixtureState::Playing(1, Tree1D(kSpeed, {0, 1}, {10, 11})));
    machine.states.push_back(FixtureState::Playing(2, LeafTree(12)));
    machine.states[0].transitions.push_back(
        FixtureTransition::Make(1, 0.25f, {FixtureCondition::Make(ConditionModeIf, kGo)}));
    description.clipLengths = {{10, 1.0f}, {11, 1.0f}, {12, 1.0f}};
    return description;
}

// The whole pipeline on one avatar and controller: the clip set's first records play the
// given clips, their first curve bound to float value 0.
struct Pipeline
{
    Pipeline(AvatarKind kind, const FixtureController& description, std::vector<ClipFixtureBuilder> builders)
        : avatar(kind, memory.allocator), fixture(description),
          records(*avatar.constant, fixture, memory.allocator)
    {
        // The fixture's layers mask the whole body out; these move all of it.
        for (uint32_t l = 0; l < fixture.constant.m_LayerCount; ++l)
            HumanPoseMaskSetAll(fixture.constant.m_LayerArray[l]->m_BodyMask);
        for (ClipFixtureBuilder& builder : builders)
            clips.push_back(std::make_unique<ClipFixture>(builder));
        ControllerClipSet& set = *records.clipSet;
        for (uint32_t i = 0; i < clips.size() && i < set.m_ClipCount; ++i)
        {
            set.m_Clips[i].m_Clip = clips[i]->muscle;
            set.m_Clips[i].m_ClipIndex = int32_t(i);
            void* map = memory.allocator.Allocate(sizeof(uint16_t) * 4, alignof(uint16_t));
            set.m_Clips[i].m_FloatIndices = static_cast<uint16_t*>(map);
            for (uint32_t v = 0; v < 4; ++v)
                set.m_Clips[i].m_FloatIndices[v] = v == 0 ? 0 : kNoClipCurve;
        }
        DestroyClipOutputs(records.clipOutputs, memory.allocator);
        records.clipOutputs = CreateClipOutputs(set, false, memory.allocator);
        defaults = CreateValueArray(*records.evaluationValues, memory.allocator);
        defaults->m_FloatValues.Get()[1] = 42.0f;
        bindings.valueConstant = records.evaluationValues;
        bindings.values = defaults;
        bindings.avatar = avatar.constant;
        bindings.controller = &fixture.constant;
        bindings.clipSet = records.clipSet;
        records.input->m_DeltaTime = kFrame;
        Set(kSpeed, 0.5f);
    }
    ~Pipeline() { DestroyValueArray(defaults, memory.allocator); }

    void Set(uint32_t id, float value)
    {
        ValueArray& values = *records.controllerMemory->m_Values.Get();
        const uint32_t slot = fixture.Slot(id);
        if (id == kGo)
            values.m_BoolValues.Get()[slot] = value != 0.0f;
        else
            values.m_FloatValues.Get()[slot] = value;
    }
    bool Trigger() const { return records.controllerMemory->m_Values->m_BoolValues.Get()[fixture.Slot(kGo)]; }
    float Value(uint32_t i) const { return records.output->m_Values->m_FloatValues.Get()[i]; }

    void Step()
    {
        const AvatarConstant& a = *avatar.constant;
        AvatarInput& in = *records.input;
        AvatarOutput& out = *records.output;
        AvatarMemory& mem = *records.memory;
        AvatarWorkspace& work = *records.workspace;
        EvaluateController(a, in, out, mem, work, &fixture.constant, records.clipSet);
        EvaluateLayers(bindings, in, out, mem, work, *records.clipOutputs);
        UpdateAvatarX(a, in, out, mem);
        RetargetHumanPose(a, in, out, mem, work, &fixture.constant);
        ApplyIKGoals(a, in, out, mem, work, &fixture.constant);
        WriteSkeletonPoseOutput(a, in, out, mem, work, &fixture.constant);
        mem.m_FirstEval = false;
    }

    CountedAllocator memory;
    TestAvatar avatar;
    ControllerFixture fixture;
    RuntimeRecords records;
    std::vector<std::unique_ptr<ClipFixture>> clips;
    ValueArray* defaults = nullptr;
    BoundOutput bindings;
};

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
    EXPECT_TRUE(Finite(p.records.memory->m_AvatarX)) << what;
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
        for (uint32_t n = 0; n < out.m_SkeletonPose->m_Count; ++n)
            EXPECT_TRUE(Finite(out.m_SkeletonPose->m_X.Get()[n])) << what << " node " << n;
    }
}
} // namespace

TEST(EvaluationPipeline, AGenericBlendMovesTheRootAndATriggerLeadsToTheNextState)
{
    Pipeline p(AvatarKind::GenericWithRootMotion, BlendThenGo(),
               {MovingClip(0), MovingClip(10), MovingClip(20)});
    p.Step();
    EXPECT_NEAR(p.Value(0), 5.0f, 1e-5f);
    // An unbound value takes its default.
    EXPECT_EQ(p.Value(1), 42.0f);
    EXPECT_EQ(p.records.workspace->m_ControllerWorkspace->m_ClipEvaluationCount, 2u);
    for (int frame = 1; frame < 120; ++frame)
        p.Step();
    EXPECT_NEAR(p.records.memory->m_AvatarX.t.z, 2.0f, 1e-4f);

    p.Set(kGo, 1);
    p.Step();
    const StateMachineMemory& machine = *p.records.controllerMemory->m_StateMachineMemory.Get()[0].Get();
    EXPECT_TRUE(machine.m_InTransition);
    EXPECT_GT(p.Value(0), 5.0f);
    EXPECT_LT(p.Value(0), 20.0f);
    for (int frame = 0; frame < 15; ++frame)
        p.Step();
    EXPECT_FALSE(machine.m_InTransition);
    EXPECT_EQ(machine.m_CurrentStateIndex, 1u);
    EXPECT_FALSE(p.Trigger());
    EXPECT_NEAR(p.Value(0), 20.0f, 1e-5f);
}

TEST(EvaluationPipeline, LayerZeroWithoutClipsResetsTheOutputsAndAMachinelessLayerIsSkipped)
{
    FixtureController description = BlendThenGo();
    description.layers = {FixtureLayer{}, FixtureLayer{}};
    // No clips wired: nothing is sampled on either layer.
    Pipeline p(AvatarKind::Human, description, {});
    AvatarOutput& out = *p.records.output;
    out.m_Values->m_FloatValues.Get()[0] = 7.0f;
    out.m_Motion->m_DX.t = {1, 2, 3, 0};
    out.m_HumanPoseA->m_DoFArray.data[3] = 0.5f;
    out.m_HumanPoseB->m_RootX.t = {1, 1, 1, 0};
    p.Step();
    EXPECT_EQ(p.Value(0), 0.0f);
    EXPECT_EQ(p.Value(1), 42.0f);
    EXPECT_TRUE(NearXform(out.m_Motion->m_DX, math::xform(), 0));
    EXPECT_EQ(out.m_HumanPoseA->m_DoFArray.data[3], 0.0f);
    EXPECT_TRUE(Near4(out.m_HumanPoseB->m_RootX.t, math::float4{0, 0, 0, 0}, 0));
    // Still feet.
    EXPECT_EQ(p.records.memory->m_PivotWeight, 0.5f);

    // With clips, the second layer samples too, unless its machine is none.
    Pipeline q(AvatarKind::GenericWithRootMotion, description, {MovingClip(0), MovingClip(10)});
    q.Step();
    EXPECT_EQ(q.records.workspace->m_ControllerWorkspace->m_ClipEvaluationCount, 4u);
    q.fixture.constant.m_LayerArray[1]->m_StateMachineIndex = 0xFFFFFFFFu;
    q.Step();
    const ControllerWorkspace& controller = *q.records.workspace->m_ControllerWorkspace;
    EXPECT_EQ(controller.m_ClipEvaluationCount, 2u);
    for (uint32_t i = 0; i < controller.m_ClipEvaluationCount; ++i)
        EXPECT_EQ(controller.m_ClipEvaluations[i].m_LayerIndex, 0);
}

namespace
{
constexpr float kMuscle = 0.3f;

// MovingClip on a humanoid: the body root held at (0, 1, 0) and the first muscles at kMuscle.
ClipFixtureBuilder MuscleClip(float value, bool still = false)
{
    ClipFixtureBuilder builder = MovingClip(value, still);
    const float root[] = {0, 1, 0, 0, 0, 0, 1};
    for (int32_t i = 0; i < 7; ++i)
        builder.ConstantSlot(muscleslot::kRoot + i, root[i]);
    for (int32_t i = 0; i < 9; ++i)
        builder.ConstantSlot(muscleslot::kFirstMuscle + i, kMuscle);
    return builder;
}

FixtureController OneState(bool ikOnFeet = false)
{
    FixtureController description;
    description.parameters = {FixtureParameter::Make(kSpeed, ValueTypeFloat, 0.5f),
                              FixtureParameter::Make(kGo, ValueTypeTrigger)};
    FixtureStateMachine& machine = description.stateMachines.emplace_back();
    machine.states.push_back(FixtureState::Playing(1, LeafTree(10)));
    machine.states[0].ikOnFeet = ikOnFeet;
    description.clipLengths = {{10, 1.0f}};
    return description;
}
} // namespace

TEST(EvaluationPipeline, AMuscleClipPosesTheHumanoidAsItsMusclesSay)
{
    Pipeline p(AvatarKind::Human, OneState(), {MuscleClip(0)});
    for (int frame = 0; frame < 30; ++frame)
        p.Step();
    const AvatarOutput& out = *p.records.output;
    HumanoidAvatar& humanoid = *p.avatar.humanoid;
    const Human& human = *humanoid.human;
    HumanPose muscles;
    HumanPoseCopy(muscles, *out.m_HumanPoseA);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_NEAR(muscles.m_DoFArray.data[i], kMuscle, 1e-6f) << i;

    HumanPose work;
    HumanPoseToSkeletonPose(human, muscles, nullptr, p.records.memory->m_AvatarX, work, *humanoid.local,
                            *humanoid.global);
    SkeletonPose::LocalToGlobal(*human.m_Skeleton.Get(), *humanoid.local, *humanoid.global);
    SkeletonPose::LocalToGlobal(*humanoid.fixture.skeleton, *out.m_SkeletonPose, *humanoid.scratch);
    const int32_t* toAvatar = p.avatar.constant->m_HumanSkeletonIndexArray.Get();
    for (uint32_t n = 1; n < humanoid.global->m_Count; ++n)
        EXPECT_TRUE(Near4(humanoid.scratch->m_X.Get()[toAvatar[n]].t, humanoid.global->m_X.Get()[n].t, 1e-4f))
            << "node " << n;
    // The body's centre of mass sits at the root the pose carries.
    const math::float4 centre = HumanCenterOfMass(human, *humanoid.scratch);
    EXPECT_TRUE(Near4(centre, work.m_RootX.t, 1e-4f));
}

TEST(EvaluationPipeline, NothingIsAllocatedOverAHundredFrames)
{
    for (AvatarKind kind : {AvatarKind::GenericWithRootMotion, AvatarKind::Human})
    {
        FixtureController description = BlendThenGo();
        description.stateMachines[0].states[1].ikOnFeet = true;
        Pipeline p(kind, description, {MuscleClip(0), MuscleClip(10), MuscleClip(20)});
        p.records.input->m_StabilizeFeet = true;
        const int32_t allocations = p.memory.counter.GetAllocations();
        for (int frame = 0; frame < 100; ++frame)
        {
            p.Set(kGo, frame % 30 == 0 ? 1.0f : 0.0f);
            p.Step();
        }
        EXPECT_EQ(p.memory.counter.GetAllocations(), allocations);
    }
}

TEST(EvaluationPipeline, DegenerateInputsLeaveEveryOutputFinite)
{
    struct Case
    {
        const char* name;
        float clipLength, stateSpeed, deltaTime, rotationW, muscle;
        uint32_t blendParameter;
    };
    const Case cases[] = {
        {"zero quaternions", 1, 1, kFrame, 0, kMuscle, kSpeed},
        {"zero durations", 0, 1, kFrame, 1, kMuscle, kSpeed},
        {"speed 0", 1, 0, kFrame, 1, kMuscle, kSpeed},
        {"time scale 0", 1, 1, 0, 1, kMuscle, kSpeed},
        {"straight limbs", 1, 1, kFrame, 1, 1.0f, kSpeed},
        {"missing blend parameter", 1, 1, kFrame, 1, kMuscle, 0x7777u},
    };
    for (const Case& c : cases)
        for (AvatarKind kind : {AvatarKind::GenericWithRootMotion, AvatarKind::Human})
        {
            FixtureController description = BlendThenGo();
            description.stateMachines[0].states[0] =
                FixtureState::Playing(1, Tree1D(c.blendParameter, {0, 1}, {10, 11}));
            description.stateMachines[0].states[0].transitions.push_back(FixtureTransition::Make(
                1, c.clipLength * 0.25f, {FixtureCondition::Make(ConditionModeIf, kGo)}));
            description.stateMachines[0].states[1].ikOnFeet = true;
            for (FixtureState& state : description.stateMachines[0].states)
                state.speed = c.stateSpeed;
            for (auto& length : description.clipLengths)
                length.second = c.clipLength;
            std::vector<ClipFixtureBuilder> builders;
            for (float value : {0.0f, 10.0f, 20.0f})
            {
                ClipFixtureBuilder builder = MuscleClip(value);
                builder.ConstantSlot(muscleslot::kMotion + 6, c.rotationW);
                builder.ConstantSlot(muscleslot::kRoot + 6, c.rotationW);
                for (int32_t i = 0; i < 9; ++i)
                    builder.ConstantSlot(muscleslot::kFirstMuscle + i, c.muscle);
                builder.Span(0, c.clipLength);
                builders.push_back(builder);
            }
            Pipeline p(kind, description, builders);
            p.records.input->m_DeltaTime = c.deltaTime;
            p.records.input->m_StabilizeFeet = true;
            for (int frame = 0; frame < 40; ++frame)
            {
                p.Set(kGo, frame == 5 ? 1.0f : 0.0f);
                p.Step();
            }
            ExpectAllFinite(p, c.name);
        }
}
