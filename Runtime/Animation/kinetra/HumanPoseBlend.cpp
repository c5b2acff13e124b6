// Scaling and blending of human poses: the weighted sum of a blend tree's poses and the two
// layer blends. Every operation visits the muscles, the finger values, the four goals and
// then the root, so rounding is the same whichever caller runs it.
//
// Scales combine as signed powers. A scale component of magnitude exactly 1 (nearly every
// pose) contributes only its sign, which is what the power gives, so those skip the library
// call.

#include <algorithm>

#include "Runtime/Animation/kinetra/BlendArithmetic.h"
#include "Runtime/Animation/kinetra/HumanPoseOps.h"

using math::vec4;
using math::xform;

namespace
{
inline bool UnitMagnitudes(vec4 s)
{
    // Clears the sign bits and needs exact equality in all four lanes; a scale of 1.0001 in one
    // lane sends all four through MulSignedPower.
    const vec4 magnitude = _mm_andnot_ps(math::SignMask(true, true, true, true), s);
    return _mm_movemask_ps(_mm_cmpeq_ps(magnitude, math::Splat(1.0f))) == 0xF;
}

// value × sign(factor) × |factor|^weight.
inline vec4 MulScalePower(vec4 value, vec4 factor, float weight)
{
    // 1 to any power is 1, so only the sign is left to apply: a value of 2 with factor -1 becomes
    // -2 at every weight.
    if (UnitMagnitudes(factor))
        return _mm_xor_ps(value, math::SignBits(factor));
    return math::Load(math::MulSignedPower(math::Store(value), math::Store(factor), weight));
}

xform ScaleXform(const xform& x, float weight)
{
    xform result;
    result.t = math::Store(_mm_mul_ps(math::Splat(weight), math::Load(x.t)));
    result.q = math::Store(math::WeightQuat(math::Load(x.q), weight));
    // Starting from 1 gives the power alone. The sign does not fade with the weight, so a scale of
    // -1 stays -1 even at weight 0.
    result.s = math::Store(MulScalePower(math::Splat(1.0f), math::Load(x.s), weight));
    return result;
}

// Calls apply(out value, in value) on every selected muscle and finger value, then
// applyXform on every selected goal and the root.
template <class ApplyValue, class ApplyXform>
void ForEachSelected(HumanPose& out, const HumanPose& in, const HumanPoseMask& mask, ApplyValue apply,
                     ApplyXform applyXform)
{
    for (int32_t i = 0; i < HumanPose::kDoFCount; ++i)
        if (HumanPoseMaskGet(mask, human::kMaskFirstMuscleBit + i))
            apply(out.m_DoFArray[i], in.m_DoFArray[i]);
    // One bit stands for a whole hand, unlike the muscles, which have a bit each.
    if (HumanPoseMaskGet(mask, human::kMaskLeftFingersBit))
        for (int32_t i = 0; i < HandPose::kDoFCount; ++i)
            apply(out.m_LeftHandPose.m_DoFArray[i], in.m_LeftHandPose.m_DoFArray[i]);
    if (HumanPoseMaskGet(mask, human::kMaskRightFingersBit))
        for (int32_t i = 0; i < HandPose::kDoFCount; ++i)
            apply(out.m_RightHandPose.m_DoFArray[i], in.m_RightHandPose.m_DoFArray[i]);
    // Only m_X is handed over, so a goal's weights in out stay as they were.
    for (int32_t k = 0; k < HumanPose::kGoalCount; ++k)
        if (HumanPoseMaskGet(mask, human::kMaskFirstGoalBit + k))
            applyXform(out.m_GoalArray[k].m_X, in.m_GoalArray[k].m_X);
    if (HumanPoseMaskGet(mask, human::kMaskRootBit))
        applyXform(out.m_RootX, in.m_RootX);
}

template <int32_t N> void AddWeighted(float (&out)[N], const float (&in)[N], float weight)
{
    for (int32_t i = 0; i < N; ++i)
        out[i] += weight * in[i];
}

// The weighted sum of one xform of every pose; the rotation is left unnormalised.
template <class Part>
xform WeightedXform(const HumanPose* const* poses, const float* weights, uint32_t count, Part part)
{
    vec4 t = _mm_setzero_ps();
    vec4 q = _mm_setzero_ps();
    // Scales are multiplied together, so they start at 1 while the sums start at 0. Scales 4 and 1
    // at weight 0.5 each give 2, the geometric mean, not 2.5.
    vec4 s = math::Splat(1.0f);
    for (uint32_t p = 0; p < count; ++p)
    {
        const xform& x = part(*poses[p]);
        t = _mm_add_ps(t, _mm_mul_ps(math::Splat(weights[p]), math::Load(x.t)));
        q = math::AddQuat(q, math::Load(x.q), weights[p]);
        s = MulScalePower(s, math::Load(x.s), weights[p]);
    }
    return {math::Store(t), math::Store(q), math::Store(s)};
}
} // namespace

