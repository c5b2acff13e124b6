// Random ETC2 images decoded by the software decoders and by the GL driver must agree bit
// for bit. A quarter of the blocks are random, the others are forced into the T, H and
// planar modes (a red, green or blue overflow of the differential colour).

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Graphics/Textures/Image/ImageDecompression.h"
#include "Runtime/Graphics/Textures/Image/Testing/GLTextureDecoder.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// Sets the 5-bit base and 3-bit delta of one channel so that base + delta leaves 0..31.
uint64_t ForceOverflow(uint64_t block, int baseBit, std::mt19937& random)
{
    const bool high = (random() & 1) != 0;
    const uint64_t base = high ? 29 + random() % 3 : random() % 4;
    // Deltas -4..-1 are 4..7 as 3-bit values.
    const uint64_t delta = high ? 3 : 4 + random() % static_cast<uint32_t>(4 - base);
    block &= ~(uint64_t{0xFF} << (baseBit - 3));
    return block | base << baseBit | delta << (baseBit - 3) | uint64_t{1} << 33;
}

uint64_t RandomColorBlock(std::mt19937_64& bits, std::mt19937& random, int kind)
{
    uint64_t block = bits();
    // kind 0: anything; 1: T (red overflows); 2: H (green, not red); 3: planar (blue only).
    if (kind >= 1)
    {
        // Keep the channels before the forced one in range: base 8, delta 0.
        block &= ~(uint64_t{0xFF} << 56) & ~(uint64_t{0xFF} << 48) & ~(uint64_t{0xFF} << 40);
        block |= uint64_t{8} << 59 | uint64_t{8} << 51 | uint64_t{8} << 43;
        block = ForceOverflow(block, kind == 1 ? 59 : kind == 2 ? 51 : 43, random);
    }
    return block;
}

void PutBigEndian(uint8_t* p, uint64_t v)
{
    for (int i = 7; i >= 0; --i, v >>= 8)
        p[i] = static_cast<uint8_t>(v);
}

class ETC2OracleTests : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        if (!m_Decoder.Initialize(error))
            GTEST_SKIP() << "No EGL display with an OpenGL ES 3.0 context (" << error
                         << "): the ETC2 decoders are not compared with the GL driver";
    }

    GLTextureDecoder m_Decoder;
};

struct FormatCase
{
    TextureFormat format;
    unsigned glFormat;
    int blockBytes;
};

TEST_F(ETC2OracleTests, RandomBlocksDecodeAsTheDriverDoes)
{
    const FormatCase cases[] = {{kTexFormatETC2_RGB, GL_COMPRESSED_RGB8_ETC2, 8},
                                {kTexFormatETC2_RGBA1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 8},
                                {kTexFormatETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC, 16}};
    std::mt19937_64 bits(45);
    std::mt19937 random(46);
    constexpr int kSize = 64, kBlocks = (kSize / 4) * (kSize / 4);
    for (const FormatCase& c : cases)
    {
        Bytes data(static_cast<size_t>(kBlocks) * c.blockBytes);
        for (int i = 0; i < kBlocks; ++i)
        {
            uint8_t* block = data.data() + static_cast<size_t>(i) * c.blockBytes;
            if (c.blockBytes == 16)
            {
                PutBigEndian(block, bits());
                block += 8;
            }
            uint64_t color = RandomColorBlock(bits, random, i % 4);
            // Half of the forced punch-through blocks without the opaque flag.
            if (c.format == kTexFormatETC2_RGBA1 && i % 8 >= 4)
                color &= ~(uint64_t{1} << 33);
            PutBigEndian(block, color);
        }
        Bytes expected(kSize * kSize * 4), decoded(kSize * kSize * 4, 0);
        ASSERT_TRUE(m_Decoder.Decode(c.glFormat, kSize, kSize, data.data(), data.size(), expected.data()));
        ASSERT_TRUE(
            DecompressImage(c.format, kSize, kSize, data.data(), data.size(), kSize, kSize, decoded.data()));
        ASSERT_NE(std::count(expected.begin(), expected.end(), expected[0]),
                  static_cast<long>(expected.size()));
        for (int p = 0; p < kSize * kSize; ++p)
        {
            ASSERT_EQ(Bytes(decoded.begin() + p * 4, decoded.begin() + p * 4 + 4),
                      Bytes(expected.begin() + p * 4, expected.begin() + p * 4 + 4))
                << "format " << c.format << " pixel " << p % kSize << "," << p / kSize << " block kind "
                << ((p % kSize) / 4 + (p / kSize / 4) * (kSize / 4)) % 4;
        }
    }
}
} // namespace
