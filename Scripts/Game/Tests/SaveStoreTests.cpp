// The save store over fake entries: what verifies, what reads as the default, the value
// texts, the digest, refused writes and deletion; the constants are fixed by a golden vector.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Game/Tests/GameTesting.h"

namespace
{
// Expected values are texts because one list mixes numbers, booleans, digests and logged calls.
struct TextCase
{
    const char* call;
    const char* expected;
};

// In the order of SaveStoreFixtures.Checks().
const TextCase kCheckCases[] = {
    {"SetInt(k,0); GetInt(k,7)", "0"},
    {"digest entry deleted", "7"},
    {"raw value changed to 6", "7"},
    {"the read wrote nothing", "True"},
    {"value and check entries copied to k2", "41"},
    {"value text of 1.0004", "1000"},
    {"1.0004 verifies", "1.0004"},
    {"raw 1.0009 verifies with the same check", "1.0009"},
    {"value text of 10000 (thousandths 10000000)", "1E+07"},
    {"value text of 12345.678 (thousandths 12345677)", "1.234568E+07"},
    {"value text of -0.0004", "-1"},
    {"salt index 10: the default", "7"},
    {"salt index -1: the default", "7"},
    {"DigestHex(\"\")", "d41d8cd98f00b204e9800998ecf8427e"},
    {"DigestHex(\"\\u00e9\"): MD5 of C3 A9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
    {"refused digest write raises", "True"},
    {"the value entry stays", "True"},
    {"next read: the default", "7"},
    {"DeleteKey order", "DeleteKey gold,DeleteKey gold.sum,DeleteKey gold.pep"},
    {"nothing left", ""},
    // The golden vector: printf 'i|bramble-keep.hoard|Hc6s|42' | md5sum
    {"digest input, salt index 3", "i|bramble-keep.hoard|Hc6s|42"},
    {"its MD5", "74c06e8a4141a95a7f8461a336d009ef"},
    {"a draw of 1.0 takes salt index 9", "9"},
    {"and verifies", "12"},
};

// The check on a float covers its thousandths, rounded down: 1.0004 and 1.0009 both give 1000, so
// the second verifies with the first one's check, and -0.0004 gives -1, not 0. As a float
// 12345.678 is slightly smaller, hence 12345677 thousandths, and its text keeps only seven digits.
TEST(SaveStoreTest, ChecksVerifyOnlyWhatTheStoreWrote)
{
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    const std::vector<std::string> results =
        FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(CallGameFixture("SaveStoreFixtures", "Checks")));
    // Has to stop the test on a mismatch: the loop indexes kCheckCases by the number of results
    // and would run past its end if there were more.
    ASSERT_EQ(results.size(), std::size(kCheckCases));
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], kCheckCases[i].expected) << kCheckCases[i].call;
}

TEST(SaveStoreTest, AMissingSaltIndexVerifiesOnlyWhenSaltZeroWasDrawn)
{
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    const std::vector<std::string> results = FixtureTexts(
        reinterpret_cast<ScriptingArrayPtr>(CallGameFixture("SaveStoreFixtures", "MissingSaltIndex")));
    // Two pairs of drawn salt index and value read back. A missing index acts as 0, so a value
    // salted with index 0 still reads as 20, while one salted with index 1 falls back to 7.
    EXPECT_EQ(results, (std::vector<std::string>{"0", "20", "1", "7"}));
}
} // namespace
