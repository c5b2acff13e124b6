// The animator runtime's per-frame kernels against the plainest loops doing the same
// arithmetic: the pose's local-to-global pass against the same composition over a straight
// array (no parent indirection), the value array blend against a weighted sum of the same
// floats, and the human pose blend of four poses against an SSE weighted sum of their 92
// muscle and finger values and 5 xforms. BM_*Ratio time both sides alternately and report
// kernel / reference.
//
// Clip sampling, items are curves: BM_DenseClip steps 500 dense curves between two rows at
// 60 Hz beside BM_RowCopy, a copy of the same two rows; BM_DenseClipRatio reports the dense
// kernel's bytes per second (two rows read, one written) over the copy's (two read, two
// written), goal >= 0.5. BM_StreamedForward plays 500 streamed curves keyed at 30 Hz forward
// at 60 Hz (every other sample reads a frame of 500 keys); BM_StreamedForwardRatio reports
// its time over the dense kernel's, goal <= 2.
//
// Controllers: BM_StateMachineStep steps one layer of 8 states of 3 transitions each, none
// firing, beside BM_ConditionScan, the bare loop over the same conditions (each parameter
// found by ID and compared); BM_StateMachineStepRatio reports step / scan, goal <= 2.
// BM_BlendTree2D evaluates a freeform directional tree of 8 children beside
// BM_FreeformWeights, its weight function alone; BM_BlendTree2DRatio, goal <= 1.5.
//
// Humanoids, on the set-up humanoid test skeleton (55 nodes, the argument): BM_Retarget turns
// a human pose into the skeleton pose and distributes the limbs' twist, beside
// BM_LocalToGlobal/55 on the same skeleton; BM_RetargetRatio, goal <= 12. BM_IKPass solves
// the four goals and the look-at on the retargeted pose (restoring its local and global
// poses first, two copies of 55 xforms); BM_IKPassRatio reports it over BM_Retarget, goal <= 2.
//
// One animator's frame: BM_EvaluateGeneric (1 layer, a 1D blend of two clips of 60 bound
// curves with root motion) beside BM_KernelsOnly (the two clips' curves and gathers and the
// value blend), BM_EvaluateGenericRatio, goal <= 1.5; BM_EvaluateHumanoid3L (3 layers of
// muscle clips, feet IK) beside BM_HumanKernelsOnly (the clip evaluations, the pose blends,
// the retarget and the IK pass), BM_EvaluateHumanoid3LRatio, goal <= 1.5.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/Animation/Testing/ClipFixture.h"
#include "Runtime/Animation/Testing/ControllerFixture.h"
#include "Runtime/Animation/Testing/EvaluationPipelineRig.h"
#include "Runtime/Animation/Testing/HumanoidAvatar.h"
#include "Runtime/Animation/kinetra/BlendTree.h"
#include "Runtime/Animation/kinetra/ClipCurves.h"
#include "Runtime/Animation/kinetra/HumanClipEvaluation.h"
#include "Runtime/Animation/kinetra/HumanIK.h"
#include "Runtime/Animation/kinetra/HumanPoseOps.h"
#include "Runtime/Animation/kinetra/HumanTwist.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/MuscleSpace.h"
#include "Runtime/Animation/kinetra/Skeleton.h"
#include "Runtime/Animation/kinetra/StateMachine.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

using math::float4;
using math::xform;

namespace
{
zarvik::memory::ZarvikAllocator g_Allocator(kMemAnimation);

struct Pose
{
    explicit Pose(uint32_t count)
    {
        skeleton = Skeleton::Create(count, 0, g_Allocator);
        local = SkeletonPose::Create(*skeleton, g_Allocator);
        global = SkeletonPose::Create(*skeleton, g_Allocator);
        for (uint32_t i = 0; i < count; ++i)
        {
            // One chain, so that both sides have the same dependencies.
            skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
            local->m_X[i].t = {0.1f * i, 0.5f, -0.25f, 0};
            local->m_X[i].q = math::normalise(float4{0.05f * (i % 7), 0.1f, -0.2f, 1});
            local->m_X[i].s = {1.01f, 0.99f, 1.0f, 1};
        }
        straight.assign(local->m_X.Get(), local->m_X.Get() + count);
        straightOut.resize(count);
    }
    ~Pose()
    {
        SkeletonPose::Destroy(global, g_Allocator);
        SkeletonPose::Destroy(local, g_Allocator);
        Skeleton::Destroy(skeleton, g_Allocator);
    }
    void Kernel() { SkeletonPose::LocalToGlobal(*skeleton, *local, *global); }
    // Each xform composed onto its predecessor: the same work without the parent lookup.
    void Reference()
    {
        straightOut[0] = straight[0];
        for (size_t i = 1; i < straight.size(); ++i)
            straightOut[i] = math::XformMul(straightOut[i - 1], straight[i]);
    }

