/*
 * Keys are quantised as they are set, so evaluation runs in integers on 16-bit times and 8-bit
 * channels. The setters write colour and alpha bytes into the same slots, then sort each kind by
 * its own time array, moving only that kind's bytes under a mask. Evaluate therefore searches once
 * per time array and joins the two results. Bake calls Evaluate at the merged key times.
 * RepairKeyCounts restores the minimum of two keys per kind for data that did not pass through the
 * setters.
 */
#include "Runtime/Core/Math/Gradient.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Math/FloatConversion.h"

namespace
{
constexpr uint32_t kColorMask = 0x00FFFFFFu;
constexpr uint32_t kAlphaMask = 0xFF000000u;
constexpr int kAlphaChannel = 3;

uint32_t Channel(ColorRGBA32 color, int channel)
{
    return (color.rgba >> (8 * channel)) & 0xFFu;
}

// The value must lie in 0..255; a larger one would spill into the channels above.
void SetChannel(ColorRGBA32& color, int channel, uint32_t value)
{
    const int shift = 8 * channel;
    color.rgba = (color.rgba & ~(0xFFu << shift)) | (value << shift);
}

// Clamping precedes the narrowing: 300 becomes 8, where a bare cast to uint8_t would give 44.
uint8_t ClampCount(int count)
{
    return static_cast<uint8_t>(std::clamp(count, 0, Gradient::kKeyCount));
}

// Exchange sort by time that steps back after each swap, so equal times keep their order.
// A swap moves the times and the key bits under the mask.
void SortKeys(uint16_t* times, ColorRGBA32* keys, int count, uint32_t mask)
{
    int i = 0;
    while (i + 1 < count)
    {
        if (times[i] <= times[i + 1])
        {
            ++i;
            continue;
        }
        std::swap(times[i], times[i + 1]);
        const uint32_t bits = keys[i].rgba & mask;
        keys[i].rgba = (keys[i].rgba & ~mask) | (keys[i + 1].rgba & mask);
        keys[i + 1].rgba = (keys[i + 1].rgba & ~mask) | bits;
        // The smaller time may belong further left, so its new left neighbour is compared next.
        // Times 5, 3, 1 become 3, 5, 1, then 3, 1, 5, then 1, 3, 5.
        i = i > 0 ? i - 1 : i + 1;
    }
}

// The two keys around time u and the position between them in 1/256 steps (0..256).
struct Segment
{
    int from;
    int to;
    int32_t fraction;
};

// Stored data is not sorted on read, so unsorted times must still give keys in range: the
// search ends at the last key and the fraction is held to 0..256.
Segment FindSegment(const uint16_t* times, int count, uint32_t u)
{
    const uint32_t first = times[0];
    const uint32_t last = times[count - 1];
    // Outside the key range the end key holds. Unlike std::clamp, this stays defined when unsorted
    // data has first above last.
    const uint32_t x = std::min(std::max(u, first), last);
    // Needs count >= 2, because times[1] is read unchecked.
    int i = 1;
    // A time equal to a key stops there with fraction 256. With two keys at 100, u = 100 yields
    // the first and u = 101 starts from the second, which makes a hard step.
    while (i < count - 1 && x > times[i])
        ++i;
    const int64_t t0 = times[i - 1];
    const int64_t t1 = times[i];
    const int64_t span = t1 != t0 ? t1 - t0 : 1;
    // The product can reach 65535 * 65536, too large for int32_t. For x = 32768 between 0 and
    // 65535 the result is 32768 >> 8 = 128.
    const int64_t fraction = ((static_cast<int64_t>(x) - t0) * 65536 / span) >> 8;
    return {i - 1, i, static_cast<int32_t>(std::clamp<int64_t>(fraction, 0, 256))};
}

// Fraction 256 reaches the target exactly. The signed delta allows falling ramps, and the shift
// rounds down: 255 to 0 at 128 gives 255 - 128 = 127.
uint32_t Interpolate(uint32_t from, uint32_t to, int32_t fraction)
{
    const int32_t delta = static_cast<int32_t>(to) - static_cast<int32_t>(from);
    return static_cast<uint32_t>(static_cast<int32_t>(from) + ((delta * fraction) >> 8));
}
} // namespace

void Gradient::SetColorKeys(const GradientColorKey* colorKeys, int count)
{
    const uint8_t n = ClampCount(count);
    for (int i = 0; i < n; ++i)
    {
        const ColorRGBAf& color = colorKeys[i].color;
        SetChannel(keys[i], 0, QuantizeUnitFloat(color.r, 255.0f));
        SetChannel(keys[i], 1, QuantizeUnitFloat(color.g, 255.0f));
        SetChannel(keys[i], 2, QuantizeUnitFloat(color.b, 255.0f));
        colorTimes[i] = static_cast<uint16_t>(QuantizeUnitFloat(colorKeys[i].time, 65535.0f));
    }
    numColorKeys = n;
    // A single key loses its own time and fills the whole range; with no keys, the colour already
    // in slot 0 does.
    if (n >= 2)
        SortKeys(colorTimes, keys, n, kColorMask);
    else
        RepairColorKeys();
}

