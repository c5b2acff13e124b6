/*
 * Checks the key name table in both directions, KeyToString from code to name and StringToKey from
 * name to code. A sweep across the whole code range proves that the two agree, and two lists then
 * pin single names, near misses and gaps. A code without a name gives the empty string and an
 * unknown name gives 0, so 0 can't be the code of a named key.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Player/KeyNames.h"

namespace
{
std::string Name(int32_t key)
{
    const core::string name = KeyToString(key);
    return std::string(name.data(), name.size());
}

TEST(KeyNames, TheTableHolds478NamesEachOfOneCode)
{
    int named = 0;
    std::set<std::string> names;
    // The sweep runs ten codes past both ends, where a name would fail the range checks below.
    for (int32_t key = -10; key < kKeyCodeCount + 10; ++key)
    {
        const std::string name = Name(key);
        if (name.empty())
            continue;
        ++named;
        names.insert(name);
        EXPECT_EQ(key, StringToKey(name)) << name;
        EXPECT_GT(key, 0);
        EXPECT_LT(key, kKeyCodeCount);
    }
    // Two codes sharing a name would raise the counter twice but the set once, so equal totals
    // prove the names distinct.
    EXPECT_EQ(478, named);
    EXPECT_EQ(478u, names.size());
}

TEST(KeyNames, NamesFindTheirCodes)
{
    struct Case
    {
        std::string name;
        int32_t key;
    };
    // Joystick codes come in blocks of 20 buttons: joystick 1 starts at 350, so joystick 11 button
    // 19 is 350 + 10 * 20 + 19 = 569.
    const Case cases[] = {
        {"backspace", 8},
        {"space", 32},
        {"\"", 34},
        {"\\", 92},
        {"`", 96},
        {"0", 48},
        {"a", 97},
        {"z", 122},
        {"delete", 127},
        {"world 0", 160},
        {"world 95", 255},
        {"[0]", 256},
        {"[+]", 270},
        {"enter", 271},
        {"f1", 282},
        {"f15", 296},
        {"numlock", 300},
        {"undo", 322},
        {"mouse 0", 323},
        {"mouse 6", 329},
        {"joystick button 0", 330},
        {"joystick button 3", 333},
        {"joystick 1 button 0", 350},
        {Format("joystick %d button %d", 11, 19).c_str(), 569},
        // Not in the table: joystick 0 has the other pattern, there is no joystick 12.
        {"joystick 12 button 0", 0},
        {"joystick 0 button 0", 0},
        {"joystick button 20", 0},
        {"f16", 0},
        {"mouse 7", 0},
        {"world 96", 0},
        {"%", 0},
        {"A", 0},
        // Exact matches only.
        {"Space", 0},
        {"space ", 0},
        {"LEFT CTRL", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.key, StringToKey(c.name)) << '"' << c.name << '"';
}

TEST(KeyNames, CodesWithoutANameGiveTheEmptyString)
{
    // Most of these sit right beside named codes: 126 and 128 around delete (127), 159 before
    // world 0 (160), 297 to 299 between f15 and numlock, and 570 after the last joystick button.
    for (int32_t key : {0, 1, 37, 123, 126, 128, 159, 297, 298, 299, 570, 571, -1, -570})
        EXPECT_EQ("", Name(key)) << key;
    EXPECT_EQ("left cmd", Name(310));
    EXPECT_EQ("joystick 11 button 19", Name(569));
}
} // namespace
