/*
 * Checks the stage director from start-up through spawning, loss, boss and stage clear to saving
 * and touch input. Each test hands a table of named numbers to ExpectDirectorFixtureCases, which
 * starts the runtime, runs one static method of the C# class StageFixtures and compares the array
 * it returns. The scenario lives in that method and the expected numbers live here, so a change to
 * either side needs the other, in the same row order. Tests share no state, as each runs in its
 * own process.
 */
#include <gtest/gtest.h>

#include "Scripts/Game/Tests/Director/DirectorTesting.h"

// The stage director on the test host: its start-up over stand-in prefabs and short tables
// (StageFixtures.cs), the back key, and the battle flow on a clock of exactly 1/60 s a frame.

TEST(StageDirectorTest, StartUpFillsThePoolsBeforeTheProgressAndEndsOnTheTitle)
{
    const FixtureCase cases[] = {
        {"monsters", 40},
        {"active monsters", 0},
        {"kind 0", 10},
        {"kind 1", 10},
        {"kind 2", 10},
        {"kind 3", 10},
        {"floating texts", 10},
        {"active floating texts", 0},
        {"gold texts", 10},
        {"strikes A", 10},
        {"active strikes A", 0},
        {"strikes B", 0},
        {"no boss", kDirectorTrue},
        {"state", 0},
        {"camera root x", 2000},
        {"pooled when the progress loads", 70},
        {"tables first", 0},
        {"progress second", 1},
        {"title third", 2},
        {"then the title's save", 4},
        {"target frame rate", 60},
        {"gauge capacity", 200},
        {"spawning enabled", kDirectorTrue},
        {"unlocked stages", 1},
        {"character look", 1},
    };
    ExpectDirectorFixtureCases("StageFixtures", "StartUp", cases);
}

// One press acts on one thing. With options and dialog both open, the options close and the dialog
// stays. A notice has a single button, so the key confirms it (action 6). A question is cancelled
// instead, and cancelling action 5 goes on to begin stage 3. The last rows guard against other
// keys, and against the options opening when the key closes the stage select.
TEST(StageDirectorTest, BackKeyClosesTheTopmostPanelEitherHomeMenuOrOpensTheOptions)
{
    // Per row: options, upgrade list and dialog open after the key; confirmed, cancelled and
    // begun stage (-1 for none).
    const FixtureCase cases[] = {
        {"nothing: options", 1},
        {"nothing: upgrades", 0},
        {"nothing: dialog", 0},
        {"nothing: confirmed", -1},
        {"nothing: cancelled", -1},
        {"nothing: begun", -1},
        {"options: options", 0},
        {"options: upgrades", 0},
        {"options: dialog", 0},
        {"options: confirmed", -1},
        {"options: cancelled", -1},
        {"options: begun", -1},
        {"both: options", 0},
        {"both: upgrades", 0},
        {"both: dialog stays", 1},
        {"both: confirmed", -1},
        {"both: cancelled", -1},
        {"both: begun", -1},
        {"upgrades: options", 0},
        {"upgrades: upgrades", 0},
        {"upgrades: dialog", 0},
        {"upgrades: confirmed", -1},
        {"upgrades: cancelled", -1},
        {"upgrades: begun", -1},
        {"notice: options", 0},
        {"notice: upgrades", 0},
        {"notice: dialog", 0},
        {"notice: confirmed 6", 6},
        {"notice: cancelled", -1},
        {"notice: begun", -1},
        {"question: options", 0},
        {"question: upgrades", 0},
        {"question: dialog", 0},
        {"question: confirmed", -1},
        {"question: cancelled 5", 5},
        {"question: begins stage 3", 3},
        {"another key: options stay closed", 0},
        {"stage select: options stay closed", 0},
        {"stage select: closed", 0},
    };
    ExpectDirectorFixtureCases("StageFixtures", "BackKey", cases);
}

// The stage changes under the cover, so the wave still reads 30 there. A resumed stage keeps that
// wave, while a fresh start of the same stage sets its first wave, 25.
TEST(StageDirectorTest, StageStartSetsTheFirstWaveUnlessResumed)
{
    const FixtureCase cases[] = {
        {"resumed: wave kept", 30},
        {"stage", 2},
        {"state preparing", 0},
        {"camera root at the battle", 0},
        {"under the cover: unchanged", 30},
        {"fresh: wave 25", 25},
        {"wave record found", 0},
        {"status wave", 25},
        {"status title mode", 0},
        {"skill bar shown", 1},
        {"uncovered", 0},
    };
    ExpectDirectorFixtureCases("StageFixtures", "BeginStage", cases);
}

