/*
 * Exercises the two vertex paths of the device: chunks and transient buffers that are refilled all
 * the time, and buffer objects that keep their streams and indices. A chunk is acquired, committed
 * and then drawn, and the draws are judged by the captured index count and the frame counters,
 * which are reset just before. Buffer objects are uploaded, mapped or recreated, then judged by
 * counted GL calls, by their lost marks or by reading the storage back. Capabilities choose the
 * storage, so tests that force them do so before creating the object they examine.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/StreamBufferRing.h"
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"

namespace
{
// With both channels a vertex takes 16 bytes, 12 for the position and 4 for the colour, which the
// sizes below are worked out from.
constexpr uint32_t kPositionColor = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);

class VertexBuffersGLES20 : public GLES20DeviceTest
{
protected:
    // Caps forced to rings: no client arrays, no large pools.
    void UseRings()
    {
        GetGraphicsCaps().gles.useClientArraysForSmallDynamicData = false;
        GetGraphicsCaps().gles.useLargeDynamicPools = false;
    }
    // The cast is unchecked and relies on this device creating GLES2VBO objects. The caller gives
    // the object back through DeleteVBO.
    GLES2VBO* NewVBO() { return static_cast<GLES2VBO*>(Device().CreateVBO()); }
};

// Two streams: positions (12 bytes a vertex) in stream 0, colours (4 bytes) in stream 1.
struct TwoStreamData
{
    // For 4 vertices the positions fill bytes 0 to 47 and the colours 48 to 63. The record points
    // into `bytes`, so this object must outlive any use of the record, and a copy of it would
    // still point at the original's bytes.
    explicit TwoStreamData(uint32_t vertices) : bytes(vertices * 16)
    {
        record.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
        record.channels[kShaderChannelColor] = ChannelInfo{1, 0, 2, 1};
        record.streams[0] = StreamInfo{1u << kShaderChannelVertex, 0, 0, 12, 0};
        record.streams[1] = StreamInfo{1u << kShaderChannelColor, vertices * 12, 0, 4, 0};
        // Each byte holds its own index, wrapping after 255, so data that lands at the wrong
        // offset is noticed.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i);
        record.data = bytes.data();
        record.dataSize = static_cast<uint32_t>(bytes.size());
        record.vertexCount = vertices;
    }
    std::vector<uint8_t> bytes;
    VertexUploadRecord record;
};

// At 16 bytes a vertex, 100 vertices need 1600 bytes and get 2048. Exactly 1024 for 64 vertices is
// not rounded further, while 65 need 1040 and get 2048. A request for none is sized as 8 vertices,
// 128 bytes, and gets 1024.
TEST_F(VertexBuffersGLES20, ChunkRequestsAreRoundedToKilobytesAndAnEmptyOneSizedForEightVertices)
{
    const struct
    {
        uint32_t vertices;
        size_t bytes;
    } cases[] = {{100, 2048}, {0, 1024}, {64, 1024}, {65, 2048}};
    // The pass with the capabilities as found has to come first, since UseRings is not undone
    // within the test.
    for (bool rings : {false, true})
    {
        if (rings)
            UseRings();
        DynamicGLES2VBO dynamic;
        for (const auto& c : cases)
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            ASSERT_TRUE(
                dynamic.AcquireChunk(kPositionColor, c.vertices, 0, kDrawTriangleStrip, &vertices, &indices));
            EXPECT_NE(vertices, nullptr);
            // No indices were asked for, so the index pointer comes back null.
            EXPECT_EQ(indices, nullptr);
            EXPECT_EQ(dynamic.GetVertexChunkBytes(), c.bytes) << c.vertices << " rings " << rings;
            // An empty commit closes the chunk before the next one is acquired.
            dynamic.CommitChunk(0, 0);
        }
    }
}

// Eight vertices make two quads, so 12 indices and 4 triangles. Six make one whole quad, 6 indices
// and 2 triangles, and the two vertices left over are not drawn.
TEST_F(VertexBuffersGLES20, AQuadChunkDrawsSixIndicesPerWholeQuad)
{
    SetPixelSpace();
    const struct
    {
        uint32_t vertices;
        GLsizei indices;
        int32_t triangles;
    } cases[] = {{8, 12, 4}, {6, 6, 2}};
    for (const auto& c : cases)
    {
        DynamicGLES2VBO& dynamic = Device().GetDynamicGLES2VBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.AcquireChunk(kPositionColor, c.vertices, 0, kDrawQuads, &vertices, &indices));
        std::memset(vertices, 0, size_t(c.vertices) * 16);
        dynamic.CommitChunk(c.vertices, 0);
        Device().GetFrameStats().ResetFrameCounters();
        ScopedDrawCapture capture;
        dynamic.DrawLastChunk(PositionColorChannels());
        EXPECT_EQ(ScopedDrawCapture::Captured().count, c.indices) << c.vertices;
        EXPECT_EQ(Device().GetFrameStats().frame.triangles, c.triangles) << c.vertices;
    }
}

// Immediate mode drops an unfinished quad in the same way: of six vertices the first four are
// drawn, as 6 indices and 2 triangles.
TEST_F(VertexBuffersGLES20, ImmediateQuadsDrawOnlyWholeQuads)
{
    SetPixelSpace();
    Device().ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 6; ++i)
        Device().ImmediateVertex(float(i), 0.0f, -1.0f);
    // The counters and the capture are set up before ImmediateEnd, because that is the call that
    // draws.
    Device().GetFrameStats().ResetFrameCounters();
    ScopedDrawCapture capture;
    Device().ImmediateEnd();
    EXPECT_EQ(ScopedDrawCapture::Captured().count, 6);
    EXPECT_EQ(Device().GetFrameStats().frame.triangles, 2);
}

// Indices 0 to 65535 can name 65536 vertices, so an indexed request for 65537 fails. Quads stop
// earlier: 65520 is accepted and 65521 is not.
TEST_F(VertexBuffersGLES20, ChunksPastWhatSixteenBitIndicesReachAreRefused)
{
    DynamicGLES2VBO& dynamic = Device().GetDynamicGLES2VBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    EXPECT_FALSE(dynamic.AcquireChunk(1, 65521, 0, kDrawQuads, &vertices, &indices));
    EXPECT_FALSE(dynamic.AcquireChunk(1, 65537, 3, kDrawIndexedTriangles, &vertices, &indices));
    ASSERT_TRUE(dynamic.AcquireChunk(1, 65520, 0, kDrawQuads, &vertices, &indices));
    // Only the accepted request left a chunk open, so there is one commit to make.
    dynamic.CommitChunk(0, 0);
}

// The chunk is acquired for 4 vertices and 6 indices but committed with 9 and 12. The commit logs
// one error and cuts both back, so the later draw counts 4 vertices and 6 / 3 = 2 triangles.
TEST_F(VertexBuffersGLES20, CommittingMoreThanAcquiredIsClampedWithAnError)
{
    DynamicGLES2VBO& dynamic = Device().GetDynamicGLES2VBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.AcquireChunk(kPositionColor, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    LogCapture log;
    dynamic.CommitChunk(9, 12);
    EXPECT_EQ(
        log.Count(
            "Dynamic vertex buffer chunk committed with more vertices or indices than it was acquired for"),
        1);
    SetPixelSpace();
    std::memset(vertices, 0, 4 * 16);
    std::memset(indices, 0, 6 * 2);
    Device().GetFrameStats().ResetFrameCounters();
    dynamic.DrawLastChunk(PositionColorChannels());
    // All indices are zero and the triangles have no area. The counters still include them, since
    // they count what is submitted.
    EXPECT_EQ(Device().GetFrameStats().frame.vertices, 4);
    EXPECT_EQ(Device().GetFrameStats().frame.triangles, 2);
}

TEST_F(VertexBuffersGLES20, AStreamTurningDynamicGetsTwoMoreBuffersAndMapsCycleThroughThem)
{
    UseRings();
    GLES2VBO* vbo = NewVBO();
    TwoStreamData data(4);
    vbo->UpdateVertexData(data.record);
    // While both streams are static one buffer holds everything, and the second slot stays 0.
    EXPECT_NE(vbo->GetVertexBuffer(0), 0u);
    EXPECT_EQ(vbo->GetVertexBuffer(1), 0u);
    vbo->SetVertexStreamMode(1, kStreamModeDynamic);
    vbo->UpdateVertexData(data.record);
    EXPECT_NE(vbo->GetVertexBuffer(1), 0u);
    EXPECT_NE(vbo->GetVertexBuffer(2), 0u);
    // Buffer 0 is current after the upload. Each map moves on to the next one, wrapping after 2,
    // so a write does not go to the buffer that the latest draws may still be reading.
    for (int expected : {1, 2, 0})
    {
        VertexStreamMapping mapping;
        ASSERT_TRUE(vbo->MapVertexStream(mapping, 1));
        EXPECT_EQ(vbo->GetCurrentVertexBuffer(), expected);
        vbo->UnmapVertexStream(1);
    }
    Device().DeleteVBO(vbo);
}

// An index takes 2 bytes, so 512 of them fill exactly 1024 bytes and stay in client memory, while
// 513 need 1026 and go to a buffer object.
TEST_F(VertexBuffersGLES20, DynamicIndicesStayInClientMemoryUpToOneKilobyte)
{
    GetGraphicsCaps().gles.useClientArraysForSmallDynamicData = true;
    const struct
    {
        int32_t count;
        bool client;
    } cases[] = {{512, true}, {513, false}};
    // One array long enough for the larger case serves both, as the count passed with it says how
    // much is used.
    std::vector<uint16_t> indices(513, 0);
    for (const auto& c : cases)
    {
        GLES2VBO* vbo = NewVBO();
        vbo->SetIndicesDynamic(true);
        vbo->UpdateIndexData(IndexBufferData{indices.data(), c.count, 1});
        EXPECT_EQ(vbo->HasClientIndexData(), c.client) << c.count;
        EXPECT_FALSE(vbo->IsIndexBufferLost());
        Device().DeleteVBO(vbo);
    }
}

// Stream 1 covers bytes 48 to 63 of the 64-byte buffer. The test overwrites it through the
// mapping, then reads the whole buffer back to see that the positions before it are untouched.
TEST_F(VertexBuffersGLES20, ARangeMapOfTheSecondStreamWritesExactlyItsBytes)
{
    if (GL().ext.mapBufferRange == nullptr)
        GTEST_SKIP() << "no buffer range mapping";
    GetGraphicsCaps().gles.hasMapBufferRange = true;
    GLES2VBO* vbo = NewVBO();
    TwoStreamData data(4);
    vbo->SetVertexStreamMode(1, kStreamModeKeepCopy);
    vbo->UpdateVertexData(data.record);
    VertexStreamMapping mapping;
    ASSERT_TRUE(vbo->MapVertexStream(mapping, 1));
    EXPECT_EQ(mapping.stride, 4u);
    std::memset(mapping.data, 0xEE, 16);
    vbo->UnmapVertexStream(1);

    GL().glBindBuffer(GL_ARRAY_BUFFER, vbo->GetVertexBuffer(0));
    const auto* read =
        static_cast<const uint8_t*>(GL().ext.mapBufferRange(GL_ARRAY_BUFFER, 0, 64, GL_MAP_READ_BIT));
    ASSERT_NE(read, nullptr);
    // Copied out because the mapped pointer is no longer valid after the unmap.
    std::vector<uint8_t> contents(read, read + 64);
    GL().ext.unmapBuffer(GL_ARRAY_BUFFER);
    // The binding was changed directly in GL and not through the device, so it is put back to
    // none.
    GL().glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (size_t i = 0; i < 48; ++i)
        EXPECT_EQ(contents[i], data.bytes[i]) << i;
    for (size_t i = 48; i < 64; ++i)
        EXPECT_EQ(contents[i], 0xEE) << i;
    Device().DeleteVBO(vbo);
}

// A request of 16192 bytes, twice 8096, still fits the small ring. One byte more moves it to the
// large ring.
TEST_F(VertexBuffersGLES20, TransientWritesPickTheLargeRingAboveTwiceTheSmallBuffers)
{
    UseRings();
    DynamicGLES2VBO dynamic;
    const struct
    {
        size_t bytes;
        bool large;
    } cases[] = {{16192, false}, {16193, true}};
    for (const auto& c : cases)
    {
        ASSERT_NE(dynamic.AcquireTransientBuffer(GL_ARRAY_BUFFER, c.bytes, false), nullptr);
        EXPECT_EQ(dynamic.GetLastTransientRing(),
                  c.large ? dynamic.GetLargeVertexRing() : dynamic.GetSmallVertexRing())
            << c.bytes;
        // Each buffer is finished before the next is acquired, and finishing yields the GL name
        // that holds the data.
        EXPECT_NE(dynamic.FinishTransientBuffer(false), 0u);
    }
}

// Each row uploads twice and counts the GL calls of the second upload. An unchanged layout is
// refilled in place with one glBufferSubData, unless the capability says to avoid that call. Eight
// vertices need 128 bytes instead of 64, so new storage is made, as it is after a loss. A stream
// that starts to keep its copy does not force new storage, it only leaves the data readable
// afterwards.
TEST_F(VertexBuffersGLES20, AStaticBufferUploadedAgainKeepsItsBufferOnlyWhileItsLayoutAndModesStay)
{
    if (GL().ext.mapBufferRange == nullptr)
        GTEST_SKIP() << "no buffer range mapping";
    UseRings();
    enum class Change
    {
        kNone,
        kMoreVertices,
        kStreamKeepsCopy,
        kBuffersLost,
    };
    const struct
    {
        Change change;
        bool avoidBufferSubData;
        int bufferData;
        int bufferSubData;
        bool keepsCopy;
    } cases[] = {
        {Change::kNone, false, 0, 1, false},          {Change::kNone, true, 1, 0, false},
        {Change::kMoreVertices, false, 1, 0, false},  {Change::kStreamKeepsCopy, false, 0, 1, true},
        {Change::kStreamKeepsCopy, true, 1, 0, true}, {Change::kBuffersLost, false, 1, 0, false},
    };
    for (const auto& c : cases)
    {
        GetGraphicsCaps().gles.avoidBufferSubData = c.avoidBufferSubData;
        GLES2VBO* vbo = NewVBO();
        TwoStreamData first(4);
        vbo->UpdateVertexData(first.record);
        TwoStreamData second(c.change == Change::kMoreVertices ? 8 : 4);
        // Flipping bits changes every byte, so the read back cannot pass on what the first upload
        // left behind.
        for (uint8_t& byte : second.bytes)
            byte ^= 0xA5;
        if (c.change == Change::kStreamKeepsCopy)
            vbo->SetVertexStreamMode(1, kStreamModeKeepCopy);
        if (c.change == Change::kBuffersLost)
            vbo->MarkBuffersLost();
        // Reset only now, so the first upload does not enter the counts.
        Calls().ResetCounts();
        vbo->UpdateVertexData(second.record);
        const int change = static_cast<int>(c.change);
        EXPECT_EQ(Calls().Count(kGLFunction_glBufferData), c.bufferData) << change;
        EXPECT_EQ(Calls().Count(kGLFunction_glBufferSubData), c.bufferSubData) << change;
        EXPECT_EQ(vbo->GetVertexData() != nullptr, c.keepsCopy) << change;
        ASSERT_FALSE(vbo->IsVertexBufferLost()) << change;

        const auto size = static_cast<GLsizeiptr>(second.bytes.size());
        GL().glBindBuffer(GL_ARRAY_BUFFER, vbo->GetVertexBuffer(0));
        const auto* read =
            static_cast<const uint8_t*>(GL().ext.mapBufferRange(GL_ARRAY_BUFFER, 0, size, GL_MAP_READ_BIT));
        ASSERT_NE(read, nullptr) << change;
        // Compared while the buffer is still mapped, over the size of the second upload.
        EXPECT_EQ(std::memcmp(read, second.bytes.data(), second.bytes.size()), 0) << change;
        GL().ext.unmapBuffer(GL_ARRAY_BUFFER);
        GL().glBindBuffer(GL_ARRAY_BUFFER, 0);
        Device().DeleteVBO(vbo);
    }
}

// After a static upload no copy is left in memory, so Recreate has nothing to send. It makes no
// glBufferData call and marks both buffers lost, the index buffer too although no indices were
// ever given. A new upload then clears the vertex mark.
TEST_F(VertexBuffersGLES20, RecreatingAStaticBufferWhoseCopyIsFreedOnlyMarksItLost)
{
    UseRings();
    GLES2VBO* vbo = NewVBO();
    TwoStreamData data(4);
    vbo->UpdateVertexData(data.record);
    // The rest of the test depends on this: with a copy still held, Recreate would have data to
    // upload from.
    ASSERT_EQ(vbo->GetVertexData(), nullptr);
    Calls().ResetCounts();
    vbo->Recreate();
    EXPECT_EQ(Calls().Count(kGLFunction_glBufferData), 0);
    EXPECT_TRUE(vbo->IsVertexBufferLost());
    EXPECT_TRUE(vbo->IsIndexBufferLost());
    vbo->UpdateVertexData(data.record);
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    Device().DeleteVBO(vbo);
}
} // namespace
