// The sample behaviours: the side-scrolling character's moves and hits, two tracks at once,
// the event log, the spun bone and its looks, the following camera. Every input axis reads the host's
// stand-in value.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/Components/RigComponentTesting.h"

namespace
{
// Checks the sample scripts by running one static method of SampleFixtures per test and comparing
// the numbers it returns with a table. The managed side does the work of building the scene,
// setting inputs and pumping frames; the tables here hold only a label and the expected value.
// Yes-or-no checks appear as 1 and 0. Labels repeat within a table, so the order of the rows has
// to match the order in which the fixture reports them.
TEST(SampleTest, RigidbodyCharacterMovesIsHitAndDiesOnTheTenthHit)
{
    // The first hit leaves 9 points, so the character starts with 10 and the tenth hit brings it
    // to 0. One more hit must keep 0 and not go to -1, and must not restart the death animation.
    const FixtureCase cases[] = {
        {"animation found at start", 1},
        {"no input: idle", 1},
        {"half right: walk", 1},
        {"facing right", 1},
        {"hit: points left", 9},
        {"the hit plays", 1},
        {"hit playing", 1},
        {"after the hit: the walk again", 1},
        {"looping", 1},
        {"hit over", 0},
        {"fully left: run", 1},
        {"mirrored", 1},
        {"tenth hit: dead", 1},
        {"no points left", 0},
        {"death plays", 1},
        {"not looping", 0},
        {"a later hit: points unchanged", 0},
        {"still death", 1},
    };
    ExpectComponentFixtureCases("SampleFixtures", "RigidbodyHits", cases);
}

TEST(SampleTest, RigidbodyCharacterSetsItsBodysHorizontalSpeed)
{
    // The value 2 in the "velocity set" rows is the recorded move's kind, not a speed. Speed comes
    // in two steps and does not scale with the stick: 0.5 and 0.7 both give 1, full gives 3, and
    // the sign follows the direction. The y value has to pass through untouched, or the script
    // would cancel falling.
    const FixtureCase cases[] = {
        {"no input: a velocity set", 2},
        {"x 0", 0},
        {"y kept", -2},
        {"half right: walk speed", 1},
        {"0.7: still walking", 1},
        {"fully right: run speed", 3},
        {"fully left", -3},
        {"a little left: walking left", -1},
        {"y kept throughout", -2},
        {"hit: a velocity set", 2},
        {"stopped", 0},
        {"y kept", 4},
        {"frames of the hit: no moves", 0},
    };
    ExpectComponentFixtureCases("SampleFixtures", "RigidbodyVelocity", cases);
}

TEST(SampleTest, PlatformerRunsJumpsAndLands)
{
    // Gravity takes 1.3 units/s per frame, which is 78 per second at 60 frames. Take-off therefore
    // shows 25 - 1.3 = 23.7, and a cut jump loses 2 + 1.3 = 3.3 per frame. The "slower" rows give
    // the loss as a positive number, while "no jump" gives the speed itself, -1.3.
    const FixtureCase cases[] = {
        {"two frames: two moves", 2},
        {"fully right: 10 units/s", 10},
        {"run", 1},
        {"facing right", 1},
        {"half right: 4 units/s", 4},
        {"walk", 1},
        {"half left", -4},
        {"walk", 1},
        {"no input: still", 0},
        {"idle", 1},
        {"still facing left", 1},
        {"stick down: no motion", 0},
        {"crouch", 1},
        {"take-off: jump speed less a frame of gravity", 23.7},
        {"jump animation", 1},
        {"released at 0.2 s: 2 + 1.3 slower", 3.3},
        {"cut", 1},
        {"the next frame too", 3.3},
        {"landing ends the cut", 0},
        {"released after 0.5 s: not cut", 0},
        {"gravity only", 1.3},
        {"falling", 1},
        {"soft landing: no forced crouch", 1},
        {"hard landing: crouch forced", 1},
        {"input ignored: no motion", 0},
        {"no jump", -1.3},
        {"crouch", 1},
        {"0.5 s later: running again", 10},
        {"run", 1},
    };
    ExpectComponentFixtureCases("SampleFixtures", "Platformer", cases);
}

TEST(SampleTest, PlatformerOnACharacterControllerLandsRunsAndJumps)
{
    // Here the real 3D controller decides what counts as grounded, so the character rests 0.08
    // above the floor and not exactly on it.
    const FixtureCase cases[] = {
        {"landed", 1},       {"standing a skin above the floor", 0.08}, {"fully right: 10 units/s", 10},
        {"run", 1},          {"take-off leaves the ground", 0},         {"up in the air", 1},
        {"landed again", 1},
    };
    ExpectComponentFixtureCases("SampleFixtures", "PlatformerOnController", cases);
}

TEST(SampleTest, PlatformerFootstepEventPlaysTheFootstepSound)
{
    // The opening soft landing plays the same sound as the footstep event, so the two are checked
    // in separate rows. The last row shows that the event's name is compared.
    const FixtureCase cases[] = {
        {"walking", 1},
        {"the first frame's soft landing plays it", 1},
        {"the footstep event plays the sound", 1},
        {"half a second in", 1},
        {"an event of another name plays nothing", 0},
    };
    ExpectComponentFixtureCases("SampleFixtures", "Footsteps", cases);
}

TEST(SampleTest, TrackOnePlaysTheSecondAnimationAfterTwoSeconds)
{
    // The checks at one second and after two lie on both sides of the switch, so a change that
    // comes too early fails as well as one that never comes.
    const FixtureCase cases[] = {
        {"track 1: the first animation", 1},
        {"not looping", 0},
        {"after one second: still the first", 1},
        {"after two: the second", 1},
    };
    ExpectComponentFixtureCases("SampleFixtures", "TwoTracks", cases);
}

TEST(SampleTest, EventLogWritesALinePerEventAndPerEnd)
{
    // An event a quarter second in arrives after 0.25 x 60 = 15 frames. Level 0 is a real result,
    // since LogLevel gives -1 for a missing entry.
    const FixtureCase cases[] = {
        {"frames to the event: a quarter second", 15},
        {"animation found", 1},
        {"one line", 1},
        {"level 0", 0},
        {"track, entry, event and value", 1},
        {"the end about a second in", 1},
        {"one line", 1},
        {"level 0", 0},
        {"ended text and entry", 1},
        {"then the second animation", 1},
        {"replay: the first at once", 1},
        {"one line: the second's end", 1},
        {"ended text and the entry then current", 1},
        {"frames to its event", 15},
        {"its event logged", 1},
    };
    ExpectComponentFixtureCases("SampleFixtures", "EventLog", cases);
}

TEST(SampleTest, SpinTurnsTheBoneEachFrameAndTheLookToggles)
{
    // Two frames at 15 degrees make 30. The second toggle must bring the hat back from the setup
    // pose, because the second look leaves that slot empty.
    const FixtureCase cases[] = {
        {"the spun bone found", 1},
        {"15 degrees a frame over two frames", 30},
        {"first toggle: the first look next", 1},
        {"the second set", 1},
        {"its face", 1},
        {"the hat slot emptied", 1},
        {"second toggle: the second look next", 0},
        {"the first set", 1},
        {"its face", 1},
        {"the hat back from the setup", 1},
    };
    ExpectComponentFixtureCases("SampleFixtures", "SpinAndLooks", cases);
}

TEST(SampleTest, CameraEasesTowardTheClampedGoal)
{
    // With a start at 0 and a goal of (10, 3, -10), a tenth of the way is (1, 0.3, -1). A fraction
    // above 1 is clamped, so the camera lands on the goal and does not overshoot.
    const FixtureCase cases[] = {
        {"a tenth of the way: x clamped to 10", 1}, {"y", 0.3}, {"z", -1},
        {"fraction clamped to 1: x", 10},           {"y", 3},   {"z", -10},
    };
    ExpectComponentFixtureCases("SampleFixtures", "CameraFollow", cases);
}
} // namespace
