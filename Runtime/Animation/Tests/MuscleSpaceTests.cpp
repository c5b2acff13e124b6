/*
 * Checks the conversion of a human pose, made of muscle values, a root transform and goals, into
 * the rotations and positions of a skeleton. Each test builds an avatar, runs the conversion or a
 * helper of it, and compares the result with values worked out from the joint axes, the avatar's
 * scale or its centre of mass. The allocator is declared before the avatar that uses it, so it is
 * destroyed after it.
 */
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/HumanoidAvatar.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/BodyFrame.h"
#include "Runtime/Animation/kinetra/HumanSetup.h"
#include "Runtime/Animation/kinetra/JointAxes.h"
#include "Runtime/Animation/kinetra/MuscleSpace.h"

using math::float4;
using math::xform;
using namespace human;

namespace
{

float4 Midpoint(const float4& a, const float4& b)
{
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, (a.w + b.w) * 0.5f};
}
} // namespace

TEST(MuscleSpaceTest, ZeroMusclesGiveEveryBoneItsZeroRotation)
{
    CountedAllocator memory;
    HumanoidAvatar avatar(memory.allocator);
    HumanPose pose;
    HumanPoseToLocalRotations(*avatar.human, pose, *avatar.local);
    for (int32_t bone = 1; bone < kBoneCount; ++bone)
    {
        const Axes& axes = *NodeAxes(*avatar.fixture.skeleton, avatar.Node(bone));
        // With every muscle at zero the joint adds no turn of its own, which leaves the
        // pre-rotation times the inverse of the post-rotation.
        const float4 zero = math::normalise(math::QuatMul(axes.m_PreQ, Conjugate(axes.m_PostQ)));
        EXPECT_TRUE(SameRotation(zero, avatar.local->m_X[avatar.Node(bone)].q, 1e-6f)) << HumanBoneName(bone);
    }
}

TEST(MuscleSpaceTest, MusclesOfMissingBonesFoldIntoTheirNeighbours)
{
    CountedAllocator memory;
    // The three flags leave out the chest, the neck and the shoulders, the bones whose muscles
    // have to move elsewhere.
    HumanoidAvatar avatar(memory.allocator, {false, false, false});
    HumanPose pose;
    // Each muscle gets its own nonzero value, so a value taken from a wrong index shows up.
    for (int32_t i = 0; i < kMuscleCount; ++i)
        pose.m_DoFArray[i] = 0.01f * float(i + 1);
    HumanPose folded = pose;
    HumanFoldMissingMuscles(*avatar.human, folded);
    const float* m = pose.m_DoFArray.data;
    const float* f = folded.m_DoFArray.data;
    for (int32_t i = 0; i < 3; ++i)
    {
        // For i = 0 the head gets 0.10 + 0.07 = 0.17 and the spine 0.01 + 0.04 = 0.05. The source
        // muscles are then zero, so folding does not count them twice.
        EXPECT_FLOAT_EQ(m[9 + i] + m[6 + i], f[9 + i]) << "neck into head";
        EXPECT_FLOAT_EQ(m[i] + m[3 + i], f[i]) << "chest into spine";
        EXPECT_EQ(0.0f, f[6 + i]);
        EXPECT_EQ(0.0f, f[3 + i]);
    }
    // These are the first shoulder muscles of the two sides. Only a fraction passes on to the arm:
    // for 34, muscle 36 becomes 0.37 + 0.15 * 0.35 = 0.4225 and muscle 37 becomes 0.38 + 0.28125 *
    // 0.36 = 0.48125.
    for (int32_t shoulder : {34, 43})
    {
        EXPECT_FLOAT_EQ(m[shoulder + 2] + 0.15f * m[shoulder], f[shoulder + 2]);
        EXPECT_FLOAT_EQ(m[shoulder + 3] + 0.28125f * m[shoulder + 1], f[shoulder + 3]);
        EXPECT_EQ(0.0f, f[shoulder] + f[shoulder + 1]);
    }
    // The next arm muscle gains nothing from the shoulder.
    EXPECT_EQ(m[38], f[38]);

    // With all bones present, folding must leave every muscle exactly as it was.
    HumanoidAvatar full(memory.allocator);
    HumanPose untouched = pose;
    HumanFoldMissingMuscles(*full.human, untouched);
    for (int32_t i = 0; i < kMuscleCount; ++i)
        EXPECT_EQ(m[i], untouched.m_DoFArray[i]);
}

