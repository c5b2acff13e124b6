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
