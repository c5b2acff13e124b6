/*
 * These tests check how stored particles become the colours, sizes and sheet frames that are
 * drawn. The fixture evaluates a small store into separate render data and verifies each time that
 * the store itself stays unchanged. Each test sets ages, speeds or curves for which the result can
 * be worked out by hand. The last two tests work on the modules directly: one repairs bad settings
 * after a read, the other covers a random draw at the very end of its range.
 */
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Particles/Tests/ParticleModuleTestSupport.h"
#include "Runtime/Particles/Tests/System/ParticleSystemTestSupport.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"

namespace
{
// Channel 0 is the lowest byte and channel 3, the alpha, the highest: 0xc8ffffff gives 200 for
// channel 3.
uint32_t Channel(ColorRGBA32 c, int channel)
{
    return (c.rgba >> (8 * channel)) & 0xffu;
}

// A hash of every byte of the store's arrays.
uint64_t StoreHash(ParticleArrays& store)
{
    uint64_t hash = 1469598103934665603ull;
    store.ForEachArray(
        [&](auto& array)
        {
            const auto* bytes = reinterpret_cast<const unsigned char*>(array.data());
            // The size is counted in bytes, so one loop serves arrays of any element type. sizeof
            // does not evaluate array[0], which keeps the expression valid for an empty array.
            for (size_t i = 0; i < array.size() * sizeof(array[0]); ++i)
                hash = (hash ^ bytes[i]) * 1099511628211ull;
        });
    return hash;
}

struct RenderDataTest : testing::Test
{
    SceneBuilder builder;
    // The system is created through builder, and members are initialised in the order they are
    // declared, so builder has to stay above it.
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    ParticleArrays store = MakeStore(3);
    ParticleRenderData data;

