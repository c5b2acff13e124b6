// The animation state: notice sequences frame by frame, queues, crossfades and their table,
// and steady frames without allocation.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/RigTesting.h"

// A frame reads "notices of Advance / poses / notices of PoseSkeleton"; a pose is the
// animation and its time, "<" for a crossfade source posed without events.
TEST(RigAnimationState, NoticesFrameByFrame)
{
    ASSERT_NO_FATAL_FAILURE(StartRigRuntime());
    // A semicolon separates frames, a bar separates notices and a dash stands for none, so both
    // the order of notices and their place before or after the poses are compared. Where one event
    // has both an e: and an s: notice, e: comes first. In "looping", steps of 0.4 reach 1.2, which
    // wraps to 0.2 and gives the notice of pass 1.
    const std::vector<std::string> expected = {
        "looping: - / B@0.4 / - ; - / B@0.8 / - ; e:B pass 1 | s:B pass 1 / B@0.2 / -",
        "once: s:A started ; - / A@0.9 / e:evt@0.9 | s:evt@0.9 ; e:A pass 1 | s:A pass 1 / A@1 / - ; "
        "e:A ended | s:A ended / - / - ; empty",
        "queued: delay 0.8 ; - / A@0.3 / - ; - / A@0.6 / s:evt@0.6 ; - / A@0.9 / - ; "
        "s:A pass 1 | s:A ended | s:B started / A<1 B@0.1 / - ; B at 0.1 ; - / A<1 B@0.2 / - ; "
        "- / A<1 B@0.4 / -",
        "empty track: current - 0 0.25 0.7 B",
        "set C at 0.3: - / A<0.5 C@0.1 / -",
        "set C at 0.6: - / B<0.7 C@0.1 / -",
        "missing: True A True A",
        "restart: s:A started / A@0.5 / s:evt@0.5 ; s:A ended | s:A started / A<0.6 A@0.1 / - ; "
        "s:A ended | s:B started / B@0.1 / -",
        "no length: s:C pass 1 / C@0 C@0.5 / - ; s:C ended / C@1 / -",
        "set from a pass: - / A@0.6 / s:evt@0.6 ; s:A ended | s:C started | s:C pass 1 / C@0 / - ; "
        "- / C@0.1 / -",
    };
    EXPECT_EQ(expected, FixtureTexts(CallRigFixture("StateFixtures", "Sequences")));
}

// B's weight of 0.5 scales the fade. Half way its share is 0.25, so 30 + 0.25 * (90 - 30) = 45; at
// the end it is 0.5, which gives 60. After that A is no longer posed and B alone gives half of 90,
// so the drop back to 45 is expected.
TEST(RigAnimationState, WeightedCrossfadeEndsAtItsWeight)
{
    const FixtureCase cases[] = {
        {"half way: A at 30, B a quarter of the way to 90", 45},
        {"the fade's end: half way, and the fade is over", 60},
        {"after it: B alone at its weight", 45},
        {"", 45},
    };
    ExpectRigFixtureCases("StateFixtures", "WeightedFade", cases);
}

// A pair has a direction: setting (B, A) leaves (A, B) on the default. Durations aren't clamped,
// so -1 is kept, and a call that fails leaves the earlier 0.5 as it was. Only 0.1 and 0.3 go
// through Stored; 0.5 and -1 have exact binary forms.
TEST(RigAnimationState, CrossfadeTableAndTrackLists)
{
    const FixtureCase cases[] = {
        {"default starts at 0", 0},
        {"(A, B) falls back on the default", Stored(0.1)},
        {"(B, A) as set", Stored(0.3)},
        {"(A, A) falls back on the default", Stored(0.1)},
        {"a later set replaces", 0.5},
        {"a negative duration is kept", -1},
        {"SetFadeByName names the missing to name", 1},
        {"and the from name first", 1},
        {"null from", 1},
        {"null to", 1},
        {"nothing stored by the failures", 0.5},
        {"null pairs fall back on the default", Stored(0.1)},
        {"skeletonSetup", 1},
        {"a state needs a table", 1},
        {"no entries: placeholder text", 1},
        {"entries in track order", 1},
        {"CurrentEntry past the list", 1},
        {"cleared", 1},
    };
    ExpectRigFixtureCases("StateFixtures", "Crossfades", cases);
}

// The listener case shows that events were really delivered, without which zero allocation would
// prove little.
TEST(RigAnimationState, SteadyFramesAllocateNothing)
{
    const FixtureCase cases[] = {
        {"bytes allocated over 10,000 frames", 0},
        {"collections of generation 0", 0},
        {"events reached the listener", 1},
    };
    ExpectRigFixtureCases("StateFixtures", "SteadyFrames", cases);
}
