/*
 * Checks the stored form of vertex data and what loading makes of it. A small builder assembles
 * stored bytes by hand, field by field, and the tests either compare them with what the writer
 * produces or feed them to the reader. Fields that can be derived from the layout are expected to
 * be recomputed on load, and records that contradict their layout must leave the object empty with
 * one logged message. The stored order is channel mask, vertex count, counted channel records,
 * counted stream records, then the counted data bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Graphics/Meshes/VertexData.h"

namespace
{
// Bytes of stored vertex data, field by field.
struct StoredVertexData
{
    // Each appender returns the builder so that a record reads as one chain. Values go in with the
    // byte order of the machine running the test.
    StoredVertexData& U32(uint32_t value) { return Raw(&value, 4); }
    StoredVertexData& U16(uint16_t value) { return Raw(&value, 2); }
    StoredVertexData& U8(uint8_t value) { return Raw(&value, 1); }
    StoredVertexData& Channel(uint8_t stream, uint8_t offset, uint8_t format, uint8_t dimension)
    {
        return U8(stream).U8(offset).U8(format).U8(dimension);
    }
    StoredVertexData& Stream(uint32_t mask, uint32_t offset, uint8_t stride, uint8_t dividerOp,
                             uint16_t frequency)
    {
        return U32(mask).U32(offset).U8(stride).U8(dividerOp).U16(frequency);
    }
    StoredVertexData& Raw(const void* data, size_t size)
    {
        // The local name hides the member, hence the explicit this below.
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            this->bytes.push_back(bytes[i]);
        return *this;
    }
    // A position-only layout of count vertices, with the given channel record and dataSize.
    static StoredVertexData PositionOnly(uint32_t count, uint8_t format, uint8_t dimension, uint32_t dataSize)
    {
        StoredVertexData stored;
        stored.U32(1).U32(count).U32(6).Channel(0, 0, format, dimension);
        for (int c = 1; c < 6; ++c)
            stored.Channel(0, 0, 0, 0);
        // The stride stays 12 whatever format and dimension are passed. Divider 1 and frequency 7
        // are values a load is expected to replace with 0.
        stored.U32(4).Stream(1, 0, 12, 1, 7);
        for (int s = 1; s < 4; ++s)
            stored.Stream(0, 0, 0, 0, 0);
        stored.U32(dataSize);
        for (uint32_t i = 0; i < dataSize; ++i)
            stored.U8(uint8_t(i));
        // The data bytes are padded to a multiple of four: 24 bytes need no padding.
        while (stored.bytes.size() % 4 != 0)
            stored.U8(0);
        return stored;
    }
    dynamic_array<uint8_t> bytes{kMemTempAlloc};
};

TEST(VertexDataTransferTest, GoldenBytesOfTwoPositions)
{
    VertexData data;
    data.Resize(2, 0x01, kSingleStreamLayout, kFullPrecisionChannelsLayout);
    const float positions[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(data.GetDataPtr(), positions, sizeof(positions));
    const dynamic_array<uint8_t> written = WriteValue(data);
    StoredVertexData expected;
    // The position is recorded as stream 0, offset 0, format 0, dimension 3; the five absent
    // channels are still written, as zero records.
    expected.U32(1).U32(2).U32(6).Channel(0, 0, 0, 3);
    for (int c = 1; c < 6; ++c)
        expected.Channel(0, 0, 0, 0);
    expected.U32(4).Stream(1, 0, 12, 0, 0);
    for (int s = 1; s < 4; ++s)
        expected.Stream(0, 0, 0, 0, 0);
    expected.U32(24).Raw(positions, sizeof(positions));
    // 12 bytes for mask, vertex count and channel count, 24 for six channels, 4 for the stream
    // count, 48 for four streams, 4 for the data size and 24 of data. Asserted first, because the
    // comparison below reads that many bytes.
    ASSERT_EQ(written.size(), 116u);
    EXPECT_EQ(std::memcmp(written.data(), expected.bytes.data(), 116), 0);

    VertexData read;
    ReadValue(read, written);
    EXPECT_EQ(read.GetChannelMask(), 1u);
    EXPECT_EQ(read.GetVertexCount(), 2u);
    EXPECT_EQ(std::memcmp(read.GetChannels(), data.GetChannels(), sizeof(ChannelInfo) * 6), 0);
    EXPECT_EQ(std::memcmp(read.GetDataPtr(), positions, sizeof(positions)), 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(read.GetDataPtr()) % VertexData::kBufferAlignment, 0u);
}

TEST(VertexDataTransferTest, StoredStreamDetailsAreRecomputed)
{
    VertexData read;
    ReadValue(read, StoredVertexData::PositionOnly(2, 0, 3, 24).bytes);
    EXPECT_EQ(read.GetStream(0).frequency, 0);
    EXPECT_EQ(read.GetStream(0).dividerOp, 0);
    EXPECT_EQ(read.GetDataSize(), 24u);

    // No stream records: the channel mask picks the single-stream, full-precision layout.
    StoredVertexData legacy;
    // Mask 0x0b is position, normal and first UV: 12 + 12 + 8 = 32 bytes, so three vertices take
    // the 96 bytes given.
    legacy.U32(0x0b).U32(3).U32(0).U32(0).U32(96);
    for (int i = 0; i < 96; ++i)
        legacy.U8(0);
    VertexData fromMask;
    ReadValue(fromMask, legacy.bytes);
    EXPECT_EQ(fromMask.GetStream(0).channelMask, 0x0bu);
    EXPECT_EQ(fromMask.GetStream(0).stride, 32);
    EXPECT_EQ(fromMask.GetChannel(kShaderChannelTexCoord0).offset, 24);
}

TEST(VertexDataTransferTest, UntrustedLayoutsLoadEmpty)
{
    // Each row breaks something else. Dimension 5 comes with the 40 bytes that two vertices of
    // five floats would need, so the size cannot be what fails. 20 bytes are too few for two
    // positions of 12, and 0x10000000 vertices would need 3221225472 bytes where 24 are stored.
    const StoredVertexData faults[] = {
        StoredVertexData::PositionOnly(2, 4, 3, 24),
        StoredVertexData::PositionOnly(2, 0, 5, 40),
        StoredVertexData::PositionOnly(2, 1, 3, 24),
        StoredVertexData::PositionOnly(2, 0, 3, 20),
        StoredVertexData::PositionOnly(0x10000000, 0, 3, 24),
        // More vertices than indices reach, with no channel and no bytes to contradict them.
        StoredVertexData().U32(0).U32(0xFFFFFFF4).U32(0).U32(0).U32(0),
    };
    for (const StoredVertexData& stored : faults)
    {
        // Created inside the loop, so each row has to log exactly one message of its own.
        LogCapture log;
        VertexData read;
        ReadValue(read, stored.bytes);
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>{
                      "The stored vertex data does not fit its layout (unknown channel format or size, "
                      "or too few data bytes); the mesh is loaded without vertices"});
        EXPECT_EQ(read.GetVertexCount(), 0u);
        EXPECT_EQ(read.GetChannelMask(), 0u);
        EXPECT_EQ(read.GetDataSize(), 0u);
    }
}
} // namespace
