/*
 * Checks the clip samplers against small hand-built clips: dense rows, streamed frames, and a
 * whole clip that joins both with constants. The clips are given pointers into local vectors, so
 * those vectors stay in scope and unchanged while sampling runs. Streamed sampling carries a cache
 * from one call to the next, so the order of the calls inside a test matters. The last test covers
 * the starting values of poses and value constants.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/ClipSamplers.h"

namespace
{
// Streamed frames as words: (time, n, n x (curve, a, b, c, d)).
struct StreamBuilder
{
    std::vector<uint32_t> words;

    // Keeps the bits of the float as they are; a numeric cast would turn 0.25 into the word 0.
    void Word(float value)
    {
        uint32_t word;
        std::memcpy(&word, &value, 4);
        words.push_back(word);
    }
    void Word(int32_t value) { words.push_back(static_cast<uint32_t>(value)); }
    StreamBuilder& Frame(float time, std::vector<std::vector<float>> keys)
    {
        Word(time);
        // The cast selects the int32_t overload; a plain size_t would be ambiguous between the
        // two.
        Word(static_cast<int32_t>(keys.size()));
        for (const std::vector<float>& key : keys)
        {
            // The curve index travels as a float beside the coefficients but is stored as an
            // integer word. A key needs five entries, since the loop below reads key[1] to key[4].
            Word(static_cast<int32_t>(key[0]));
            for (size_t i = 1; i < 5; ++i)
                Word(key[i]);
        }
        return *this;
    }
};

// The counts are taken as given and not compared with the number of samples, which lets a test
// describe rows that do not exist.
DenseClip Dense(std::vector<float>& samples, int32_t frames, uint32_t curves)
{
    DenseClip dense;
    dense.m_FrameCount = frames;
    dense.m_CurveCount = curves;
    dense.m_SampleRate = 30.0f;
    dense.m_SampleArraySize = static_cast<uint32_t>(samples.size());
    dense.m_SampleArray.Set(samples.data());
    return dense;
}
} // namespace

TEST(ClipSamplers, DenseRowsStepLinearlyAndClampToTheirEnds)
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
    const Case cases[] = {
        {0.05f, 15.0f}, {0.1f, 20.0f}, {5.0f, 20.0f}, {-1.0f / 60.0f, -5.0f}, {-1.0f, 0.0f}};
    // At 30 rows a second, 0.05 s is row position 1.5 and gives 15, while -1/60 s is position -0.5
    // and gives 0 - 0.5 x 10 = -5.
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, DenseClipSampleOne(dense, 0, c.time), 1e-4f) << c.time;
    int32_t row0, row1;
    float fraction;
    GetDenseClipFrames(dense, -1.0f / 60.0f, row0, row1, fraction);
    EXPECT_EQ(0, row0);
    EXPECT_EQ(1, row1);
    EXPECT_FLOAT_EQ(-0.5f, fraction);

    // Parts whose rows are not all in their samples yield 0 instead of reading past them.
    std::vector<float> few = {1.0f, 2.0f};
    // The first claims 3 rows of 1 curve and the last 1 row of 3, both needing 3 samples where 2
    // exist; the middle two have no positive row count.
    for (const DenseClip& bad : {Dense(few, 3, 1), Dense(few, 0, 1), Dense(few, -2, 1), Dense(few, 1, 3)})
    {
        EXPECT_FALSE(DenseClipIsValid(bad));
        EXPECT_EQ(0.0f, DenseClipSampleOne(bad, 0, 0.0f));
    }
}

TEST(ClipSamplers, StreamedFramesMoveTheCacheForwardAndRestartWhenTimeGoesBack)
{
    StreamBuilder stream;
    stream
        .Frame(0.0f, {{0, 0, 0, 1, 0}})                  // curve 0: value = x
        .Frame(0.25f, {})                                // no keys: 8 bytes
        .Frame(1.0f, {{0, 0, 0, 0, 5}, {7, 9, 9, 9, 9}}) // curve 7 does not exist: skipped
        .Frame(std::numeric_limits<float>::infinity(), {});
    StreamedClip clip;
    clip.curveCount = 1;
    clip.dataSize = static_cast<uint32_t>(stream.words.size());
    clip.data.Set(stream.words.data());
    StreamedClipCache cache;
    StreamedClipCacheCreate(clip, cache);

    EXPECT_FLOAT_EQ(0.5f, StreamedClipSampleOne(clip, cache, 0, 0.5f));
    // A frame header takes 8 bytes and a key 20. Time 0.5 has consumed the frames at 0 and 0.25,
    // so the cursor waits before the frame at 1.
    EXPECT_EQ(8u + 20u + 8u, cache.readOffset);
    // The frame at 1 adds 8 + 2 x 20 = 48 bytes. The key of curve 7 is stepped over by size, and
    // the infinite frame is not reached.
    EXPECT_FLOAT_EQ(5.0f, StreamedClipSampleOne(clip, cache, 0, 1.5f));
    EXPECT_EQ(36u + 8u + 40u, cache.readOffset);
    // A frame at exactly the sampled time counts as reached, so the restart ends after the empty
    // frame at 0.25, while curve 0 still measures x from its key at 0.
    EXPECT_FLOAT_EQ(0.25f, StreamedClipSampleOne(clip, cache, 0, 0.25f));
    EXPECT_EQ(36u, cache.readOffset);

    // Without the closing frame the cursor stops at the data's end.
    clip.dataSize -= 2;
    StreamedClipCacheCreate(clip, cache);
    EXPECT_FLOAT_EQ(5.0f, StreamedClipSampleOne(clip, cache, 0, 100.0f));
    EXPECT_LE(cache.readOffset, clip.dataSize * 4u);
    // A frame whose keys run past the end is not read.
    std::vector<uint32_t> cut(stream.words.begin(), stream.words.begin() + 5);
    clip.data.Set(cut.data());
    clip.dataSize = 5;
    StreamedClipCacheCreate(clip, cache);
    EXPECT_EQ(0.0f, StreamedClipSampleOne(clip, cache, 0, 0.5f));
    EXPECT_LE(cache.readOffset, 20u);
}

TEST(ClipSamplers, CurveIndicesRunStreamedThenDenseThenConstant)
{
    StreamBuilder stream;
    stream.Frame(0.0f, {{0, 0, 0, 0, 1}, {1, 0, 0, 0, 2}}).Frame(std::numeric_limits<float>::infinity(), {});
    std::vector<float> samples = {3.0f, 3.0f};
    std::vector<float> constants = {4.0f, 5.0f, 6.0f};
    Clip clip;
    clip.m_StreamedClip.curveCount = 2;
    clip.m_StreamedClip.dataSize = static_cast<uint32_t>(stream.words.size());
    clip.m_StreamedClip.data.Set(stream.words.data());
    clip.m_DenseClip = Dense(samples, 2, 1);
    clip.m_ConstantClip.dataSize = 3;
    clip.m_ConstantClip.data.Set(constants.data());
    // Indices 0 and 1 are streamed, 2 is dense and 3 to 5 are constant.
    ASSERT_EQ(6u, clip.GetCurveCount());

    StreamedClipCache cache;
    StreamedClipCacheCreate(clip.m_StreamedClip, cache);
    std::vector<float> values(6);
    ClipSampleAll(clip, cache, 0.5f, values.data());
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 5, 6}), values);
    EXPECT_EQ(4.0f, ClipGetCurveValue(clip, cache, 3, 0.0f));
    // One past the last curve and one before the first both yield 0.
    EXPECT_EQ(0.0f, ClipGetCurveValue(clip, cache, 6, 0.0f));
    EXPECT_EQ(0.0f, ClipGetCurveValue(clip, cache, -1, 0.0f));
}

TEST(ClipSamplers, PoseAndValueConstantDefaults)
{
    const HumanPose pose;
    EXPECT_EQ(1.0f, pose.m_RootX.q.w);
    EXPECT_EQ(1.0f, pose.m_GoalArray[3].m_X.s.x);
    EXPECT_EQ(0.0f, pose.m_GoalArray[3].m_WeightT);
    EXPECT_EQ(1.0f, pose.m_RightHandPose.m_GrabX.q.w);
    EXPECT_EQ(0.0f, pose.m_DoFArray[51]);

    zarvik::memory::ChainedAllocator allocator(256);
    ValueConstant* values = CreateValueConstantArray(allocator, 3, 4);
    ASSERT_NE(nullptr, values);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(10u, values[i].m_Type);
        EXPECT_EQ(0u, values[i].m_ID + values[i].m_TypeID + values[i].m_Index);
    }
    // A count of zero gives null, not an empty array.
    EXPECT_EQ(nullptr, CreateValueConstantArray(allocator, 0, 4));
}