    Skeleton* skeleton;
    SkeletonPose* local;
    SkeletonPose* global;
    std::vector<xform> straight;
    std::vector<xform> straightOut;
};

constexpr int kInputs = 4;

struct Values
{
    explicit Values(uint32_t count)
    {
        constant = CreateValueArrayConstant(ValueTypeFloat, count, g_Allocator);
        mask = CreateValueArrayMask(*constant, g_Allocator);
        SetValueArrayMask(*mask, true);
        out = CreateValueArray(*constant, g_Allocator);
        for (int k = 0; k < kInputs; ++k)
        {
            inputs[k] = CreateValueArray(*constant, g_Allocator);
            plain[k].resize(count);
            for (uint32_t i = 0; i < count; ++i)
                plain[k][i] = inputs[k]->m_FloatValues[i] = 0.01f * i + k;
        }
        plainOut.resize(count);
    }
    ~Values()
    {
        for (ValueArray* input : inputs)
            DestroyValueArray(input, g_Allocator);
        DestroyValueArray(out, g_Allocator);
        DestroyValueArrayMask(mask, g_Allocator);
        DestroyValueArrayConstant(constant, g_Allocator);
    }
    void Kernel() { ValueArrayBlend(nullptr, *out, inputs, weights, kInputs, *mask); }
    void Reference()
    {
        for (size_t i = 0; i < plainOut.size(); ++i)
        {
            float sum = 0.0f;
            for (int k = 0; k < kInputs; ++k)
                sum += weights[k] * plain[k][i];
            plainOut[i] = sum;
        }
    }

    ValueArrayConstant* constant;
    ValueArrayMask* mask;
    ValueArray* out;
    ValueArray* inputs[kInputs];
    const float weights[kInputs] = {0.1f, 0.2f, 0.3f, 0.4f};
    std::vector<float> plain[kInputs];
    std::vector<float> plainOut;
};

// Poses as blend trees give them: every part distinct, unit scales.
struct Poses
{
    // The pose's values and xforms as plain lanes: 92 values padded to 96, then 5 xforms.
    static constexpr int kValueLanes = 96 / 4;
    static constexpr int kXformLanes = 5 * 3;
    struct alignas(16) Flat
    {
        float4 lanes[kValueLanes + kXformLanes];
    };

    explicit Poses(uint32_t count) : count(count), pointers(count), weights(count), flat(count)
    {
        poses.resize(count);
        for (uint32_t p = 0; p < count; ++p)
        {
            HumanPose& pose = poses[p];
            for (int32_t i = 0; i < HumanPose::kDoFCount; ++i)
                pose.m_DoFArray[i] = 0.01f * i - 0.1f * p;
            for (int32_t i = 0; i < HandPose::kDoFCount; ++i)
                pose.m_LeftHandPose.m_DoFArray[i] = pose.m_RightHandPose.m_DoFArray[i] = 0.02f * i + p;
            for (int32_t k = 0; k <= HumanPose::kGoalCount; ++k)
            {
                xform& x = k < HumanPose::kGoalCount ? pose.m_GoalArray[k].m_X : pose.m_RootX;
                x.t = {0.1f * k, 0.2f * p, -0.3f, 0};
                x.q = math::normalise(float4{0.1f * k, -0.05f * p, 0.2f, 1});
            }
            pointers[p] = &pose;
            weights[p] = 1.0f / float(count);
            float* values = &flat[p].lanes[0].x;
            std::copy(pose.m_DoFArray.data, pose.m_DoFArray.data + HumanPose::kDoFCount, values);
            std::copy(pose.m_LeftHandPose.m_DoFArray.data, pose.m_LeftHandPose.m_DoFArray.data + 20,
                      values + 52);
            std::copy(pose.m_RightHandPose.m_DoFArray.data, pose.m_RightHandPose.m_DoFArray.data + 20,
                      values + 72);
            for (int32_t k = 0; k <= HumanPose::kGoalCount; ++k)
            {
                const xform& x = k < HumanPose::kGoalCount ? pose.m_GoalArray[k].m_X : pose.m_RootX;
                flat[p].lanes[kValueLanes + 3 * k] = x.t;
                flat[p].lanes[kValueLanes + 3 * k + 1] = x.q;
                flat[p].lanes[kValueLanes + 3 * k + 2] = x.s;
            }
        }
    }
    void Kernel() { HumanPoseBlend(out, pointers.data(), weights.data(), count); }
    void Reference()
    {
        for (int i = 0; i < kValueLanes + kXformLanes; ++i)
        {
            math::vec4 sum = _mm_setzero_ps();
            for (uint32_t p = 0; p < count; ++p)
                sum = _mm_add_ps(sum, _mm_mul_ps(math::Splat(weights[p]), math::Load(flat[p].lanes[i])));
            flatOut.lanes[i] = math::Store(sum);
        }
    }