    void Evaluate()
    {
        // Hashing before and after shows that evaluation only reads the store. A module that wrote
        // its result back would be applied again on the next evaluation.
        const uint64_t before = StoreHash(store);
        data.Allocate(store.GetCount());
        system.EvaluateRenderData(store, data, 0, store.GetCount());
        EXPECT_EQ(before, StoreHash(store));
    }
};

TEST_F(RenderDataTest, DisabledModulesGiveTheStoredValues)
{
    store.colors[1] = ColorRGBA32{0x80402010u};
    store.sizes[2] = 3.0f;
    Evaluate();
    EXPECT_EQ(0x80402010u, data.colors[1].rgba);
    EXPECT_EQ(3.0f, data.sizes[2]);
    // Frames exist only once the texture sheet module needs them, so an empty array here means
    // that no sheet animation is in use.
    EXPECT_TRUE(data.frames.empty());
}

// Halfway through its life the particle gets half of the gradient's start colour, multiplied into
// its own: alpha 200 becomes 100 and red 255 becomes about 128. The tolerance of 2 absorbs
// rounding to 8 bits.
TEST_F(RenderDataTest, ColourOverLifetimeFadesToTransparentBlack)
{
    ColorModule& color = system.GetColorModule();
    color.SetEnabled(true);
    color.gradient.minMaxState = kMinMaxGradient;
    color.gradient.maxGradient.keys[1] = ColorRGBA32{0u};
    SetAge(store, 0, 0.5f);
    store.colors[0] = ColorRGBA32{0xc8ffffffu};
    Evaluate();
    EXPECT_NEAR(100.0, Channel(data.colors[0], 3), 2.0);
    EXPECT_NEAR(128.0, Channel(data.colors[0], 0), 2.0);
}

// The range 2 to 4 maps speed onto the gradient and clamps outside it: speed 1 gives 0, speed 3
// gives 0.5 and so about 128, and speed 10 gives 1 and so 255.
TEST_F(RenderDataTest, ColourBySpeedUsesTheRemappedSpeed)
{
    ColorBySpeedModule& color = system.GetColorBySpeedModule();
    color.SetEnabled(true);
    color.gradient.minMaxState = kMinMaxGradient;
    color.gradient.maxGradient.keys[0] = ColorRGBA32{0xff000000u};
    color.range = Vector2f(2.0f, 4.0f);
    const float speeds[3] = {1.0f, 3.0f, 10.0f};
    for (uint32_t i = 0; i < 3; ++i)
        store.velocities[i] = Vector3f(speeds[i], 0.0f, 0.0f);
    Evaluate();
    EXPECT_EQ(0u, Channel(data.colors[0], 0));
    EXPECT_NEAR(128.0, Channel(data.colors[1], 0), 2.0);
    EXPECT_EQ(255u, Channel(data.colors[2], 0));
}

TEST_F(RenderDataTest, SizeModules)
{
    SizeModule& size = system.GetSizeModule();
    size.SetEnabled(true);
    SetLinear(size.curve, 1.0f, 0.0f);
    SetAge(store, 0, 0.5f);
    store.sizes[0] = 4.0f;
    Evaluate();
    EXPECT_NEAR(2.0f, data.sizes[0], 1e-5f);
    // A negative factor would make the size -4; the result is held at zero.
    SetConstant(size.curve, -1.0f);
    Evaluate();
    EXPECT_EQ(0.0f, data.sizes[0]);

    SizeBySpeedModule& bySpeed = system.GetSizeBySpeedModule();
    size.SetEnabled(false);
    bySpeed.SetEnabled(true);
    bySpeed.range = Vector2f(0.0f, 10.0f);
    // Speeds 0, 5 and 20 over the range 0 to 10 land at 0, 0.5 and, clamped, 1. The curve gives
    // the factors 0, 1 and 2 there, so a size of 1.5 becomes 0, 1.5 and 3.
    SetLinear(bySpeed.curve, 0.0f, 2.0f);
    const float speeds[3] = {0.0f, 5.0f, 20.0f};
    for (uint32_t i = 0; i < 3; ++i)
    {
        store.velocities[i] = Vector3f(0.0f, speeds[i], 0.0f);
        store.sizes[i] = 1.5f;
    }
    Evaluate();
    EXPECT_NEAR(0.0f, data.sizes[0], 1e-5f);
    EXPECT_NEAR(1.5f, data.sizes[1], 1e-5f);
    EXPECT_NEAR(3.0f, data.sizes[2], 1e-5f);

    size.SetEnabled(true);
    // With both modules on, their factors multiply: 1.5 * 2 * 3 = 9.
    SetConstant(size.curve, 2.0f);
    SetConstant(bySpeed.curve, 3.0f);
    Evaluate();
    EXPECT_FLOAT_EQ(9.0f, data.sizes[1]);
}

// Two cycles double the curve's value and only the fraction is kept: age 0.25 gives 0.5, and age
// 0.75 gives 1.5, which wraps to 0.5 as well.
TEST_F(RenderDataTest, TextureSheetOverTheWholeSheet)
{
    UVModule& uv = system.GetUVModule();
    uv.SetEnabled(true);
    SetLinear(uv.frameOverTime, 0.0f, 1.0f);
    uv.cycles = 2.0f;
    const float ages[3] = {0.0f, 0.25f, 0.75f};
    for (uint32_t i = 0; i < 3; ++i)
        SetAge(store, i, ages[i]);
    Evaluate();
    ASSERT_EQ(3u, data.frames.size());
    EXPECT_NEAR(0.0f, data.frames[0], 1e-5f);
    EXPECT_NEAR(0.5f, data.frames[1], 1e-5f);
    EXPECT_NEAR(0.5f, data.frames[2], 1e-5f);

    // A value of exactly 1 wraps round to the first frame.
    SetConstant(uv.frameOverTime, 1.0f);
    uv.cycles = 1.0f;
    Evaluate();
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(0.0f, data.frames[i]);

    // EvaluateRenderData is called directly, without a new Allocate, so the frames of the earlier
    // evaluation are still there. The planted 0.7 must be replaced by 0, or a switched-off module
    // would leave old frames on screen.
    uv.SetEnabled(false);
    data.frames[0] = 0.7f;
    system.EvaluateRenderData(store, data, 0, 3);
    EXPECT_EQ(0.0f, data.frames[0]);
}

TEST_F(RenderDataTest, TextureSheetAlongOneRow)
{
    UVModule& uv = system.GetUVModule();
    uv.SetEnabled(true);
    SetLinear(uv.frameOverTime, 0.0f, 1.0f);
    uv.tilesY = 4;
    uv.animationType = UVModule::kSingleRow;
    uv.randomRow = false;
    uv.rowIndex = 2;
    const float ages[3] = {0.0f, 0.5f, 0.999f};
    for (uint32_t i = 0; i < 3; ++i)
        SetAge(store, i, ages[i]);
    Evaluate();
    EXPECT_NEAR(0.5f, data.frames[0], 1e-5f);
    EXPECT_NEAR(0.625f, data.frames[1], 1e-5f);
    EXPECT_NEAR(0.75f, data.frames[2], 1e-3f);

    uv.randomRow = true;
    ParticleArrays many = MakeStore(64);
    std::set<int> rows;
    for (const float age : {0.1f, 0.6f})
    {
        for (uint32_t i = 0; i < many.GetCount(); ++i)
            SetAge(many, i, age);
        data.frames.clear();
        data.Allocate(many.GetCount());
        system.EvaluateRenderData(many, data, 0, many.GetCount());
        for (uint32_t i = 0; i < many.GetCount(); ++i)
        {
            // Multiplying by the four rows and rounding down turns a frame back into its row.
            const int row = static_cast<int>(std::floor(data.frames[i] * 4.0f));
            ASSERT_GE(row, 0);
            ASSERT_LE(row, 3);
            // The first pass stores row and particle as one number, for instance 2005 for particle
            // 5 in row 2; the 64 indices stay below 1000, so keys cannot clash. The second pass
            // looks the same keys up, which proves that a particle keeps its row as it ages.
            if (age == 0.1f)
                rows.insert(row * 1000 + static_cast<int>(i));
            else
                EXPECT_EQ(1u, rows.count(row * 1000 + static_cast<int>(i))) << i;
        }
    }
    std::set<int> distinct;
    for (const int key : rows)
        distinct.insert(key / 1000);
    EXPECT_EQ(4u, distinct.size());
}

// Bad values are written out, read back and then repaired by CheckConsistency. A range whose lower
// end is not below the upper one gets its lower end moved to 0.001 under the upper, so the remap
// never divides by zero.
TEST(RenderTimeModules, ReadBackRepairs)
{
    ColorBySpeedModule color;
    struct RangeCase
    {
        Vector2f stored;
        Vector2f expected;
    };
    for (const RangeCase& c : {RangeCase{Vector2f(5.0f, 5.0f), Vector2f(4.999f, 5.0f)},
                               RangeCase{Vector2f(6.0f, 2.0f), Vector2f(1.999f, 2.0f)}})
    {
        color.range = c.stored;
        const std::vector<uint8_t> bytes = WriteToBytes(color);
        ColorBySpeedModule read;
        ASSERT_EQ(bytes.size(), ReadFromBytes(read, bytes));
        read.CheckConsistency();
        EXPECT_FLOAT_EQ(c.expected.x, read.range.x);
        EXPECT_FLOAT_EQ(c.expected.y, read.range.y);
    }
    SizeBySpeedModule size;
    size.range = Vector2f(4.0f, 2.0f);
    size.CheckConsistency();
    EXPECT_FLOAT_EQ(1.999f, size.range.x);
    EXPECT_FLOAT_EQ(2.0f, size.range.y);

    // The repairs depend on each other: row 5 becomes 3 because there are four rows. Zero columns
    // become 1, 2.7 cycles are cut to 2, and the animation type and the curve's scalar are both
    // limited to 1.
    UVModule uv;
    uv.tilesX = 0;
    uv.tilesY = 4;
    uv.cycles = 2.7f;
    uv.rowIndex = 5;
    uv.animationType = 3;
    uv.frameOverTime.scalar = 2.0f;
    const std::vector<uint8_t> bytes = WriteToBytes(uv);
    UVModule read;
    ASSERT_EQ(bytes.size(), ReadFromBytes(read, bytes));
    read.CheckConsistency();
    EXPECT_EQ(1, read.tilesX);
    EXPECT_EQ(2.0f, read.cycles);
    EXPECT_EQ(3, read.rowIndex);
    EXPECT_EQ(1, read.animationType);
    EXPECT_EQ(1.0f, read.frameOverTime.scalar);
}

// Four rows times a draw of 1 would give row 4, one past the end. The expected frame 0.75 is the
// start of row 3.
TEST(UVModule, ARandomDrawOfOneStaysOnTheLastRow)
{
    // Seeds whose row draw is exactly 1 are rare; search the first one a draw reaches.
    uint32_t seed = 0;
    while (ParticleRandom01(seed, 0xaf502044u) != 1.0f && seed < (1u << 26))
        ++seed;
    // The loop also ends when the range is used up, so the draw is checked again to tell a hit
    // from a failed search.
    if (ParticleRandom01(seed, 0xaf502044u) != 1.0f)
        GTEST_SKIP() << "no seed draws exactly 1 in the searched range";
    UVModule uv;
    uv.tilesY = 4;
    uv.animationType = UVModule::kSingleRow;
    SetConstant(uv.frameOverTime, 0.0f);
    ParticleArrays store = MakeStore(1);
    store.randomSeeds[0] = seed;
    // The start value of -1 is no valid frame, so an Update that wrote nothing could not pass.
    float frame = -1.0f;
    uv.Update(store, &frame, 0, 1);
    EXPECT_FLOAT_EQ(0.75f, frame);
}
} // namespace
