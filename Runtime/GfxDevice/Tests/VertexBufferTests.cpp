/*
 * Checks how vertex data is described, laid out, copied and mapped, using small subclasses that
 * open up the buffer base classes. A vertex upload record goes into a test buffer, and the
 * resulting stream offsets, sizes, addresses and bytes are compared with hand-computed values.
 * Other checks cover quad index conversion, channel sizes and the null device's list of buffers to
 * reload. The two-stream record is the common input of the buffered copy, layout, mapping and
 * address checks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/BufferedVBO.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/QuadIndices.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"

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

    // True while no chunk has been laid out, committed or lent, which is the state a new buffer
    // and a recreated one must share.
    bool IsInitial() const
    {
        return m_ChunkChannels == 0 && m_ChunkStride == 0 && m_CommittedVertices == 0 &&
               m_CommittedIndices == 0 && !m_ChunkLent;
    }
};

// Uploads go straight to the base's copy, while the index and draw overrides do nothing. CopyModes
// and LayOut give tests the mode-filtered copy and the layout step without the copy.
class TestVBO : public BufferedVBO
{
public:
    void UpdateVertexData(const VertexUploadRecord& data) override { CopyVertexDataToBuffer(data); }
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const VertexChannelMap&, uint32_t, uint32_t, int32_t, uint32_t, uint32_t) override {}
    void DrawCustomIndexed(const VertexChannelMap&, const uint16_t*, uint32_t, int32_t, uint32_t, uint32_t,
                           uint32_t) override
    {
    }
    bool IsVertexBufferLost() const override { return false; }
    void CopyModes(const VertexUploadRecord& data, uint32_t modes) { CopyVertexDataToBuffer(data, modes); }
    bool LayOut(const VertexUploadRecord& data) { return LayOutCopy(data); }

    // Writes the stream state directly, without an upload. The index is not checked here, so it
    // must be a valid stream number.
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
    // Stream 0 has mode 2 but an empty channel mask, so it must not count as a stream in that
    // mode.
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
    // Three vertices of 24 bytes make 72 bytes, so the copy should take source bytes 40 to 111 and
    // write them from the start of the output.
    record.streams[1].offset = 40;
    record.streams[1].stride = 24;
    record.vertexCount = 3;

    std::vector<uint8_t> out(100, 0xEE);
    // The record has no data yet, so the call must leave the output as it was.
    CopyVertexStreamData(record, out.data(), 1);
    EXPECT_EQ(out, std::vector<uint8_t>(100, 0xEE));

    record.data = block.data();
    CopyVertexStreamData(record, out.data(), 1);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 72),
              std::vector<uint8_t>(block.begin() + 40, block.begin() + 112));
    // The first byte past the 72 copied ones must keep its fill value.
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
    // A quad a b c d becomes triangles a b c and a c d: six 16-bit indices, or 12 bytes. A
    // capacity of 11 therefore holds no quad, 12 holds one of the three offered, and 48 could hold
    // four but gets only the two supplied. Zero or negative counts and capacities write nothing.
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
        // The 32 entries exceed the largest capacity of 24, so a write past the expected triangles
        // lands on a canary and is noticed.
        std::vector<uint16_t> out(32, kCanary);
        ConvertQuadIndicesToTriangles(out.data(), c.capacityBytes, quads, c.quadCount);
        const size_t written = c.triangles.size();
        EXPECT_EQ(std::vector<uint16_t>(out.begin(), out.begin() + written), c.triangles) << c.capacityBytes;
        EXPECT_EQ(std::vector<uint16_t>(out.begin() + written, out.end()),
                  std::vector<uint16_t>(32 - written, kCanary))
            << c.capacityBytes;
    }
}

// Streams 0 and 2 in use (strides 24 and 8), 10 vertices, each byte numbered.
struct TwoStreams
{
    std::vector<uint8_t> bytes = std::vector<uint8_t>(400);
    VertexUploadRecord record;
    TwoStreams()
    {
        // Multiplying by 7 keeps the values distinct within any 256 consecutive bytes. Offset 240
        // holds 144 and offset 256 holds 0, so reading stream 2 from the wrong place shows up.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 7);
        // Channels 0 and 1 share stream 0 at offsets 0 and 12, with three components each, which
        // fills its 24-byte stride. Channel 3 has two components and fills stream 2's 8-byte
        // stride.
        record.channels[0] = {0, 0, 0, 3};
        record.channels[1] = {0, 12, 0, 3};
        record.channels[3] = {2, 0, 0, 2};
        record.streams[0] = {0x3, 0, 0, 24, 0};
        // The mask is empty, so the offset and stride are leftovers that a copy must ignore; 999
        // even lies beyond the 400 bytes.
        record.streams[1] = {0, 999, 0, 16, 0};
        record.streams[2] = {0x8, 256, 0, 8, 0};
        record.data = bytes.data();
        record.dataSize = static_cast<uint32_t>(bytes.size());
        record.vertexCount = 10;
    }
};

TEST(BufferedVBO, CopyLaysStreamsOutAlignedAndKeepsTheBlock)
{
    TwoStreams source;
    TestVBO vbo;
    vbo.UpdateVertexData(source.record);
    EXPECT_EQ(vbo.GetSourceStreams()[0].offset, 0u);
    // Stream 0 takes 10 * 24 = 240 bytes, already a multiple of 16, so stream 2 follows at once,
    // although it started at 256 in the source. Its 80 bytes bring the total to 320.
    EXPECT_EQ(vbo.GetSourceStreams()[2].offset, 240u);
    EXPECT_EQ(vbo.GetVertexDataSize(), 320u);
    // The reported memory is the data size plus 16 bytes.
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 336);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(vbo.GetVertexData()) % 32, 0u);
    EXPECT_EQ(std::memcmp(vbo.GetVertexData(), source.bytes.data(), 240), 0);
    EXPECT_EQ(std::memcmp(vbo.GetVertexData() + 240, source.bytes.data() + 256, 80), 0);
    // The stream without channels is zeroed, never copied.
    EXPECT_EQ(vbo.GetSourceStreams()[1].offset, 0u);
    EXPECT_EQ(vbo.GetSourceStreams()[1].stride, 0u);

    // An upload of the same size must reuse the block, so the address stays while the contents
    // change.
    const uint8_t* block = vbo.GetVertexData();
    source.bytes[0] = 0x55;
    vbo.UpdateVertexData(source.record);
    EXPECT_EQ(vbo.GetVertexData(), block);
    EXPECT_EQ(vbo.GetVertexData()[0], 0x55);

    // With 4 vertices the streams shrink to 96 and 32 bytes, and both sizes must follow.
    source.record.vertexCount = 4;
    vbo.UpdateVertexData(source.record);
    EXPECT_EQ(vbo.GetVertexDataSize(), 96u + 32u);
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 96 + 32 + 16);

    // Unloading drops the copy, so the address becomes null and the reported memory zero.
    vbo.UnloadSourceVertices();
    EXPECT_EQ(vbo.GetVertexData(), nullptr);
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 0);
}

// The record's data stands in for the copy only where every stream lies at the copy's offset
// and the padded size lies inside it; the layout is the copy's either way, and nothing is
// allocated.
TEST(BufferedVBO, LayOutTellsWhetherTheRecordLiesAsTheCopy)
{
    struct Case
    {
        const char* name;
        uint32_t secondOffset;
        uint32_t dataSize;
        bool withData;
        bool inPlace;
    };
    // Stream 2 needs 80 bytes from 240 and so ends at 320. A data size of 319 is one byte short,
    // and an offset of 256 would need the stream moved even though the data is large enough.
    const Case cases[] = {
        {"streams where the copy puts them", 240, 320, true, true},
        {"the padding beyond the data", 240, 319, true, false},
        {"second stream elsewhere", 256, 400, true, false},
        {"no data", 240, 320, false, false},
    };
    for (const Case& c : cases)
    {
        TwoStreams source;
        source.record.streams[2].offset = c.secondOffset;
        source.record.dataSize = c.dataSize;
        if (!c.withData)
            source.record.data = nullptr;
        TestVBO vbo;
        EXPECT_EQ(vbo.LayOut(source.record), c.inPlace) << c.name;
        EXPECT_EQ(vbo.GetSourceStreams()[2].offset, 240u) << c.name;
        EXPECT_EQ(vbo.GetVertexDataSize(), 320u) << c.name;
        EXPECT_EQ(vbo.GetVertexData(), nullptr) << c.name;
    }
}

TEST(BufferedVBO, CopySelectsStreamsByMode)
{
    TwoStreams source;
    TestVBO vbo;
    vbo.SetVertexStreamMode(2, kStreamModeDynamic);
    // Only stream 2 is dynamic, so stream 0 is left out with an empty mask and stream 2 moves to
    // offset 0, giving 10 * 8 = 80 bytes.
    vbo.CopyModes(source.record, kCopyDynamicStreams);
    EXPECT_EQ(vbo.GetSourceStreams()[0].channelMask, 0u);
    EXPECT_EQ(vbo.GetSourceStreams()[2].offset, 0u);
    EXPECT_EQ(vbo.GetVertexDataSize(), 80u);
}

TEST(BufferedVBO, MapNeedsAKeptStreamAndAValidIndex)
{
    TwoStreams source;
    TestVBO vbo;
    VertexStreamMapping mapping;
    vbo.SetVertexStreamMode(2, kStreamModeKeepCopy);
    // The mode alone is not enough; mapping needs the copy that the upload below creates.
    EXPECT_FALSE(vbo.MapVertexStream(mapping, 2)) << "no copy yet";
    vbo.UpdateVertexData(source.record);
    EXPECT_FALSE(vbo.MapVertexStream(mapping, 0)) << "a static stream";
    ASSERT_TRUE(vbo.MapVertexStream(mapping, 2));
    // The mapping points into the buffer's own block at the stream's copied offset, not into the
    // source record.
    EXPECT_EQ(mapping.data, vbo.GetVertexData() + 240);
    EXPECT_EQ(mapping.channelMask, 0x8u);
    EXPECT_EQ(mapping.stride, 8u);
    EXPECT_EQ(mapping.vertexCount, 10u);
    EXPECT_TRUE(vbo.IsVertexStreamMapped(2));
    vbo.UnmapVertexStream(2);
    EXPECT_FALSE(vbo.IsVertexStreamMapped(2));

    // The values -1 and 4 lie just outside the streams 0 to 3. Setting a mode and unmapping must
    // ignore such an index, and mapping must refuse it.
    for (int stream : {-1, 4, 1000})
    {
        vbo.SetVertexStreamMode(stream, kStreamModeKeepCopy);
        EXPECT_FALSE(vbo.MapVertexStream(mapping, stream));
        EXPECT_FALSE(vbo.IsVertexStreamMapped(stream));
        vbo.UnmapVertexStream(stream);
    }
}

TEST(BufferedVBO, ChannelAddressesAndOffsets)
{
    TwoStreams source;
    TestVBO vbo;
    vbo.UpdateVertexData(source.record);
    // Both arrays start uninitialised, so the null addresses and zero strides expected for absent
    // channels have to be written by the call.
    void* addresses[kVertexChannelCount];
    uint32_t strides[kVertexChannelCount];
    vbo.GetChannelAddresses(addresses, strides);
    EXPECT_EQ(addresses[0], vbo.GetVertexData());
    EXPECT_EQ(addresses[1], vbo.GetVertexData() + 12);
    EXPECT_EQ(addresses[3], vbo.GetVertexData() + 240);
    EXPECT_EQ(strides[1], 24u);
    EXPECT_EQ(strides[3], 8u);
    for (int absent : {2, 4, 5})
    {
        EXPECT_EQ(addresses[absent], nullptr);
        EXPECT_EQ(strides[absent], 0u);
    }
    uint32_t offsets[kVertexChannelCount];
    // Offsets count from the start of the block, so they match the addresses above without the
    // base. The strides array is filled again by this call.
    vbo.GetChannelOffsets(offsets, strides);
    EXPECT_EQ(offsets[1], 12u);
    EXPECT_EQ(offsets[3], 240u);
    EXPECT_EQ(strides[3], 8u);
}

TEST(VertexStreams, ChannelSizesAndStride)
{
    const int32_t sizes[] = {12, 12, 4, 8, 8, 16};
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
        EXPECT_EQ(GetVertexChannelSize(channel), sizes[channel]);
    EXPECT_EQ(GetVertexChannelFormat(kShaderChannelColor), 2);
    EXPECT_EQ(GetVertexChannelDimension(kShaderChannelTangent), 4);
    // Mask 0x3F selects all six channels: 12 + 12 + 4 + 8 + 8 + 16 = 60. Mask 0x9 selects channels
    // 0 and 3: 12 + 8 = 20.
    EXPECT_EQ(GetVertexStride(0x3F), 60);
    EXPECT_EQ(GetVertexStride(0x9), 20);
}

TEST(NullGfxDevice, DeletedBuffersLeaveTheReloadWalk)
{
    NullGfxDevice device;
    VBO* first = device.CreateVBO();
    VBO* second = device.CreateVBO();
    device.DeleteVBO(first);
    device.ReloadResources();
    // Only pointer values are compared, so the deleted buffer is not touched.
    EXPECT_EQ(std::vector<VBO*>(device.GetReloadedVBOs().begin(), device.GetReloadedVBOs().end()),
              std::vector<VBO*>{second});
    device.DeleteVBO(second);
    device.ReloadResources();
    // The list describes the latest walk only; the second buffer, reported by the previous one,
    // must be gone.
    EXPECT_TRUE(device.GetReloadedVBOs().empty());
    // Repeated calls must return the same dynamic buffer.
    EXPECT_EQ(&device.GetDynamicVBO(), &device.GetDynamicVBO());
}
} // namespace
