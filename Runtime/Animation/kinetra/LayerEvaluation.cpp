/*
 * Turns the state outputs of one frame into avatar values, motion and human poses, layer by layer.
 * Within a layer, the clips of the current and the next state are sampled into numbered blend
 * inputs, which are blended into one layer result and then laid over the avatar output. Inputs,
 * layer results and masks live in one ControllerWorkspace that the next layer reuses, so a layer
 * has to be merged before another is evaluated. A default mask follows which values still need
 * their default, and these are filled in after the last layer. The feet pivot comes last because
 * it follows the foot speeds gathered over the layers.
 */
#include "Runtime/Animation/kinetra/LayerEvaluation.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animation/kinetra/ClipPoseSampling.h"
#include "Runtime/Animation/kinetra/ControllerEvaluation.h"
#include "Runtime/Animation/kinetra/HumanClipEvaluation.h"
#include "Runtime/Animation/kinetra/HumanPoseOps.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/LayerBlending.h"
#include "Runtime/Animation/kinetra/MotionOutputOps.h"
#include "Runtime/Animation/kinetra/RootMotionBone.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

namespace
{
// A layer with this index has no state machine. EvaluateLayers skips it before the index is used
// to look up machine memory, and the avatar output keeps what earlier layers wrote.
constexpr uint32_t kNoStateMachine = 0xFFFFFFFFu;

// A state's leaves also depend on the motion set, so two layers that name the same state machine
// can play different clips from one StateOutput.
const MotionSetOutput& LeavesOf(const StateOutput& state, uint32_t motionSet)
{
    return state.m_MotionSetOutputArray[motionSet];
}

// Start/stop pairs of vectors: width floats from the curve onward, w as given.
void SplitVectors(const uint16_t* map, uint32_t count, const bool* bits, const ValueDelta* deltas,
                  uint32_t deltaCount, uint32_t width, math::float4* start, math::float4* stop)
{
    for (uint32_t i = 0; map != nullptr && i < count; ++i)
    {
        // Besides masked and unbound entries this skips a curve whose run would pass the end of
        // the deltas: a quaternion (width 4) at curve 10 needs 14 of them. A skipped entry keeps
        // its old start and stop.
        if (!bits[i] || map[i] == kNoClipCurve || map[i] + width > deltaCount)
            continue;
        const ValueDelta* d = deltas + map[i];
        start[i] = {d[0].m_Start, d[1].m_Start, d[2].m_Start, width == 4 ? d[3].m_Start : 0.0f};
        stop[i] = {d[0].m_Stop, d[1].m_Stop, d[2].m_Stop, width == 4 ? d[3].m_Stop : 0.0f};
    }
}

// How fast a foot moves between the previous foot and its goal carried by the frame's motion.
void FootSpeeds(const math::xform& previous, const math::xform& goal, const math::xform& dx, float dt,
                float& linear, float& angular)
{
    // The goal is relative to the body, so it is first carried along by the frame's motion. Seen
    // from the previous foot, what remains is the foot's own slide: a foot that stays planted
    // while the body moves gives a speed near 0.
    const math::xform moved = math::XformMul(dx, goal);
    const math::xform local = math::XformInvMul(previous, moved);
    const math::vec4 t = math::Load(local.t);
    const float distance = std::sqrt(_mm_cvtss_f32(math::Dot3(t, t)));
    const float sine = std::sqrt(local.q.x * local.q.x + local.q.y * local.q.y + local.q.z * local.q.z);
    // The absolute w picks the shorter of the two turns a quaternion can stand for, which keeps
    // the angle within 0 to pi. For a quarter turn, sine and w are both 0.7071, atan2 gives 45
    // degrees and the angle is 90.
    const float angle = 2.0f * std::atan2(sine, std::fabs(local.q.w));
    // The larger speed is kept instead of a sum, so the workspace ends with the fastest foot
    // movement among the inputs of the layers evaluated this frame. This relies on EvaluateLayers
    // zeroing the speeds first.
    linear = std::max(linear, distance / dt);
    angular = std::max(angular, angle / dt);
}

void MeasureFootSpeeds(const ControllerWorkspace& controller, uint32_t count, float dt,
                       AvatarWorkspace& workspace)
{
    // A paused frame has no speed and would divide by zero. The speeds gathered so far stay as
    // they are.
    if (dt == 0.0f)
        return;
    // Playing backwards gives a negative step; its size is used so that speeds stay positive and
    // the max in FootSpeeds works.
    const float step = std::fabs(dt);
    for (uint32_t i = 0; i < count; ++i)
    {
        const MotionOutput& motion = controller.m_BlendMotions[i];
        const HumanPose& pose = controller.m_BlendHumanPoses[i];
        FootSpeeds(motion.m_PrevLeftFootX, pose.m_GoalArray.data[0].m_X, motion.m_DX, step,
                   workspace.m_LeftFootSpeedT, workspace.m_LeftFootSpeedQ);
        FootSpeeds(motion.m_PrevRightFootX, pose.m_GoalArray.data[1].m_X, motion.m_DX, step,
                   workspace.m_RightFootSpeedT, workspace.m_RightFootSpeedQ);
    }
}

// Used to restore the saved motion of an interrupted transition whole. The layer's own body mask
// comes into play later, when the motion is laid over the avatar's.
HumanPoseMask AllBody()
{
    HumanPoseMask mask;
    HumanPoseMaskSetAll(mask);
    return mask;
}

// The clip's human pose and motion, made relative to its start pose on an additive layer.
void SampleHumanClip(const ClipMuscleConstant& clip, const ClipEvaluationInput& leaf,
                     const AvatarInput& input, bool additive, const float* curves, ClipMemory& memory,
                     MotionOutput& motion, HumanPose& pose, HumanPose& scratch)
{
    // The leaf is copied because target matching comes from the avatar input, not from the state,
    // and the caller goes on using its own leaf.
    ClipEvaluationInput target = leaf;
    target.targetIndex = ClampTargetIndex(input.m_TargetIndex);
    target.targetTime = input.m_TargetTime;
    EvaluateHumanClip(clip, target, curves, motion, pose, memory);
    if (!additive)
        return;
    // The scratch pose begins as a copy of the sampled pose, so whatever the start values leave
    // unwritten is subtracted from itself. It is the workspace's shared human pose, overwritten by
    // each additive clip.
    HumanPoseCopy(scratch, pose);
    ClipStartValuesToHumanPose(clip, clip.m_ValueArrayDelta.Get(), clip.m_ValueArrayDeltaCount, scratch);
    if (clip.m_Mirror)
        HumanPoseMirror(scratch);
    HumanPoseSub(pose, pose, scratch);
    // An additive human clip adds pose differences but no root motion, so the motion just
    // evaluated is dropped. The caller sets the gravity weight after this reset.
    motion = MotionOutput();
}
} // namespace