    uint32_t count;
    std::vector<HumanPose> poses;
    std::vector<const HumanPose*> pointers;
    std::vector<float> weights;
    std::vector<Flat> flat;
    HumanPose out;
    Flat flatOut;
};

// A clip played at 60 Hz, wrapping after its last frame.
constexpr float kPlaybackStep = 1.0f / 60.0f;
constexpr float kKeyStep = 1.0f / 30.0f;
constexpr int kClipFrames = 120;

struct ClipPlayer
{
    float Advance()
    {
        time += kPlaybackStep;
        if (time > float(kClipFrames - 2) * kKeyStep)
            time = 0.0f;
        return time;
    }
    float time = 0.0f;
};

ClipFixtureBuilder DenseBuilder(uint32_t curves)
{
    std::vector<float> rows(size_t(curves) * kClipFrames);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = std::sin(0.001f * float(i));
    ClipFixtureBuilder builder;
    builder.Dense(curves, 0.0f, 30.0f, rows);
    return builder;
}

// The dense kernel against a copy of the two rows it reads.
struct DenseRows
{
    explicit DenseRows(uint32_t curves)
        : fixture(DenseBuilder(curves)), values(curves), copy(2 * size_t(curves))
    {
    }
    void Kernel() { EvaluateDenseClip(fixture.clip->m_DenseClip, player.Advance(), values.data()); }
    void Reference()
    {
        const DenseClip& dense = fixture.clip->m_DenseClip;
        int32_t row0, row1;
        float fraction;
        GetDenseClipFrames(dense, player.Advance(), row0, row1, fraction);
        const size_t count = dense.m_CurveCount;
        std::memcpy(copy.data(), dense.m_SampleArray.Get() + row0 * count, count * sizeof(float));
        std::memcpy(copy.data() + count, dense.m_SampleArray.Get() + row1 * count, count * sizeof(float));
    }
    // Bytes moved per call: two rows and one, against two rows and two.
    static constexpr double kKernelOverReferenceBytes = 3.0 / 4.0;

    ClipFixture fixture;
    ClipPlayer player;
    std::vector<float> values;
    std::vector<float> copy;
};

ClipFixtureBuilder StreamedBuilder(uint32_t curves)
{
    ClipStreamBuilder stream;
    for (int frame = 0; frame < kClipFrames; ++frame)
    {
        std::vector<ClipStreamBuilder::Key> keys;
        for (uint32_t curve = 0; curve < curves; ++curve)
            keys.push_back(
                {curve, 0.01f * frame, -0.5f, 1.0f + 0.001f * curve, std::sin(0.01f * float(curve + frame))});
        stream.Frame(float(frame) * kKeyStep, keys);
    }
    stream.End();
    ClipFixtureBuilder builder;
    builder.Streamed(curves, stream);
    return builder;
}

// Forward playback of the streamed clip against the dense kernel over as many curves.
struct StreamedForward
{
    explicit StreamedForward(uint32_t curves)
        : streamed(StreamedBuilder(curves)), dense(DenseBuilder(curves)), values(curves)
    {
    }
    void Kernel()
    {
        EvaluateStreamedClip(streamed.clip->m_StreamedClip, streamed.memory->m_StreamedClipMemory,
                             player.Advance(), values.data());
    }
    void Reference() { EvaluateDenseClip(dense.clip->m_DenseClip, densePlayer.Advance(), values.data()); }
    static constexpr double kKernelOverReferenceBytes = 1.0;

