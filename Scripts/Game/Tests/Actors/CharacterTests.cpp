// The character unit: the hit bonus, the two skills and the trigger radius, the ends of its
// battle animations, its sounds from animation events, skill B's burst, walking and the
// overlay flip books.

#include <gtest/gtest.h>

#include "Scripts/Game/Tests/Actors/ActorTesting.h"

namespace
{
// The rows pin the step edges: combo 150 still earns 0.1 and 150.5 already earns 0.3, so the
// boundary belongs to the lower step. With a base of 10, a bonus of 0.1 gives 10 + 10 x 0.1 = 11.
TEST(CharacterUnitTest, TheComboAndSkillABonusSetTheDamageAndHighlight)
{
    // Per combo: the bonus, the highlight and the damage base + base x bonus.
    const FixtureCase cases[] = {
        {"combo 0: no bonus", 0},
        {"no highlight", 0},
        {"damage 10", kActorTrue},
        {"combo 150", 0.1},
        {"highlighted", kActorTrue},
        {"damage", kActorTrue},
        {"combo 150.5", 0.3},
        {"highlighted", kActorTrue},
        {"damage", kActorTrue},
        {"combo 226", 0.8},
        {"highlighted", kActorTrue},
        {"damage", kActorTrue},
        {"skill A, attack factor 1.5", 0.5},
        {"highlighted", kActorTrue},
        {"skill A, attack factor 1", 0},
        {"not highlighted", 0},
    };
    ExpectActorFixtureCases("CharacterFixtures", "HitBonus", cases);
}

TEST(CharacterUnitTest, OnlyWalkingMonstersAreHitAndOnlyInBattle)
{
    // The first four situations refuse the hit and the fifth accepts it. The last row is a count,
    // so a text shown for the scenery would make it 2.
    const FixtureCase cases[] = {
        {"preparing", 0},
        {"battle over", 0},
        {"knocked back", 0},
        {"dying", 0},
        {"walking in battle", kActorTrue},
        {"one text, none for scenery", 1},
    };
    ExpectActorFixtureCases("CharacterFixtures", "HitOnlyWalkersInBattle", cases);
}

TEST(CharacterUnitTest, SkillAWidensTheTriggerUntilItEndsAndSkillBEndsItFirst)
{
    // The radius goes from 230 to 400 and back. When skill B starts over skill A, the order
    // matters: 230 is restored before B plays, so B does not inherit the wide trigger.
    const FixtureCase cases[] = {
        {"one radius", 1},
        {"400", 400},
        {"back to 230", 230},
        {"overlay B emptied", kActorTrue},
        {"over skill A: two radii", 2},
        {"230 first", 230},
        {"then skill B plays", kActorTrue},
    };
    ExpectActorFixtureCases("CharacterFixtures", "Skills", cases);
}

TEST(CharacterUnitTest, IntroAndEndReportToTheDirector)
{
    // The three coordinates are the place where the end leaves the character, (2000, -150, 0).
    const FixtureCase cases[] = {
        {"intro playing", 0},
        {"intro ended: state 1 once", 1},
        {"cut short: at once", 2},
        {"end: x", 2000},
        {"y", -150},
        {"z", 0},
        {"return to title once", 1},
    };
    ExpectActorFixtureCases("CharacterFixtures", "BattleStartAndEnd", cases);
}

TEST(CharacterUnitTest, StepAndCueAreSilentWhileTrackOnePlays)
{
    // A rebuilt skeleton must drop the remembered track 1, or the character would stay silent for
    // good. The final 2 is one step sound plus one cue sound.
    const FixtureCase cases[] = {
        {"track 1 busy: no sound", 0},
        {"rebuilt skeleton forgets track 1", kActorTrue},
        {"step and cue sound", 2},
    };
    ExpectActorFixtureCases("CharacterFixtures", "StepAndCue", cases);
}

TEST(CharacterUnitTest, TheBurstPlacesSevenStrikesLeftToRight)
{
    // Strictly increasing x also rules out two strikes at the same place.
    const FixtureCase cases[] = {
        {"seven active", 7},
        {"x strictly increasing", kActorTrue},
        {"depth from height", kActorTrue},
        {"from about -200", kActorTrue},
        {"pool of at least seven", 7},
    };
    ExpectActorFixtureCases("CharacterFixtures", "Burst", cases);
}

TEST(CharacterUnitTest, WalkLeftStopsExactlyAtItsEnd)
{
    // At 350 units per second a frame covers about 5.83, so ten frames from 1700 leave about
    // 1641.67 and an eleventh full step would pass 1640. The exact 1640 therefore needs the last
    // step cut short.
    const FixtureCase cases[] = {
        {"from 1700: walking", kActorTrue},
        {"350 u/s", kActorTrue},
        {"ends at 1640", 1640},
        {"on idle", kActorTrue},
        {"from 1640: facing left", -1},
        {"animation unchanged", kActorTrue},
    };
    ExpectActorFixtureCases("CharacterFixtures", "WalkLeft", cases);
}

TEST(CharacterUnitTest, WithoutASkeletonOneErrorIsLoggedAndNothingThrows)
{
    // A missing animation state and a missing skeleton are separate cases, and one error is
    // expected for each.
    const FixtureCase cases[] = {
        {"no animation state: one error", 1},
        {"no animation state: nothing played", kActorTrue},
        {"no skeleton: one error", 1},
        {"no skeleton: nothing played", kActorTrue},
    };
    ExpectActorFixtureCases("CharacterFixtures", "MissingSkeleton", cases);
}

TEST(CharacterUnitTest, OverlayFramesFollowTheClipPhase)
{
    // Rounding down, phase 0.55 of ten frames is 5.5, so frame 5. A zero clip length or a phase
    // that is not finite cannot give an index, so both fall back to frame 0.
    const FixtureCase cases[] = {
        {"run at 0.55: frame 5", kActorTrue},     {"no clip length: frame 0", kActorTrue},
        {"no finite phase: frame 0", kActorTrue}, {"short sheet: modulo", kActorTrue},
        {"empty sheet: none", kActorTrue},        {"not running: none", kActorTrue},
    };
    ExpectActorFixtureCases("CharacterFixtures", "Overlays", cases);
}
} // namespace
