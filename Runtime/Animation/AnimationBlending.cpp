/*
 * Evaluates the curves of several playing states and writes the mixed result into the bound
 * transform or field. ComputeLayerWeights turns raw state weights into final shares, BlendInto
 * overwrites one bound value with a weighted mix, and BlendAdditive offsets the transform value it
 * finds in place. BlendAdditive therefore has to follow BlendInto, which would otherwise overwrite
 * its offsets. Every state's curves are reached through a lookup indexed by curveIndex. Float
 * writes are reported to a FieldWriteNotifier, which needs a Flush after the last one.
 */
#include "Runtime/Animation/Internal/AnimationBlending.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Core/Objects/Scene/Transform.h"

namespace animation_blending
{
namespace
{
// The lookup stores curves untyped, so the caller must pick the sampler that fits the binding's
// kind; the cast checks nothing. The same holds for the two samplers below.
Vector3f SampleVector(const void* curve, const AnimationState& state)
{
    auto* record = const_cast<Vector3Curve*>(static_cast<const Vector3Curve*>(curve));
    return record->curve.EvaluateClamp(state.GetWrappedTime());
}

Quaternionf SampleRotation(const void* curve, const AnimationState& state)
{
    auto* record = const_cast<QuaternionCurve*>(static_cast<const QuaternionCurve*>(curve));
    return record->curve.EvaluateClamp(state.GetWrappedTime());
}

float SampleFloat(const void* curve, const AnimationState& state)
{
    auto* record = const_cast<FloatCurve*>(static_cast<const FloatCurve*>(curve));
    return record->curve.EvaluateClamp(state.GetWrappedTime());
}

float QuatDot(const Quaternionf& a, const Quaternionf& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Hamilton product: as a rotation, b applies first and a second, so the argument order matters.
Quaternionf QuatMultiply(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
        a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}
} // namespace

// Valid only for a binding whose target is a Transform, because the cast is unchecked; the callers
// test the kind first.
Transform& TargetTransform(const BoundCurve& bound)
{
    return *static_cast<Transform*>(bound.targetObject);
}

// The clips' rotations normalise as the animator runtime's do, one rule for both: a
// quaternion without direction (a zero key) becomes the identity, never NaN.
Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    const math::float4 n = math::normalise(math::float4{q.x, q.y, q.z, q.w});
    return Quaternionf(n.x, n.y, n.z, n.w);
}

ScratchFloats::ScratchFloats(size_t count)
{
    if (count * sizeof(float) <= kStackBytes)
        m_Data = m_Stack;
    else
    {
        m_Heap.resize_uninitialized(count);
        m_Data = m_Heap.data();
    }
    // Both buffers start uninitialised, so this fill is what lets callers count on zeros.
    std::fill(m_Data, m_Data + count, 0.0f);
}

// Merges consecutive writes to one object into a single PostLoad. Writes to A, A, B notify A when
// B arrives, and B stays pending until Flush runs.
void FieldWriteNotifier::Wrote(const BoundCurve& bound)
{
    const uint32_t kind = Kind(bound);
    if (kind != kBindFloat && kind != kBindFloatToBool)
        return;
    if (m_Object != nullptr && m_Object != bound.targetObject)
        Flush();
    m_Object = bound.targetObject;
}

void FieldWriteNotifier::Flush()
{
    if (m_Object != nullptr)
        m_Object->PostLoad(kPostLoadCreatedFromCode);
    // Forgetting the object makes a second Flush do nothing.
    m_Object = nullptr;
}

void ComputeLayerWeights(AnimationState* const* states, int32_t count, const float* weights, float* out)
{
    int32_t group = -1;
    int32_t previousLayer = 0;
    float groupSums[Animation::kMaxActiveStates + 1];
    dynamic_array<float> heapSums{kMemTempAlloc};
    float* sums = groupSums;
    // There is at most one group per state, so count entries suffice in the heap arrays too.
    if (count > Animation::kMaxActiveStates)
    {
        heapSums.resize_initialized(count, 0.0f);
        sums = heapSums.data();
    }
    dynamic_array<int32_t> heapGroups{kMemTempAlloc};
    int32_t stackGroups[Animation::kMaxActiveStates + 1];
    int32_t* groups = stackGroups;
    if (count > Animation::kMaxActiveStates)
    {
        heapGroups.resize_initialized(count, 0);
        groups = heapGroups.data();
    }
    for (int32_t i = 0; i < count; ++i)
    {
        groups[i] = -1;
        if (weights[i] <= 0.0f)
            continue;
        // Only neighbours share a group, so states must arrive sorted by layer, with the layer
        // that takes its share first in front. Layers 2, 0, 2 would form three groups. States
        // without weight are skipped and do not split a group.
        if (group < 0 || states[i]->GetLayer() != previousLayer)
        {
            ++group;
            sums[group] = 0.0f;
            previousLayer = states[i]->GetLayer();
        }
        groups[i] = group;
        sums[group] += weights[i];
    }
    float remaining = 1.0f;
    for (int32_t g = 0; g <= group; ++g)
    {
        const float sum = sums[g];
        // The sum is replaced by the group's multiplier, and the next groups get what is left.
        // With 0.5 in the first layer and 1 and 1 in the second, the multipliers are 1 and 0.5 / 2
        // = 0.25, so the shares are 0.5, 0.25 and 0.25.
        sums[g] = remaining / std::max(1.0f, sum);
        remaining = std::max(0.0f, remaining - remaining * sum);
    }
    float total = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        out[i] = groups[i] < 0 ? 0.0f : weights[i] * sums[groups[i]];
        total += out[i];
    }
    // Shares that fall short of 1 are scaled up: a lone state of weight 0.3 ends at 1. A total
    // near zero gives all zeros instead of a huge factor.
    const float scale = total > Animation::kWeightEpsilon ? 1.0f / total : 0.0f;
    for (int32_t i = 0; i < count; ++i)
        out[i] *= scale;
}

