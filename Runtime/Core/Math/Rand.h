#pragma once

// A 128-bit xorshift generator (shifts 11, 8, 19) with the seeding of the script API's
// random numbers: the sequence depends only on the seed, so equal seeds and equal calls give
// equal values. Not thread-safe: one owner thread per generator.

#include <bit>
#include <cstdint>

class Rand
{
public:
    explicit Rand(uint32_t seed = 0) { SetSeed(seed); }

    // The first state word: the seed until the first draw.
    uint32_t GetSeed() const { return m_X; }
    void SetSeed(uint32_t seed)
    {
        m_X = seed;
        m_Y = m_X * 1812433253u + 1u;
        m_Z = m_Y * 1812433253u + 1u;
        m_W = m_Z * 1812433253u + 1u;
    }
    // The four state words as given, for streams that start from a fixed state.
    void SetState(uint32_t x, uint32_t y, uint32_t z, uint32_t w)
    {
        m_X = x;
        m_Y = y;
        m_Z = z;
        m_W = w;
    }

    uint32_t Get()
    {
        const uint32_t t = m_X ^ (m_X << 11);
        m_X = m_Y;
        m_Y = m_Z;
        m_Z = m_W;
        m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
        return m_W;
    }

    // In [0, 1], both ends included: the low 23 bits of a draw times the float nearest to
    // 1 / 8388607.
    float GetFloat() { return static_cast<float>(Get() & 0x007FFFFFu) * std::bit_cast<float>(0x34000001u); }

    // a * t + b * (1 - t) with a fresh t, so either end may come first.
    float Range(float a, float b)
    {
        const float t = GetFloat();
        return a * t + b * (1.0f - t);
    }

    // [min, max) or (max, min]: the upper end is never returned; min == max gives min
    // without a draw.
    int32_t RangeInt(int32_t min, int32_t max)
    {
        if (min == max)
            return min;
        const uint32_t span = min < max ? static_cast<uint32_t>(max) - static_cast<uint32_t>(min)
                                        : static_cast<uint32_t>(min) - static_cast<uint32_t>(max);
        const uint32_t offset = Get() % span;
        return min < max ? static_cast<int32_t>(static_cast<uint32_t>(min) + offset)
                         : static_cast<int32_t>(static_cast<uint32_t>(min) - offset);
    }

private:
    uint32_t m_X, m_Y, m_Z, m_W;
};
