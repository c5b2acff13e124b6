/*
 * Checks how vertex data is laid out, resized, written and converted between formats. A table
 * drives the layout builder and compares offsets, strides and sizes with numbers worked out by
 * hand. The resize and write tests fill buffers with known byte patterns, so that a moved, lost or
 * overwritten byte can be traced to its channel and vertex. The copy tests put one channel into
 * two differing layouts through a small fixture, write raw source bytes, copy, and read the
 * destination back. Failures that the code reports are checked through the captured log text
 * together with the state left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Meshes/HalfFloat.h"
#include "Runtime/Graphics/Meshes/VertexData.h"

namespace
{
// One row of the layout table. The layouts are held by pointer, so they must outlive the
// registered tests; the rows below point at the library's constants.
struct LayoutCase
{
    const char* name;
    uint32_t mask;
    uint32_t count;
    const StreamsLayout* streams;
    const ChannelsLayout* channels;
    // Offsets of the present channels in channel order, then each stream's (mask, offset,
    // stride).
    std::vector<uint32_t> channelOffsets;
    // May be shorter than the number of streams: the test expects a default StreamInfo for each
    // stream that is not listed.
    std::vector<StreamInfo> streamInfos;
    uint32_t dataSize;
};

StreamInfo Stream(uint32_t mask, uint32_t offset, uint8_t stride)
{
    StreamInfo info;
    info.channelMask = mask;
    info.offset = offset;
    info.stride = stride;
    return info;
}

class VertexDataLayoutTest : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(VertexDataLayoutTest, BuildsTheLayout)
{
    const LayoutCase& c = GetParam();
    VertexData data;
    data.BuildLayout(c.mask, c.count, *c.streams, *c.channels);
    std::vector<uint32_t> offsets;
    // A present channel adds its offset to the list in channel order, while an absent one must
    // have a record of four zero bytes. A channel that is present by mistake therefore lengthens
    // the list and fails the comparison below.
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if (data.HasChannel(channel))
            offsets.push_back(data.GetChannel(channel).offset);
        else
            EXPECT_EQ(std::memcmp(&data.GetChannel(channel), "\0\0\0\0", 4), 0);
    }
    EXPECT_EQ(offsets, c.channelOffsets);
    uint32_t vertexSize = 0;
    for (int s = 0; s < kVertexStreamCount; ++s)
    {
        // The bound is checked before indexing, so rows with no or one listed stream do not read
        // past their vector.
        const StreamInfo expected = s < int(c.streamInfos.size()) ? c.streamInfos[s] : StreamInfo{};
        EXPECT_EQ(data.GetStream(s).channelMask, expected.channelMask) << s;
        EXPECT_EQ(data.GetStream(s).offset, expected.offset) << s;
        EXPECT_EQ(data.GetStream(s).stride, expected.stride) << s;
        vertexSize += expected.stride;
    }
    EXPECT_EQ(data.GetVertexSize(), vertexSize);
    EXPECT_EQ(data.GetDataSize(), c.dataSize);
    // A requested channel that neither of the first two streams carries is dropped from the mask
    // instead of being given a place.
    EXPECT_EQ(data.GetChannelMask(), c.mask & (c.streams->channelMasks[0] | c.streams->channelMasks[1]));
}

// At full precision the six channels take 12, 12, 4, 8, 8 and 16 bytes, 60 in all, so 100 vertices
// need 6000. With two streams, the second starts at the first one's size rounded up to 16: 10
// vertices of 40 bytes end at 400, which stays, while 11 end at 440 and move to 448. The end is
// not rounded, hence 448 + 11 * 20 = 668. In the last row the first stream is empty, so the second
// starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Table, VertexDataLayoutTest,
    testing::Values(
        LayoutCase{"empty", 0, 50, &kSingleStreamLayout, &kFullPrecisionChannelsLayout, {}, {}, 0},
        LayoutCase{"single",
                   0x3f,
                   100,
                   &kSingleStreamLayout,
                   &kFullPrecisionChannelsLayout,
                   {0, 12, 24, 28, 36, 44},
                   {Stream(0x3f, 0, 60)},
                   6000},
        LayoutCase{"two",
                   0x3f,
                   10,
                   &kTwoStreamLayout,
                   &kFullPrecisionChannelsLayout,
                   {0, 12, 0, 4, 12, 24},
                   {Stream(0x23, 0, 40), Stream(0x1c, 400, 20)},
                   600},
        LayoutCase{"twoRounded",
                   0x3f,
                   11,
                   &kTwoStreamLayout,
                   &kFullPrecisionChannelsLayout,
                   {0, 12, 0, 4, 12, 24},
                   {Stream(0x23, 0, 40), Stream(0x1c, 448, 20)},
                   668},
        LayoutCase{"half",
                   0x3f,
                   10,
                   &kSingleStreamLayout,
                   &kHalfPrecisionChannelsLayout,
                   {0, 12, 20, 24, 28, 32},
                   {Stream(0x3f, 0, 40)},
                   400},
        LayoutCase{"byteNormals",
                   0x3f,
                   10,
                   &kSingleStreamLayout,
                   &kByteNormalsChannelsLayout,
                   {0, 12, 16, 20, 24, 28},
                   {Stream(0x3f, 0, 32)},
                   320},
        LayoutCase{"uvOnly",
                   0x08,
                   4,
                   &kTwoStreamLayout,
                   &kFullPrecisionChannelsLayout,
                   {0},
                   {Stream(0, 0, 0), Stream(0x08, 0, 8)},
                   32}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// Fills every byte of the channel's data with its channel number plus the vertex.
void FillChannels(VertexData& data)
{
    // Channel 5, vertex 4 gets the byte 84. The values stay distinct between channels as long as
    // there are at most 16 vertices.
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        const StrideIterator<uint8_t> it = data.MakeStrideIterator<uint8_t>(c);
        // An absent channel gives a null iterator and is passed over, so the same call serves any
        // channel mask.
        for (uint32_t v = 0; !it.IsNull() && v < data.GetVertexCount(); ++v)
            std::memset(&it[v], int(c * 16 + v), data.GetChannelSize(c));
    }
}

// The mask and count come from the caller, not from the data, because after a resize only the
// channels and vertices that were there before have known contents. A failed ASSERT leaves this
// helper, not the calling test.
void ExpectChannelsFilled(const VertexData& data, uint32_t mask, uint32_t vertexCount)
{
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        if ((mask & (1u << c)) == 0)
            continue;
        const StrideIterator<uint8_t> it = data.MakeStrideIterator<uint8_t>(c);
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            for (uint32_t b = 0; b < data.GetChannelSize(c); ++b)
                ASSERT_EQ((&it[v])[b], uint8_t(c * 16 + v)) << "channel " << c << " vertex " << v;
        }
    }
}

// 268435456 vertices of 60 bytes take 16106127360 bytes. Cut to 32 bits that would be 3221225472,
// which looks like a valid size, so the check has to work on the wider product. After the refusal
// the count and mask are zero as well, so nothing describes a buffer that does not exist.
TEST(VertexDataTest, ALayoutPastA32BitSizeIsRefusedAndLeftEmpty)
{
    LogCapture log;
    VertexData data;
    data.Resize(0x10000000, 0x3f, kSingleStreamLayout, kFullPrecisionChannelsLayout);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Vertex data of 268435456 vertices would take 16106127360 "
                                       "bytes, more than a vertex buffer can hold; the vertex data "
                                       "is left empty"});
    EXPECT_EQ(data.GetVertexCount(), 0u);
    EXPECT_EQ(data.GetChannelMask(), 0u);
    EXPECT_EQ(data.GetDataSize(), 0u);
}

// Both layouts are taken through growth and then through shrinking with fewer channels. Growing
// with two streams moves the second one, since its offset depends on the vertex count.
TEST(VertexDataTest, ResizeKeepsTheDataOfChannelsThatStay)
{
    for (const StreamsLayout* streams : {&kSingleStreamLayout, &kTwoStreamLayout})
    {
        VertexData data;
        data.Resize(5, 0x3f, *streams, kFullPrecisionChannelsLayout);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data.GetDataPtr()) % VertexData::kBufferAlignment, 0u);
        FillChannels(data);
        data.Resize(9, 0x3f, *streams, kFullPrecisionChannelsLayout);
        // Vertices 5 to 8 are new and have no promised contents, so only the first five are
        // compared.
        ExpectChannelsFilled(data, 0x3f, 5);
        // Mask 0x1b drops colour and tangent. In the single stream the first UV then moves from
        // offset 28 to 24 and the stride from 60 to 40, so the kept values have to be moved vertex
        // by vertex.
        data.Resize(3, 0x1b, *streams, kFullPrecisionChannelsLayout);
        EXPECT_EQ(data.GetChannelMask(), 0x1bu);
        ExpectChannelsFilled(data, 0x1b, 3);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data.GetDataPtr()) % VertexData::kBufferAlignment, 0u);
    }
}

TEST(VertexDataTest, IteratorsAndLayoutQueries)
{
    VertexData data;
    // Position and first UV only: with two streams the position fills stream 0 at 12 bytes a
    // vertex and the UV fills stream 1 at 8.
    data.Resize(4, 0x09, kTwoStreamLayout, kFullPrecisionChannelsLayout);
    EXPECT_TRUE(data.MakeColorIterator().IsNull());
    EXPECT_EQ(data.MakeColorEnd(), nullptr);
    const StrideIterator<Vector2f> uv = data.MakeUVIterator(kShaderChannelTexCoord0);
    EXPECT_EQ(uv.pointer, data.GetDataPtr() + data.GetStream(1).offset);
    // The end is one stride past the last vertex: 4 vertices of 8 bytes.
    EXPECT_EQ(data.MakeUVEnd(kShaderChannelTexCoord0), uv.pointer + 4 * 8);
    EXPECT_TRUE(data.StreamsFitLayout(kTwoStreamLayout));
    // The UV lies in stream 1, where the single-stream layout has no channels.
    EXPECT_FALSE(data.StreamsFitLayout(kSingleStreamLayout));
    EXPECT_TRUE(data.ChannelsMatchLayout(kFullPrecisionChannelsLayout));
    EXPECT_FALSE(data.ChannelsMatchLayout(kHalfPrecisionChannelsLayout)) << "uv is a half there";
    VertexData other;
    other.Swap(data);
    EXPECT_EQ(other.GetVertexCount(), 4u);
    // The swap partner was empty, so its null buffer comes back here.
    EXPECT_EQ(data.GetDataPtr(), nullptr);
}

// Each channel written into a layout of every channel, for a count that leaves a tail after
// the rounds of four: the channel takes the values and every other byte keeps its canary.
// Positions written so also leave their box, until the layout changes.
TEST(VertexDataTest, AWrittenChannelLeavesItsNeighboursAsTheyWere)
{
    // Two rounds of four and a tail of three.
    constexpr uint32_t kCount = 11;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        VertexData data;
        data.Resize(kCount, kAllVertexChannelsMask, kSingleStreamLayout, kFullPrecisionChannelsLayout);
        // The canary goes in after the resize, so every byte that differs later was touched by the
        // write under test.
        std::memset(data.GetDataPtr(), 0xa5, data.GetDataSize());
        const uint32_t size = data.GetChannelSize(channel);
        std::vector<uint8_t> values(size_t(size) * kCount);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = uint8_t(i);
        // Positions have their own entry point, because writing them also records their bounds.
        if (channel == kShaderChannelVertex)
            data.WritePositions(reinterpret_cast<const Vector3f*>(values.data()));
        else
            data.WriteChannel(channel, values.data());
        const uint32_t offset = data.GetChannel(channel).offset;
        const uint32_t stride = data.GetStream(0).stride;
        for (uint32_t v = 0; v < kCount; ++v)
        {
            for (uint32_t b = 0; b < stride; ++b)
            {
                // The source values are tightly packed while the buffer is interleaved: byte b of
                // a vertex belongs to the channel from its offset on, for size bytes, and maps to
                // v * size + b - offset in the values.
                const bool inChannel = b >= offset && b < offset + size;
                ASSERT_EQ(data.GetDataPtr()[size_t(v) * stride + b],
                          inChannel ? values[size_t(v) * size + b - offset] : 0xa5)
                    << channel << " " << v << " " << b;
            }
        }
        EXPECT_EQ(data.GetWrittenPositionBounds() != nullptr, channel == kShaderChannelVertex) << channel;
        // The vertex count stays the same; the changed channel mask alone must be enough to drop
        // the recorded bounds.
        data.Resize(kCount, 0x01, kSingleStreamLayout, kFullPrecisionChannelsLayout);
        EXPECT_EQ(data.GetWrittenPositionBounds(), nullptr) << channel;
    }
}

// One channel in each of two layouts over a 2-vertex buffer each.
struct ChannelPair
{
    // Only the normal channel differs between the two layouts; the position keeps its
    // full-precision format and shows whether the rest of the copy still works.
    ChannelPair(uint8_t sourceFormat, uint8_t sourceDimension, uint8_t destinationFormat,
                uint8_t destinationDimension)
    {
        ChannelsLayout from = kFullPrecisionChannelsLayout;
        ChannelsLayout to = kFullPrecisionChannelsLayout;
        from.channels[kShaderChannelNormal] = {sourceFormat, sourceDimension};
        to.channels[kShaderChannelNormal] = {destinationFormat, destinationDimension};
        source.Resize(2, 0x03, kSingleStreamLayout, from);
        destination.Resize(2, 0x03, kSingleStreamLayout, to);
        // A zeroed source gives defined input for components a test does not set. The destination
        // is filled with 0xcd instead, so a component that the copy should zero but skips does not
        // read as zero by chance.
        std::memset(source.GetDataPtr(), 0, source.GetDataSize());
        std::memset(destination.GetDataPtr(), 0xcd, destination.GetDataSize());
    }
    uint8_t* SourceNormal(uint32_t v) { return &source.MakeStrideIterator<uint8_t>(kShaderChannelNormal)[v]; }
    uint8_t* DestinationNormal(uint32_t v)
    {
        return &destination.MakeStrideIterator<uint8_t>(kShaderChannelNormal)[v];
    }
    // Reads component i of a destination normal and is meaningful only when the destination format
    // is a 32-bit float. The bytes are copied out, which avoids reading a float through a byte
    // pointer.
    float DestinationFloat(uint32_t v, int i)
    {
        float value;
        std::memcpy(&value, DestinationNormal(v) + 4 * i, 4);
        return value;
    }
    void Copy() { CopyVertexDataChannels(2, 0x03, source, destination); }

    VertexData source;
    VertexData destination;
};

TEST(VertexChannelCopyTest, HalvesBecomeExactFloatsAndMissingComponentsZero)
{
    ChannelPair pair(kFormatFloat16, 3, kFormatFloat32, 4);
    // In order: the smallest subnormal (2 to the power -24), negative zero, positive infinity,
    // negative infinity, a NaN and 1. The first three go to vertex 0 and the last three to vertex
    // 1.
    const uint16_t halves[6] = {0x0001, 0x8000, 0x7c00, 0xfc00, 0x7e00, 0x3c00};
    std::memcpy(pair.SourceNormal(0), halves, 6);
    std::memcpy(pair.SourceNormal(1), halves + 3, 6);
    pair.Copy();
    EXPECT_EQ(pair.DestinationFloat(0, 0), 5.9604645e-8f);
    EXPECT_EQ(pair.DestinationFloat(0, 1), 0.0f);
    // Negative zero compares equal to zero, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(pair.DestinationFloat(0, 1)));
    EXPECT_EQ(pair.DestinationFloat(0, 2), INFINITY);
    // The source has three components and the destination four; the added one must be written as
    // zero over the 0xcd fill.
    EXPECT_EQ(pair.DestinationFloat(0, 3), 0.0f);
    EXPECT_EQ(pair.DestinationFloat(1, 0), -INFINITY);
    EXPECT_TRUE(std::isnan(pair.DestinationFloat(1, 1)));
    EXPECT_EQ(pair.DestinationFloat(1, 2), 1.0f);
    EXPECT_EQ(pair.DestinationFloat(1, 3), 0.0f);
}

// Goes through all 65536 bit patterns and compares three routes to a float: the scalar channel
// loop, the dispatched channel loop and the single-value function. Values that are not NaN must
// also convert back to the same half.
TEST(VertexChannelCopyTest, HalfConversionIsExactForEveryHalf)
{
    std::vector<uint16_t> halves(0x10000);
    for (uint32_t bits = 0; bits < 0x10000; ++bits)
        halves[bits] = static_cast<uint16_t>(bits);
    std::vector<float> scalar(halves.size()), dispatched(halves.size());
    const auto* source = reinterpret_cast<const uint8_t*>(halves.data());
    ConvertHalfChannelScalar(source, 2, reinterpret_cast<uint8_t*>(scalar.data()), 4, 0x10000, 1, 1);
    ConvertHalfChannel(source, 2, reinterpret_cast<uint8_t*>(dispatched.data()), 4, 0x10000, 1, 1);
    for (uint32_t bits = 0; bits < 0x10000; ++bits)
    {
        const float value = scalar[bits];
        const float single = HalfToFloat(halves[bits]);
        // Bits are compared instead of values, so that the two zeros count as different and NaNs
        // can be compared at all.
        ASSERT_EQ(std::memcmp(&single, &value, 4), 0) << bits;
        // The dispatched conversion may return a NaN with other payload bits, so it only has to be
        // some NaN, and the way back is not tested for it.
        if (std::isnan(value))
        {
            ASSERT_TRUE(std::isnan(dispatched[bits])) << bits;
            continue;
        }
        ASSERT_EQ(std::memcmp(&value, &dispatched[bits], 4), 0) << bits;
        ASSERT_EQ(FloatToHalf(value), halves[bits]) << bits;
    }
    // Halves just above 1 are 1/1024 apart, so 1 + 1/2048 lies midway between 0x3c00 and 0x3c01
    // and goes to the even 0x3c00; 1 + 3/2048 lies midway between 0x3c01 and 0x3c02 and goes up.
    EXPECT_EQ(FloatToHalf(1.0f + 1.0f / 2048.0f), 0x3c00) << "a tie rounds to even";
    EXPECT_EQ(FloatToHalf(1.0f + 3.0f / 2048.0f), 0x3c02);
    // 65520 is midway between the largest finite half, 65504, and 65536, and rounds to infinity.
    // 1e-10 is below half of the smallest subnormal and becomes zero.
    EXPECT_EQ(FloatToHalf(65520.0f), 0x7c00);
    EXPECT_EQ(FloatToHalf(1e-10f), 0x0000);
}

TEST(VertexChannelCopyTest, BytesDecodeAndFloatsReduce)
{
    ChannelPair bytes(kFormatByte, 4, kFormatFloat32, 3);
    // A byte b decodes to b / 255 * 2 - 1, so 128 gives about 0.0039 and no byte gives exactly
    // zero. The fourth byte has no place in the three-component destination.
    const uint8_t stored[4] = {0, 255, 128, 7};
    std::memcpy(bytes.SourceNormal(0), stored, 4);
    bytes.Copy();
    EXPECT_EQ(bytes.DestinationFloat(0, 0), -1.0f);
    EXPECT_EQ(bytes.DestinationFloat(0, 1), 1.0f);
    EXPECT_NEAR(bytes.DestinationFloat(0, 2), 0.0039215f, 1e-6f);

    ChannelPair toBytes(kFormatFloat32, 3, kFormatByte, 4);
    const float values[3] = {-1.0f, 1.0f, 5.0f};
    std::memcpy(toBytes.SourceNormal(0), values, 12);
    toBytes.Copy();
    // 5 is clamped to 1 and stored as 255. The missing fourth component becomes the raw byte 0,
    // which would decode to -1 and not to 0.
    const uint8_t expectedBytes[4] = {0, 255, 255, 0};
    EXPECT_EQ(std::memcmp(toBytes.DestinationNormal(0), expectedBytes, 4), 0);

    ChannelPair toHalves(kFormatFloat32, 3, kFormatFloat16, 4);
    const float halfValues[3] = {1.0f, -2.0f, 0.5f};
    std::memcpy(toHalves.SourceNormal(0), halfValues, 12);
    toHalves.Copy();
    const uint16_t expectedHalves[4] = {0x3c00, 0xc000, 0x3800, 0};
    EXPECT_EQ(std::memcmp(toHalves.DestinationNormal(0), expectedHalves, 8), 0);
}

TEST(VertexChannelCopyTest, SameFormatAcrossDimensionsCopiesTheSmallerAndZeroesTheRest)
{
    ChannelPair wider(kFormatFloat32, 2, kFormatFloat32, 4);
    const float values[2] = {3.0f, 4.0f};
    // Vertex 1 is used here, so the strides of both sides, 20 and 28 bytes, have to be right as
    // well.
    std::memcpy(wider.SourceNormal(1), values, 8);
    wider.Copy();
    EXPECT_EQ(wider.DestinationFloat(1, 0), 3.0f);
    EXPECT_EQ(wider.DestinationFloat(1, 1), 4.0f);
    EXPECT_EQ(wider.DestinationFloat(1, 2), 0.0f);
    EXPECT_EQ(wider.DestinationFloat(1, 3), 0.0f);

    ChannelPair narrower(kFormatFloat32, 4, kFormatFloat32, 2);
    const float four[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    std::memcpy(narrower.SourceNormal(0), four, 16);
    narrower.Copy();
    EXPECT_EQ(narrower.DestinationFloat(0, 0), 1.0f);
    EXPECT_EQ(narrower.DestinationFloat(0, 1), 2.0f);
}

// The failure is logged once for the channel, not once for each vertex. The bytes of the
// unsupported channel are zeroed, so no old buffer contents remain in it, and the position is
// still copied.
TEST(VertexChannelCopyTest, UnsupportedPairLogsZeroesItAndCopiesTheOthers)
{
    ChannelPair pair(kFormatFloat16, 4, kFormatByte, 4);
    const float position[3] = {7.0f, 8.0f, 9.0f};
    std::memcpy(pair.source.GetDataPtr(), position, 12);
    LogCapture log;
    pair.Copy();
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Unsupported conversion of vertex formats"});
    EXPECT_EQ(std::memcmp(pair.destination.GetDataPtr(), position, 12), 0);
    EXPECT_EQ(std::memcmp(pair.DestinationNormal(0), "\0\0\0\0", 4), 0);
}
} // namespace
