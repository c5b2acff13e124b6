#pragma once

// Appending a codec's output to a byte array.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Memory/dynamic_array.h"

// Appends `count` bytes, growing the storage to at least twice its capacity so that a file
// written in many small pieces is copied a logarithmic number of times. False, the array
// unchanged, when the result would pass the array's largest size (2^31 - 1 bytes) or no
// memory can be had.
inline bool AppendToByteArray(dynamic_array<uint8_t>& output, const uint8_t* bytes, size_t count)
{
    constexpr uint64_t kMaxBytes = 0x7FFFFFFFu;
    const uint64_t needed = uint64_t{output.size()} + count;
    if (needed > kMaxBytes)
        return false;
    if (needed > output.capacity())
    {
        dynamic_array<uint8_t> grown(output.get_memory_label());
        grown.reserve(
            static_cast<uint32_t>(std::min(std::max(uint64_t{output.capacity()} * 2, needed), kMaxBytes)));
        if (grown.data() == nullptr)
            return false;
        grown.resize_uninitialized(output.size());
        if (output.size() != 0)
            std::memcpy(grown.data(), output.data(), output.size());
        output.swap(grown);
    }
    const uint32_t start = output.size();
    output.resize_uninitialized(static_cast<uint32_t>(needed));
    if (count != 0)
        std::memcpy(output.data() + start, bytes, count);
    return true;
}