void ClipLoopValuesToValueArrays(const ClipMuscleConstant& clip, const ControllerClipRecord& record,
                                 const ValueArrayMask& mask, ValueArray& start, ValueArray& stop)
{
    const ValueDelta* deltas = clip.m_ValueArrayDelta.Get();
    const uint32_t count = clip.m_ValueArrayDeltaCount;
    // Without stored deltas start and stop are left untouched, not zeroed.
    if (deltas == nullptr)
        return;
    SplitVectors(record.m_PositionIndices, start.m_PositionCount, mask.m_PositionValues.Get(), deltas, count,
                 3, start.m_PositionValues.Get(), stop.m_PositionValues.Get());
    SplitVectors(record.m_RotationIndices, start.m_QuaternionCount, mask.m_QuaternionValues.Get(), deltas,
                 count, 4, start.m_QuaternionValues.Get(), stop.m_QuaternionValues.Get());
    SplitVectors(record.m_ScaleIndices, start.m_ScaleCount, mask.m_ScaleValues.Get(), deltas, count, 3,
                 start.m_ScaleValues.Get(), stop.m_ScaleValues.Get());
    // A float takes one delta, so testing the curve itself against the count is enough; the
    // vectors above have to test the end of their run.
    for (uint32_t i = 0; record.m_FloatIndices != nullptr && i < start.m_FloatCount; ++i)
    {
        const uint16_t curve = record.m_FloatIndices[i];
        if (!mask.m_FloatValues.Get()[i] || curve == kNoClipCurve || curve >= count)
            continue;
        start.m_FloatValues.Get()[i] = deltas[curve].m_Start;
        stop.m_FloatValues.Get()[i] = deltas[curve].m_Stop;
    }
}

