/*
 * Advances one animator's state machines for a frame, moves the avatar's root and turns sampled
 * curves into animated values. EvaluateController refills one shared weight buffer for each
 * machine, steps it, and clears the consumed triggers once all machines have run. UpdateFeetPivot
 * corrects m_DX in the motion output, and UpdateAvatarX adds that same m_DX to the persistent
 * root. The pivot step therefore has to come first: in the other order the root would miss the
 * correction, and the workspace xform would count the frame's motion twice.
 */
#include "Runtime/Animation/kinetra/ControllerEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

namespace
{
constexpr uint32_t kEvaluationNoStateMachine = 0xFFFFFFFFu;

// The timing weights of the layers that share the machine, and the owning layer's request.
GotoStateInfo* FillTimingWeights(const ControllerConstant& controller, uint32_t stateMachine,
                                 const AvatarInput& input, const ControllerMemory& memory, float* weights,
                                 uint32_t motionSetCount)
{
    GotoStateInfo* gotoState = nullptr;
    // The buffer still holds the previous machine's weights, so each motion set without a matching
    // layer has to be put back to 0.
    for (uint32_t m = 0; m < motionSetCount; ++m)
        weights[m] = 0.0f;
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const LayerConstant& layer = *controller.m_LayerArray[l].Get();
        if (layer.m_StateMachineIndex == kEvaluationNoStateMachine ||
            layer.m_StateMachineIndex != stateMachine)
            continue;
        const uint32_t motionSet = layer.m_StateMachineMotionSetIndex;
        // Motion set 0 marks the owning layer, whose weight is 1 whatever its layer weight. The
        // go-to request is picked by layer index, not machine index. Example: layer 0 owns machine
        // 0, layer 1 owns machine 1, and layer 2 shares machine 0 through set 1 with timing on and
        // weight 0.4. Machine 0 then gets weights {1, 0.4} and request 0, machine 1 gets {1} and
        // request 1.
        if (motionSet == 0)
        {
            weights[0] = 1.0f;
            gotoState = input.m_GotoStateInfos == nullptr ? nullptr : input.m_GotoStateInfos + l;
        }
        else if (motionSet < motionSetCount)
            weights[motionSet] = layer.m_SyncedLayerAffectsTiming ? memory.m_LayerWeights.Get()[l] : 0.0f;
    }
    return gotoState;
}

// Bools and triggers share one storage, and m_Index is the slot in it, not the position in the
// constant. The slot is checked against both the reset flags and the bool values, since the two
// arrays are sized separately.
void ResetConsumedTriggers(const ValueArrayConstant& constant, const ControllerWorkspace& workspace,
                           ValueArray& values)
{
    for (uint32_t i = 0; i < constant.m_ValueCount; ++i)
    {
        const ValueConstant& value = constant.m_ValueArray[i];
        if ((value.m_Type == ValueTypeBool || value.m_Type == ValueTypeTrigger) &&
            value.m_Index < workspace.m_TriggerResetCount && value.m_Index < values.m_BoolCount &&
            workspace.m_TriggerResets[value.m_Index])
            values.m_BoolValues.Get()[value.m_Index] = false;
    }
}
// An avatar without a human gets 1, which leaves its root motion in its own units.
float HumanScale(const AvatarConstant& avatar)
{
    return AvatarIsHuman(avatar) ? avatar.m_Human->m_Scale : 1.0f;
}

math::vec4 Lerp(const math::float4& a, const math::float4& b, float weight)
{
    const math::vec4 va = math::Load(a);
    return _mm_add_ps(va, _mm_mul_ps(_mm_sub_ps(math::Load(b), va), math::Splat(weight)));
}

// x followed by dx, dx's translation in x's frame and in units of scale.
math::xform ComposeAvatarX(const math::xform& x, const math::xform& dx, float scale)
{
    const math::vec4 q = math::Load(x.q);
    const math::vec4 s = math::Load(x.s);
    // Scaling comes before the rotation, so x's scale acts along x's own axes. With unit s, a dx.t
    // of (0, 0, 2) and scale 0.5, the step is (0, 0, 1), which q then turns.
    const math::vec4 step = _mm_mul_ps(_mm_mul_ps(s, math::Load(dx.t)), math::Splat(scale));
    math::xform out;
    out.t = math::Store(_mm_add_ps(math::Load(x.t), math::QuatRotate(q, step)));
    // The result is stored back into m_AvatarX frame after frame, so without normalising, rounding
    // errors would build up in the rotation.
    out.q = math::Store(math::normalise(math::QuatMul(q, math::Load(dx.q))));
    out.s = math::Store(_mm_mul_ps(math::Load(dx.s), s));
    return out;
}
} // namespace

