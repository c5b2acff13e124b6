/*
 * Checks the helpers that keep booleans and texts as string preferences. They take no store
 * argument and work through PlayerPrefs, so the fixture installs its own store before each case
 * and uninstalls it afterwards. Values written by a helper are read back through PlayerPrefs and
 * the other way round, which pins down the stored form.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Platform/PreferenceStore.h"
#include "Runtime/Platform/PreferenceValues.h"

namespace
{
// Each case has a store of its own.
class PreferenceValuesTest : public testing::Test
{
protected:
    void SetUp() override { SetPreferenceStore(&m_Store); }
    void TearDown() override { SetPreferenceStore(nullptr); }

    // The folder is declared before the store because the store's initializer needs its path;
    // destruction runs in reverse.
    TemporaryFolder m_Folder{"vexel-prefs"};
    FilePreferenceStore m_Store{m_Folder.Path()};
};
} // namespace

TEST_F(PreferenceValuesTest, BooleansAreTheWordsYesAndNo)
{
    SetPreferenceBool("sent", true);
    EXPECT_EQ(PlayerPrefs::GetString("sent", ""), "yes");
    EXPECT_TRUE(GetPreferenceBool("sent", false));
    SetPreferenceBool("sent", false);
    EXPECT_EQ(GetPreferenceString("sent"), "no");
    EXPECT_FALSE(GetPreferenceBool("sent", true));
}

TEST_F(PreferenceValuesTest, AnyOtherTextOrNoneGivesTheDefault)
{
    PlayerPrefs::SetString("capital", "Yes");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetInt("number", 1);
    // In turn: a word in the wrong case, an empty text, an entry that is not a string, and no
    // entry. Both defaults are tried, so a fixed answer cannot pass.
    for (const char* key : {"capital", "empty", "number", "absent"})
    {
        EXPECT_TRUE(GetPreferenceBool(key, true)) << key;
        EXPECT_FALSE(GetPreferenceBool(key, false)) << key;
    }
}

TEST_F(PreferenceValuesTest, TextsAreThePlayerPreferencesStrings)
{
    EXPECT_EQ(GetPreferenceString("absent"), "");
    SetPreferenceString("name", "two words");
    EXPECT_EQ(PlayerPrefs::GetString("name", "x"), "two words");
    EXPECT_EQ(GetPreferenceString("name"), "two words");
}
