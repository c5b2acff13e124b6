#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/Hash.h"

namespace
{
// The published algorithms, written byte by byte from their description, as the
// reference for inputs of every length and alignment.
uint32_t ReferenceMurmurHash2A(const unsigned char* data, size_t length, uint32_t seed)
{
    constexpr uint32_t m = 0x5bd1e995u;
    auto mix = [](uint32_t& h, uint32_t k)
    {
        k *= m;
        k ^= k >> 24;
        k *= m;
        h *= m;
        h ^= k;
    };
    uint32_t h = seed;
    size_t i = 0;
    for (; i + 4 <= length; i += 4)
        mix(h, data[i] | data[i + 1] << 8 | data[i + 2] << 16 | static_cast<uint32_t>(data[i + 3]) << 24);
    uint32_t tail = 0;
    for (size_t k = 0; i + k < length; ++k)
        tail |= static_cast<uint32_t>(data[i + k]) << (8 * k);
    mix(h, tail);
    mix(h, static_cast<uint32_t>(length));
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

uint64_t ReferenceMurmurHash64A(const unsigned char* data, size_t length, uint64_t seed)
{
    const uint64_t m = 0xc6a4a7935bd1e995ull;
    uint64_t h = seed ^ (length * m);
    size_t i = 0;
    for (; i + 8 <= length; i += 8)
    {
        uint64_t k = 0;
        for (int b = 7; b >= 0; --b)
            k = k << 8 | data[i + b];
        k *= m;
        k ^= k >> 47;
        k *= m;
        h ^= k;
        h *= m;
    }
    if (i < length)
    {
        for (size_t b = 0; i + b < length; ++b)
            h ^= static_cast<uint64_t>(data[i + b]) << (8 * b);
        h *= m;
    }
    h ^= h >> 47;
    h *= m;
    h ^= h >> 47;
    return h;
}

// The published verification value of a hash: hash the keys {}, {0}, {0, 1}, ...,
// {0, ..., 254} with seeds 256, 255, ..., 1, hash the concatenated little-endian results
// with seed 0 and take the first four bytes of that hash.
template <typename Hash> uint32_t VerificationValue(Hash hash)
{
    using Result = decltype(hash(nullptr, 0, 0));
    unsigned char key[256];
    std::vector<unsigned char> results(256 * sizeof(Result));
    for (int i = 0; i < 256; ++i)
    {
        key[i] = static_cast<unsigned char>(i);
        const Result h = hash(key, i, 256 - i);
        std::memcpy(&results[i * sizeof(Result)], &h, sizeof(h));
    }
    const Result final = hash(results.data(), results.size(), 0);
    uint32_t value;
    std::memcpy(&value, &final, sizeof(value));
    return value;
}

TEST(Hash, MurmurHash2AMatchesThePublishedVerificationValue)
{
    EXPECT_EQ(VerificationValue(&MurmurHash2A), 0x7FBD4396u);
}

TEST(Hash, MurmurHash64AMatchesThePublishedVerificationValue)
{
    EXPECT_EQ(VerificationValue(&MurmurHash64A), 0x1F0D3804u);
}

TEST(Hash, KnownValues)
{
    const char fox[] = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(MurmurHash2A("", 0, 0), 0u);
    EXPECT_EQ(MurmurHash2A(fox, sizeof(fox) - 1, 0), 0x53e1b5e5u);
    EXPECT_EQ(MurmurHash2A("Hello", 5, 0xd00dd00du), 0x18cf9582u);
    EXPECT_EQ(MurmurHash2A("abc", 3, 0x9747b28cu), 0x4e0e2aa7u);

    // Three 32-bit cell indices, as the collision cache hashes them.
    const uint64_t cellSeed = 0xDEADBEEF186726FEull;
    const int32_t maxCell[3] = {2147483647, 2147483647, 2147483647};
    const int32_t cell[3] = {1, -2, 3};
    EXPECT_EQ(MurmurHash64A("", 0, 0), 0u);
    EXPECT_EQ(MurmurHash64A(fox, sizeof(fox) - 1, 0), 0x5589ca33042a861bull);
    EXPECT_EQ(MurmurHash64A(maxCell, sizeof(maxCell), cellSeed), 0x3555cd51212c1f9cull);
    EXPECT_EQ(MurmurHash64A(cell, sizeof(cell), cellSeed), 0xd2ad8be2b102975aull);
}

TEST(Hash, EveryLengthAndAlignmentMatchesTheReference)
{
    std::vector<unsigned char> buffer(80);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<unsigned char>(i * 131 + 7);
    for (size_t offset = 0; offset < 8; ++offset)
    {
        for (size_t length = 0; length + offset <= 72; ++length)
        {
            const unsigned char* data = buffer.data() + offset;
            EXPECT_EQ(MurmurHash2A(data, length, 0x9747b28cu),
                      ReferenceMurmurHash2A(data, length, 0x9747b28cu))
                << offset << " " << length;
            EXPECT_EQ(MurmurHash64A(data, length, 0x0123456789abcdefull),
                      ReferenceMurmurHash64A(data, length, 0x0123456789abcdefull))
                << offset << " " << length;
        }
    }
}
TEST(Hash, MD5MatchesTheStandardVectors)
{
    const auto hex = [](const char* text)
    {
        uint8_t digest[16];
        EXPECT_TRUE(ComputeMD5(text, std::strlen(text), digest));
        std::string out;
        for (uint8_t byte : digest)
        {
            constexpr char kDigits[] = "0123456789abcdef";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        }
        return out;
    };
    EXPECT_EQ(hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}
} // namespace
