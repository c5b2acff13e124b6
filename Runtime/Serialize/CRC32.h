#pragma once

// The CRC-32 of IEEE 802.3 (reflected polynomial 0x04C11DB7), the value zlib's crc32 gives.
// A run starts from kCRC32Start, feeds pieces in order through ComputeCRC32, and its
// result is FinishCRC32 of the last running value. Any thread.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kCRC32Start = 0xFFFFFFFFu;

// The running value after the bytes.
uint32_t ComputeCRC32(uint32_t running, const void* bytes, size_t length);

// A transform path's running value one name deeper: "/" unless running is still kCRC32Start
// (the empty path of the root), then the name's bytes. FinishCRC32 of it is the path's hash.
uint32_t CRC32ContinuePath(uint32_t running, const char* name);

constexpr uint32_t FinishCRC32(uint32_t running)
{
    return ~running;
}
