/*
 * Derives a humanoid's mass centre and orientation from the global positions of its bones.
 * HumanCenterOfMass skips absent bones and weights each result of HumanSegmentCenter by the bone's
 * mass, while HumanBodyOrientation works separately from the upper legs and upper arms. Nothing is
 * kept between calls, so their order does not matter. The pose must already be global, because
 * translations of different bones are added and subtracted directly.
 */
#include "Runtime/Animation/kinetra/BodyFrame.h"

#include "Runtime/Animation/kinetra/JointAxes.h"

using math::float4;
using math::vec4;
using namespace human;

namespace
{
vec4 Mean2(vec4 a, vec4 b)
{
    return _mm_mul_ps(_mm_add_ps(a, b), math::Splat(0.5f));
}

vec4 Normalise3(vec4 v)
{
    return _mm_mul_ps(v, math::rsqrt(math::Dot3(v, v)));
}

// Looks up a human bone's global position through its skeleton index. An absent bone has a
// negative index, so an optional bone needs Has before it is read.
struct Positions
{
    const Human& human;
    const SkeletonPose& pose;
    vec4 operator()(int32_t bone) const { return math::Load(pose.m_X[human.m_HumanBoneIndex[bone]].t); }
    bool Has(int32_t bone) const { return human.m_HumanBoneIndex[bone] >= 0; }
};
} // namespace

float4 HumanSegmentCenter(const Human& human, const SkeletonPose& globalPose, int32_t bone)
{
    const Positions p{human, globalPose};
    const vec4 third = math::Splat(0.333333343f);
    vec4 centre;
    switch (bone)
    {
    case kHips:
        centre = _mm_mul_ps(_mm_add_ps(_mm_add_ps(p(kLeftUpperLeg), p(kRightUpperLeg)), p(kSpine)), third);
        break;
    case kLeftLowerArm:
        // From the upper arm, not the forearm: the stored body frames of loaded clips were
        // measured this way.
        centre = Mean2(p(kLeftUpperArm), p(kLeftHand));
        break;
    case kSpine:
        centre =
            p.Has(kChest)
                ? Mean2(p(kSpine), p(kChest))
                : _mm_add_ps(_mm_mul_ps(math::Splat(0.1f), p(kSpine)),
                             _mm_mul_ps(math::Splat(0.45f), _mm_add_ps(p(kLeftUpperArm), p(kRightUpperArm))));
        break;
    case kChest:
        if (p.Has(kNeck) && p.Has(kLeftShoulder) && p.Has(kRightShoulder))
            centre = _mm_mul_ps(
                _mm_add_ps(_mm_add_ps(_mm_add_ps(p(kChest), p(kNeck)), p(kLeftShoulder)), p(kRightShoulder)),
                math::Splat(0.25f));
        else
            centre =
                _mm_mul_ps(_mm_add_ps(_mm_add_ps(p(kChest), p(kLeftUpperArm)), p(kRightUpperArm)), third);
        break;
    case kNeck:
        centre = Mean2(p(kNeck), p(kHead));
        break;
    default:
        // A bone with no limb child has no segment to halve, so its own position stands for it.
        centre = HumanLimbChild(bone) >= 0 ? Mean2(p(bone), p(HumanLimbChild(bone))) : p(bone);
        break;
    }
    return math::Store(centre);
}

float4 HumanCenterOfMass(const Human& human, const SkeletonPose& globalPose)
{
    vec4 sum = _mm_setzero_ps();
    vec4 total = _mm_setzero_ps();
    for (int32_t bone = 0; bone < kBoneCount; ++bone)
    {
        if (human.m_HumanBoneIndex[bone] < 0)
            continue;
        const vec4 mass = math::Splat(human.m_HumanBoneMass[bone]);
        sum = _mm_add_ps(sum, _mm_mul_ps(mass, math::Load(HumanSegmentCenter(human, globalPose, bone))));
        total = _mm_add_ps(total, mass);
    }
    return math::Store(_mm_mul_ps(sum, math::rcpClamped(total)));
}

float4 HumanBodyOrientation(const Human& human, const SkeletonPose& globalPose)
{
    const Positions p{human, globalPose};
    const vec4 hips = Mean2(p(kLeftUpperLeg), p(kRightUpperLeg));
    const vec4 shoulders = Mean2(p(kLeftUpperArm), p(kRightUpperArm));
    const vec4 y = Normalise3(_mm_sub_ps(shoulders, hips));
    // Adding the hip and shoulder lines makes the side direction a compromise when the torso is
    // twisted.
    const vec4 side = Normalise3(_mm_add_ps(_mm_sub_ps(p(kRightUpperLeg), p(kLeftUpperLeg)),
                                            _mm_sub_ps(p(kRightUpperArm), p(kLeftUpperArm))));
    // The side direction need not be perpendicular to y. The first cross product removes the part
    // along y, and the second rebuilds x from two perpendicular unit vectors, so x needs no
    // normalising.
    const vec4 z = Normalise3(math::Cross(side, y));
    const vec4 x = math::Cross(y, z);
    const vec4 frame = math::FrameToQuat(math::Store(x), math::Store(y), math::Store(z));
    // Multiplying by the conjugate of the default frame removes it: a pose whose frame equals
    // m_RootX.q gives the identity rotation.
    return math::Store(math::normalise(math::QuatMul(frame, math::QuatConj(math::Load(human.m_RootX.q)))));
}
