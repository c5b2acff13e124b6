#include "Runtime/Graphics/Textures/Image/Internal/PVRTCDecoder.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kStandardWeights[4] = {0, 3, 5, 8};
constexpr int kPunchThroughWeights[4] = {0, 4, 4, 8};

struct Block
{
    uint32_t modulation;
    uint32_t color;
};

// Image geometry shared by every pixel.
struct PVRTCImage
{
    const uint8_t* source;
    int width;
    int height;
    int blockWidth;
    int blocksAcross;
    int blocksDown;

    Block At(int bx, int by) const
    {
        const uint32_t index = PVRTCTwiddleY(static_cast<uint32_t>(by), blocksAcross, blocksDown) +
                               PVRTCTwiddleX(static_cast<uint32_t>(bx), blocksAcross, blocksDown);
        Block block;
        memcpy(&block.modulation, source + static_cast<size_t>(index) * 8, 4);
        memcpy(&block.color, source + static_cast<size_t>(index) * 8 + 4, 4);
        return block;
    }
};

// The low 16 bits of v spread to the even bits.
uint32_t SpreadBits(uint32_t v)
{
    v &= 0xFFFF;
    v = (v | v << 8) & 0x00FF00FF;
    v = (v | v << 4) & 0x0F0F0F0F;
    v = (v | v << 2) & 0x33333333;
    return (v | v << 1) & 0x55555555;
}

// Block counts are powers of two (the sizes are checked before decoding).
uint32_t Twiddle(uint32_t v, int blocksAcross, int blocksDown, int lane, bool longer)
{
    const uint32_t shorter = static_cast<uint32_t>(std::min(blocksAcross, blocksDown));
    const int bits = __builtin_ctz(shorter);
    uint32_t result = SpreadBits(v & (shorter - 1)) << lane;
    if (longer)
        result += (v >> bits) << (2 * bits);
    return result;
}

int Widen4To5(int v)
{
    return v << 1 | v >> 3;
}

// The colour pair of the four blocks around a pixel, kept while the group stays the same.
struct BlockGroup
{
    int bx0 = -1;
    int by0 = -1;
    PVRTCColors p{}, q{}, r{}, s{};
};

// The colours of one row through one block group, both colours' channels in eight 16-bit
// lanes (A's red, green, blue, alpha, then B's): c = base + u x slope, which is
// 4 x top + v x (bottom - top) with top = W x P + u x (Q - P), bottom = W x R + u x (S - R)
// rearranged. Alpha lanes are doubled so that one shift serves all lanes.
struct RowInterpolation
{
    __m128i base;
    __m128i slope;
};

template <bool TwoBitsPerPixel> RowInterpolation InterpolatePVRTCColors(const BlockGroup& g, int v)
{
    constexpr int blockWidth = TwoBitsPerPixel ? 8 : 4;
    alignas(16) int16_t base[8], slope[8];
    for (int lane = 0; lane < 8; ++lane)
    {
        const int c = lane % 4;
        const int* p = lane < 4 ? g.p.a : g.p.b;
        const int* q = lane < 4 ? g.q.a : g.q.b;
        const int* r = lane < 4 ? g.r.a : g.r.b;
        const int* s = lane < 4 ? g.s.a : g.s.b;
        const int scale = c == 3 ? 2 : 1;
        base[lane] = static_cast<int16_t>(scale * ((4 - v) * blockWidth * p[c] + v * blockWidth * r[c]));
        slope[lane] = static_cast<int16_t>(scale * ((4 - v) * (q[c] - p[c]) + v * (s[c] - r[c])));
    }
    return {_mm_load_si128(reinterpret_cast<const __m128i*>(base)),
            _mm_load_si128(reinterpret_cast<const __m128i*>(slope))};
}

