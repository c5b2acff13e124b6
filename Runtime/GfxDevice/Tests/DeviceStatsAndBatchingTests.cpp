// The device statistics, static and dynamic batching on the recording null device.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/VertexTransform.h"

namespace
{
constexpr char kStaticFull[] = "Static batch is full: 49152 indices; a mesh was left out of the batch";
constexpr char kDynamicFull[] = "Dynamic batch is full: a mesh was left out of the batch";

// Copies the indices of the last recorded draw. At least one draw must have been recorded, and it
// must be a custom one: a plain DrawVBO record holds no indices, so the result would be empty.
std::vector<uint16_t> DrawnIndices(const NullVBO& vbo)
{
    const NullVBO::Draw& draw = vbo.GetDraws().back();
    return std::vector<uint16_t>(draw.indices.begin(), draw.indices.end());
}

Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetIdentity();
    // The matrix is stored column by column, so elements 12 to 14 are the translation and element
    // 13 is its y.
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}
} // namespace

TEST(GfxDeviceStats, ScreenMemoryEstimate)
{
    GfxDeviceStats stats;
    EXPECT_EQ(stats.screenBytes, 49152);
    stats.SetScreenParameters(64, 64, -1, -1, -1, 4);
    EXPECT_EQ(stats.screenBytes, 64 * 64 * (4 + 4 * (4 + 4)));
    // The last argument is -1 here, yet the expected factor is still the 4 given by the call
    // before, while the 2 and the 0 replace two of the values inside the brackets: 1000 * 12 =
    // 12000 bytes.
    stats.SetScreenParameters(100, 10, 2, -1, 0, -1);
    EXPECT_EQ(stats.screenBytes, 100 * 10 * (4 + 4 * (2 + 0)));
    EXPECT_EQ(stats.renderTextureBytes, 0);
}

