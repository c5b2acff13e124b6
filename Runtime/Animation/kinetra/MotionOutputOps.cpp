/*
 * Copies, blends and layers motion outputs, combining only the fields that the root motion value,
 * the human flag and the human mask select. Each operation turns those three arguments into a
 * Groups value, then walks the chosen transforms through pointers to members, so one lambda holds
 * the arithmetic for every transform. The gravity weight is a plain float that this walk cannot
 * reach, so each operation handles it separately under the delta group. The blend also writes
 * unselected fields, because it resets the whole output before it accumulates.
 */
#include "Runtime/Animation/kinetra/MotionOutputOps.h"

#include <algorithm>

#include "Runtime/Animation/kinetra/BlendArithmetic.h"
#include "Runtime/Animation/kinetra/HumanPoseOps.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"

using math::vec4;
using math::xform;

namespace
{
// Filled by position in SelectGroups and ForEachXform, so the order of the members matters.
struct Groups
{
    bool delta;
    bool motion;
    bool previous;
    bool target;
};

// hasRootMotion is more than a flag: any nonzero value selects delta, but motion needs exactly 1,
// so 2 takes m_DX and leaves the three m_Motion transforms out. A human whose mask has the root
// selects delta and target even when hasRootMotion is 0.
Groups SelectGroups(int32_t hasRootMotion, int32_t isHuman, const HumanPoseMask& mask)
{
    const bool human = isHuman == 1;
    const bool root = human && HumanPoseMaskGet(mask, human::kMaskRootBit);
    return {hasRootMotion != 0 || root, hasRootMotion == 1, human && HumanPoseMaskHasLegs(mask), root};
}

// f(member) for every transform of the selected groups.
template <class Apply> void ForEachSelected(const Groups& groups, Apply apply)
{
    if (groups.delta)
        apply(&MotionOutput::m_DX);
    if (groups.motion)
    {
        apply(&MotionOutput::m_MotionX);
        apply(&MotionOutput::m_MotionStartX);
        apply(&MotionOutput::m_MotionStopX);
    }
    if (groups.previous)
    {
        apply(&MotionOutput::m_PrevRootX);
        apply(&MotionOutput::m_PrevLeftFootX);
        apply(&MotionOutput::m_PrevRightFootX);
    }
    if (groups.target)
        apply(&MotionOutput::m_TargetX);
}

// Visits all eight transforms whatever the selectors say, which the blend's reset needs.
template <class Apply> void ForEachXform(Apply apply)
{
    ForEachSelected({true, true, true, true}, apply);
}

using Member = xform MotionOutput::*;
} // namespace

void CopyMotionOutput(MotionOutput& destination, const MotionOutput& source, int32_t hasRootMotion,
                      int32_t isHuman, const HumanPoseMask& mask)
{
    const Groups groups = SelectGroups(hasRootMotion, isHuman, mask);
    ForEachSelected(groups, [&](Member x) { destination.*x = source.*x; });
    if (groups.delta)
        destination.m_GravityWeight = source.m_GravityWeight;
}

void BlendMotionOutputs(MotionOutput& out, const MotionOutput* inputs, const float* weights, int32_t count,
                        int32_t hasRootMotion, int32_t isHuman, const HumanPoseMask& mask)
{
    // Clears out before any input is read, so out must not be one of the inputs. Rotations start
    // at four zeros because they are accumulators; starting from the identity would mix in a share
    // that no weight accounts for.
    ForEachXform(
        [&](Member x)
        {
            (out.*x).t = {0.0f, 0.0f, 0.0f, 0.0f};
            (out.*x).q = {0.0f, 0.0f, 0.0f, 0.0f};
            (out.*x).s = {1.0f, 1.0f, 1.0f, 1.0f};
        });
    out.m_GravityWeight = 0.0f;

    const Groups groups = SelectGroups(hasRootMotion, isHuman, mask);
    float weightSum = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        const MotionOutput& in = inputs[i];
        weightSum += w;
        // Translations add up undivided: weights 0.25 and 0.25 on x = 4 and x = 8 give 3, not the
        // mean 6. Scales are not accumulated and stay at 1.
        ForEachSelected(groups,
                        [&](Member x)
                        {
                            xform& o = out.*x;
                            const xform& v = in.*x;
                            o.t = math::Store(
                                _mm_add_ps(math::Load(o.t), _mm_mul_ps(math::Splat(w), math::Load(v.t))));
                            o.q = math::Store(math::AddQuat(math::Load(o.q), math::Load(v.q), w));
                        });
        if (groups.delta)
            out.m_GravityWeight += w * in.m_GravityWeight;
    }
    // The weight missing to 1 goes to the identity rotation.
    const float rest = std::clamp(1.0f - weightSum, 0.0f, 1.0f);
    // Weights 0.3 and 0.5 leave a rest of 0.2, which pulls the rotation towards no turn; a sum of
    // 1 or more leaves nothing to add. With count 0 the rest is 1 and the selected rotations
    // become the identity. Unselected ones are skipped and keep their zero quaternion.
    ForEachSelected(groups,
                    [&](Member x)
                    {
                        xform& o = out.*x;
                        o.q.w += rest;
                        o.q = math::normalise(o.q);
                    });
    // Unlike the translations this is a true average: gravity weights 1 and 0 at 0.25 each sum to
    // 0.25, and dividing by 0.5 gives 0.5. The test avoids a division by zero.
    if (groups.delta && weightSum > 0.0f)
        out.m_GravityWeight /= weightSum;
}

