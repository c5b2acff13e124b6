// The animation runner: legacy clips advanced and sampled on real time, state machines,
// directions, the end of play with its callbacks and deactivation, and inactive objects.

#include <gtest/gtest.h>

#include "Scripts/UIKit/Tests/UIKitTesting.h"

// Follows one legacy clip through a sequence, so a row's expected value depends on the plays and
// frames before it.
TEST(UIAnimationRunner, LegacyDirectionsRestartsEndsAndNegativeSpeed)
{
    StartUIKitRuntime();
    // The label "speed" occurs twice, with 1 and then -1, so a label alone does not identify a
    // row; keep the order in step with the fixture. The clip lasts 1 s: 0.5 s forward and then 0.6
    // s would reach 1.1 s, but the time stops at 1.
    const FixtureCase kCases[] = {
        {"first PlayOpposite: forward", 1},
        {"the runner enabled", 1},
        {"the animation itself disabled", 0},
        {"sampled at once", 1},
        {"PlayOpposite after forward: backward", -1},
        {"PlayOpposite after backward: forward", 1},
        {"a frame of 0 s: time unchanged", 0.25},
        {"still enabled", 1},
        {"forward at the end: from 0", 0},
        {"speed", 1},
        {"backward at 0: from the end", 1},
        {"speed", -1},
        {"forward 0.5 s", 0.5},
        {"running", 1},
        {"then 0.6 s: stops at 1 s", 1},
        {"callbacks once", 1},
        {"the runner disabled", 0},
        {"no second announcement", 1},
        {"a state moving backward under a forward play stops at 0", 0},
        {"and ends the play", 0},
        {"throwing callback: no finishing runner left", 1},
        {"announced", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AnimationRunnerCases", "LegacyClips"));
}

TEST(UIAnimationRunner, DisableAndEnableRules)
{
    StartUIKitRuntime();
    // The inactive cases differ by kind of target. PlayEvenIfInactive gives null for a legacy
    // animation, yet for an animator it gives a runner and plays the state while the object stays
    // inactive. LeaveInactive gives null for both, and ActivateFirst makes the object active
    // before playing.
    const FixtureCase kCases[] = {
        {"DeactivateAfterForward, backward end: active", 1},
        {"forward end: inactive", 0},
        {"inactive, LeaveInactive: null", 1},
        {"inactive animation, PlayEvenIfInactive: null", 1},
        {"and left inactive", 0},
        {"ActivateFirst: a runner", 1},
        {"the object active", 1},
        {"its panels rebuild", 1},
        {"playing", 1},
        {"inactive animator, PlayEvenIfInactive: a runner", 1},
        {"the object left inactive", 0},
        {"the state played", 1},
        {"inactive animator, LeaveInactive: null", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AnimationRunnerCases", "Rules"));
}

TEST(UIAnimationRunner, StateMachineRedirectEndAndNewState)
{
    StartUIKitRuntime();
    // Rows run left to right, two to a line. Turning backward keeps the time at 0.25, so 0.1 s
    // backward leaves 0.15, and a longer step stops at 0 instead of going negative.
    const FixtureCase kCases[] = {
        {"forward 0.25 s", 0.25},     {"the running state again: not played anew", 1},
        {"backward now", -1},         {"the time kept", 0.25},
        {"0.1 s backward", 0.15},     {"past the start: clamped", 0},
        {"callbacks once", 1},        {"the runner disabled", 0},
        {"the animator disabled", 0}, {"another state: played", 2},
        {"from its start", 0},        {"the runner enabled", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AnimationRunnerCases", "StateMachines"));
}

TEST(UIAnimationRunner, NestedEndSkipsTheInnerCallbacks)
{
    StartUIKitRuntime();
    // Covers a play that ends while another runner's callback is still running: the inner end is
    // used up without its callbacks, and the finishing runner must be cleared once the outer one
    // is done.
    const FixtureCase kCases[] = {
        {"the outer callback ran", 1},
        {"with itself as the finishing runner", 1},
        {"the inner callbacks skipped", 0},
        {"the inner runner stopped", 0},
        {"its end consumed", 0},
        {"no finishing runner after", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AnimationRunnerCases", "NestedEnds"));
}