// The weighted sum is not divided by the total weight, so positions, scales and floats need
// weights that already add up to 1. Without requireContribution the target is written even when no
// state contributes: a zero vector or number, or the identity rotation.
void BlendInto(const BoundCurve& bound, int32_t curveIndex, AnimationState* const* states, int32_t count,
               const float* weights, bool requireContribution, FieldWriteNotifier& notifier)
{
    const uint32_t kind = Kind(bound);
    if (kind == kUnbound)
        return;
    bool any = false;
    if (kind == kBindTransformPosition || kind == kBindTransformScale)
    {
        Vector3f value(0.0f, 0.0f, 0.0f);
        for (int32_t i = 0; i < count; ++i)
        {
            if (weights[i] <= Animation::kWeightEpsilon && requireContribution)
                continue;
            // This test comes before the lookup, so the curve entry of a state with zero weight is
            // never touched.
            if (weights[i] == 0.0f)
                continue;
            const void* curve = (*states[i]->GetCurveLookup())[curveIndex];
            value = value + SampleVector(curve, *states[i]) * weights[i];
            any = true;
        }
        if (!any && requireContribution)
            return;
        *reinterpret_cast<Vector3f*>(bound.targetPtr) = value;
        if (kind == kBindTransformScale)
            TargetTransform(bound).RecalculateScaleKind();
        return;
    }
    if (kind == kBindTransformRotation)
    {
        Quaternionf q(0.0f, 0.0f, 0.0f, 0.0f);
        for (int32_t i = 0; i < count; ++i)
        {
            if (weights[i] <= Animation::kWeightEpsilon && requireContribution)
                continue;
            if (weights[i] == 0.0f)
                continue;
            const Quaternionf s = SampleRotation((*states[i]->GetCurveLookup())[curveIndex], *states[i]);
            // q and -q are the same rotation, so a sample facing away from the running sum is
            // added negated; otherwise the two would cancel. With q.w = 0.5, s.w = -1 and weight
            // 0.5, the sum grows to 1 instead of falling to 0. The first sample meets a zero sum
            // and keeps its sign.
            const float w = QuatDot(q, s) < 0.0f ? -weights[i] : weights[i];
            q = Quaternionf(q.x + w * s.x, q.y + w * s.y, q.z + w * s.z, q.w + w * s.w);
            any = true;
        }
        if (!any && requireContribution)
            return;
        *reinterpret_cast<Quaternionf*>(bound.targetPtr) = NormalizeOrIdentity(q);
        return;
    }
    float value = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        if (weights[i] <= Animation::kWeightEpsilon && requireContribution)
            continue;
        if (weights[i] == 0.0f)
            continue;
        value += weights[i] * SampleFloat((*states[i]->GetCurveLookup())[curveIndex], *states[i]);
        any = true;
    }
    if (!any && requireContribution)
        return;
    SetBoundCurveFloatValue(bound, value);
    notifier.Wrote(bound);
}