// Slot 0 is the source, so its colour must be in place before the call.
void Gradient::RepairColorKeys()
{
    numColorKeys = 2;
    keys[1].rgba = (keys[1].rgba & ~kColorMask) | (keys[0].rgba & kColorMask);
    colorTimes[0] = 0;
    colorTimes[1] = kMaxTime;
}

void Gradient::SetAlphaKeys(const GradientAlphaKey* alphaKeys, int count)
{
    const uint8_t n = ClampCount(count);
    for (int i = 0; i < n; ++i)
    {
        SetChannel(keys[i], kAlphaChannel, QuantizeUnitFloat(alphaKeys[i].alpha, 255.0f));
        alphaTimes[i] = static_cast<uint16_t>(QuantizeUnitFloat(alphaKeys[i].time, 65535.0f));
    }
    numAlphaKeys = n;
    if (n >= 2)
        SortKeys(alphaTimes, keys, n, kAlphaMask);
    else
        RepairAlphaKeys();
}

void Gradient::RepairAlphaKeys()
{
    numAlphaKeys = 2;
    keys[1].rgba = (keys[1].rgba & ~kAlphaMask) | (keys[0].rgba & kAlphaMask);
    alphaTimes[0] = 0;
    alphaTimes[1] = kMaxTime;
}

void Gradient::RepairKeyCounts()
{
    numColorKeys = ClampCount(numColorKeys);
    numAlphaKeys = ClampCount(numAlphaKeys);
    if (numColorKeys < 2)
        RepairColorKeys();
    if (numAlphaKeys < 2)
        RepairAlphaKeys();
}

void Gradient::Bake(BakedGradient& baked) const
{
    uint16_t times[BakedGradient::kMaxEntries];
    int count = 0;
    for (int i = 0; i < ClampCount(numColorKeys); ++i)
        times[count++] = colorTimes[i];
    for (int i = 0; i < ClampCount(numAlphaKeys); ++i)
        times[count++] = alphaTimes[i];
    // Duplicates are replaced by the last time of the list, which is compared again.
    for (int j = 0; j < count; ++j)
    {
        int l = j + 1;
        while (l < count)
        {
            if (times[l] == times[j])
                times[l] = times[--count];
            else
                ++l;
        }
    }
    ColorRGBA32 unused[BakedGradient::kMaxEntries];
    // Removing duplicates disturbs the order, so sorting comes last. Mask 0 leaves the key bits
    // alone and moves only times.
    SortKeys(times, unused, count, 0);
    for (int m = 0; m < count; ++m)
    {
        // Evaluate quantises this quotient back to the same integer, so the sample falls exactly
        // on the key time.
        baked.colors[m] = Evaluate(static_cast<float>(times[m]) / 65535.0f).rgba;
        baked.times[m] = times[m];
    }
    baked.count = static_cast<uint32_t>(count);
    for (int m = 0; m + 1 < count; ++m)
    {
        const uint32_t step = baked.times[m + 1] - baked.times[m];
        // A step of 65535 gives 256 + 1 = 257.
        baked.inverseSteps[m] = 16777216u / (step != 0 ? step : 1u) + 1u;
    }
}

void Gradient::SetKeys(const GradientColorKey* colorKeys, int colorCount, const GradientAlphaKey* alphaKeys,
                       int alphaCount)
{
    // Either order works, as each setter leaves the other's bytes and times untouched.
    SetColorKeys(colorKeys, colorCount);
    SetAlphaKeys(alphaKeys, alphaCount);
}

// Counts above eight can only come from stored data; they are read as eight.
ColorRGBA32 Gradient::Evaluate(float t) const
{
    const uint32_t u = QuantizeUnitFloat(t, 65535.0f);
    ColorRGBA32 result{0xFFFFFFFFu};
    const int colorCount = std::min<int>(numColorKeys, kKeyCount);
    if (colorCount >= 2)
    {
        const Segment segment = FindSegment(colorTimes, colorCount, u);
        // The a byte is interpolated here too, but at colour key times; with two or more alpha
        // keys the block below replaces it.
        for (int channel = 0; channel < 4; ++channel)
            SetChannel(result, channel,
                       Interpolate(Channel(keys[segment.from], channel), Channel(keys[segment.to], channel),
                                   segment.fraction));
    }
    const int alphaCount = std::min<int>(numAlphaKeys, kKeyCount);
    if (alphaCount >= 2)
    {
        const Segment segment = FindSegment(alphaTimes, alphaCount, u);
        SetChannel(result, kAlphaChannel,
                   Interpolate(Channel(keys[segment.from], kAlphaChannel),
                               Channel(keys[segment.to], kAlphaChannel), segment.fraction));
    }
    return result;
}
