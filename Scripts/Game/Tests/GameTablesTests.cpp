// The balance tables: records by key, the line rules, one bad line per file, and numbers
// under a culture with a decimal comma.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/Game/Tests/GameTesting.h"

namespace
{

// In the order of TableFixtures.Records().
const FixtureCase kRecordCases[] = {
    {"character 2 power", 12},
    {"character 2 cost", 150},
    {"character 3 absent", kFixtureTrue},
    {"\" 7 , 12 ,3\" power", 12},
    {"\" 7 , 12 ,3\" cost", 3},
    {"cost 9999999999999 exact in 64 bits", kFixtureTrue},
    {"skill attack (field 1)", 1.5},
    {"skill factor (field 3)", 2.25},
    {"skill cost (field 2)", 700},
    {"touch factor (field 4)", 0.75},
    {"touch cost (field 5)", 900},
    {"wave 8 slot 0 hp", 5},
    {"wave 8 slot 0 reward", 1},
    {"wave 8 slot 1 hp", 0},
    {"wave 8 slot 1 reward", 0},
    {"wave 8 slot 2 hp", 5},
    {"wave 8 slot 2 reward", 2},
    {"wave 8 slot 3 hp", 1},
    {"wave 8 slot 3 reward", 3},
    {"wave 8 last used slot", 2},
    {"wave 9 slot 0 hp", 1},
    {"wave 9 slot 0 reward", 1},
    {"wave 9 slot 1 hp", 0},
    {"wave 9 slot 1 reward", 0},
    {"wave 9 slot 2 hp", 1},
    {"wave 9 slot 2 reward", 0},
    {"wave 9 slot 3 hp", 0},
    {"wave 9 slot 3 reward", 0},
    {"wave 9 last used slot", 0},
    {"GetSlot(2)", 5},
    {"GetSlot(4) raises", kFixtureTrue},
    {"GetSlot(-1) raises", kFixtureTrue},
    {"boss 1 hit points", 5000},
    {"boss 1 reward", 300},
    {"boss 2 absent", kFixtureTrue},
};

TEST(GameTablesTest, RecordsAreFoundByKeyWithTheirFields)
{
    // A fatal failure inside a helper only leaves that helper, so the macro is needed to end the
    // test when the runtime does not start. The capture is made after the start, which keeps
    // start-up messages out of the exact list compared below.
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    LogCapture capture;
    ExpectFixtureCases(kRecordCases,
                       reinterpret_cast<ScriptingArrayPtr>(CallGameFixture("TableFixtures", "Records")));
    // The fixture's keys skip levels: the first gap of each table is logged, the records kept.
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                   "Game table \"Tables/Character\" line 3: keys 3 to 6 are missing",
                                   "Game table \"Tables/SkillTouch\" line 1: keys 1 to 2 are missing",
                                   "Game table \"Tables/MonsterWave\" line 1: keys 1 to 7 are missing",
                               }));
}

// Refused values include ones that a plain number parser may accept, such as NaN, Infinity and
// negative hit points. The line number in each message is checked too, so a reader that loses
// count of lines fails even when it refuses the right record.
TEST(GameTablesTest, DamagedLinesAreRefusedByNumberAndGapsAndEmptyFilesLogged)
{
    const FixtureCase cases[] = {
        {"character 1 before the NUL", kFixtureTrue},
        {"character 2 (NUL) refused", kFixtureTrue},
        {"character 3 after it", kFixtureTrue},
        {"skill 1", kFixtureTrue},
        {"skill 2 (NaN) refused", kFixtureTrue},
        {"wave 1", kFixtureTrue},
        {"wave 2 (-5 hit points) refused", kFixtureTrue},
        {"key 0 refused", kFixtureTrue},
        {"Infinity refused", kFixtureTrue},
        {"wave 4 after a gap kept", kFixtureTrue},
        {"key -1 refused", kFixtureTrue},
        {"a byte that is not UTF-8 refused", kFixtureTrue},
    };
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    LogCapture capture;
    ExpectFixtureCases(cases,
                       reinterpret_cast<ScriptingArrayPtr>(CallGameFixture("TableFixtures", "Damage")));
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{
                  "Game table \"Tables/Character\" line 2: it holds a NUL byte",
                  "Game table \"Tables/SkillTouch\" line 2: field 1 \"NaN\" is not a number",
                  "Game table \"Tables/MonsterWave\" line 2: field 1 \"-5\" is negative",
                  "Game table \"Tables/Monster\" holds no records",
                  "Game table \"Tables/Character\" line 1: key 0 is below 1",
                  "Game table \"Tables/SkillTouch\" line 1: field 1 \"Infinity\" is not a number",
                  "Game table \"Tables/MonsterWave\" line 3: key -1 is below 1",
                  "Game table \"Tables/Monster\" line 1: it is not well-formed UTF-8",
                  "Game table \"Tables/Character\" line 1: field 1 \"-10\" is negative",
                  "Game table \"Tables/SkillTouch\" line 1: field 4 \"1e39\" is not a number",
                  "Game table \"Tables/MonsterWave\" line 1: field 8 \"-2\" is negative",
                  "Game table \"Tables/Monster\" line 2: key 2 is missing",
              }));
}

