// The interface director: the UI root and its backdrop, the layers and screens, the screen
// cover; and the opening screen over it.

#include <gtest/gtest.h>

#include "Scripts/Game/Tests/Director/DirectorTesting.h"

namespace
{
// Three rows per screen size, one for each axis of the scale. The reference is 1024/600 = 1.70667.
// A wider screen stretches x: 1136/640 = 1.775, and 1.775 / 1.70667 = 1.04004. A narrower one
// stretches y: 1.70667 / 1.5 = 1.13778 for 960x640. At the reference size the scale of 0.5 set
// beforehand has to survive, which shows that nothing is written.
TEST(InterfaceDirectorTest, BackdropStretchesAlongTheWiderAxisOnly)
{
    const FixtureCase cases[] = {
        {"1024x600 untouched", 0.5},
        {"", 0.5},
        {"", 1},
        {"1136x640", 1.04004},
        {"", 1},
        {"", 1},
        {"960x640", 1},
        {"", 1.13778},
        {"", 1},
        {"1024x768", 1},
        {"", 1.28},
        {"", 1},
    };
    ExpectDirectorFixtureCases("DirectorFixtures", "BackdropFit", cases);
}

// GetCoverAlpha answers 1 while the cover is inactive, though the cover's own alpha is 0, so
// callers can't take it as a sign that the screen is covered; IsCoverActive tells that. The pop-up
// layer takes the root's layer 5, not the screen layer's 8.
TEST(InterfaceDirectorTest, InitializeBuildsTheLayersAndTheSevenScreensWithTheCoverOff)
{
    const FixtureCase cases[] = {
        {"one screen layer", 1},
        {"layer 8", 8},
        {"under the root", kDirectorTrue},
        {"popup depth", 5},
        {"top depth", 50},
        {"popup layer takes the root's layer", 5},
        {"seven screens", 7},
        {"all in the screen layer", 7},
        {"cover inactive", 0},
        {"cover alpha", 0},
        {"GetCoverAlpha while inactive", 1},
        {"IsCoverActive", 0},
        {"IsBackdropActive", kDirectorTrue},
    };
    ExpectDirectorFixtureCases("DirectorFixtures", "AfterInitialize", cases);
}

// Every screen gets a new instance ID, so a reference kept from before the second load points to a
// destroyed screen.
TEST(InterfaceDirectorTest, SecondLoadPartsRecreatesEveryScreenInOneNewLayer)
{
    const FixtureCase cases[] = {
        {"seven new instance IDs", 7},
        {"one screen layer", 1},
        {"old layer destroyed", kDirectorTrue},
        {"last screen in the new layer", kDirectorTrue},
    };
    ExpectDirectorFixtureCases("DirectorFixtures", "SecondLoadParts", cases);
}

// The pop-ups wake with the other screens, so that the screens that open them find them
// through their instances, and then wait hidden, after the start-up and after a rebuild alike.
TEST(InterfaceDirectorTest, ThePopUpsWakeThenWaitHidden)
{
    // The same five rows after start-up and after a rebuild. The HUD is the control: it stays
    // shown, so the pop-ups are hidden by choice and not because the whole layer is off.
    const FixtureCase cases[] = {
        {"start-up: options shown", 0},
        {"start-up: dialog shown", 0},
        {"start-up: options instance", kDirectorTrue},
        {"start-up: dialog instance", kDirectorTrue},
        {"start-up: HUD shown", kDirectorTrue},
        {"rebuilt: options shown", 0},
        {"rebuilt: dialog shown", 0},
        {"rebuilt: options instance", kDirectorTrue},
        {"rebuilt: dialog instance", kDirectorTrue},
        {"rebuilt: HUD shown", kDirectorTrue},
    };
    ExpectDirectorFixtureCases("DirectorFixtures", "PopupsWaitHidden", cases);
}

// Without the UI prefab nothing is built. One missing screen prefab costs just that screen, and
// the other six are still made.
TEST(InterfaceDirectorTest, MissingPrefabsLeaveTheirReferencesNull)
{
    const FixtureCase cases[] = {
        {"no UI prefab: no root", kDirectorTrue},
        {"no layers", kDirectorTrue},
        {"no screens", 0},
        {"no options prefab: that one null", kDirectorTrue},
        {"the other six", 6},
    };
    ExpectDirectorFixtureCases("DirectorFixtures", "MissingPrefabs", cases);
}

// Two setups: first neither cover nor backdrop exists, then the prefab's cover is inactive and so
// is not found, while the backdrop is. The error counts are running totals, so "and no further
// error" is still 1. The unnamed rows repeat the routine, alpha and active checks for the second
// setup.
TEST(InterfaceDirectorTest, WithoutACoverRectTheCoverOperationsEndAtOnce)
{
    const FixtureCase cases[] = {
        {"one error naming the cover", 1},
        {"one naming the backdrop", 1},
        {"no cover", kDirectorTrue},
        {"cover routine ends at once", 0},
        {"uncover routine ends at once", 0},
        {"GetCoverAlpha", 1},
        {"IsCoverActive", 0},
        {"IsBackdropActive without one", 0},
        {"start cover and uncover: no throw", 1},
        {"and no further error", 1},
        {"inactive cover in the prefab: one error", 1},
        {"backdrop found: none", 0},
        {"cover not found", kDirectorTrue},
        {"", 0},
        {"", 0},
        {"", 1},
        {"", 0},
        {"backdrop found", kDirectorTrue},
    };
    ExpectDirectorFixtureCases("DirectorFixtures", "MissingCover", cases);
}

// At 10 frames per second a step is 0.8 * 0.1 = 0.08. The first step comes with the start itself,
// so five frames later the alpha is 6 * 0.08 = 0.48. Opaque takes 1 / 0.08 = 12.5, hence 13 steps,
// the last one cut to 1.
TEST(InterfaceDirectorTest, CoverRisesAtPointEightASecondToOpaque)
{
    const FixtureCase cases[] = {
        {"inactive", 1},       {"just started", 0.08},     {"one frame", 0.16},
        {"five frames", 0.48}, {"steps to opaque", 13},    {"cover active", kDirectorTrue},
        {"stays opaque", 1},   {"uncovered: inactive", 0}, {"alpha 0", 0},
    };
    ExpectDirectorFixtureCases("DirectorFixtures", "Cover", cases);
}

// Steps of 0.04 here mean frames of 0.05 s. The cover goes on from the 0.4 the uncover had
// reached; starting again from 0 would make the screen flash.
TEST(InterfaceDirectorTest, StartCoverDuringAnUncoverRisesFromItsAlphaAndTimeScaleZeroHoldsIt)
{
    const FixtureCase cases[] = {
        {"uncover at", 0.4},    {"cover started", 0.44}, {"two frames", 0.52},
        {"time scale 0", 0.52}, {"time scale 1", 0.56},
    };
    ExpectDirectorFixtureCases("DirectorFixtures", "CoverDuringUncover", cases);
}

// Two routines moving the same alpha in opposite directions could run for ever, so the older one
// has to end when the later one starts.
TEST(InterfaceDirectorTest, ACoverRunElsewhereGivesWayToALaterUncover)
{
    const FixtureCase cases[] = {
        {"the cover routine ended", kDirectorTrue},
        {"uncovered", 0},
        {"alpha", 0},
    };
    ExpectDirectorFixtureCases("DirectorFixtures", "CoverAndUncoverTogether", cases);
}

// StartCover may stop the fades but not every routine, or the delayed activation would be lost.
TEST(InterfaceDirectorTest, StartCoverKeepsAPendingTimedActivation)
{
    const FixtureCase cases[] = {
        {"before the delay", 0},
        {"after it", kDirectorTrue},
    };
    ExpectDirectorFixtureCases("DirectorFixtures", "ActivateAfterCover", cases);
}

// The routine count goes from 1 to 2 when the uncover follows, so the second tap added neither a
// sound nor a cover. The opening screen goes while the cover hides it.
TEST(OpeningScreenTest, TwoQuickTapsPlayOneSoundAndCoverOnce)
{
    const FixtureCase cases[] = {
        {"one sound", 1},        {"one cover routine", 1},
        {"taps ignored", 0},     {"covered: screen gone", 0},
        {"then the uncover", 2}, {"cover still fading", kDirectorTrue},
        {"uncovered", 0},
    };
    ExpectDirectorFixtureCases("OpeningFixtures", "TwoQuickTaps", cases);
}

TEST(OpeningScreenTest, TitlePopsTo1Point2ThenPoint8ThenSettlesAt1)
{
    const FixtureCase cases[] = {
        {"peak", 1.2},
        {"at 0.8 s", kDirectorTrue},
        {"low", 0.8},
        {"at 1.2 s", kDirectorTrue},
        {"settled at 1.4 s", kDirectorTrue},
        {"y follows", 1},
    };
    ExpectDirectorFixtureCases("OpeningFixtures", "Pop", cases);
}

// Six steps of 0.15 give 0.9 and the seventh is cut from 1.05 to 1. After a second at full alpha
// the fade begins again at its first step.
TEST(OpeningScreenTest, PromptFadesInHoldsThenStartsAgain)
{
    const FixtureCase cases[] = {
        {"first frame", 0.15},
        {"five more", 0.9},
        {"opaque", 1},
        {"held 0.9 s later", 1},
        {"again from 0 after 1 s", 0.15},
    };
    ExpectDirectorFixtureCases("OpeningFixtures", "Prompt", cases);
}
// A tap still switches the cover on, but its alpha stays 0, so the opening screen is not taken
// away until time runs again.
TEST(OpeningScreenTest, NothingAdvancesAtTimeScaleZero)
{
    const FixtureCase cases[] = {
        {"prompt holds", 0.15},
        {"pop holds", 0.15},
        {"tapped: cover on", kDirectorTrue},
        {"but clear", 0},
        {"screen stays", kDirectorTrue},
    };
    ExpectDirectorFixtureCases("OpeningFixtures", "FrozenAtTimeScaleZero", cases);
}
} // namespace
