/*
 * Solves the left arm of a test humanoid for hand goals and measures where the hand ends up. Arm
 * holds a local and a global pose: solvers change the local one, and the global one has to be
 * recomputed before positions are read. The cases run from no weight through reachable goals to
 * goals out of reach, then cover stretching. The last tests take the twist alignment and the
 * shortest arc on their own, mostly at the half turn where the rotation axis is not determined.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/HumanoidAvatar.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/LimbSolvers.h"

using math::float4;
using namespace human;

namespace
{
float Distance(const float4& a, const float4& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

bool Finite(const float4& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The left arm of the set-up humanoid: straight in the default pose, or bent at the elbow.
struct Arm
{
    // The node indices are set by member initialisers before this body runs, so they can be used
    // here. The bend is written to the local pose alone, which is why Update must follow before
    // anything reads a global position.
    explicit Arm(CountedAllocator& memory, bool bent) : avatar(memory.allocator)
    {
        if (bent)
        {
            avatar.local->m_X[middle].q = AxisRotation(0.0f, 1.0f, 0.0f, 0.6f);
            avatar.local->m_X[top].q = AxisRotation(0.0f, 0.0f, 1.0f, -0.3f);
        }
        Update();
    }
    void Update() { SkeletonPose::LocalToGlobal(*avatar.fixture.skeleton, *avatar.local, *avatar.global); }
    void Solve(const float4& goal, float weight)
    {
        TwoBoneIK(*avatar.fixture.skeleton, top, middle, end, goal, weight, *avatar.local, *avatar.global);
        // Brings the global pose in line with the solved local rotations, so that Position can be
        // read straight after Solve.
        Update();
    }
    const float4& Position(int32_t node) const { return avatar.global->m_X[node].t; }

    // Must stay declared before the node indices, whose initialisers call it; members are
    // initialised in declaration order.
    HumanoidAvatar avatar;
    int32_t top = avatar.Node(kLeftUpperArm);
    int32_t middle = avatar.Node(kLeftLowerArm);
    int32_t end = avatar.Node(kLeftHand);
    // 0.27 + 0.25 in the fixture.
    float length = 0.52f;
};
} // namespace

TEST(LimbSolverTest, TwoBoneIKAtWeightZeroRestoresTheLimb)
{
    CountedAllocator memory;
    for (bool bent : {false, true})
    {
        Arm arm(memory, bent);
        // Copies, not references, because the solver writes these rotations in place. They are
        // compared as rotations, so a solver that returns -q still passes.
        const float4 top = arm.avatar.local->m_X[arm.top].q, middle = arm.avatar.local->m_X[arm.middle].q;
        arm.Solve({0.3f, 1.2f, 0.2f, 0.0f}, 0.0f);
        EXPECT_TRUE(SameRotation(top, arm.avatar.local->m_X[arm.top].q, 1e-6f)) << bent;
        EXPECT_TRUE(SameRotation(middle, arm.avatar.local->m_X[arm.middle].q, 1e-6f)) << bent;
    }
}

TEST(LimbSolverTest, TwoBoneIKReachesAReachableGoal)
{
    CountedAllocator memory;
    for (bool bent : {false, true})
        for (const float4& goal : {float4{0.4f, 1.3f, 0.25f, 0.0f}, float4{0.2f, 1.1f, 0.2f, 0.0f},
                                   float4{0.5f, 1.45f, -0.1f, 0.0f}})
        {
            Arm arm(memory, bent);
            arm.Solve(goal, 1.0f);
            // The tolerance scales with the limb: 1e-4 * 0.52 is about 0.05 mm. The straight arm
            // has to find a bend direction before it can shorten to the goal.
            EXPECT_LT(Distance(goal, arm.Position(arm.end)), 1e-4f * arm.length) << bent << " " << goal.x;
            EXPECT_TRUE(Finite(arm.avatar.local->m_X[arm.middle].q));
        }
}

TEST(LimbSolverTest, AGoalBeyondReachStraightensAndAimsTheLimb)
{
    CountedAllocator memory;
    Arm arm(memory, true);
    const float4 shoulder = arm.Position(arm.top);
    // The offset (0.6, -0.8, 0) has length 1, so it doubles as the unit direction used below, and
    // it is well beyond the arm's 0.52. The hand should stop near 0.312 across and 0.416 down from
    // the shoulder.
    const float4 goal{shoulder.x + 0.6f, shoulder.y - 0.8f, shoulder.z, 0.0f};
    arm.Solve(goal, 1.0f);
    const float4& hand = arm.Position(arm.end);
    EXPECT_NEAR(arm.length, Distance(shoulder, hand), 1e-4f);
    // On the line from the shoulder to the goal (1 m away).
    const float reach = Distance(shoulder, hand);
    const float4 onLine{shoulder.x + 0.6f * reach, shoulder.y - 0.8f * reach, shoulder.z, 0.0f};
    EXPECT_LT(Distance(onLine, hand), 1e-4f);
}

TEST(LimbSolverTest, AStraightLimbWithoutAxesIsOnlyAimed)
{
    CountedAllocator memory;
    Arm arm(memory, false);
    // Without axes on the middle joint the straight limb is not bent towards the goal. It keeps
    // its full length and just changes direction, so the expected hand is the point 0.52 along the
    // line from shoulder to goal.
    arm.avatar.fixture.skeleton->m_Node[arm.middle].m_AxesId = -1;
    const float4 goal{0.3f, 1.2f, 0.2f, 0.0f};
    arm.Solve(goal, 1.0f);
    const float4 shoulder = arm.Position(arm.top), hand = arm.Position(arm.end);
    EXPECT_TRUE(Finite(hand));
    EXPECT_NEAR(arm.length, Distance(shoulder, hand), 1e-4f);
    const float toGoal = Distance(shoulder, goal);
    const float4 aim{shoulder.x + (goal.x - shoulder.x) * arm.length / toGoal,
                     shoulder.y + (goal.y - shoulder.y) * arm.length / toGoal,
                     shoulder.z + (goal.z - shoulder.z) * arm.length / toGoal, 0.0f};
    EXPECT_LT(Distance(aim, hand), 1e-4f);
}

TEST(LimbSolverTest, SoftStretchScalesOnlyNearAndBeyondReach)
{
    struct Case
    {
        float k;
        float ratio;
        float scale;
    };
    // The ratio is the target distance over the limb length. Stretching starts at 1 - k and stops
    // growing at 1 + k; the values between fit 1 + (ratio - (1 - k))^2 / (4k). For k = 0.05 and
    // ratio 1 that is 1 + 0.0025 / 0.2 = 1.0125, and at 1.05 it reaches the cap of 1.05. With k =
    // 0 nothing stretches.
    const Case cases[] = {{0.05f, 0.9f, 1.0f},  {0.05f, 0.94f, 1.0f},   {0.05f, 1.05f, 1.05f},
                          {0.05f, 2.0f, 1.05f}, {0.05f, 1.0f, 1.0125f}, {0.0f, 1.0f, 1.0f},
                          {0.0f, 1.5f, 1.0f}};
    CountedAllocator memory;
    for (const Case& c : cases)
    {
        Arm arm(memory, false);
        const float4 shoulder = arm.Position(arm.top);
        const float4 target{shoulder.x + c.ratio * arm.length, shoulder.y, shoulder.z, 0.0f};
        // Both bones must grow by the same factor, so the local offsets of the middle and end
        // nodes are saved before the call overwrites them.
        const float4 middle = arm.avatar.local->m_X[arm.middle].t, end = arm.avatar.local->m_X[arm.end].t;
        SoftStretch(*arm.avatar.fixture.skeleton, arm.top, arm.middle, arm.end, target,
                    float4{c.k, c.k, c.k, c.k}, *arm.avatar.local, *arm.avatar.global);
        const float4& stretched = arm.avatar.local->m_X[arm.middle].t;
        EXPECT_NEAR(middle.x * c.scale, stretched.x, 1e-6f) << c.k << " " << c.ratio;
        EXPECT_NEAR(end.x * c.scale, arm.avatar.local->m_X[arm.end].t.x, 1e-6f) << c.k << " " << c.ratio;
        // Below the stretch range the offset has to stay bit for bit, not just be multiplied by
        // something close to 1.
        if (c.scale == 1.0f)
            EXPECT_TRUE(SameBytes(middle, stretched)) << c.k << " " << c.ratio;
    }
}

TEST(LimbSolverTest, AlignTwistAxis)
{
    CountedAllocator memory;
    HumanoidAvatar avatar(memory.allocator);
    const Skeleton& skeleton = *avatar.fixture.skeleton;
    const int32_t node = avatar.Node(kLeftLowerArm);
    const float4 q{0.2f, -0.4f, 0.1f, 0.9f};
    float4 aligned = q;
    AlignTwistAxis(skeleton, q, aligned, node);
    // The rotation already matches its reference, so all that happens is normalising: q goes in
    // with a length of about 1.01 and comes out as a unit quaternion.
    EXPECT_TRUE(SameRotation(math::normalise(q), aligned, 1e-6f));

    // Half a turn away: any axis across the twist axis, never NaN.
    const Axes& axes = skeleton.m_AxesArray[skeleton.m_Node[node].m_AxesId];
    const float4 twistAxis = math::QuatRotate(axes.m_PostQ, float4{1.0f, 0.0f, 0.0f, 0.0f});
    // The cross product is perpendicular to the twist axis, so half a turn about it points that
    // axis exactly backwards.
    const float4 across =
        math::Store(math::Cross(math::Load(twistAxis), math::Load(float4{0.0f, 0.0f, 1.0f, 0.0f})));
    float4 flipped = AxisRotation(across.x, across.y, across.z, 3.14159265f);
    AlignTwistAxis(skeleton, float4{0.0f, 0.0f, 0.0f, 1.0f}, flipped, node);
    EXPECT_TRUE(Finite(flipped));
    // Aligned to the identity, the rotation must leave the twist axis where it was; the turn
    // around that axis is left open.
    EXPECT_TRUE(Near4(twistAxis, math::QuatRotate(flipped, twistAxis), 1e-5f));

    Skeleton& edited = *avatar.fixture.skeleton;
    // Comes last because the code above uses this index to look up the axes. The length of 2 shows
    // that a node without axes is not even normalised.
    edited.m_Node[node].m_AxesId = -1;
    float4 untouched{0.0f, 0.0f, 0.0f, 2.0f};
    AlignTwistAxis(edited, q, untouched, node);
    EXPECT_TRUE(SameBytes(float4{0.0f, 0.0f, 0.0f, 2.0f}, untouched));
}

TEST(LimbSolverTest, TheArcOfOppositeVectorsIsAHalfTurn)
{
    const float4 u{0.0f, 2.0f, 0.0f, 0.0f};
    const float4 arc =
        math::Store(math::ShortestArc(math::Load(u), math::Load(float4{0.0f, -1.0f, 0.0f, 0.0f})));
    // For opposite vectors the usual sum |u||v| + u.v is 2 - 2 = 0 and the cross product vanishes
    // too, so an axis has to be chosen. It must be of unit length and perpendicular to u, hence y
    // = 0.
    EXPECT_EQ(0.0f, arc.w);
    EXPECT_NEAR(1.0f, arc.x * arc.x + arc.y * arc.y + arc.z * arc.z, 1e-6f);
    EXPECT_EQ(0.0f, arc.y);
    const float4 same = math::Store(math::ShortestArc(math::Load(u), math::Load(u)));
    // The arc is not normalised: for u with itself w is 2 * 2 + 4 = 8. Code that needs a unit
    // rotation must normalise it.
    EXPECT_TRUE(Near4(float4{0.0f, 0.0f, 0.0f, 8.0f}, same, 1e-5f));
}
