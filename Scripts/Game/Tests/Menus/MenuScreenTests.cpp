// The home screen's menus: the stage select (locks, taps, highlight, entry names), the upgrade
// list (labels, buy buttons, fill bars, buying) and the two home buttons; and the scroll reset.

#include <gtest/gtest.h>

#include "Scripts/Game/Tests/Menus/MenuTesting.h"

namespace
{
constexpr double kTrue = kMenuTrue;

// Stages 1 to 3 are open and 4 to 9 locked. The two sounds, with a selection of 0 and a started
// stage of -1, show that the taps were heard but had no other effect.
TEST(StageSelectPanelTest, StagesBeyondTheUnlockedCountAreLockedAndATapThereOnlySounds)
{
    const FixtureCase cases[] = {
        {"entry 1 unlocked", 0},
        {"2", 0},
        {"3", 0},
        {"4 locked", kTrue},
        {"5", kTrue},
        {"6", kTrue},
        {"7", kTrue},
        {"8", kTrue},
        {"9", kTrue},
        {"two sounds", 2},
        {"nothing selected", 0},
        {"no stage", -1},
        {"menu stays", kTrue},
    };
    ExpectMenuFixtureCases("MenuFixtures", "LockedStages", cases);
}

TEST(StageSelectPanelTest, ASecondTapStartsTheStageOrOffersTheRestartOfTheCurrentOne)
{
    // Labels such as "menu inactive" occur twice, so it is the order of the cases that ties them
    // to the fixture's results. Stage 2 starts on its second tap with resume false, while the
    // current stage starts nothing (-1) and opens the dialog with action 5 and mode 0. Four taps
    // give four sounds, whichever way they end.
    const FixtureCase cases[] = {
        {"first tap starts nothing", -1},
        {"second tap: BeginStage(2", 2},
        {"resume false)", 0},
        {"menu inactive", 0},
        {"no dialog", 0},
        {"reopened menu has no selection", 0},
        {"current stage: no start", -1},
        {"dialog active", kTrue},
        {"restart action", 5},
        {"mode 0", 0},
        {"menu inactive", 0},
        {"a sound per tap", 4},
    };
    ExpectMenuFixtureCases("MenuFixtures", "SecondTap", cases);
}

// Highlight and selection are separate values, so both are checked: each is 3 after the move and 0
// after reopening.
TEST(StageSelectPanelTest, TheHighlightMovesToTheLastTappedEntryAndReopeningClearsIt)
{
    const FixtureCase cases[] = {
        {"none at first", 0}, {"entry 2", 2},           {"moved to 3", 3},
        {"selected 3", 3},    {"cleared on reopen", 0}, {"selection reset", 0},
    };
    ExpectMenuFixtureCases("MenuFixtures", "HighlightMoves", cases);
}

// Two entries are bound, as stages 2 and 7. An entry that was skipped still sounds when tapped,
// but the selection stays 0.
TEST(StageSelectPanelTest, EntriesWithoutAStageNumberFromOneToNineAreSkippedWithOneWarning)
{
    const FixtureCase cases[] = {
        {"one warning", 1},
        {"naming the menu", 1},
        {"and the entry", 1},
        {"two entries bound", 2},
        {"stage 2", kTrue},
        {"stage 7", kTrue},
        {"a skipped entry tapped: nothing selected", 0},
        {"only the sound", 1},
    };
    ExpectMenuFixtureCases("MenuFixtures", "BadEntryNames", cases);
}

// Gold equal to the price enables a button and one less disables it. At one below the character's
// price the skill at 300 is disabled too, while touch at 200 stays enabled. Level limits count as
// well: skill is disabled at 25 while touch at 24 can still be bought. The fill shown at 25 is
// held to 1, although the raw value is above it.
TEST(UpgradeListPanelTest, LabelsAndBuyButtonsFollowLevelsPricesAndGold)
{
    const FixtureCase cases[] = {
        {"level 98: prefix 98", kTrue},
        {"next: prefix 99", kTrue},
        {"character enabled", kTrue},
        {"its price", kTrue},
        {"level 99: maximum text", kTrue},
        {"next: maximum text", kTrue},
        {"character disabled", 0},
        {"gold = price: character", kTrue},
        {"skill", kTrue},
        {"touch", kTrue},
        {"gold = price - 1: character", 0},
        {"skill (300) still", 0},
        {"touch (200) still", kTrue},
        {"skill at 25 disabled: character", kTrue},
        {"skill", 0},
        {"touch at 24", kTrue},
        {"missing record at the gold cap: character", 0},
        {"skill at maximum", 0},
        {"touch", 0},
        {"skill fill at 25 shown full", 1},
        {"touch fill at 24", 0.96284},
    };
    ExpectMenuFixtureCases("MenuFixtures", "UpgradeRows", cases);
}

// A level adds 0.03716 and a completed group of five adds 0.01775 more. Level 5 gives 0.1858 +
// 0.01775 = 0.20355, and level 24, with four groups, 0.89184 + 0.071 = 0.96284. Level 25 comes to
// 1.01775, so this function doesn't clamp and the bar has to.
TEST(UpgradeListPanelTest, LevelFillAddsABonusEveryFifthLevel)
{
    const FixtureCase cases[] = {
        {"0", 0}, {"1", 0.03716}, {"5", 0.20355}, {"24", 0.96284}, {"25 above full", 1.01775},
    };
    ExpectMenuFixtureCases("MenuFixtures", "LevelFills", cases);
}

// Exactly 1 gold is still refused, and silently: the three sounds belong to the three presses that
// opened the dialog. The action number tells the purchases apart: 2 character, 3 skill, 4 touch.
TEST(UpgradeListPanelTest, BuyingAsksTheDialogOnlyAboveOneGold)
{
    const FixtureCase cases[] = {
        {"1 gold: no sound", 0}, {"no dialog", 0},    {"character action", 2},  {"mode 0", 0},
        {"skill action", 3},     {"touch action", 4}, {"dialog active", kTrue}, {"three sounds", 3},
    };
    ExpectMenuFixtureCases("MenuFixtures", "BuyButtons", cases);
}

// Steps of 2.5 at 150 per second mean frames of 1/60 s, not the 10 frames per second that
// StartMenuRuntime sets. The size lags the button by one frame, both on press (still 100) and on
// release (still 110), and is held between 100 and 110.
TEST(HomeMenuButtonTest, SwellsWhileHeldAndShrinksBackAt150PerSecond)
{
    const FixtureCase cases[] = {
        {"held: first frame at rest", 100},
        {"102.5", 102.5},
        {"105", 105},
        {"107.5", 107.5},
        {"110", 110},
        {"clamped", 110},
        {"released: still held last frame", 110},
        {"107.5", 107.5},
        {"105", 105},
        {"102.5", 102.5},
        {"100", 100},
        {"clamped", 100},
        {"menu open: stays at rest", 100},
    };
    ExpectMenuFixtureCases("MenuFixtures", "HomeButtonPulse", cases);
}

// The later clicks must leave both routine counts at 1 and the sounds at 2, so a refused click is
// silent too.
TEST(HomeMenuButtonTest, AClickOpensItsRoutineOnlyWithNoMenuBackdropOrCoverUp)
{
    const FixtureCase cases[] = {
        {"title routine", 1},
        {"records routine", 1},
        {"two sounds", 2},
        {"cover, backdrop, menu: no more", 1},
        {"", 1},
        {"no more sounds", 2},
    };
    ExpectMenuFixtureCases("MenuFixtures", "HomeButtonClicks", cases);
}

// The middle case looks while the reset is under way and the last one afterwards, so a temporary
// restriction left in place would show.
TEST(GameUiToolsTest, ResetScrollMovesOnlyHorizontallyAndKeepsTheMovement)
{
    const FixtureCase cases[] = {
        {"both passes", 2},
        {"horizontal only meanwhile", 0},
        {"movement kept", 2},
    };
    ExpectMenuFixtureCases("MenuFixtures", "ResetScroll", cases);
}
} // namespace