void EvaluateStateClips(const BoundOutput& bindings, const AvatarInput& input, uint32_t layerIndex,
                        bool additive, const StateOutput& state, uint32_t& count, ValueArray* preset,
                        AvatarMemory&, AvatarWorkspace& workspace, ClipOutputs& clipOutputs,
                        float stateWeight)
{
    ControllerWorkspace& controller = *workspace.m_ControllerWorkspace;
    const ControllerClipSet& clipSet = *bindings.clipSet;
    const AvatarConstant& avatar = *bindings.avatar;
    const bool human = AvatarIsHuman(avatar);
    const bool rootMotion = AvatarHasRootMotionBone(avatar);
    const LayerConstant& layer = *bindings.controller->m_LayerArray[layerIndex].Get();
    const MotionSetOutput& leaves = LeavesOf(state, layer.m_StateMachineMotionSetIndex);
    // Inputs are appended from count on, so the next state's clips land behind those of the
    // current state. Once the blend capacity is reached, the remaining leaves are dropped without
    // a report.
    for (uint32_t i = 0; i < leaves.m_Count && count < controller.m_BlendCapacity; ++i)
    {
        const uint32_t leafIndex = leaves.m_LeafIndexArray[i];
        // A leaf without a clip record or clip memory is passed over and uses no slot, so the
        // blend slot count can lag behind the leaf index i.
        if (leafIndex >= clipSet.m_ClipCount || leafIndex >= clipOutputs.m_ClipCount ||
            clipOutputs.m_ClipMemories[leafIndex] == nullptr)
            continue;
        const ControllerClipRecord& record = clipSet.m_Clips[leafIndex];
        const ClipMuscleConstant& clip = *record.m_Clip;
        ClipMemory& memory = *clipOutputs.m_ClipMemories[leafIndex];
        ClipEvaluationInput leaf;
        leaf.time = state.m_StateTime;
        leaf.previousTime = state.m_StatePreviousTime;
        leaf.reverse = leaves.m_ReverseArray[i];
        leaf.mirror = leaves.m_MirrorArray[i];
        leaf.cycleOffset = leaves.m_CycleOffsetArray[i];
        // A reference has to name some element. Slot 0 does when the avatar has neither root
        // motion nor a human, and in that case the motion is not touched below.
        MotionOutput& motion = controller.m_BlendMotions[rootMotion || human ? count : 0];
        if (human)
            SamplePreviousRootAndFeet(clip, leaf, motion, memory);
        else if (rootMotion)
            EvaluateGenericRootMotion(clip, leaf, motion, memory);

        float normalized = 0.0f;
        float cycles = 0.0f;
        const float clipTime = NormalizedToClipTime(leaf.time, clip.m_StartTime, clip.m_StopTime,
                                                    clip.m_CycleOffset + leaf.cycleOffset, clip.m_LoopTime,
                                                    leaf.reverse, normalized, cycles);
        // The last two arguments both name normalized, so cycles still holds what the call for the
        // current time left in it, which the loop blend below depends on.
        const float previousClipTime = NormalizedToClipTime(
            leaf.previousTime, clip.m_StartTime, clip.m_StopTime, clip.m_CycleOffset + leaf.cycleOffset,
            clip.m_LoopTime, leaf.reverse, normalized, normalized);
        // One curve buffer serves all clips. Values and human pose have to be taken from it before
        // the loop evaluates the next clip.
        ClipOutput& curves = *clipOutputs.m_Output;
        EvaluateClip(*clip.m_Clip.Get(), clipTime, memory, curves.m_Values.Get());
        // The first input goes straight into the preset when there is one, which spares a copy if
        // it turns out to be the single full input.
        ValueArray& values = preset != nullptr && count == 0 ? *preset : *controller.m_BlendValues[count];
        ValueArrayMask& clipMask = *controller.m_ClipMask;
        ClipOutputToValueArray(*bindings.values, record, curves, clipSet.m_IntegerStride, values, clipMask);
        // The layer mask becomes the union of what its clips write: a clip covering values 0 and 1
        // and another covering 1 and 2 give a layer covering 0, 1 and 2.
        OrValueArrayMask(*controller.m_LayerMask, clipMask);
        const bool loopBlend = clip.m_LoopTime && clip.m_LoopBlend;
        if (additive || loopBlend)
            ClipLoopValuesToValueArrays(clip, record, clipMask, *controller.m_LoopStartValues,
                                        *controller.m_LoopStopValues);

        if (human)
            SampleHumanClip(clip, leaf, input, additive, curves.m_Values.Get(), memory, motion,
                            controller.m_BlendHumanPoses[count], *workspace.m_HumanPose);
        else if (rootMotion && additive)
            motion = MotionOutput();
        else if (rootMotion)
            RootMotionToBoneSpace(bindings, motion, values, workspace);

        // This has to sit between two steps: after the additive reset of the motion, which would
        // wipe the weight, and before the subtraction below, which would turn the clip's gravity
        // value into a difference.
        if (rootMotion || human)
        {
            const int32_t gravity = clipSet.m_GravityValueIndex;
            // A negative index means there is no gravity value; the sign is tested before the
            // cast, which would turn -1 into a huge index. An unbound value falls back to 1 or 0
            // by the clip's vertical loop blend setting.
            const bool bound = gravity >= 0 && uint32_t(gravity) < clipMask.m_FloatCount &&
                               clipMask.m_FloatValues.Get()[gravity];
            motion.m_GravityWeight =
                bound ? values.m_FloatValues.Get()[gravity] : (clip.m_LoopBlendPositionY ? 1.0f : 0.0f);
        }
        // Additive values become differences from the clip's start, and such a clip skips the loop
        // correction even if it loops. The correction is also skipped while cycles is 0, where it
        // would add nothing.
        if (additive)
            ValueArraySubtract(*controller.m_LoopStartValues, values, clipMask);
        else if (loopBlend && cycles != 0.0f)
            ValueArrayAddWeightedDelta(*controller.m_LoopStopValues, *controller.m_LoopStartValues, values,
                                       cycles, clipMask);

        // The leaf's share within its state times the state's share in the transition: a leaf of
        // 0.5 in a state of 0.75 enters the blend with 0.375.
        controller.m_BlendWeights[count] = leaves.m_WeightArray[i] * stateWeight;
        // The records are a report of what was sampled. When they are full the clip goes
        // unrecorded but still takes part in the blend.
        if (controller.m_ClipEvaluationCount < controller.m_ClipEvaluationCapacity)
        {
            ClipEvaluationRecord& evaluation =
                controller.m_ClipEvaluations[controller.m_ClipEvaluationCount++];
            evaluation.m_ClipIndex = record.m_ClipIndex;
            evaluation.m_LayerIndex = int32_t(layerIndex);
            evaluation.m_Weight = controller.m_BlendWeights[count];
            evaluation.m_PreviousTime = previousClipTime;
            evaluation.m_Time = clipTime;
            evaluation.m_Reverse = leaf.reverse;
        }
        ++count;
    }
}

