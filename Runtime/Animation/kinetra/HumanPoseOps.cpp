// Mask, copies, sums, differences and mirroring of human poses.

#include <algorithm>
#include <utility>

#include "Runtime/Animation/kinetra/HumanPoseOps.h"
#include "Runtime/Animation/kinetra/HumanTraits.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"

using math::vec4;
using math::xform;

namespace
{
// The mask's 59 bits leave 27 for the second word, so this has the low 27 bits set.
constexpr uint32_t kFullWord1 = (1u << (human::kMaskBitCount - 32)) - 1u;
// Bits of the 16 leg muscles (18 to 33).
constexpr int32_t kFirstLegBit = human::kMaskFirstMuscleBit + 18;
constexpr int32_t kLegBitCount = 16;

template <class Apply> void ForEachXform(HumanPose& out, const HumanPose& in, Apply apply)
{
    for (int32_t k = 0; k < HumanPose::kGoalCount; ++k)
        apply(out.m_GoalArray[k].m_X, in.m_GoalArray[k].m_X);
    apply(out.m_RootX, in.m_RootX);
}

// Works element by element and reads both inputs before each write, so out may be a or b.
template <class Apply> void ForEachValue(HumanPose& out, const HumanPose& a, const HumanPose& b, Apply apply)
{
    for (int32_t i = 0; i < HumanPose::kDoFCount; ++i)
        out.m_DoFArray[i] = apply(a.m_DoFArray[i], b.m_DoFArray[i]);
    for (int32_t i = 0; i < HandPose::kDoFCount; ++i)
        out.m_LeftHandPose.m_DoFArray[i] =
            apply(a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i]);
    for (int32_t i = 0; i < HandPose::kDoFCount; ++i)
        out.m_RightHandPose.m_DoFArray[i] =
            apply(a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i]);
}

void ClearDoFs(HandPose& hand)
{
    std::fill(std::begin(hand.m_DoFArray.data), std::end(hand.m_DoFArray.data), 0.0f);
}

// The rotation a foot goal takes from the other side.
vec4 MirrorFootRotation(vec4 q)
{
    // Gives (z, w, x, y). Applying it twice gives q back; the identity becomes (0, 1, 0, 0), a
    // half turn about y.
    return math::normalise(_mm_shuffle_ps(q, q, _MM_SHUFFLE(1, 0, 3, 2)));
}

// The rotation a hand goal takes from the other side: (-y, -x, w, z).
vec4 MirrorHandRotation(vec4 q)
{
    // Also its own inverse, so mirroring twice restores the goal. The identity becomes (0, 0, 1,
    // 0), a half turn about z.
    const vec4 swapped = _mm_shuffle_ps(q, q, _MM_SHUFFLE(2, 3, 0, 1));
    return math::normalise(_mm_xor_ps(swapped, math::SignMask(true, true, false, false)));
}

template <class MirrorRotation> void MirrorGoalPair(HumanGoal& a, HumanGoal& b, MirrorRotation rotation)
{
    // Negating x reflects the position across the plane x = 0; y, z and the scale are kept.
    const auto mirrored = [&](const xform& x)
    {
        xform result = x;
        result.t.x = -x.t.x;
        result.q = math::Store(rotation(math::Load(x.q)));
        return result;
    };
    // a's mirrored xform is saved before a is overwritten, or b would get its own back. Only m_X
    // changes sides; the weights stay with their goal.
    const xform fromA = mirrored(a.m_X);
    a.m_X = mirrored(b.m_X);
    b.m_X = fromA;
}
} // namespace

void HumanPoseMaskSetAll(HumanPoseMask& mask)
{
    mask.m_Word0 = ~0u;
    // The bits above the last mask bit stay 0, because HumanPoseCopyMasked compares with this
    // exact word to recognise a full mask.
    mask.m_Word1 = kFullWord1;
}

bool HumanPoseMaskGet(const HumanPoseMask& mask, int32_t bit)
{
    // Bits 0 to 31 are in the first word and the rest in the second: bit 40 is bit 8 of m_Word1.
    const uint32_t word = bit < 32 ? mask.m_Word0 : mask.m_Word1;
    return (word >> (bit % 32) & 1u) != 0;
}

void HumanPoseMaskSet(HumanPoseMask& mask, int32_t bit, bool value)
{
    uint32_t& word = bit < 32 ? mask.m_Word0 : mask.m_Word1;
    const uint32_t flag = 1u << (bit % 32);
    word = value ? word | flag : word & ~flag;
}

bool HumanPoseMaskHasLegs(const HumanPoseMask& mask)
{
    for (int32_t bit = kFirstLegBit; bit < kFirstLegBit + kLegBitCount; ++bit)
        if (!HumanPoseMaskGet(mask, bit))
            return false;
    return true;
}

void HandPoseCopyDoFs(const HandPose& source, HandPose& destination)
{
    destination.m_DoFArray = source.m_DoFArray;
}

void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly)
{
    if (!musclesOnly)
        ForEachXform(destination, source, [](xform& to, const xform& from) { to = from; });
    destination.m_DoFArray = source.m_DoFArray;
    HandPoseCopyDoFs(source.m_LeftHandPose, destination.m_LeftHandPose);
    HandPoseCopyDoFs(source.m_RightHandPose, destination.m_RightHandPose);
}

