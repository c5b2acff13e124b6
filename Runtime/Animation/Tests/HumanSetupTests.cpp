/*
 * Builds small humanoid rigs through HumanoidFixture or HumanoidAvatar and checks the Human that
 * the set-up derives from them: masses, bone axes, foot heights, colliders, finger axes and the
 * body frame. A test that needs unusual geometry passes a callback that edits the fixture's global
 * pose, because measurements are taken from that pose while the avatar is being built. Results are
 * then read from the human and from the axes stored in the fixture's skeleton. A CountedAllocator
 * is declared before the rig in each test, so it outlives what it allocated.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/HumanoidAvatar.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/BodyFrame.h"
#include "Runtime/Animation/kinetra/HumanSetup.h"
#include "Runtime/Animation/kinetra/JointAxes.h"

using math::float4;
using namespace human;

namespace
{
const float4 kIdentityQ{0.0f, 0.0f, 0.0f, 1.0f};

// The result of NodeAxes is dereferenced unchecked, so the node must be mapped and must have an
// axes slot. The reference points into the avatar's skeleton and is valid only as long as the
// avatar.
const Axes& BoneAxes(const HumanoidAvatar& avatar, int32_t node)
{
    return *NodeAxes(*avatar.fixture.skeleton, node);
}

float MassSum(const float* values, int32_t count)
{
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i)
        sum += values[i];
    return sum;
}

} // namespace

TEST(HumanSetupTest, CreateHumanGivesTheDefaultsAndArraysOfTheGivenCounts)
{
    CountedAllocator memory;
    HumanoidFixture fixture(memory.allocator);
    Human* human = CreateHuman(fixture.skeleton, fixture.localPose, 2, 3, memory.allocator);
    ASSERT_NE(nullptr, human);
    EXPECT_EQ(fixture.skeleton, human->m_Skeleton.Get());
    EXPECT_EQ(fixture.localPose, human->m_SkeletonPose.Get());
    for (float twist : {human->m_ArmTwist, human->m_ForeArmTwist, human->m_UpperLegTwist, human->m_LegTwist})
        EXPECT_EQ(0.5f, twist);
    EXPECT_EQ(0.05f, human->m_ArmStretch);
    EXPECT_EQ(0.05f, human->m_LegStretch);
    EXPECT_EQ(1.0f, human->m_Scale);
    EXPECT_FALSE(human->m_HasLeftHand || human->m_HasRightHand);
    for (int32_t bone = 0; bone < kBoneCount; ++bone)
    {
        EXPECT_EQ(-1, human->m_HumanBoneIndex[bone]);
        EXPECT_EQ(-1, human->m_ColliderIndex[bone]);
    }
    // The new human holds mass fractions that add up to 1, not masses in a physical unit.
    EXPECT_NEAR(1.0f, MassSum(human->m_HumanBoneMass.data, kBoneCount), 1e-6f);
    ASSERT_EQ(2u, human->m_HandlesCount);
    ASSERT_EQ(3u, human->m_ColliderCount);
    // As unsigned fields, the ID and parent index start at 0xFFFFFFFF, the value of -1, while the
    // transform starts as the identity.
    EXPECT_EQ(0xFFFFFFFFu, human->m_Handles[1].m_ID);
    EXPECT_EQ(0xFFFFFFFFu, human->m_Handles[1].m_ParentHumanIndex);
    EXPECT_TRUE(NearXform(math::xform(), human->m_Handles[1].m_X, 0.0f));
    EXPECT_EQ(1u, human->m_ColliderArray[2].m_Type);
    // The arrays are separate allocations, and the pointers to them live inside the human. They
    // have to be released first, since the human's memory can no longer be read after its own
    // release.
    memory.allocator.Deallocate(human->m_Handles.Get());
    memory.allocator.Deallocate(human->m_ColliderArray.Get());
    memory.allocator.Deallocate(human);

    // Zero counts leave both array pointers null, so the human is the one block to release here.
    Human* empty = CreateHuman(fixture.skeleton, fixture.localPose, 0, 0, memory.allocator);
    EXPECT_TRUE(empty->m_Handles.IsNull() && empty->m_ColliderArray.IsNull());
    memory.allocator.Deallocate(empty);

    ExpectCleanFailures(
        memory, [&] { return CreateHuman(fixture.skeleton, fixture.localPose, 2, 3, memory.allocator); },
        [&](Human* made)
        {
            // A human that was created successfully is taken apart in the same order as above,
            // arrays before owner, so that nothing from it stays allocated.
            memory.allocator.Deallocate(made->m_Handles.Get());
            memory.allocator.Deallocate(made->m_ColliderArray.Get());
            memory.allocator.Deallocate(made);
        });
    Hand* hand = CreateHand(memory.allocator);
    for (int32_t bone = 0; bone < kHandBoneCount; ++bone)
        EXPECT_EQ(-1, hand->m_HandBoneIndex[bone]);
    memory.allocator.Deallocate(hand);
}

TEST(HumanSetupTest, AMissingUpperBodyFoldsItsMassesAndAxesIntoTheSpine)
{
    CountedAllocator memory;
    // A default-constructed Human supplies the unmodified mass fractions that the folded ones are
    // compared with.
    const Human defaults;
    // The three flags are chest, neck and shoulders, so four bones are absent, because the last
    // flag covers both sides.
    HumanoidAvatar avatar(memory.allocator, {false, false, false});
    const Human& human = *avatar.human;
    const float* mass = defaults.m_HumanBoneMass.data;
    // The spine must hold its own share plus those of the four absent bones. The head is present
    // and keeps its share, which is why the total stays at 1.
    EXPECT_NEAR(mass[kSpine] + mass[kChest] + mass[kNeck] + mass[kLeftShoulder] + mass[kRightShoulder],
                human.m_HumanBoneMass[kSpine], 1e-7f);
    for (int32_t bone : {kChest, kNeck, kLeftShoulder, kRightShoulder})
        EXPECT_EQ(0.0f, human.m_HumanBoneMass[bone]);
    EXPECT_EQ(mass[kHead], human.m_HumanBoneMass[kHead]);
    EXPECT_NEAR(1.0f, MassSum(human.m_HumanBoneMass.data, kBoneCount), 1e-6f);
    // Spine at 1.1, head at 1.6.
    EXPECT_NEAR(0.5f, BoneAxes(avatar, avatar.Node(kSpine)).m_Length, 1e-6f);
}

TEST(HumanSetupTest, FootAxesMeasureTheHeightAboveTheGround)
{
    CountedAllocator memory;
    HumanoidAvatar raised(memory.allocator);
    EXPECT_NEAR(0.08f, HumanFootHeight(*raised.human, true), 1e-7f);
    EXPECT_NEAR(0.08f, HumanFootHeight(*raised.human, false), 1e-7f);

    // The callback puts both feet at y = 0 before the avatar is set up. Changing the pose
    // afterwards would not alter heights that were already measured.
    HumanoidAvatar grounded(memory.allocator, {},
                            [](HumanoidFixture& fixture)
                            {
                                for (int32_t foot : {kLeftFoot, kRightFoot})
                                    fixture.globalPose->m_X[fixture.Node(foot)].t.y = 0.0f;
                            });
    for (bool left : {true, false})
    {
        EXPECT_EQ(0.0f, HumanFootHeight(*grounded.human, left));
        EXPECT_EQ(0.0f, BoneAxes(grounded, grounded.Node(left ? kLeftFoot : kRightFoot)).m_Length);
    }

    // A loaded avatar may map a foot without axes: no height, and default axes.
    raised.fixture.skeleton->m_Node[raised.Node(kLeftFoot)].m_AxesId = -1;
    EXPECT_EQ(0.0f, HumanFootHeight(*raised.human, true));
    // The length is preset to 7 so that a call that left the output untouched would be noticed;
    // the expected 1 and type 3 are the values of default axes.
    Axes axes;
    axes.m_Length = 7.0f;
    HumanBoneAxes(axes, *raised.human, kLeftFoot);
    EXPECT_EQ(1.0f, axes.m_Length);
    EXPECT_EQ(3, axes.m_Type);
}

TEST(HumanSetupTest, CollidersArePackedInBoneOrder)
{
    CountedAllocator memory;
    // Chest and shoulders are left out while the neck stays, which puts gaps in the middle of the
    // bone order.
    HumanoidAvatar avatar(memory.allocator, {false, true, false});
    const Human& human = *avatar.human;
    // Counts the mapped bones seen so far. An absent bone does not advance it, so collider slots
    // run without holes even where bone numbers skip.
    int32_t expected = 0;
    for (int32_t bone = 0; bone < kBoneCount; ++bone)
    {
        if (human.m_HumanBoneIndex[bone] < 0)
        {
            EXPECT_EQ(-1, human.m_ColliderIndex[bone]) << HumanBoneName(bone);
            continue;
        }
        EXPECT_EQ(expected++, human.m_ColliderIndex[bone]) << HumanBoneName(bone);
    }
    // Three bones are missing: the chest and the two shoulders.
    EXPECT_EQ(kBoneCount - 3, expected);

    // Lower left arm: 0.25 long, shape 4, no y motion, limits of the left side.
    const human::Collider& arm = human.m_ColliderArray[human.m_ColliderIndex[kLeftLowerArm]];
    // The collider is centred halfway along the bone: 0.25 / 2 = 0.125 on x.
    EXPECT_NEAR(0.125f, arm.m_X.t.x, 1e-6f);
    EXPECT_NEAR(0.0625f, arm.m_X.s.y, 1e-6f);
    EXPECT_EQ(4u, arm.m_Type);
    EXPECT_EQ(1u, arm.m_YMotionType);
    EXPECT_EQ(-130.0f, arm.m_MinLimitX);
    // Fields the set-up does not write stay as created: 0, and the identity rotation.
    const human::Collider& hips = human.m_ColliderArray[human.m_ColliderIndex[kHips]];
    EXPECT_EQ(0.0f, hips.m_MinLimitX + hips.m_MaxLimitX + hips.m_MaxLimitY + hips.m_MaxLimitZ);
    EXPECT_NEAR(0.2f, hips.m_X.s.y, 1e-6f);
    EXPECT_NEAR(0.3f, hips.m_X.s.z, 1e-6f);
    const human::Collider& eye = human.m_ColliderArray[human.m_ColliderIndex[kLeftEye]];
    EXPECT_EQ(0u, eye.m_Type + eye.m_XMotionType + eye.m_YMotionType + eye.m_ZMotionType);
    EXPECT_EQ(1.0f, eye.m_X.s.y);
    EXPECT_TRUE(SameBytes(kIdentityQ, eye.m_X.q));
}

TEST(HumanSetupTest, CoincidentUpperArmsGiveZeroWidthBoxes)
{
    CountedAllocator memory;
    // With both upper arms at x = 0 the distance between them is zero. The box sizes checked below
    // must then come out as exactly 0, not as a NaN or a fallback size.
    HumanoidAvatar avatar(memory.allocator, {},
                          [](HumanoidFixture& fixture)
                          {
                              fixture.globalPose->m_X[fixture.Node(kLeftUpperArm)].t.x = 0.0f;
                              fixture.globalPose->m_X[fixture.Node(kRightUpperArm)].t.x = 0.0f;
                          });
    const Human& human = *avatar.human;
    for (int32_t bone : {kLeftFoot, kChest, kHead, kLeftShoulder, kRightToes})
    {
        const human::Collider& collider = human.m_ColliderArray[human.m_ColliderIndex[bone]];
        EXPECT_EQ(0.0f, collider.m_X.s.y) << HumanBoneName(bone);
        EXPECT_EQ(0.0f, collider.m_X.s.z) << HumanBoneName(bone);
    }
}

TEST(HumanSetupTest, RightFingerAxesMirrorTheLeftOnes)
{
    CountedAllocator memory;
    HumanoidAvatar avatar(memory.allocator);
    for (int32_t bone = 0; bone < kHandBoneCount; ++bone)
    {
        const Axes& left = BoneAxes(avatar, avatar.fixture.HandNode(true, bone));
        const Axes& right = BoneAxes(avatar, avatar.fixture.HandNode(false, bone));
        // Mirroring flips the signs on x and z and keeps the one on y, so the same muscle value
        // moves both hands symmetrically.
        EXPECT_EQ(-left.m_Sgn.x, right.m_Sgn.x);
        EXPECT_EQ(left.m_Sgn.y, right.m_Sgn.y);
        EXPECT_EQ(-left.m_Sgn.z, right.m_Sgn.z);
        EXPECT_NEAR(left.m_Length, right.m_Length, 1e-6f);
        // Every global rotation of the fixture is the identity, so m_PreQ ⊗ conj(m_PostQ) is
        // the description's pre-rotation.
        const float4 leftPre = math::QuatMul(left.m_PreQ, Conjugate(left.m_PostQ));
        const float4 rightPre = math::QuatMul(right.m_PreQ, Conjugate(right.m_PostQ));
        EXPECT_TRUE(SameRotation(Conjugate(leftPre), rightPre, 1e-6f)) << bone;
    }
}

TEST(HumanSetupTest, TheBodyFrameIsTheDefaultPosesCentreOfMass)
{
    CountedAllocator memory;
    HumanoidAvatar avatar(memory.allocator);
    const Human& human = *avatar.human;
    const SkeletonPose& pose = *avatar.fixture.globalPose;
    // The centre is measured on a copy whose root is the identity, so the m_RootX already stored
    // in the human has no part in the expected value. The comparison after it uses a tolerance of
    // 0.
    Human measure = human;
    measure.m_RootX = math::xform();
    const float4 centre = HumanCenterOfMass(measure, pose);
    EXPECT_TRUE(Near4(centre, human.m_RootX.t, 0.0f));
    // The scale of the human is the height of its centre of mass above the origin.
    EXPECT_EQ(centre.y, human.m_Scale);
    EXPECT_GT(human.m_Scale, 0.9f);
    EXPECT_LT(human.m_Scale, 1.2f);
    // The orientation is relative to m_RootX.q: the default pose gives the identity here although
    // the root itself is turned by 180 degrees.
    EXPECT_TRUE(SameRotation(kIdentityQ, HumanBodyOrientation(human, pose), 1e-6f));
    // The fixture faces +z with its right side at -x: half a turn about y.
    EXPECT_TRUE(SameRotation(float4{0.0f, 1.0f, 0.0f, 0.0f}, human.m_RootX.q, 1e-6f));
    // The human's local default pose is the global pose made local.
    EXPECT_TRUE(NearXform(avatar.fixture.localPose->m_X[avatar.Node(kLeftHand)],
                          human.m_SkeletonPose->m_X[avatar.Node(kLeftHand)], 1e-6f));
}
