#include "Runtime/Core/Utilities/Hash.h"

#include <openssl/evp.h>

#include <cstring>

namespace
{
constexpr uint32_t kMurmur2Multiplier = 0x5bd1e995u;
constexpr int kMurmur2Shift = 24;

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

bool ComputeMD5(const void* data, size_t length, uint8_t digest[16])
{
    unsigned int written = 0;
    const bool digested =
        EVP_Digest(data, length, digest, &written, EVP_md5(), nullptr) == 1 && written == 16;
    if (!digested)
        std::memset(digest, 0, 16);
    return digested;
}
