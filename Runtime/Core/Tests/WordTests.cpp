/*
 * Pins down the text helpers with tables of inputs and exact results, plus single checks for null,
 * empty and extreme input. Many cases sit on a boundary: the characters next to the letter ranges,
 * bytes above 0x7F, the ends of the int range and text that breaks off halfway. Several outputs
 * are preset to a marker value, so that a missing or unwanted write shows up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/Word.h"

namespace
{
// The number reads as hex digits: two for major, one each for minor and patch, one for the letter
// and three for the build, all decimal. "12.3.4p5" gives 12, 3, 4, a, 005. The letter digit is 4
// for a, 6 for b, 8 for f or R, a for p and 2 for D; it is 8 when the text has no letter and 0 for
// an unknown one.
TEST(Word, VersionStringToNumberPacksEveryField)
{
    struct Case
    {
        const char* text;
        uint32_t number;
    };
    const Case cases[] = {
        {"", 0u},
        {"3", 0x03008000u},
        {"3.2", 0x03208000u},
        {"12.3.4p5", 0x1234a005u},
        {"3.2.1x", 0x03210000u},
        {"3.2.1a7", 0x03214007u},
        {"2.0.0b20", 0x02006020u},
        {"4.6.9f123", 0x04698123u},
        {"4.6.9R1", 0x04698001u},
        {"4.6.9D1", 0x04692001u},
        {"4.6.9P1234", 0x0469a123u}, // the build number has at most three digits
        {"3.", 0x03008000u},         // a "." at the end leaves minor and patch 0
        {"3.2.", 0x03208000u},
        {"3b1", 0x03006001u}, // no "." at all: the letter follows the major version
        {"5.1b", 0x05106000u},
        {"5.1.2f1x", 0x05128001u}, // digits of the build number stop at the first non-digit
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionStringToNumber(c.text), c.number) << '"' << c.text << '"';
    EXPECT_EQ(VersionStringToNumber(nullptr), 0u);
}

TEST(Word, SimpleStringToFloatReadsSignDigitsAndFraction)
{
    struct Case
    {
        const char* text;
        float value;
        // Characters read as part of the number: a "." after digits counts, while a sign with no
        // number behind it does not, so "-x" gives 0.
        int consumed;
    };
    const Case cases[] = {
        {"-12.5x", -12.5f, 5}, {"7.", 7.0f, 2},    {"abc", 0.0f, 0},  {"+3.25", 3.25f, 5},
        {"0.1", 0.1f, 3},      {".5;", 0.5f, 2},   {"42 ", 42.0f, 2}, {"-x", 0.0f, 0},
        {"", 0.0f, 0},         {"1.2.3", 1.2f, 3}, {"1e5", 1.0f, 1},
    };
    for (const Case& c : cases)
    {
        // Starts at a value no case expects, so a call that leaves it unset fails.
        int consumed = -1;
        EXPECT_FLOAT_EQ(SimpleStringToFloat(c.text, &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
    EXPECT_FLOAT_EQ(SimpleStringToFloat("-2.5", nullptr), -2.5f);
}

TEST(Word, IntToStringPrintsTheWholeRange)
{
    // INT_MIN has no positive counterpart in int, so a conversion that simply negates its argument
    // would overflow here.
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
    EXPECT_EQ(IntToString(INT_MIN).size(), 11u);
    EXPECT_EQ(IntToString(INT_MAX), "2147483647");
    EXPECT_EQ(IntToString(0), "0");
}

TEST(Word, StringToIntIsDecimal)
{
    EXPECT_EQ(StringToInt("  -42abc"), -42);
    // A leading 0 does not switch to octal, which would give 8.
    EXPECT_EQ(StringToInt("010"), 10);
    EXPECT_EQ(StringToInt("x"), 0);
}

// Reduces a difference to -1, 0 or 1, for comparisons where just the order matters.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(Word, StrICmpFoldsASCIICaseOnly)
{
    EXPECT_EQ(StrICmp("BatchMode", "batchmode"), 0);
    EXPECT_EQ(StrICmp("", ""), 0);
    // The result is the difference of the first two folded characters that differ; where one text
    // ends, its terminator counts as 0.
    EXPECT_EQ(StrICmp("abc", "abd"), 'c' - 'd');
    EXPECT_EQ(StrICmp("ABC", "ab"), 'c');
    EXPECT_EQ(StrICmp("ab", "ABC"), -'c');
    // Bytes above 0x7F compare as signed chars and are not folded.
    EXPECT_EQ(StrICmp("\xc4", "\xe4"), static_cast<signed char>('\xc4') - static_cast<signed char>('\xe4'));
    EXPECT_LT(StrICmp("\xc4", "a"), 0);
    // "[" lies between the upper and lower case letters, so its order against "a" shows that
    // folding goes to lower case.
    EXPECT_EQ(Sign(StrICmp("[", "a")), Sign('[' - 'a'));
}

TEST(Word, StrCmpIsCaseSensitive)
{
    EXPECT_EQ(StrCmp("abc", "abc"), 0);
    EXPECT_EQ(StrCmp("A", "a"), 'A' - 'a');
    EXPECT_EQ(StrCmp("ab", "a"), 'b');
    // As a signed char 0x80 is -128 and sorts before "a"; compared unsigned it would come after.
    EXPECT_LT(StrCmp("\x80", "a"), 0);
}

TEST(Word, StartsWithComparesBytes)
{
    EXPECT_TRUE(StartsWith("library/file", "library/"));
    EXPECT_TRUE(StartsWith("abc", ""));
    EXPECT_TRUE(StartsWith(core::string("abc"), "abc"));
    EXPECT_FALSE(StartsWith("ab", "abc"));
    EXPECT_FALSE(StartsWith("Library", "library"));
}

TEST(Word, ConcatenationAndLowering)
{
    EXPECT_EQ(ConcatCStrings("ab", "cd"), "abcd");
    EXPECT_EQ(ConcatCStrings("", ""), "");
    EXPECT_EQ(ConcatStringAndCString(core::string("ab"), "cd"), "abcd");
    // "[" directly follows "Z", as "{" follows "z" in the next check, so a letter range one too
    // long would change them.
    EXPECT_EQ(ToLower("MiXeD 09 [\xc4]"), "mixed 09 [\xc4]");
    EXPECT_EQ(ToUpperASCIICopy("MiXeD 09 {\xe4}"), "MIXED 09 {\xe4}");
}

TEST(Word, HexRoundTripsEveryByteValue)
{
    std::vector<unsigned char> bytes(256);
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    const core::string hex = BytesToHexString(bytes.data(), bytes.size());
    ASSERT_EQ(hex.size(), 512u);
    EXPECT_EQ(hex.substr(0, 8), "00010203");
    // Byte i starts at character 2 * i; this spot spans the step from 0x7f to 0x80, where sign
    // extension would show.
    EXPECT_EQ(hex.substr(0x7f * 2, 4), "7f80");
    EXPECT_EQ(hex.substr(508), "feff");

    std::vector<unsigned char> back(256, 0x55);
    ASSERT_TRUE(HexStringToBytes(hex.c_str(), back.size(), back.data()));
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(BytesToHexString(nullptr, 0), "");
}

TEST(Word, HexStringToBytesRejectsBadText)
{
    struct Case
    {
        const char* text;
        size_t count;
        // Pairs are converted one by one, so "abc" may store 0xab before the lone "c" fails; bytes
        // from this index on must be untouched.
        int bytesWritten; // before the fault
    };
    const Case cases[] = {
        {"", 1, 0},   {"a", 1, 0},    {"abc", 2, 1},  {"AB", 1, 0},
        {"0g", 1, 0}, {"zz00", 2, 0}, {"00 1", 2, 1}, {"12-4", 2, 1},
    };
    for (const Case& c : cases)
    {
        unsigned char out[4] = {0xee, 0xee, 0xee, 0xee};
        EXPECT_FALSE(HexStringToBytes(c.text, c.count, out)) << c.text;
        for (int i = c.bytesWritten; i < 4; ++i)
            EXPECT_EQ(out[i], 0xee) << c.text << " byte " << i;
    }
    unsigned char out = 0;
    // The count decides how much is read, so the text left over after one byte is no error.
    EXPECT_TRUE(HexStringToBytes("c0ffee", 1, &out));
    EXPECT_EQ(out, 0xc0);
    EXPECT_TRUE(HexStringToBytes("", 0, &out));
    EXPECT_FALSE(HexStringToBytes(nullptr, 1, &out));
}

TEST(Word, SplitStringKeepsNonEmptyPiecesInOrder)
{
    struct Case
    {
        // A std::string instead of a C string, because one case has a NUL inside a piece.
        std::string text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {",,a,,bc,", {"a", "bc"}},
        {"", {}},
        {",,,", {}},
        {"single", {"single"}},
        {std::string("a\0,b", 4), {std::string("a\0", 2), "b"}},
    };
    for (const Case& c : cases)
    {
        core::vector<core::string> pieces;
        SplitString(pieces, c.text.data(), c.text.size(), ',');
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.text;
        for (size_t i = 0; i < pieces.size(); ++i)
            EXPECT_EQ(std::string(pieces[i].data(), pieces[i].size()), c.pieces[i]) << c.text;
    }

    // Only the given length is read, and pieces are appended.
    core::vector<core::string> pieces{core::string("kept")};
    // Length 3 covers "x;y", so "z" must not appear.
    SplitString(pieces, "x;y;z", 3, ';');
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], "kept");
    EXPECT_EQ(pieces[1], "x");
    EXPECT_EQ(pieces[2], "y");
}
} // namespace
