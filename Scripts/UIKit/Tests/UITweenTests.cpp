// Tweens: timing, ends, shaping and finish notifications of the base; the family's targets,
// lookups and value writing.

#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

namespace
{
// Each result within the tolerance of its case's value.
void ExpectFixtureCasesNear(std::span<const FixtureCase> cases, ScriptingArrayPtr results, double tolerance)
{
    // A shorter result array would make the loop read past its end, so a mismatch leaves the
    // helper here. ASSERT returns from this function alone; the calling test goes on.
    ASSERT_EQ(cases.size(), GetScriptingArrayLength(results));
    // Elements are read as raw doubles, so the fixture method has to return an array of double and
    // not of float.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(cases[i].expected, *ScriptingArrayElementAddress<double>(results, i), tolerance)
            << cases[i].call;
}
} // namespace

// The tween keeps a running factor and applies a value shaped from it, and the two can differ: in
// the repeat-backward case the factor goes on falling to -0.375 while the value applied stays at
// 0.
TEST(UITweenBase, RatesDelaysEndsNotificationsAndRestarts)
{
    StartUIKitRuntime();
    // The rate is 1 / duration, negative when running backward: duration 2 gives 0.5 and moves
    // 0.125 in 0.25 s, duration 0.25 backward gives -4. Past the end, play once stops 0.75 + 0.5
    // at 1, repeat wraps 1.25 to 0.25 but leaves exactly 1.0 alone, and back and forth reflects
    // 1.25 to 0.75 and -0.25 to 0.25, flipping the direction. 123 records the order as digits:
    // apply 1, callback 2, message 3.
    const FixtureCase kCases[] = {
        {"duration 2: factor change over 0.25 s", 0.125},
        {"rate", 0.5},
        {"delay 1, time scale 0: applies within the first second", 0},
        {"after it, in real time", 1},
        {"factor", 0.5},
        {"play once 0.75 + 0.5: applied", 1},
        {"finished", 1},
        {"disabled", 0},
        {"already disabled in the callback", 0},
        {"current tween in the callback", 1},
        {"message argument is the tween", 1},
        {"order: apply, callback, message", 123},
        {"current cleared", 1},
        {"backward past 0: applied", 0},
        {"finished", 1},
        {"disabled", 0},
        {"repeat at exactly 1.0", 1},
        {"at 1.25", 0.25},
        {"still enabled", 1},
        {"back and forth 1.25", 0.75},
        {"flipped", -1},
        {"-0.25", 0.25},
        {"flipped", 1},
        {"still enabled", 1},
        {"never finished", 0},
        {"repeat backward: applied", 0},
        {"not finished", 0},
        {"still enabled", 1},
        {"factor keeps falling", -0.375},
        {"after one finish: entries", 2},
        {"one-shot ran", 1},
        {"permanent ran", 2},
        {"callback-added ran", 1},
        {"entries", 2},
        {"second tween finished inside a callback: applied", 1},
        {"finished", 1},
        {"disabled", 0},
        {"its callbacks", 0},
        {"its messages", 0},
        {"rewind, negative rate: applied", 1},
        {"factor", 1},
        {"reverse at 0: forward", 1},
        {"reverse at 0.5: flipped", -1},
        {"and back", 1},
        {"start on a group-2 tween: a new one", 1},
        {"components", 2},
        {"group 0 reused", 1},
        {"style back to play once", 0},
        {"default curve back", 0.25},
        {"duration 0.25 while backward: rate", -4},
    };
    // The finish rules matter to callers. The tween is already disabled when its callback runs, so
    // a callback that enables it again is not undone afterwards. One-shot callbacks run once and
    // permanent ones at both finishes. A second tween that finishes inside a callback is applied
    // and disabled, but its own callbacks and messages are not sent.
    ExpectFixtureCases(kCases, CallKitFixtureArray("TweenCases", "Base"));
}

TEST(UITweenBase, EasingsInSinglePrecisionAndTheDefaultCurve)
{
    StartUIKitRuntime();
    // The values follow from simple formulas. Bounce at 0.2 is 7.5625 x 0.04 = 0.3025, and bounce
    // at the start mirrors it: 1 - 0.3025 = 0.6975 at 0.8. Slow end at 0.5 is the sine of 45
    // degrees, and slow start is 1 minus that. The steeper ones are squares: 0.5 x 0.5 = 0.25, its
    // mirror 0.75, and 2 x 0.25 x 0.25 = 0.125 for both ends.
    const FixtureCase kCases[] = {
        {"bounce 0.2", 0.3025},
        {"bounce 0.5", 0.76562464},
        {"bounce 1", 1.0},
        {"bounce at start 0.8", 0.6975},
        {"slow start 0.5", 0.29289323},
        {"slow end 0.5", 0.70710677},
        {"slow start and end 0.25", 0.090845},
        {"steeper slow start 0.5", 0.25},
        {"steeper slow end 0.5", 0.75},
        {"steeper slow start and end 0.25", 0.125},
        {"unknown easing: straight", 0.25},
        {"default curve: largest distance from v", 0},
        {"curve before its first key", 2},
        {"after its last (keys of one time are both kept, in the given order)", 9},
        {"no keys", 0},
    };
    // Needs a tolerance because the easings run in single precision, where sines and products
    // carry errors in about the seventh digit.
    ExpectFixtureCasesNear(kCases, CallKitFixtureArray("TweenCases", "Easings"), 1e-6);
}

