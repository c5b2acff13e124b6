// VexelEngine.PlayerPrefs over a preference store in a folder of the test's own: transformed
// keys, type-strict reads, null strings, values that survive a reopen with their exact bits,
// and DeleteAll over many keys and the engine's own.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Platform/PreferenceStore.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

using Texts = std::vector<std::string>;

TEST(PlayerPrefsBindings, KeysTypesAndValuesThatSurviveAReopen)
{
    StartCoreBindingRuntime();
    TemporaryFolder folder("vexel-script-prefs");
    {
        FilePreferenceStore store(folder.Path());
        SetPreferenceStore(&store);
        EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("PlayerPrefsCases", "WriteAndRead")),
                  (Texts{"1", "True True", "7", "2.5", "default", "empty", "3", "été", "empty", "0"}));
        SetPreferenceStore(nullptr);
    }
    FilePreferenceStore reopened(folder.Path());
    SetPreferenceStore(&reopened);
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("PlayerPrefsCases", "ReadBack")),
              (Texts{"1", "3DCCCCCD", "00000001", "été"}));
    SetPreferenceStore(nullptr);
}

TEST(PlayerPrefsBindings, DeleteAllRemovesEveryKeyTheEnginesOwnIncluded)
{
    StartCoreBindingRuntime();
    TemporaryFolder folder("vexel-script-prefs");
    FilePreferenceStore store(folder.Path());
    SetPreferenceStore(&store);
    PlayerPrefs::SetInt("VexelGraphicsQuality", 2);
    PlayerPrefs::SetInt("StatsDone", 1);
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("PlayerPrefsCases", "DeleteAll")),
              (Texts{"0", "False False"}));
    EXPECT_TRUE(store.GetEntries().empty());
    SetPreferenceStore(nullptr);
}
