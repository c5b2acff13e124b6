/*
 * Checks numbers handed back from managed code: every test builds a table of labelled expected
 * values and passes it to ExpectDirectorFixtureCases with the name of one EconomyFixtures method,
 * which plays the scenario. The tests share no state on this side except the gold cap constant, so
 * a failing label leads straight to the fixture method named in that test. Yes/no results are
 * expected as kDirectorTrue. Several values are running counters or leftovers from earlier steps
 * of the same scenario, so a row often makes sense only together with the rows before it.
 */
#include <gtest/gtest.h>

#include "Scripts/Game/Tests/Director/DirectorTesting.h"

// The stage director's economy on the test host (EconomyFixtures.cs): levels, looks, damage and
// prices, kills and the gold cap, skill strikes, vibrations, the confirm dialog's actions, the
// sound flags and the progress saved and loaded through the save store in memory.

constexpr double kGoldCap = 9999999999999.0;

// Levels are held to 1 to 99 (150 becomes 99, -5 becomes 1) and grouped into steps 0 to 4, with
// look = step + 1. The first boundary differs from the others: 25 is still step 0 and 26 opens
// step 1, while 50, 75 and 99 themselves open steps 2, 3 and 4. A level gained inside a step must
// apply no look, hence the 0 at 49, 74 and 98.
TEST(StageProgressTest, LevelsAreClampedAndALookIsAppliedOncePerStepChange)
{
    // The power range at level 99 is 94 to 100 with the upper end exclusive, so the highest draw
    // is 99. A price belongs to the next level: at level 10 the 110 is the cost in record 11. At
    // the last level the price is 0, but a missing next record costs the gold cap, which keeps a
    // gap in the tables from becoming a free upgrade.
    const FixtureCase cases[] = {
        // level, look, looks applied, last look
        {"start-up: level 1", 1},
        {"start-up: step 0", 0},
        {"start-up: one look", 1},
        {"start-up: look1", 1},
        {"150: 99", 99},
        {"150: step 4", 4},
        {"0: 1", 1},
        {"0: step 0", 0},
        {"-5: 1", 1},
        {"-5: step 0", 0},
        // step, looks applied by the change, last look
        {"25: step", 0},
        {"25: none", 0},
        {"25: last", 1},
        {"26: step", 1},
        {"26: one", 1},
        {"26: look2", 2},
        {"49: step", 1},
        {"49: none", 0},
        {"49: last", 2},
        {"50: step", 2},
        {"50: one", 1},
        {"50: look3", 3},
        {"74: step", 2},
        {"74: none", 0},
        {"74: last", 3},
        {"75: step", 3},
        {"75: one", 1},
        {"75: look4", 4},
        {"98: step", 3},
        {"98: none", 0},
        {"98: last", 4},
        {"99: step", 4},
        {"99: one", 1},
        {"99: look5", 5},
        {"power 99: max", 100},
        {"power 99: min", 94},
        {"lowest draw", 94},
        {"highest draw", 99},
        {"no record: range kept", 100},
        {"at 99: price 0", 0},
        {"at 98 without 99: cap", kGoldCap},
        {"at 10: price of 11", 110},
        {"raised", 11},
        {"lowered twice", 9},
        {"skill price", 400},
        {"touch price", 250},
        {"skill 2", 2},
        {"touch 2", 2},
        {"skill record", kDirectorTrue},
        {"touch record", kDirectorTrue},
        {"skill 4 missing: cap", kGoldCap},
        {"touch 4 missing: cap", kGoldCap},
        {"skill stays 25", 25},
        {"touch stays 25", 25},
        {"skill at 25: 0", 0},
        {"touch at 25: 0", 0},
    };
    ExpectDirectorFixtureCases("EconomyFixtures", "Levels", cases);
}

// Level 30 lies in step 1 (26 to 49), yet loading it applies no look and the counter stays at 0.
// Reaching step 1 in play, from 25 to 26, does apply look 2, so loading and levelling up must not
// be merged without keeping this difference.
TEST(StageProgressTest, ASavedStepOneLevelKeepsThePrefabLook)
{
    const FixtureCase cases[] = {{"level", 30}, {"look", 1}, {"no look applied", 0}};
    ExpectDirectorFixtureCases("EconomyFixtures", "LoadedStepOne", cases);
}

