// UILocalizationTable over assets held in memory: the CSV table with its mobile keys, language
// changes and their broadcasts, the key/value route, damaged tables and no data at all.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

// Runs the localization fixture once and checks both what it answers and what it logs. The
// fixture's steps build on each other, so the rows follow its order, with 1 for a fact that holds
// and 0 for one that does not. The log capture is made before the call so that it sees the
// messages of the whole run.
TEST(UILocalizationTable, LooksUpSwitchesLanguagesAndFallsBackAsTheTableSays)
{
    StartUIKitRuntime();
    LogCapture capture;
    // Broadcasts are a running count: setting English again leaves it at 1, and the change to
    // Deutsch makes it 2.
    const FixtureCase kCases[] = {
        {"Lookup(hi) in English: the mobile text", 1},
        {"Lookup of the key-column label: the language", 1},
        {"a duplicate key keeps the first row", 1},
        {"broadcasts after the first lookup", 1},
        {"SetLanguage(English) again: broadcasts", 1},
        {"no preference written", 0},
        {"SetLanguage(Deutsch): the Deutsch mobile text", 1},
        {"stored", 1},
        {"broadcasts", 2},
        {"a row without a Deutsch text: the key", 1},
        {"HasKey(hi)", 1},
        {"HasKey(absent)", 0},
        {"Lookup(absent): the key", 1},
        {"LookupFormat with both arguments", 1},
        {"LookupFormat with one: the text unformatted", 1},
        {"a one-field header: the key/value asset serves", 1},
        {"a byte-order mark: the label in field 0", 1},
        {"and the rows load", 1},
        {"French key/value asset: Lookup(a)", 1},
        {"GetLanguages is [French]", 1},
        {"SetLanguage(Nope) keeps the table", 1},
        {"nothing at all: Lookup(k) is k", 1},
        {"an empty language deletes the preference", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("LocalizationCases", "Tables"));
    const std::vector<std::string> texts = capture.Texts();
    // Stops the test here on a wrong count, since both entries are indexed below.
    ASSERT_EQ(texts.size(), 2u);
    const std::string duplicate =
        "Localization key 'hi' is defined twice: An item with the same key has already been added";
    // Only the beginning is compared, which leaves the text after the exception's message free.
    EXPECT_EQ(texts[0].substr(0, duplicate.size()), duplicate);
    EXPECT_EQ(texts[1], "The localized text does not fit its format arguments: fmt");
}
