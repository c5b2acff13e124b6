#pragma once

// The two MurmurHash variants the engine uses for keys and caches. Both read the input as
// little-endian words at any alignment, so a hash is the same for the same bytes wherever
// they lie.

#include <cstddef>
#include <cstdint>

// MurmurHash2A, the incremental variant of MurmurHash2: 4-byte blocks, then the 0-3 tail
// bytes, then the length are each mixed in as a block.
uint32_t MurmurHash2A(const void* key, size_t length, uint32_t seed);

// MurmurHash64A, the 64-bit variant of MurmurHash2 over 8-byte blocks.
uint64_t MurmurHash64A(const void* key, size_t length, uint64_t seed);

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
