#pragma once

// The MD5 digest, and the two MurmurHash variants the engine uses for keys and caches. Both read the input as
// little-endian words at any alignment, so a hash is the same for the same bytes wherever
// they lie.

#include <cstddef>
#include <cstdint>
#include <cstring>

// The MD5 digest (RFC 1321) of `length` bytes at `data` into `digest`; true (the digest
// cannot fail for data in memory).
bool ComputeMD5(const void* data, size_t length, uint8_t digest[16]);

// MurmurHash2A, the incremental variant of MurmurHash2: 4-byte blocks, then the 0-3 tail
// bytes, then the length are each mixed in as a block.
uint32_t MurmurHash2A(const void* key, size_t length, uint32_t seed);

// MurmurHash64A, the 64-bit variant of MurmurHash2 over 8-byte blocks. Inline, so that a
// hash of a fixed-size key (a cache's cell key) compiles to straight-line code.
inline uint64_t MurmurHash64A(const void* key, size_t length, uint64_t seed)
{
    constexpr uint64_t kMultiplier = 0xc6a4a7935bd1e995ull;
    constexpr int kShift = 47;
    const unsigned char* data = static_cast<const unsigned char*>(key);
    uint64_t h = seed ^ (static_cast<uint64_t>(length) * kMultiplier);

    const unsigned char* const blocksEnd = data + (length & ~size_t(7));
    for (; data != blocksEnd; data += 8)
    {
        // x86_64 is little-endian: a plain load is the little-endian word; memcpy keeps
        // unaligned keys well-defined.
        uint64_t k;
        std::memcpy(&k, data, sizeof(k));
        k *= kMultiplier;
        k ^= k >> kShift;
        k *= kMultiplier;
        h ^= k;
        h *= kMultiplier;
    }

    const size_t tailLength = length & 7;
    if (tailLength != 0)
    {
        for (size_t i = tailLength; i-- > 0;)
            h ^= static_cast<uint64_t>(data[i]) << (8 * i);
        h *= kMultiplier;
    }

    h ^= h >> kShift;
    h *= kMultiplier;
    h ^= h >> kShift;
    return h;
}

// Robert Jenkins' 32-bit integer hash (the six-shift variant).
inline uint32_t JenkinsHash32(uint32_t a)
{
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    a = (a + 0xfd7046c5u) + (a << 3);
    a = (a ^ 0xb55a4f09u) ^ (a >> 16);
    return a;
}
