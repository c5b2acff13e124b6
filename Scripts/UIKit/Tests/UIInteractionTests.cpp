// Interaction controls: check toggles and the switches that follow them, tint and push
// buttons, fill bars, sliders and scroll handles, driven by the event camera's messages.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

TEST(UICheckToggle, GroupsStartStateNestingAndNotifications)
{
    // Switching B on must report A first: 110 is A with itself current and value 0, then 221 is B
    // with itself current and value 1. A listener therefore never hears of the new member before
    // the old one has gone off.
    StartUIKitRuntime();
    LogCapture capture;
    // A record is (toggle, current toggle, value): 1xx for A, 2xx for B and so on.
    const FixtureCase kCases[] = {
        {"start: records", 3},
        {"A on, current A", 111},
        {"B off", 220},
        {"C off", 330},
        {"A check alpha", 1},
        {"B check alpha", 0},
        {"C check alpha", 0},
        {"start is instant: no tween", 1},
        {"B on: records", 2},
        {"A switched off first, as current", 110},
        {"then B", 221},
        {"A fades to", 0},
        {"B fades to", 1},
        {"fade seconds", 0.15f},
        {"A after the fade", 0},
        {"B after the fade", 1},
        {"B off without allow none: records", 0},
        {"still on", 1},
        {"click on the on member: still on", 1},
        {"with allow none: records", 1},
        {"B off", 220},
        {"no member on", 1},
        {"set before start: value", 1},
        {"records", 0},
        {"start: records", 1},
        {"D starts on", 441},
        {"D changed inside A's callbacks: records", 1},
        {"only A", 111},
        {"D changed", 0},
        {"disabled: alpha at once", 1},
        {"no tween", 1},
        {"inactive: alpha at once", 1},
        {"no tween", 1},
        {"older message at start", 1},
        {"and on change", 2},
        {"argument is the state", 1},
        {"after a throwing callback: no current", 1},
        {"the next change notifies", 2},
    };
    // Many rows build on the state left by earlier ones, such as "still on" after a refused
    // switch, so inserting a step in the fixture can shift later answers.
    ExpectFixtureCases(kCases, CallKitFixtureArray("InteractionCases", "Toggles"));
    // The rows show only that a throwing callback leaves no current toggle behind and does not
    // block the next change; the log is checked separately for a message with "toggle" in it.
    EXPECT_TRUE(capture.Has("toggle"));
}

