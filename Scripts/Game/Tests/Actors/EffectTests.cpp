// The strike effects' flip books, the damage number, the camera fitter and the frame counter.

#include <gtest/gtest.h>

#include "Scripts/Game/Tests/Actors/ActorTesting.h"

namespace
{
TEST(StrikeEffectTest, FlipBookShowsEachFrameForItsTimeThenSwitchesOffAndRestartsOnActivation)
{
    // The values beside frames 0 to 5 are start times in seconds, not indices: frame 3 starts at 3
    // x 0.05 = 0.15, and six frames end at 0.3. The later rows hold frame numbers again, and show
    // that activation starts over at 0 instead of resuming at 2.
    const FixtureCase cases[] = {
        {"shares the director's frames", kActorTrue},
        {"frame 0", 0},
        {"frame 1", 0.05},
        {"frame 2", 0.1},
        {"frame 3", 0.15},
        {"frame 4", 0.2},
        {"frame 5", 0.25},
        {"off at", 0.3},
        {"mid-way", 2},
        {"re-activated: frame 0", 0},
        {"then on", 1},
    };
    ExpectActorFixtureCases("EffectFixtures", "StrikeA", cases);
}

TEST(StrikeEffectTest, WithoutFramesTheEffectSwitchesOffAtOnce)
{
    const FixtureCase cases[] = {
        {"off on its first activation", 0},
        {"and on every later one", 0},
    };
    ExpectActorFixtureCases("EffectFixtures", "StrikeWithoutFrames", cases);
}

TEST(StrikeEffectTest, SkillStrikeStrikesFiveTimesAtItsWorldXAfterItsWait)
{
    // The frame time is written as a float because 0.1f widened to double is not the double 0.1.
    // Five strikes from 0.2 s, 0.1 s apart, put the last at 0.6 s after the wait, inside the 10 x
    // 0.1 = 1 s of frames.
    const FixtureCase cases[] = {
        {"0.1 s a frame", 0.1f},
        {"10 frames", 10},
        {"five strikes", 5},
        {"at the object's world x", kActorTrue},
        {"0.2 s after the wait, 0.1 s apart", kActorTrue},
        {"off at the end", 0},
    };
    ExpectActorFixtureCases("EffectFixtures", "StrikeC", cases);
}

TEST(DamageDigitsTest, ShowHidesLeadingZerosShiftsByTheDigitsAndClampsTheNumber)
{
    // Per number: digits shown, x shift from the point (local scale 2), the units sprite.
    const FixtureCase cases[] = {
        {"7", 1},
        {"", 15.2},
        {"", 7},
        {"12345", 5},
        {"", 87.2},
        {"", 5},
        {"0 shows nothing", 0},
        {"", -2.8},
        {"units kept", 5},
        {"-40 as 0", 0},
        {"", -2.8},
        {"", 5},
        {"123456 as 99999", 5},
        {"", 87.2},
        {"", 9},
        {"305: tens digit 0 shows", 0},
        {"highlight tint", 0.27},
        {"fading", kActorTrue},
        {"risen 125", kActorTrue},
        {"hidden stays hidden", 0},
        {"alpha 130/255", kActorTrue},
        {"tinted", 0.27},
        {"off below alpha 0", 0},
    };
    // The shifts fit 18 x digits - 2.8: one digit gives 15.2, five give 87.2 and none gives -2.8.
    // Zero hides the units digit but leaves its sprite, hence the 5 left over from 12345.
    ExpectActorFixtureCases("EffectFixtures", "DamageNumber", cases);
}

TEST(CameraSizeFitterTest, FitsWideScreensAcrossAndNarrowOnesUpright)
{
    // At 1136x640 the aspect is 1.775, and 512 / 1.775 = 288.45. At 960x640 the same division
    // would give 341.3, and the size stays at 300. Zero or negative sizes also take 300.
    const FixtureCase cases[] = {
        {"1136x640", 288.45},
        {"960x640", 300},
        {"1024x768", 300},
        {"0x0", 300},
        {"no height", 300},
        {"negative width", 300},
        {"start at 1136x640", 288.45},
    };
    ExpectActorFixtureCases("EffectFixtures", "CameraFit", cases);
}

TEST(FrameStatsOverlayTest, ShowsZeroForHalfASecondThenTheMeanAndSkipsPausedFrames)
{
    // The zero beside the paused frames means that they added nothing to the mean.
    const FixtureCase cases[] = {
        {"0 before 0.5 s", kActorTrue},
        {"then 60", kActorTrue},
        {"label text", kActorTrue},
        {"x", 450},
        {"y", 5},
        {"width", 30},
        {"height", 30},
        {"paused frames left out", 0},
        {"label unchanged", kActorTrue},
    };
    ExpectActorFixtureCases("EffectFixtures", "FrameCounter", cases);
}
} // namespace
