/*
 * Checks how a ShaderKeywordSet spreads its indices over two words, ignores indices outside them
 * and joins with another set. Indices are given as plain numbers, so the name registry takes no
 * part.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

TEST(ShaderKeywordSet, IndicesBelow32AreLowWordBitsAndTheRestHighWordBits)
{
    ShaderKeywordSet set;
    set.Enable(40);
    EXPECT_EQ(set.GetWord(0), 0u);
    // 40 >> 5 selects word 1 and 40 & 31 selects bit 8.
    EXPECT_EQ(set.GetWord(1), 1u << 8);
    set.Enable(0);
    set.Enable(31);
    set.Enable(63);
    EXPECT_EQ(set.GetWord(0), 0x80000001u);
    EXPECT_EQ(set.GetWord(1), 0x80000100u);
    EXPECT_TRUE(set.IsEnabled(31) && set.IsEnabled(40) && set.IsEnabled(63));
    EXPECT_FALSE(set.IsEnabled(1) || set.IsEnabled(32));
    set.Disable(40);
    // Clearing a bit that is not set must leave the low word as it was.
    set.Disable(1);
    EXPECT_EQ(set.GetWord(1), 0x80000000u);
    EXPECT_EQ(set.GetWord(0), 0x80000001u);
}

TEST(ShaderKeywordSet, TheFullRegistrysIndexAndOtherOutOfRangeIndicesChangeAndTestNothing)
{
    // A 64-bit shift by 64 would wrap onto bit 0, "SPOT".
    ShaderKeywordSet set;
    // Without the range check 64, 96 and 128 would each select bit 0, in words 2, 3 and 4 of a
    // two-word array.
    for (ShaderKeyword keyword : {kInvalidShaderKeyword, 65, 96, 128, -1})
    {
        set.Enable(keyword);
        EXPECT_FALSE(set.IsEnabled(keyword)) << keyword;
    }
    EXPECT_EQ(set, ShaderKeywordSet());
    set.Enable(0);
    set.Disable(kInvalidShaderKeyword);
    EXPECT_TRUE(set.IsEnabled(0));
}

TEST(ShaderKeywordSet, OrJoinsBothWordsAndTheGlobalSetStartsClear)
{
    ShaderKeywordSet global;
    global.Enable(3);
    global.Enable(50);
    ShaderKeywordSet material;
    material.Enable(19);
    material.Enable(50);
    const ShaderKeywordSet joined = global | material;
    EXPECT_EQ(joined.GetWord(0), (1u << 3) | (1u << 19));
    // 50 is in both sets and lands on bit 50 - 32 = 18 once.
    EXPECT_EQ(joined.GetWord(1), 1u << 18);
    EXPECT_EQ(GlobalShaderKeywordSet(), ShaderKeywordSet());
}
