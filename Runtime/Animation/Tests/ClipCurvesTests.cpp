#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/ClipFixture.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/ClipCurves.h"

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

DenseClip Dense(std::vector<float>& samples, int32_t frames, uint32_t curves, float begin = 0.0f,
                float rate = 30.0f)
{
    DenseClip dense;
    dense.m_FrameCount = frames;
    dense.m_CurveCount = curves;
    dense.m_BeginTime = begin;
    dense.m_SampleRate = rate;
    dense.m_SampleArraySize = static_cast<uint32_t>(samples.size());
    dense.m_SampleArray.Set(samples.data());
    return dense;
}

// A memory for the streamed part alone.
struct StreamedMemory
{
    explicit StreamedMemory(const StreamedClip& clip)
    {
        EXPECT_TRUE(CreateStreamedClipMemory(clip, memory, allocator));
    }
    ~StreamedMemory() { DestroyStreamedClipMemory(memory, allocator); }
    zarvik::memory::ZarvikAllocator allocator{kMemAnimation};
    StreamedClipMemory memory;
};

StreamedClip Streamed(const ClipStreamBuilder& stream, uint32_t curves)
{
    StreamedClip clip;
    clip.curveCount = curves;
    clip.dataSize = static_cast<uint32_t>(stream.words.size());
    clip.data.Set(const_cast<uint32_t*>(stream.words.data()));
    return clip;
}
} // namespace

