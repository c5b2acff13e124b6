#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/QuadIndices.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
// The device buffers come with the OpenGL ES devices; these stand-ins expose the base's
// state.
class TestDynamicVBO : public DynamicVBO
{
public:
    bool AcquireChunk(uint32_t, uint32_t, uint32_t, DynamicVBORenderMode, void**, void**) override
    {
        return false;
    }
    void CommitChunk(uint32_t, uint32_t) override {}
    void DrawLastChunk(const VertexChannelMap&) override {}

    bool IsInitial() const
    {
        return m_ChunkChannels == 0 && m_ChunkStride == 0 && m_CommittedVertices == 0 &&
               m_CommittedIndices == 0 && !m_ChunkLent;
    }
};

class TestVBO : public VBO
{
public:
    void SetStream(int stream, uint32_t channelMask, uint8_t mode)
    {
        m_Streams[stream].channelMask = channelMask;
        m_StreamModes[stream] = mode;
    }
};

TEST(DynamicVBO, NewBufferHasNoChunk)
{
    TestDynamicVBO buffer;
    EXPECT_TRUE(buffer.IsInitial());
    buffer.RecreateDeviceBuffers();
    EXPECT_TRUE(buffer.IsInitial());
}

TEST(VBO, HasStreamWithModeNeedsAStreamWithChannels)
{
    TestVBO empty;
    EXPECT_FALSE(empty.HasStreamWithMode(0));

    TestVBO buffer;
    buffer.SetStream(0, 0, 2);
    EXPECT_FALSE(buffer.HasStreamWithMode(2));
    buffer.SetStream(3, 0x5, 2);
    buffer.SetStream(1, 0x1, 1);
    EXPECT_TRUE(buffer.HasStreamWithMode(2));
    EXPECT_TRUE(buffer.HasStreamWithMode(1));
    EXPECT_FALSE(buffer.HasStreamWithMode(3));
}

TEST(VertexStreams, CopyVertexStreamDataCopiesOneStream)
{
    std::vector<uint8_t> block(200);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i);
    VertexUploadRecord record;
    record.streams[1].offset = 40;
    record.streams[1].stride = 24;
    record.vertexCount = 3;

    std::vector<uint8_t> out(100, 0xEE);
    CopyVertexStreamData(record, out.data(), 1);
    EXPECT_EQ(out, std::vector<uint8_t>(100, 0xEE));

    record.data = block.data();
    CopyVertexStreamData(record, out.data(), 1);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 72),
              std::vector<uint8_t>(block.begin() + 40, block.begin() + 112));
    EXPECT_EQ(out[72], 0xEE);
}

TEST(QuadIndices, ConvertsWhatTheCapacityHolds)
{
    const uint16_t quads[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    struct Case
    {
        int32_t capacityBytes;
        int32_t quadCount;
        std::vector<uint16_t> triangles;
    };
    const Case cases[] = {
        {11, 3, {}},
        {12, 3, {0, 1, 2, 0, 2, 3}},
        {48, 2, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
        {36, 3, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11}},
        {48, 0, {}},
        {48, -1, {}},
        {-12, 1, {}},
    };
    constexpr uint16_t kCanary = 0xBEEF;
    for (const Case& c : cases)
    {
        std::vector<uint16_t> out(32, kCanary);
        ConvertQuadIndicesToTriangles(out.data(), c.capacityBytes, quads, c.quadCount);
        const size_t written = c.triangles.size();
        EXPECT_EQ(std::vector<uint16_t>(out.begin(), out.begin() + written), c.triangles) << c.capacityBytes;
        EXPECT_EQ(std::vector<uint16_t>(out.begin() + written, out.end()),
                  std::vector<uint16_t>(32 - written, kCanary))
            << c.capacityBytes;
    }
}
} // namespace
