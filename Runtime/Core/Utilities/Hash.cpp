#include "Runtime/Core/Utilities/Hash.h"

#include <cstring>

namespace
{
constexpr uint32_t kMurmur2Multiplier = 0x5bd1e995u;
constexpr int kMurmur2Shift = 24;
constexpr uint64_t kMurmur64Multiplier = 0xc6a4a7935bd1e995ull;
constexpr int kMurmur64Shift = 47;

// x86_64 is little-endian: a plain load is the little-endian word. memcpy keeps unaligned
// keys well-defined.
template <typename Word> Word LoadWord(const unsigned char* bytes)
{
    Word word;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

void Mix2A(uint32_t& h, uint32_t k)
{
    k *= kMurmur2Multiplier;
    k ^= k >> kMurmur2Shift;
    k *= kMurmur2Multiplier;
    h *= kMurmur2Multiplier;
    h ^= k;
}
} // namespace

uint32_t MurmurHash2A(const void* key, size_t length, uint32_t seed)
{
    const unsigned char* data = static_cast<const unsigned char*>(key);
    size_t remaining = length;
    uint32_t h = seed;
    for (; remaining >= 4; remaining -= 4, data += 4)
        Mix2A(h, LoadWord<uint32_t>(data));

    uint32_t tail = 0;
    switch (remaining)
    {
    case 3:
        tail ^= static_cast<uint32_t>(data[2]) << 16;
        [[fallthrough]];
    case 2:
        tail ^= static_cast<uint32_t>(data[1]) << 8;
        [[fallthrough]];
    case 1:
        tail ^= data[0];
        break;
    default:
        break;
    }
    Mix2A(h, tail);
    Mix2A(h, static_cast<uint32_t>(length));

    h ^= h >> 13;
    h *= kMurmur2Multiplier;
    h ^= h >> 15;
    return h;
}

uint64_t MurmurHash64A(const void* key, size_t length, uint64_t seed)
{
    const unsigned char* data = static_cast<const unsigned char*>(key);
    uint64_t h = seed ^ (static_cast<uint64_t>(length) * kMurmur64Multiplier);

    const unsigned char* const blocksEnd = data + (length & ~size_t(7));
    for (; data != blocksEnd; data += 8)
    {
        uint64_t k = LoadWord<uint64_t>(data);
        k *= kMurmur64Multiplier;
        k ^= k >> kMurmur64Shift;
        k *= kMurmur64Multiplier;
        h ^= k;
        h *= kMurmur64Multiplier;
    }

    const size_t tailLength = length & 7;
    if (tailLength != 0)
    {
        for (size_t i = tailLength; i-- > 0;)
            h ^= static_cast<uint64_t>(data[i]) << (8 * i);
        h *= kMurmur64Multiplier;
    }

    h ^= h >> kMurmur64Shift;
    h *= kMurmur64Multiplier;
    h ^= h >> kMurmur64Shift;
    return h;
}
