/*
 * Runs the look-at clamp and the full IK pass on a fixture avatar and checks the bone rotations
 * and positions that result. A test sets targets and weights on a pose, runs the pass and reads
 * local rotations, or rebuilds the global pose first when it needs global transforms. Expected
 * values are computed from the rest pose before the pass, because it changes the local pose in
 * place. The remaining tests cover the axes-frame conversions and the limit on weights.
 */
#include <cmath>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/HumanoidAvatar.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/HumanIK.h"
#include "Runtime/Animation/kinetra/JointAxes.h"

using math::float4;
using namespace human;

namespace
{
float4 Minus(const float4& a, const float4& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}

float Length(const float4& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Returns radians from 0 to pi. Both vectors need a length above zero, since the dot product is
// divided by their lengths.
float AngleBetween(const float4& a, const float4& b)
{
    const float c = (a.x * b.x + a.y * b.y + a.z * b.z) / (Length(a) * Length(b));
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos gives NaN, so
    // it is limited first.
    return std::acos(std::min(1.0f, std::max(-1.0f, c)));
}

// The fixture's eye centre and gaze (+z: every global rotation is the identity).
const float4 kEyes{0.0f, 1.68f, 0.08f, 0.0f};
const float4 kGaze{0.0f, 0.0f, 1.0f, 0.0f};

float4 Along(const float4& from, float x, float y, float z)
{
    return {from.x + x, from.y + y, from.z + z, 0.0f};
}

// One avatar with the pose that drives it. The allocator is passed in and declared earlier in the
// tests, so it is destroyed after the avatar.
struct Solve
{
    explicit Solve(CountedAllocator& memory, HumanoidFixtureOptions options = {})
        : avatar(memory.allocator, options)
    {
    }
    // Changes the avatar's local pose in place, so values to compare against have to be saved
    // before this call.
    void Run() { HumanIKPass(*avatar.human, pose, *avatar.local, *avatar.global, *avatar.scratch); }
    // Recomputes global transforms from the solved local ones. Tests that read global positions or
    // rotations after Run call this in between.
    void Globals() { SkeletonPose::LocalToGlobal(*avatar.fixture.skeleton, *avatar.local, *avatar.global); }
    // Returns a reference into the live pose; callers that want the value from before Run must
    // copy it.
    const float4& LocalQ(int32_t bone) const { return avatar.local->m_X[avatar.Node(bone)].q; }

    HumanoidAvatar avatar;
    HumanPose pose;
};
} // namespace

TEST(HumanIKTest, TheLookAtClampPullsTargetsIntoItsCone)
{
    CountedAllocator memory;
    HumanoidAvatar avatar(memory.allocator);
    const auto clamp = [&](const float4& target, float weight)
    { return HumanLookAtClamp(*avatar.human, *avatar.global, target, weight); };
    // Two metres to the side, at a right angle to the gaze. Weight 0 has to hand the target back
    // unchanged.
    const float4 side = Along(kEyes, 2.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Near4(side, clamp(side, 0.0f), 1e-6f));

    const float4 pulled = Minus(clamp(side, 1.0f), kEyes);
    // At weight 1 the target is turned from 90 to 45 degrees (0.785398 radians) off the gaze, and
    // its distance from the eyes grows from 2 to 2·√2, about 2.83.
    EXPECT_NEAR(2.0f * std::sqrt(2.0f), Length(pulled), 1e-5f);
    EXPECT_NEAR(0.785398f, AngleBetween(kGaze, pulled), 1e-5f);

    // This target is 45 degrees off the gaze, which weight 0.5 still allows, so it must come back
    // as given.
    const float4 inside = Along(kEyes, 1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(Near4(inside, clamp(inside, 0.5f), 1e-6f));
    // Directly behind, the target and the gaze are opposite and define no single plane to turn in.
    // The result must still be finite and clearly off the angle of pi, hence the bound of 3.
    const float4 behind = Along(kEyes, 0.0f, 0.0f, -2.0f);
    const float4 turned = Minus(clamp(behind, 0.5f), kEyes);
    EXPECT_TRUE(std::isfinite(turned.x + turned.y + turned.z));
    EXPECT_LT(AngleBetween(kGaze, turned), 3.0f);
}

TEST(HumanIKTest, ATargetOnTheGazeLineLeavesTheBodyUnrotated)
{
    CountedAllocator memory;
    Solve solve(memory);
    const float4 head = solve.avatar.fixture.Position(solve.avatar.Node(kHead));
    const float4 spine = solve.LocalQ(kSpine), chest = solve.LocalQ(kChest);
    solve.pose.m_LookAtPosition = Along(head, 0.0f, 0.0f, 3.0f);
    // The second component is the body's share, which turns the spine and chest. With the others
    // at zero, a change in those bones can come from nowhere else.
    solve.pose.m_LookAtWeight = {0.0f, 1.0f, 0.0f, 0.0f};
    solve.Run();
    EXPECT_TRUE(SameRotation(spine, solve.LocalQ(kSpine), 1e-6f));
    EXPECT_TRUE(SameRotation(chest, solve.LocalQ(kChest), 1e-6f));
}

TEST(HumanIKTest, TheBodyWeightIsSharedWithTheChest)
{
    CountedAllocator memory;
    for (bool chest : {false, true})
    {
        Solve solve(memory, {chest, true, true});
        const float4 head = solve.avatar.fixture.Position(solve.avatar.Node(kHead));
        const float4 target = Along(head, 1.0f, 0.0f, 1.0f);
        solve.pose.m_LookAtPosition = target;
        solve.pose.m_LookAtWeight = {0.0f, 0.8f, 0.0f, 0.0f};
        const int32_t spineNode = solve.avatar.Node(kSpine);
        const math::xform spineX = solve.avatar.global->m_X[spineNode];
        // The frame, the spine transform and the expected rotation are taken from the rest pose,
        // before Run alters it.
        const float4 frame = ToAxesFrame(*solve.avatar.human, solve.avatar.Node(kHead),
                                         solve.avatar.global->m_X[solve.avatar.Node(kHead)].q);
        // With a chest the body weight of 0.8 is split in two, so the spine gets 0.4; without one
        // the spine takes all 0.8.
        const float w = chest ? 0.4f : 0.8f;
        const float4 expected = math::normalise(math::QuatMul(
            LookAtRotation(spineX, head, frame, float4{0.0f, 1.0f, 0.0f, 0.0f}, target, float4{w, w, w, w}),
            spineX.q));
        solve.Run();
        // The hips' global rotation is the identity, so the spine's local rotation is global.
        EXPECT_TRUE(SameRotation(expected, solve.LocalQ(kSpine), 1e-6f)) << chest;
        // Shows that the chest turns too, without fixing by how much.
        if (chest)
            EXPECT_FALSE(SameRotation(float4{0.0f, 0.0f, 0.0f, 1.0f}, solve.LocalQ(kChest), 1e-3f));
    }
}

TEST(HumanIKTest, WithoutAnEyeTheGazeStartsAtTheHead)
{
    CountedAllocator memory;
    for (bool bothEyes : {false, true})
    {
        Solve solve(memory, {true, false, true});
        // Taking away one eye is enough to drop the eye centre and start the gaze at the head.
        if (!bothEyes)
            solve.avatar.human->m_HumanBoneIndex[kRightEye] = -1;
        const float4 target = Along(kEyes, 0.8f, 0.3f, 1.0f);
        solve.pose.m_LookAtPosition = target;
        // The third component alone turns the head, so the gaze can be checked from the head's
        // rotation.
        solve.pose.m_LookAtWeight = {0.0f, 0.0f, 1.0f, 0.0f};
        solve.Run();
        solve.Globals();
        const Human& human = *solve.avatar.human;
        const math::xform& head = solve.avatar.global->m_X[solve.avatar.Node(kHead)];
        // In the head's axes frame the gaze points along -y, so rotating that axis gives the gaze
        // in global space.
        const float4 gaze = math::QuatRotate(ToAxesFrame(human, solve.avatar.Node(kHead), head.q),
                                             float4{0.0f, -1.0f, 0.0f, 0.0f});
        // The gaze line runs through the target from where it starts: the head, or the eye
        // centre (0, 0.08, 0.08) below the head carried by its rotation.
        float4 origin = head.t;
        if (bothEyes)
        {
            const float4 carried = math::QuatRotate(head.q, float4{0.0f, 0.08f, 0.08f, 0.0f});
            origin = Along(head.t, carried.x, carried.y, carried.z);
        }
        // With both eyes the start of the gaze line moves as the head turns, so the tolerance is
        // ten times wider than for the fixed head position.
        EXPECT_LT(AngleBetween(gaze, Minus(target, origin)), bothEyes ? 1e-3f : 1e-4f) << bothEyes;
    }
}

TEST(HumanIKTest, AGoalReachesItsPositionAndTurnsItsEnd)
{
    CountedAllocator memory;
    Solve solve(memory);
    HumanGoal& hand = solve.pose.m_GoalArray[kLeftHandGoal];
    // A position goal alone; the rotation weight is not set.
    hand.m_X.t = {0.45f, 1.25f, 0.25f, 0.0f};
    hand.m_WeightT = 1.0f;
    solve.Run();
    solve.Globals();
    EXPECT_LT(Length(Minus(hand.m_X.t, solve.avatar.global->m_X[solve.avatar.Node(kLeftHand)].t)), 1e-3f);

    // Rotation only: the end bone takes the goal's axes-frame rotation, its twist goes to
    // the forearm.
    Solve turn(memory);
    const Human& human = *turn.avatar.human;
    const int32_t handNode = turn.avatar.Node(kLeftHand), forearmNode = turn.avatar.Node(kLeftLowerArm);
    const float4 frame = ToAxesFrame(human, handNode, turn.avatar.global->m_X[handNode].q);
    HumanGoal& goal = turn.pose.m_GoalArray[kLeftHandGoal];
    // Adds a turn of 0.8 about the x axis of the hand's own axes frame, which is pure twist for
    // that bone. Multiplying on the right keeps the turn in the hand's frame.
    goal.m_X.q = math::normalise(math::QuatMul(frame, AxisRotation(1.0f, 0.0f, 0.0f, 0.8f)));
    goal.m_WeightR = 1.0f;
    float4 forearmBefore;
    // Stored before the pass, because the forearm's twist is judged by how much it changes.
    ToAxes(forearmBefore, *turn.avatar.fixture.skeleton, *turn.avatar.local, forearmNode);
    turn.Run();
    turn.Globals();
    EXPECT_TRUE(
        SameRotation(goal.m_X.q, ToAxesFrame(human, handNode, turn.avatar.global->m_X[handNode].q), 1e-4f));
    float4 handAxes, forearmAxes;
    ToAxes(handAxes, *turn.avatar.fixture.skeleton, *turn.avatar.local, handNode);
    ToAxes(forearmAxes, *turn.avatar.fixture.skeleton, *turn.avatar.local, forearmNode);
    // The hand reaches the goal rotation while keeping no twist of its own; the forearm must have
    // changed by more than 0.1 to supply it.
    EXPECT_NEAR(0.0f, handAxes.x, 1e-4f);
    EXPECT_GT(std::fabs(forearmAxes.x - forearmBefore.x), 0.1f);
}

TEST(HumanIKTest, ANodeWithoutAxesHasTheIdentityFrame)
{
    CountedAllocator memory;
    HumanoidAvatar avatar(memory.allocator);
    const int32_t jaw = avatar.Node(kJaw);
    // An axes id of -1 marks a node without axes, so both conversions leave the rotation itself as
    // it is.
    avatar.fixture.skeleton->m_Node[jaw].m_AxesId = -1;
    const float4 q{0.0f, 0.0f, 0.6f, 0.8f};
    // The input has length 2 and comes back as (0, 0, 0.6, 0.8), so this conversion also
    // normalises its result.
    EXPECT_TRUE(Near4(q, ToAxesFrame(*avatar.human, jaw, float4{0.0f, 0.0f, 1.2f, 1.6f}), 1e-6f));
    EXPECT_TRUE(Near4(q, FromAxesFrame(*avatar.human, jaw, q), 1e-6f));
}

TEST(HumanIKTest, WeightsAboveOneActAsOne)
{
    CountedAllocator memory;
    const auto run = [&](float weight)
    {
        // Held by pointer so that both solved avatars outlive the lambda and can be compared
        // afterwards.
        auto solve = std::make_unique<Solve>(memory);
        HumanPose& pose = solve->pose;
        pose.m_LookAtPosition = Along(kEyes, 1.0f, 0.5f, 1.0f);
        // All look-at weights and both weights of each goal are raised together, so a weight left
        // unlimited on any of these paths could show up in the pose.
        pose.m_LookAtWeight = {weight, weight, weight, weight};
        for (int32_t k = 0; k < kGoalCount; ++k)
        {
            const int32_t end = HumanGoalBones(k).end;
            const float4 at = solve->avatar.fixture.Position(solve->avatar.Node(end));
            // The goals are moved away from the rest positions so that the limbs have something to
            // solve.
            pose.m_GoalArray[k].m_X.t = Along(at, 0.05f, 0.3f, 0.2f);
            pose.m_GoalArray[k].m_X.q = AxisRotation(0.0f, 1.0f, 0.0f, 0.5f);
            pose.m_GoalArray[k].m_WeightT = weight;
            pose.m_GoalArray[k].m_WeightR = weight;
        }
        solve->Run();
        return solve;
    };
    const auto one = run(1.0f), three = run(3.0f);
    const SkeletonPose& a = *one->avatar.local;
    // A byte comparison allows no rounding difference: a weight of 3 must follow exactly the same
    // arithmetic as 1.
    EXPECT_EQ(0, std::memcmp(a.m_X.Get(), three->avatar.local->m_X.Get(), sizeof(math::xform) * a.m_Count));
}
