/*
 * Checks the rules that input values and images go through on their way to the kit. Values are
 * normalized by type, flags and range, stored with a change mark if they differ, and looked up
 * among enumeration items; image format codes are mapped to texture formats, and 8-bit channels
 * are widened to 16 bits. Most tests are tables of input and expected output over small records
 * from MakeInput, with no kit handle involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Graphics/Textures/Substance/SubstanceInput.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceKit.h"

namespace
{
// Leaves the script type at its default; tests that need an enumeration or a texture set it
// themselves.
SubstanceInput MakeInput(int32_t internalType, uint32_t flags, float minimum, float maximum)
{
    SubstanceInput input;
    input.name = "x";
    input.internalType = internalType;
    input.flags = flags;
    input.minimum = minimum;
    input.maximum = maximum;
    return input;
}

float Normalized(const SubstanceInput& input, float v)
{
    SubstanceValue value;
    value.scalar[0] = v;
    NormalizeSubstanceValue(input, value);
    return value.scalar[0];
}

TEST(SubstanceInput, NormalizeRoundsAndClamps)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The range is 0 to 1 in each row but applies only with the clamp flag: integer 7 becomes 1
    // with it, while 2.5 without it just rounds to 3. As a float, 2147483647 is 2147483648, the
    // nearest value that the type can hold.
    const struct
    {
        int32_t internalType;
        uint32_t flags;
        float in;
        float out;
    } cases[] = {
        {kSubstanceInputFloat, kSubstanceInputClamp, 2.5f, 1.0f},
        {kSubstanceInputFloat, kSubstanceInputClamp, -3.0f, 0.0f},
        {kSubstanceInputFloat, kSubstanceInputClamp, 0.25f, 0.25f},
        {kSubstanceInputFloat, 0, 2.5f, 2.5f},
        {kSubstanceInputInt, 0, 2.5f, 3.0f},
        {kSubstanceInputInt, 0, 2.4f, 2.0f},
        {kSubstanceInputInt, kSubstanceInputClamp, 7.0f, 1.0f},
        {kSubstanceInputInt2, kSubstanceInputClamp, -7.0f, 0.0f},
        // Out-of-range and NaN values saturate instead of being undefined.
        {kSubstanceInputInt, 0, 1e20f, 2147483647.0f},
        {kSubstanceInputInt, 0, -1e20f, -2147483648.0f},
        {kSubstanceInputInt, 0, nan, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Normalized(MakeInput(c.internalType, c.flags, 0.0f, 1.0f), c.in), c.out)
            << "type " << c.internalType << " flags " << c.flags << " value " << c.in;
}

TEST(SubstanceInput, NormalizeTouchesOnlyTheTypesComponents)
{
    const SubstanceInput input = MakeInput(kSubstanceInputFloat2, kSubstanceInputClamp, 0.0f, 1.0f);
    SubstanceValue value;
    for (float& v : value.scalar)
        v = 5.0f;
    NormalizeSubstanceValue(input, value);
    // A two-component type clamps the first two entries from 5 to 1 and leaves the other two at 5.
    EXPECT_EQ(std::vector<float>(value.scalar, value.scalar + 4), (std::vector<float>{1, 1, 5, 5}));
}

TEST(SubstanceInput, EnumerationKeepsOnlyItemValues)
{
    SubstanceInput input = MakeInput(kSubstanceInputInt, 0, 0, 0);
    input.type = kSubstanceScriptTypeEnum;
    input.enumValues = {{2, "two"}, {5, "five"}};
    EXPECT_EQ(Normalized(input, 5.0f), 5.0f);
    // 4 is no item, so the first item's value, 2, takes its place.
    EXPECT_EQ(Normalized(input, 4.0f), 2.0f);
    // The match is made on the whole part, 5, but the value is kept as it came, neither rounded
    // nor cut.
    EXPECT_EQ(Normalized(input, 5.7f), 5.7f);

    const struct
    {
        float held;
        // The held value is cut to a whole number before the lookup, so 2.9 finds item 2 at index
        // 0; -1 means that no item matches.
        int index;
    } lookups[] = {{2.9f, 0}, {5.0f, 1}, {4.0f, -1}, {-2.0f, -1}};
    for (const auto& l : lookups)
    {
        input.value.scalar[0] = l.held;
        EXPECT_EQ(GetSubstanceEnumIndex(input), l.index) << l.held;
    }
}

TEST(SubstanceInput, StoringTheHeldValueMarksNothing)
{
    SubstanceInput input = MakeInput(kSubstanceInputFloat2, 0, 0, 0);
    input.value.scalar[0] = 0.5f;
    SubstanceValue same = input.value;
    same.scalar[3] = 9.0f; // beyond the type's components
    EXPECT_FALSE(StoreSubstanceValue(input, same));
    EXPECT_EQ(input.flags, 0u);

    SubstanceValue other = input.value;
    other.scalar[1] = 0.25f;
    EXPECT_TRUE(StoreSubstanceValue(input, other));
    EXPECT_EQ(input.flags, uint32_t(kSubstanceInputChanged));
    EXPECT_EQ(input.value.scalar[1], 0.25f);
    // Still 0: the 9 in the refused store above was not copied.
    EXPECT_EQ(input.value.scalar[3], 0.0f);

    SubstanceInput image = MakeInput(kSubstanceInputImage, 0, 0, 0);
    image.type = kSubstanceScriptTypeTexture;
    SubstanceValue texture;
    texture.texture = 42;
    // The scalars are equal on both sides, so it is the texture that has to be compared for this
    // type.
    EXPECT_TRUE(StoreSubstanceValue(image, texture));
    EXPECT_FALSE(StoreSubstanceValue(image, texture));
    EXPECT_EQ(image.value.texture, 42);
}

TEST(SubstanceInput, ImageRequestFormats)
{
    const struct
    {
        uint8_t code;
        bool known;
        TextureFormat format;
        bool widen;
    } cases[] = {
        {0, true, kTexFormatRGBA32, false},
        {1, true, kTexFormatDXT1, false},
        {8, true, kTexFormatRGB24, false},
        {9, true, kTexFormatDXT3, false},
        {12, true, kTexFormatAlpha8, false},
        {16, true, kTexFormatRGBA32, true},
        {17, true, kTexFormatDXT5, false},
        {24, true, kTexFormatRGB24, true},
        {5, false, 0, false},
        {255, false, 0, false},
    };
    for (const auto& c : cases)
    {
        TextureFormat format = 0;
        // Starts as true so that a mapping which forgets to write false is caught.
        bool widen = true;
        ASSERT_EQ(MapSubstanceImageFormat(c.code, format, widen), c.known) << int(c.code);
        if (c.known)
        {
            EXPECT_EQ(format, c.format) << int(c.code);
            EXPECT_EQ(widen, c.widen) << int(c.code);
        }
    }
}

TEST(SubstanceInput, WideningFillsFourChannelsAndReadsOnlyTheImage)
{
    // Exactly-sized sources: reading past them shows under the address sanitizer.
    const std::vector<uint8_t> rgb = {0, 1, 255, 128, 64, 2};
    // The fill value shows any slot that is not written, the fourth channel of an RGB source among
    // them.
    std::vector<uint16_t> wide(2 * 4, 0xAAAA);
    WidenSubstanceChannels(rgb.data(), 2, 3, wide.data());
    // Multiplying by 257 spreads 0 to 255 over the full 16-bit range: 1 becomes 257 and 255
    // becomes 65535. The missing fourth channel becomes 0.
    EXPECT_EQ(wide, (std::vector<uint16_t>{0, 257, 65535, 0, 32896, 16448, 514, 0}));

    const std::vector<uint8_t> rgba = {1, 2, 3, 4};
    std::vector<uint16_t> wide4(4, 0xAAAA);
    WidenSubstanceChannels(rgba.data(), 1, 4, wide4.data());
    EXPECT_EQ(wide4, (std::vector<uint16_t>{257, 514, 771, 1028}));
}
} // namespace