    ClipFixture streamed;
    ClipFixture dense;
    ClipPlayer player;
    ClipPlayer densePlayer;
    std::vector<float> values;
};

constexpr uint32_t kSpeed = 1, kGrounded = 2, kCount = 3, kBlendX = 4, kBlendY = 5;

// states states of one clip each, every one with three transitions that never fire.
FixtureController IdleMachine(uint32_t states)
{
    FixtureController description;
    description.parameters = {FixtureParameter::Make(kSpeed, ValueTypeFloat, 0.5f),
                              FixtureParameter::Make(kGrounded, ValueTypeBool, 0),
                              FixtureParameter::Make(kCount, ValueTypeInt, 2)};
    FixtureStateMachine& machine = description.stateMachines.emplace_back();
    for (uint32_t i = 0; i < states; ++i)
    {
        FixtureState& state = machine.states.emplace_back(FixtureState::Playing(100 + i, LeafTree(10 + i)));
        const FixtureCondition conditions[] = {FixtureCondition::Make(ConditionModeGreater, kSpeed, 10.0f),
                                               FixtureCondition::Make(ConditionModeIf, kGrounded, 0),
                                               FixtureCondition::Make(ConditionModeEquals, kCount, 7.0f)};
        for (uint32_t k = 0; k < 3; ++k)
        {
            FixtureTransition& transition = state.transitions.emplace_back();
            transition.destination = (i + k + 1) % states;
            transition.duration = 0.25f;
            transition.conditions = {FixtureCondition::Make(ConditionModeLess, kSpeed, 100.0f),
                                     conditions[k]};
        }
        description.clipLengths[10 + i] = 1.0f + 0.1f * i;
    }
    return description;
}

// A state-machine step against the loop over the current state's conditions alone.
struct StateMachineStep
{
    explicit StateMachineStep(uint32_t states) : fixture(IdleMachine(states)), run(fixture, 0, g_Allocator) {}
    void Kernel() { run.Step(1.0f / 60.0f); }
    void Reference()
    {
        const StateConstant& state =
            *run.stateMachine.m_StateConstantArray[run.memory->m_CurrentStateIndex].Get();
        bool any = false;
        for (uint32_t t = 0; t < state.m_TransitionConstantCount; ++t)
        {
            const TransitionConstant& transition = *state.m_TransitionConstantArray[t].Get();
            bool all = true;
            for (uint32_t c = 0; all && c < transition.m_ConditionConstantCount; ++c)
            {
                const ConditionConstant& condition = *transition.m_ConditionConstantArray[c].Get();
                const int32_t index = FindValueIndex(fixture.valuesConstant, condition.m_EventID);
                const ValueConstant& value = fixture.valuesConstant->m_ValueArray[index];
                const ValueArray& values = *fixture.values;
                switch (condition.m_ConditionMode)
                {
                case ConditionModeIf:
                    all = values.m_BoolValues[value.m_Index];
                    break;
                case ConditionModeGreater:
                    all = values.m_FloatValues[value.m_Index] > condition.m_EventThreshold;
                    break;
                case ConditionModeLess:
                    all = values.m_FloatValues[value.m_Index] < condition.m_EventThreshold;
                    break;
                default:
                    all = float(values.m_IntValues[value.m_Index]) == condition.m_EventThreshold;
                    break;
                }
            }
            any = any || all;
        }
        benchmark::DoNotOptimize(any);
    }

    ControllerFixture fixture;
    StateMachineRun run;
};

std::vector<BlendPosition> Ring(uint32_t children)
{
    std::vector<BlendPosition> positions;
    for (uint32_t i = 0; i < children; ++i)
    {
        const float angle = 6.2831853f * float(i) / float(children);
        positions.push_back({std::cos(angle), std::sin(angle)});
    }
    return positions;
}

FixtureController FreeformTree(uint32_t children)
{
    FixtureController description;
    description.parameters = {FixtureParameter::Make(kBlendX, ValueTypeFloat, 0.3f),
                              FixtureParameter::Make(kBlendY, ValueTypeFloat, 0.6f)};
    std::vector<uint32_t> clips;
    for (uint32_t i = 0; i < children; ++i)
    {
        clips.push_back(10 + i);
        description.clipLengths[10 + i] = 1.0f;
    }
    description.stateMachines.emplace_back().states.push_back(FixtureState::Playing(
        1, Tree2D(BlendTypeFreeformDirectional2D, kBlendX, kBlendY, Ring(children), clips)));
    return description;
}

// A whole freeform tree against its root's weight function.
struct FreeformBlendTree
{
    explicit FreeformBlendTree(uint32_t children)
        : fixture(FreeformTree(children)),
          tree(*fixture.StateMachine().m_StateConstantArray[0]->m_BlendTreeConstantArray[0].Get())
    {
        input.m_ValuesConstant = fixture.valuesConstant;
        input.m_Values = fixture.values;
        output = CreateBlendTreeOutput(GetBlendTreeMaxBlendedClips(tree), g_Allocator);
        workspace = CreateBlendTreeWorkspace(tree.m_NodeCount, g_Allocator);
        weights.resize(children);
    }
    ~FreeformBlendTree()
    {
        DestroyBlendTreeOutput(output, g_Allocator);
        DestroyBlendTreeWorkspace(workspace, g_Allocator);
    }
    // The input walks a circle, so that both sides see changing weights.
    void Move()
    {
        step = step == 99 ? 0 : step + 1;
        fixture.Float(kBlendX) = 0.8f * std::cos(0.0628f * float(step));
        fixture.Float(kBlendY) = 0.8f * std::sin(0.0628f * float(step));
    }
    void Kernel()
    {
        Move();
        EvaluateBlendTree(tree, input, *output, *workspace, &fixture.clipSet, 0);
    }
    void Reference()
    {
        Move();
        GetWeightsFreeformDirectional(*tree.m_NodeArray[0]->m_Blend2dData.Get(), weights.data(),
                                      workspace->m_ChildInputVectorArray, fixture.Float(kBlendX),
                                      fixture.Float(kBlendY));
    }