// Line breaks at the end, carriage returns and blank lines must neither count as damaged records
// nor leak into the last field of a line, where a stray carriage return would spoil the number.
TEST(GameTablesTest, TrailingBreaksCarriageReturnsAndBlankLinesReadAsAbsent)
{
    const FixtureCase cases[] = {
        {"character 1 power", 10}, {"character 2 cost", 150}, {"skill 1", kFixtureTrue},
        {"touch 1", kFixtureTrue}, {"boss 1 reward", 6},
    };
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    LogCapture capture;
    ExpectFixtureCases(cases,
                       reinterpret_cast<ScriptingArrayPtr>(CallGameFixture("TableFixtures", "LineBreaks")));
    // The wave file is one blank line: no records, which is logged.
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"Game table \"Tables/MonsterWave\" holds no records"});
}

// Reading stops at the bad line, so later records of that file are absent even when they are well
// formed, while the other files load as usual. For a duplicate key the first record wins:
// character 1 keeps its power of 10.
TEST(GameTablesTest, ABadLineEndsOnlyItsFileAndKeepsTheRecordsBeforeIt)
{
    const FixtureCase cases[] = {
        {"character 1 (first of the duplicate)", 10},
        {"character 2 after the duplicate", kFixtureTrue},
        {"skill 1", kFixtureTrue},
        {"touch 1", kFixtureTrue},
        {"skill 2 (\"1.5x\")", kFixtureTrue},
        {"skill 3 after it", kFixtureTrue},
        {"touch 3 after it", kFixtureTrue},
        {"wave 8", kFixtureTrue},
        {"wave 9 (8 fields)", kFixtureTrue},
        {"wave 10 after it", kFixtureTrue},
        {"no monster file", kFixtureTrue},
    };
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    LogCapture capture;
    ExpectFixtureCases(cases,
                       reinterpret_cast<ScriptingArrayPtr>(CallGameFixture("TableFixtures", "BadLines")));
    // A wave line holds 9 fields, the key and then hit points and reward for each of 4 slots (1 +
    // 4 x 2), so 8 fields are refused. Skill and touch share one line, which is why "1.5x" in a
    // skill field also costs the touch records after it. A missing file is reported without a line
    // number.
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{
                  "Game table \"Tables/Character\" line 2: key 1 appears twice",
                  "Game table \"Tables/SkillTouch\" line 2: field 1 \"1.5x\" is not a number",
                  "Game table \"Tables/MonsterWave\" line 2: 9 fields expected, 8 found",
                  "Game table \"Tables/Monster\" is missing or not a text asset",
              }));
}

// The counts match the limits that loading a saved game clamps to: level 99, skill and touch 25,
// wave 216. If a shipped table grows or shrinks, those limits have to move with it.
TEST(GameTablesTest, TheShippedTablesLoadWholeWithoutAnError)
{
    const FixtureCase cases[] = {
        {"character levels", 99}, {"skill levels", 25}, {"touch levels", 25}, {"waves", 216}, {"bosses", 27},
    };
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    LogCapture capture;
    ExpectFixtureCases(
        cases, reinterpret_cast<ScriptingArrayPtr>(CallGameFixture("TableFixtures", "ShippedTables")));
    // An empty log also proves that no key is missing, since a gap would be logged although the
    // records after it load. The messages are printed only when the check fails.
    EXPECT_TRUE(capture.Empty()) << testing::PrintToString(capture.Texts());
}