// Each kill is counted even when its gold no longer fits: at the cap the kill count still rises to
// 3 while the gain and coin counts stay at 2. Just below the cap only the remainder is paid, here
// 9. A negative reward leaves the gold at 500 and logs one error, and a huge one is cut to the cap
// instead of overflowing.
TEST(StageProgressTest, KillsChargeCountAndPayGoldUpToTheCap)
{
    // Coins and gains are cumulative over the scenario: the first kill makes the coin count 1, the
    // one near the cap makes it 2, and the one at the cap leaves it there. The first kill pays 25
    // and ends at 125, so it starts from 100.
    const FixtureCase cases[] = {
        {"gauge +2", 12},
        {"kills", 1},
        {"alive", 2},
        {"bar", 12},
        {"status kills", 1},
        {"gold", 125},
        {"gain", 25},
        {"coin", 1},
        {"gold text", 1},
        {"near the cap: capped", kDirectorTrue},
        {"near the cap: gain 9", 9},
        {"near the cap: coin", 2},
        {"at the cap: capped", kDirectorTrue},
        {"at the cap: no gain", 2},
        {"at the cap: no coin", 2},
        {"at the cap: still counted", 3},
        {"gold text at its origin", 426},
        {"gold text growing", 0},
        {"one damage text", 1},
        {"damage text at the point", 34},
        {"damage text opaque", 255},
        {"damage text highlighted", kDirectorTrue},
        {"negative: gold kept", 500},
        {"negative: no gain", 2},
        {"negative: logged", 1},
        {"huge: capped", kDirectorTrue},
        {"huge: gain up to the cap", 1},
    };
    ExpectDirectorFixtureCases("EconomyFixtures", "Kills", cases);
}

// The spared zone is inclusive and the same on both sides: a monster at exactly 70.0 units is
// untouched and one at 70.5 is hit. Changing the comparison from "greater than" to "at least"
// would break the 70.0 rows. A damage factor of 0 still deals 1, so a strike that lands always
// takes something.
TEST(StageProgressTest, StrikesSpareMonstersWithinSeventyUnitsAndDealAtLeastOne)
{
    const FixtureCase cases[] = {
        {"70.0 right: untouched", 0}, {"70.0 left: untouched", 0},    {"70.5 right: hit", 1},
        {"70.5 left: hit", 1},        {"at the point: untouched", 0}, {"inactive: untouched", 0},
        {"factor 0: at least 1", 1},
    };
    ExpectDirectorFixtureCases("EconomyFixtures", "Strikes", cases);
}

