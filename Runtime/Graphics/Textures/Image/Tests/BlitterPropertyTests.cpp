// The hand-written routines against a short model of the conversion and filtering rules, on
// random pixels of every pair of the six layouts they cover.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Graphics/Textures/Image/BlitSurface.h"
#include "Runtime/Graphics/Textures/Image/Tests/BlitSurfaceTestSupport.h"

namespace
{
using Bytes = std::vector<uint8_t>;

constexpr KnownPixelLayout kLayouts[] = {kLayoutR3G3B2,   kLayoutR5G6B5,   kLayoutR8G8B8,
                                         kLayoutA1R5G5B5, kLayoutA4R4G4B4, kLayoutA8R8G8B8};

struct Channel
{
    int low = 0;
    int width = 0;
};

// Finds the lowest set bit and the length of the run above it: 0x07E0 gives low 5, width 6. An
// empty mask gives width 0, which callers read as a missing channel. The bound of 32 keeps the
// shift in range for masks that reach bit 31.
Channel ChannelOf(uint32_t mask)
{
    Channel c;
    if (mask == 0)
        return c;
    while (((mask >> c.low) & 1) == 0)
        ++c.low;
    while (c.low + c.width < 32 && ((mask >> (c.low + c.width)) & 1) != 0)
        ++c.width;
    return c;
}

uint32_t Extract(uint32_t pixel, Channel c)
{
    // A channel of width 0 yields 0. The width must stay below 32 for the shift to be defined.
    return (pixel >> c.low) & ((1u << c.width) - 1);
}

// A value of `from` bits as `to` bits: the top bits, or widened with zeros below.
uint32_t Resize(uint32_t v, int from, int to)
{
    // Widening does not replicate bits, so 5-bit 31 becomes 248 in 8 bits, not 255; narrowing 255
    // to 5 bits gives 31.
    return to <= from ? v >> (from - to) : v << (to - from);
}

// Colours are resized channel by channel, while alpha follows its own rules. An R5G6B5 pixel
// 0xFFFF becomes 0xFFF8FCF8 in A8R8G8B8: red and blue 31 << 3, green 63 << 2, and full alpha
// because the source has none.
uint32_t ModelConvert(const PixelLayout& s, const PixelLayout& d, uint32_t pixel)
{
    uint32_t out = 0;
    const uint32_t masks[3][2] = {
        {s.redMask, d.redMask}, {s.greenMask, d.greenMask}, {s.blueMask, d.blueMask}};
    for (const auto& m : masks)
    {
        const Channel cs = ChannelOf(m[0]), cd = ChannelOf(m[1]);
        out |= Resize(Extract(pixel, cs), cs.width, cd.width) << cd.low;
    }
    const Channel as = ChannelOf(s.alphaMask), ad = ChannelOf(d.alphaMask);
    if (ad.width == 0)
        return out;
    // A missing source alpha means opaque, and a single bit means all or nothing. Going from 4 to
    // 8 bits repeats the nibble, so 0xA becomes 0xAA and 0xF reaches full 0xFF, unlike the
    // colours. The remaining pairs keep the top bits: 0xAB becomes 0xA in 4 bits.
    uint32_t alpha;
    if (as.width == 0)
        alpha = (1u << ad.width) - 1;
    else if (as.width == 1)
        alpha = Extract(pixel, as) ? (1u << ad.width) - 1 : 0;
    else if (as.width == 4 && ad.width == 8)
        alpha = Extract(pixel, as) * 0x11;
    else
        alpha = Resize(Extract(pixel, as), as.width, ad.width);
    return out | alpha << ad.low;
}

uint32_t Read(const uint8_t* p, int bytes)
{
    // Starts at zero because a 1, 2 or 3-byte pixel fills only the low bytes on a little-endian
    // host. memcpy also allows the unaligned addresses the tests use.
    uint32_t v = 0;
    memcpy(&v, p, bytes);
    return v;
}

Bytes RandomBytes(std::mt19937& random, size_t count)
{
    Bytes bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

TEST(BlitterPropertyTests, DirectConversionsFollowTheModel)
{
    // The fixed seed makes a failing pixel reproducible.
    std::mt19937 random(40);
    constexpr int kWidth = 37, kScaledWidth = 23;
    for (KnownPixelLayout from : kLayouts)
    {
        for (KnownPixelLayout to : kLayouts)
        {
            if (from == to)
                continue;
            const PixelLayout& s = GetKnownPixelLayout(from);
            const PixelLayout& d = GetKnownPixelLayout(to);
            const int sb = s.BytesPerPixel(), db = d.BytesPerPixel();
            // Offsets of 2 bytes put 16-bit rows off their 4-byte alignment, together or apart.
            const int offsets = sb == 2 && db == 2 ? 2 : 0;
            for (int sourceOffset = 0; sourceOffset <= offsets; sourceOffset += 2)
            {
                for (int destinationOffset = 0; destinationOffset <= offsets; destinationOffset += 2)
                {
                    // The 4 spare bytes leave room for the largest offset, 2.
                    Bytes source = RandomBytes(random, kWidth * sb + 4);
                    Bytes converted(kWidth * db + 4, 0);
                    BlitSurfaces(Surface(kWidth, 1, d, converted.data() + destinationOffset),
                                 Surface(kWidth, 1, s, source.data() + sourceOffset), 0);
                    for (int i = 0; i < kWidth; ++i)
                        ASSERT_EQ(Read(converted.data() + destinationOffset + i * db, db),
                                  ModelConvert(s, d, Read(source.data() + sourceOffset + i * sb, sb)))
                            << from << " -> " << to << " pixel " << i << " offsets " << sourceOffset << ","
                            << destinationOffset;
                    // The scaled blit is checked once per pair, on the aligned source.
                    if (sourceOffset != 0 || destinationOffset != 0)
                        continue;
                    Bytes scaled(kScaledWidth * db, 0);
                    BlitSurfaces(Surface(kScaledWidth, 1, d, scaled.data()),
                                 Surface(kWidth, 1, s, source.data()), 1);
                    // A 16.16 fixed-point step: 37 * 65536 / 23 is 105427. Sampling starts half a
                    // step in, at 52713, so the first columns are 0 and 2, and the last, for i =
                    // 22, is 36, still inside the source.
                    const uint32_t step = (kWidth * 65536) / kScaledWidth;
                    for (int i = 0; i < kScaledWidth; ++i)
                    {
                        const uint32_t column = (step / 2 + i * step) >> 16;
                        ASSERT_EQ(Read(scaled.data() + i * db, db),
                                  ModelConvert(s, d, Read(source.data() + column * sb, sb)))
                            << from << " -> " << to << " scaled pixel " << i;
                    }
                }
            }
        }
    }
}

// Bilinear filtering: weights of `bits` bits per channel; the generic routine filters each
// channel in an 8-bit window (top bit at bit 7) with 16-bit weights.
struct FilterModel
{
    // How many top bits of the 16-bit fraction are used as the blend weight.
    int weightBits;
    bool window;
    // Alpha is copied from the top-left sample instead of being blended.
    bool alphaFromTopLeft;
};

FilterModel ModelOf(KnownPixelLayout layout)
{
    switch (layout)
    {
    case kLayoutR8G8B8:
    case kLayoutA8R8G8B8:
        return {8, false, false};
    case kLayoutR5G6B5:
        return {5, false, false};
    case kLayoutA1R5G5B5:
        return {5, false, true};
    case kLayoutA4R4G4B4:
        return {4, false, false};
    // R3G3B2 lands here together with kLayoutUnlisted, so both are held to the generic routine's
    // arithmetic.
    default:
        return {16, true, false};
    }
}

uint32_t ModelFilter(const PixelLayout& layout, const FilterModel& model, const uint32_t samples[4],
                     uint32_t fx, uint32_t fy)
{
    const int n = model.weightBits;
    // Weights are truncated, not rounded: with 5 bits a fraction of 0x8000 gives 16 of 32, and
    // 0xFFFF gives 31, so the second sample never gets the full weight.
    const uint32_t wx = fx >> (16 - n), wy = fy >> (16 - n), one = 1u << n;
    // Each blend drops its remainder, so blending across first and then down is part of the
    // expected result. With 5-bit weights, 10 and 20 at weight 16 give 480 >> 5 = 15. Even 255
    // with 16-bit weights fits in 32 bits.
    const auto lerp = [&](uint32_t a, uint32_t b, uint32_t w) { return (a * (one - w) + b * w) >> n; };
    uint32_t out = 0;
    for (uint32_t mask : {layout.redMask, layout.greenMask, layout.blueMask, layout.alphaMask})
    {
        if (mask == 0)
            continue;
        const Channel c = ChannelOf(mask);
        if (model.alphaFromTopLeft && mask == layout.alphaMask)
        {
            out |= samples[0] & mask;
            continue;
        }
        if (!model.window)
        {
            uint32_t v[4];
            for (int i = 0; i < 4; ++i)
                v[i] = Extract(samples[i], c);
            out |= lerp(lerp(v[0], v[1], wx), lerp(v[2], v[3], wx), wy) << c.low;
            continue;
        }
        const int top = c.low + c.width - 1;
        // The window also holds whatever lies below a narrow channel. For RGBA4444 red (0xF000)
        // top is 15, so the shift is 8 and green's nibble fills the low half; it takes part in the
        // blend and can carry into red. Alpha (0x000F) has top 3 and is shifted up by 4 instead.
        const auto window = [top](uint32_t p) { return (top > 7 ? p >> (top - 7) : p << (7 - top)) & 0xFF; };
        const uint32_t v = lerp(lerp(window(samples[0]), window(samples[1]), wx),
                                lerp(window(samples[2]), window(samples[3]), wx), wy);
        // Moves the window back and masks off the neighbouring bits that were blended along.
        out |= (top > 7 ? v << (top - 7) : v >> (7 - top)) & mask;
    }
    return out;
}

struct Axis
{
    // Both are 16.16 source positions; the low 16 bits become the blend fraction.
    uint32_t first, step;
};

Axis BilinearAxis(int source, int destination)
{
    // Shrinking samples at destination pixel centres. For 9 to 4 the step is 147456 (2.25) and the
    // first position 40960 (0.625), which is half a step less half a pixel. The step is at least
    // 65536 here, so the subtraction cannot wrap below zero.
    if (destination < source)
    {
        const uint32_t step = static_cast<uint32_t>(source * 65536 / destination);
        return {step / 2 - 32768, step};
    }
    // Otherwise the end pixels line up: 7 to 13 gives a step of exactly 32768, and pixel 12 lands
    // on column 6. A single destination pixel divides by 1 instead of 0.
    return {0, static_cast<uint32_t>((source * 65536 - 65536) / (destination == 1 ? 1 : destination - 1))};
}

TEST(BlitterPropertyTests, BilinearRoutinesFollowTheModel)
{
    std::mt19937 random(41);
    struct Sizes
    {
        int sw, sh, dw, dh;
    };
    // Magnified 7 -> 13 ends exactly on the last column (b = a there); minified centres.
    const Sizes sizes[] = {{7, 5, 13, 9}, {9, 7, 4, 3}, {1, 3, 1, 7}};
    std::vector<PixelLayout> layouts;
    for (KnownPixelLayout l : kLayouts)
        layouts.push_back(GetKnownPixelLayout(l));
    // Unlisted layouts take the generic routine: 4, 2 and 1 bytes (the last an intensity layout).
    for (TextureFormat format : {kTexFormatRGBA32, kTexFormatRGBA4444, kTexFormatAlpha8})
        layouts.push_back(TextureFormatToPixelLayout(format));
    for (const PixelLayout& layout : layouts)
    {
        // Listed layouts select their own routine's precision; the three unlisted ones fall to the
        // generic model.
        const FilterModel model = ModelOf(FindKnownPixelLayout(layout));
        const int bytes = layout.BytesPerPixel();
        for (const Sizes& z : sizes)
        {
            Bytes source = RandomBytes(random, z.sw * z.sh * bytes);
            Bytes filtered(z.dw * z.dh * bytes, 0);
            BlitSurfaces(Surface(z.dw, z.dh, layout, filtered.data()),
                         Surface(z.sw, z.sh, layout, source.data()), 2);
            const Axis ax = BilinearAxis(z.sw, z.dw), ay = BilinearAxis(z.sh, z.dh);
            for (int y = 0; y < z.dh; ++y)
            {
                const uint32_t sy = ay.first + y * ay.step;
                // The last row serves as its own neighbour, and blending equal values leaves them
                // unchanged. A truncated step can stop just short of it: 3 to 7 rows steps by
                // 21845, so row 6 sits at 131070, which is row 1 with fraction 0xFFFE.
                const int row = sy >> 16, next = row + 1 < z.sh ? row + 1 : row;
                for (int x = 0; x < z.dw; ++x)
                {
                    const uint32_t sx = ax.first + x * ax.step;
                    const int column = sx >> 16, right = column + 1 < z.sw ? column + 1 : column;
                    const auto at = [&](int c, int r)
                    { return Read(source.data() + (r * z.sw + c) * bytes, bytes); };
                    // ModelFilter relies on this order: the top pair, then the bottom pair, with
                    // the top-left first for the copied alpha.
                    const uint32_t samples[4] = {at(column, row), at(right, row), at(column, next),
                                                 at(right, next)};
                    ASSERT_EQ(Read(filtered.data() + (y * z.dw + x) * bytes, bytes),
                              ModelFilter(layout, model, samples, sx & 0xFFFF, sy & 0xFFFF))
                        << "layout kind " << std::hex << layout.kind << " masks " << layout.redMask
                        << std::dec << " size " << z.sw << "x" << z.sh << " pixel " << x << "," << y;
                }
            }
        }
    }
}
} // namespace
