/*
 * Decides what a material input may hold and when a new value counts as a change. A value is first
 * normalised against the input's type, enumeration items and range, then stored; the store does no
 * checking of its own, so the order matters. The remaining functions serve image inputs, turning
 * the kit's pixel request into an engine format and widening 8-bit channels for it.
 */
#include "Runtime/Graphics/Textures/Substance/SubstanceInput.h"

#include <cstring>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceKit.h"

int SubstanceComponentCount(int32_t internalType)
{
    // The zeros for 5 to 7 make the component loops and byte counts below empty for those types.
    static const int kCounts[] = {1, 2, 3, 4, 1, 0, 0, 0, 2, 3, 4};
    return internalType >= 0 && internalType <= 10 ? kCounts[internalType] : 0;
}

bool IsSubstanceIntegerType(int32_t internalType)
{
    return internalType == kSubstanceInputInt ||
           (internalType >= kSubstanceInputInt2 && internalType <= kSubstanceInputInt4);
}

void NormalizeSubstanceValue(const SubstanceInput& input, SubstanceValue& value)
{
    if (input.type == kSubstanceScriptTypeEnum && !input.enumValues.empty())
    {
        // The fraction is dropped only for the comparison: 2.9 matches an item of value 2 and
        // stays 2.9 in the value. GetSubstanceEnumIndex converts the same way, so it still finds
        // that item.
        const int32_t held = DoubleToIntSaturated(value.scalar[0]);
        for (const SubstanceEnumItem& item : input.enumValues)
            if (item.value == held)
                return;
        value.scalar[0] = static_cast<float>(input.enumValues.front().value);
        return;
    }
    const int count = SubstanceComponentCount(input.internalType);
    const bool clamp = (input.flags & kSubstanceInputClamp) != 0;
    for (int c = 0; c < count; ++c)
    {
        float& v = value.scalar[c];
        if (IsSubstanceIntegerType(input.internalType))
        {
            // The sum is made in double because in float 0.49999997 + 0.5 would already round to
            // 1; here it stays below 1 and gives 0.
            int32_t rounded = DoubleToIntSaturated(double(v) + 0.5);
            if (clamp)
            {
                const int32_t low = DoubleToIntSaturated(input.minimum);
                const int32_t high = DoubleToIntSaturated(input.maximum);
                if (rounded < low)
                    rounded = low;
                else if (rounded > high)
                    rounded = high;
            }
            v = static_cast<float>(rounded);
        }
        else if (clamp)
        {
            if (v < input.minimum)
                v = input.minimum;
            else if (v > input.maximum)
                v = input.maximum;
        }
    }
}

bool StoreSubstanceValue(SubstanceInput& input, const SubstanceValue& value)
{
    if (input.type == kSubstanceScriptTypeTexture)
    {
        if (input.value.texture == value.texture)
            return false;
        input.value.texture = value.texture;
    }
    else
    {
        const size_t bytes = sizeof(float) * SubstanceComponentCount(input.internalType);
        // Comparing bytes makes 0.0 and -0.0 different and a NaN equal to an identical NaN. A type
        // without components compares zero bytes and so never reports a change.
        if (std::memcmp(input.value.scalar, value.scalar, bytes) == 0)
            return false;
        std::memcpy(input.value.scalar, value.scalar, bytes);
    }
    input.flags |= kSubstanceInputChanged;
    return true;
}

int GetSubstanceEnumIndex(const SubstanceInput& input)
{
    const int32_t held = DoubleToIntSaturated(input.value.scalar[0]);
    for (size_t i = 0; i < input.enumValues.size(); ++i)
        if (input.enumValues[i].value == held)
            return static_cast<int>(i);
    return -1;
}

bool MapSubstanceImageFormat(uint8_t code, TextureFormat& format, bool& widen)
{
    // Reset before the switch, so it is defined even for an unknown code, which leaves format
    // untouched.
    widen = false;
    switch (code)
    {
    case 0:
        format = kTexFormatRGBA32;
        return true;
    case 1:
        format = kTexFormatDXT1;
        return true;
    case 8:
        format = kTexFormatRGB24;
        return true;
    case 9:
        format = kTexFormatDXT3;
        return true;
    case 12:
        format = kTexFormatAlpha8;
        return true;
    case 16:
        format = kTexFormatRGBA32;
        widen = true;
        return true;
    case 17:
        format = kTexFormatDXT5;
        return true;
    case 24:
        format = kTexFormatRGB24;
        widen = true;
        return true;
    default:
        return false;
    }
}

void WidenSubstanceChannels(const uint8_t* pixels, size_t pixelCount, int channels, uint16_t* wide)
{
    for (size_t p = 0; p < pixelCount; ++p)
    {
        // Multiplying by 257 repeats the byte in both halves, so the full range is reached: 255
        // becomes 65535 and 128 (0x80) becomes 32896 (0x8080).
        for (int c = 0; c < channels; ++c)
            wide[p * 4 + c] = static_cast<uint16_t>(pixels[p * channels + c] * 257);
        for (int c = channels; c < 4; ++c)
            wide[p * 4 + c] = 0;
    }
}
