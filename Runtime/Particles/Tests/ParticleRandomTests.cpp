/*
 * Pins the particle random draw to stored values and to the general generator seeded with the sum
 * of seed and salt, so the two must stay in step. It then checks the process-wide seed counter,
 * where the order of calls matters, and two integer guards run over tables of edge values. The
 * tests share no fixture.
 */
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Particles/ParticleGuards.h"
#include "Runtime/Particles/ParticleRandom.h"

namespace
{
TEST(ParticleRandom, StartSpeedDrawsMatchTheirGoldens)
{
    EXPECT_FLOAT_EQ(0.898786426f, ParticleRandom01(0, kParticleRandomStartSpeed));
    EXPECT_FLOAT_EQ(0.298755437f, ParticleRandom01(1, kParticleRandomStartSpeed));
    EXPECT_EQ(ParticleRandom01(0, kParticleRandomStartSpeed), ParticleRandom01(0, kParticleRandomStartSpeed));
}

TEST(ParticleRandom, EqualsTheFirstDrawOfARandSeededWithTheSum)
{
    for (uint32_t seed = 0; seed < 4000; ++seed)
    {
        // The multiplier is odd, so the wrapping product gives 4000 distinct seeds spread over the
        // 32-bit range. The sums below may wrap too.
        const uint32_t s = seed * 2654435761u;
        Rand rand(s + kParticleRandomStartSpeed);
        ASSERT_EQ(rand.GetFloat(), ParticleRandom01(s, kParticleRandomStartSpeed)) << s;
        Rand other(s + 17u);
        ASSERT_EQ(other.GetFloat(), ParticleRandom01(s, 17u)) << s;
    }
}

TEST(ParticleRandom, SeedZeroGivesTheDocumentedState)
{
    Rand seeded(0);
    Rand state;
    state.SetState(0, 1, 0x6c078966u, 0x714acb3fu);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(state.Get(), seeded.Get());
}

TEST(ParticleRandom, TheLargestDrawIsExactlyOne)
{
    // 0x34000001 is the float just above 2^-23, so the exact product is 1 - 2^-46, which rounds to
    // 1. With 2^-23 itself it would be 1 - 2^-23, a float below one.
    EXPECT_EQ(1.0f, static_cast<float>(0x7fffffu) * std::bit_cast<float>(0x34000001u));
}

// The counter is process-wide and this executable's only user.
TEST(ParticleRandom, SeedCounterHandsOutConsecutiveValuesFrom4920)
{
    EXPECT_EQ(4920u, ParticleSeedCounter());
    EXPECT_EQ(4921u, ParticleSeedCounter());
    EXPECT_EQ(4922u, ParticleSeedCounter());
}

TEST(ParticleGuards, SaturateToInt32)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct
    {
        float value;
        int32_t expected;
    } cases[] = {
        {kNaN, 0},
        {kInf, INT32_MAX},
        {-kInf, INT32_MIN},
        {3e9f, INT32_MAX},
        {-3e9f, INT32_MIN},
        {2147483648.0f, INT32_MAX},
        {-2147483648.0f, INT32_MIN},
        {2147483520.0f, 2147483520},
        {-2147483520.0f, -2147483520},
        {0.0f, 0},
        {-0.0f, 0},
        {1.9f, 1},
        {-1.9f, -1},
        {12345.5f, 12345},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, SaturateToInt32(c.value)) << c.value;
        // Casting a float outside the int32 range is undefined, so the plain cast is compared only
        // inside it. 2147483520 is the largest float below 2^31.
        if (std::isfinite(c.value) && std::fabs(c.value) < 2147483648.0f)
        {
            EXPECT_EQ(static_cast<int32_t>(c.value), SaturateToInt32(c.value)) << c.value;
        }
    }
}

TEST(ParticleGuards, EffectiveCap)
{
    const struct
    {
        int32_t stored;
        int32_t expected;
    } cases[] = {{INT32_MIN, 0}, {-1, 0}, {0, 0}, {1, 1}, {1000, 1000}, {INT32_MAX, INT32_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, EffectiveCap(c.stored)) << c.stored;
}
} // namespace