void HumanPoseClear(HumanPose& pose)
{
    // The pose is passed twice only to fit the helper; the source argument is ignored.
    ForEachXform(pose, pose, [](xform& to, const xform&) { to = xform{}; });
    std::fill(std::begin(pose.m_DoFArray.data), std::end(pose.m_DoFArray.data), 0.0f);
    ClearDoFs(pose.m_LeftHandPose);
    ClearDoFs(pose.m_RightHandPose);
}

void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    // A full mask selects everything, so the plain copy gives the same result without testing
    // bits.
    if (mask.m_Word0 == ~0u && mask.m_Word1 == kFullWord1)
    {
        HumanPoseCopy(destination, source);
        return;
    }
    // Parts left out are reset here, while the two layer blends leave them untouched.
    for (int32_t i = 0; i < HumanPose::kDoFCount; ++i)
        destination.m_DoFArray[i] =
            HumanPoseMaskGet(mask, human::kMaskFirstMuscleBit + i) ? source.m_DoFArray[i] : 0.0f;
    if (HumanPoseMaskGet(mask, human::kMaskLeftFingersBit))
        HandPoseCopyDoFs(source.m_LeftHandPose, destination.m_LeftHandPose);
    else
        ClearDoFs(destination.m_LeftHandPose);
    if (HumanPoseMaskGet(mask, human::kMaskRightFingersBit))
        HandPoseCopyDoFs(source.m_RightHandPose, destination.m_RightHandPose);
    else
        ClearDoFs(destination.m_RightHandPose);
    for (int32_t k = 0; k < HumanPose::kGoalCount; ++k)
        destination.m_GoalArray[k].m_X =
            HumanPoseMaskGet(mask, human::kMaskFirstGoalBit + k) ? source.m_GoalArray[k].m_X : xform{};
    destination.m_RootX = HumanPoseMaskGet(mask, human::kMaskRootBit) ? source.m_RootX : xform{};
}

// The order of a and b matters for the xforms, since b is applied in a's frame; for the values it
// does not.
void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    ForEachValue(out, a, b, [](float x, float y) { return x + y; });
    for (int32_t k = 0; k < HumanPose::kGoalCount; ++k)
        out.m_GoalArray[k].m_X = math::XformMul(a.m_GoalArray[k].m_X, b.m_GoalArray[k].m_X);
    out.m_RootX = math::XformMul(a.m_RootX, b.m_RootX);
}

namespace
{
// b's inverse applied to a; the scale is not divided but reset.
xform Difference(const xform& a, const xform& b)
{
    // The conjugate is the inverse only while b.q has unit length. The offset is turned into b's
    // frame: going from (1, 0, 0) to (3, 0, 0) with b turned 90 degrees about y gives (0, 0, 2).
    const vec4 conj = math::QuatConj(math::Load(b.q));
    xform result;
    result.t = math::Store(math::QuatRotate(conj, _mm_sub_ps(math::Load(a.t), math::Load(b.t))));
    result.q = math::Store(math::normalise(math::QuatMul(conj, math::Load(a.q))));
    result.s = {1.0f, 1.0f, 1.0f, 1.0f};
    return result;
}
} // namespace

void HumanPoseSub(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    ForEachValue(out, a, b, [](float x, float y) { return x - y; });
    for (int32_t k = 0; k < HumanPose::kGoalCount; ++k)
        out.m_GoalArray[k].m_X = Difference(a.m_GoalArray[k].m_X, b.m_GoalArray[k].m_X);
    out.m_RootX = Difference(a.m_RootX, b.m_RootX);
}

void HumanPoseMirror(HumanPose& pose)
{
    // Reflects across the plane x = 0: the sideways offset flips, turns about y and z change
    // direction, and a turn about x stays.
    pose.m_RootX.t.x = -pose.m_RootX.t.x;
    pose.m_RootX.q.y = -pose.m_RootX.q.y;
    pose.m_RootX.q.z = -pose.m_RootX.q.z;

    // Spine, chest, neck, head, eyes and jaw: the side-to-side and twist values turn over.
    constexpr int32_t kNegatedMuscles[] = {1, 2, 4, 5, 7, 8, 10, 11, 13, 15, 17};
    // The muscles below 18 that are not listed keep their value, so 0.3 in muscle 0 stays while
    // 0.3 in muscle 1 becomes -0.3.
    for (int32_t muscle : kNegatedMuscles)
        pose.m_DoFArray[muscle] = -pose.m_DoFArray[muscle];
    float* muscles = pose.m_DoFArray.data;
    // Sided muscles lie in blocks: 18 to 25 trade places with 26 to 33, and 34 to 42 with 43 to
    // 51. With the 18 before them, that covers all 52.
    std::swap_ranges(muscles + 18, muscles + 26, muscles + 26);
    std::swap_ranges(muscles + 34, muscles + 43, muscles + 43);
    std::swap(pose.m_LeftHandPose.m_DoFArray, pose.m_RightHandPose.m_DoFArray);

    MirrorGoalPair(pose.m_GoalArray[human::kLeftFootGoal], pose.m_GoalArray[human::kRightFootGoal],
                   MirrorFootRotation);
    MirrorGoalPair(pose.m_GoalArray[human::kLeftHandGoal], pose.m_GoalArray[human::kRightHandGoal],
                   MirrorHandRotation);
}
