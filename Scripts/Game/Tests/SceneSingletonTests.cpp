// The scene singleton: one instance and one Init per resolution, found or created, claimed
// without Init, and nested resolutions from inside an Init.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/Game/Tests/GameTesting.h"

namespace
{

// Identity and Init count are checked apart, because a getter could return the same object twice
// and still initialise it twice.
TEST(SceneSingletonTest, TheGetterResolvesOnceAndTakesTheFirstObjectFound)
{
    const FixtureCase cases[] = {
        {"two getter calls: one object", kFixtureTrue},      {"and one Init", 1}, {"no object added", 1},
        {"two in the scene: the first found", kFixtureTrue}, {"its one Init", 1},
    };
    ExpectGameFixtureCases("SingletonFixtures", "Resolution", cases);
}

TEST(SceneSingletonTest, WithoutAnObjectOneIsCreatedNamedAfterTheTypeWithAWarning)
{
    const FixtureCase cases[] = {
        {"created", kFixtureTrue},
        {"named after the type", kFixtureTrue},
        {"one Init", 1},
        {"one object", 1},
    };
    // Starts the runtime itself, so that the capture opens after start-up and holds only what
    // comes from the fixture.
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    LogCapture capture;
    ExpectFixtureCases(cases,
                       reinterpret_cast<ScriptingArrayPtr>(CallGameFixture("SingletonFixtures", "Creation")));
    // Compares the whole list, so a second warning fails the test as well as a missing one.
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"No CreatedManager in the scene: creating one"});
}

// The Init count runs on, to 2 after the destruction and 3 after the clearing. A claimed instance
// stays at 0. An Init that calls its own getter must already find the instance set, or it would
// start a second Init.
TEST(SceneSingletonTest, DestroyedClearedAndClaimedInstances)
{
    const FixtureCase cases[] = {
        {"destroyed: a new instance", kFixtureTrue},    {"with Init again", 2},
        {"cleared: found again", kFixtureTrue},         {"with Init again", 3},
        {"claimed first: that instance", kFixtureTrue}, {"without Init", 0},
        {"Init calling its own getter: one Init", 1},   {"and the getter answers the instance", kFixtureTrue},
    };
    ExpectGameFixtureCases("SingletonFixtures", "Lifetimes", cases);
}

// "inner" between the two outer texts shows that the second Init ran at once and wasn't put off
// until the first returned.
TEST(SceneSingletonTest, AnotherManagersInitRunsInsideTheFirstOnes)
{
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    EXPECT_EQ(
        FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(CallGameFixture("SingletonFixtures", "NestedInit"))),
        (std::vector<std::string>{"outer begins", "inner", "outer ends"}));
}
} // namespace
