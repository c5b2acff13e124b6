/*
 * Pins down the heightmap's rules: how a requested resolution becomes a grid, how heights turn
 * into 16-bit samples, and how the surface, its patch errors and its bounds are derived from them.
 * The tests edit through SetHeights and read back through the sampling and patch queries; a
 * delayed edit also needs RecomputeInvalidPatches before its patch errors are usable. A new
 * terrain has an empty grid, so most tests call SetResolution first, where 0 gives the smallest
 * one, 33 x 33. Messages to the terrain's users collect in a shared list that is cleared before
 * each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Terrain/TerrainMath.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class HeightmapTest : public testing::Test
{
protected:
    void SetUp() override { ClearTerrainMessages(); }
    void TearDown() override { DestroyTerrainData(m_Data); }
    Heightmap& Map() { return m_Data.GetHeightmap(); }
    // Passes false for the delay, so the patch data is up to date when the call returns.
    void SetOne(int32_t x, int32_t z, float value) { Map().SetHeights(x, z, 1, 1, &value, false); }

    // Created while the fixture is constructed, before SetUp, so messages from the creation are
    // cleared as well. TearDown destroys it while m_Scene, and with it any user object, still
    // exists.
    TerrainData& m_Data = CreateTerrainData();
    SceneBuilder m_Scene;
};

TEST(FloorToIntClampedTest, FloorsAndSaturates)
{
    struct Case
    {
        float x;
        int32_t expected;
    };
    // NaN lands on the lower bound. 1e30 does not fit an int32_t, so the limits have to be applied
    // before the conversion.
    const Case cases[] = {{0.0f, 0},  {2.7f, 2},  {-0.5f, -1}, {-7.0f, -5}, {12.0f, 10},
                          {kNaN, -5}, {kInf, 10}, {-kInf, -5}, {1e30f, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(FloorToIntClamped(c.x, -5, 10), c.expected) << c.x;
}

TEST_F(HeightmapTest, ResolutionGivesWidthLevelsAndPatchArrays)
{
    struct Case
    {
        int32_t requested, width, levels, errors;
    };
    // The width is 16 * 2^levels + 1, and errors counts the patches of the whole tree: 3 levels
    // give 64 + 16 + 4 + 1 = 85. The switch points are not midway: 50 still gives 33 and 51 gives
    // 65, while 84 gives 65 and 85 already gives 129.
    const Case cases[] = {{0, 33, 1, 5},       {34, 33, 1, 5},       {50, 33, 1, 5},    {51, 65, 2, 21},
                          {84, 65, 2, 21},     {85, 129, 3, 85},     {100, 129, 3, 85}, {152, 129, 3, 85},
                          {513, 513, 5, 1365}, {600, 1025, 6, 5461}, {-5, 33, 1, 5}};
    for (const Case& c : cases)
    {
        ClearTerrainMessages();
        ASSERT_TRUE(Map().SetResolution(c.requested));
        EXPECT_EQ(Map().GetWidth(), c.width) << c.requested;
        EXPECT_EQ(Map().GetHeight(), c.width) << c.requested;
        EXPECT_EQ(Map().GetLevels(), c.levels) << c.requested;
        EXPECT_EQ(Heightmap::GetPatchCount(c.levels), c.errors) << c.requested;
        EXPECT_EQ(Heightmap::GetAdjustedSize(c.requested), c.width) << c.requested;
        EXPECT_EQ(Map().GetRawHeights().size(), size_t(c.width) * size_t(c.width));
        // Level c.levels is the single root patch; a new grid is flat, so even the coarsest patch
        // has no error.
        EXPECT_EQ(Map().GetPatchError(0, 0, c.levels), 0.0f);
    }
}

TEST_F(HeightmapTest, ResolutionNotifiesUsersOnceAndRefusesHugeGrids)
{
    GameObject& user = m_Scene.CreateGameObject("user");
    m_Scene.AddTestComponent(user);
    m_Data.AddUser(&user);
    ASSERT_TRUE(Map().SetResolution(0));
    ASSERT_EQ(TerrainMessages().size(), 1u);
    // A new grid is announced with flags 1, a delayed height edit with flags 4.
    EXPECT_EQ(TerrainMessages()[0].flags, 1);
    ClearTerrainMessages();
    LogCapture log;
    // A refused size leaves the 33 x 33 grid in place and tells the users nothing.
    EXPECT_FALSE(Map().SetResolution(5000));
    EXPECT_EQ(Map().GetWidth(), 33);
    EXPECT_TRUE(TerrainMessages().empty());
    EXPECT_TRUE(log.Has("Heightmap resolution 5000 is larger than the largest, 4097."));
}

TEST_F(HeightmapTest, HeightsAreStoredAsRawSamples)
{
    Map().SetResolution(0);
    struct Case
    {
        float value;
        int16_t raw;
    };
    // Heights are clamped to 0..1 and scaled by 32766, so 0.5 gives exactly 16383. NaN is stored
    // as 0.
    const Case cases[] = {{1.0f, 32766}, {2.0f, 32766}, {0.5f, 16383}, {-0.1f, 0}, {kNaN, 0}, {kInf, 32766}};
    for (const Case& c : cases)
    {
        SetOne(3, 4, c.value);
        EXPECT_EQ(Map().GetRawHeight(3, 4), c.raw) << c.value;
    }
    SetOne(3, 4, 1.0f);
    float back = 0.0f;
    Map().GetHeights(3, 4, 1, 1, &back);
    EXPECT_FLOAT_EQ(back, 1.0f);
}

TEST_F(HeightmapTest, PhysicsSampleWordCarriesHeightAndMaterial)
{
    // The height fills the low 16 bits, the material sits at bit 16 and again at bit 24, and bit
    // 23 is set in both words.
    EXPECT_EQ(Heightmap::MakePhysicsSample(100, 0), 100u | 1u << 23);
    EXPECT_EQ(Heightmap::MakePhysicsSample(100, 5), 100u | 5u << 16 | 1u << 23 | 5u << 24);
    // 200 is 128 + 72 and a material field has 7 bits, so both copies keep 72. The lost bit must
    // not spill into bit 31.
    const uint32_t word = Heightmap::MakePhysicsSample(32766, 200);
    EXPECT_EQ((word >> 16) & 0x7fu, 72u);
    EXPECT_EQ((word >> 24) & 0x7fu, 72u);
    EXPECT_EQ(200 >> 7, 1);
    EXPECT_EQ(word & 0x80000000u, 0u);
}

TEST_F(HeightmapTest, InterpolationFollowsTheCellDiagonal)
{
    Map().SetResolution(0);
    Map().SetSize(Vector3f(32.0f, 10.0f, 32.0f));
    SetOne(1, 0, 1.0f);
    struct Case
    {
        float x, z, expected;
    };
    // One world unit per cell, and sample (1, 0) is 10 high. At (0.6, 0.2) the triangle on the x
    // side gives 0.6 * 10 - 0.2 * 10 = 4, where a bilinear blend would give 4.8. The triangle on
    // the other side does not touch the raised sample, and along the diagonal both give 0.
    const Case cases[] = {{0.6f, 0.2f, 4.0f}, {0.2f, 0.6f, 0.0f}, {0.5f, 0.5f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Map().GetInterpolatedHeight(c.x / 32.0f, c.z / 32.0f), c.expected, 1e-4f)
            << c.x << " " << c.z;
    // At 1.0 there is no cell beyond the last sample, so the lookup has to stay on the grid and
    // return that sample.
    SetOne(32, 32, 0.25f);
    EXPECT_FLOAT_EQ(Map().GetInterpolatedHeight(1.0f, 1.0f), Map().GetHeight(32, 32));
}

TEST_F(HeightmapTest, RampHasItsSlopeAndNormal)
{
    Map().SetResolution(0);
    // Raw steps of 1000 (exact) over a height scale of 32.766: one world unit per sample.
    Map().SetSize(Vector3f(32.0f, 32.766f, 32.0f));
    std::vector<float> ramp(33 * 33);
    for (int32_t z = 0; z < 33; ++z)
        for (int32_t x = 0; x < 33; ++x)
            ramp[size_t(z) * 33 + size_t(x)] = 1000.0f * static_cast<float>(x) / 32766.0f;
    Map().SetHeights(0, 0, 33, 33, ramp.data(), false);
    const float u = 16.0f / 32.0f, v = 0.5f;
    // One unit up per unit across is 45 degrees, and the normal leans back against the rise: (-1,
    // 1, 0) / sqrt(2).
    EXPECT_NEAR(Map().GetSteepness(u, v), 45.0f, 1e-4f);
    const Vector3f n = Map().GetInterpolatedNormal(u, v);
    EXPECT_NEAR(n.x, -1.0f / std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(n.y, 1.0f / std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(n.z, 0.0f, 1e-6f);
}

TEST_F(HeightmapTest, SpikeShowsOnlyInItsPatches)
{
    Map().SetResolution(0);
    SetOne(1, 1, 1.0f);
    // Level 1 uses every second sample and so skips (1, 1); its surface stays at 0 there, a full
    // 1.0 below the spike.
    EXPECT_FLOAT_EQ(Map().GetPatchError(0, 0, 1), 1.0f);
    float minimum = 0.0f, maximum = 0.0f;
    Map().GetPatchMinMax(0, 0, 0, minimum, maximum);
    EXPECT_EQ(minimum, 0.0f);
    EXPECT_EQ(maximum, 1.0f);
    Map().GetPatchMinMax(1, 0, 0, minimum, maximum);
    EXPECT_EQ(maximum, 0.0f);
    // The range covers the samples the level itself uses, so the spike at odd coordinates is
    // absent from level 1.
    Map().GetPatchMinMax(0, 0, 1, minimum, maximum);
    EXPECT_EQ(maximum, 0.0f);
    const AABB bounds = Map().GetPatchBounds(0, 0, 0);
    EXPECT_EQ(bounds.m_Center, Vector3f(8.0f, 0.5f, 8.0f));
    EXPECT_EQ(bounds.m_Extent, Vector3f(8.0f, 0.5f, 8.0f));
}

TEST_F(HeightmapTest, DelayedEditMarksPatchesUntilRecomputed)
{
    GameObject& user = m_Scene.CreateGameObject("user");
    m_Scene.AddTestComponent(user);
    Map().SetResolution(0);
    // Added after SetResolution, so the delayed edit's message is the only one this user causes.
    m_Data.AddUser(&user);
    const float value = 0.5f;
    Map().SetHeights(20, 20, 1, 1, &value, true);
    ASSERT_EQ(TerrainMessages().size(), 1u);
    EXPECT_EQ(TerrainMessages()[0].flags, 4);
    // Level 0: the patch (1, 1) alone; level 1: the whole grid.
    const std::vector<int32_t> expected = {Map().GetPatchIndex(1, 1, 0), Map().GetPatchIndex(0, 0, 1)};
    // Infinity marks a patch whose error is out of date. Sample 20 lies in patch 20 / 16 = 1 on
    // both axes, so patch (0, 0) keeps its value.
    EXPECT_EQ(Map().GetPatchError(1, 1, 0), kInf);
    EXPECT_EQ(Map().GetPatchError(0, 0, 1), kInf);
    EXPECT_EQ(Map().GetPatchError(0, 0, 0), 0.0f);
    std::vector<int32_t> recomputed;
    Map().RecomputeInvalidPatches(recomputed);
    EXPECT_EQ(recomputed, expected);
    EXPECT_EQ(Map().GetPatchError(1, 1, 0), 0.0f);
    // Level 1 does use sample (20, 20), but it slopes down to the samples two away, while the real
    // grid is already back at 0 one sample away.
    EXPECT_GT(Map().GetPatchError(0, 0, 1), 0.0f);
    // The vector still holds the two indices from the first call, so the call has to clear it.
    Map().RecomputeInvalidPatches(recomputed);
    EXPECT_TRUE(recomputed.empty());
}

TEST_F(HeightmapTest, BlocksPastTheGridClipOnWriteAndRepeatOnRead)
{
    Map().SetResolution(0);
    const std::vector<float> block(4 * 3, 1.0f);
    // Covers x 31 to 34 and z 31 to 33; what falls on 31 and 32 is written, the rest dropped.
    Map().SetHeights(31, 31, 4, 3, block.data(), false);
    EXPECT_EQ(Map().GetRawHeight(31, 31), 32766);
    EXPECT_EQ(Map().GetRawHeight(32, 32), 32766);
    EXPECT_EQ(Map().GetRawHeight(30, 31), 0);
    // Covers x -2 to 1 and z -2 to 0, so just the samples (0, 0) and (1, 0) are changed.
    Map().SetHeights(-2, -2, 4, 3, block.data(), false);
    EXPECT_EQ(Map().GetRawHeight(0, 0), 32766);
    EXPECT_EQ(Map().GetRawHeight(1, 0), 32766);
    EXPECT_EQ(Map().GetRawHeight(2, 0), 0);
    std::vector<float> out(3);
    // Reads x 31, 32 and 33; the last is off the grid and repeats the edge sample.
    Map().GetHeights(31, 32, 3, 1, out.data());
    EXPECT_EQ(out, (std::vector<float>{1.0f, 1.0f, 1.0f}));
}

TEST_F(HeightmapTest, EmptyGridAnswersZeroAndIgnoresEdits)
{
    EXPECT_TRUE(Map().IsEmpty());
    EXPECT_EQ(Map().GetHeight(3, 3), 0.0f);
    EXPECT_EQ(Map().GetInterpolatedHeight(0.5f, 0.5f), 0.0f);
    const float value = 1.0f;
    Map().SetHeights(0, 0, 1, 1, &value, false);
    std::vector<int32_t> recomputed;
    Map().RecomputeInvalidPatches(recomputed);
    EXPECT_TRUE(recomputed.empty());
    EXPECT_EQ(Map().GetPatchError(0, 0, 0), 0.0f);
}
} // namespace
