/*
 * Exercises the conversion between a node's local rotation and its per-axis values, the rational
 * tangent used with it, and the set-up that computes a node's axes from a pose and a description.
 * The tests share a chain of three nodes that is built in SetUp and released in TearDown, where
 * the live allocation count must be zero. Conversions are checked in both directions, mostly as
 * round trips through ToAxes and FromAxes. The set-up tests edit positions or the description, run
 * the set-up again and read the same axes slot.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/HumanTraits.h"
#include "Runtime/Animation/kinetra/JointAxes.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/Skeleton.h"

using math::float4;
using math::xform;

namespace
{
float4 AxisAngle(int axis, float angle)
{
    float4 q{0.0f, 0.0f, 0.0f, std::cos(angle / 2)};
    (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = std::sin(angle / 2);
    return q;
}

// Node 0 a root, node 1 its child with axes slot 0, node 2 a child of node 1 with the
// given slot (-1 for none).
class AxesChainTest : public testing::Test
{
protected:
    // Runs from SetUp, before the test body. A negative slot means that node 2 has no axes, so one
    // slot is allocated in place of two.
    void MakeChain(int32_t lastAxes)
    {
        skeleton = Skeleton::Create(3, lastAxes < 0 ? 1 : 2, memory.allocator);
        skeleton->m_Node[1].m_ParentId = 0;
        skeleton->m_Node[1].m_AxesId = 0;
        skeleton->m_Node[2].m_ParentId = 1;
        skeleton->m_Node[2].m_AxesId = lastAxes;
        pose = SkeletonPose::Create(*skeleton, memory.allocator);
    }
    void TearDown() override
    {
        // Runs after the test body, so anything a test allocates from this memory must already
        // have been released there, or the live count below is not 0.
        SkeletonPose::Destroy(pose, memory.allocator);
        Skeleton::Destroy(skeleton, memory.allocator);
        EXPECT_EQ(0, memory.counter.GetLive());
    }

    CountedAllocator memory;
    Skeleton* skeleton = nullptr;
    SkeletonPose* pose = nullptr;
};

class JointAxesTest : public AxesChainTest
{
protected:
    void SetUp() override { MakeChain(-1); }
    // Slot 0 belongs to node 1, the node the conversion helpers use by default.
    Axes& axes() { return skeleton->m_AxesArray[0]; }
    // Stores the rotation in the pose before converting, so the pose keeps it after the call.
    float4 To(const float4& q, int32_t node = 1)
    {
        pose->m_X[node].q = q;
        float4 out;
        ToAxes(out, *skeleton, *pose, node);
        return out;
    }
    // FromAxes writes its result into the pose, and the helper reads it back from there.
    float4 From(const float4& values, int32_t node = 1)
    {
        FromAxes(*skeleton, *pose, values, node);
        return pose->m_X[node].q;
    }
    // Gives the three axes the same range in radians; w is not a limit and stays 0.
    void SetLimits(float low, float high)
    {
        axes().m_Limit.m_Min = {low, low, low, 0};
        axes().m_Limit.m_Max = {high, high, high, 0};
    }
};
} // namespace

TEST_F(JointAxesTest, DefaultAxesGiveEulerAnglesBothWays)
{
    EXPECT_TRUE(Near4(float4{0.3f, 0, 0, 0}, To(AxisAngle(0, 0.3f)), 1e-6f));
    EXPECT_TRUE(SameRotation(AxisAngle(0, 0.3f), From({0.3f, 0, 0, 0}), 1e-6f));
    // 90 degrees about y is the gimbal case.
    const float4 gimbal = To(AxisAngle(1, 1.5707964f));
    EXPECT_TRUE(Near4(float4{0, 1.57079637f, 0, 0}, gimbal, 1e-6f));
    const float4 euler{0.2f, -0.4f, 0.7f, 0};
    // Starts from the values and goes through a rotation and back, so three different angles have
    // to come out on their own axes.
    EXPECT_TRUE(Near4(euler, To(From(euler)), 2e-6f));
    // The input's w is ignored.
    EXPECT_TRUE(SameRotation(From({0.1f, 0.2f, 0.3f, 0}), From({0.1f, 0.2f, 0.3f, 5}), 0.0f));
}

TEST_F(JointAxesTest, LimitsNormaliseEachSide)
{
    axes().m_Type = 0;
    // The two sides are scaled separately: positive angles by the maximum, negative ones by the
    // minimum. An angle of 1 gives 1 / 2 = 0.5, while -0.5 gives -0.5 / 1 = -0.5.
    SetLimits(-1, 2);
    struct Case
    {
        float angle;
        float value;
    };
    const Case cases[] = {{1.0f, 0.5f}, {-0.5f, -0.5f}, {2.0f, 1.0f}, {-1.0f, -1.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.value, To(AxisAngle(0, c.angle)).x, 1e-6f) << c.angle;
        EXPECT_TRUE(SameRotation(AxisAngle(0, c.angle), From({c.value, 0, 0, 0}), 2e-6f)) << c.angle;
    }
    // A maximum of exactly 0 pins every positive angle; a minimum above 0 passes.
    SetLimits(1, 0);
    EXPECT_EQ(0.0f, To(AxisAngle(2, 0.8f)).z);
    // The minimum is 1, so it does not scale the negative side and the angle comes through in
    // radians.
    EXPECT_NEAR(-0.8f, To(AxisAngle(2, -0.8f)).z, 1e-6f);
    // On the way back a positive value is multiplied by the maximum of 0, which leaves no
    // rotation.
    EXPECT_TRUE(SameRotation(float4{0, 0, 0, 1}, From({0, 0.7f, 0, 0}), 0.0f));
}

TEST_F(JointAxesTest, ANodeWithoutAxesUsesTheHalfAngleTangents)
{
    // The meaningless type sits in node 1's slot. Node 2 has no slot, so its conversion must not
    // be affected by it.
    axes().m_Type = 12345;
    const float4 v = To(math::normalise(float4{0.2f, -0.1f, 0.4f, 0.8f}), 2);
    // The values are x / w and z / w: 0.2 / 0.8 = 0.25 and 0.4 / 0.8 = 0.5. The length of the
    // quaternion cancels in the ratio.
    EXPECT_NEAR(0.25f, v.x, 1e-6f);
    EXPECT_NEAR(0.5f, v.z, 1e-6f);
    EXPECT_EQ(0.0f, v.w);
    // A zero w divides by the guard instead.
    EXPECT_NEAR(1e6f, To({1, 0, 0, 0}, 2).x, 1.0f);
    // The way back puts 1 in w and normalises; the 9 passed in is ignored.
    EXPECT_TRUE(Near4(math::normalise(float4{0.25f, 0, 0.5f, 1}), From({0.25f, 0, 0.5f, 9}, 2), 1e-7f));
}

TEST_F(JointAxesTest, SwingAndTwistSplitsRoundTrip)
{
    SetLimits(-2, 2);
    // Frames that are not the identity and mixed signs make sure that each conversion removes and
    // restores them in matching order.
    axes().m_PreQ = math::normalise(float4{0.1f, 0.2f, -0.1f, 1});
    axes().m_PostQ = math::normalise(float4{-0.3f, 0.0f, 0.2f, 1});
    axes().m_Sgn = {-1, 1, -1, 1};
    const float4 twist = AxisAngle(0, 0.6f);
    const float4 swing = math::normalise(float4{0, std::sin(0.2f), std::sin(0.1f), std::cos(0.2f)});
    for (int32_t type : {1, 2, 0})
    {
        axes().m_Type = type;
        // Type 2 puts the twist before the swing in the product, and the other two types put it
        // after. The frame is wrapped around that product to form a local rotation.
        const float4 q = math::QuatMul(math::QuatMul(axes().m_PreQ, type == 2 ? math::QuatMul(twist, swing)
                                                                              : math::QuatMul(swing, twist)),
                                       math::Store(math::QuatConj(math::Load(axes().m_PostQ))));
        const float4 values = To(q);
        if (type != 0)
        {
            // The twist of 0.6 is negated by the x sign and divided by the limit of 2: -0.6 / 2 =
            // -0.3. Type 0 is checked by its round trip alone.
            EXPECT_NEAR(-0.3f, values.x, 1e-5f) << "the twist alone, signed and limited: " << type;
        }
        EXPECT_TRUE(SameRotation(math::normalise(q), From(values), 2e-6f)) << type;
    }
}

TEST(RationalTanTest, FollowsTheTangentAndStaysFinite)
{
    // The function works on four lanes; the input is copied to all of them and the lowest one is
    // read back.
    const auto tan = [](float h) { return _mm_cvtss_f32(math::RationalTan(math::Splat(h))); };
    for (float h = -0.8f; h <= 0.8f; h += 0.01f)
        if (h != 0.0f)
        {
            EXPECT_LE(std::fabs(tan(h) - std::tan(h)) / std::fabs(std::tan(h)), 2.4e-7f) << h;
        }
    EXPECT_LE(std::fabs(tan(1.4f) - std::tan(1.4f)) / std::tan(1.4f), 5e-4f);
    // The input lies just above pi / 2, where the true tangent is negative and about a million in
    // size. The approximation stays finite and positive there.
    EXPECT_NEAR(3846.9f, tan(1.5707973f), 0.1f);
    EXPECT_EQ(0.0f, tan(0.0f));
}

namespace
{
// The chain with axes on both children, for the set-up; global rotations the identity.
class SetupAxesTest : public AxesChainTest
{
protected:
    void SetUp() override
    {
        MakeChain(1);
        // Node 2 lies 0.5 along +x from node 1, so as a reference it gives the direction +x and a
        // distance of 0.5.
        pose->m_X[1].t = {0, 1, 0, 0};
        pose->m_X[2].t = {0.5f, 1, 0, 0};
        // An identity pre-rotation, bone axis +z, limits in degrees, signs that negate y, and both
        // type and fallback code 1.
        description = {{0, 0, 0, 1}, {0, 0, 1, 0}, {-10, -20, -30, 0}, {10, 20, 30, 0}, {1, -1, 1, 1}, 1, 1};
    }
    // A reference of -1 means none, and left = 0 selects the mirrored side. The result refers to
    // slot 0, so a reference kept from one call shows the values of the next call too.
    const Axes& Setup(int32_t reference, int32_t left = 1, float factor = 1.0f)
    {
        SetupAxes(*skeleton, *pose, description, 1, reference, left, factor);
        return skeleton->m_AxesArray[0];
    }
    // The joint frame Q: PostQ = conj(P[n].q) ⊗ Q with an identity global rotation.
    float4 Frame(const Axes& axes) const { return axes.m_PostQ; }

    AxesDefault description;
};
} // namespace

TEST_F(SetupAxesTest, LimitsSignsTypeAndLength)
{
    const Axes& axes = Setup(-1, 1, 0.1f);
    // Limits are described in degrees and stored in radians; the factor is pi / 180 as a float.
    EXPECT_EQ(10.0f * 0.0174532924f, axes.m_Limit.m_Max.x);
    EXPECT_EQ(-30.0f * 0.0174532924f, axes.m_Limit.m_Min.z);
    EXPECT_EQ(0.0f, axes.m_Limit.m_Max.w);
    EXPECT_TRUE(SameBytes(float4{1, -1, 1, 1}, axes.m_Sgn));
    EXPECT_EQ(1, axes.m_Type);
    EXPECT_FLOAT_EQ(0.1f, axes.m_Length);

    Setup(-1, 0, 0.1f);
    // Against the described signs {1, -1, 1, 1}, the mirrored side negates x, z and w and keeps y.
    EXPECT_TRUE(SameBytes(float4{-1, -1, -1, -1}, axes.m_Sgn)) << "the mirrored side";

    // Clearing the fallback code lets the reference node decide the twist axis.
    description.fallbackAxis = 0;
    Setup(2, 1, -0.75f);
    // The length is the distance times the size of the factor, 0.5 * 0.75 = 0.375. The negative
    // sign affects the direction, not the length.
    EXPECT_FLOAT_EQ(0.375f, axes.m_Length);
    // The reference direction reversed: the twist axis points from the reference to the node.
    const float4 twist = math::QuatRotate(Frame(axes), float4{1, 0, 0, 0});
    EXPECT_TRUE(Near4(float4{-1, 0, 0, 0}, twist, 1e-6f));

    // A reference at the node's own position is at distance 0, and so is the length.
    pose->m_X[2].t = pose->m_X[1].t;
    Setup(2);
    EXPECT_EQ(0.0f, axes.m_Length);
}

TEST_F(SetupAxesTest, FramesFollowTheTwistAndBoneAxes)
{
    const Axes& axes = Setup(-1);
    // Twist along +x and bone axis +z already match the avatar's axes, so the joint frame is the
    // identity.
    EXPECT_TRUE(SameRotation(float4{0, 0, 0, 1}, axes.m_PreQ, 1e-7f));
    EXPECT_TRUE(SameRotation(float4{0, 0, 0, 1}, axes.m_PostQ, 1e-7f));

    description.boneAxis = {0, 0.6f, 0.8f, 0};
    Setup(-1);
    // The bone axis leans from +z towards +y by atan(0.6 / 0.8) = 36.87 degrees, which is a
    // negative turn about +x.
    EXPECT_TRUE(SameRotation(AxisAngle(0, -0.6435011f), Frame(axes), 1e-6f)) << "-36.87 degrees about +x";

    // A fallback code wins over the reference, which lies along +x.
    description.fallbackAxis = 2;
    description.boneAxis = {0, 0, 1, 0};
    Setup(2);
    EXPECT_TRUE(Near4(float4{0, 1, 0, 0}, math::QuatRotate(Frame(axes), float4{1, 0, 0, 0}), 1e-6f));

    // The mirrored pre-rotation is the inverse, and the parent's rotation is taken out.
    description.fallbackAxis = 1;
    // Not of unit length on purpose of the comparison below, which uses the normalised rotation.
    description.preRotation = {0.3f, 0, 0, 1};
    pose->m_X[0].q = AxisAngle(1, 0.5f);
    Setup(-1, 0);
    // {0.3, 0, 0, -1} is the conjugate {-0.3, 0, 0, 1} with all signs flipped, which is the same
    // rotation. The parent's inverse stands on the left because m_PreQ is relative to the parent.
    const float4 expected = math::QuatMul(math::Store(math::QuatConj(math::Load(AxisAngle(1, 0.5f)))),
                                          math::normalise(float4{0.3f, 0, 0, -1}));
    EXPECT_TRUE(SameRotation(expected, axes.m_PreQ, 1e-6f));
}

TEST_F(SetupAxesTest, DegenerateFramesAreNeverNaN)
{
    // Reference at the node's own position: no twist axis.
    description.fallbackAxis = 0;
    pose->m_X[2].t = pose->m_X[1].t;
    const Axes& axes = Setup(2);
    EXPECT_TRUE(SameRotation(float4{0, 0, 0, 1}, Frame(axes), 0.0f));

    // Twist axis along the bone axis: z comes from the first of +z, +y, +x not parallel.
    struct Case
    {
        int32_t fallback;
        float4 boneAxis;
        float4 expectedZ;
    };
    // In the first row twist and bone axis both lie along z, so +z is ruled out and +y is taken.
    // In the third both lie along x and +z is free. The last row has a zero bone axis, which gives
    // no direction and is replaced by +z as well.
    const Case cases[] = {{3, {0, 0, 2, 0}, {0, 1, 0, 0}},
                          {-3, {0, 0, 1, 0}, {0, 1, 0, 0}},
                          {1, {-1, 0, 0, 0}, {0, 0, 1, 0}},
                          {2, {0, 0, 0, 0}, {0, 0, 1, 0}}};
    for (const Case& c : cases)
    {
        description.fallbackAxis = c.fallback;
        description.boneAxis = c.boneAxis;
        Setup(-1);
        const float4 z = math::QuatRotate(Frame(axes), float4{0, 0, 1, 0});
        EXPECT_TRUE(Near4(c.expectedZ, z, 1e-6f)) << c.fallback;
        EXPECT_FALSE(std::isnan(axes.m_PreQ.x) || std::isnan(axes.m_PostQ.w));
    }
}

TEST_F(SetupAxesTest, ANodeWithoutAxesIsLeftAlone)
{
    skeleton->m_Node[1].m_AxesId = -1;
    // The mirrored side and a factor of 5 would change signs and length if the set-up ran. Slot 0
    // is still returned, though node 1 no longer refers to it, and must hold its default values.
    const Axes& axes = Setup(2, 0, 5.0f);
    EXPECT_EQ(1.0f, axes.m_Length);
    EXPECT_EQ(3, axes.m_Type);
    EXPECT_TRUE(SameBytes(float4{1, 1, 1, 1}, axes.m_Sgn));
}

TEST_F(SetupAxesTest, TheDefaultPoseMeasuresTheInversePreRotation)
{
    description = HumanBoneDefaultAxes(human::kLeftUpperLeg);
    // Without a fallback code the twist axis follows the reference, which is placed straight below
    // the node further down.
    description.fallbackAxis = 0;
    // The parent and the node get arbitrary global rotations, to show that the measured values do
    // not depend on them.
    pose->m_X[0].q = math::normalise(float4{0.1f, 0.3f, 0, 1});
    pose->m_X[1].q = math::normalise(float4{-0.2f, 0, 0.1f, 1});
    pose->m_X[2].t = {0, 0.5f, 0, 0};
    Setup(2);
    SkeletonPose* local = SkeletonPose::Create(*skeleton, memory.allocator);
    // ToAxes reads local rotations, while the set-up measured the global pose, so the pose has to
    // be converted in between.
    SkeletonPose::GlobalToLocal(*skeleton, *pose, *local);
    float4 values;
    ToAxes(values, *skeleton, *local, 1);
    // conj(Q) ⊗ conj(pre) ⊗ Q: the pre-rotation about avatar x undone in the joint frame,
    // whose twist axis points down the leg and whose z axis is the bone axis, avatar x.
    const float angle = 2.0f * std::atan(0.268f);
    EXPECT_NEAR(0.0f, values.x, 1e-6f);
    EXPECT_NEAR(0.0f, values.y, 1e-6f);
    // 2 * atan(0.268) is about 30 degrees, and divided by the 50 degree limit it gives about 0.6.
    EXPECT_NEAR(angle / (50.0f * 0.0174532924f), values.z, 1e-5f);
    // Has to happen before TearDown, which expects no live allocations.
    SkeletonPose::Destroy(local, memory.allocator);
}