// Probes lie 0.05 s, three frames, to either side of most events. The first monster comes at 1 s,
// four more follow by 1.85 s, and the chain adds the sixth at 4 s. At 90 s one extra monster
// comes, the elite, and at 120 s the wave goes from 2 to 3 with its record.
TEST(StageDirectorTest, BattleStartSpawnsFiveThenChainsThenAddsTheEliteAndTheWave)
{
    const FixtureCase cases[] = {
        {"0.95 s", 0},
        {"1.05 s", 1},
        {"1.85 s", 5},
        {"3.95 s", 5},
        {"4.05 s: chained", 6},
        {"89.95 s", 0},
        {"90.15 s: extra", 1},
        {"elites", 1},
        {"119.85 s: wave", 2},
        {"120.05 s: wave", 3},
        {"its record", kDirectorTrue},
    };
    ExpectDirectorFixtureCases("StageFixtures", "BattleStart", cases);
}

// The delay grows with the crowd: 0 to 0.4 s with 5 alive, 1.8 to 2.2 s with 26, one short of the
// number that loses. The "low end" and "high end" rows check that draws come close to both limits,
// so a fixed delay inside the range would fail.
TEST(StageDirectorTest, ChainDelaysFollowTheMonstersAliveAndReachBothEnds)
{
    const FixtureCase cases[] = {
        {"5: min", 0},    {"5: max", 0.4},  {"5: low end", 1},  {"5: high end", 1},
        {"10: min", 0.4}, {"10: max", 1},   {"10: low end", 1}, {"10: high end", 1},
        {"15: min", 1.3}, {"15: max", 1.7}, {"15: low end", 1}, {"15: high end", 1},
        {"26: min", 1.8}, {"26: max", 2.2}, {"26: low end", 1}, {"26: high end", 1},
    };
    ExpectDirectorFixtureCases("StageFixtures", "ChainDelays", cases);
}

// Reaching 27 by an unchained spawn changes nothing; the limit is tested when the chain spawns.
// The loss sets the time scale to 0 and opens a notice (mode 1) with action 6, the one the back
// key confirms. The last rows show that no routine goes on adding monsters or waves behind it.
TEST(StageDirectorTest, TwentySevenAliveLosesOnlyAtAChainedSpawn)
{
    const FixtureCase cases[] = {
        {"unchained: alive", 27},
        {"unchained: time scale", 1},
        {"unchained: no dialog", 0},
        {"chained: alive", 27},
        {"chained: time scale", 0},
        {"chained: dialog", 1},
        {"loss text", 1},
        {"action", 6},
        {"mode", 1},
        {"routines stopped: alive", 27},
        {"routines stopped: wave", 2},
    };
    ExpectDirectorFixtureCases("StageFixtures", "Loss", cases);
}

// With slot 0 alone in use no other kind may appear, so the draw has to end at the last used slot
// and not run over all four.
TEST(StageDirectorTest, KindsFollowTheLastUsedSlot)
{
    const FixtureCase cases[] = {{"slot 0 only: other kinds", 0}, {"slot 3 at 0.625", 1}};
    ExpectDirectorFixtureCases("StageFixtures", "Kinds", cases);
}

// Spawning stops at wave 8, but the boss waits until the last ordinary monster is gone. It is kind
// 4, following the pooled kinds 0 to 3, and counts as an elite.
TEST(StageDirectorTest, TheEighthWaveBringsTheBossOnceTheFieldIsEmpty)
{
    const FixtureCase cases[] = {
        {"wave 8", 8},
        {"no boss yet", 1},
        {"spawning stopped", 0},
        {"waits for the field", 1},
        {"boss kind", 4},
        {"alive", 1},
        {"elite", 1},
    };
    ExpectDirectorFixtureCases("StageFixtures", "BossWave", cases);
}

// A single hit takes the boss from a share of 0.9 to 0.05 and passes all three thresholds at once.
// Each burst must still run, and once: 1 boss + 3 * 10 minions = 31, and the number stays there.
TEST(StageDirectorTest, OneHitFromPointNineToPointZeroFiveRunsAllThreeBursts)
{
    const FixtureCase cases[] = {
        {"share", 0.9}, {"alive", 1}, {"thirty minions", 31}, {"no more", 31}, {"boss kept", 1},
    };
    ExpectDirectorFixtureCases("StageFixtures", "MinionBursts", cases);
}

// Seven rows for each of three cleared stages. Clearing the latest one raises the unlocked count
// to 2; the last stage leaves it at 9, as there is no next one, and an earlier stage leaves it at
// 3. In each case stage and wave return to 0 and the state goes from 1 to 2.
TEST(StageDirectorTest, StageClearUnlocksOnlyTheNextStageAfterTheLatest)
{
    const FixtureCase cases[] = {
        {"latest: state before", 1},
        {"latest: wave 25 before", 25},
        {"latest: unlocked", 2},
        {"latest: stage", 0},
        {"latest: wave", 0},
        {"latest: state", 2},
        {"latest: wave 25 spawned", 1},
        {"last: state before", 1},
        {"last: wave 25 before", 25},
        {"last: unlocked", 9},
        {"last: stage", 0},
        {"last: wave", 0},
        {"last: state", 2},
        {"last: wave 25 spawned", 1},
        {"earlier: state before", 1},
        {"earlier: wave 25 before", 25},
        {"earlier: unlocked", 3},
        {"earlier: stage", 0},
        {"earlier: wave", 0},
        {"earlier: state", 2},
        {"earlier: wave 25 spawned", 1},
    };
    ExpectDirectorFixtureCases("StageFixtures", "StageClear", cases);
}

