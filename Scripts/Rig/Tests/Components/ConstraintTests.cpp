// The utility constraints: the follow constraint's reach, speed and registration, the ground
// constraint's easing, clamping, probes and bone offsets. The 3D casts are the host's
// recording stand-ins.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/Components/RigComponentTesting.h"

namespace
{
// An offset longer than 1 is cut to length 1 and then multiplied by the reach of 0.5: a target 10
// away moves the followers by 0.5, one 0.6 away by 0.3.
TEST(ConstraintTest, FollowTakesReachOfTheNormalisedOffsetAtItsSpeed)
{
    // The followers rest at x 0 and 2, which puts the centre at 1 and the recorded target at 1 +
    // 10 = 11. With speed 10 and a frame of 0.02 s, one frame covers at most 0.2.
    const FixtureCase cases[] = {
        {"registered with the rig above", 1},
        {"rest centre x", 1},
        {"y", 0},
        {"z", 0},
        {"target 10 right: first follower at rest + 0.5", 0.5},
        {"second follower at rest + 0.5", 2.5},
        {"target position recorded", 11},
        {"target 0.6 away: rest + 0.3", 0.3},
        {"no target: the last position stays", 0.3},
        {"frame delta", 0.02},
        {"speed 10: 0.2 in one frame", 0.2},
        {"0.4 in two", 0.4},
    };
    ExpectComponentFixtureCases("ConstraintFixtures", "Follow", cases);
}

// Missing rigs and missing followers are ordinary states here and not errors, so nothing is
// logged. In the editor the constraint neither looks up a rig nor records a rest pose.
TEST(ConstraintTest, FollowWithoutRigInTheEditorOrWithoutFollowers)
{
    // A null entry is left out of the bounds, so the box closes around the remaining follower at 4
    // instead of being pulled toward the origin.
    const FixtureCase cases[] = {
        {"no rig: unregistered", 1},
        {"never applied", 0},
        {"editor: no rig looked up", 1},
        {"nothing registered", 0},
        {"no rest pose", 1},
        {"null followers: registered", 1},
        {"no error logged", 0},
        {"the target still tracked", 11},
        {"disabled: unregistered", 0},
        {"a missing follower: the box around the other", 4},
        {"and a frame still logs nothing", 0},
    };
    ExpectComponentFixtureCases("ConstraintFixtures", "FollowWithoutRigOrGame", cases);
}

// The height moves by at most 0.1 a step, and the object is held at the lower of the heights
// before and after the step. It therefore trails by one step going up (0.1 while the height is
// 0.2) but follows at once going down (2.4 from 2.5).
TEST(ConstraintTest, GroundEasesAndClamps)
{
    // The clamp only lifts: an object at 10 stays there. In the editor there is no easing, so a
    // hit gives 2.5 immediately.
    const FixtureCase cases[] = {
        {"no rig: unregistered", 1},
        {"first step: 0.1 toward 2.5", 0.1},
        {"object held at the lower height 0", 0},
        {"second step", 0.2},
        {"object one step behind", 0.1},
        {"settled at 2.5", 2.5},
        {"object at 2.5", 2.5},
        {"above the ground: not pulled down", 10},
        {"ground dropped: eased to 2.4", 2.4},
        {"object held at 2.4, not 2.5", 2.4},
        {"no hit: eased toward the object", 2.3},
        {"editor, no hit: lowest height", 1},
        {"not clamped", -100},
        {"editor hit: taken at once", 2.5},
    };
    ExpectComponentFixtureCases("ConstraintFixtures", "GroundSettles", cases);
}

// The probe starts above the object, so ground that already lies higher than the object can still
// be found. Its length is the height of 5 plus the lift of 0.5.
TEST(ConstraintTest, GroundProbesFromAboveOverHeightAndLift)
{
    // The kind is 0 for a ray and 1 for a capsule cast. The capsule gets the same point for both
    // ends, which makes it a sphere of radius 0.3.
    const FixtureCase cases[] = {
        {"two probes", 2},
        {"ray", 0},
        {"origin x: shifted", 1.25},
        {"origin y: probe height", 5},
        {"origin z", 0},
        {"down x", 0},
        {"y", -1},
        {"z", 0},
        {"distance: height + lift", 5.5},
        {"layer mask", 8},
        {"no radius", 0},
        {"one point", 1},
        {"thick: capsule cast", 1},
        {"origin x", 1.25},
        {"y", 5},
        {"z", 0},
        {"down x", 0},
        {"y", -1},
        {"z", 0},
        {"distance", 5.5},
        {"layer mask", 8},
        {"radius", 0.3},
        {"both ends at the origin: a sphere", 1},
    };
    ExpectComponentFixtureCases("ConstraintFixtures", "GroundProbes", cases);
}

// The 2D probes share origin, direction, distance and mask with the 3D ones; only the kind
// differs, 2 for a ray and 3 for a circle cast.
TEST(ConstraintTest, GroundProbesIn2DWithARayOrACircle)
{
    // The eased height carries over between the probes: two hits raise it to 0.1 and 0.2, and the
    // miss takes it back to 0.1.
    const FixtureCase cases[] = {
        {"ray hit: 0.1 toward 2.5", 0.1},
        {"circle hit: 0.2", 0.2},
        {"two probes", 2},
        {"2D ray", 2},
        {"origin x: shifted", 1.25},
        {"origin y: probe height", 5},
        {"origin z", 0},
        {"down x", 0},
        {"y", -1},
        {"z", 0},
        {"distance: height + lift", 5.5},
        {"layer mask", 8},
        {"no radius", 0},
        {"one point", 1},
        {"thick: 2D circle cast", 3},
        {"origin x", 1.25},
        {"y", 5},
        {"z", 0},
        {"down x", 0},
        {"y", -1},
        {"z", 0},
        {"distance", 5.5},
        {"layer mask", 8},
        {"radius", 0.3},
        {"one point", 1},
        {"no collider hit: eased back toward 0", 0.1},
        {"a third probe", 3},
    };
    ExpectComponentFixtureCases("ConstraintFixtures", "GroundProbes2D", cases);
}

// With a bone object the clamp is written to the bone's offset. The height eases from 4 to 4.1,
// the lower of the two is 4, so the offset y rises from 3 to 4 while x stays 2.
TEST(ConstraintTest, GroundWritesItsBoneObjectsOffset)
{
    const FixtureCase cases[] = {
        {"bone object found", 1},
        {"registered", 1},
        {"eased from 4", 4.1},
        {"offset x kept", 2},
        {"offset y lifted from 3 to 4", 4},
        {"bone object at 4", 4},
    };
    ExpectComponentFixtureCases("ConstraintFixtures", "GroundWritesTheBone", cases);
}
} // namespace
