#pragma once

// One bit per key code, in 32-bit words; the bits past the last key code stay clear, so a
// word test answers "any key". Codes outside the range read as clear and are never stored.

#include <array>
#include <cstdint>

#include "Runtime/Player/KeyNames.h"

class KeyBitSet
{
public:
    static constexpr int32_t kWordCount = (kKeyCodeCount + 31) / 32;

    static constexpr bool IsValidKey(int32_t key) { return key >= 0 && key < kKeyCodeCount; }

    bool Test(int32_t key) const { return IsValidKey(key) && (m_Words[Word(key)] & Bit(key)) != 0; }
    void Set(int32_t key, bool value)
    {
        if (!IsValidKey(key))
            return;
        if (value)
            m_Words[Word(key)] |= Bit(key);
        else
            m_Words[Word(key)] &= ~Bit(key);
    }
    void Clear() { m_Words.fill(0); }
    bool Any() const
    {
        for (uint32_t word : m_Words)
        {
            if (word != 0)
                return true;
        }
        return false;
    }

private:
    static constexpr uint32_t Word(int32_t key) { return static_cast<uint32_t>(key) / 32; }
    static constexpr uint32_t Bit(int32_t key) { return 1u << (static_cast<uint32_t>(key) % 32); }

    std::array<uint32_t, kWordCount> m_Words{};
};