TEST(ClipCurves, DenseRowsStepLinearlyAndClampToTheirEnds)
{
    std::vector<float> samples = {0.0f, 10.0f, 20.0f};
    const DenseClip dense = Dense(samples, 3, 1);
    struct Case
    {
        float time;
        float value;
    };
    // Halfway between rows 1 and 2; past the end the last row; less than a frame before the
    // start extrapolates from rows 0 and 1; earlier holds row 0.
    const Case cases[] = {{0.05f, 15.0f},         {0.1f, 20.0f}, {5.0f, 20.0f},
                          {-1.0f / 60.0f, -5.0f}, {-1.0f, 0.0f}, {-kInfinity, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, EvaluateDenseClipCurve(dense, c.time, 0), 1e-4f) << c.time;
    int32_t row0, row1;
    float fraction;
    GetDenseClipFrames(dense, -1.0f / 60.0f, row0, row1, fraction);
    EXPECT_EQ(0, row0);
    EXPECT_EQ(1, row1);
    EXPECT_FLOAT_EQ(-0.5f, fraction);

    // Parts whose rows are not all in their samples yield 0 instead of reading past them.
    std::vector<float> few = {1.0f, 2.0f};
    for (const DenseClip& bad : {Dense(few, 3, 1), Dense(few, 0, 1), Dense(few, -2, 1), Dense(few, 1, 3)})
    {
        EXPECT_FALSE(DenseClipIsValid(bad));
        EXPECT_EQ(0.0f, EvaluateDenseClipCurve(bad, 0.0f, 0));
        float values[3] = {9.0f, 9.0f, 9.0f};
        EvaluateDenseClip(bad, 0.0f, values);
        for (uint32_t i = 0; i < bad.m_CurveCount; ++i)
            EXPECT_EQ(0.0f, values[i]);
    }
}

TEST(ClipCurves, DenseRowsFromABeginTimeAtARate)
{
    // Begin 1 s, 4 frames a second, 3 frames of 6 curves (a block of four and a rest of two).
    std::vector<float> samples;
    for (int row = 0; row < 3; ++row)
        for (int curve = 0; curve < 6; ++curve)
            samples.push_back(float(curve + 1) * (row == 0 ? 1.0f : row == 1 ? 3.0f : 4.0f));
    const DenseClip dense = Dense(samples, 3, 6, 1.0f, 4.0f);
    struct Case
    {
        float time;
        // Row 0 + fraction x (row 1 - row 0), in units of the curve's row 0: rows are 1, 3, 4.
        float expected;
    };
    const Case cases[] = {{1.125f, 2.0f}, {5.0f, 4.0f}, {0.875f, 1.0f - 0.5f * 2.0f}};
    for (const Case& c : cases)
    {
        float values[6];
        EvaluateDenseClip(dense, c.time, values);
        for (int curve = 0; curve < 6; ++curve)
        {
            EXPECT_FLOAT_EQ(c.expected * float(curve + 1), values[curve]) << c.time << " curve " << curve;
            EXPECT_EQ(values[curve], EvaluateDenseClipCurve(dense, c.time, curve));
        }
    }
}

TEST(ClipCurves, StreamedFramesMoveTheCacheForwardAndRestartWhenTimeGoesBack)
{
    ClipStreamBuilder stream;
    stream
        .Frame(0.0f, {{0, 0, 0, 1, 0}})                  // curve 0: value = u
        .Frame(0.25f, {})                                // no keys: 8 bytes
        .Frame(1.0f, {{0, 0, 0, 0, 5}, {7, 9, 9, 9, 9}}) // curve 7 does not exist: skipped
        .End();
    StreamedClip clip = Streamed(stream, 1);
    StreamedMemory cache(clip);
    StreamedClipMemory& memory = cache.memory;
    EXPECT_EQ(-kInfinity, memory.m_Time);

    EXPECT_FLOAT_EQ(0.5f, EvaluateStreamedClipCurve(clip, memory, 0.5f, 0));
    EXPECT_EQ(8u + 20u + 8u, memory.m_ReadOffset);
    EXPECT_FLOAT_EQ(5.0f, EvaluateStreamedClipCurve(clip, memory, 1.5f, 0));
    EXPECT_EQ(36u + 8u + 40u, memory.m_ReadOffset);
    EXPECT_FLOAT_EQ(0.25f, EvaluateStreamedClipCurve(clip, memory, 0.25f, 0));
    EXPECT_EQ(36u, memory.m_ReadOffset);

    // Without the closing frame the cursor stops at the data's end.
    clip.dataSize -= 2;
    SeekStreamedClip(clip, memory, 0.0f);
    EXPECT_FLOAT_EQ(5.0f, EvaluateStreamedClipCurve(clip, memory, 100.0f, 0));
    EXPECT_LE(memory.m_ReadOffset, clip.dataSize * 4u);
    // A frame whose keys run past the end is not read.
    std::vector<uint32_t> cut(stream.words.begin(), stream.words.begin() + 5);
    clip.data.Set(cut.data());
    clip.dataSize = 5;
    StreamedMemory fresh(clip);
    EXPECT_EQ(0.0f, EvaluateStreamedClipCurve(clip, fresh.memory, 0.5f, 0));
    EXPECT_LE(fresh.memory.m_ReadOffset, 20u);
}

TEST(ClipCurves, StreamedCubicsAndTheirCache)
{
    ClipStreamBuilder stream;
    // Curve 0 = 2u + 1 from 0; curve 1 = u³ from 0, then 7 from 0.75.
    stream.Frame(0.0f, {{0, 0, 0, 2, 1}, {1, 1, 0, 0, 0}}).Frame(0.75f, {{1, 0, 0, 0, 7}}).End();
    const StreamedClip clip = Streamed(stream, 2);
    StreamedMemory cache(clip);
    StreamedClipMemory& memory = cache.memory;
    EXPECT_EQ(1.0f, EvaluateStreamedClipCurve(clip, memory, 0.0f, 0));
    EXPECT_EQ(2.0f, EvaluateStreamedClipCurve(clip, memory, 0.5f, 0));
    EXPECT_EQ(0.125f, EvaluateStreamedClipCurve(clip, memory, 0.5f, 1));

    // The same time again reads no frame.
    const uint32_t offset = memory.m_ReadOffset;
    SeekStreamedClip(clip, memory, 0.5f);
    EXPECT_EQ(offset, memory.m_ReadOffset);

    // 1.0 then 0.5 replays from the start and equals 0.5 alone.
    float alone[2], after[2];
    EvaluateStreamedClip(clip, memory, 0.5f, alone);
    EvaluateStreamedClip(clip, memory, 1.0f, after);
    EXPECT_EQ(7.0f, after[1]);
    EvaluateStreamedClip(clip, memory, 0.5f, after);
    EXPECT_EQ(alone[0], after[0]);
    EXPECT_EQ(alone[1], after[1]);
    EXPECT_EQ(offset, memory.m_ReadOffset);

    // A NaN time in between reads nothing and does not keep the cache ahead.
    EvaluateStreamedClip(clip, memory, 1.0f, after);
    EvaluateStreamedClip(clip, memory, std::numeric_limits<float>::quiet_NaN(), after);
    EXPECT_EQ(0u, memory.m_ReadOffset);
    EvaluateStreamedClip(clip, memory, 0.5f, after);
    EXPECT_EQ(alone[1], after[1]);
}

TEST(ClipCurves, CurveIndicesRunStreamedThenDenseThenConstant)
{
    // s = 2, d = 3, 4 constants: each curve's value names its form and its place.
    ClipFixtureBuilder builder;
    builder.Polynomial(-1, 0, 0, 0, 10).Polynomial(-1, 0, 0, 0, 11);
    builder.Dense(3, 0.0f, 30.0f, {20, 21, 22, 20, 21, 22}).Constants({30, 31, 32, 33});
    ClipFixture fixture(builder);
    const Clip& clip = *fixture.clip;
    ASSERT_EQ(9u, clip.GetCurveCount());
    ClipMemory* memory = CreateClipMemory(clip, 9, fixture.allocator);
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(4u, memory->m_ConstantCurveCount);
    EXPECT_EQ(11.0f, EvaluateClipCurve(clip, 0.0f, *memory, 1));
    EXPECT_EQ(22.0f, EvaluateClipCurve(clip, 0.0f, *memory, 4));
    EXPECT_EQ(31.0f, EvaluateClipCurve(clip, 0.0f, *memory, 6));
    EXPECT_EQ(0.0f, EvaluateClipCurve(clip, 0.0f, *memory, 9));
    EXPECT_EQ(0.0f, EvaluateClipCurve(clip, 0.0f, *memory, -1));
    std::vector<float> values(9);
    EvaluateClip(clip, 0.0f, *memory, values.data());
    EXPECT_EQ((std::vector<float>{10, 11, 20, 21, 22, 30, 31, 32, 33}), values);
}

TEST(ClipCurves, AllCurvesEqualTheOneCurveCalls)
{
    // Seven streamed curves keyed in two frames, nine dense ones over four rows and three
    // constants: blocks of four and remainders in both kernels.
    ClipStreamBuilder stream;
    std::vector<ClipStreamBuilder::Key> first, second;
    for (uint32_t i = 0; i < 7; ++i)
    {
        first.push_back({i, 0.1f * i, -0.3f, 1.0f + i, 0.5f * i});
        if (i % 2 == 0)
            second.push_back({i, -0.2f, 0.7f * i, 0.25f, -1.0f});
    }
    stream.Frame(0.0f, first).Frame(0.4f, second).End();
    std::vector<float> rows;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 9; ++c)
            rows.push_back(std::sin(0.3f * float(r * 9 + c)));
    ClipFixtureBuilder builder;
    builder.Streamed(7, stream).Dense(9, 0.1f, 10.0f, rows).Constants({1.5f, -2.5f, 3.5f});
    ClipFixture fixture(builder);
    const uint32_t count = fixture.clip->GetCurveCount();
    ASSERT_EQ(19u, count);
    ClipMemory* all = CreateClipMemory(*fixture.clip, count, fixture.allocator);
    ClipMemory* one = CreateClipMemory(*fixture.clip, count, fixture.allocator);
    for (float time : {0.0f, 0.13f, 0.39f, 0.4f, 0.55f, 0.2f, 1.0f})
    {
        std::vector<float> values(count);
        EvaluateClip(*fixture.clip, time, *all, values.data());
        for (uint32_t i = 0; i < count; ++i)
            EXPECT_EQ(EvaluateClipCurve(*fixture.clip, time, *one, int32_t(i)), values[i])
                << time << " " << i;
    }
}

