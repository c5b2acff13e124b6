/*
 * Checks the ETC2 and PVRTC software decoders through DecompressImage, which takes compressed
 * blocks and writes RGBA bytes. ETC2 is tested with blocks assembled bit by bit, whose pixels can
 * be worked out by hand. PVRTC is tested with a uniform colour, with fixed block addresses, and
 * with random data compared against a slow per-pixel model. The remaining tests cover refused
 * formats, short data and writes outside the destination, using buffers prefilled with a canary
 * byte.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Image/ImageDecompression.h"
#include "Runtime/Graphics/Textures/Image/Internal/PVRTCDecoder.h"

namespace
{
using Bytes = std::vector<uint8_t>;
// Fill for output buffers: a byte still holding it was not written.
constexpr uint8_t kCanary = 0xA5;

// Fills from p[7] down to p[0], taking the low byte of v each time, so the top byte ends up first.
// ETC2 blocks are defined as 64-bit big-endian numbers, which lets the tests use the bit positions
// of the format directly.
void PutBigEndian(uint8_t* p, uint64_t v)
{
    for (int i = 7; i >= 0; --i, v >>= 8)
        p[i] = static_cast<uint8_t>(v);
}

// A format without a software decoder is an ordinary false: no message in the log and no byte of
// the destination touched.
TEST(DecoderTests, OtherFormatsDecodeNothing)
{
    const Bytes source(64, 0x11);
    for (TextureFormat format : {kTexFormatDXT1, kTexFormatETC_RGB4, kTexFormatATC_RGB4, kTexFormatEAC_R,
                                 kTexFormatASTC_4x4, kTexFormatRGBA32})
    {
        LogCapture log;
        Bytes destination(64, kCanary);
        EXPECT_FALSE(DecompressImage(format, 4, 4, source.data(), source.size(), 4, 4, destination.data()))
            << format;
        EXPECT_EQ(destination, Bytes(64, kCanary)) << format;
        EXPECT_TRUE(log.Empty());
    }
}

// An individual-mode block: both sub-blocks base 8 x 17 = 136, table 0 (modifiers 2 and 8);
// pixel indices 0 (+2), 1 (+8), 2 (-2), 3 (-8) in the first four pixels (column 0).
uint64_t IndividualBlock()
{
    // Each byte carries one channel, with a 4-bit base for either sub-block in its two nibbles.
    // The table and mode bits in the next byte stay zero, which selects individual mode and table
    // 0.
    const uint64_t colors = uint64_t{0x88} << 56 | uint64_t{0x88} << 48 | uint64_t{0x88} << 40;
    // Pixel i takes its high index bit from bit 16 + i and its low one from bit i. Pixels 0 to 3
    // therefore read 00, 01, 10 and 11, and the other twelve read index 0.
    const uint64_t msb = 0b1100, lsb = 0b1010;
    return colors | msb << 16 | lsb;
}

TEST(DecoderTests, ETC2GoldenBlocks)
{
    Bytes source(8);
    PutBigEndian(source.data(), IndividualBlock());
    Bytes out(64, 0);
    ASSERT_TRUE(DecompressImage(kTexFormatETC2_RGB, 4, 4, source.data(), source.size(), 4, 4, out.data()));
    // Pixel i of the block is column i / 4, row i % 4: column 0 holds indices 0..3.
    const uint8_t column0[4] = {138, 144, 134, 128};
    // The output is stored row by row at 16 bytes per row, while the block's indices run down the
    // columns. Column 1 has index 0 throughout, so it shows 136 + 2 = 138.
    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ(out[row * 16 + 0], column0[row]) << row;
        EXPECT_EQ(out[row * 16 + 3], 255);
        EXPECT_EQ(out[row * 16 + 4], 138) << row;
    }

    // Planar: origin 0, horizontal 63 (x 6 bits) in red only: red = (x * 255 + 2) >> 2.
    const uint64_t planar = uint64_t{1} << 33 | uint64_t{7} << 40 | uint64_t{31} << 34 | uint64_t{1} << 32;
    // Blue has base 0 and a 3-bit delta of 7, meaning -1. The sum leaves 0..31, and with bit 33
    // set that overflow is what selects planar mode. The horizontal red value is split: 31 in bits
    // 34 to 38 and its lowest bit in bit 32, together 63, which widens to 255.
    PutBigEndian(source.data(), planar);
    ASSERT_TRUE(DecompressImage(kTexFormatETC2_RGB, 4, 4, source.data(), source.size(), 4, 4, out.data()));
    // Traced for x = 3: (3 * 255 + 2) >> 2 = 767 >> 2 = 191.
    const uint8_t red[4] = {0, 64, 128, 191};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(out[x * 4], red[x]) << x;
}

TEST(DecoderTests, TheTextureEntryDecodesAsTheImageEntry)
{
    Bytes source(8);
    PutBigEndian(source.data(), IndividualBlock());
    Bytes image(64, kCanary);
    Bytes texture(64, kCanary);
    ASSERT_TRUE(DecompressImage(kTexFormatETC2_RGB, 4, 4, source.data(), source.size(), 4, 4, image.data()));
    // The unused word changes nothing.
    ASSERT_TRUE(DecompressTextureImage(kTexFormatETC2_RGB, 4, 4, 77, source.data(), source.size(), 4, 4,
                                       texture.data()));
    EXPECT_EQ(texture, image);
    Bytes untouched(64, kCanary);
    // A format that is not decoded must be refused by this entry too, with its buffer left alone.
    EXPECT_FALSE(DecompressTextureImage(kTexFormatDXT1, 4, 4, 0, source.data(), source.size(), 4, 4,
                                        untouched.data()));
    EXPECT_EQ(untouched, Bytes(64, kCanary));
}

TEST(DecoderTests, ETC2WritesOnlyInsideTheDestination)
{
    // 6x6 pixels: 2x2 blocks, the right and bottom ones only partly; a canary row below.
    Bytes source(4 * 8);
    for (int i = 0; i < 4; ++i)
        PutBigEndian(source.data() + 8 * i, IndividualBlock());
    // Seven rows are allocated for six rows of image, and the seventh must survive.
    Bytes destination(6 * 7 * 4, kCanary);
    ASSERT_TRUE(
        DecompressImage(kTexFormatETC2_RGB, 6, 6, source.data(), source.size(), 6, 6, destination.data()));
    // Alpha 255 differs from the canary, so this shows that all 36 pixels were written, including
    // those of the partial blocks.
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(destination[i * 4 + 3], 255) << i;
    EXPECT_EQ(Bytes(destination.begin() + 6 * 6 * 4, destination.end()), Bytes(24, kCanary));
}

TEST(DecoderTests, ETC2PunchThroughIndexTwoIsTransparent)
{
    // Differential bit (opaque flag) clear, no overflow: differential mode with every pixel
    // at index 2 (msb set, lsb clear).
    const uint64_t block =
        uint64_t{16} << 59 | uint64_t{16} << 51 | uint64_t{16} << 43 | uint64_t{0xFFFF} << 16;
    Bytes source(8);
    PutBigEndian(source.data(), block);
    Bytes out(64, kCanary);
    ASSERT_TRUE(DecompressImage(kTexFormatETC2_RGBA1, 4, 4, source.data(), source.size(), 4, 4, out.data()));
    // Index 2 gives transparent black, all four bytes zero. The canary fill beforehand makes these
    // zeros proof of a write.
    EXPECT_EQ(out, Bytes(64, 0));
    // With the opaque flag the same indices are ordinary colours (132 - 2).
    PutBigEndian(source.data(), block | uint64_t{1} << 33);
    ASSERT_TRUE(DecompressImage(kTexFormatETC2_RGBA1, 4, 4, source.data(), source.size(), 4, 4, out.data()));
    // The 5-bit base 16 widens to 16 << 3 | 16 >> 2 = 132, and index 2 of table 0 subtracts 2.
    EXPECT_EQ(out[0], 130);
    EXPECT_EQ(out[3], 255);
}

TEST(DecoderTests, TruncatedDataIsRefused)
{
    LogCapture log;
    // An 8 x 8 image needs four blocks of 8 bytes in both formats tested here, so 31 bytes is one
    // short.
    const Bytes source(31, 0);
    Bytes destination(8 * 8 * 4, kCanary);
    EXPECT_FALSE(
        DecompressImage(kTexFormatETC2_RGB, 8, 8, source.data(), source.size(), 8, 8, destination.data()));
    EXPECT_FALSE(
        DecompressImage(kTexFormatPVRTC_RGB4, 8, 8, source.data(), source.size(), 8, 8, destination.data()));
    EXPECT_FALSE(DecompressImage(kTexFormatPVRTC_RGB4, 12, 8, source.data(), source.size(), 12, 8,
                                 destination.data()));
    // The 12 x 8 data is too short as well, yet the message names the dimensions: for PVRTC the
    // power-of-two check comes before the length check. The texts contain the numeric format
    // values, so they change if the enumeration is renumbered.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "Compressed image data too small: 31 bytes for a 8 x 8 image in format 45 (32 needed)",
                  "Compressed image data too small: 31 bytes for a 8 x 8 image in format 32 (32 needed)",
                  "PVRTC image of 12 x 8 pixels cannot be decoded: sizes must be powers of two"}));
    EXPECT_EQ(destination, Bytes(8 * 8 * 4, kCanary));
}

// A PVRTC block: modulation word, then colour word, little-endian.
void PutBlock(uint8_t* p, uint32_t modulation, uint32_t color)
{
    // Copied in the host's byte order, so the layout above holds on a little-endian host. memcpy
    // also puts no alignment demand on p.
    memcpy(p, &modulation, 4);
    memcpy(p + 4, &color, 4);
}

TEST(DecoderTests, PVRTCUniformColour)
{
    // Colour A opaque: red 21, green 10, blue 4 bits 0b1011 (5 bits 0b10111 after widening).
    const uint32_t colorA = 0x8000 | 21 << 10 | 10 << 5 | 0b1011 << 1;
    // The upper half is a different colour B. With every modulation bit zero the blend takes none
    // of it, so any trace of B in the output is an error. Bit 0, the mode flag, is clear as well.
    const uint32_t color = 0x12340000 | colorA;
    for (TextureFormat format : {kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA4})
    {
        // A block is 8 x 4 pixels at two bits per pixel and 4 x 4 at four, so this size is 2 x 2
        // or 4 x 2 blocks.
        const int width = 16, height = 8;
        const bool twoBits = format == kTexFormatPVRTC_RGB2;
        Bytes source(PVRTCImageBytes(width, height, twoBits));
        for (size_t i = 0; i < source.size(); i += 8)
            PutBlock(source.data() + i, 0, color);
        Bytes out(width * height * 4, 0);
        ASSERT_TRUE(
            DecompressImage(format, width, height, source.data(), source.size(), width, height, out.data()));
        // Widens 5 bits to 8 by repeating the top bits: 21 becomes 168 + 5 = 173.
        const auto widen = [](int c) { return (c << 3) + (c >> 2); };
        for (int i = 0; i < width * height; ++i)
        {
            ASSERT_EQ(out[i * 4 + 0], widen(21)) << format << " " << i;
            ASSERT_EQ(out[i * 4 + 1], widen(10));
            ASSERT_EQ(out[i * 4 + 2], widen(0b10111));
            ASSERT_EQ(out[i * 4 + 3], 255);
        }
    }
}

TEST(DecoderTests, PVRTCBlockAddressesAndColours)
{
    // 4x4 blocks: y in the even bits, x in the odd ones.
    EXPECT_EQ(PVRTCTwiddleX(1, 4, 4) + PVRTCTwiddleY(0, 4, 4), 2u);
    // For x = 3, y = 2 on the next line, x fills bits 1 and 3 (2 + 8) and y fills bit 2 (4), which
    // gives 14.
    EXPECT_EQ(PVRTCTwiddleX(0, 4, 4) + PVRTCTwiddleY(1, 4, 4), 1u);
    EXPECT_EQ(PVRTCTwiddleX(3, 4, 4) + PVRTCTwiddleY(2, 4, 4), 14u);
    // 8 across, 2 down: one interleaved bit, the rest of x above it.
    EXPECT_EQ(PVRTCTwiddleX(5, 8, 2) + PVRTCTwiddleY(1, 8, 2), 11u);
    // The tall grid mirrors the wide one: y = 5 puts its low bit in bit 0 and the remaining 2
    // above the interleaved pair as 8, x = 1 adds 2, and the sum is 11.
    EXPECT_EQ(PVRTCTwiddleY(5, 2, 8) + PVRTCTwiddleX(1, 2, 8), 11u);

    // Translucent halves: alpha 3 bits x 2, 4-bit channels widened (colour A's blue from 3).
    const PVRTCColors c = UnpackPVRTCColors(0x5A3Cu << 16 | 0x6B2Fu);
    // Colour A is the low half, 0x6B2F. Its top bit is clear, so it is translucent: alpha 6, red
    // 0xB, green 2, and blue 7 in bits 1 to 3, since bit 0 is the mode flag. Colour B, 0x5A3C, has
    // alpha 5, red 0xA and a full 4-bit blue of 0xC.
    EXPECT_EQ(c.a[0], 0xB << 1 | 0xB >> 3);
    EXPECT_EQ(c.a[1], 2 << 1);
    EXPECT_EQ(c.a[2], 7 << 2 | 7 >> 1);
    EXPECT_EQ(c.a[3], 12);
    EXPECT_EQ(c.b[0], 0xA << 1 | 1);
    EXPECT_EQ(c.b[2], 0xC << 1 | 1);
    EXPECT_EQ(c.b[3], 10);
}

// A slow model of the per-pixel steps: the four blocks around the pixel, the interpolated
// colours, the modulation weight and the blend.
struct PVRTCModel
{
    // A reference, so the bytes must outlive the model.
    const Bytes& data;
    int width, height;
    bool twoBits;

    int W() const { return twoBits ? 8 : 4; }
    int Across() const { return PVRTCBlocksAcross(width, twoBits); }
    int Down() const { return PVRTCBlocksDown(height); }
    // Reads one word of block (bx, by): which is 0 for the modulation and 1 for the colours. The
    // model relies on PVRTCTwiddleX, PVRTCTwiddleY and UnpackPVRTCColors, so it does not check
    // them itself; PVRTCBlockAddressesAndColours does that with fixed numbers.
    uint32_t Word(int bx, int by, int which) const
    {
        const uint32_t index = PVRTCTwiddleX(bx, Across(), Down()) + PVRTCTwiddleY(by, Across(), Down());
        uint32_t v;
        memcpy(&v, data.data() + index * 8 + which * 4, 4);
        return v;
    }
    // The raw 2-bit value of a pixel, by the block's mode.
    int Value(int x, int y) const
    {
        // Coordinates wrap around the image, because Pixel also asks for neighbours beyond the
        // edge: x = -1 in a width of 8 becomes 7.
        x = (x % width + width) % width;
        y = (y % height + height) % height;
        const uint32_t modulation = Word(x / W(), y / 4, 0), flag = Word(x / W(), y / 4, 1) & 1;
        const int px = x % W(), py = y % 4;
        if (!twoBits)
            return (modulation >> (2 * (py * 4 + px))) & 3;
        // One bit per pixel: a set bit maps to 3 and a clear one to 0, which T0 turns into the
        // full weights 8 and 0.
        if (!flag)
            return (modulation >> (py * 8 + px)) & 1 ? 3 : 0;
        // Sixteen 2-bit values serve 32 pixels, so two adjacent columns share one. Pixel uses this
        // value directly where x + y is even and averages the neighbours elsewhere.
        return (modulation >> (2 * (py * 4 + px / 2))) & 3;
    }
    void Pixel(int x, int y, uint8_t out[4]) const
    {
        // Weights of colour B out of 8. T1 applies to 4-bit blocks with the flag set, where index
        // 2 also makes the pixel transparent.
        static constexpr int T0[4] = {0, 3, 5, 8}, T1[4] = {0, 4, 4, 8};
        // Block colours sit at block centres, so the pixel is shifted by half a block to find the
        // centre at or before it. At four bits per pixel and width 8, x = 0 gives (0 - 2 + 8) % 8
        // = 6, block 1: the last block, with block 0 as its right neighbour by wrapping.
        const int bx0 = ((x - W() / 2 + width) % width) / W(), by0 = ((y - 2 + height) % height) / 4;
        const int bx1 = (bx0 + 1) % Across(), by1 = (by0 + 1) % Down();
        const PVRTCColors p = UnpackPVRTCColors(Word(bx0, by0, 1)), q = UnpackPVRTCColors(Word(bx1, by0, 1));
        const PVRTCColors r = UnpackPVRTCColors(Word(bx0, by1, 1)), s = UnpackPVRTCColors(Word(bx1, by1, 1));
        // Distance from the centre of the first block: for 4-pixel blocks x = 2 gives 0 and x = 0
        // gives 2, halfway.
        const int u = (x + W() / 2) % W(), v = (y + 2) % 4;
        const auto mix = [&](const int* P, const int* Q, const int* R, const int* S, int c)
        {
            const int top = W() * P[c] + u * (Q[c] - P[c]);
            const int bottom = W() * R[c] + u * (S[c] - R[c]);
            // The weights add up to 4 * W(), so the sum is 16 or 32 times the channel value.
            int value = 4 * top + v * (bottom - top);
            if (c < 3)
            {
                // Brings the 5-bit channel to 8 bits without losing the interpolated fraction
                // first. For a constant 21 at four bits per pixel: 336 >> 1 = 168, plus 168 >> 5 =
                // 5, gives 173.
                value >>= twoBits ? 2 : 1;
                return value + (value >> 5);
            }
            // Alpha has 4 bits, so it is shifted one bit less: an opaque 15 gives 240 + 15 = 255.
            value >>= twoBits ? 1 : 0;
            return value + (value >> 4);
        };
        const uint32_t flag = Word(x / W(), y / 4, 1) & 1;
        // In a flagged 2-bit block the pixels with odd x + y take the rounded mean of their four
        // neighbours: weights 0, 3, 5 and 8 give (16 + 2) / 4 = 4. A neighbour in another block is
        // read by that block's own mode.
        int w;
        if (!twoBits)
            w = flag ? T1[Value(x, y)] : T0[Value(x, y)];
        else if (!flag || (x + y) % 2 == 0)
            w = T0[Value(x, y)];
        else
            w = (T0[Value(x - 1, y)] + T0[Value(x + 1, y)] + T0[Value(x, y - 1)] + T0[Value(x, y + 1)] + 2) /
                4;
        for (int c = 0; c < 4; ++c)
            out[c] = static_cast<uint8_t>(
                (mix(p.a, q.a, r.a, s.a, c) * (8 - w) + mix(p.b, q.b, r.b, s.b, c) * w) >> 3);
        // Only alpha is cleared; the colour keeps its half-and-half blend.
        if (!twoBits && flag && Value(x, y) == 2)
            out[3] = 0;
    }
};

TEST(DecoderTests, PVRTCFollowsThePerPixelModel)
{
    // The fixed seed gives the same data on each run, so a reported pixel can be reproduced.
    std::mt19937 random(42);
    struct Size
    {
        int width, height;
    };
    // Square, wide and tall images, since block addresses interleave only as many bits as the
    // shorter side has.
    for (const Size size : {Size{8, 8}, Size{16, 16}, Size{64, 32}, Size{32, 64}, Size{16, 8}})
    {
        for (bool twoBits : {false, true})
        {
            Bytes data(PVRTCImageBytes(size.width, size.height, twoBits));
            for (uint8_t& b : data)
                b = static_cast<uint8_t>(random());
            const PVRTCModel model{data, size.width, size.height, twoBits};
            Bytes out(size.width * size.height * 4, 0);
            ASSERT_TRUE(DecompressImage(twoBits ? kTexFormatPVRTC_RGBA2 : kTexFormatPVRTC_RGBA4, size.width,
                                        size.height, data.data(), data.size(), size.width, size.height,
                                        out.data()));
            for (int y = 0; y < size.height; ++y)
            {
                for (int x = 0; x < size.width; ++x)
                {
                    uint8_t expected[4];
                    model.Pixel(x, y, expected);
                    ASSERT_EQ(Bytes(out.begin() + (y * size.width + x) * 4,
                                    out.begin() + (y * size.width + x) * 4 + 4),
                              Bytes(expected, expected + 4))
                        << size.width << "x" << size.height << (twoBits ? " 2bpp" : " 4bpp") << " at " << x
                        << "," << y;
                }
            }
        }
    }
}

TEST(DecoderTests, PVRTCWritesOnlyTheOverlap)
{
    Bytes data(PVRTCImageBytes(16, 16, false), 0x3C);
    // A destination of 8 x 4 pixels in a buffer with a canary row.
    Bytes destination(8 * 5 * 4, kCanary);
    ASSERT_TRUE(
        DecompressImage(kTexFormatPVRTC_RGB4, 16, 16, data.data(), data.size(), 8, 4, destination.data()));
    EXPECT_EQ(Bytes(destination.begin() + 8 * 4 * 4, destination.end()), Bytes(32, kCanary));
    // Guards against passing merely because nothing was written.
    EXPECT_NE(destination[0], kCanary);
}
} // namespace