void BlendAdditive(const BoundCurve& bound, int32_t curveIndex,
                   const dynamic_array<AnimationState*>& additive)
{
    const uint32_t kind = Kind(bound);
    // The range test relies on position, rotation and scale being the only kinds between these two
    // bounds.
    if (kind < kBindTransformPosition || kind > kBindTransformScale)
        return;
    bool any = false;
    if (kind == kBindTransformRotation)
    {
        Quaternionf value = *reinterpret_cast<const Quaternionf*>(bound.targetPtr);
        for (AnimationState* state : additive)
        {
            if (!HasCurve(*state, curveIndex))
                continue;
            auto* record = const_cast<QuaternionCurve*>(
                static_cast<const QuaternionCurve*>((*state->GetCurveLookup())[curveIndex]));
            const float w = std::clamp(state->GetWeight(), 0.0f, 1.0f);
            // The first key is the reference pose, so the curve must have at least one key.
            const Quaternionf first = record->curve.GetKey(0).value;
            const Quaternionf conjugate(-first.x, -first.y, -first.z, first.w);
            Quaternionf d = QuatMultiply(conjugate, SampleRotation(record, *state));
            // Of the two signs, the one with w not negative turns the shorter way from the
            // identity.
            if (d.w < 0.0f)
                d = Quaternionf(-d.x, -d.y, -d.z, -d.w);
            // Linear blend from the identity to d, then normalised. For w = 0.5 and d = (0, 0,
            // 0.6, 0.8) it gives (0, 0, 0.3, 0.9) before normalising; w = 0 gives the identity.
            const Quaternionf r =
                NormalizeOrIdentity(Quaternionf(w * d.x, w * d.y, w * d.z, 1.0f + w * (d.w - 1.0f)));
            value = QuatMultiply(value, r);
            any = true;
        }
        if (any)
            *reinterpret_cast<Quaternionf*>(bound.targetPtr) = NormalizeOrIdentity(value);
        return;
    }
    Vector3f value = *reinterpret_cast<const Vector3f*>(bound.targetPtr);
    for (AnimationState* state : additive)
    {
        if (!HasCurve(*state, curveIndex))
            continue;
        auto* record = const_cast<Vector3Curve*>(
            static_cast<const Vector3Curve*>((*state->GetCurveLookup())[curveIndex]));
        const float w = std::clamp(state->GetWeight(), 0.0f, 1.0f);
        // Scale is offset by addition too, not multiplied: first key 2, sample 5 and weight 0.5
        // add 1.5.
        value = value + (SampleVector(record, *state) - record->curve.GetKey(0).value) * w;
        any = true;
    }
    if (any)
    {
        *reinterpret_cast<Vector3f*>(bound.targetPtr) = value;
        if (kind == kBindTransformScale)
            TargetTransform(bound).RecalculateScaleKind();
    }
}
} // namespace animation_blending