// The kinds table carries its own counts, so it can drift from the wave and boss tables without
// any of them failing to load. They must agree: 9 stages of 24 waves make 216 waves, and a boss
// every 8 waves makes 216 / 8 = 27 bosses.
TEST(GameTablesTest, TheShippedKindsTableAgreesWithTheWaveAndBossTables)
{
    // The boss is counted among the 5 kinds and comes last, so its index, counted from zero, is 4.
    const FixtureCase cases[] = {
        {"stages", 9},
        {"waves", 216},
        {"bosses", 27},
        {"kinds", 5},
        {"boss kind", 4},
        {"waves of a stage", 24},
        {"waves of a boss", 8},
        {"a wave record per wave", kFixtureTrue},
        {"a boss record per boss", kFixtureTrue},
        {"the boss's prefab", kFixtureTrue},
        {"the first kind's sound name", kFixtureTrue},
    };
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    LogCapture capture;
    ExpectFixtureCases(cases,
                       reinterpret_cast<ScriptingArrayPtr>(CallGameFixture("TableFixtures", "ShippedKinds")));
    EXPECT_TRUE(capture.Empty()) << testing::PrintToString(capture.Texts());
}

TEST(GameTablesTest, ADamagedKindsTableIsRefusedByLineAndAnIncompleteOneLogged)
{
    // Ten tables with four values each: kinds, stages, waves, bosses. The last three labels
    // repeat, so a row is told apart only by its position, and a new table needs all four rows in
    // the place where the fixture reads it.
    const FixtureCase cases[] = {
        {"kind after the boss: kinds", 2},
        {"stages", 3},
        {"waves", 24},
        {"bosses", 3},
        {"name twice: kinds", 1},
        {"stages", 3},
        {"waves", 24},
        {"bosses", 3},
        {"path in a name: kinds", 0},
        {"stages", 3},
        {"waves", 24},
        {"bosses", 3},
        {"count twice: kinds", 0},
        {"stages", 3},
        {"waves", 0},
        {"bosses", 0},
        {"zero count: kinds", 0},
        {"stages", 0},
        {"waves", 0},
        {"bosses", 0},
        {"unknown key: kinds", 0},
        {"stages", 0},
        {"waves", 0},
        {"bosses", 0},
        {"one field: kinds", 0},
        {"stages", 0},
        {"waves", 0},
        {"bosses", 0},
        {"no boss: kinds", 1},
        {"stages", 3},
        {"waves", 24},
        {"bosses", 3},
        {"no kinds: kinds", 0},
        {"stages", 3},
        {"waves", 24},
        {"bosses", 3},
        {"line ends: kinds", 2},
        {"stages", 3},
        {"waves", 24},
        {"bosses", 3},
    };
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    LogCapture capture;
    ExpectFixtureCases(cases,
                       reinterpret_cast<ScriptingArrayPtr>(CallGameFixture("TableFixtures", "KindsDamage")));
    const std::string incomplete =
        "Game table \"Tables/Kinds\" is incomplete: the three counts, a kind and the boss are needed";
    // Nine messages for ten tables: the one with unusual line ends loads cleanly. A table stopped
    // by a bad line is not also called incomplete, though it may lack the boss, so that message
    // appears only for the two tables that are well formed but lack a boss or any kind.
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{
                  "Game table \"Tables/Kinds\" line 6: a kind after the boss",
                  "Game table \"Tables/Kinds\" line 5: kind \"A\" appears twice",
                  "Game table \"Tables/Kinds\" line 4: kind \"../A\" is not 1 to 32 letters and digits",
                  "Game table \"Tables/Kinds\" line 2: \"stages\" is an unknown key or a count given twice",
                  "Game table \"Tables/Kinds\" line 1: field 1 \"0\" is below 1",
                  "Game table \"Tables/Kinds\" line 1: \"levels\" is an unknown key or a count given twice",
                  "Game table \"Tables/Kinds\" line 1: 2 fields expected, 1 found",
                  incomplete,
                  incomplete,
              }));
}

// Where the comma is the decimal sign, a parser that follows the current culture can take the
// point as a thousands separator and read 1.5 as 15. The tables must therefore parse independently
// of the player's regional settings.
TEST(GameTablesTest, NumbersReadWithAPointUnderACommaCulture)
{
    const FixtureCase cases[] = {{"attack", 1.5}, {"factor", 2.25}, {"touch", 0.75}};
    // Only the values are compared here; the log is not captured, so this test says nothing about
    // messages.
    ExpectGameFixtureCases("TableFixtures", "GermanCulture", cases);
}
} // namespace