    ControllerFixture fixture;
    const BlendTreeConstant& tree;
    BlendTreeInput input;
    BlendTreeOutput* output = nullptr;
    BlendTreeWorkspace* workspace = nullptr;
    std::vector<float> weights;
    int32_t step = 0;
};

// A humanoid in a pose away from its default, with goals near its hands and feet and a
// look-at target beside its head.
struct Humanoid
{
    explicit Humanoid(uint32_t) : avatar(g_Allocator)
    {
        for (int32_t i = 0; i < HumanPose::kDoFCount; ++i)
            pose.m_DoFArray[i] = 0.3f * std::sin(0.7f * float(i));
        for (int32_t i = 0; i < HandPose::kDoFCount; ++i)
            pose.m_LeftHandPose.m_DoFArray[i] = pose.m_RightHandPose.m_DoFArray[i] =
                0.2f * std::cos(float(i));
        pose.m_RootX.t = {0.0f, 1.0f, 0.0f, 0.0f};
        Retarget();
        SkeletonPose::LocalToGlobal(*avatar.fixture.skeleton, *avatar.local, *avatar.global);
        for (int32_t k = 0; k < human::kGoalCount; ++k)
        {
            const math::xform& end = avatar.global->m_X[avatar.Node(HumanGoalBones(k).end)];
            HumanGoal& goal = work.m_GoalArray[k];
            goal.m_X.t = {end.t.x + 0.05f, end.t.y + 0.1f, end.t.z + 0.1f, 0.0f};
            goal.m_X.q = math::normalise(float4{0.1f, 0.2f * float(k), 0.0f, 1.0f});
            goal.m_WeightT = goal.m_WeightR = 1.0f;
        }
        const float4& head = avatar.global->m_X[avatar.Node(human::kHead)].t;
        work.m_LookAtPosition = {head.x + 0.5f, head.y + 0.2f, head.z + 1.0f, 0.0f};
        work.m_LookAtWeight = {0.5f, 0.5f, 1.0f, 1.0f};
        solvedLocal.assign(avatar.local->m_X.Get(), avatar.local->m_X.Get() + avatar.local->m_Count);
        solvedGlobal.assign(avatar.global->m_X.Get(), avatar.global->m_X.Get() + avatar.global->m_Count);
    }
    void Retarget()
    {
        const Human& human = *avatar.human;
        HumanPoseToSkeletonPose(human, pose, nullptr, xform(), work, *avatar.local, *avatar.global);
        HumanTwistSolve(human, *avatar.local, *avatar.scratch);
    }
    void LocalToGlobal()
    {
        SkeletonPose::LocalToGlobal(*avatar.fixture.skeleton, *avatar.local, *avatar.global);
    }
    void IKPass()
    {
        std::copy(solvedLocal.begin(), solvedLocal.end(), avatar.local->m_X.Get());
        std::copy(solvedGlobal.begin(), solvedGlobal.end(), avatar.global->m_X.Get());
        HumanIKPass(*avatar.human, work, *avatar.local, *avatar.global, *avatar.scratch);
    }

