/*
 * Turns a human pose in muscle values into local transforms of the human skeleton. Muscles of
 * missing bones are folded into neighbours, then each bone's values go through FromAxes to become
 * a local rotation. HumanPoseToSkeletonPose runs the whole path: it brings root and goals into
 * avatar space, poses the skeleton, measures the resulting body frame and places the hips relative
 * to it. An optional second muscle set then replaces the rotations while that hips placement
 * stays.
 */
#include "Runtime/Animation/kinetra/MuscleSpace.h"

#include "Runtime/Animation/kinetra/BodyFrame.h"
#include "Runtime/Animation/kinetra/HumanPoseOps.h"
#include "Runtime/Animation/kinetra/HumanSetup.h"
#include "Runtime/Animation/kinetra/JointAxes.h"

using math::float4;
using math::vec4;
using math::xform;
using namespace human;

namespace
{
bool Missing(const Human& human, int32_t bone)
{
    return human.m_HumanBoneIndex[bone] < 0;
}

// Clears the giver after adding its share, so folding the same pose again changes nothing.
void Fold(float* m, int32_t to, int32_t from, float share)
{
    m[to] += share * m[from];
    m[from] = 0.0f;
}

// An axis without a muscle reads 0, so FromAxes still gets a value for each of its three axes.
float MuscleValue(const HumanPose& pose, int32_t bone, int32_t axis)
{
    const int32_t muscle = HumanMuscleFromBone(uint32_t(bone), uint32_t(axis));
    return muscle >= 0 ? pose.m_DoFArray[muscle] : 0.0f;
}

// avatarX ∘ (scale × t, q, s).
xform ToAvatar(const xform& avatarX, const xform& x, float scale)
{
    // Only x's translation is scaled, and before avatarX applies, so avatarX's own translation is
    // not multiplied.
    xform scaled = x;
    scaled.t = math::Store(_mm_mul_ps(math::Load(x.t), math::Splat(scale)));
    return math::XformMul(avatarX, scaled);
}
} // namespace

// The indices are positions in m_DoFArray and must follow its layout. Neck and chest hand over
// their three values in full, while a shoulder passes on a fraction and the remainder is dropped:
// with muscle 34 at 1 and muscle 36 at 0.2, 36 becomes 0.35 and 34 becomes 0.
void HumanFoldMissingMuscles(const Human& human, HumanPose& pose)
{
    float* m = pose.m_DoFArray.data;
    if (Missing(human, kNeck))
        for (int32_t i = 0; i < 3; ++i)
            Fold(m, 9 + i, 6 + i, 1.0f);
    if (Missing(human, kChest))
        for (int32_t i = 0; i < 3; ++i)
            Fold(m, i, 3 + i, 1.0f);
    if (Missing(human, kLeftShoulder))
    {
        Fold(m, 36, 34, 0.15f);
        Fold(m, 37, 35, 0.28125f);
    }
    if (Missing(human, kRightShoulder))
    {
        Fold(m, 45, 43, 0.15f);
        Fold(m, 46, 44, 0.28125f);
    }
}

void HumanMusclesToBone(const Human& human, const HumanPose& pose, SkeletonPose& localPose, int32_t bone)
{
    const int32_t node = human.m_HumanBoneIndex[bone];
    if (node < 0)
        return;
    const float4 values{MuscleValue(pose, bone, 0), MuscleValue(pose, bone, 1), MuscleValue(pose, bone, 2),
                        0.0f};
    FromAxes(*human.m_Skeleton.Get(), localPose, values, node);
}

void HumanPoseToLocalRotations(const Human& human, const HumanPose& pose, SkeletonPose& localPose)
{
    for (int32_t bone = 1; bone < kBoneCount; ++bone)
        HumanMusclesToBone(human, pose, localPose, bone);
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    if (human.m_HasLeftHand)
        HandPoseToLocalRotations(*human.m_LeftHand.Get(), skeleton, pose.m_LeftHandPose, localPose);
    if (human.m_HasRightHand)
        HandPoseToLocalRotations(*human.m_RightHand.Get(), skeleton, pose.m_RightHandPose, localPose);
}