TEST(GfxDeviceStats, PrimitiveCounts)
{
    // Each row is a topology, an index count and the expected primitives. Topology 1 with 6
    // indices gives 6 - 2 = 4, and topology 2 with 8 gives 4, two for every four indices. An
    // unlisted topology such as 7, or too few indices, gives 0 and never a negative count.
    const int32_t cases[][3] = {{0, 9, 3}, {1, 6, 4}, {2, 8, 4}, {3, 6, 3}, {4, 6, 5},
                                {5, 6, 6}, {7, 6, 0}, {1, 1, 0}, {4, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetPrimitiveCount(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(GfxDeviceStats, DeviceResetsTimesSavesAndRestores)
{
    NullGfxDevice device;
    GfxDeviceStats& stats = device.GetFrameStats();
    stats.frame.drawCalls = 5;
    stats.frame.clearTime = 9;
    stats.savedCounter = 3;
    stats.renderTextureBytes = 1000;
    // Timing a frame leaves the counters alone: the 5 draw calls set above are still there when
    // the statistics are saved below.
    device.BeginFrameStats();
    EXPECT_TRUE(stats.timing);
    device.EndFrameStats();
    EXPECT_FALSE(stats.timing);
    EXPECT_GE(stats.renderTime, 0.0f);

    // The saved copy takes the frame counters and savedCounter but not the render texture bytes,
    // which stay 0 in it although the live value is 1000.
    device.SaveDrawStats();
    EXPECT_EQ(device.GetSavedStats().frame.drawCalls, 5);
    EXPECT_EQ(device.GetSavedStats().frame.clearTime, 9);
    EXPECT_EQ(device.GetSavedStats().savedCounter, 3);
    EXPECT_EQ(device.GetSavedStats().renderTextureBytes, 0);

    // A reset clears the frame counters only. The render texture bytes describe memory still in
    // use rather than work done in a frame, so they survive it.
    device.ResetFrameStats();
    EXPECT_EQ(stats.frame.drawCalls, 0);
    EXPECT_EQ(stats.frame.clearTime, 0);
    EXPECT_EQ(stats.renderTextureBytes, 1000);
    device.RestoreDrawStats();
    EXPECT_EQ(stats.frame.drawCalls, 5);
    EXPECT_EQ(stats.frame.clearTime, 9);
}

// Gives each test a fresh null device and one buffer made by it. The device must stay declared
// before the buffer reference, whose initializer calls it. The destructor body runs before the
// members are destroyed, so the buffer is handed back to a device that still exists. The cast
// holds because the null device makes its buffers as NullVBO.
struct Batching : testing::Test
{
    NullGfxDevice device;
    VertexChannelMap channels;
    NullVBO& vbo = *static_cast<NullVBO*>(device.CreateVBO());
    ~Batching() override { device.DeleteVBO(&vbo); }
};

TEST_F(Batching, StaticStripsJoinAndPad)
{
    // The fourth argument of StaticBatchMesh is an offset in bytes: 2 skips the leading 99, and 10
    // starts at element 5, whose value is 4.
    const uint16_t mesh[] = {99, 0, 1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(device.BeginStaticBatching(channels, kPrimitiveTriangleStrip));
    EXPECT_EQ(device.StaticBatchMesh(10, 4, mesh, 2, 4), 1);
    EXPECT_EQ(device.StaticBatchMesh(2, 3, mesh, 10, 3), 2);
    device.EndStaticBatching(vbo, Translation(1, 2, 3), 0);
    // The first strip is followed by its last index and the next strip's first one (3, 4), which
    // make only empty triangles. The second strip then starts at position 6; an even position
    // keeps its winding. Its three indices leave the count at 9, so the last one is repeated to
    // make it even for a further mesh.
    EXPECT_EQ(DrawnIndices(vbo), (std::vector<uint16_t>{0, 1, 2, 3, 3, 4, 4, 5, 6, 6}));
    const NullVBO::Draw& draw = vbo.GetDraws().back();
    EXPECT_TRUE(draw.custom);
    // The meshes use vertices 10 to 13 and 2 to 4, so the range runs from 2 to an end of 14, one
    // past the last. The vertex count is the sum 4 + 3, without the gap between them.
    EXPECT_EQ(draw.firstVertex, 2u);
    EXPECT_EQ(draw.endVertex, 14u);
    EXPECT_EQ(draw.vertexCount, 7u);
    EXPECT_EQ(device.GetWorldMatrix()[13], 2.0f);
}

// Two meshes merged into one draw count as one batch and two batched draw calls. Each quad counts
// as two triangles, hence 4. Quads are independent of each other, so their indices are put one
// after another with no joins, and a static batch keeps them as quads.
TEST_F(Batching, StaticBatchCountsOneBatch)
{
    const uint16_t quads[] = {0, 1, 2, 3, 4, 5, 6, 7};
    device.BeginStaticBatching(channels, kPrimitiveQuads);
    device.StaticBatchMesh(0, 4, quads, 0, 4);
    device.StaticBatchMesh(4, 4, quads, 8, 4);
    device.EndStaticBatching(vbo, Translation(0, 0, 0), 0);
    const GfxDeviceStats::FrameCounters& frame = device.GetFrameStats().frame;
    EXPECT_EQ(frame.batches, 1);
    EXPECT_EQ(frame.batchedDrawCalls, 2);
    EXPECT_EQ(frame.batchedTriangles, 4);
    EXPECT_EQ(frame.batchedVertices, 8);
    EXPECT_GE(frame.batchingTime, 0);
    EXPECT_EQ(DrawnIndices(vbo), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(Batching, StaticBatchRefusesWhatPassesTheLimit)
{
    // Leaves room for exactly 4 more indices. The count is even, so this mesh needs no pad of its
    // own.
    std::vector<uint16_t> big(GfxDevice::kStaticBatchIndexLimit - 4, 7);
    const uint16_t strip[] = {1, 2, 3};
    LogCapture capture;
    device.BeginStaticBatching(channels, kPrimitiveTriangleStrip);
    EXPECT_EQ(device.StaticBatchMesh(0, 8, big.data(), 0, static_cast<uint32_t>(big.size())), 1);
    // 2 joins + 3 + 1 pad would pass the limit by two.
    EXPECT_EQ(device.StaticBatchMesh(0, 3, strip, 0, 3), 1);
    // A refused mesh leaves the count at 1, and a second refusal adds no second message.
    EXPECT_EQ(device.StaticBatchMesh(0, 3, strip, 0, 3), 1);
    EXPECT_EQ(capture.Count(kStaticFull), 1);
    EXPECT_EQ(device.StaticBatchMesh(0, 3, strip, 0, 1), 2) << "2 joins + 1 + 1 pad still fit";
    device.EndStaticBatching(vbo, Translation(0, 0, 0), 0);
    EXPECT_EQ(vbo.GetDraws().back().indexCount, GfxDevice::kStaticBatchIndexLimit);
    // Refused meshes add no vertices: 8 + 3 = 11 comes from the first and the last call.
    EXPECT_EQ(vbo.GetDraws().back().vertexCount, 11u);
}

namespace
{
// Four vertices of position and first texture coordinates, interleaved.
struct QuadMesh
{
    float vertices[4][5] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}};
    VertexUploadRecord record;
    QuadMesh()
    {
        // Position is three floats at byte 0 and the texture coordinates are two floats at byte
        // 12, which gives the stream its stride of 20. The record points into this object's own
        // array, so the mesh must outlive every use of the record, and a copied record still reads
        // the original's vertices.
        record.channels[kShaderChannelVertex] = {0, 0, 0, 3};
        record.channels[kShaderChannelTexCoord0] = {0, 12, 0, 2};
        record.streams[0] = {0x9, 0, 0, 20, 0};
        record.data = reinterpret_cast<const uint8_t*>(vertices);
        record.dataSize = sizeof(vertices);
        record.vertexCount = 4;
    }
};
// Bit 0 is position and bit 3 the first texture coordinates: 12 + 8 = 20 bytes for a vertex in the
// chunk.
constexpr uint32_t kPosUV = 0x9;
} // namespace

TEST_F(Batching, DynamicQuadsBecomeOffsetTriangles)
{
    NullDynamicVBO& chunks = device.GetNullDynamicVBO();
    QuadMesh mesh;
    const uint16_t quad[] = {0, 1, 2, 3};
    ASSERT_TRUE(device.BeginDynamicBatching(channels, kPosUV, 8, 8, kPrimitiveQuads));
    ASSERT_EQ(chunks.GetRequests().size(), 1u);
    // The batch was begun with room for 8 quad indices, which are two quads. Each becomes six
    // triangle indices, so the chunk is asked for 12.
    EXPECT_EQ(chunks.GetRequests()[0].indexCapacity, 12u);
    EXPECT_EQ(chunks.GetRequests()[0].vertexCapacity, 8u);
    EXPECT_EQ(chunks.GetRequests()[0].renderMode, kDrawQuadsAsIndexedTriangles);
    EXPECT_EQ(device.DynamicBatchMesh(Translation(10, 0, 0), mesh.record, 0, 4, quad, 0, 4), 1);
    EXPECT_EQ(device.DynamicBatchMesh(Translation(0, 20, 0), mesh.record, 0, 4, quad, 0, 4), 2);
    device.EndDynamicBatching(0);

    EXPECT_EQ(chunks.GetCommittedVertices(), 8u);
    ASSERT_EQ(chunks.GetCommittedIndices(), 12u);
    EXPECT_EQ(std::vector<uint16_t>(chunks.GetIndices(), chunks.GetIndices() + 12),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    float second[5];
    // Vertex 6 is the third one of the second mesh, (1, 1, 0) with texture coordinates (1, 1).
    // Moved by (0, 20, 0) it must read (1, 21, 0), with its texture coordinates untouched.
    std::memcpy(second, chunks.GetVertices() + 20 * 6, sizeof(second));
    EXPECT_EQ(second[0], 1.0f);
    EXPECT_EQ(second[1], 21.0f);
    EXPECT_EQ(second[3], 1.0f);
    EXPECT_EQ(chunks.GetDrawCount(), 1);
    // The positions were already moved into world space while batching, so the draw must not apply
    // a mesh's matrix a second time.
    EXPECT_TRUE(device.GetWorldMatrix().IsIdentity());
    // Two quads are four triangles, though the chunk holds twelve indices.
    EXPECT_EQ(device.GetFrameStats().frame.batchedTriangles, 4);
    EXPECT_EQ(device.GetFrameStats().frame.batchedVertices, 8);
}

TEST_F(Batching, DynamicStripsJoinAfterTheFirstMesh)
{
    NullDynamicVBO& chunks = device.GetNullDynamicVBO();
    QuadMesh mesh;
    const uint16_t strip[] = {0, 1, 2};
    device.BeginDynamicBatching(channels, kPosUV, 8, 16, kPrimitiveTriangleStrip);
    EXPECT_EQ(chunks.GetRequests()[0].renderMode, kDrawIndexedTriangleStrip);
    device.DynamicBatchMesh(Translation(0, 0, 0), mesh.record, 1, 3, strip, 0, 3);
    // The first mesh writes three indices and a pad (0xFFFF, 0, 1, 1), where 0 - 1 wraps in 16
    // bits. Only now is a join needed: the last index 1 and the next first index 3. Then come 3,
    // 4, 5, shifted by the three vertices before them, and a pad 5, ten in all.
    device.DynamicBatchMesh(Translation(0, 0, 0), mesh.record, 0, 3, strip, 0, 3);
    device.EndDynamicBatching(0);
    // The first mesh's vertices start at its first vertex 1: its indices shift by -1.
    EXPECT_EQ(std::vector<uint16_t>(chunks.GetIndices(), chunks.GetIndices() + chunks.GetCommittedIndices()),
              (std::vector<uint16_t>{0xFFFF, 0, 1, 1, 1, 3, 3, 4, 5, 5}));
}

TEST_F(Batching, DynamicBatchChecksCapacityAndChunk)
{
    NullDynamicVBO& chunks = device.GetNullDynamicVBO();
    QuadMesh mesh;
    const uint16_t triangles[] = {0, 1, 2, 0, 2, 3};
    LogCapture capture;
    device.BeginDynamicBatching(channels, kPosUV, 6, 12, kPrimitiveTriangles);
    EXPECT_EQ(device.DynamicBatchMesh(Translation(0, 0, 0), mesh.record, 0, 4, triangles, 0, 6), 1);
    EXPECT_EQ(device.DynamicBatchMesh(Translation(0, 0, 0), mesh.record, 0, 4, triangles, 0, 6), 1)
        << "8 vertices pass maxVertices 6";
    // Filling the chunk exactly is allowed: 4 + 2 vertices reach 6 and 6 + 6 indices reach 12.
    EXPECT_EQ(device.DynamicBatchMesh(Translation(0, 0, 0), mesh.record, 0, 2, triangles, 0, 6), 2);
    // Passing no vertices leaves the index capacity as the one limit that can refuse this mesh.
    EXPECT_EQ(device.DynamicBatchMesh(Translation(0, 0, 0), mesh.record, 0, 0, triangles, 0, 3), 2)
        << "15 indices pass the capacity 12";
    // Two meshes were refused, one by vertices and one by indices, but the message is logged once.
    EXPECT_EQ(capture.Count(kDynamicFull), 1);
    device.EndDynamicBatching(0);
    EXPECT_EQ(chunks.GetCommittedVertices(), 6u);
    EXPECT_EQ(chunks.GetCommittedIndices(), 12u);

    chunks.SetRefusesChunks(true);
    // Without a chunk the batch never starts: a mesh then returns 0, and ending it neither draws
    // nor counts, so both totals below keep the 1 of the first batch.
    EXPECT_FALSE(device.BeginDynamicBatching(channels, kPosUV, 6, 12, kPrimitiveTriangles));
    EXPECT_EQ(device.DynamicBatchMesh(Translation(0, 0, 0), mesh.record, 0, 4, triangles, 0, 6), 0);
    device.EndDynamicBatching(0);
    EXPECT_EQ(chunks.GetDrawCount(), 1);
    EXPECT_EQ(device.GetFrameStats().frame.batches, 1);
}

TEST_F(Batching, DynamicMeshesFollowEachMeshsLayout)
{
    // One record refilled in place between meshes, as a renderer does when the mesh changes:
    // each mesh is read through its own layout, a refused layout leaves out only its mesh.
    NullDynamicVBO& chunks = device.GetNullDynamicVBO();
    QuadMesh mesh;
    // The same four vertices with the texture coordinates first.
    float uvFirst[4][5];
    for (int v = 0; v < 4; ++v)
    {
        // Copies the two texture coordinate floats (8 bytes) to the front and the three position
        // floats (12 bytes) after them, which is why the swapped layout below has offsets 0 and 8.
        std::memcpy(uvFirst[v], mesh.vertices[v] + 3, 8);
        std::memcpy(uvFirst[v] + 2, mesh.vertices[v], 12);
    }
    const VertexUploadRecord posFirst = mesh.record;
    VertexUploadRecord swapped = posFirst;
    swapped.channels[kShaderChannelVertex].offset = 8;
    swapped.channels[kShaderChannelTexCoord0].offset = 0;
    swapped.data = reinterpret_cast<const uint8_t*>(uvFirst);
    VertexUploadRecord twoStreams = posFirst;
    // The stride and the data stay valid; the second stream alone makes this layout one that
    // cannot be batched.
    twoStreams.channels[kShaderChannelTexCoord0].stream = 1;
    const uint16_t triangles[] = {0, 1, 2, 0, 2, 3};
    const Matrix4x4f matrix = Translation(1, 2, 3);
    LogCapture capture;
    device.BeginDynamicBatching(channels, kPosUV, 16, 24, kPrimitiveTriangles);
    // A single object is reassigned between the calls, so its address never changes. A layout
    // remembered by address would read the swapped mesh with the first mesh's offsets and fail the
    // comparison below.
    VertexUploadRecord record = posFirst;
    EXPECT_EQ(device.DynamicBatchMesh(matrix, record, 0, 4, triangles, 0, 6), 1);
    record = swapped;
    EXPECT_EQ(device.DynamicBatchMesh(matrix, record, 0, 4, triangles, 0, 6), 2);
    record = twoStreams;
    EXPECT_EQ(device.DynamicBatchMesh(matrix, record, 0, 4, triangles, 0, 6), 2);
    // Going back to the first layout after a refusal shows that the refusal did not end the batch:
    // the count goes on from 2 to 3.
    record = posFirst;
    EXPECT_EQ(device.DynamicBatchMesh(matrix, record, 0, 4, triangles, 0, 6), 3);
    device.EndDynamicBatching(0);
    EXPECT_EQ(
        capture.Count("Dynamic batching: the mesh's vertex layout cannot be batched; the mesh was left out"),
        1);

    float expected[4 * 5];
    // The three kept meshes hold the same vertices under the same matrix, whatever their layout,
    // so one range transformed directly serves as the expected bytes for each of them.
    ASSERT_TRUE(TransformVertexRange(posFirst, 0, 4, matrix, kPosUV, expected));
    ASSERT_EQ(chunks.GetCommittedVertices(), 12u);
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(std::memcmp(chunks.GetVertices() + m * sizeof(expected), expected, sizeof(expected)), 0)
            << "mesh " << m;
}

TEST_F(Batching, DynamicMeshRangesInOneCallMatchOneCallEach)
{
    // Ranges of one record: the second starts at vertex 1, the third passes the chunk's 10
    // vertices and is left out (logged once for the device), the fourth still fits.
    NullDynamicVBO& chunks = device.GetNullDynamicVBO();
    LogCapture capture;
    QuadMesh mesh;
    const uint16_t indices[] = {0, 1, 2, 3, 0, 2, 3, 1};
    const Matrix4x4f matrices[] = {Translation(1, 0, 0), Translation(0, 2, 0), Translation(0, 0, 3),
                                   Translation(4, 5, 6)};
    // By vertices the ranges add up as 4, then 7; the third would make 11 and is skipped, and the
    // fourth brings the total to exactly 10. The index capacity of 40 is never the limit.
    const DynamicBatchMeshRecord ranges[] = {{&matrices[0], indices, 0, 4, 4},
                                             {&matrices[1], indices + 4, 1, 3, 4},
                                             {&matrices[2], indices, 0, 4, 4},
                                             {&matrices[3], indices, 0, 3, 4}};
    // The topologies build their indices differently: lists are shifted, strips are also joined
    // and padded, and quads are expanded to triangles. The single call must agree with the
    // separate calls in each case.
    for (const int32_t topology : {kPrimitiveTriangles, kPrimitiveTriangleStrip, kPrimitiveQuads})
    {
        std::vector<uint8_t> vertexBytes[2];
        std::vector<uint16_t> indexValues[2];
        for (int oneCall = 0; oneCall < 2; ++oneCall)
        {
            device.BeginDynamicBatching(channels, kPosUV, 10, 40, topology);
            if (oneCall != 0)
                EXPECT_EQ(device.DynamicBatchMeshes(mesh.record, ranges, 4), 3) << topology;
            else
                for (const DynamicBatchMeshRecord& range : ranges)
                    device.DynamicBatchMesh(*range.matrix, mesh.record, range.firstVertex, range.vertexCount,
                                            range.indices, 0, range.indexCount);
            device.EndDynamicBatching(0);
            ASSERT_EQ(chunks.GetCommittedVertices(), 10u) << topology;
            // Copied out at once, because the next batch is written into the same chunk memory.
            vertexBytes[oneCall].assign(chunks.GetVertices(), chunks.GetVertices() + 10 * 20);
            indexValues[oneCall].assign(chunks.GetIndices(),
                                        chunks.GetIndices() + chunks.GetCommittedIndices());
        }
        EXPECT_EQ(vertexBytes[1], vertexBytes[0]) << topology;
        EXPECT_EQ(indexValues[1], indexValues[0]) << topology;
    }
    EXPECT_EQ(capture.Count(kDynamicFull), 1);
}

TEST_F(Batching, DynamicSpritesTakeTheColourAndNeedTheirChannels)
{
    NullDynamicVBO& chunks = device.GetNullDynamicVBO();
    const SpriteVertex sprite[] = {{{0, 0, 0}, {0, 0}}, {{1, 0, 0}, {1, 0}}, {{1, 1, 0}, {1, 1}}};
    const uint16_t indices[] = {0, 1, 2};
    const uint32_t mask = 0xD; // position, colour, first texture coordinates
    device.BeginDynamicBatching(channels, mask, 6, 6, kPrimitiveTriangles);
    EXPECT_EQ(device.DynamicBatchSprite(Translation(0, 0, 5), sprite, 3, indices, 3, {0x11223344}), 1);
    EXPECT_EQ(device.DynamicBatchSprite(Translation(0, 0, 5), sprite, 3, indices, 3, {0x11223344}), 2);
    device.EndDynamicBatching(0);
    // The second sprite's indices are shifted by the three vertices of the first.
    EXPECT_EQ(std::vector<uint16_t>(chunks.GetIndices(), chunks.GetIndices() + 6),
              (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
    uint32_t color = 0;
    float z = 0;
    // A vertex here is 24 bytes: position 12, colour 4, texture coordinates 8. Vertex 4, the
    // second of the second sprite, starts at byte 96, so its z is at 104 and its colour at 108.
    std::memcpy(&z, chunks.GetVertices() + 24 * 4 + 8, 4);
    std::memcpy(&color, chunks.GetVertices() + 24 * 4 + 12, 4);
    EXPECT_EQ(color, 0x11223344u);
    EXPECT_EQ(z, 5.0f);

    // A batch of positions only: no sprite routine writes it.
    LogCapture log;
    // The batch itself begins, since positions alone are a valid chunk layout; it is the sprite
    // that is turned away, leaving the count at 0.
    ASSERT_TRUE(device.BeginDynamicBatching(channels, 0x1, 6, 6, kPrimitiveTriangles));
    EXPECT_EQ(device.DynamicBatchSprite(Translation(0, 0, 5), sprite, 3, indices, 3, {0x11223344}), 0);
    device.EndDynamicBatching(0);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Dynamic batching: sprites need position, colour and "
                                                     "texture coordinates; the sprite was left out"}));
}

// Sprites handed over as records in one call write what one call per sprite writes: each
// kept sprite's vertices as the core's sprite routine writes them (bit for bit, under a
// matrix whose products round), its indices past the vertices before it; a sprite passing the
// chunk is left out, logged once, and the sprites after it still go in.
TEST_F(Batching, SpriteRecordsInOneCallWriteWhatOneCallPerSpriteWrites)
{
    Matrix4x4f m = Translation(3.3f, -1.7f, 0.25f);
    const float turn[] = {0.7f, 0.3f, 0.11f, 0, -0.3f, 0.7f, 0.2f, 0, 0.1f, -0.2f, 1.3f, 0};
    // Replaces elements 0 to 11, the first three columns, and leaves the translation in elements
    // 12 to 14.
    std::memcpy(&m[0], turn, sizeof(turn));
    const SpriteVertex quad[] = {{{0.1f, 0.2f, 0.37f}, {0, 0}},
                                 {{1.3f, 0.2f, -0.5f}, {1, 0}},
                                 {{0.1f, 1.9f, 0.01f}, {0, 1}},
                                 {{1.3f, 1.9f, 7.5f}, {1, 1}}};
    const uint16_t quadIndices[] = {0, 1, 2, 2, 1, 3};
    const SpriteVertex big[12] = {};
    const Matrix4x4f moved = Translation(-2, 5, 1);
    const DynamicBatchSpriteRecord sprites[] = {
        {&m, quad, quadIndices, 4, 6, {0x11223344}},
        {&moved, quad + 1, quadIndices + 3, 3, 3, {0x55667788}},
        {&m, big, quadIndices, 12, 6, {0}}, // passes the chunk's 11 vertices
        {&moved, quad, quadIndices, 4, 6, {0x99AABBCC}},
    };
    // Sprites 0, 1 and 3 fill the chunk exactly: 4 + 3 + 4 = 11 vertices and 6 + 3 + 6 = 15
    // indices. Sprite 2 would bring the vertices to 7 + 12 = 19.
    const uint32_t kept[] = {0, 1, 3};
    // Position, colour and texture coordinates (written in line); the normal added (the
    // routine called per sprite).
    for (const uint32_t mask : {0xDu, 0xFu})
    {
        SCOPED_TRACE(mask);
        const size_t stride = GetVertexStride(mask);
        std::vector<uint8_t> expectedVertices;
        std::vector<uint16_t> expectedIndices;
        for (const uint32_t k : kept)
        {
            const DynamicBatchSpriteRecord& sprite = sprites[k];
            // The number of vertices written so far: 0, 4 and 7 for the kept sprites. The skipped
            // sprite must not move it.
            const uint16_t offset = static_cast<uint16_t>(expectedVertices.size() / stride);
            std::vector<uint8_t> written(sprite.vertexCount * stride);
            ASSERT_TRUE(TransformSpriteVertexRange(sprite.vertices, sprite.vertexCount, *sprite.matrix, mask,
                                                   sprite.color, written.data()));
            expectedVertices.insert(expectedVertices.end(), written.begin(), written.end());
            for (uint32_t i = 0; i < sprite.indexCount; ++i)
                expectedIndices.push_back(static_cast<uint16_t>(sprite.indices[i] + offset));
        }
        for (const bool oneCall : {true, false})
        {
            SCOPED_TRACE(oneCall ? "one call" : "a call per sprite");
            // A device of its own each time: a device logs a full batch only once.
            NullGfxDevice device;
            LogCapture log;
            ASSERT_TRUE(device.BeginDynamicBatching(channels, mask, 11, 15, kPrimitiveTriangles));
            // Each call returns the running total, so the value left by the last separate call can
            // be compared with the one the single call returns.
            int32_t draws = 0;
            if (oneCall)
                draws = device.DynamicBatchSprites(sprites, 4);
            else
                for (const DynamicBatchSpriteRecord& sprite : sprites)
                    draws = device.DynamicBatchSprite(*sprite.matrix, sprite.vertices, sprite.vertexCount,
                                                      sprite.indices, sprite.indexCount, sprite.color);
            device.EndDynamicBatching(0);
            EXPECT_EQ(draws, 3);
            EXPECT_EQ(log.Texts(), (std::vector<std::string>{kDynamicFull}));
            const NullDynamicVBO& chunks = device.GetNullDynamicVBO();
            ASSERT_EQ(chunks.GetCommittedVertices(), 11u);
            ASSERT_EQ(chunks.GetCommittedIndices(), 15u);
            EXPECT_EQ(std::vector<uint8_t>(chunks.GetVertices(), chunks.GetVertices() + 11 * stride),
                      expectedVertices);
            EXPECT_EQ(std::vector<uint16_t>(chunks.GetIndices(), chunks.GetIndices() + 15), expectedIndices);
        }
    }
}

// A run of quads goes in as far as the chunk has room, by vertices or by indices, each quad
// as the core's sprite routine writes it; the first quad past the room is left out, logged.
TEST_F(Batching, QuadRecordsStopWhereTheChunkEnds)
{
    const SpriteVertex quad[] = {{{0.1f, 0.2f, 0.37f}, {0, 0}},
                                 {{1.3f, 0.2f, -0.5f}, {1, 0}},
                                 {{0.1f, 1.9f, 0.01f}, {0, 1}},
                                 {{1.3f, 1.9f, 7.5f}, {1, 1}}};
    const uint16_t quadIndices[] = {0, 1, 2, 2, 1, 3};
    const Matrix4x4f matrices[] = {Translation(3.3f, -1.7f, 0.25f), Translation(-2, 5, 1),
                                   Translation(0.7f, 0.1f, -3)};
    std::vector<DynamicBatchSpriteRecord> sprites;
    // Each quad has its own matrix and colour, so a quad written twice or in the wrong order shows
    // in the bytes.
    for (uint32_t k = 0; k < 3; ++k)
        sprites.push_back({&matrices[k], quad, quadIndices, 4, 6, {0x11223344u * (k + 1)}});
    struct Case
    {
        uint32_t maxVertices;
        uint32_t maxIndices;
        uint32_t kept;
    };
    // Three quads need 12 vertices and 18 indices. One vertex or one index less drops the whole
    // third quad, never part of it, and room for 4 and 6 keeps exactly one.
    for (const Case& c : {Case{12, 18, 3}, Case{11, 18, 2}, Case{12, 17, 2}, Case{4, 6, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.maxVertices << " vertices, " << c.maxIndices << " indices");
        std::vector<uint8_t> expectedVertices(c.kept * 4 * 24);
        std::vector<uint16_t> expectedIndices;
        for (uint32_t k = 0; k < c.kept; ++k)
        {
            ASSERT_TRUE(TransformSpriteVertexRange(quad, 4, matrices[k], 0xD, sprites[k].color,
                                                   expectedVertices.data() + k * 4 * 24));
            for (const uint16_t index : quadIndices)
                expectedIndices.push_back(static_cast<uint16_t>(index + 4 * k));
        }
        NullGfxDevice device;
        LogCapture log;
        ASSERT_TRUE(
            device.BeginDynamicBatching(channels, 0xD, c.maxVertices, c.maxIndices, kPrimitiveTriangles));
        EXPECT_EQ(device.DynamicBatchSprites(sprites.data(), 3), static_cast<int32_t>(c.kept));
        device.EndDynamicBatching(0);
        // One message is expected even in the last case, where two quads are left out.
        EXPECT_EQ(log.Texts(),
                  c.kept == 3 ? std::vector<std::string>{} : std::vector<std::string>{kDynamicFull});
        const NullDynamicVBO& chunks = device.GetNullDynamicVBO();
        ASSERT_EQ(chunks.GetCommittedVertices(), 4 * c.kept);
        ASSERT_EQ(chunks.GetCommittedIndices(), 6 * c.kept);
        EXPECT_EQ(std::vector<uint8_t>(chunks.GetVertices(), chunks.GetVertices() + expectedVertices.size()),
                  expectedVertices);
        EXPECT_EQ(std::vector<uint16_t>(chunks.GetIndices(), chunks.GetIndices() + 6 * c.kept),
                  expectedIndices);
    }
}

TEST(VertexTransform, RefusesLayoutsTheKernelsCannotRead)
{
    QuadMesh mesh;
    Matrix4x4f identity;
    identity.SetIdentity();
    float out[4 * 5];
    EXPECT_TRUE(TransformVertexRange(mesh.record, 0, 4, identity, kPosUV, out));
    // Starting at vertex 1, four vertices would end at 5, and the record has 4.
    EXPECT_FALSE(TransformVertexRange(mesh.record, 1, 4, identity, kPosUV, out)) << "past the data";
    EXPECT_FALSE(TransformVertexRange(mesh.record, 0, 4, identity, 0x8, out)) << "no position";
    // Mask 0xB adds bit 1, the normal, to position and texture coordinates; the mesh has no such
    // channel to read.
    EXPECT_FALSE(TransformVertexRange(mesh.record, 0, 4, identity, 0xB, out)) << "no normal channel";
    // Changes the shared mesh for good, so this case has to come last.
    mesh.record.channels[kShaderChannelTexCoord0].stream = 1;
    EXPECT_FALSE(TransformVertexRange(mesh.record, 0, 4, identity, kPosUV, out)) << "two streams";
}
