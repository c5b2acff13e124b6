#include "Runtime/Graphics/Textures/Image/Internal/PVRTCDecoder.h"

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

uint32_t Twiddle(uint32_t v, int blocksAcross, int blocksDown, int lane, bool longer)
{
    const int shorter = std::min(blocksAcross, blocksDown);
    uint32_t result = 0;
    int k = 0;
    for (; (1 << k) < shorter; ++k)
        result |= ((v >> k) & 1u) << (2 * k + lane);
    if (longer)
        result += (v >> k) << (2 * k);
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
    PVRTCColors p, q, r, s;
};

// One channel interpolated between the four blocks' values; u and v are the pixel's
// position between the block centres.
int Interpolate(int p, int q, int r, int s, int u, int v, int blockWidth)
{
    const int top = blockWidth * p + u * (q - p);
    const int bottom = blockWidth * r + u * (s - r);
    return 4 * top + v * (bottom - top);
}

void InterpolateColor(const int* p, const int* q, const int* r, const int* s, int u, int v,
                      bool twoBitsPerPixel, int out[4])
{
    const int blockWidth = twoBitsPerPixel ? 8 : 4;
    for (int c = 0; c < 3; ++c)
    {
        int value = Interpolate(p[c], q[c], r[c], s[c], u, v, blockWidth) >> (twoBitsPerPixel ? 2 : 1);
        out[c] = value + (value >> 5);
    }
    const int alpha = Interpolate(p[3], q[3], r[3], s[3], u, v, blockWidth) >> (twoBitsPerPixel ? 1 : 0);
    out[3] = alpha + (alpha >> 4);
}

void InterpolatePVRTCColors2bpp(const BlockGroup& g, int u, int v, int a[4], int b[4])
{
    InterpolateColor(g.p.a, g.q.a, g.r.a, g.s.a, u, v, true, a);
    InterpolateColor(g.p.b, g.q.b, g.r.b, g.s.b, u, v, true, b);
}

void InterpolatePVRTCColors4bpp(const BlockGroup& g, int u, int v, int a[4], int b[4])
{
    InterpolateColor(g.p.a, g.q.a, g.r.a, g.s.a, u, v, false, a);
    InterpolateColor(g.p.b, g.q.b, g.r.b, g.s.b, u, v, false, b);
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

Modulation ModulationAt(const PVRTCImage& image, bool twoBitsPerPixel, int x, int y)
{
    if (!twoBitsPerPixel)
    {
        const Block block = image.At(x / 4, y / 4);
        const int value = static_cast<int>(block.modulation >> (2 * ((y % 4) * 4 + x % 4))) & 3;
        const bool punchThrough = (block.color & 1) != 0;
        return {punchThrough ? kPunchThroughWeights[value] : kStandardWeights[value],
                punchThrough && value == 2};
    }
    const Block block = image.At(x / 8, y / 4);
    if ((block.color & 1) == 0 || ((x % 8) + (y % 4)) % 2 == 0)
        return {kStandardWeights[StoredValue2bpp(image, x, y)], false};
    const int sum = kStandardWeights[StoredValue2bpp(image, x - 1, y)] +
                    kStandardWeights[StoredValue2bpp(image, x + 1, y)] +
                    kStandardWeights[StoredValue2bpp(image, x, y - 1)] +
                    kStandardWeights[StoredValue2bpp(image, x, y + 1)];
    return {(sum + 2) / 4, false};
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
    PVRTCColors colors;
    const uint32_t halves[2] = {colorWord & 0xFFFE, colorWord >> 16};
    for (int i = 0; i < 2; ++i)
    {
        const int h = static_cast<int>(halves[i]);
        int* out = i == 0 ? colors.a : colors.b;
        if ((h & 0x8000) != 0)
        {
            out[0] = (h >> 10) & 31;
            out[1] = (h >> 5) & 31;
            const int blue = h & 31;
            out[2] = i == 0 ? (blue | blue >> 4) : blue;
            out[3] = 15;
        }
        else
        {
            out[0] = Widen4To5((h >> 8) & 15);
            out[1] = Widen4To5((h >> 4) & 15);
            out[2] = i == 0 ? (((h >> 1) & 7) << 2 | ((h >> 1) & 7) >> 1) : Widen4To5(h & 15);
            out[3] = ((h >> 12) & 7) * 2;
        }
    }
    return colors;
}

void DecodePVRTCImage(int width, int height, bool twoBitsPerPixel, const uint8_t* source,
                      int destinationWidth, int destinationHeight, uint8_t* destination)
{
    const int blockWidth = twoBitsPerPixel ? 8 : 4;
    const PVRTCImage image = {source,
                              width,
                              height,
                              blockWidth,
                              PVRTCBlocksAcross(width, twoBitsPerPixel),
                              PVRTCBlocksDown(height)};
    const int columns = std::min(width, destinationWidth);
    const int rows = std::min(height, destinationHeight);
    BlockGroup group;
    for (int y = 0; y < rows; ++y)
    {
        const int by0 = ((y - 2) & (height - 1)) / 4;
        const int by1 = (by0 + 1) & (image.blocksDown - 1);
        const int v = (y + 2) % 4;
        uint8_t* out = destination + static_cast<ptrdiff_t>(y) * destinationWidth * 4;
        for (int x = 0; x < columns; ++x, out += 4)
        {
            const int bx0 = ((x - blockWidth / 2) & (width - 1)) / blockWidth;
            if (bx0 != group.bx0 || by0 != group.by0)
            {
                const int bx1 = (bx0 + 1) & (image.blocksAcross - 1);
                group.bx0 = bx0;
                group.by0 = by0;
                group.p = UnpackPVRTCColors(image.At(bx0, by0).color);
                group.q = UnpackPVRTCColors(image.At(bx1, by0).color);
                group.r = UnpackPVRTCColors(image.At(bx0, by1).color);
                group.s = UnpackPVRTCColors(image.At(bx1, by1).color);
            }
            const int u = (x + blockWidth / 2) % blockWidth;
            int a[4], b[4];
            if (twoBitsPerPixel)
                InterpolatePVRTCColors2bpp(group, u, v, a, b);
            else
                InterpolatePVRTCColors4bpp(group, u, v, a, b);
            const Modulation m = ModulationAt(image, twoBitsPerPixel, x, y);
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<uint8_t>((a[c] * (8 - m.weight) + b[c] * m.weight) >> 3);
            if (m.transparent)
                out[3] = 0;
        }
    }
}