// Switching off plays the clip backward from its end: after 0.4 s the time is 1 - 0.4 = 0.6, and
// 0.7 s more would pass the start, so it stops at 0 and the runner goes idle. An instant change,
// or one on a disabled toggle, jumps straight to the end that fits the state.
TEST(UICheckToggle, StateAnimationFollowsTheState)
{
    StartUIKitRuntime();
    // Each clip reading is (time, speed) of the toggle's 1 s clip.
    const FixtureCase kCases[] = {
        {"start on, at once: at the end", 1},
        {"forward", 1},
        {"a runner plays it", 1},
        {"off: from the end", 1},
        {"backward", -1},
        {"0.4 s later", 0.6},
        {"backward", -1},
        {"0.7 s later: at the start", 0},
        {"backward", -1},
        {"the runner idle", 0},
        {"on, 0.5 s later", 0.5},
        {"forward", 1},
        {"instant off: at the start at once", 0},
        {"backward", -1},
        {"disabled toggle on: at the end at once", 1},
        {"forward", 1},
        // The module stops and rewinds a deactivated animation; the toggle plays nothing on it.
        {"animation object inactive: as its deactivation left it", 0},
        {"still forward", 1},
        {"and left inactive", 0},
        {"before the start: nothing played", 1},
        {"older field moved in", 1},
        {"and cleared", 1},
        {"played from it at the start", 1},
        {"forward", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("InteractionCases", "ToggleAnimations"));
}

TEST(UICheckToggle, StateSwitchesFollowTheToggle)
{
    StartUIKitRuntime();
    // The two lists are opposites: the second is active while the toggle is off. Inverse swaps
    // them, so the same toggle state must give the opposite pair of values.
    const FixtureCase kCases[] = {
        {"older target: first list", 1},
        {"second", 0},
        {"inverse: first list", 0},
        {"second", 1},
        {"off: shown", 0},
        {"inverse", 1},
        {"on: shown", 1},
        {"inverse", 0},
        {"behaviour switch: second list", 1},
        {"on: follower", 0},
        {"off: follower", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("InteractionCases", "StateSwitches"));
}

TEST(UITintButton, ColoursReleaseRulesEnabledStateAndRetries)
{
    StartUIKitRuntime();
    // States read 0 normal, 1 hover, 2 pressed and 3 disabled. The tint fractions are bytes over
    // 255: 225, 200, 150 for hover and 183, 163, 123 for pressed. After a release the button
    // returns to hover only if the mouse or the controller is still over it; a touch leaves
    // nothing hovering and ends at normal.
    const FixtureCase kCases[] = {
        {"hover r", 0.8824},
        {"g", 0.7843},
        {"b", 0.5882},
        {"pressed r", 0.7176},
        {"g", 0.6392},
        {"b", 0.4824},
        {"disabled r", 0.5},
        {"g", 0.5},
        {"b", 0.5},
        {"seconds", 0.2f},
        {"hovered: r", 0.8824},
        {"g", 0.7843},
        {"b", 0.5882},
        {"mouse, hovered here: pressed", 2},
        {"released", 1},
        {"mouse, other hovered: pressed", 2},
        {"released", 0},
        {"touch: pressed", 2},
        {"released", 0},
        {"controller: pressed", 2},
        {"released", 1},
        {"over another object: pressed", 2},
        {"released", 0},
        {"collider off: state", 3},
        {"collider", 0},
        {"grey r", 0.5},
        {"g", 0.5},
        {"b", 0.5},
        {"new default while disabled: r", 0.5},
        {"g", 0.5},
        {"b", 0.5},
        {"collider on: new default r", 1},
        {"g", 0},
        {"b", 0},
        {"no collider: starts disabled", 3},
        {"behaviour off: normal", 0},
        {"default colour at once: r", 1},
        {"g", 1},
        {"b", 1},
        {"drag over, pressed by another pointer: unchanged", 0},
        {"pressed here: pressed look", 2},
        {"drag out", 0},
        {"drag highlight on: any drag", 2},
        {"nothing to tint: no target", 1},
        {"widget added: retried", 1},
        {"widget found", 1},
    };
    // A default colour set while the button is disabled must not show at once: the grey stays at
    // 0.5 until the collider is on again, and only then does the new red appear.
    ExpectFixtureCases(kCases, CallKitFixtureArray("InteractionCases", "TintButtons"));
}

TEST(UIPushButton, SpritesRestylingClicksAndTheColliderSwitch)
{
    // A state without a sprite name falls back in two ways: hover shows the normal sprite, whereas
    // pressed and disabled leave the shown one alone, which is why both read 5.
    StartUIKitRuntime();
    LogCapture capture;
    // Sprites: 1 normal, 2 hover, 3 pressed, 4 disabled, 5 restyled.
    const FixtureCase kCases[] = {
        {"all names: hover", 2},
        {"pressed", 3},
        {"disabled", 4},
        {"normal", 1},
        {"empty names: hover shows normal", 1},
        {"pressed keeps the shown sprite", 5},
        {"disabled keeps it", 5},
        {"normal", 1},
        {"restyled while showing normal, hovered: at once", 5},
        {"restyled while pressed: waits", 3},
        {"until normal", 1},
        {"normal name", 1},
        {"click: callbacks", 1},
        {"current during them", 1},
        {"click inside them: dropped", 0},
        {"current after", 1},
        {"next click", 1},
        {"after a throwing callback: no current", 1},
        {"the next click runs", 3},
        {"collider off: no click", 3},
        {"switch: a name the atlas lacks keeps the sprite", 1},
        {"a name it holds", 3},
        {"activator: target off", 0},
    };
    // The click rows share a running count. It is 3 after the callback that threw, and still 3
    // once the collider is off, which proves that the last click was dropped.
    ExpectFixtureCases(kCases, CallKitFixtureArray("InteractionCases", "PushButtons"));
    // The throw must also leave a message with "click" in the log, since the rows cover only the
    // clicks that follow it.
    EXPECT_TRUE(capture.Has("click"));
}

TEST(UIFillBar, StepsDrawAreasFillsAndNesting)
{
    StartUIKitRuntime();
    LogCapture capture;
    // With n steps a value snaps to the nearest multiple of 1 / (n - 1). For 5 steps 0.3 * 4 = 1.2
    // rounds to 1, giving 0.25, and 0.32 lands there too, so nothing is notified. For 3 steps 0.25
    // * 2 = 0.5 goes to 0 but 0.75 * 2 = 1.5 goes to 2: halves round to the even number. With 0
    // steps values are only clamped to 0..1. The draw areas are for a quarter-full bar.
    const FixtureCase kCases[] = {
        {"steps 5: 0.3", 0.25},
        {"callbacks", 1},
        {"0.4", 0.5},
        {"0.32 after 0.3", 0.25},
        {"no callback", 0},
        {"no refresh", 1},
        {"steps 3: 0.25", 0},
        {"0.75", 1},
        {"0.3", 0.5},
        {"steps 0: 1.7", 1},
        {"-0.2", 0},
        {"foreground at 0", 0},
        {"at 0.0011", 1},
        {"NaN ignored", 0.0011},
        {"left to right: x0", 0},
        {"y0", 0},
        {"x1", 0.25},
        {"y1", 1},
        {"right to left: x0", 0.75},
        {"y0", 0},
        {"x1", 1},
        {"y1", 1},
        {"bottom to top: x0", 0},
        {"y0", 0},
        {"x1", 1},
        {"y1", 0.25},
        {"top to bottom: x0", 0},
        {"y0", 0.75},
        {"x1", 1},
        {"y1", 1},
        {"horizontal fill on a vertical bar: vertical", 1},
        {"inverted", 1},
        {"amount", 0.5},
        {"radial fill kept", 4},
        {"amount", 0.75},
        {"zero-width foreground: shown value", 0.4},
        {"no camera for the layer: shown value", 0.4},
        {"set in another bar's callbacks: value", 0.5},
        {"refreshed", 0.5},
        {"its callbacks", 0},
        {"after a throwing callback: no current", 1},
        {"the next change notifies", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("InteractionCases", "FillBars"));
    // The throwing callback of the last two rows must show up in the log as well, under the word
    // "bar".
    EXPECT_TRUE(capture.Has("bar"));
}

TEST(UIFillBar, ThumbsScrollHandlesAndKeys)
{
    StartUIKitRuntime();
    // The thumb sits at (0.25 - 0.5) * 180 = -45, so the borders take 20 of the 200; without them
    // it would be -50. A bar of size 0.5 at 0.5 covers 0.25 to 0.75, and one of size 1 has no room
    // to move, so a drag changes nothing. Without steps an arrow adds 0.125; with 5 steps it moves
    // 1 / 4, from 0.625 to 0.375.
    const FixtureCase kCases[] = {
        {"thumb at 0.25 on a bordered 200 track", -45},
        {"inverted", 45},
        {"move below the threshold not written", 1},
        {"bar size 0.5 at 0.5: x0", 0.25},
        {"y0", 0},
        {"x1", 0.75},
        {"y1", 1},
        {"bar size 1: a drag keeps the value", 0.3},
        {"bar size 0.5: left edge maps to", 0.5},
        {"right arrow, steps 0", 0.625},
        {"left arrow, steps 5", 0.375},
        {"up arrow on a horizontal bar", 0.375},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("InteractionCases", "Thumbs"));
}

TEST(UIFillBar, OlderStoredFormsConvertOnce)
{
    StartUIKitRuntime();
    // "Vertical" in the older form means a different direction for each control, 2 for a slider
    // and 3 for a scroll handle, so one shared conversion rule would turn one of them upside down.
    const FixtureCase kCases[] = {
        {"slider vertical: bottom to top", 2},
        {"value", 0.75},
        {"converted", 2},
        {"scroll handle vertical: top to bottom", 3},
        {"value", 0.25},
        {"converted", 2},
        {"toggle: older widget moved", 1},
        {"older field cleared", 1},
        {"older starts checked", 1},
        {"shown", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("InteractionCases", "StoredForms"));
}

TEST(UISliderBar, PressAndDragOnTheTrackFollowThePointer)
{
    StartUIKitRuntime();
    // The last row expects 0.25 because that is what the drag left behind: a controller press must
    // not move the bar. The finish is counted on release only, not on every dragged step.
    const FixtureCase kCases[] = {
        {"press at three quarters of the track", 0.75},
        {"dragged to a quarter", 0.25},
        {"no finish while held", 0},
        {"release: drag finished", 1},
        {"controller press: unchanged", 0.25},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("InteractionCases", "SliderPointer"));
}