TEST(ClipCurves, RecordsForNoCurvesHoldNullArraysAndEveryPairFreesItsBlocks)
{
    CountedAllocator counted;
    {
        const Clip empty;
        ClipMemory* memory = CreateClipMemory(empty, 0, counted.allocator);
        ASSERT_NE(nullptr, memory);
        EXPECT_TRUE(memory->m_StreamedClipMemory.m_KeyArray.IsNull());
        EXPECT_EQ(0u, memory->m_StreamedClipMemory.m_CurveCount);
        EXPECT_EQ(0u, memory->m_ConstantCurveCount);
        ClipOutput* output = CreateClipOutput(0, counted.allocator);
        ASSERT_NE(nullptr, output);
        EXPECT_TRUE(output->m_Values.IsNull());
        // Nothing to evaluate, nothing written.
        EvaluateClip(empty, 0.5f, *memory, nullptr);
        DestroyClipOutput(output, counted.allocator);
        DestroyClipMemory(memory, counted.allocator);
    }
    EXPECT_EQ(0, counted.counter.GetLive());
    {
        ClipFixtureBuilder builder;
        builder.Polynomial(-1, 0, 0, 1, 0).Constants({2.0f});
        ClipFixture fixture(builder);
        // The fixture's own blocks count too.
        const int32_t fixtureBlocks = counted.counter.GetLive();
        ClipMemory* memory = CreateClipMemory(*fixture.clip, 2, counted.allocator);
        ClipOutput* output = CreateClipOutput(2, counted.allocator);
        ASSERT_NE(nullptr, memory);
        ASSERT_NE(nullptr, output);
        EXPECT_EQ(2u, output->m_ValueCount);
        EvaluateClip(*fixture.clip, 0.5f, *memory, output->m_Values.Get());
        EXPECT_EQ(0.5f, output->m_Values[0]);
        EXPECT_EQ(2.0f, output->m_Values[1]);
        // Each record and its array.
        EXPECT_EQ(fixtureBlocks + 4, counted.counter.GetLive());
        DestroyClipOutput(output, counted.allocator);
        DestroyClipMemory(memory, counted.allocator);
        DestroyClipMemory(nullptr, counted.allocator);
        DestroyClipOutput(nullptr, counted.allocator);
        // A failed key array gives no memory and keeps nothing.
        counted.counter.FailAllocationAfter(1);
        EXPECT_EQ(nullptr, CreateClipMemory(*fixture.clip, 2, counted.allocator));
        counted.counter.FailAllocationAfter(1);
        EXPECT_EQ(nullptr, CreateClipOutput(2, counted.allocator));
        EXPECT_EQ(fixtureBlocks, counted.counter.GetLive());
    }
    EXPECT_EQ(0, counted.counter.GetLive());
}