// The pixel at position u: both colours widened to 8 bits (red, green and blue c + (c >> 5),
// alpha c + (c >> 4), as multiplies by 2^11 and 2^12 keeping the high half), blended by the
// weight w as (A x (8 - w) + B x w) >> 3; the four bytes R, G, B, A.
template <bool TwoBitsPerPixel> uint32_t BlendPixel(const RowInterpolation& row, int u, int w)
{
    __m128i c = _mm_add_epi16(row.base, _mm_mullo_epi16(_mm_set1_epi16(static_cast<int16_t>(u)), row.slope));
    c = _mm_srai_epi16(c, TwoBitsPerPixel ? 2 : 1);
    c = _mm_add_epi16(c, _mm_mulhi_epu16(c, _mm_setr_epi16(2048, 2048, 2048, 4096, 2048, 2048, 2048, 4096)));
    const int16_t a = static_cast<int16_t>(8 - w), b = static_cast<int16_t>(w);
    const __m128i blended = _mm_mullo_epi16(c, _mm_setr_epi16(a, a, a, a, b, b, b, b));
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(blended, _mm_srli_si128(blended, 8)), 3);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

// The stored 2-bit value at 2 bpp of a pixel in a block: one bit (0 or 3) with the mode
// flag clear, else the value of an even pixel (px + py even).
int StoredValue2bpp(const PVRTCImage& image, int x, int y)
{
    x &= image.width - 1;
    y &= image.height - 1;
    const Block block = image.At(x / 8, y / 4);
    const int px = x % 8, py = y % 4;
    if ((block.color & 1) == 0)
        return (block.modulation >> (py * 8 + px)) & 1 ? 3 : 0;
    return static_cast<int>(block.modulation >> (2 * (py * 4 + px / 2))) & 3;
}

struct Modulation
{
    int weight;
    bool transparent;
};

// The weight of pixel (x, y), given the block that contains it.
template <bool TwoBitsPerPixel>
Modulation ModulationAt(const PVRTCImage& image, const Block& block, int x, int y)
{
    if constexpr (!TwoBitsPerPixel)
    {
        const int value = static_cast<int>(block.modulation >> (2 * ((y % 4) * 4 + x % 4))) & 3;
        const bool punchThrough = (block.color & 1) != 0;
        return {punchThrough ? kPunchThroughWeights[value] : kStandardWeights[value],
                punchThrough && value == 2};
    }
    else
    {
        if ((block.color & 1) == 0 || ((x % 8) + (y % 4)) % 2 == 0)
            return {kStandardWeights[StoredValue2bpp(image, x, y)], false};
        const int sum = kStandardWeights[StoredValue2bpp(image, x - 1, y)] +
                        kStandardWeights[StoredValue2bpp(image, x + 1, y)] +
                        kStandardWeights[StoredValue2bpp(image, x, y - 1)] +
                        kStandardWeights[StoredValue2bpp(image, x, y + 1)];
        return {(sum + 2) / 4, false};
    }
}

// Specialised on the rate, so that every division by the block width is a shift.
template <bool TwoBitsPerPixel>
void DecodeImage(int width, int height, const uint8_t* source, int destinationWidth, int destinationHeight,
                 uint8_t* destination)
{
    constexpr int blockWidth = TwoBitsPerPixel ? 8 : 4;
    const PVRTCImage image = {source,
                              width,
                              height,
                              blockWidth,
                              PVRTCBlocksAcross(width, TwoBitsPerPixel),
                              PVRTCBlocksDown(height)};
    const int columns = std::min(width, destinationWidth);
    const int rows = std::min(height, destinationHeight);
    BlockGroup group;
    Block current = {};
    for (int y = 0; y < rows; ++y)
    {
        const int by0 = ((y - 2) & (height - 1)) / 4;
        const int by1 = (by0 + 1) & (image.blocksDown - 1);
        const int v = (y + 2) % 4;
        uint8_t* out = destination + static_cast<ptrdiff_t>(y) * destinationWidth * 4;
        // Each row has its own vertical position: the group's interpolation is redone.
        group.bx0 = group.by0 = -1;
        RowInterpolation interpolation = {};
        for (int x = 0; x < columns; ++x, out += 4)
        {
            const int bx0 = ((x - blockWidth / 2) & (width - 1)) / blockWidth;
            if (bx0 != group.bx0 || by0 != group.by0)
            {
                const int bx1 = (bx0 + 1) & (image.blocksAcross - 1);
                // Moving one group right, the right blocks become the left ones.
                const bool stepRight =
                    by0 == group.by0 && bx0 == ((group.bx0 + 1) & (image.blocksAcross - 1));
                group.p = stepRight ? group.q : UnpackPVRTCColors(image.At(bx0, by0).color);
                group.r = stepRight ? group.s : UnpackPVRTCColors(image.At(bx0, by1).color);
                group.q = UnpackPVRTCColors(image.At(bx1, by0).color);
                group.s = UnpackPVRTCColors(image.At(bx1, by1).color);
                group.bx0 = bx0;
                group.by0 = by0;
                interpolation = InterpolatePVRTCColors<TwoBitsPerPixel>(group, v);
            }
            const int u = (x + blockWidth / 2) % blockWidth;
            // The block that contains the pixel changes every blockWidth pixels.
            if (x % blockWidth == 0)
                current = image.At(x / blockWidth, y / 4);
            const Modulation m = ModulationAt<TwoBitsPerPixel>(image, current, x, y);
            // Transparent punch-through pixels keep their colour, alpha 0.
            const uint32_t pixel = BlendPixel<TwoBitsPerPixel>(interpolation, u, m.weight);
            const uint32_t rgba = m.transparent ? pixel & 0x00FFFFFFu : pixel;
            memcpy(out, &rgba, 4);
        }
    }
}
} // namespace

