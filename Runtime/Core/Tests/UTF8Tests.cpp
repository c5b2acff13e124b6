#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Utilities/UTF8.h"

namespace
{
std::string ToUTF8(const std::vector<uint16_t>& units)
{
    const core::string text = UTF16ToUTF8String(units.data(), units.size());
    return std::string(text.data(), text.size());
}

TEST(UTF8, UTF16ToUTF8CoversEveryEncodedLength)
{
    EXPECT_EQ(ToUTF8({}), "");
    EXPECT_EQ(ToUTF8({0x41, 0x0, 0x7F}), std::string("A\0\x7f", 3));
    EXPECT_EQ(ToUTF8({0xE9, 0x7FF}), "\xc3\xa9\xdf\xbf");
    EXPECT_EQ(ToUTF8({0x20AC, 0xFFFF}), "\xe2\x82\xac\xef\xbf\xbf");
    EXPECT_EQ(ToUTF8({0xD83D, 0xDE00}), "\xf0\x9f\x98\x80");
    EXPECT_EQ(ToUTF8({0xDBFF, 0xDFFF}), "\xf4\x8f\xbf\xbf");
}

TEST(UTF8, UnpairedSurrogatesBecomeReplacementCharacters)
{
    const std::string replacement = "\xef\xbf\xbd";
    EXPECT_EQ(ToUTF8({0xD83D}), replacement);
    EXPECT_EQ(ToUTF8({0xDE00, 0x41}), replacement + "A");
    EXPECT_EQ(ToUTF8({0xD83D, 0x41}), replacement + "A");
    EXPECT_EQ(ToUTF8({0xD83D, 0xD83D, 0xDE00}), replacement + "\xf0\x9f\x98\x80");
}

struct Conversion
{
    bool ok;
    std::vector<uint16_t> units;
};

Conversion ToUTF16(const std::string& bytes)
{
    std::vector<uint16_t> units(bytes.size() + 1, 0xEEEE);
    size_t count = 12345;
    const bool ok = ConvertUTF8ToUTF16(bytes.data(), bytes.size(), units.data(), count);
    EXPECT_EQ(units[bytes.size()], 0xEEEE) << "wrote past byte-count units";
    units.resize(count);
    return {ok, units};
}

TEST(UTF8, WellFormedUTF8Converts)
{
    struct Case
    {
        std::string bytes;
        std::vector<uint16_t> units;
    };
    const Case cases[] = {
        {"", {}},
        {"A", {0x41}},
        {std::string("a\0b", 3), {0x61, 0x0, 0x62}},
        {"\xc2\x80\xdf\xbf", {0x80, 0x7FF}},
        {"\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80", {0x800, 0xD7FF, 0xE000}},
        {"\xf0\x9f\x98\x80", {0xD83D, 0xDE00}},
        {"\xf4\x8f\xbf\xbf", {0xDBFF, 0xDFFF}},
    };
    for (const Case& c : cases)
    {
        const Conversion result = ToUTF16(c.bytes);
        EXPECT_TRUE(result.ok) << c.bytes;
        EXPECT_EQ(result.units, c.units) << c.bytes;
    }
}

TEST(UTF8, IllFormedUTF8FailsWithNoUnits)
{
    const std::string cases[] = {
        "\x80",     // lone continuation byte
        "ab\xbf",   // continuation byte after text
        "\xc0\xaf", // overlong lead bytes
        "\xc1\xbf",
        "\xe0\x9f\xbf",     // overlong three-byte form
        "\xed\xa0\x80",     // surrogate
        "\xf0\x8f\xbf\xbf", // overlong four-byte form
        "\xf4\x90\x80\x80", // above U+10FFFF
        "\xf5\x80\x80\x80",
        "\xff",
        "\xc3\x41", // missing continuation
        "\xe2\x82\x41",
        "\xe2\x41", // bad byte before the end of the input
    };
    for (const std::string& bytes : cases)
    {
        const Conversion result = ToUTF16(bytes);
        EXPECT_FALSE(result.ok) << testing::PrintToString(bytes);
        EXPECT_TRUE(result.units.empty()) << testing::PrintToString(bytes);
    }
}

TEST(UTF8, CutOffSequenceEndsTheConversion)
{
    const Conversion threeBytes = ToUTF16("ab\xe2\x82");
    EXPECT_TRUE(threeBytes.ok);
    EXPECT_EQ(threeBytes.units, (std::vector<uint16_t>{0x61, 0x62}));

    const Conversion fourBytes = ToUTF16("\xc3\xa9\xf0\x9f\x98");
    EXPECT_TRUE(fourBytes.ok);
    EXPECT_EQ(fourBytes.units, (std::vector<uint16_t>{0xE9}));
}

TEST(UTF8, ArrayHoldsExactlyTheUnitsProduced)
{
    dynamic_array<uint16_t> units(kMemUTF16String);
    EXPECT_TRUE(ConvertUTF8ToUTF16Array(core::string("h\xc3\xa9\xf0\x9f\x98\x80"), units));
    EXPECT_EQ(std::vector<uint16_t>(units.begin(), units.end()),
              (std::vector<uint16_t>{0x68, 0xE9, 0xD83D, 0xDE00}));
    EXPECT_EQ(units.get_memory_label(), kMemUTF16String);

    EXPECT_FALSE(ConvertUTF8ToUTF16Array(core::string("x\x80"), units));
    EXPECT_TRUE(units.empty());
}

TEST(UTF8, RoundTripThroughBothDirections)
{
    const std::vector<uint16_t> original = {0x56, 0x65, 0x78, 0x20AC, 0xD83D, 0xDE00, 0x0};
    const core::string text = UTF16ToUTF8String(original.data(), original.size());
    dynamic_array<uint16_t> back;
    ASSERT_TRUE(ConvertUTF8ToUTF16Array(text, back));
    EXPECT_EQ(std::vector<uint16_t>(back.begin(), back.end()), original);
}
} // namespace