// Each element is computed from its own counterpart alone, so out may be the same pose as a.
void HumanPoseScale(HumanPose& out, const HumanPose& a, float weight)
{
    for (int32_t i = 0; i < HumanPose::kDoFCount; ++i)
        out.m_DoFArray[i] = weight * a.m_DoFArray[i];
    for (int32_t i = 0; i < HandPose::kDoFCount; ++i)
        out.m_LeftHandPose.m_DoFArray[i] = weight * a.m_LeftHandPose.m_DoFArray[i];
    for (int32_t i = 0; i < HandPose::kDoFCount; ++i)
        out.m_RightHandPose.m_DoFArray[i] = weight * a.m_RightHandPose.m_DoFArray[i];
    for (int32_t k = 0; k < HumanPose::kGoalCount; ++k)
        out.m_GoalArray[k].m_X = ScaleXform(a.m_GoalArray[k].m_X, weight);
    out.m_RootX = ScaleXform(a.m_RootX, weight);
}

void HumanPoseBlend(HumanPose& out, const HumanPose* const* poses, const float* weights, uint32_t count)
{
    // The sums build up in out itself, so it must not be one of poses. The weights are used as
    // given: with a total of 0.8, muscles that are 1 in every pose come out as 0.8.
    std::fill(std::begin(out.m_DoFArray.data), std::end(out.m_DoFArray.data), 0.0f);
    std::fill(std::begin(out.m_LeftHandPose.m_DoFArray.data), std::end(out.m_LeftHandPose.m_DoFArray.data),
              0.0f);
    std::fill(std::begin(out.m_RightHandPose.m_DoFArray.data), std::end(out.m_RightHandPose.m_DoFArray.data),
              0.0f);
    for (uint32_t p = 0; p < count; ++p)
    {
        const HumanPose& pose = *poses[p];
        AddWeighted(out.m_DoFArray.data, pose.m_DoFArray.data, weights[p]);
        AddWeighted(out.m_LeftHandPose.m_DoFArray.data, pose.m_LeftHandPose.m_DoFArray.data, weights[p]);
        AddWeighted(out.m_RightHandPose.m_DoFArray.data, pose.m_RightHandPose.m_DoFArray.data, weights[p]);
    }

    // Only the rotations are topped up. Weights 0.3 and 0.5 leave a fill of 0.2, and a total above
    // 1 leaves none. With no poses the fill is 1, so each xform gets the identity rotation, zero
    // translation and scale 1.
    float total = 0.0f;
    for (uint32_t p = 0; p < count; ++p)
        total += weights[p];
    // What the weights leave short of 1 is filled with the identity rotation.
    const vec4 fill = _mm_set_ps(std::min(1.0f, std::max(0.0f, 1.0f - total)), 0.0f, 0.0f, 0.0f);
    const auto finish = [fill](xform x)
    {
        // A weighted sum of quaternions is not of unit length. It is normalised once, after the
        // fill is added, since doing so earlier would change the share the fill has.
        x.q = math::Store(math::normalise(_mm_add_ps(math::Load(x.q), fill)));
        return x;
    };
    for (int32_t k = 0; k < HumanPose::kGoalCount; ++k)
        out.m_GoalArray[k].m_X = finish(WeightedXform(
            poses, weights, count, [k](const HumanPose& p) -> const xform& { return p.m_GoalArray[k].m_X; }));
    out.m_RootX = finish(
        WeightedXform(poses, weights, count, [](const HumanPose& p) -> const xform& { return p.m_RootX; }));
}

// Values and translations move linearly: 0.2 towards 1 at weight 0.25 gives 0.4. Parts the mask
// leaves out keep what out had.
void HumanPoseOverrideBlend(HumanPose& out, const HumanPose& in, float weight, const HumanPoseMask& mask)
{
    const vec4 w = math::Splat(weight);
    const vec4 rest = math::Splat(1.0f - weight);
    ForEachSelected(
        out, in, mask, [weight](float& to, float from) { to = to + weight * (from - to); },
        [&](xform& to, const xform& from)
        {
            const vec4 t = math::Load(to.t);
            to.t = math::Store(_mm_add_ps(t, _mm_mul_ps(w, _mm_sub_ps(math::Load(from.t), t))));
            const vec4 q = math::Load(to.q);
            // Both signs of a quaternion mean the same rotation; flipping from's to q's side keeps
            // the blend on the short way and stops opposite signs from cancelling out.
            const vec4 target =
                _mm_xor_ps(math::Load(from.q), math::SignBits(math::Dot4(q, math::Load(from.q))));
            to.q = math::Store(math::normalise(_mm_add_ps(_mm_mul_ps(rest, q), _mm_mul_ps(w, target))));
            to.s = {math::LayerScaleOverride(to.s.x, from.s.x, weight),
                    math::LayerScaleOverride(to.s.y, from.s.y, weight),
                    math::LayerScaleOverride(to.s.z, from.s.z, weight),
                    math::LayerScaleOverride(to.s.w, from.s.w, weight)};
        });
}

// The scaled xform is composed on the right, so the added motion is in out's own frame. At weight
// 1 this undoes HumanPoseSub: its result for a and b, added onto b, gives a back where the scales
// are 1. Values add directly: 0.2 plus 0.4 at weight 0.5 is 0.4.
void HumanPoseAdditiveBlend(HumanPose& out, const HumanPose& in, float weight, const HumanPoseMask& mask)
{
    ForEachSelected(
        out, in, mask, [weight](float& to, float from) { to = to + weight * from; },
        [weight](xform& to, const xform& from) { to = math::XformMul(to, ScaleXform(from, weight)); });
}