    HumanoidAvatar avatar;
    HumanPose pose;
    HumanPose work;
    std::vector<xform> solvedLocal;
    std::vector<xform> solvedGlobal;
};

// The fixture's node count, the humanoid benchmarks' argument.
constexpr int kHumanoidNodes = 1 + human::kBoneCount + 2 * human::kHandBoneCount;

struct RetargetSubject : Humanoid
{
    using Humanoid::Humanoid;
    void Kernel() { Retarget(); }
    void Reference() { LocalToGlobal(); }
};

struct IKPassSubject : Humanoid
{
    using Humanoid::Humanoid;
    void Kernel() { IKPass(); }
    void Reference() { Retarget(); }
};

// One animator's frame through the whole pipeline (Kernel) beside only the kernels it runs
// (Reference), on the same records and clips.
struct GenericPipeline
{
    static constexpr uint32_t kCurves = 60;
    static std::vector<ClipFixtureBuilder> Clips()
    {
        std::vector<ClipFixtureBuilder> clips;
        for (float value : {0.0f, 10.0f})
        {
            ClipFixtureBuilder builder = MovingClip(value);
            for (uint32_t k = 2; k < kCurves; ++k)
                builder.Polynomial(-1, 0, 0, 0.01f * float(k), value + float(k));
            clips.push_back(builder);
        }
        return clips;
    }
    explicit GenericPipeline(uint32_t)
        : pipeline(g_Allocator, AvatarKind::GenericWithoutRootMotion, BlendThenGo(), Clips(), kCurves, kCurves)
    {
    }
    void Kernel() { pipeline.Step(); }
    // Per clip its curves and the gather into values, then the blend of the two.
    void Reference()
    {
        ControllerWorkspace& controller = *pipeline.records.workspace->m_ControllerWorkspace;
        const ControllerClipSet& set = *pipeline.records.clipSet;
        ClipOutputs& outputs = *pipeline.records.clipOutputs;
        time = std::fmod(time + kPipelineFrame, 1.0f);
        for (uint32_t k = 0; k < 2; ++k)
        {
            EvaluateClip(*set.m_Clips[k].m_Clip->m_Clip.Get(), time, *outputs.m_ClipMemories[k],
                         outputs.m_Output->m_Values.Get());
            ClipOutputToValueArray(*pipeline.defaults, set.m_Clips[k], *outputs.m_Output, set.m_IntegerStride,
                                   *controller.m_BlendValues[k], *controller.m_ClipMask);
        }
        const float weights[] = {0.5f, 0.5f};
        ValueArrayBlend(pipeline.defaults, *pipeline.records.output->m_Values, controller.m_BlendValues,
                        weights, 2, *controller.m_ClipMask);
    }

    Pipeline pipeline;
    float time = 0.0f;
};

// Three layers, each playing a muscle clip with its feet held by IK.
struct HumanoidPipeline
{
    static FixtureController ThreeLayers()
    {
        FixtureController description;
        description.parameters = {FixtureParameter::Make(kPipelineSpeed, ValueTypeFloat, 0.5f),
                                  FixtureParameter::Make(kPipelineGo, ValueTypeTrigger)};
        for (uint32_t l = 0; l < 3; ++l)
        {
            FixtureStateMachine& machine = description.stateMachines.emplace_back();
            machine.states.push_back(FixtureState::Playing(1, LeafTree(10 + l)));
            machine.states[0].ikOnFeet = true;
            description.clipLengths[10 + l] = 1.0f;
        }
        return description;
    }
    explicit HumanoidPipeline(uint32_t)
        : pipeline(g_Allocator, AvatarKind::Human, ThreeLayers(),
                   {MuscleClip(0, true), MuscleClip(10, true), MuscleClip(20, true)})
    {
    }
    void Kernel() { pipeline.Step(); }
    // The clip evaluations, the layers' pose blends, the retarget and the IK pass.
    void Reference()
    {
        ControllerWorkspace& controller = *pipeline.records.workspace->m_ControllerWorkspace;
        AvatarWorkspace& workspace = *pipeline.records.workspace;
        AvatarOutput& output = *pipeline.records.output;
        const ControllerClipSet& set = *pipeline.records.clipSet;
        ClipOutputs& outputs = *pipeline.records.clipOutputs;
        const Human& human = *pipeline.avatar.constant->m_Human.Get();
        ClipEvaluationInput input;
        input.previousTime = time;
        time = std::fmod(time + kPipelineFrame, 1.0f);
        input.time = time;
        HumanPoseMask all;
        HumanPoseMaskSetAll(all);
        for (uint32_t k = 0; k < 3; ++k)
        {
            const ClipMuscleConstant& clip = *set.m_Clips[k].m_Clip;
            ClipMemory& memory = *outputs.m_ClipMemories[k];
            SamplePreviousRootAndFeet(clip, input, controller.m_BlendMotions[0], memory);
            EvaluateClip(*clip.m_Clip.Get(), time, memory, outputs.m_Output->m_Values.Get());
            EvaluateHumanClip(clip, input, outputs.m_Output->m_Values.Get(), controller.m_BlendMotions[0],
                              controller.m_BlendHumanPoses[0], memory);
            if (k == 0)
                HumanPoseCopy(*output.m_HumanPoseA, controller.m_BlendHumanPoses[0]);
            else
                HumanPoseOverrideBlend(*output.m_HumanPoseA, controller.m_BlendHumanPoses[0], 1.0f, all);
        }
        // With more than one layer the retarget places the hips from the body layers and takes
        // the muscles from all layers: two passes of muscles to rotations.
        HumanPoseCopy(*workspace.m_HumanPose, *output.m_HumanPoseA);
        HumanPoseToSkeletonPose(human, *output.m_HumanPoseA, workspace.m_HumanPose,
                                pipeline.records.memory->m_AvatarX, *output.m_HumanPoseB,
                                *workspace.m_HumanPoses[0], *workspace.m_HumanPoses[1]);
        for (int32_t g = 0; g < 2; ++g)
            output.m_HumanPoseB->m_GoalArray.data[g].m_WeightT =
                output.m_HumanPoseB->m_GoalArray.data[g].m_WeightR = 1.0f;
        SkeletonPose::LocalToGlobal(*human.m_Skeleton.Get(), *workspace.m_HumanPoses[0],
                                    *workspace.m_HumanPoses[1]);
        HumanIKPass(human, *output.m_HumanPoseB, *workspace.m_HumanPoses[0], *workspace.m_HumanPoses[1],
                    *workspace.m_HumanPoses[2]);
    }

