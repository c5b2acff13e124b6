/*
 * Checks how twist about a limb bone's own axis is shared with its neighbour without changing
 * where the limb's end points. Poses are written in joint space, converted to local rotations
 * through the bone's axes, run through the twist functions and converted back to be measured. The
 * invariant behind each test is that the rotation of the lower or end bone stays the same, because
 * whatever one bone loses the next one takes up. Global rotations are derived data, so they have
 * to be rebuilt from the local pose before each comparison.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/HumanoidAvatar.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/HumanTwist.h"
#include "Runtime/Animation/kinetra/JointAxes.h"

using math::float4;
using namespace human;

namespace
{
// A bone's joint rotation conj(m_PreQ) ⊗ q ⊗ m_PostQ and back. Its twist is
// 2 atan(x / w) and its swing 2 asin(sqrt(y² + z²)), whichever order they compose in.
struct Joint
{
    // Refers into the skeleton without copying, so a Joint must not outlive the avatar, and it
    // sees later changes to the axes.
    const Axes& axes;
    float4 ToLocal(const float4& joint) const
    {
        // Exact inverse of FromLocal: the pre and post rotations cancel when one follows the
        // other. Normalising keeps rounding errors from building up over the two products.
        return math::normalise(math::QuatMul(math::QuatMul(axes.m_PreQ, joint), Conjugate(axes.m_PostQ)));
    }
    float4 FromLocal(const float4& q) const
    {
        return math::normalise(math::QuatMul(math::QuatMul(Conjugate(axes.m_PreQ), q), axes.m_PostQ));
    }
};

float Twist(const float4& joint)
{
    // Using the ratio x / w makes q and -q, which are the same rotation, give the same angle.
    return 2.0f * std::atan(joint.x / joint.w);
}

float Swing(const float4& joint)
{
    // Rounding can lift the square root slightly above 1, where asin returns NaN, hence the clamp.
    // The result has no sign, so it is compared with swings that are not negative.
    return 2.0f * std::asin(std::min(1.0f, std::sqrt(joint.y * joint.y + joint.z * joint.z)));
}

// An avatar of its own together with the two neighbouring bones under test, upper first, so each
// case starts from an unchanged default pose.
struct Limb
{
    explicit Limb(CountedAllocator& memory, int32_t upper, int32_t lower)
        : avatar(memory.allocator), a(upper), b(lower)
    {
    }
    const Axes& AxesOf(int32_t bone) const { return *NodeAxes(*avatar.fixture.skeleton, avatar.Node(bone)); }
    float4& Local(int32_t bone) { return avatar.local->m_X[avatar.Node(bone)].q; }
    // b's rotation relative to a's parent.
    float4 Relative()
    {
        // Rebuilds the global pose on each call, so the result reflects the latest local rotations
        // and the previous contents of avatar.global are lost.
        SkeletonPose::LocalToGlobal(*avatar.fixture.skeleton, *avatar.local, *avatar.global);
        const int32_t parent = avatar.fixture.skeleton->m_Node[avatar.Node(a)].m_ParentId;
        // Removing the parent's rotation leaves local(a) ⊗ local(b) when b is a direct child of a.
        // This is the product that moving twist between the two must preserve.
        return math::normalise(
            math::QuatMul(Conjugate(avatar.global->m_X[parent].q), avatar.global->m_X[avatar.Node(b)].q));
    }

    HumanoidAvatar avatar;
    int32_t a;
    int32_t b;
};
} // namespace

TEST(HumanTwistTest, TwistToChildKeepsTheShareOfTheFactor)
{
    struct Case
    {
        // Angles are in radians. The expected twist is the part the upper bone keeps, twist times
        // factor: 0.6 * 0.5 = 0.3.
        float twist;
        float swing;
        float factor;
        float expectedTwist;
        float tolerance;
    };
    // Factor 1 changes the bone only by the accuracy of the rational tangent.
    const Case cases[] = {{0.6f, 0.4f, 0.5f, 0.3f, 1e-4f},
                          {2.8f, 0.0f, 0.5f, 1.4f, 1e-4f},
                          {0.6f, 0.4f, 1.0f, 0.6f, 1e-4f},
                          {0.6f, 0.4f, 0.0f, 0.0f, 1e-5f},
                          {0.0f, 0.4f, 0.5f, 0.0f, 1e-5f}};
    CountedAllocator memory;
    for (const Case& c : cases)
    {
        Limb limb(memory, kLeftUpperArm, kLeftLowerArm);
        const Joint joint{limb.AxesOf(limb.a)};
        // Swing about z times twist about x gives x / w = tan(twist / 2) and y² + z² = sin²(swing
        // / 2), so Twist and Swing read back exactly the two angles put in.
        const float4 start =
            math::QuatMul(AxisRotation(0.0f, 0.0f, 1.0f, c.swing), AxisRotation(1.0f, 0.0f, 0.0f, c.twist));
        limb.Local(limb.a) = joint.ToLocal(start);
        // The lower bone gets an unrelated rotation, so the compensation is tested on something
        // other than the identity.
        limb.Local(limb.b) = AxisRotation(0.0f, 1.0f, 0.0f, 0.3f);
        const float4 before = limb.Relative();
        HumanTwistToChild(*limb.avatar.human, *limb.avatar.local, *limb.avatar.scratch, limb.a, limb.b,
                          float4{c.factor, c.factor, c.factor, c.factor});
        const float4 after = joint.FromLocal(limb.Local(limb.a));
        EXPECT_NEAR(c.expectedTwist, Twist(after), c.tolerance) << c.twist << " " << c.factor;
        // Only the twist may change; the swing has to survive for every factor.
        EXPECT_NEAR(c.swing, Swing(after), 1e-4f) << c.twist << " " << c.factor;
        EXPECT_TRUE(SameRotation(before, limb.Relative(), 1e-5f)) << c.twist << " " << c.factor;
    }
}

TEST(HumanTwistTest, TwistToParentMovesTheHandsTwistIntoTheForearm)
{
    CountedAllocator memory;
    Limb limb(memory, kLeftLowerArm, kLeftHand);
    Skeleton& skeleton = *limb.avatar.fixture.skeleton;
    for (int32_t bone : {limb.a, limb.b})
    {
        Axes& axes = skeleton.m_AxesArray[skeleton.m_Node[limb.avatar.Node(bone)].m_AxesId];
        // With identity frames the joint rotation equals the local rotation, so the results can be
        // compared with plain rotations about x. This alters the avatar's own skeleton.
        axes.m_PreQ = axes.m_PostQ = float4{0.0f, 0.0f, 0.0f, 1.0f};
    }
    limb.Local(limb.a) = float4{0.0f, 0.0f, 0.0f, 1.0f};
    limb.Local(limb.b) = AxisRotation(1.0f, 0.0f, 0.0f, 0.8f);
    const float4 before = limb.Relative();
    HumanTwistToParent(*limb.avatar.human, *limb.avatar.local, *limb.avatar.scratch, limb.a, limb.b);
    // The forearm takes over the full 0.8 and the hand is left with none; the product of the two
    // stays as it was.
    EXPECT_TRUE(SameRotation(AxisRotation(1.0f, 0.0f, 0.0f, 0.8f), limb.Local(limb.a), 1e-5f));
    EXPECT_TRUE(SameRotation(float4{0.0f, 0.0f, 0.0f, 1.0f}, limb.Local(limb.b), 1e-5f));
    EXPECT_TRUE(SameRotation(before, limb.Relative(), 1e-5f));
}

TEST(HumanTwistTest, TheSolveSharesEveryLimbsTwistWithoutMovingTheEnds)
{
    CountedAllocator memory;
    HumanoidAvatar avatar(memory.allocator);
    const int32_t limbs[] = {kLeftUpperArm, kLeftLowerArm, kRightUpperArm, kRightLowerArm,
                             kLeftUpperLeg, kLeftLowerLeg, kRightUpperLeg, kRightLowerLeg};
    for (int32_t bone : limbs)
    {
        const Joint joint{*NodeAxes(*avatar.fixture.skeleton, avatar.Node(bone))};
        // Replaces each limb bone's rotation with a pure twist of 0.4 in its own joint frame.
        avatar.local->m_X[avatar.Node(bone)].q = joint.ToLocal(AxisRotation(1.0f, 0.0f, 0.0f, 0.4f));
    }
    SkeletonPose::LocalToGlobal(*avatar.fixture.skeleton, *avatar.local, *avatar.global);
    float4 ends[4];
    const int32_t endBones[] = {kLeftHand, kRightHand, kLeftFoot, kRightFoot};
    // The end rotations must be stored before the solve, which rewrites the local pose they follow
    // from.
    for (int32_t i = 0; i < 4; ++i)
        ends[i] = avatar.global->m_X[avatar.Node(endBones[i])].q;
    HumanTwistSolve(*avatar.human, *avatar.local, *avatar.scratch);
    // The solve is given the local pose and a scratch pose, so avatar.global still holds the state
    // from before it and must be recomputed.
    SkeletonPose::LocalToGlobal(*avatar.fixture.skeleton, *avatar.local, *avatar.global);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(SameRotation(ends[i], avatar.global->m_X[avatar.Node(endBones[i])].q, 1e-5f)) << i;
    // The upper arm kept half of its own twist.
    const Joint upper{*NodeAxes(*avatar.fixture.skeleton, avatar.Node(kLeftUpperArm))};
    // Half of the 0.4 put in is 0.2.
    EXPECT_NEAR(0.2f, Twist(upper.FromLocal(avatar.local->m_X[avatar.Node(kLeftUpperArm)].q)), 1e-4f);
}