// Each action code is checked on everything it could touch, so a code that also changes something
// belonging to another one fails here. Codes 7 and -1 stand for unknown actions and must leave the
// game as it was. In the state, begun and resumed columns -1 means that nothing was set.
TEST(StageProgressTest, DialogActionsFollowTheirCodesAndPurchasesNeverOverspend)
{
    // Per row: quits, state, begun stage, resumed, cover, time scale; gold, character, skill
    // and touch levels, the gold shown.
    const FixtureCase cases[] = {
        {"0: quit", 1},
        {"0: state", -1},
        {"0: begun", -1},
        {"0: resumed", -1},
        {"0: cover", 1},
        {"0: time", 1},
        {"0: gold", 1000},
        {"0: level", 10},
        {"0: skill", 1},
        {"0: touch", 1},
        {"0: shown", 0},
        {"1: quit", 0},
        {"1: leave", 2},
        {"1: begun", -1},
        {"1: resumed", -1},
        {"1: cover", 1},
        {"1: time restored", 1},
        {"1: gold", 1000},
        {"1: level", 10},
        {"1: skill", 1},
        {"1: touch", 1},
        {"1: shown", 0},
        {"2: quit", 0},
        {"2: state", -1},
        {"2: begun", -1},
        {"2: resumed", -1},
        {"2: cover", 0},
        {"2: time", 1},
        {"2: gold", 890},
        {"2: level 11", 11},
        {"2: skill", 1},
        {"2: touch", 1},
        {"2: shown", 890},
        {"3: quit", 0},
        {"3: state", -1},
        {"3: begun", -1},
        {"3: resumed", -1},
        {"3: cover", 0},
        {"3: time", 1},
        {"3: gold", 600},
        {"3: level", 10},
        {"3: skill 2", 2},
        {"3: touch", 1},
        {"3: shown", 600},
        {"4: quit", 0},
        {"4: state", -1},
        {"4: begun", -1},
        {"4: resumed", -1},
        {"4: cover", 0},
        {"4: time", 1},
        {"4: gold", 750},
        {"4: level", 10},
        {"4: skill", 1},
        {"4: touch 2", 2},
        {"4: shown", 750},
        {"5: quit", 0},
        {"5: state", -1},
        {"5: begun 3", 3},
        {"5: resumed", 1},
        {"5: cover", 0},
        {"5: time", 1},
        {"5: gold", 1000},
        {"5: level", 10},
        {"5: skill", 1},
        {"5: touch", 1},
        {"5: shown", 750},
        {"6: quit", 0},
        {"6: leave", 2},
        {"6: begun", -1},
        {"6: resumed", -1},
        {"6: cover", 0},
        {"6: time 1", 1},
        {"6: gold", 1000},
        {"6: level", 10},
        {"6: skill", 1},
        {"6: touch", 1},
        {"6: shown", 750},
        {"7: quit", 0},
        {"7: state", -1},
        {"7: begun", -1},
        {"7: resumed", -1},
        {"7: cover", 0},
        {"7: time", 1},
        {"7: gold", 1000},
        {"7: level", 10},
        {"7: skill", 1},
        {"7: touch", 1},
        {"7: shown", 750},
        {"-1: quit", 0},
        {"-1: state", -1},
        {"-1: begun", -1},
        {"-1: resumed", -1},
        {"-1: cover", 0},
        {"-1: time", 1},
        {"-1: gold", 1000},
        {"-1: level", 10},
        {"-1: skill", 1},
        {"-1: touch", 1},
        {"-1: shown", 750},
        {"2 short: quit", 0},
        {"2 short: state", -1},
        {"2 short: begun", -1},
        {"2 short: resumed", -1},
        {"2 short: cover", 0},
        {"2 short: time", 1},
        {"2 short: gold kept", 50},
        {"2 short: level kept", 10},
        {"2 short: skill", 1},
        {"2 short: touch", 1},
        {"2 short: shown", 50},
        {"3 missing: quit", 0},
        {"3 missing: state", -1},
        {"3 missing: begun", -1},
        {"3 missing: resumed", -1},
        {"3 missing: cover", 0},
        {"3 missing: time", 1},
        {"3 missing: gold kept", 99999},
        {"3 missing: level", 10},
        {"3 missing: skill kept", 3},
        {"3 missing: touch", 1},
        {"3 missing: shown", 99999},
        {"cancel 1: nothing", -1},
        {"cancel 5: begun 3", 3},
        {"cancel 5: afresh", 0},
    };
    // Purchases take the prices seen in the Levels test: 1000 - 110 = 890, 1000 - 400 = 600 and
    // 1000 - 250 = 750. "2 short" has 50 against 110 and is refused. "3 missing" has no record for
    // skill 4, so the price is the cap and 99999 is not enough. Even a refused purchase refreshes
    // the shown gold, while codes 5 to 7 and -1 leave the 750 from the touch purchase on display
    // although the gold is 1000 again.
    ExpectDirectorFixtureCases("EconomyFixtures", "DialogActions", cases);
}

// The samples at 0.95 s and 1.05 s bracket the one second delay, leaving 0.05 s on each side so
// that the frame step does not decide the result.
TEST(StageProgressTest, QuittingRestoresTheTimeScaleAndQuitsASecondLater)
{
    const FixtureCase cases[] = {{"time scale", 1}, {"0.95 s: running", 0}, {"1.05 s: quit", 1}};
    ExpectDirectorFixtureCases("EconomyFixtures", "Quit", cases);
}

// The value is a set of bits: 16 for music, 4 for effects and 1 for vibration, so 21 = 16 + 4 + 1
// is everything on and 5 = 4 + 1 is only music off. Saving must rebuild the same number from the
// three settings, which catches a bit that is read but not written back.
TEST(StageProgressTest, SoundFlagsLoadAsSettingsAndSaveBack)
{
    // Per flags value: music, effects, vibration on; the flags saved again.
    const FixtureCase cases[] = {
        {"21: music", 1},    {"21: effects", 1},     {"21: vibration", 1},     {"21: saved", 21},
        {"20: music", 1},    {"20: effects", 1},     {"20: vibration off", 0}, {"20: saved", 20},
        {"0: music off", 0}, {"0: effects off", 0},  {"0: vibration off", 0},  {"0: saved", 0},
        {"16: music", 1},    {"16: effects off", 0}, {"16: vibration off", 0}, {"16: saved", 16},
        {"5: music off", 0}, {"5: effects", 1},      {"5: vibration", 1},      {"5: saved", 5},
    };
    ExpectDirectorFixtureCases("EconomyFixtures", "SoundFlags", cases);
}