TEST(UITweenFamily, TargetsOvershootAndRounding)
{
    StartUIKitRuntime();
    // A curve may shape the factor beyond 1. At 1.2 position, scale, camera and size tweens
    // overshoot, so a run from 0 to 10 gives 12, while alpha, colour and rotation stop at their
    // end. Sizes round halves to the even number: 100.5 gives 100 and 101.5 gives 102. A light is
    // switched by the sum of its colour channels, on at 0.012 and off at 0.009, so a nearly black
    // light is off.
    const FixtureCase kCases[] = {
        {"colour to black on a light: half way", 1},
        {"light on", 1},
        {"at the end: red", 0},
        {"light off", 0},
        {"tween disabled", 0},
        {"r + g + b 0.012: on", 1},
        {"0.009: off", 0},
        {"alpha on a sprite renderer: r", 0.25},
        {"g", 0.5},
        {"b", 0.75},
        {"a", 0.5},
        {"shaped 1.2: position", 12},
        {"scale", 2.2},
        {"field of view", 52},
        {"orthographic size", 2.2},
        {"volume", 0.6},
        {"source on", 1},
        {"height", 112},
        {"width", 112},
        {"alpha stops", 0.5},
        {"colour stops", 0.5},
        {"rotation stops", 90},
        {"height 100 -> 101 at 100.5", 100},
        {"above it", 101},
        {"101 -> 102 at 101.5", 102},
        {"table layout above: reposition asked", 1},
        {"no table layout: step switched off", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TweenFamilyCases", "Targets"));
}

TEST(UITweenFamily, AnchoredLocalPositionsMoveByWholePixelsWorldPositionsAsGiven)
{
    StartUIKitRuntime();
    // An anchored widget is moved through its anchor offsets, which are whole pixels, and its z is
    // left alone; writing the transform directly would be undone when the anchors are next
    // applied. The world-space row keeps its fraction, 3.5.
    const FixtureCase kCases[] = {
        {"anchored, local: x", 11},
        {"y", 3},
        {"z not applied", 0},
        {"anchor offset shifted", 16},
        {"world: x", 3.5},
        {"y", 4},
        {"z", 1},
        {"duration 0: disabled", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TweenFamilyCases", "Positions"));
}

TEST(UITweenFamily, ZeroDurationStartsAndTheTransformTweensCapturedPose)
{
    StartUIKitRuntime();
    // A duration of 0 has two outcomes. The colour tween is applied and disabled at once, with no
    // finish sent, while the volume tween stays enabled, reaches its end at the first update and
    // finishes once. Code that waits for a finish cannot rely on the first kind. The transform
    // tween keeps the pose captured at its first run, so a second run half way gives 5 again
    // instead of starting from where the first one left the object.
    const FixtureCase kCases[] = {
        {"colour, duration 0: applied (green)", 0},
        {"disabled", 0},
        {"no finish", 0},
        {"volume, duration 0: enabled", 1},
        {"not yet applied", 1},
        {"first update: end", 0.25},
        {"disabled", 0},
        {"finished once", 1},
        {"transform, first run half way", 5},
        {"second run from the first capture", 5},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TweenFamilyCases", "Starts"));
}

TEST(UITweenFamily, MissingTargetsWriteNothingAndTheVolumeTweenLogs)
{
    StartUIKitRuntime();
    // In place before the fixture so that the look-ups made while the tween begins are recorded
    // too.
    LogCapture capture;
    const FixtureCase kCases[] = {
        {"volume without a source: no exception", 0},
        {"disabled", 0},
        {"reads", 0},
        {"height, width, camera tweens: no exception", 0},
        {"height reads", 0},
        {"width reads", 0},
        {"field of view reads its start", 45},
        {"orthographic size reads its start", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TweenFamilyCases", "Missing"));
    // Every look-up that finds no source says so: Begin's read, the apply and the read after.
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>(
                                   3, "A volume tween needs an audio source on its object or below it")));
}

// Guards against adding the first frame's time both when the tween begins and in its update.
// Counted twice, the 0.25 s frame would show 0.5 here instead of 0.25.
TEST(UITweenFamily, ABegunTweenCountsItsFirstFramesTimeOnce)
{
    StartUIKitRuntime();
    const FixtureCase kCases[] = {
        {"after a 0.25 s frame: a quarter through", 0.25},
        {"the widget at the quarter", 0.25},
        {"after another: half way", 0.5},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TweenFamilyCases", "FirstFrame"));
}
