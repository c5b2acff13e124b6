// The battle's screens: the HUD's combo gauge and level icon, the skill bar, the status panel's
// wave marker, gold counter, pause and layouts, the confirm dialog and the options rows; all at
// 60 frames per second with a recording stage director.

#include <gtest/gtest.h>

#include "Scripts/Game/Tests/Director/DirectorTesting.h"

namespace
{
// Expected value of a row that answers yes or no. Many of these rows sum up a check the fixture
// made itself, such as a shake staying within its limit.
constexpr double kTrue = kDirectorTrue;

// The combo rises by 10 a second towards 300, so 15 s give 150 and a fill of 150 / 300 = 0.5, and
// 30 s fill the gauge. Colour, speed and shake change with the band: up to 1 unit at half, up to 3
// at full. The shake must leave z alone, and the last row shows that the combo stops at 300.
TEST(BattleHudTest, TouchingFillsTheGaugeThroughTheBandsAndShakesIt)
{
    const FixtureCase cases[] = {
        {"start: fill", 0},
        {"start: band", 0},
        {"15 s: combo 150", kTrue},
        {"fill", 0.5},
        {"orange", 1},
        {"speed", 1.4},
        {"shake within 1", kTrue},
        {"z kept", kTrue},
        {"30 s: combo 300", kTrue},
        {"fill", 1},
        {"red", 2},
        {"speed", 2},
        {"shake within 3, above 1", kTrue},
        {"z kept", kTrue},
        {"stays at the maximum", 300},
    };
    ExpectDirectorFixtureCases("BattleScreenFixtures", "ComboRise", cases);
}

// The first row counts mismatches between speed and band, so 0 is the pass; the second proves that
// the fall really went through the lower half. The gauge is left at its last shaken offset and not
// put back. Negative activity must leave a combo of 100 as it is.
TEST(BattleHudTest, WithoutTouchesTheGaugeFallsAndStaysWhereItLastShook)
{
    const FixtureCase cases[] = {
        {"frames whose speed misses the band", 0},
        {"some frames below half", kTrue},
        {"combo after 15 s", 0},
        {"fill", 0},
        {"light blue", 0},
        {"gauge at its last offset", kTrue},
        {"that offset was a shake", kTrue},
        {"negative activity changes nothing", 100},
    };
    ExpectDirectorFixtureCases("BattleScreenFixtures", "ComboFall", cases);
}

// The values sit on the band edges: 25 is the last level with icon 1 and 26 the first with icon 2,
// while 50 already shows icon 3. Level 124 lies past the bands and keeps icon 5, yet its label is
// still updated.
TEST(BattleHudTest, ShowLevelPicksTheBandIconUpToTheFifth)
{
    const FixtureCase cases[] = {
        {"25: icon", 1},  {"label", kTrue}, {"26", 2},        {"label", kTrue},     {"50", 3},
        {"label", kTrue}, {"99", 5},        {"label", kTrue}, {"124 unchanged", 5}, {"label", kTrue},
    };
    ExpectDirectorFixtureCases("BattleScreenFixtures", "LevelIcons", cases);
}

// Three rows per charge and capacity: fill, enabled, and the button's state (0 not ready, 1 half,
// 2 full). The half is inclusive: 99/200 = 0.495 stays disabled and 100/200 enables. 250/200 is
// held at a fill of 1. A capacity of zero or less must not reach the widget as NaN or a negative
// fill: 0/0 counts as empty, 5/0 and 5/-1 as full.
TEST(SkillButtonBarTest, ShowSetsTheFillAndTheButtonByTheChargeRatio)
{
    const FixtureCase cases[] = {
        {"start: fill", 0}, {"disabled", 0},  {"not ready", 0}, {"99/200: fill", 0.495},
        {"disabled", 0},    {"not ready", 0}, {"100/200", 0.5}, {"enabled", 1},
        {"half", 1},        {"200/200", 1},   {"enabled", 1},   {"full", 2},
        {"250/200", 1},     {"enabled", 1},   {"full", 2},      {"0/0: no NaN", 0},
        {"disabled", 0},    {"not ready", 0}, {"5/0", 1},       {"enabled", 1},
        {"full", 2},        {"5/-1", 1},      {"enabled", 1},   {"full", 2},
    };
    ExpectDirectorFixtureCases("BattleScreenFixtures", "SkillShow", cases);
}

// A fill of 0.999 still fires the small skill; the full one needs exactly 1. The fixture checks
// the order too, the sound coming before the skill.
TEST(SkillButtonBarTest, TheButtonFiresTheSmallSkillBelowAFullBarAfterTheSoundUnlessPaused)
{
    const FixtureCase cases[] = {
        {"full at the end", 1},
        {"sound, small at 0.999; sound, full at 1", kTrue},
        {"paused: nothing more", kTrue},
    };
    ExpectDirectorFixtureCases("BattleScreenFixtures", "SkillPress", cases);
}

// A section holds eight waves, so wave 9 starts again at -91 in section 2. A wave is (68.25 + 91)
// / 7 = 22.75 wide, and ten seconds move the marker a twelfth of that, about 1.896, from -91 to
// -89.104. Twelve such steps make up the 120 s of a wave.
TEST(BattleStatusPanelTest, TheWaveMarkerStartsByWaveAndAdvancesEveryTenSeconds)
{
    const FixtureCase cases[] = {
        {"wave 1: x", -91}, {"y kept", 12},
        {"section", 1},     {"wave 8: x", 68.25},
        {"y kept", 12},     {"section", 1},
        {"wave 9: x", -91}, {"y kept", 12},
        {"section", 2},     {"10 s into wave 1", -89.104},
        {"progress", 10},
    };
    ExpectDirectorFixtureCases("BattleScreenFixtures", "WaveMarker", cases);
}

// When the gold falls, the label keeps showing 1234 until SyncGold is called, so code that spends
// gold has to call it for the new amount to appear.
TEST(BattleStatusPanelTest, TheGoldCounterRollsUpInDecimalStepsAndWaitsForSyncOnADrop)
{
    const FixtureCase cases[] = {
        {"0, then 1000 ... 1234, each once", kTrue},
        {"a step per 0.1 s", kTrue},
        {"a drop is not shown", 1234},
        {"until SyncGold", kTrue},
    };
    ExpectDirectorFixtureCases("BattleScreenFixtures", "GoldCounter", cases);
}

// A time scale of exactly 1 is what pauses; 0 and 0.5 both go to 1, so a slowed game is set to
// full speed, not stopped. The sound rows are running totals, one per press.
TEST(BattleStatusPanelTest, PauseTogglesTheTimeScaleFromExactlyOneAndItsCaptionShowsWhich)
{
    const FixtureCase cases[] = {
        {"1 -> 0", 0},      {"sounds", 1},   {"resume glyph", 1}, {"0 -> 1", 1},      {"sounds", 2},
        {"pause glyph", 0}, {"0.5 -> 1", 1}, {"sounds", 3},       {"pause glyph", 0},
    };
    ExpectDirectorFixtureCases("BattleScreenFixtures", "Pause", cases);
}

// Goes from title to battle and back to title. The return must also set the time scale to 1 and
// stop the marker, progress and counter routines, which would otherwise go on changing a panel
// that is out of use.
TEST(BattleStatusPanelTest, TheTitleLayoutStopsTheRoutinesAndShowsTheTitleButtonOnly)
{
    const FixtureCase cases[] = {
        {"first frame: kill text", kTrue},
        {"title button", kTrue},
        {"battle button A", 0},
        {"battle: button A", kTrue},
        {"button B", kTrue},
        {"sprite", kTrue},
        {"kills", kTrue},
        {"title button", 0},
        {"title: time scale", 1},
        {"marker stopped", kTrue},
        {"progress stopped", kTrue},
        {"counter stopped", 0},
        {"button A", 0},
        {"button B", 0},
        {"sprite", 0},
        {"kills", 0},
        {"title button", kTrue},
        {"ShowKills", kTrue},
        {"level buttons, no sound", kTrue},
    };
    ExpectDirectorFixtureCases("BattleScreenFixtures", "TitleMode", cases);
}

// Four groups of eight rows, pairing modes 1 and 0 with actions 2 and 5. Mode 1 is a notice:
// cancel is hidden and confirm is centred at x 0. Mode 0 shows both buttons and moves confirm to
// 108. The captions depend on the action alone, so action 5 has the restart captions in either
// mode.
TEST(ConfirmDialogTest, ModeAndActionSetTheButtonsAndCaptions)
{
    const FixtureCase cases[] = {
        {"notice: cancel", 0},
        {"confirm x", 0},
        {"y", -54},
        {"z", 0},
        {"default captions", 0},
        {"message", kTrue},
        {"action", 2},
        {"mode", 1},
        {"two buttons: cancel", kTrue},
        {"confirm x", 108},
        {"y", -54},
        {"z", 0},
        {"default captions", 0},
        {"message", kTrue},
        {"action", 2},
        {"mode", 0},
        {"restart: cancel", kTrue},
        {"confirm x", 108},
        {"y", -54},
        {"z", 0},
        {"restart captions", 1},
        {"message", kTrue},
        {"action", 5},
        {"mode", 0},
        {"restart notice: cancel", 0},
        {"confirm x", 0},
        {"y", -54},
        {"z", 0},
        {"restart captions", 1},
        {"message", kTrue},
        {"action", 5},
        {"mode", 1},
        {"confirm closes", 0},
        {"cancel closes", 0},
        {"sound before each, with the action", kTrue},
    };
    ExpectDirectorFixtureCases("BattleScreenFixtures", "DialogShow", cases);
}

// In the flag rows 0 is on and 1 is off. Each toggle is followed by all three rows, which would
// reveal one wired to another's flag. Quit and leave open the same two-button dialog and differ in
// the action, 0 and 1.
TEST(OptionsPanelTest, EachRowShowsItsOwnFlagAndTheButtonsOpenTheDialog)
{
    const FixtureCase cases[] = {
        {"opened by the status panel", kTrue},
        {"effects muted: music on", 0},
        {"effects off", 1},
        {"vibration on", 0},
        {"music and vibration toggled", 1},
        {"effects", 1},
        {"vibration", 1},
        {"effects toggled", 1},
        {"effects on", 0},
        {"vibration", 1},
        {"quit: dialog open", kTrue},
        {"action", 0},
        {"mode", 0},
        {"cancel shown", kTrue},
        {"closed", 0},
        {"leave: action", 1},
        {"mode", 0},
        {"message", kTrue},
        {"sounds and toggles in order", kTrue},
    };
    ExpectDirectorFixtureCases("BattleScreenFixtures", "OptionRows", cases);
}
} // namespace
