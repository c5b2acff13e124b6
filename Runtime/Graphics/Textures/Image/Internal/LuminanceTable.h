#pragma once

// Luminance of 8-bit channels: entry[b].blue + entry[g].green + entry[r].red, each term the
// single-precision product truncated toward zero. White gives 29 + 149 + 76 = 254. Built
// at compile time, so no thread ever sees it half filled.

#include <array>
#include <cstdint>

struct LuminanceEntry
{
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t unused;
};

constexpr std::array<LuminanceEntry, 256> MakeLuminanceTable()
{
    std::array<LuminanceEntry, 256> table{};
    for (int i = 0; i < 256; ++i)
    {
        const float v = static_cast<float>(i);
        table[i] = {static_cast<uint8_t>(v * 0.114f), static_cast<uint8_t>(v * 0.587f),
                    static_cast<uint8_t>(v * 0.299f), 0};
    }
    return table;
}

inline constexpr std::array<LuminanceEntry, 256> kLuminanceTable = MakeLuminanceTable();

inline uint32_t Luminance(uint32_t red, uint32_t green, uint32_t blue)
{
    return kLuminanceTable[blue].blue + kLuminanceTable[green].green + kLuminanceTable[red].red;
}
