// The scenery: what the builder makes on awake, the quad mesh, the drifters' limits and
// speeds, the texture scroller's wrap and speed, the streak chain and the home prop's looks.

#include <gtest/gtest.h>

#include "Scripts/Game/Tests/Actors/ActorTesting.h"

namespace
{
TEST(SceneryBuilderTest, AwakeBuildsBothSceneriesWithTheBattleOneHidden)
{
    // The four layer speeds fall from 1.0 at the front to 0.15 at the back, which gives the
    // parallax. The streaks exist from the start but are inactive: five made, none active.
    const FixtureCase cases[] = {
        {"home root active", kActorTrue},
        {"battle root inactive", 0},
        {"backdrop placed", kActorTrue},
        {"prop A placed", kActorTrue},
        {"overlay placed", kActorTrue},
        {"switch prop placed", kActorTrue},
        {"prop B placed", kActorTrue},
        {"prop C placed", kActorTrue},
        {"prop D placed", kActorTrue},
        {"under the home root", kActorTrue},
        {"prop B shows its sprite", kActorTrue},
        {"two home drifters", 2},
        {"at 1800", 1800},
        {"and 2200", 2200},
        {"front speed", 1.0},
        {"front placed", kActorTrue},
        {"near speed", 0.5},
        {"near placed", kActorTrue},
        {"far speed", 0.3},
        {"far placed", kActorTrue},
        {"back speed", 0.15},
        {"back placed", kActorTrue},
        {"13 hanging drifters", 13},
        {"at the table's x, hung by the top edge, hanging sprites", kActorTrue},
        {"5 streaks", 5},
        {"none active", 0},
        {"showing the streak sprite", kActorTrue},
    };
    ExpectActorFixtureCases("SceneryFixtures", "AfterAwake", cases);
}

TEST(SceneryBuilderTest, TheQuadIsTwoTrianglesFacingTheCamera)
{
    // An empty label is the second component of the row above, so the first two rows are the
    // corner (-0.5, 0.5). The quad is centred with side 1, and v is 1 at the top. Six indices over
    // four vertices mean that the triangles share two, and both windings must face the camera or
    // one half would be culled.
    const FixtureCase cases[] = {
        {"top left", -0.5},
        {"", 0.5},
        {"top right", 0.5},
        {"", 0.5},
        {"bottom left", -0.5},
        {"", -0.5},
        {"bottom right", 0.5},
        {"", -0.5},
        {"uv top left", 0},
        {"", 1},
        {"uv top right", 1},
        {"", 1},
        {"uv bottom left", 0},
        {"", 0},
        {"uv bottom right", 1},
        {"", 0},
        {"6 indices", 6},
        {"first faces the camera", kActorTrue},
        {"second faces the camera", kActorTrue},
        {"all four vertices used", 4},
        {"a material", kActorTrue},
        {"with a texture", kActorTrue},
        {"the loaded texture", kActorTrue},
        {"the found shader", kActorTrue},
    };
    ExpectActorFixtureCases("SceneryFixtures", "QuadMesh", cases);
}

TEST(SceneryBuilderTest, TheLayerShaderParsesWithItsNameTextureAndTint)
{
    // The 0.25 checks that a texture offset set on the material reads back unchanged.
    const FixtureCase cases[] = {
        {"named as found", kActorTrue},
        {"a texture", kActorTrue},
        {"a tint", kActorTrue},
        {"offset kept", 0.25},
    };
    ExpectActorFixtureCases("SceneryFixtures", "LayerShader", cases);
}

TEST(SceneryMoverTest, ADrifterBelowItsLimitStopsWithoutMovingOneAtItMovesOnce)
{
    // The limit is tested before the move. At 1299.9 the drifter switches off where it stands; at
    // 1300 it is not yet below the limit, moves 30 / 60 = 0.5 to 1299.5, and is switched off a
    // frame later.
    const FixtureCase cases[] = {
        {"1299.9: off", 0},       {"not moved", 0},     {"still off", 0},
        {"1300: on", kActorTrue}, {"moved 30/60", 0.5}, {"off a frame later", 0},
    };
    ExpectActorFixtureCases("SceneryFixtures", "DrifterLimit", cases);
}

TEST(SceneryMoverTest, HangingSpeedFollowsDepthAndGameSpeedAndStreaksIgnoreIt)
{
    // Hanging speed fits depth x factor x 100: 3.5 x 2 x 100 = 700. A streak at factor 2 still
    // moves 10000 / 60 = 166.67 in a frame; with the factor it would be 333.33.
    const FixtureCase cases[] = {
        {"depth in [2.5, 3.5]", kActorTrue}, {"depth speed x factor 2", kActorTrue},
        {"start sets the base to 900", 900}, {"speed kept", kActorTrue},
        {"depth 3.5 at factor 2", 700},      {"streak just in front of -10", kActorTrue},
        {"10000 u/s at factor 2", 166.67},
    };
    ExpectActorFixtureCases("SceneryFixtures", "DrifterSpeeds", cases);
}

TEST(SceneryMoverTest, TheScrollerWrapsIntoZeroToOneAndTakesTheFactorWhenApplied)
{
    // The wrap drops all whole turns, not just one: 3.25 becomes 0.25, and exactly 1.0 becomes 0.
    // A speed of 0.5 becomes 1.0 at factor 2, and keeps that value after a factor change until the
    // change is applied.
    const FixtureCase cases[] = {
        {"1.05", 0.05},
        {"0.5", 0.5},
        {"1.0", 0},
        {"3.25 after a long frame", 0.25},
        {"0", 0},
        {"0.5 at factor 2", 1.0},
        {"factor change not applied", 1.0},
        {"applied", 0.5},
        {"one frame past 1", kActorTrue},
        {"the material's offset", kActorTrue},
    };
    ExpectActorFixtureCases("SceneryFixtures", "Scroller", cases);
}

TEST(SceneryBuilderTest, TheStreakChainRunsOnlyInFastModeAndStopsWithTheBattleScenery)
{
    // Two different things end the chain: the factor going back to 1, and showing the battle
    // scenery while the factor is still 2.
    const FixtureCase cases[] = {
        {"factor 1: no streaks", 0},          {"factor 2: streaks out", kActorTrue},
        {"back to 1: the chain ends", 0},     {"factor 2 again", kActorTrue},
        {"battle scenery shown: stopped", 0},
    };
    ExpectActorFixtureCases("SceneryFixtures", "Streaks", cases);
}

TEST(SceneryBuilderTest, AQuickDoubleSpeedChangeLeavesTwoStreakChains)
{
    // The values count streaks per step. Going 2, 1, 2 within one moment does not end the running
    // chain, and the second 2 starts another, so each step sends out two. Cancelling the old chain
    // on a change would turn this 2 into 1.
    const FixtureCase cases[] = {
        {"one chain: one streak a step", 1},
        {"stopped: none", 0},
        {"2, 1, 2 at once: two chains", 2},
    };
    ExpectActorFixtureCases("SceneryFixtures", "StreakChains", cases);
}

TEST(SceneryBuilderTest, TheSwitchPropTakesTheLastMatchingLookAndKeepsItsOwnWithoutOne)
{
    // With several looks for the same state the last one wins, so the order of the list matters.
    // With none, the prop keeps what it shows.
    const FixtureCase cases[] = {
        {"off look at start", kActorTrue},
        {"no on look: unchanged", kActorTrue},
        {"the last on look", kActorTrue},
        {"off again", kActorTrue},
    };
    ExpectActorFixtureCases("SceneryFixtures", "HomePropVariant", cases);
}

TEST(SceneryBuilderTest, TheHomeButtonsGoUnderTheInterfaceRootAndShowWithTheHome)
{
    // The buttons hang under the interface root, not the home root, so hiding the home root does
    // not hide them and they must be switched along with it. They are made when the home first
    // shows, and showing it again reuses them.
    const FixtureCase cases[] = {
        {"none before the home shows", kActorTrue},
        {"under the interface root", kActorTrue},
        {"in the root's layer", kActorTrue},
        {"shown with the home", kActorTrue},
        {"hidden for the battle", 0},
        {"shown again", kActorTrue},
        {"made once", kActorTrue},
    };
    ExpectActorFixtureCases("SceneryFixtures", "HomeButtons", cases);
}

TEST(SceneryBuilderTest, TheHangingChainRespawnsDriftersAndHomeSceneryStopsIt)
{
    // The pool is kept while drifters come back, so respawning reuses objects instead of adding
    // new ones.
    const FixtureCase cases[] = {
        {"battle shown", kActorTrue}, {"home hidden", 0},   {"pool kept", kActorTrue},
        {"drifters out", kActorTrue}, {"battle hidden", 0}, {"home shown", kActorTrue},
    };
    ExpectActorFixtureCases("SceneryFixtures", "Recycling", cases);
}
} // namespace