TEST(MuscleSpaceTest, SegmentCentresAndTheMasslessBody)
{
    CountedAllocator memory;
    HumanoidAvatar avatar(memory.allocator);
    const SkeletonPose& pose = *avatar.fixture.globalPose;
    const auto p = [&](int32_t bone) { return avatar.fixture.Position(avatar.Node(bone)); };
    // The left forearm's centre is taken from the upper arm (stored clip body frames rely
    // on it); the right one from the forearm.
    EXPECT_TRUE(Near4(Midpoint(p(kLeftUpperArm), p(kLeftHand)),
                      HumanSegmentCenter(*avatar.human, pose, kLeftLowerArm), 1e-7f));
    EXPECT_TRUE(Near4(Midpoint(p(kRightLowerArm), p(kRightHand)),
                      HumanSegmentCenter(*avatar.human, pose, kRightLowerArm), 1e-7f));
    // The masses are cleared in a copy, so the avatar keeps its own. With a total mass of zero
    // there is nothing to divide by, and the result must be a plain zero vector, not NaN.
    Human massless = *avatar.human;
    for (int32_t bone = 0; bone < kBoneCount; ++bone)
        massless.m_HumanBoneMass[bone] = 0.0f;
    EXPECT_TRUE(SameBytes(float4{}, HumanCenterOfMass(massless, pose)));
}

TEST(MuscleSpaceTest, FootGoalsGainTheFootHeightAlongTheirOwnX)
{
    CountedAllocator memory;
    HumanoidAvatar avatar(memory.allocator);
    HumanPose pose, work;
    // A quarter turn about z takes the x axis to y.
    const float4 turn = AxisRotation(0.0f, 0.0f, 1.0f, 1.5707964f);
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
    {
        pose.m_GoalArray[goal].m_X.t = {0.1f, 0.2f, 0.3f, 0.0f};
        pose.m_GoalArray[goal].m_X.q = turn;
    }
    xform avatarX;
    avatarX.t = {1.0f, 0.0f, 0.0f, 0.0f};
    HumanPoseToSkeletonPose(*avatar.human, pose, nullptr, avatarX, work, *avatar.local, *avatar.global);
    const float scale = avatar.human->m_Scale, height = HumanFootHeight(*avatar.human, true);
    // The goal position is scaled first and then moved by the avatar's offset of 1 along x, so the
    // offset itself is not scaled.
    const float4 placed{1.0f + 0.1f * scale, 0.2f * scale, 0.3f * scale, 0.0f};
    // The goal's x axis is the avatar's y after the quarter turn about z.
    EXPECT_TRUE(Near4(float4{placed.x, placed.y + height, placed.z, 0.0f}, work.m_GoalArray[0].m_X.t, 1e-6f));
    EXPECT_TRUE(Near4(float4{placed.x, placed.y + height, placed.z, 0.0f}, work.m_GoalArray[1].m_X.t, 1e-6f));
    // Hand goals gain no foot height.
    EXPECT_TRUE(Near4(placed, work.m_GoalArray[kLeftHandGoal].m_X.t, 1e-6f));
    EXPECT_EQ(0.0f, work.m_GoalArray[0].m_WeightT);
}

TEST(MuscleSpaceTest, RandomPosesPlaceTheirBodyFrameOnTheRoot)
{
    CountedAllocator memory;
    HumanoidAvatar avatar(memory.allocator);
    const Human& human = *avatar.human;
    // The fixed seed repeats the same sequence, so a reported trial number can be run again.
    std::mt19937 random(198);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int32_t trial = 0; trial < 50; ++trial)
    {
        HumanPose pose, work;
        for (int32_t i = 0; i < kMuscleCount; ++i)
            pose.m_DoFArray[i] = unit(random);
        for (int32_t i = 0; i < HandPose::kDoFCount; ++i)
        {
            pose.m_LeftHandPose.m_DoFArray[i] = unit(random);
            pose.m_RightHandPose.m_DoFArray[i] = unit(random);
        }
        pose.m_RootX.t = {unit(random), 1.0f + unit(random), unit(random), 0.0f};
        // Four random numbers are not a unit quaternion, hence the normalising.
        pose.m_RootX.q = math::normalise(float4{unit(random), unit(random), unit(random), unit(random)});
        HumanPoseToSkeletonPose(human, pose, nullptr, xform(), work, *avatar.local, *avatar.global);
        // The global pose is computed again from the local one, so the checks below measure the
        // local transforms that the conversion wrote.
        SkeletonPose::LocalToGlobal(*avatar.fixture.skeleton, *avatar.local, *avatar.global);
        const float4 centre = HumanCenterOfMass(human, *avatar.global);
        const float4& t = pose.m_RootX.t;
        // The root position is stored in units of the avatar's scale, so it is multiplied by it to
        // compare with the centre of mass. The tolerance below grows with the scale too.
        const float4 expected{t.x * human.m_Scale, t.y * human.m_Scale, t.z * human.m_Scale, 0.0f};
        EXPECT_TRUE(Near4(expected, centre, 1e-4f * human.m_Scale)) << trial;
        EXPECT_TRUE(SameRotation(pose.m_RootX.q, HumanBodyOrientation(human, *avatar.global), 1e-4f))
            << trial;
    }
}
