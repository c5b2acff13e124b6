// The game's UI tools and its text and gauge effects, on objects and widgets made in code.

#include <string>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/Game/Tests/Actors/ActorTesting.h"

namespace
{
// Widens a float to the double that a case holds. 0.6f becomes about 0.60000002, so an expected
// value written as the double 0.6 would differ from what float code produces.
constexpr double F(float value)
{
    return static_cast<double>(value);
}

TEST(GameUiToolsTest, DurationsShowTheTimeOfDayOrTheDaysAndNumbersTakeTheirPrefix)
{
    // What decides after the first day is the seconds part, not the whole remainder: 93600 is one
    // day and two hours, yet its seconds are 0 and the days stand alone. 86401 leaves one second,
    // so the time follows the days.
    const FixtureCase cases[] = {
        {"59: 00:00:59", kActorTrue},
        {"0: 00:00:00", kActorTrue},
        {"86399: 23:59:59", kActorTrue},
        {"86400: the days alone", kActorTrue},
        {"86401: days and 00:00:01", kActorTrue},
        {"93600: seconds 0, the days alone", kActorTrue},
        {"3 d 01:01:01", kActorTrue},
        {"number with prefix", kActorTrue},
        {"number without", kActorTrue},
        {"text of the object's label", kActorTrue},
        {"no label, null and destroyed labels: nothing", kActorTrue},
    };
    ExpectActorFixtureCases("UiToolFixtures", "Durations", cases);
}

TEST(GameUiToolsTest, ClickIntervalPassesOnlyStrictlyAfterThreeHundredFiftyMilliseconds)
{
    // The comparison is strict: a gap of 0.35 s is refused and 0.3501 s passes. The last row
    // confirms that the fixture's gap really was exact, without which the boundary row would prove
    // nothing.
    const FixtureCase cases[] = {
        {"no pointer yet", kActorTrue},
        {"just clicked", 0},
        {"0.25 s", 0},
        {"exactly 0.35 s", 0},
        {"0.3501 s", kActorTrue},
        {"2 s", kActorTrue},
        {"the gap was exact", kActorTrue},
    };
    ExpectActorFixtureCases("UiToolFixtures", "ClickInterval", cases);
}

TEST(GameUiToolsTest, CreateChildTakesTheParentsLayerAndIdentityAndMakesNothingWithoutAParent)
{
    // Besides the null result, the count of 0 shows that no stray object is left in the scene when
    // the parent is null or destroyed.
    const FixtureCase cases[] = {
        {"null parent: null", kActorTrue},
        {"destroyed parent: null", kActorTrue},
        {"no object made", 0},
        {"named child of the parent", kActorTrue},
        {"parent's layer", 5},
        {"local position", 0},
        {"", 0},
        {"", 0},
        {"local scale", 1},
        {"", 1},
        {"", 1},
        {"local rotation", kActorTrue},
    };
    ExpectActorFixtureCases("UiToolFixtures", "CreateChild", cases);
}

TEST(GameUiToolsTest, InstantiateChildPlacesTheCopyUnderItsParentOrBesideTheSourceWithThatLayer)
{
    // The layer comes from whichever parent the copy ends up under: 9 beside the source, 10 under
    // the given parent, and the source's own 4 at top level. It reaches inactive descendants too.
    // The local position is reset, so a parent at 50 puts the copy at 50.
    const FixtureCase cases[] = {
        {"no parent: sibling of the source", kActorTrue},
        {"common parent's layer", 9},
        {"inactive descendant too", 9},
        {"local position", 0},
        {"", 0},
        {"", 0},
        {"local scale", 1},
        {"", 1},
        {"", 1},
        {"local rotation", kActorTrue},
        {"given parent", kActorTrue},
        {"its layer", 10},
        {"at the parent", 50},
        {"top-level source: top-level copy", kActorTrue},
        {"own layer", 4},
        {"null source: null", kActorTrue},
        {"component missing: null", kActorTrue},
        {"component of the copy", kActorTrue},
    };
    ExpectActorFixtureCases("UiToolFixtures", "InstantiateChild", cases);
}

TEST(GameUiToolsTest, SetActiveLaterActsAtOnceOrAfterTheDelayWhateverTheDirectorsDoMeanwhile)
{
    // A comparison with NaN is false, so a NaN delay counts as no delay. A delay of 0.01 s is
    // shorter than a frame of about 0.0167 s, so it is still pending in the same frame and done
    // after the next. It must not depend on the director, which is stopped and gone by then.
    const FixtureCase cases[] = {
        {"delay 0: same frame", kActorTrue},
        {"NaN: same frame", kActorTrue},
        {"0.01 s: not yet", 0},
        {"after a frame, director stopped and gone", kActorTrue},
        {"0.1 s off: still on", kActorTrue},
        {"then off", 0},
    };
    ExpectActorFixtureCases("UiToolFixtures", "SetActiveLater", cases);
}

TEST(GameUiToolsTest, SetToggleForcesAGroupedToggleOffAndRestoresBothFlags)
{
    // A group refuses to let its active toggle go off, so the plain call changes nothing. Forcing
    // lifts that for the moment, and the flags are checked afterwards both from a cleared and from
    // a set start, so that restoring is not confused with clearing.
    const FixtureCase cases[] = {
        {"starts on", kActorTrue},
        {"off without force: the group refuses", kActorTrue},
        {"flags kept", 0},
        {"off with force", 0},
        {"flags kept", 0},
        {"on again", kActorTrue},
        {"set flags kept", kActorTrue},
    };
    ExpectActorFixtureCases("UiToolFixtures", "Toggle", cases);
}

TEST(GameUiToolsTest, LoadChildOfAMissingPrefabLogsThePathAndGivesNull)
{
    const FixtureCase cases[] = {
        {"null", kActorTrue},
        {"nothing added", 0},
    };
    // The runtime is started by hand here, and not through ExpectActorFixtureCases, so that the
    // capture can be made between the start and the fixture.
    ASSERT_NO_FATAL_FAILURE(StartActorRuntime());
    LogCapture capture;
    ExpectFixtureCases(cases, CallActorFixture("UiToolFixtures", "LoadChild"));
    // The message must name the full path, because the null result alone does not tell which
    // prefab was missing.
    EXPECT_EQ(capture.Count("No UI prefab at UI/No/Such/Prefab"), 1);
}

TEST(GameUiToolsTest, SpritesComeFromTheNamedLoadedAtlasAndButtonsShowThemOnTheirTarget)
{
    // A failed lookup leaves the old sprite in place instead of clearing it. With no UI root to
    // take a scale from, both pixel conversions expect the same 10.
    const FixtureCase cases[] = {
        {"atlas found by name", kActorTrue},      {"same atlas: the name only", kActorTrue},
        {"no such atlas: unchanged", kActorTrue}, {"another atlas", kActorTrue},
        {"button target's sprite", kActorTrue},   {"no target, no button: unchanged", kActorTrue},
        {"no UI root: screen to UI", 10},         {"UI to screen", 10},
    };
    ExpectActorFixtureCases("UiToolFixtures", "SpritesAndPixels", cases);
}

TEST(GameUiToolsTest, FadesFindTheOwnRectThenOneBelowAndLayersReachInactiveObjects)
{
    // The search order matters when both the object and a child have a rect: its own is taken
    // first. A duration of 0 sets the alpha at once, without waiting for a frame. Alpha and layer
    // changes go down the hierarchy, the layer to inactive children as well.
    const FixtureCase cases[] = {
        {"no rect: no tween", kActorTrue},
        {"null: no tween", kActorTrue},
        {"rect below", kActorTrue},
        {"from zero", 0},
        {"faded in after 0.5 s", 1},
        {"own rect first", kActorTrue},
        {"duration 0: at once", F(0.6f)},
        {"alpha in", F(0.4f)},
        {"alpha of all: own", 0.25},
        {"and below", 0.25},
        {"layer", 7},
        {"inactive child's layer", 7},
    };
    ExpectActorFixtureCases("UiToolFixtures", "AlphaAndLayers", cases);
}

TEST(FloatingTextEffectTest, HighlightedTextRisesBelowTheHudFadesAndSwitchesOffOnItsThirtyFirstFrame)
{
    // Alpha falls 500 / 60, about 8.33, in a frame: 30 frames take 250 of the 255 and leave 5, and
    // the 31st goes below 0 and switches the text off. The four unlabelled colour values are red,
    // green, blue and alpha. 140 is the ceiling below the HUD, also for a text that starts above
    // it.
    const FixtureCase cases[] = {
        {"in the pop-up layer", kActorTrue},
        {"the amount", kActorTrue},
        {"highlight", F(0.9f)},
        {"", F(0.27f)},
        {"", F(0.27f)},
        {"", 1},
        {"risen 500/s", kActorTrue},
        {"alpha from 255 down 500/s", kActorTrue},
        {"label tinted", kActorTrue},
        {"30 frames: on", kActorTrue},
        {"31 frames: off", 0},
        {"plain: white", 1},
        {"", 1},
        {"", 1},
        {"", 1},
        {"held below the HUD", 140},
        {"shown above it: starts below it", 140},
    };
    ExpectActorFixtureCases("ScreenEffectFixtures", "FloatingText", cases);
}

TEST(ZoomTextEffectTest, PopsToOneAndAHalfAndBackThenRisesAndSwitchesOffPastThreeThirty)
{
    // Growing and shrinking take 0.05 s each, three frames, and the rise waits for both: y is
    // still 265 when the scale is back at 1. From there 65 units at 300 per second take about
    // 0.217 s to reach 330.
    const FixtureCase cases[] = {
        {"in the top layer", kActorTrue},
        {"prefix, amount, suffix", kActorTrue},
        {"at the top right", 426},
        {"", 265},
        {"", 0},
        {"scale reset", 1},
        {"grows within 0.05 s", kActorTrue},
        {"to 1.5", 1.5},
        {"shrinks within 0.05 s", kActorTrue},
        {"to 1", 1},
        {"not risen yet", 265},
        {"rises 300/s: off after about 0.22 s", kActorTrue},
        {"past 330", kActorTrue},
        {"scale stays", 1},
    };
    ExpectActorFixtureCases("ScreenEffectFixtures", "ZoomText", cases);
}

TEST(TargetGaugeEffectTest, GaugeSitsAboveItsMonstersHeadHiddenUntilHit)
{
    // The three zeros for x, y and z are differences from the expected place, not coordinates. The
    // height row guards the y check, which would say little for a monster of height 0. Without a
    // monster the gauge stays at (1, 2, 3).
    const FixtureCase cases[] = {
        {"attached to its monster", kActorTrue},
        {"in the pop-up layer", kActorTrue},
        {"hidden", 0},
        {"alpha 0", 0},
        {"no slide", kActorTrue},
        {"x = monster x", 0},
        {"y = monster y + height + 10", 0},
        {"z = monster z", 0},
        {"the monster has a height", kActorTrue},
        {"no monster: stays", 1},
        {"", 2},
        {"", 3},
        {"and ignores hits", 0},
    };
    ExpectActorFixtureCases("ScreenEffectFixtures", "GaugeFollowAndFill", cases);
}

TEST(TargetGaugeEffectTest, KillWhileHiddenShowsNothingKillWhileShownEmptiesTheBarAndFadesOut)
{
    // The health bar jumps to the new share while the trail slides there within 0.5 s. A kill
    // empties the bar but leaves the trail at 0.6 during the fade. A kill on a hidden gauge must
    // not touch the bar, which stays at 1.
    const FixtureCase cases[] = {
        {"hidden kill: not shown", 0},
        {"alpha 0", 0},
        {"bar untouched", 1},
        {"hit: shown", kActorTrue},
        {"trail slides to the share", F(0.6f)},
        {"faded in", 1},
        {"health bar", F(0.6f)},
        {"trail on the share after 0.5 s", F(0.6f)},
        {"slide over", kActorTrue},
        {"killed: health bar 0", 0},
        {"fading", kActorTrue},
        {"still shown", kActorTrue},
        {"faded out in 0.5 s", 0},
        {"hidden", 0},
        {"trail stays", F(0.6f)},
    };
    ExpectActorFixtureCases("ScreenEffectFixtures", "GaugeKills", cases);
}

TEST(TargetGaugeEffectTest, TwoHitsFourSecondsApartKeepTheGaugeUpUntilFiveSecondsAfterTheSecondsSlide)
{
    // The slide's 0.5 s plus 5 s put the end at 5.5 s after the second hit, between the rows at
    // 5.4 and 5.6. The first hit alone would have ended 1.5 s after the second, so being shown at
    // 4.9 s proves that the wait was restarted. The gauge counts as hidden as soon as its fade
    // begins, 0.5 s before the alpha reaches 0.
    const FixtureCase cases[] = {
        {"4 s after the first: shown", kActorTrue},
        {"opaque", 1},
        {"4.9 s after the second: shown", kActorTrue},
        {"opaque", 1},
        {"trail on the share", 0.5},
        {"5.4 s: shown", kActorTrue},
        {"5.6 s: hidden", 0},
        {"fading out", kActorTrue},
        {"faded out 0.5 s later", 0},
    };
    ExpectActorFixtureCases("ScreenEffectFixtures", "GaugeTwoHits", cases);
}
} // namespace