// A small skill leaves 50 in the gauge and vibrates three times, at 0, 0.1 and 0.2 s. A full one
// empties the gauge and vibrates four times, from 0.6 to 0.9 s. With vibration off the gauge is
// spent just the same, so the setting must gate only the vibration and not the skill.
TEST(StageProgressTest, SkillsSpendTheGaugeAndVibrateInTheirPatterns)
{
    const FixtureCase cases[] = {
        {"small: gauge", 50},   {"small: bar", 50},       {"small: three", 3},    {"small: 0 s", 0},
        {"small: 0.1 s", 0.1},  {"small: 0.2 s", 0.2},    {"full: gauge", 0},     {"full: bar", 0},
        {"full: four", 4},      {"full: 0.6 s", 0.6},     {"full: 0.7 s", 0.7},   {"full: 0.8 s", 0.8},
        {"full: 0.9 s", 0.9},   {"off: small gauge", 50}, {"off: small bar", 50}, {"off: small none", 0},
        {"off: full gauge", 0}, {"off: full bar", 0},     {"off: full none", 0},
    };
    ExpectDirectorFixtureCases("EconomyFixtures", "Vibrations", cases);
}

// An entry edited in the store falls back to its own default, touch from 20 to 1, and the others
// keep their saved values. Well-formed values outside their range are clamped to the nearest end,
// as wave 300 to 216, whereas gold that cannot be read becomes 0 and logs one error.
TEST(StageProgressTest, ProgressSurvivesASaveAndLoadAndAnEditedEntryResetsAlone)
{
    // The look step follows from the loaded level: 57 lies between 50 and 74, so it is step 2.
    // With nothing saved the flags are 21, which turns music, effects and vibration on, and the
    // levels start at 1 while stage and wave start at 0.
    const FixtureCase cases[] = {
        {"gold as decimal text", kDirectorTrue},
        {"gold", kDirectorTrue},
        {"level", 57},
        {"skill", 12},
        {"touch", 20},
        {"unlocked", 4},
        {"stage", 3},
        {"wave", 61},
        {"flags", 5},
        {"look step 2", 2},
        {"gold shown", kDirectorTrue},
        {"edited: gold", kDirectorTrue},
        {"edited: level", 57},
        {"edited: skill", 12},
        {"edited: touch reset", 1},
        {"edited: unlocked", 4},
        {"edited: stage", 3},
        {"edited: wave", 61},
        {"edited: flags", 5},
        {"edited: look", 2},
        {"edited: gold shown", kDirectorTrue},
        {"skill 0 -> 1", 1},
        {"touch 40 -> 25", 25},
        {"unlocked 12 -> 9", 9},
        {"stage -3 -> 0", 0},
        {"wave 300 -> 216", 216},
        {"level 500 -> 99", 99},
        {"bad gold -> 0", 0},
        {"bad gold logged", 1},
        {"gold beyond the cap -> cap", kDirectorTrue},
        {"nothing saved: gold", 0},
        {"nothing saved: level", 1},
        {"nothing saved: skill", 1},
        {"nothing saved: touch", 1},
        {"nothing saved: unlocked", 1},
        {"nothing saved: stage", 0},
        {"nothing saved: wave", 0},
        {"nothing saved: flags", 21},
    };
    ExpectDirectorFixtureCases("EconomyFixtures", "RoundTrip", cases);
}

// The menu must still be closed while the character walks and open only afterwards. Vibrations
// left from a skill have to be stopped too, so their count is 0 in both routines. The call order
// is checked as well as the number of calls, since three calls in the wrong order would pass a
// count alone.
TEST(StageProgressTest, MenuRoutinesStopTheOthersAndOpenTheMenuAfterTheWalk)
{
    const FixtureCase cases[] = {
        {"upgrades: walking, closed", 0},
        {"upgrades: walking", 1},
        {"upgrades: open", 1},
        {"upgrades: calls", 3},
        {"upgrades: in order", kDirectorTrue},
        {"upgrades: vibrations stopped", 0},
        {"stages: walking, closed", 0},
        {"stages: walking", 1},
        {"stages: open", 1},
        {"stages: calls", 3},
        {"stages: in order", kDirectorTrue},
        {"stages: vibrations stopped", 0},
        {"no errors", 0},
    };
    ExpectDirectorFixtureCases("EconomyFixtures", "MenuRoutines", cases);
}
