/*
 * Decodes ETC2 colour blocks, with optional EAC alpha, into 32-bit pixels with red in the lowest
 * byte and alpha in the highest. The image functions share one template that walks the blocks in
 * row order, loads each as a big-endian 64-bit number and has it decoded into 16 pixels. The
 * colour decoder picks a mode from one flag bit and from whether the base colour plus its delta
 * leaves the 5-bit range. Blocks number their pixels down the columns, so the template transposes
 * them while copying into rows. Only constant tables are shared, and no block depends on another.
 */
#include "Runtime/Graphics/Textures/Image/Internal/ETC2Decoder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace
{
// Per table: the modifiers a and b; pixel index (msb, lsb) 00 gives +a, 01 +b, 10 -a, 11 -b.
constexpr int kIntensityModifiers[8][2] = {{2, 8},   {5, 17},  {9, 29},   {13, 42},
                                           {18, 60}, {24, 80}, {33, 106}, {47, 183}};
// Offsets added to and subtracted from the base colours in T and H modes, picked by a 3-bit index.
constexpr int kDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// The row comes from the block's 4-bit table number, the column from each pixel's 3-bit index.
// Columns 0 to 3 lower the alpha; columns 4 to 7 raise it or leave it, each being the negated
// entry four places earlier, minus 1.
constexpr int kAlphaModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

constexpr int kTransparentIndex = 2;

// Bit 0 is the lowest bit of the block after the big-endian load. The count must stay below 32, or
// the mask's shift is undefined.
uint32_t Bits(uint64_t block, int lowest, int count)
{
    return static_cast<uint32_t>(block >> lowest) & ((1u << count) - 1);
}

uint8_t Clamp255(int v)
{
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// The Extend functions widen a channel to 8 bits by repeating its top bits below, so that zero
// stays 0 and the maximum becomes 255. Here 0xA becomes 0xAA; in Extend5, 16 becomes 128 | 4 =
// 132.
int Extend4(uint32_t v)
{
    return static_cast<int>(v * 17);
}
int Extend5(uint32_t v)
{
    return static_cast<int>(v << 3 | v >> 2);
}
int Extend6(uint32_t v)
{
    return static_cast<int>(v << 2 | v >> 4);
}
int Extend7(uint32_t v)
{
    return static_cast<int>(v << 1 | v >> 6);
}

// A signed 3-bit delta.
int Delta3(uint32_t v)
{
    // Moves bit 2 into the sign position and shifts it back down with sign extension: 3 stays 3, 4
    // becomes -4 and 7 becomes -1.
    return static_cast<int>(v << 29) >> 29;
}

// Channels are ints so that sums with modifiers can leave 0..255 before they are clamped.
struct RGB
{
    int r, g, b;
};

uint32_t Pack(int r, int g, int b)
{
    // Pack(255, 128, 0) gives 0xFF0080FF. Alpha is opaque here; transparent pixels are written as
    // a plain 0 instead.
    return Clamp255(r) | Clamp255(g) << 8 | Clamp255(b) << 16 | 0xFF000000u;
}

uint32_t Pack(RGB c, int modifier)
{
    return Pack(c.r + modifier, c.g + modifier, c.b + modifier);
}

// Per pixel (bit i of each half): the 2-bit index into a palette of four colours, and which
// of the two palettes (sub-blocks) applies. Branch-free per pixel.
void PaintPixels(uint64_t block, const uint32_t palettes[2][4], uint32_t secondMask, uint32_t pixels[16])
{
    const uint32_t msb = Bits(block, 16, 16), lsb = Bits(block, 0, 16);
    for (int i = 0; i < 16; ++i)
    {
        // The two index bits sit 16 apart in the block: with bit 16 + i set and bit i clear, pixel
        // i takes palette entry 2.
        const uint32_t index = ((msb >> i) & 1) << 1 | ((lsb >> i) & 1);
        pixels[i] = palettes[(secondMask >> i) & 1][index];
    }
}

// Individual and differential modes: two sub-blocks (side by side, or stacked when the flip
// bit is set), each a base colour and a modifier table. Index (msb, lsb) 00 gives +a, 01 +b,
// 10 -a, 11 -b; a non-opaque punch-through block has 0 for 00 and is transparent at 10.
void DecodeSubBlocks(uint64_t block, RGB base1, RGB base2, bool opaque, uint32_t pixels[16])
{
    const uint32_t tables[2] = {Bits(block, 37, 3), Bits(block, 34, 3)};
    const RGB bases[2] = {base1, base2};
    uint32_t palettes[2][4];
    for (int s = 0; s < 2; ++s)
    {
        const int a = kIntensityModifiers[tables[s]][0], b = kIntensityModifiers[tables[s]][1];
        // One modifier moves all three channels, so a sub-block varies in brightness around its
        // base colour, apart from clamping.
        palettes[s][0] = Pack(bases[s], opaque ? a : 0);
        palettes[s][1] = Pack(bases[s], b);
        palettes[s][2] = opaque ? Pack(bases[s], -a) : 0;
        palettes[s][3] = Pack(bases[s], -b);
    }
    // Pixel i is column i / 4, row i % 4: the second sub-block is rows 2-3 or columns 2-3.
    const bool flip = Bits(block, 32, 1) != 0;
    // Pixel 6 is column 1, row 2: its bit is set in 0xCCCC but not in 0xFF00, so it belongs to the
    // second sub-block only when flipped.
    PaintPixels(block, palettes, flip ? 0xCCCCu : 0xFF00u, pixels);
}

// T and H modes: four paint colours chosen by the pixel index (index 2 transparent in a
// non-opaque punch-through block).
void DecodePaintColors(uint64_t block, const RGB paint[4], bool opaque, uint32_t pixels[16])
{
    uint32_t palettes[2][4];
    for (int i = 0; i < 4; ++i)
        palettes[0][i] = palettes[1][i] = Pack(paint[i], 0);
    if (!opaque)
        palettes[0][kTransparentIndex] = palettes[1][kTransparentIndex] = 0;
    // A zero mask makes every pixel read the first palette; these modes have no sub-blocks.
    PaintPixels(block, palettes, 0, pixels);
}

RGB Offset(RGB c, int d)
{
    return {std::clamp(c.r + d, 0, 255), std::clamp(c.g + d, 0, 255), std::clamp(c.b + d, 0, 255)};
}

void DecodeTMode(uint64_t block, bool opaque, uint32_t pixels[16])
{
    // Red is split around bit 58 because that bit and bits 61 to 63 are spent on pushing the red
    // sum out of range. A top byte of 0x0E reads as red 1 with delta -2, which selects this mode,
    // and yields the red value 01 10 = 6, widened to 102.
    const RGB c1 = {Extend4(Bits(block, 59, 2) << 2 | Bits(block, 56, 2)), Extend4(Bits(block, 52, 4)),
                    Extend4(Bits(block, 48, 4))};
    const RGB c2 = {Extend4(Bits(block, 44, 4)), Extend4(Bits(block, 40, 4)), Extend4(Bits(block, 36, 4))};
    // Bit 33 is skipped because it holds the differential or opaque flag. Bits 35 and 34 as 10
    // with bit 32 set give index 5, a distance of 32.
    const int d = kDistances[Bits(block, 34, 2) << 1 | Bits(block, 32, 1)];
    const RGB paint[4] = {c1, Offset(c2, d), c2, Offset(c2, -d)};
    DecodePaintColors(block, paint, opaque, pixels);
}

void DecodeHMode(uint64_t block, bool opaque, uint32_t pixels[16])
{
    // Green and blue are split around bits 53 to 55 and bit 50, which make the green sum overflow;
    // bit 63 is left out because it keeps the red sum in range.
    const uint32_t r1 = Bits(block, 59, 4), g1 = Bits(block, 56, 3) << 1 | Bits(block, 52, 1);
    const uint32_t b1 = Bits(block, 51, 1) << 3 | Bits(block, 47, 3);
    const uint32_t r2 = Bits(block, 43, 4), g2 = Bits(block, 39, 4), b2 = Bits(block, 35, 4);
    uint32_t distance = Bits(block, 34, 1) << 2 | Bits(block, 32, 1) << 1;
    // The block stores two bits of the distance index; the order of the two colours supplies the
    // lowest. With stored bits 1 and 0, colours 0x5A0 and 0x59F give index 5 (distance 32), and
    // the same colours exchanged give index 4 (distance 23). The comparison uses the 4-bit
    // channels, before widening.
    if ((r1 << 8 | g1 << 4 | b1) >= (r2 << 8 | g2 << 4 | b2))
        distance |= 1;
    const int d = kDistances[distance];
    const RGB c1 = {Extend4(r1), Extend4(g1), Extend4(b1)};
    const RGB c2 = {Extend4(r2), Extend4(g2), Extend4(b2)};
    const RGB paint[4] = {Offset(c1, d), Offset(c1, -d), Offset(c2, d), Offset(c2, -d)};
    DecodePaintColors(block, paint, opaque, pixels);
}

// Planar mode: a colour gradient from the origin, horizontal and vertical colours. Opaque.
void DecodePlanarMode(uint64_t block, uint32_t pixels[16])
{
    const RGB o = {Extend6(Bits(block, 57, 6)), Extend7(Bits(block, 56, 1) << 6 | Bits(block, 49, 6)),
                   Extend6(Bits(block, 48, 1) << 5 | Bits(block, 43, 2) << 3 | Bits(block, 39, 3))};
    const RGB h = {Extend6(Bits(block, 34, 5) << 1 | Bits(block, 32, 1)), Extend7(Bits(block, 25, 7)),
                   Extend6(Bits(block, 19, 6))};
    const RGB v = {Extend6(Bits(block, 13, 6)), Extend7(Bits(block, 6, 7)), Extend6(Bits(block, 0, 6))};
    for (int i = 0; i < 16; ++i)
    {
        const int x = i / 4, y = i % 4;
        // The horizontal and vertical colours belong to x = 4 and y = 4, just outside the block;
        // adding 2 rounds the division by 4. From 0 to a horizontal 255, x = 3 gives 767 >> 2 =
        // 191. Where both gradients add up the result can pass 255 or fall below 0, so Pack's
        // clamp is needed.
        const auto channel = [x, y](int origin, int horizontal, int vertical)
        { return (x * (horizontal - origin) + y * (vertical - origin) + 4 * origin + 2) >> 2; };
        pixels[i] = Pack(channel(o.r, h.r, v.r), channel(o.g, h.g, v.g), channel(o.b, h.b, v.b));
    }
}

uint64_t ReadBigEndian64(const uint8_t* p)
{
    uint64_t v;
    // The copy allows any source alignment. The swap assumes a little-endian host and puts the
    // first byte in bits 56 to 63.
    memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}

// EAC alpha replaces the top byte of each pixel.
void DecodeAlphaBlock(uint64_t block, uint32_t pixels[16])
{
    const int base = static_cast<int>(Bits(block, 56, 8));
    const int multiplier = static_cast<int>(Bits(block, 52, 4));
    const int* modifiers = kAlphaModifiers[Bits(block, 48, 4)];
    for (int i = 0; i < 16; ++i)
    {
        // Pixel 0 has the highest index bits, 45 to 47, and pixel 15 the lowest. With base 128,
        // multiplier 3 and table 0, index 7 gives 128 + 14 * 3 = 170 and index 3 gives 128 - 45 =
        // 83.
        const uint32_t alpha = Clamp255(base + modifiers[Bits(block, 45 - 3 * i, 3)] * multiplier);
        pixels[i] = (pixels[i] & 0x00FFFFFFu) | alpha << 24;
    }
}

enum class ETC2Kind
{
    RGB,
    PunchThrough,
    RGBA
};

template <ETC2Kind Kind>
void DecodeImage(int width, int height, const uint8_t* source, int destinationWidth, int destinationHeight,
                 uint8_t* destination)
{
    constexpr size_t blockBytes = Kind == ETC2Kind::RGBA ? 16 : 8;
    // The source size sets the block grid, rounded up: 5 x 5 pixels take 2 x 2 blocks. The
    // destination size sets the row stride and the clipping.
    const int blocksAcross = (width + 3) / 4, blocksDown = (height + 3) / 4;
    const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(destinationWidth) * 4;
    for (int by = 0; by < blocksDown; ++by)
    {
        const int rows = std::min(4, destinationHeight - 4 * by);
        for (int bx = 0; bx < blocksAcross; ++bx, source += blockBytes)
        {
            const int columns = std::min(4, destinationWidth - 4 * bx);
            // Blocks wholly outside the destination are not decoded, but the loop still advances
            // the source past them, which keeps later blocks aligned.
            if (rows <= 0 || columns <= 0)
                continue;
            uint32_t pixels[16];
            if constexpr (Kind == ETC2Kind::RGBA)
            {
                // In a 16-byte block the alpha half comes first and the colour half second.
                DecodeETC2ColorBlock(ReadBigEndian64(source + 8), false, pixels);
                DecodeAlphaBlock(ReadBigEndian64(source), pixels);
            }
            else
            {
                DecodeETC2ColorBlock(ReadBigEndian64(source), Kind == ETC2Kind::PunchThrough, pixels);
            }
            uint8_t* out =
                destination + static_cast<ptrdiff_t>(4 * by) * rowBytes + static_cast<ptrdiff_t>(16) * bx;
            if (rows == 4 && columns == 4)
            {
                for (int y = 0; y < 4; ++y, out += rowBytes)
                {
                    // Row y gathers every fourth pixel, turning the block's column order into a
                    // memory row.
                    const uint32_t row[4] = {pixels[y], pixels[4 + y], pixels[8 + y], pixels[12 + y]};
                    memcpy(out, row, 16);
                }
                continue;
            }
            // Edge blocks copy just the part that fits: in a destination 5 wide, the second block
            // writes one column.
            for (int y = 0; y < rows; ++y, out += rowBytes)
            {
                for (int x = 0; x < columns; ++x)
                    memcpy(out + 4 * x, &pixels[x * 4 + y], 4);
            }
        }
    }
}
} // namespace

void DecodeETC2ColorBlock(uint64_t block, bool punchThrough, uint32_t pixels[16])
{
    // Bit 33 has two meanings: without punch-through it chooses differential over individual mode;
    // with it, individual mode does not exist and the bit says whether the block is opaque.
    const bool differential = Bits(block, 33, 1) != 0;
    if (!punchThrough && !differential)
    {
        const RGB base1 = {Extend4(Bits(block, 60, 4)), Extend4(Bits(block, 52, 4)),
                           Extend4(Bits(block, 44, 4))};
        const RGB base2 = {Extend4(Bits(block, 56, 4)), Extend4(Bits(block, 48, 4)),
                           Extend4(Bits(block, 40, 4))};
        DecodeSubBlocks(block, base1, base2, true, pixels);
        return;
    }
    const bool opaque = !punchThrough || differential;
    const int r = static_cast<int>(Bits(block, 59, 5)), g = static_cast<int>(Bits(block, 51, 5));
    const int b = static_cast<int>(Bits(block, 43, 5));
    const int r2 = r + Delta3(Bits(block, 56, 3)), g2 = g + Delta3(Bits(block, 48, 3));
    const int b2 = b + Delta3(Bits(block, 40, 3));
    // A sum outside 0..31 is a mode signal, not an error: red 30 with delta 3 makes 33 and selects
    // T mode. The order of the tests matters, because green counts only when red is in range, and
    // blue only when both are.
    if (r2 < 0 || r2 > 31)
        DecodeTMode(block, opaque, pixels);
    else if (g2 < 0 || g2 > 31)
        DecodeHMode(block, opaque, pixels);
    else if (b2 < 0 || b2 > 31)
        DecodePlanarMode(block, pixels);
    else
    {
        const RGB base1 = {Extend5(static_cast<uint32_t>(r)), Extend5(static_cast<uint32_t>(g)),
                           Extend5(static_cast<uint32_t>(b))};
        const RGB base2 = {Extend5(static_cast<uint32_t>(r2)), Extend5(static_cast<uint32_t>(g2)),
                           Extend5(static_cast<uint32_t>(b2))};
        DecodeSubBlocks(block, base1, base2, opaque, pixels);
    }
}

// Reads 8 bytes per block, so a 5 x 5 image takes 32 bytes; the RGBA variant reads 16 per block,
// 64 in all.
void DecodeETC2RGBImage(int width, int height, const uint8_t* source, int destinationWidth,
                        int destinationHeight, uint8_t* destination)
{
    DecodeImage<ETC2Kind::RGB>(width, height, source, destinationWidth, destinationHeight, destination);
}

void DecodeETC2PunchThroughImage(int width, int height, const uint8_t* source, int destinationWidth,
                                 int destinationHeight, uint8_t* destination)
{
    DecodeImage<ETC2Kind::PunchThrough>(width, height, source, destinationWidth, destinationHeight,
                                        destination);
}

void DecodeETC2RGBAImage(int width, int height, const uint8_t* source, int destinationWidth,
                         int destinationHeight, uint8_t* destination)
{
    DecodeImage<ETC2Kind::RGBA>(width, height, source, destinationWidth, destinationHeight, destination);
}
