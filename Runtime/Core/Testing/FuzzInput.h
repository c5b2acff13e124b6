#pragma once

// How the fuzz targets of stored forms shape their input. The first byte's low bit chooses:
// set, the rest flips bits of a valid stored seed, so that most inputs stay close enough to
// valid data to reach the deeper checks; clear, the rest is the stored bytes themselves.
// Header only, for the fuzz targets.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

// size must be at least 1.
inline dynamic_array<uint8_t> FuzzedStoredBytes(const dynamic_array<uint8_t>& seed, const uint8_t* data,
                                                size_t size)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if ((data[0] & 1) != 0)
    {
        bytes = seed;
        for (size_t i = 1; i < size && i - 1 < bytes.size(); ++i)
            bytes[i - 1] ^= data[i];
    }
    else
    {
        bytes.assign(data + 1, data + size);
    }
    return bytes;
}