int PVRTCBlocksAcross(int width, bool twoBitsPerPixel)
{
    return std::max(width / (twoBitsPerPixel ? 8 : 4), kPVRTCMinimumBlocks);
}

int PVRTCBlocksDown(int height)
{
    return std::max(height / 4, kPVRTCMinimumBlocks);
}

size_t PVRTCImageBytes(int width, int height, bool twoBitsPerPixel)
{
    return static_cast<size_t>(PVRTCBlocksAcross(width, twoBitsPerPixel)) * PVRTCBlocksDown(height) * 8;
}

uint32_t PVRTCTwiddleY(uint32_t by, int blocksAcross, int blocksDown)
{
    return Twiddle(by, blocksAcross, blocksDown, 0, blocksAcross <= blocksDown);
}

uint32_t PVRTCTwiddleX(uint32_t bx, int blocksAcross, int blocksDown)
{
    return Twiddle(bx, blocksAcross, blocksDown, 1, blocksAcross > blocksDown);
}

PVRTCColors UnpackPVRTCColors(uint32_t colorWord)
{
    // Both readings of each half are computed and one is chosen, without a branch on the
    // (data-dependent) opaque bit.
    PVRTCColors colors;
    const int a = static_cast<int>(colorWord & 0xFFFE), b = static_cast<int>(colorWord >> 16);
    const bool opaqueA = (a & 0x8000) != 0, opaqueB = (b & 0x8000) != 0;
    const int blueA = a & 31, translucentBlueA = (a >> 1) & 7;
    colors.a[0] = opaqueA ? (a >> 10) & 31 : Widen4To5((a >> 8) & 15);
    colors.a[1] = opaqueA ? (a >> 5) & 31 : Widen4To5((a >> 4) & 15);
    colors.a[2] = opaqueA ? (blueA | blueA >> 4) : (translucentBlueA << 2 | translucentBlueA >> 1);
    colors.a[3] = opaqueA ? 15 : ((a >> 12) & 7) * 2;
    colors.b[0] = opaqueB ? (b >> 10) & 31 : Widen4To5((b >> 8) & 15);
    colors.b[1] = opaqueB ? (b >> 5) & 31 : Widen4To5((b >> 4) & 15);
    colors.b[2] = opaqueB ? b & 31 : Widen4To5(b & 15);
    colors.b[3] = opaqueB ? 15 : ((b >> 12) & 7) * 2;
    return colors;
}

void DecodePVRTCImage(int width, int height, bool twoBitsPerPixel, const uint8_t* source,
                      int destinationWidth, int destinationHeight, uint8_t* destination)
{
    if (twoBitsPerPixel)
        DecodeImage<true>(width, height, source, destinationWidth, destinationHeight, destination);
    else
        DecodeImage<false>(width, height, source, destinationWidth, destinationHeight, destination);
}
