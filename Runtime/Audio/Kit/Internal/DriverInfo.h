#pragma once

// What the output drivers and the record drivers answer alike: the standard rates (a
// driver's frequency range) and a driver's name copied into the caller's buffer.

#include "Runtime/Audio/Kit/KitResult.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vexel::kit
{
inline constexpr int kStandardRates[] = {8000,  11025, 16000, 22050, 24000,  32000,
                                         44100, 48000, 88200, 96000, 176400, 192000};
inline constexpr size_t kMaxDriverName = 255;

inline Result CopyName(const char* source, char* name, int length)
{
    if (!name || length < 1)
    {
        return kErrInvalidParam;
    }
    const size_t limit = std::min(size_t(length - 1), kMaxDriverName);
    const size_t n = std::min(std::strlen(source), limit);
    std::memcpy(name, source, n);
    name[n] = '\0';
    return kOk;
}
} // namespace vexel::kit
