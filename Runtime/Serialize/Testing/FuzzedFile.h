#pragma once

// The stored file a fuzz target reads from its input: the input's bytes as they are, or,
// to get past the header checks, a valid file with the input's bytes xored over it (grown
// with zeros where the input is longer).

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

inline dynamic_array<uint8_t> FuzzedFile(const uint8_t* data, size_t size,
                                         const dynamic_array<uint8_t>* valid)
{
    dynamic_array<uint8_t> file;
    if (valid == nullptr)
    {
        file.assign(data, data + size);
        return file;
    }
    file = *valid;
    if (size > file.size())
        file.resize_initialized(static_cast<uint32_t>(size), 0);
    for (size_t i = 0; i < size; ++i)
        file[static_cast<uint32_t>(i)] ^= data[i];
    return file;
}

// The form most targets take, chosen by the input's first byte (size must be at least 1):
// bit 0 clear, the rest of the input as it is; set, the rest laid over the first template,
// or over the second with bit 1 set. The first byte's other bits are the target's own.
inline dynamic_array<uint8_t> FuzzedFileByMode(const uint8_t* data, size_t size,
                                               const dynamic_array<uint8_t>& first,
                                               const dynamic_array<uint8_t>& second)
{
    const uint8_t mode = data[0];
    const dynamic_array<uint8_t>* valid = nullptr;
    if ((mode & 1) != 0)
        valid = (mode & 2) != 0 ? &second : &first;
    return FuzzedFile(data + 1, size - 1, valid);
}
