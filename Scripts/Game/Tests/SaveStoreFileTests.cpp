// The save store over the file-backed preference store: a second process on the same folder
// reads back what the first wrote, and an outside edit of one value resets that value only.
// The two processes are this executable running the disabled steps below.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Platform/PreferenceStore.h"
#include "Scripts/Game/Tests/GameTesting.h"

namespace
{
constexpr const char* kExpectVariable = "VEXEL_GAME_EXPECT";

// Runs one step of this executable in a process of its own on the folder; its exit status.
int RunStep(const std::string& folder, const char* step, const char* expected = "")
{
    const std::string command =
        std::string(kGameHomeVariable) + "='" + folder + "' " + kExpectVariable + "='" + expected +
        "' '/proc/" + std::to_string(getpid()) +
        "/exe' --gtest_also_run_disabled_tests --gtest_filter=SaveStoreFileStep.DISABLED_" + step +
        " > /dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(SaveStoreFileTest, ASecondProcessReadsBackTheValuesAndAnEditedValueResetsAlone)
{
    TemporaryFolder home("vexel-game-home");
    ASSERT_EQ(RunStep(home.Path(), "Write"), 0);
    ASSERT_EQ(RunStep(home.Path(), "Read", "123456,12,4,7,3,1,0,Brambl\xc3\xa9"), 0);
    {
        FilePreferenceStore store(home.Path());
        store.SetInt("gold", 999999);
        ASSERT_TRUE(store.Sync());
    }
    EXPECT_EQ(RunStep(home.Path(), "Read", "-1,12,4,7,3,1,0,Brambl\xc3\xa9"), 0);
}

TEST(SaveStoreFileStep, DISABLED_Write)
{
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    CallGameFixture("ProgressFixtures", "Write");
}

TEST(SaveStoreFileStep, DISABLED_Read)
{
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    std::string joined;
    for (const std::string& value :
         FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(CallGameFixture("ProgressFixtures", "Read"))))
        joined += (joined.empty() ? "" : ",") + value;
    const char* expected = std::getenv(kExpectVariable);
    EXPECT_EQ(joined, expected != nullptr ? expected : "");
}
} // namespace
