// Gradient keys and evaluation in 8-bit fixed point.

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Gradient.h"

namespace
{
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

// A gradient built field by field, the way stored data may hold it.
Gradient Stored(std::vector<uint32_t> colors, std::vector<uint16_t> colorTimes,
                std::vector<uint16_t> alphaTimes, uint8_t colorCount, uint8_t alphaCount)
{
    Gradient gradient;
    for (size_t i = 0; i < colors.size(); ++i)
        gradient.keys[i].rgba = colors[i];
    for (size_t i = 0; i < colorTimes.size(); ++i)
        gradient.colorTimes[i] = colorTimes[i];
    for (size_t i = 0; i < alphaTimes.size(); ++i)
        gradient.alphaTimes[i] = alphaTimes[i];
    gradient.numColorKeys = colorCount;
    gradient.numAlphaKeys = alphaCount;
    return gradient;
}

GradientColorKey ColorKey(float r, float g, float b, float time)
{
    return {{r, g, b, 1.0f}, time};
}
} // namespace

TEST(Gradient, EvaluateCases)
{
    const uint32_t red = Rgba(255, 0, 0, 255);
    const uint32_t blue = Rgba(0, 0, 255, 255);
    const Gradient redToBlue = Stored({red, blue}, {0, 65535}, {0, 65535}, 2, 2);
    // Alpha 0 -> 255 over the whole range, colour white.
    const Gradient fadeIn =
        Stored({Rgba(255, 255, 255, 0), Rgba(255, 255, 255, 255)}, {0, 65535}, {0, 65535}, 2, 2);
    // Green and blue at the same time 0.5 (32768): the colour jumps there.
    const Gradient jump = Stored({red, Rgba(0, 255, 0, 255), blue, Rgba(255, 255, 255, 255)},
                                 {0, 32768, 32768, 65535}, {0, 65535}, 4, 2);
    // Keys at 0.25 and 0.75 only: outside them the end colours hold.
    const Gradient inner = Stored({red, blue}, {16384, 49151}, {0, 65535}, 2, 2);
    // Fewer than two keys of a kind skip that pass: the colour stays white, and without
    // alpha keys the colour keys' a bytes are interpolated.
    const Gradient oneColorKey =
        Stored({Rgba(10, 20, 30, 0), Rgba(40, 50, 60, 255)}, {0, 65535}, {0, 65535}, 1, 2);
    const Gradient noAlphaKeys = Stored({Rgba(0, 0, 0, 0), Rgba(255, 255, 255, 255)}, {0, 65535}, {}, 2, 0);
    // Counts above eight only come from stored data and read as eight.
    const Gradient tooMany = Stored({red, red, red, red, red, red, red, blue},
                                    {0, 100, 200, 300, 400, 500, 600, 65535}, {0, 65535}, 200, 2);
    // Stored data is not sorted on read; the search must stay on the keys in use.
    const Gradient unsorted = Stored({red, red, blue}, {60000, 100, 30000}, {0, 65535}, 3, 2);

    struct Case
    {
        const char* what;
        const Gradient& gradient;
        float t;
        uint32_t expected;
    };
    const Case cases[] = {
        {"default gradient", Gradient(), 0.3f, Rgba(255, 255, 255, 255)},
        {"t below 0 is the first key", redToBlue, -2.0f, red},
        {"t above 1 is the last key", redToBlue, 7.0f, blue},
        {"NaN counts as 0", redToBlue, std::nanf(""), red},
        // u = 32768, f = 128: 255 + floor(-255 * 128 / 256) = 127 and floor(255 * 128 / 256) = 127.
        {"half way rounds both ways down", redToBlue, 0.5f, Rgba(127, 0, 127, 255)},
        // u = 16384, f = 64: floor(255 * 64 / 256) = 63.
        {"quarter way alpha", fadeIn, 0.25f, Rgba(255, 255, 255, 63)},
        {"equal times: at the time the earlier segment ends", jump, 0.5f, Rgba(0, 255, 0, 255)},
        {"equal times: just after it the later key starts", jump, 0.50002f, blue},
        {"before the first key time", inner, 0.1f, red},
        {"after the last key time", inner, 0.9f, blue},
        {"one colour key", oneColorKey, 0.5f, Rgba(255, 255, 255, 127)},
        {"no alpha keys", noAlphaKeys, 0.25f, Rgba(63, 63, 63, 63)},
        {"count above eight", tooMany, 1.0f, blue},
        {"unsorted stored times", unsorted, 0.5f, blue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.gradient.Evaluate(c.t).rgba) << c.what;
}

TEST(Gradient, SetColorKeysQuantisesSortsAndRepairs)
{
    Gradient gradient;
    const GradientColorKey clamped[] = {ColorKey(1.5f, -0.2f, 0.5f, 0.25f), ColorKey(0, 0, 1, 0.25f),
                                        ColorKey(0, 1, 0, 0.1f)};
    gradient.SetColorKeys(clamped, 3);
    ASSERT_EQ(3, gradient.numColorKeys);
    EXPECT_EQ(Rgba(0, 255, 0, 255), gradient.keys[0].rgba);
    EXPECT_EQ(Rgba(255, 0, 128, 255), gradient.keys[1].rgba) << "equal times keep their order";
    EXPECT_EQ(Rgba(0, 0, 255, 0), gradient.keys[2].rgba) << "colour keys leave the a byte alone";
    EXPECT_EQ(6554, gradient.colorTimes[0]);
    EXPECT_EQ(16384, gradient.colorTimes[1]);
    EXPECT_EQ(16384, gradient.colorTimes[2]);

    const GradientColorKey one[] = {ColorKey(1, 0, 0, 0.3f)};
    gradient.SetColorKeys(one, 1);
    EXPECT_EQ(2, gradient.numColorKeys);
    EXPECT_EQ(Rgba(255, 0, 0, 255), gradient.keys[0].rgba);
    EXPECT_EQ(Rgba(255, 0, 0, 255), gradient.keys[1].rgba);
    EXPECT_EQ(0, gradient.colorTimes[0]);
    EXPECT_EQ(65535, gradient.colorTimes[1]);
    EXPECT_EQ(2, gradient.numAlphaKeys);
    EXPECT_EQ(65535, gradient.alphaTimes[1]) << "the alpha keys are untouched";

    std::vector<GradientColorKey> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(ColorKey(0, 0, 0, 1.0f - 0.1f * static_cast<float>(i)));
    gradient.SetColorKeys(ten.data(), 10);
    ASSERT_EQ(8, gradient.numColorKeys);
    EXPECT_EQ(static_cast<uint16_t>(ten[7].time * 65535.0f + 0.5f), gradient.colorTimes[0])
        << "the first eight, sorted";
    EXPECT_EQ(65535, gradient.colorTimes[7]);
}

TEST(Gradient, SetAlphaKeysTouchesOnlyAlpha)
{
    Gradient gradient;
    const GradientColorKey colors[] = {ColorKey(1, 0, 0, 0), ColorKey(0, 0, 1, 1)};
    const GradientAlphaKey alphas[] = {{0.5f, 0.75f}, {0.0f, 0.25f}};
    gradient.SetKeys(colors, 2, alphas, 2);
    EXPECT_EQ(Rgba(255, 0, 0, 0), gradient.keys[0].rgba);
    EXPECT_EQ(Rgba(0, 0, 255, 128), gradient.keys[1].rgba);
    EXPECT_EQ(16384, gradient.alphaTimes[0]);
    EXPECT_EQ(49151, gradient.alphaTimes[1]);
    EXPECT_EQ(0, gradient.colorTimes[0]);

    gradient.SetAlphaKeys(alphas, 0);
    EXPECT_EQ(2, gradient.numAlphaKeys);
    EXPECT_EQ(Rgba(0, 0, 255, 0), gradient.keys[1].rgba) << "key 1 takes key 0's alpha";
    EXPECT_EQ(0, gradient.alphaTimes[0]);
    EXPECT_EQ(65535, gradient.alphaTimes[1]);
}

TEST(Gradient, BakeListsTheDistinctKeyTimesInOrder)
{
    BakedGradient baked;
    Gradient().Bake(baked);
    ASSERT_EQ(2u, baked.count);
    EXPECT_EQ(0u, baked.times[0]);
    EXPECT_EQ(65535u, baked.times[1]);
    EXPECT_EQ(0xFFFFFFFFu, baked.colors[0]);
    EXPECT_EQ(0xFFFFFFFFu, baked.colors[1]);
    // 16777216 / 65535 + 1.
    EXPECT_EQ(257u, baked.inverseSteps[0]);

    // Colour times 0, 30000, 65535 and alpha times 30000, 0, 50000: four distinct times.
    Gradient shared = Stored({Rgba(0, 0, 0, 0), Rgba(255, 0, 0, 255), Rgba(0, 0, 255, 128)},
                             {0, 30000, 65535}, {30000, 0, 50000}, 3, 3);
    shared.Bake(baked);
    ASSERT_EQ(4u, baked.count);
    EXPECT_EQ((std::vector<uint32_t>{0, 30000, 50000, 65535}),
              std::vector<uint32_t>(baked.times, baked.times + 4));
    EXPECT_EQ(shared.Evaluate(30000.0f / 65535.0f).rgba, baked.colors[1]);
    EXPECT_EQ(16777216u / 20000u + 1u, baked.inverseSteps[1]);
}

TEST(Gradient, RepairingStoredCountsLeavesTwoKeysOfEachKind)
{
    // No alpha keys stored: the a byte of key0 at both ends; colour keys untouched.
    Gradient noAlpha = Stored({Rgba(10, 20, 30, 40), Rgba(50, 60, 70, 80)}, {100, 200}, {300, 400}, 2, 0);
    noAlpha.RepairKeyCounts();
    EXPECT_EQ(2, noAlpha.numAlphaKeys);
    EXPECT_EQ(Rgba(50, 60, 70, 40), noAlpha.keys[1].rgba);
    EXPECT_EQ((std::vector<uint16_t>{0, 65535}),
              std::vector<uint16_t>(noAlpha.alphaTimes, noAlpha.alphaTimes + 2));
    EXPECT_EQ(200, noAlpha.colorTimes[1]);

    // Damaged counts above eight are cut to eight, so no key outside the record is used.
    Gradient damaged = Stored({}, {}, {}, 200, 9);
    damaged.RepairKeyCounts();
    EXPECT_EQ(8, damaged.numColorKeys);
    EXPECT_EQ(8, damaged.numAlphaKeys);
}