void EvaluateController(const AvatarConstant&, const AvatarInput& input, AvatarOutput&, AvatarMemory& memory,
                        AvatarWorkspace& workspace, const ControllerConstant* controller,
                        const ControllerClipSet* clipSet)
{
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    ControllerWorkspace* controllerWorkspace = workspace.m_ControllerWorkspace;
    if (controller == nullptr || controllerMemory == nullptr || controllerWorkspace == nullptr)
        return;
    // The flag is an OR over the current and next state of every machine, so it must start false.
    // An early return above leaves last frame's value in place.
    workspace.m_IKOnFeet = false;
    // Flags belong to one frame; a stale one would reset a trigger that nothing consumed this
    // time. The count is passed as bytes, which relies on a one-byte bool.
    if (controllerWorkspace->m_TriggerResets != nullptr)
        std::memset(controllerWorkspace->m_TriggerResets, 0, controllerWorkspace->m_TriggerResetCount);
    ValueArray* values = controllerMemory->m_Values.Get();
    for (uint32_t i = 0; i < controller->m_StateMachineCount; ++i)
    {
        const StateMachineConstant& stateMachine = *controller->m_StateMachineArray[i].Get();
        float* weights = controllerWorkspace->m_MotionSetTimingWeights;
        StateMachineInput stepInput;
        stepInput.m_DeltaTime = input.m_DeltaTime;
        stepInput.m_Values = values;
        stepInput.m_MotionSetTimingWeightArray = weights;
        // The weights go into the buffer that stepInput already points to. They hold only for this
        // machine's step, as the next iteration overwrites them.
        stepInput.m_GotoStateInfo = FillTimingWeights(*controller, i, input, *controllerMemory, weights,
                                                      stateMachine.m_MotionSetCount);
        StateMachineWorkspace& stateWorkspace = *controllerWorkspace->m_StateMachineWorkspaces[i];
        // All machines mark consumed triggers in the same array. The values are cleared here only
        // after the loop, so this function takes no trigger away from a machine that steps later.
        stateWorkspace.m_ValuesConstant = controller->m_Values.Get();
        stateWorkspace.m_TriggerResetArray = controllerWorkspace->m_TriggerResets;
        StateMachineOutput& output = *controllerWorkspace->m_StateMachineOutputs[i];
        EvaluateStateMachine(stateMachine, stepInput, output,
                             *controllerMemory->m_StateMachineMemory.Get()[i].Get(), stateWorkspace, clipSet);
        workspace.m_IKOnFeet = workspace.m_IKOnFeet || output.m_CurrentStateOutput.m_IKOnFeet ||
                               output.m_NextStateOutput.m_IKOnFeet;
    }
    // The memory has no values when the controller declares none, and the reset array is null
    // without bools or triggers.
    if (values != nullptr && !controller->m_Values.IsNull() &&
        controllerWorkspace->m_TriggerResets != nullptr)
        ResetConsumedTriggers(*controller->m_Values.Get(), *controllerWorkspace, *values);
}

void UpdateAvatarX(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output,
                   AvatarMemory& memory)
{
    // This accumulates into persistent memory, so a second call in a frame moves the root again.
    // With an unrotated, unscaled root and a human scale of 2, a dx.t of (0, 0, 1.5) moves it by 3
    // along z.
    if (output.m_Motion != nullptr)
        memory.m_AvatarX = ComposeAvatarX(memory.m_AvatarX, output.m_Motion->m_DX, HumanScale(avatar));
}

