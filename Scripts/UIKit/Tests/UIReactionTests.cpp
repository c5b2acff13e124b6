// Press and click reactions, animation, tween and sound triggers, the message and drag
// forwarders and the drop surface, driven by the event camera's messages on the virtual clock.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

TEST(UIPressReactions, HoverPressReleaseDisableAndSchemes)
{
    StartUIKitRuntime();
    // Each state reads (scale x, offset x, y, z, rotation z); the rotation starts at 10
    // degrees with hover angles (0, 0, 30) and pressed angles (0, 0, 60).
    const FixtureCase kCases[] = {
        {"hover: scale", 1.1},
        {"offset", 0},
        {"", 0},
        {"", 0},
        {"rotation", 40},
        {"press: scale", 1.05},
        {"offset", 2},
        {"", -2},
        {"", 0},
        {"rotation", 70},
        {"release while hovered: scale", 1.1},
        {"offset", 0},
        {"", 0},
        {"", 0},
        {"rotation", 40},
        {"release after leaving: scale", 1},
        {"offset", 0},
        {"", 0},
        {"", 0},
        {"rotation", 10},
        {"tween seconds", 0.2f},
        {"easing: slow start and end", 3},
        {"mid-tween: growing", 1},
        {"disabled: start value at once", 1},
        {"tween disabled", 0},
        {"re-enabled while hovered", 1.1},
        {"touch, selection lost: un-hovered", 1},
        {"touch, selection gained: nothing", 1},
        {"controller, selection gained: hovered", 1.1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ReactionCases", "PressReactions"));
}

TEST(UIClickMessenger, EventsTargetsChildrenAndReentry)
{
    StartUIKitRuntime();
    // For each event, the handler messages that sent (bit 0 click, 1 hover in, 2 hover out,
    // 3 press, 4 release, 5 double click).
    const FixtureCase kCases[] = {
        {"on click", 1},
        {"on hover in", 2},
        {"on hover out", 4},
        {"on press", 8},
        {"on release", 16},
        {"on double click", 32},
        {"empty name: pings", 0},
        {"target left unset", 1},
        {"no target: own object pinged", 1},
        {"and kept as target", 1},
        {"argument is the messenger's object", 1},
        {"include children: the target's hierarchy in order", 1},
        {"a handler sending again: pings", 1},
        {"next click", 2},
        {"disabled messenger", 2},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ReactionCases", "ClickMessenger"));
}

TEST(UIAnimationTrigger, ConditionsAgainstMessages)
{
    StartUIKitRuntime();
    // A digit per message (hover in, hover out, press, release, click, double click, select,
    // unselect): 0 nothing, 1 forward, 2 backward. Directions: 1, -1, 9 none.
    const FixtureCase kCases[] = {
        {"start disables the animation", 0},
        {"click", 1000},
        {"hover", 12000000},
        {"press", 120000},
        {"hover true", 10000000},
        {"hover false", 2000000},
        {"press true", 100000},
        {"press false", 20000},
        {"toggle", 0},
        {"toggle true", 0},
        {"toggle false", 0},
        {"double click", 100},
        {"select", 12},
        {"select true", 10},
        {"select false", 2},
        {"hover in", 1},
        {"hover in again: only on change", 9},
        {"right button release", 9},
        {"right button click", 9},
        {"left button click", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ReactionCases", "AnimationTriggerConditions"));
}

TEST(UIAnimationTrigger, TogglesDragsEnablingSelectionAndStart)
{
    StartUIKitRuntime();
    // A toggle condition bound to one state answers that state alone, so "toggle true" reads 9
    // when switched off. Drags are compared with the object itself: being dragged over by another
    // plays nothing unless the drag highlight is on. An inactive target stays inactive under
    // enable condition 0 and is activated before playing under condition 1.
    const FixtureCase kCases[] = {
        {"toggle: on", 1},
        {"off", -1},
        {"toggle true: on", 1},
        {"off", 9},
        {"toggle false: on", 9},
        {"off", -1},
        {"drag over by another", 9},
        {"drag over by itself", 1},
        {"drag out", -1},
        {"drag over again", 1},
        {"drop of another", -1},
        {"drag highlight: over by another", 1},
        {"drag out while hovered", 9},
        {"enable condition 0: stays inactive", 0},
        {"no play", 0},
        {"enable condition 1: activated", 1},
        {"plays", 1},
        {"selected", 1},
        {"clear selection on play", 1},
        {"animator found", 1},
        {"and disabled", 0},
        {"animation left enabled", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ReactionCases", "AnimationTriggerEvents"));
}

TEST(UIAnimationTrigger, FinishNotificationsAndThrowingCallbacks)
{
    StartUIKitRuntime();
    // One callback throws on purpose; the capture takes its message so that it can be checked
    // after the table.
    LogCapture capture;
    // The current trigger is set while callbacks run and has to be cleared even when one throws.
    // The last two rows cover this: without the clearing, the next finish could be taken for a
    // nested one and dropped, and the count would stay at 1 instead of 2.
    const FixtureCase kCases[] = {
        {"legacy only: before the end", 0},
        {"after the end", 1},
        {"once", 1},
        {"receiver cleared", 1},
        {"valid entry: Awake clears the receiver", 1},
        {"and the name", 1},
        {"throwing callback ran", 1},
        {"with the trigger current", 1},
        {"current cleared", 1},
        {"next finish runs", 2},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ReactionCases", "AnimationTriggerFinish"));
    // The exception is reported in the log rather than lost. A search for its text is enough here,
    // since the rest of the message is not part of the rule.
    EXPECT_TRUE(capture.Has("trigger finish"));
}

TEST(UITweenTrigger, GroupsDirectionsResetAndDisabling)
{
    StartUIKitRuntime();
    LogCapture capture;
    // The group's callbacks wait for its slowest tween: with three running, the count stays 0
    // after the first and second end and becomes 1 after the third. It does not rise later.
    // Direction 0 depends on where the tween stands, forward from the start and backward from the
    // end. Playing forward again at the end changes nothing unless the trigger resets on play.
    const FixtureCase kCases[] = {
        {"right button click starts the group", 1},
        {"other group untouched", 0},
        {"running", 3},
        {"first done: callbacks", 0},
        {"second done", 0},
        {"third done: once", 1},
        {"with the trigger current", 1},
        {"later", 1},
        {"current cleared", 1},
        {"direction -1: backward", -1},
        {"", -1},
        {"direction 0: from the start forward", 1},
        {"from the end backward", -1},
        {"finished forward", 1},
        {"played again: stays at the end", 1},
        {"reset on play: rewound first", 1},
        {"after a throwing callback: no current", 1},
        {"the next finish runs", 2},
        {"disable direction 1: off after forward", 0},
        {"kept after backward", 1},
        {"inactive target, condition 0: no play", 0},
        {"condition 1: activated", 1},
        {"and playing", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ReactionCases", "TweenTrigger"));
    // This message comes from the callback that throws; the rows on the current trigger and the
    // next finish show that the trigger still works afterwards.
    EXPECT_TRUE(capture.Has("tween finish"));
}

TEST(UISoundTrigger, EventsDisabledButtonsQuietAndCustom)
{
    StartUIKitRuntime();
    // The first three rows count sounds. A repeated hover in is ignored, but a repeated hover out
    // plays again, giving 2. A press with its release plays once. The six rows of the disabled
    // button are all 0, and a custom trigger stays silent on events and sounds through an explicit
    // Play.
    const FixtureCase kCases[] = {
        {"hover in twice: one sound", 1},
        {"hover out twice: two", 2},
        {"press twice and release: one", 1},
        {"click: clip, volume, pitch", 1},
        {"disabled button: click", 0},
        {"hover in", 0},
        {"hover out", 0},
        {"press", 0},
        {"release", 0},
        {"custom", 0},
        {"enable", 1},
        {"disable", 1},
        {"quiet after the interface volume", 0},
        {"custom on events", 0},
        {"custom on Play", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ReactionCases", "SoundTrigger"));
}

TEST(UIMessageForwarder, FlagsArgumentsSelfTargetAndDragSurfaces)
{
    StartUIKitRuntime();
    // Bit k: the k-th message (hover, press, click, double click, select, drag, drop, submit,
    // scroll) reached the target; then whether its argument came with it.
    const FixtureCase kCases[] = {
        {"no flag", 0},
        {"hover", 1},
        {"bool", 1},
        {"press", 2},
        {"bool", 1},
        {"click", 4},
        {"none", 1},
        {"double click", 8},
        {"none", 1},
        {"select", 16},
        {"bool", 1},
        {"drag", 32},
        {"2D vector", 1},
        {"drop", 64},
        {"dropped object", 1},
        {"submit", 128},
        {"none", 1},
        {"scroll", 256},
        {"float", 1},
        {"submit message shared with the event sink", 1},
        {"own object as target: returns", 4},
        {"drag forwarder finds the mover above", 1},
        {"drop surface defaults to its transform", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ReactionCases", "Forwarders"));
}

TEST(UIPressReactions, TouchedButtonScalesAndPlaysItsTweens)
{
    StartUIKitRuntime();
    // The six rows are two states of three values, held and released. Holding plays the glow
    // forward to its end at 10, and releasing plays it backward to 0 along with the scale going
    // back to 1.
    const FixtureCase kCases[] = {
        {"held: scale", 1.05},  {"glow forward", 1},   {"glow at its end", 10},
        {"released: scale", 1}, {"glow backward", -1}, {"glow at its start", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ReactionCases", "TouchedButton"));
}