uint32_t EvaluateLayer(const BoundOutput& bindings, const AvatarInput& input, uint32_t layerIndex,
                       ValueArray* preset, AvatarMemory& memory, AvatarWorkspace& workspace,
                       ClipOutputs& clipOutputs, bool& direct)
{
    direct = false;
    ControllerWorkspace& controller = *workspace.m_ControllerWorkspace;
    ControllerMemory& controllerMemory = *memory.m_ControllerMemory.Get();
    const AvatarConstant& avatar = *bindings.avatar;
    const bool human = AvatarIsHuman(avatar);
    const bool rootMotion = AvatarHasRootMotionBone(avatar);
    const LayerConstant& layer = *bindings.controller->m_LayerArray[layerIndex].Get();
    const uint32_t machine = layer.m_StateMachineIndex;
    const uint32_t motionSet = layer.m_StateMachineMotionSetIndex;
    const StateMachineMemory& machineMemory = *controllerMemory.m_StateMachineMemory.Get()[machine].Get();
    const StateMachineOutput& output = *controller.m_StateMachineOutputs[machine];
    BlendingState& blending = controllerMemory.m_InteruptedTransitionsBlendingStateArray.Get()[layerIndex];
    const bool additive = layer.m_LayerBlendingMode == 1;
    const float w = output.m_BlendFactor;

    // Starts empty for this layer, since the clips are ORed into it and bits of the previous layer
    // would otherwise survive.
    SetValueArrayMask(*controller.m_LayerMask, false);
    uint32_t count = 0;
    if (machineMemory.m_InInterruptedTransition)
    {
        // The saved blend replaces the current state as input 0, so the new transition starts from
        // the pose last shown. It is copied out because BlendInputValues may write the new result
        // into the same blending state further down.
        ValueArrayCopy(*blending.m_DynamicValuesBlending.Get(), *controller.m_BlendValues[0]);
        CopyValueArrayMask(*controller.m_LayerMask, *blending.m_DynamicValuesBlendingMask.Get());
        if ((rootMotion || human) && !blending.m_MotionBlending.IsNull())
            CopyMotionOutput(controller.m_BlendMotions[0], *blending.m_MotionBlending.Get(), rootMotion,
                             human, AllBody());
        if (human && !blending.m_HumanPoseBlending.IsNull())
            HumanPoseCopy(controller.m_BlendHumanPoses[0], *blending.m_HumanPoseBlending.Get());
        // Here w is the progress of the new transition: at 0.25 the saved pose counts 0.75 and the
        // next state 0.25.
        controller.m_BlendWeights[0] = 1.0f - w;
        count = 1;
    }
    else
    {
        // A state without leaves gives its share to the other one. With w at 0.25 and an empty
        // next state, the current state is sampled at 1, not 0.75, so it does not fade toward the
        // defaults.
        const bool nextHasLeaves = LeavesOf(output.m_NextStateOutput, motionSet).m_Count != 0;
        EvaluateStateClips(bindings, input, layerIndex, additive, output.m_CurrentStateOutput, count, preset,
                           memory, workspace, clipOutputs, nextHasLeaves ? 1.0f - w : 1.0f);
    }
    const bool currentHasLeaves = LeavesOf(output.m_CurrentStateOutput, motionSet).m_Count != 0;
    // The mirror case: an empty current state lets the next one count fully, unless a saved pose
    // fills input 0 and holds the other share. Leaves passed over during sampling still count as
    // leaves here, so the weights can add up to less than 1.
    const float nextWeight = currentHasLeaves || machineMemory.m_InInterruptedTransition ? w : 1.0f;
    // The preset is offered again if the current state filled no input. During an interrupted
    // transition count is already 1, so the saved pose stays in the workspace and the preset is
    // not used.
    EvaluateStateClips(bindings, input, layerIndex, additive, output.m_NextStateOutput, count,
                       count == 0 ? preset : nullptr, memory, workspace, clipOutputs, nextWeight);
    // Input 0 went to the preset whenever a clip was sampled outside an interrupted transition.
    const bool presetUsed = preset != nullptr && !machineMemory.m_InInterruptedTransition && count > 0;

    // The result is kept just while a transition runs, since that is when an interruption may need
    // it.
    BlendingState* save = machineMemory.m_InTransition ? &blending : nullptr;
    direct = BlendInputValues(*bindings.values, presetUsed ? preset : nullptr, controller.m_BlendValues,
                              controller.m_BlendWeights, count, additive, *controller.m_LayerMask,
                              *controller.m_LayerValues, save);
    if (rootMotion || human)
    {
        // The layer motion is shared by all layers, so with no inputs it is reset to keep the
        // previous layer's motion out.
        if (count == 0)
            *controller.m_LayerMotion = MotionOutput();
        BlendInputMotions(controller.m_BlendMotions, controller.m_BlendWeights, count, rootMotion, human,
                          *controller.m_LayerMotion, save);
    }
    if (human)
    {
        BlendInputHumanPoses(controller.m_BlendHumanPosePointers, controller.m_BlendWeights, count,
                             *controller.m_LayerHumanPose, save);
        MeasureFootSpeeds(controller, count, input.m_DeltaTime, workspace);
    }
    return count;
}