    Pipeline pipeline;
    float time = 0.0f;
};

template <class Subject> void RunKernel(benchmark::State& state)
{
    Subject subject(uint32_t(state.range(0)));
    for (auto _ : state)
    {
        subject.Kernel();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class Subject> void RunReference(benchmark::State& state)
{
    Subject subject(uint32_t(state.range(0)));
    for (auto _ : state)
    {
        subject.Reference();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Alternating batches of both sides, so that both see the same machine state.
template <class Subject> void RunRatio(benchmark::State& state)
{
    Subject subject(uint32_t(state.range(0)));
    using Clock = std::chrono::steady_clock;
    Clock::duration kernel{}, reference{};
    constexpr int kBatch = 200;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
        {
            subject.Kernel();
            benchmark::ClobberMemory();
        }
        Clock::time_point middle = Clock::now();
        for (int i = 0; i < kBatch; ++i)
        {
            subject.Reference();
            benchmark::ClobberMemory();
        }
        kernel += middle - start;
        reference += Clock::now() - middle;
    }
    state.counters["ratio"] = double(kernel.count()) / double(reference.count());
}

// The reference's share of the time scaled by the bytes each side moves: bandwidth of the
// kernel over bandwidth of the reference.
template <class Subject> void RunBandwidthRatio(benchmark::State& state)
{
    RunRatio<Subject>(state);
    state.counters["bandwidth"] = Subject::kKernelOverReferenceBytes / state.counters["ratio"];
}

void BM_Retarget(benchmark::State& state)
{
    RunKernel<RetargetSubject>(state);
}
void BM_RetargetRatio(benchmark::State& state)
{
    RunRatio<RetargetSubject>(state);
}
void BM_IKPass(benchmark::State& state)
{
    RunKernel<IKPassSubject>(state);
}
void BM_IKPassRatio(benchmark::State& state)
{
    RunRatio<IKPassSubject>(state);
}
void BM_LocalToGlobal(benchmark::State& state)
{
    RunKernel<Pose>(state);
}
void BM_RefCompose(benchmark::State& state)
{
    RunReference<Pose>(state);
}
void BM_LocalToGlobalRatio(benchmark::State& state)
{
    RunRatio<Pose>(state);
}
void BM_ValueArrayBlend(benchmark::State& state)
{
    RunKernel<Values>(state);
}
void BM_RefWeightedSum(benchmark::State& state)
{
    RunReference<Values>(state);
}
void BM_ValueArrayBlendRatio(benchmark::State& state)
{
    RunRatio<Values>(state);
}
void BM_PoseBlend(benchmark::State& state)
{
    RunKernel<Poses>(state);
}
void BM_PoseBlendRatio(benchmark::State& state)
{
    RunRatio<Poses>(state);
}
void BM_DenseClip(benchmark::State& state)
{
    RunKernel<DenseRows>(state);
}
void BM_RowCopy(benchmark::State& state)
{
    RunReference<DenseRows>(state);
}
void BM_DenseClipRatio(benchmark::State& state)
{
    RunBandwidthRatio<DenseRows>(state);
}
void BM_StreamedForward(benchmark::State& state)
{
    RunKernel<StreamedForward>(state);
}
void BM_StreamedForwardRatio(benchmark::State& state)
{
    RunRatio<StreamedForward>(state);
}
void BM_StateMachineStep(benchmark::State& state)
{
    RunKernel<StateMachineStep>(state);
}
void BM_ConditionScan(benchmark::State& state)
{
    RunReference<StateMachineStep>(state);
}
void BM_StateMachineStepRatio(benchmark::State& state)
{
    RunRatio<StateMachineStep>(state);
}
void BM_BlendTree2D(benchmark::State& state)
{
    RunKernel<FreeformBlendTree>(state);
}
void BM_FreeformWeights(benchmark::State& state)
{
    RunReference<FreeformBlendTree>(state);
}
void BM_BlendTree2DRatio(benchmark::State& state)
{
    RunRatio<FreeformBlendTree>(state);
}
void BM_EvaluateGeneric(benchmark::State& state)
{
    RunKernel<GenericPipeline>(state);
}
void BM_KernelsOnly(benchmark::State& state)
{
    RunReference<GenericPipeline>(state);
}
void BM_EvaluateGenericRatio(benchmark::State& state)
{
    RunRatio<GenericPipeline>(state);
}
void BM_EvaluateHumanoid3L(benchmark::State& state)
{
    RunKernel<HumanoidPipeline>(state);
}
void BM_HumanKernelsOnly(benchmark::State& state)
{
    RunReference<HumanoidPipeline>(state);
}
void BM_EvaluateHumanoid3LRatio(benchmark::State& state)
{
    RunRatio<HumanoidPipeline>(state);
}
} // namespace

BENCHMARK(BM_LocalToGlobal)->Arg(64);
BENCHMARK(BM_RefCompose)->Arg(64);
BENCHMARK(BM_LocalToGlobalRatio)->Arg(64);
BENCHMARK(BM_ValueArrayBlend)->Arg(500);
BENCHMARK(BM_RefWeightedSum)->Arg(500);
BENCHMARK(BM_ValueArrayBlendRatio)->Arg(500);
BENCHMARK(BM_PoseBlend)->Arg(4);
// The pose blend's peer; its argument counts poses, where the value blend's counts values.
const auto* const g_PoseWeightedSum =
    benchmark::RegisterBenchmark("BM_RefWeightedSum", RunReference<Poses>) -> Arg(4);
BENCHMARK(BM_PoseBlendRatio)->Arg(4);
BENCHMARK(BM_DenseClip)->Arg(500);
BENCHMARK(BM_RowCopy)->Arg(500);
BENCHMARK(BM_DenseClipRatio)->Arg(500);
BENCHMARK(BM_StreamedForward)->Arg(500);
BENCHMARK(BM_StreamedForwardRatio)->Arg(500);
BENCHMARK(BM_StateMachineStep)->Arg(8);
BENCHMARK(BM_ConditionScan)->Arg(8);
BENCHMARK(BM_StateMachineStepRatio)->Arg(8);
BENCHMARK(BM_BlendTree2D)->Arg(8);
BENCHMARK(BM_FreeformWeights)->Arg(8);
BENCHMARK(BM_BlendTree2DRatio)->Arg(8);
// The humanoid's peer: the same pass over the fixture's skeleton.
const auto* const g_HumanoidLocalToGlobal =
    benchmark::RegisterBenchmark("BM_LocalToGlobal", RunReference<RetargetSubject>) -> Arg(kHumanoidNodes);
BENCHMARK(BM_Retarget)->Arg(kHumanoidNodes);
BENCHMARK(BM_RetargetRatio)->Arg(kHumanoidNodes);
BENCHMARK(BM_IKPass)->Arg(kHumanoidNodes);
BENCHMARK(BM_IKPassRatio)->Arg(kHumanoidNodes);
BENCHMARK(BM_EvaluateGeneric)->Arg(1);
BENCHMARK(BM_KernelsOnly)->Arg(1);
BENCHMARK(BM_EvaluateGenericRatio)->Arg(1);
BENCHMARK(BM_EvaluateHumanoid3L)->Arg(3);
BENCHMARK(BM_HumanKernelsOnly)->Arg(3);
BENCHMARK(BM_EvaluateHumanoid3LRatio)->Arg(3);