void UpdateFeetPivot(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                     AvatarMemory& memory, AvatarWorkspace& workspace)
{
    if (!AvatarIsHuman(avatar) || output.m_Motion == nullptr || output.m_HumanPoseB == nullptr)
        return;
    MotionOutput& motion = *output.m_Motion;
    // The first evaluation has no pivot from an earlier frame to compare with, so it only records
    // one below.
    if (!memory.m_FirstEval)
    {
        // Last frame's weight is used here, not the new one, so that the same point between the
        // feet is compared with the stored pivot.
        const math::vec4 previous =
            Lerp(motion.m_PrevLeftFootX.t, motion.m_PrevRightFootX.t, memory.m_PivotWeight);
        math::float4 d = math::Store(_mm_sub_ps(math::Load(memory.m_Pivot), previous));
        // Height is dropped, so the pivot never lifts the root. A stored x of 0.30 against 0.25
        // gives 0.05 at full activity and 0.025 at 0.5.
        d = {d.x * input.m_FeetPivotActive, 0.0f, d.z * input.m_FeetPivotActive, 0.0f};
        const math::vec4 step =
            math::QuatRotate(math::Load(motion.m_DX.q), _mm_mul_ps(math::Load(motion.m_DX.s), math::Load(d)));
        motion.m_DX.t = math::Store(_mm_add_ps(math::Load(motion.m_DX.t), step));
    }
    const float left = workspace.m_LeftFootSpeedT;
    const float right = workspace.m_RightFootSpeedT;
    // The added constants give 0.25 / 0.5 = 0.5 for still feet and avoid 0 / 0. A left speed of 1
    // with a still right foot gives 1.25 / 1.5, about 0.83, so the pivot leans towards goal 1, the
    // slower foot.
    const float weight = std::clamp((left + 0.25f) / (left + right + 0.5f), 0.0f, 1.0f);
    const HumanPose& pose = *output.m_HumanPoseB;
    memory.m_Pivot =
        math::Store(Lerp(pose.m_GoalArray.data[0].m_X.t, pose.m_GoalArray.data[1].m_X.t, weight));
    memory.m_PivotWeight = weight;
    // Only the workspace gets the moved xform; memory.m_AvatarX keeps its value until
    // UpdateAvatarX.
    workspace.m_AvatarX = ComposeAvatarX(memory.m_AvatarX, motion.m_DX, HumanScale(avatar));
}

void ClipOutputToValueArray(const ValueArray& defaults, const ControllerClipRecord& clip,
                            const ClipOutput& output, int32_t intStride, ValueArray& values,
                            ValueArrayMask& mask)
{
    const float* curves = output.m_Values.Get();
    // A map entry is the first of three or four consecutive curves: entry 6 with width 3 reads
    // curves 6, 7 and 8 and takes w from the argument. A null map leaves every value unbound.
    auto vectors = [&](const uint16_t* map, uint32_t count, math::float4* destination,
                       const math::float4* fallback, bool* bits, uint32_t width, float w)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            const bool bound = map != nullptr && map[i] != kNoClipCurve;
            bits[i] = bound;
            if (!bound)
            {
                destination[i] = fallback[i];
                continue;
            }
            const float* c = curves + map[i];
            destination[i] = math::float4{c[0], c[1], c[2], width == 4 ? c[3] : w};
        }
    };
    vectors(clip.m_PositionIndices, values.m_PositionCount, values.m_PositionValues.Get(),
            defaults.m_PositionValues.Get(), mask.m_PositionValues.Get(), 3, 0.0f);
    vectors(clip.m_RotationIndices, values.m_QuaternionCount, values.m_QuaternionValues.Get(),
            defaults.m_QuaternionValues.Get(), mask.m_QuaternionValues.Get(), 4, 0.0f);
    vectors(clip.m_ScaleIndices, values.m_ScaleCount, values.m_ScaleValues.Get(),
            defaults.m_ScaleValues.Get(), mask.m_ScaleValues.Get(), 3, 1.0f);
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
    {
        const bool bound = clip.m_FloatIndices != nullptr && clip.m_FloatIndices[i] != kNoClipCurve;
        mask.m_FloatValues.Get()[i] = bound;
        values.m_FloatValues.Get()[i] =
            bound ? curves[clip.m_FloatIndices[i]] : defaults.m_FloatValues.Get()[i];
    }
    // Viewed as bytes because intStride is a byte distance between entries.
    const auto* table = reinterpret_cast<const uint8_t*>(clip.m_ObjectReferences);
    for (uint32_t i = 0; i < values.m_IntCount; ++i)
    {
        bool bound = clip.m_IntegerIndices != nullptr && clip.m_IntegerIndices[i] != kNoClipCurve &&
                     table != nullptr && intStride > 0;
        // The curve selects an entry: anything but a whole index into the table is no entry.
        const float selector = bound ? curves[clip.m_IntegerIndices[i]] : 0.0f;
        // NaN fails both comparisons. The test has to precede the cast to uint32_t, which is
        // undefined for negative or too large floats.
        bound = bound && selector >= 0.0f && selector < float(clip.m_ObjectReferenceCount);
        // Starting from the default lets an unbound value skip the copy. With a stride of 12,
        // selector 2 copies the four bytes at offset 24; memcpy needs no alignment of the entry.
        int32_t word = defaults.m_IntValues.Get()[i];
        if (bound)
            std::memcpy(&word, table + size_t(uint32_t(selector)) * size_t(intStride), sizeof(word));
        mask.m_IntValues.Get()[i] = bound;
        values.m_IntValues.Get()[i] = word;
    }
}
