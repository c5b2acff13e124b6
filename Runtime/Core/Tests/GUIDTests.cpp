#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Core/Utilities/GUID.h"

TEST(GUID, TextIsEachWordsDigitsLowestFirstInWordOrder)
{
    struct Case
    {
        GUID guid;
        std::string text;
    };
    const Case cases[] = {
        {GUID{{0, 0, 0, 0}}, std::string(32, '0')},
        {GUID{{1, 0, 0, 0}}, "1" + std::string(31, '0')},
        {GUID{{0x10, 0, 0, 0}}, "01" + std::string(30, '0')},
        {GUID{{0x12345678, 0, 0, 0}}, "87654321" + std::string(24, '0')},
        {GUID{{0, 0, 0, 0xFEDCBA90}}, std::string(24, '0') + "09abcdef"},
        {GUID{{0xFFFFFFFF, 0xA, 0xB0, 0xC00}}, "ffffffffa0000000"
                                               "0b00000000c00000"},
    };
    for (const Case& c : cases)
    {
        char text[kGUIDStringLength + 1];
        text[kGUIDStringLength] = 'x';
        GUIDToChars(c.guid, text);
        EXPECT_EQ(text[kGUIDStringLength], '\0');
        EXPECT_EQ(std::string(text), c.text);
        EXPECT_EQ(std::string(GUIDToString(c.guid).c_str()), c.text);
    }
}

TEST(GUID, NewOnesAreRandomVersionFourAndAllDiffer)
{
    std::set<std::string> seen;
    for (int i = 0; i < 10000; ++i)
    {
        const GUID guid = CreateGUID();
        // Byte 6 (the third byte of word 1) carries the version, byte 8 (the first of word 2)
        // the variant.
        EXPECT_EQ((guid.data[1] >> 20) & 0xF, 4u);
        EXPECT_EQ(guid.data[2] & 0xC0, 0x80u);
        seen.insert(GUIDToString(guid).c_str());
    }
    EXPECT_EQ(seen.size(), 10000u);
}