void EvaluateLayers(const BoundOutput& bindings, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, ClipOutputs& clipOutputs)
{
    const AvatarConstant& avatar = *bindings.avatar;
    const bool human = AvatarIsHuman(avatar);
    const bool rootMotion = AvatarHasRootMotionBone(avatar);
    ControllerWorkspace* controller = workspace.m_ControllerWorkspace;
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    if (controller != nullptr)
    {
        // A set bit means the value still needs its default. With no layer evaluated, all bits
        // stay set and the output becomes the defaults.
        SetValueArrayMask(*controller->m_DefaultMask, true);
        controller->m_ClipEvaluationCount = 0;
    }
    if ((rootMotion || human) && output.m_Motion != nullptr)
        *output.m_Motion = MotionOutput();
    if (human)
    {
        // FootSpeeds keeps maxima, so without this reset a fast foot of an earlier frame would
        // never fade.
        workspace.m_LeftFootSpeedT = workspace.m_LeftFootSpeedQ = 0.0f;
        workspace.m_RightFootSpeedT = workspace.m_RightFootSpeedQ = 0.0f;
    }
    const ControllerConstant* constant = bindings.controller;
    if (constant != nullptr && controller != nullptr && controllerMemory != nullptr &&
        controllerMemory->m_StateMachineCount > 0)
    {
        for (uint32_t l = 0; l < constant->m_LayerCount; ++l)
        {
            const LayerConstant& layer = *constant->m_LayerArray[l].Get();
            if (layer.m_StateMachineIndex == kNoStateMachine)
                continue;
            const StateMachineMemory& machine =
                *controllerMemory->m_StateMachineMemory.Get()[layer.m_StateMachineIndex].Get();
            // The base layer counts fully whatever weight is stored for it. Later layers multiply
            // the stored weight by the machine's automatic one: 0.5 times 0.8 gives 0.4.
            const float weight =
                l == 0 ? 1.0f
                       : controllerMemory->m_LayerWeights.Get()[l] *
                             machine.m_MotionSetAutoWeightArray.Get()[layer.m_StateMachineMotionSetIndex];
            bool direct = false;
            // Layer 0 may sample right into the avatar values, as nothing has been written there
            // yet. A later layer doing so would overwrite the layers below it.
            const uint32_t count = EvaluateLayer(bindings, input, l, l == 0 ? output.m_Values : nullptr,
                                                 memory, workspace, clipOutputs, direct);
            const bool additive = layer.m_LayerBlendingMode == 1;
            const ValueArrayMask* clipSetMask = bindings.clipSet->m_LayerMasks[l];
            // Applied after EvaluateLayer, so the mask kept in the blending state does not yet
            // have this restriction.
            if (clipSetMask != nullptr)
                AndValueArrayMask(*controller->m_LayerMask, *clipSetMask);
            if (direct)
            {
                // The values are already in place, so what the layer does not cover is marked for
                // defaults: a layer mask of 1, 1, 0, 0 gives 0, 0, 1, 1. This also takes care of
                // values the clip wrote but the clip set mask excludes, as the final copy replaces
                // them. Overwriting the whole mask is sound because a direct write comes from
                // layer 0.
                CopyValueArrayMask(*controller->m_DefaultMask, *controller->m_LayerMask);
                InvertValueArrayMask(*controller->m_DefaultMask);
            }
            else
                ValueArrayLayerBlend(*bindings.values, *controller->m_LayerValues, *controller->m_LayerMask,
                                     weight, additive, *output.m_Values, *controller->m_DefaultMask);
            // A base layer without inputs has no pose to lay down, so motion and both human poses
            // are cleared. A later empty layer is not treated this way and leaves the clearing to
            // no one.
            const bool empty = count == 0 && l == 0;
            if ((rootMotion || human) && output.m_Motion != nullptr)
            {
                if (empty)
                    *output.m_Motion = MotionOutput();
                else
                    LayerMotionToAvatar(*controller->m_LayerMotion, l, weight, additive, *output.m_Motion,
                                        rootMotion, human, layer.m_BodyMask);
            }
            if (human && empty)
            {
                HumanPoseClear(*output.m_HumanPoseA);
                HumanPoseClear(*output.m_HumanPoseB);
            }
            else if (human)
                LayerHumanPoseToAvatar(*avatar.m_Human.Get(), *controller->m_LayerHumanPose, layer.m_BodyMask,
                                       l, weight, additive, *output.m_HumanPoseA, *output.m_HumanPoseB);
        }
        // Fills in the defaults for values still marked. The gather below has to follow it, so
        // that it reads finished values.
        ValueArrayCopyMasked(*bindings.values, *output.m_Values, *controller->m_DefaultMask);
        if (!constant->m_Values.IsNull() && controllerMemory->m_Values.Get() != nullptr)
            ValueArrayGather(*bindings.valueConstant, *output.m_Values, *constant->m_Values.Get(),
                             *controllerMemory->m_Values.Get(), bindings.clipSet->m_ValueIndexMap);
    }
    // Stands outside the controller check, so a human avatar without a controller gets its pivot
    // update too, with the foot speeds at the 0 set above.
    if (human)
        UpdateFeetPivot(avatar, input, output, memory, workspace);
}