void HandPoseToLocalRotations(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose,
                              SkeletonPose& localPose)
{
    // The finger value that feeds the third axis of each phalange. Value 1 goes to the second axis
    // of the first phalange alone, so the other two turn by a single value.
    static constexpr int32_t kStretch[kPhalangeCount] = {0, 2, 3};
    for (int32_t finger = 0; finger < kFingerCount; ++finger)
        for (int32_t phalange = 0; phalange < kPhalangeCount; ++phalange)
        {
            const int32_t node = hand.m_HandBoneIndex[finger * kPhalangeCount + phalange];
            if (node < 0)
                continue;
            const float* dof = handPose.m_DoFArray.data + finger * kFingerDoFCount;
            const float4 values{0.0f, phalange == 0 ? dof[1] : 0.0f, dof[kStretch[phalange]], 0.0f};
            FromAxes(skeleton, localPose, values, node);
        }
}

void HumanPoseToSkeletonPose(const Human& human, const HumanPose& pose, const HumanPose* muscles,
                             const xform& avatarX, HumanPose& workPose, SkeletonPose& localPose,
                             SkeletonPose& globalPose)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    HumanPoseCopy(workPose, pose);
    workPose.m_RootX = ToAvatar(avatarX, pose.m_RootX, human.m_Scale);
    const HumanPose& goals = muscles != nullptr ? *muscles : pose;
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
    {
        xform& x = workPose.m_GoalArray[goal].m_X;
        x = ToAvatar(avatarX, goals.m_GoalArray[goal].m_X, human.m_Scale);
        if (goal == kLeftFootGoal || goal == kRightFootGoal)
        {
            // _mm_set_ps lists lanes from w down to x, so the offset lies along the goal's x axis.
            // It must follow ToAvatar, whose rotation and scale it uses: with height 0.1 and x
            // scale 1 the foot goal moves 0.1 along its rotated x axis.
            const float height = HumanFootHeight(human, goal == kLeftFootGoal);
            const vec4 along = _mm_set_ps(0.0f, 0.0f, 0.0f, x.s.x * height);
            x.t = math::Store(_mm_add_ps(math::Load(x.t), math::QuatRotate(math::Load(x.q), along)));
        }
    }
    // The copied pose supplies translations, scales and the nodes no muscle reaches. Folding has
    // to precede the rotations, or the values of missing bones would be lost, and the globals need
    // the finished locals.
    SkeletonPose::Copy(*human.m_SkeletonPose.Get(), localPose);
    HumanFoldMissingMuscles(human, workPose);
    HumanPoseToLocalRotations(human, workPose, localPose);
    SkeletonPose::LocalToGlobal(skeleton, localPose, globalPose);

    // Expresses the hips in the body frame measured on the posed skeleton; once node 0 takes the
    // root, that frame lands on the root. Without rotation, a centre of mass at height 1 and hips
    // at 0.9 give a local height of -0.1. The hips must be mapped to a node, since the index is
    // used directly.
    const vec4 bodyT = math::Load(HumanCenterOfMass(human, globalPose));
    const vec4 bodyConj = math::QuatConj(math::Load(HumanBodyOrientation(human, globalPose)));
    const int32_t hips = human.m_HumanBoneIndex[kHips];
    const xform& hipsGlobal = globalPose.m_X[hips];
    xform& hipsLocal = localPose.m_X[hips];
    hipsLocal.t = math::Store(math::QuatRotate(bodyConj, _mm_sub_ps(math::Load(hipsGlobal.t), bodyT)));
    hipsLocal.q = math::Store(math::normalise(math::QuatMul(bodyConj, math::Load(hipsGlobal.q))));
    hipsLocal.s = hipsGlobal.s;

    // The copy brings in unfolded muscles, so the fold has to run again before the rotations are
    // rewritten.
    if (muscles != nullptr)
    {
        HumanPoseCopy(workPose, *muscles, true);
        HumanFoldMissingMuscles(human, workPose);
        HumanPoseToLocalRotations(human, workPose, localPose);
    }
    localPose.m_X[0] = workPose.m_RootX;
}