// Two spawns in the same missing wave log one error, not one per monster, and another missing wave
// logs its own. The monsters get 1 hit point and no reward, so the battle can go on, while kinds
// and elites are taken from the last record in the table.
TEST(StageDirectorTest, SpawnsPastTheWaveTableLogOnceAndReuseTheLastRecord)
{
    const FixtureCase cases[] = {
        {"alive", 2},
        {"one error", 1},
        {"stand-in hit points", 1},
        {"stand-in reward", 0},
        {"extra spawn: alive", 3},
        {"a new missing wave: error", 2},
        {"elite of the last record's slot 3", 1},
    };
    ExpectDirectorFixtureCases("StageFixtures", "MissingWave", cases);
}

// The sound and text rows are running totals: the text appears each time, the coin needs a clip
// and sound that is not muted. The pools start with ten, so the eleventh simultaneous text or
// strike must add an object and not take one still on show.
TEST(StageDirectorTest, GoldGainsGrowTheirPoolAndPlayACoinOnlyWhenThereIsOne)
{
    const FixtureCase cases[] = {
        {"no clips: no sound", 0}, {"no clips: text", 1}, {"a clip: sound", 1}, {"a clip: text", 2},
        {"muted: no sound", 1},    {"muted: text", 3},    {"pool grown", 11},   {"all shown", 11},
        {"strike pool grown", 11}, {"strikes shown", 11},
    };
    ExpectDirectorFixtureCases("StageFixtures", "GoldGain", cases);
}

// Running totals again: coming back to the front saves nothing, going to the background saves once
// and quitting once more.
TEST(StageDirectorTest, ProgressIsSavedOnQuitAndOnGoingToTheBackground)
{
    const FixtureCase cases[] = {
        {"back to the front: nothing", 0},
        {"to the background: saved", 1},
        {"quit: saved", 2},
        {"only saves", kDirectorTrue},
    };
    ExpectDirectorFixtureCases("StageFixtures", "SaveHooks", cases);
}

// The gauge gains 1 a second, from 199.5 to 200.5, and may pass the capacity of 200; the skill bar
// limits the fill it shows, not the stored charge. Without a recent touch it stands still even at
// full combo.
TEST(StageDirectorTest, SkillGaugeChargesOnlyAtAFullComboWithRecentTouchesAndIsNotClamped)
{
    const FixtureCase cases[] = {
        {"combo short of full", 199.5}, {"full combo: one second", 200.5}, {"bar shown", 200.5},
        {"no recent touch", 200.5},     {"window: one left", 1},           {"window: none", 0},
    };
    ExpectDirectorFixtureCases("StageFixtures", "SkillGauge", cases);
}

// Movement has to exceed 5 px for a hit test: 5.0 gives none, 5.1 does. Counting is separate, so
// small moves and touches over a widget still count as activity, but a stationary touch does not.
// Counted touches remain 0.15 s later and have expired by 0.4 s.
TEST(StageDirectorTest, TouchesHitTestByPhaseAndMovementAndCountWithinTheirWindowUnlessPaused)
{
    const FixtureCase cases[] = {
        {"began: hit test", 1},
        {"began: activity", 1},
        {"moved 5.0 px: no hit test", 0},
        {"moved 5.0 px: counted", 1},
        {"moved 5.1 px: hit test", 1},
        {"moved 5.1 px: counted", 1},
        {"over a widget: no hit", 0},
        {"over a widget: counted", 1},
        {"stationary: nothing", 0},
        {"stationary: not counted", 0},
        {"first frame", 1},
        {"second frame", 2},
        {"third frame", 2},
        {"0.15 s later", 2},
        {"0.4 s later", 0},
        {"paused: no hit test", 0},
        {"paused: not counted", 0},
    };
    ExpectDirectorFixtureCases("StageFixtures", "Touches", cases);
}

// Wave 208 = 26 * 8 is a boss wave past the table. Monsters that escape without being killed must
// still leave the field empty, and a missing record must not stop the flow, or the boss would not
// come and the stage could not end.
TEST(StageDirectorTest, EscapingMonstersAndMissingWavesStillLeadToTheBoss)
{
    const FixtureCase cases[] = {
        {"wave 208", 208},
        {"spawning stopped", 0},
        {"boss on the field", kDirectorTrue},
        {"missing wave logged", 1},
    };
    ExpectDirectorFixtureCases("StageFixtures", "SoftLock", cases);
}