void ApplyAdditiveMotionLayer(MotionOutput& destination, const MotionOutput& source, float weight,
                              int32_t hasRootMotion, int32_t isHuman, const HumanPoseMask& mask)
{
    const Groups groups = SelectGroups(hasRootMotion, isHuman, mask);
    ForEachSelected(groups,
                    [&](Member x)
                    {
                        // The source is first reduced to its weighted share and then composed on
                        // the right, so it acts in the destination's own frame; swapping the
                        // operands would change the result. At weight 0.5 a translation of 4
                        // becomes 2, and a scale of 4 becomes its square root, 2.
                        const xform& v = source.*x;
                        xform weighted;
                        weighted.t = math::Store(_mm_mul_ps(math::Splat(weight), math::Load(v.t)));
                        weighted.q = math::Store(math::WeightQuat(math::Load(v.q), weight));
                        weighted.s = math::MulSignedPower({1.0f, 1.0f, 1.0f, 1.0f}, v.s, weight);
                        destination.*x = math::XformMul(destination.*x, weighted);
                    });
    if (groups.delta)
        destination.m_GravityWeight += weight * source.m_GravityWeight;
}

void ApplyOverrideMotionLayer(MotionOutput& destination, const MotionOutput& source, float weight,
                              int32_t hasRootMotion, int32_t isHuman, const HumanPoseMask& mask)
{
    // Full weight takes the plain copy, so selected fields equal the source exactly instead of
    // passing through interpolation and normalisation.
    if (weight >= 1.0f)
    {
        CopyMotionOutput(destination, source, hasRootMotion, isHuman, mask);
        return;
    }
    const Groups groups = SelectGroups(hasRootMotion, isHuman, mask);
    const vec4 w = math::Splat(weight);
    ForEachSelected(groups,
                    [&](Member x)
                    {
                        xform& d = destination.*x;
                        const xform& v = source.*x;
                        const vec4 dt = math::Load(d.t);
                        d.t = math::Store(_mm_add_ps(dt, _mm_mul_ps(w, _mm_sub_ps(math::Load(v.t), dt))));
                        const vec4 dq = math::Load(d.q);
                        // q and -q are the same rotation, so a source in the opposite hemisphere
                        // is negated before the linear blend. Without that the blend would take
                        // the long way round and could pass close to zero length, where
                        // normalising has no direction to keep.
                        vec4 sq = math::Load(v.q);
                        // The sign bit decides, so a dot product of +0 keeps the source.
                        if (_mm_movemask_ps(math::Dot4(dq, sq)) & 1)
                            sq = _mm_xor_ps(sq, math::SignMask(true, true, true, true));
                        d.q = math::Store(math::normalise(_mm_add_ps(dq, _mm_mul_ps(w, _mm_sub_ps(sq, dq)))));
                        d.s = {math::LayerScaleOverride(d.s.x, v.s.x, weight),
                               math::LayerScaleOverride(d.s.y, v.s.y, weight),
                               math::LayerScaleOverride(d.s.z, v.s.z, weight),
                               math::LayerScaleOverride(d.s.w, v.s.w, weight)};
                    });
    // Moves by the weighted difference: from 1 towards 0 at weight 0.25 gives 0.75.
    if (groups.delta)
        destination.m_GravityWeight += weight * (source.m_GravityWeight - destination.m_GravityWeight);
}
