// Mesh buffers with their vertex array objects, and the dynamic buffer, on the OpenGL ES 3.0
// device: what a draw binds, what a mapping or a quad draw takes from the pool, which chunks
// are mapped, staged or uploaded, and the primitives counted.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/DynamicGLES3VBO.h"
#include "Runtime/GfxDevice/opengles30/GLES3VBO.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/GfxDevice/opengles30/VertexArrayGLES30.h"

namespace
{
// The layout has no padding: three floats take bytes 0 to 11, the colour bytes 12 to 15, so a
// vertex is 16 bytes. QuadRecord's offset of 12 and the tests that copy kQuad straight into a
// stream or chunk depend on this.
struct ColoredVertex
{
    float position[3];
    uint8_t color[4];
};

// A quad of positions and colours in one stream of the given mode.
VertexUploadRecord QuadRecord(const ColoredVertex (&vertices)[4])
{
    // Both channels name stream 0, and that stream's mask must list the same two channels, with
    // the size of ColoredVertex as stride.
    VertexUploadRecord record;
    record.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    record.channels[kShaderChannelColor] = ChannelInfo{0, 12, 2, 1};
    record.streams[0] = StreamInfo{(1u << kShaderChannelVertex) | (1u << kShaderChannelColor), 0, 0,
                                   sizeof(ColoredVertex), 0};
    // The record holds a pointer into the caller's array, not a copy, so the array must outlive
    // the upload.
    record.data = reinterpret_cast<const uint8_t*>(vertices);
    record.dataSize = sizeof(vertices);
    record.vertexCount = 4;
    return record;
}

// The corners run from 8 to 56 on both axes, leaving an 8 pixel border in the 64 pixel wide
// target. Each corner has its own colour, so a pixel tells which vertices were read.
constexpr ColoredVertex kQuad[4] = {{{8, 8, -1}, {255, 0, 0, 255}},
                                    {{56, 8, -1}, {0, 255, 0, 255}},
                                    {{56, 56, -1}, {0, 0, 255, 255}},
                                    {{8, 56, -1}, {255, 255, 0, 255}}};
// Both triangles share the diagonal from (8, 8) to (56, 56). Indices 0 1 2 cover the side with
// pixel (50, 14), and 0 2 3 the side with (14, 50), which lets a test see which indices were
// drawn.
constexpr uint16_t kTriangles[6] = {0, 1, 2, 0, 2, 3};
constexpr uint16_t kQuadIndices[4] = {0, 1, 2, 3};

class VertexBuffersGLES30 : public GLES30DeviceTest
{
protected:
    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
        // A skip in the base SetUp returns from the base function alone, so it has to be checked
        // here before the device is used.
        if (!IsSkipped())
            SetFlatDrawing();
    }

    // The stream mode is set before the first upload, so the vertices already go into a stream of
    // that mode. The last value of the index data is a mask of primitive types; 1 is the bit of
    // type 0, which the draws pass. The caller gives the mesh back through DeleteVBO.
    GLES3VBO* MakeQuad(uint8_t streamMode = kStreamModeStatic)
    {
        auto* vbo = static_cast<GLES3VBO*>(Device().CreateVBO());
        vbo->SetVertexStreamMode(0, streamMode);
        vbo->UpdateVertexData(QuadRecord(kQuad));
        vbo->UpdateIndexData(IndexBufferData{kTriangles, 6, 1});
        return vbo;
    }
};

TEST_F(VertexBuffersGLES30, EightChannelMapsGetVertexArraysAndTheNinthDrawsWithout)
{
    GLES3VBO* vbo = MakeQuad();
    // Each map differs in one fed input the draw does not have.
    const auto map = [](int input)
    {
        VertexChannelMap channels = PositionColorChannels();
        // Inputs 5 to 13 give nine different maps. The mesh has no texture coordinates, so they
        // differ as cache keys while the mesh data they draw stays the same.
        channels.Bind(kShaderChannelTexCoord0, 5 + input);
        return channels;
    };
    Calls().ResetCounts();
    Device().GetFrameStats().ResetFrameCounters();
    for (int input = 0; input < 9; ++input)
        vbo->DrawVBO(map(input), 0, 6, 0, 0, 4);
    // Nine draws but eight new vertex arrays: the ninth map finds the cache full and creates none.
    // The position has wrapped from 8 back to 0, and the ninth draw has not moved it.
    EXPECT_EQ(Calls().Count(kGLFunction_genVertexArrays), 8);
    EXPECT_EQ(Device().GetFrameStats().frame.drawCalls, 9);
    EXPECT_EQ(vbo->GetVertexArrays().GetPosition(), 0u);
    const struct
    {
        int input;
        bool direct;
    } cases[] = {{0, false}, {7, false}, {8, true}};
    // The first and eighth maps are still cached: they create nothing, set no attribute pointers
    // and make two bindVertexArray calls. The ninth stays uncached when repeated and sets its
    // pointers on every draw.
    for (const auto& c : cases)
    {
        Calls().ResetCounts();
        vbo->DrawVBO(map(c.input), 0, 6, 0, 0, 4);
        EXPECT_EQ(Calls().Count(kGLFunction_genVertexArrays), 0);
        EXPECT_EQ(Calls().Count(kGLFunction_bindVertexArray), c.direct ? 0 : 2) << c.input;
        EXPECT_EQ(Calls().Count(kGLFunction_glVertexAttribPointer) > 0, c.direct) << c.input;
    }
    Device().DeleteVBO(vbo);
}

TEST_F(VertexBuffersGLES30, NewIndicesInAnotherBufferReachAVertexArrayThatHeldTheOldOnes)
{
    GLES3VBO* vbo = MakeQuad();
    // This draw creates the vertex array while the old index buffer is current. The element buffer
    // binding is part of vertex array state, so later draws would read the old indices if that
    // binding were not renewed.
    vbo->DrawVBO(PositionColorChannels(), 0, 6, 0, 0, 4);
    const uint16_t lowerRight[3] = {0, 1, 2};
    const uint16_t upperLeft[3] = {0, 2, 3};
    const struct
    {
        const uint16_t* indices;
        bool lowerRightDrawn;
    } cases[] = {{lowerRight, true}, {upperLeft, false}};
    for (const auto& c : cases)
    {
        // The buffer drawn last is in flight: new indices go into another one.
        const DataBufferGLES30* before = vbo->GetIndexBuffer();
        vbo->UpdateIndexData(IndexBufferData{c.indices, 3, 1});
        EXPECT_NE(vbo->GetIndexBuffer(), before);
        // Clearing to opaque black lets the sum of red, green and blue show whether a triangle
        // covered a pixel, since the vertex colours leave no black inside the quad.
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        vbo->DrawVBO(PositionColorChannels(), 0, 3, 0, 0, 4);
        // With indices 0 1 2, pixel (50, 14) is coloured and (14, 50) stays black; with 0 2 3 it
        // is the other way round. Stale indices would fail one of the two cases.
        EXPECT_EQ(Pixel(50, 14)[3] == 255 && Pixel(50, 14)[0] + Pixel(50, 14)[1] + Pixel(50, 14)[2] > 0,
                  c.lowerRightDrawn);
        EXPECT_EQ(Pixel(14, 50)[0] + Pixel(14, 50)[1] + Pixel(14, 50)[2] > 0, !c.lowerRightDrawn);
    }
    Device().DeleteVBO(vbo);
}

TEST_F(VertexBuffersGLES30, TheNinthInsertReplacesTheFirstAndAClearStartsAgainAtEntryZero)
{
    VertexArrayCache cache;
    VertexAttributeLayout layout;
    layout.Describe(0, 0, 0, kAttributeFloat, 3, 12);
    GLuint first = 0;
    for (int i = 0; i < 9; ++i)
    {
        // The record is allocated here and handed to the cache, and the test does not delete it
        // afterwards.
        auto* record = VEXEL_NEW(VertexArrayRecord, kMemGfxDevice);
        CreateVertexArrayRecord(*record, layout);
        // The name is copied out because the ninth insert replaces this record, after which it
        // must not be read.
        if (i == 0)
            first = record->vertexArray;
        VertexChannelMap channels;
        channels.Bind(kShaderChannelVertex, 1 + i);
        cache.Insert(i, channels, record);
    }
    // Replacing an entry also deletes its GL vertex array. Nine inserts into eight entries leave
    // the position at 9 - 8 = 1.
    EXPECT_FALSE(GL().ext.isVertexArray(first));
    EXPECT_EQ(cache.GetPosition(), 1u);
    cache.Clear();
    auto* record = VEXEL_NEW(VertexArrayRecord, kMemGfxDevice);
    CreateVertexArrayRecord(*record, layout);
    cache.Insert(42, VertexChannelMap(), record);
    // The position was 1 before the clear as well, so the final 1 shows a restart: without the
    // reset this insert would have gone into entry 1 and left the position at 2.
    EXPECT_EQ(cache.GetRecord(0), record);
    EXPECT_EQ(cache.GetPosition(), 1u);
}

TEST_F(VertexBuffersGLES30, AVertexArrayBindsEachBufferOnceAndNormalizesBytesButThePosition)
{
    GLuint buffers[2] = {};
    GL().glGenBuffers(2, buffers);
    for (GLuint buffer : buffers)
    {
        GL().glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // The storage stays unfilled because the test reads back attribute state and draws
        // nothing.
        GL().glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    }
    // With both attributes in the first buffer there is one bind and one unbind, 2 in all; with
    // two buffers there are two binds and one unbind, 3 in all.
    const struct
    {
        GLuint second;
        int binds;
    } cases[] = {{buffers[0], 2}, {buffers[1], 3}};
    for (const auto& c : cases)
    {
        VertexAttributeLayout layout;
        layout.Describe(0, buffers[0], 0, kAttributeByte, 4, 16);
        layout.Describe(2, c.second, 4, kAttributeUnsignedByte, 4, 16);
        VertexArrayRecord record;
        Calls().ResetCounts();
        CreateVertexArrayRecord(record, layout);
        // Each run of one buffer is bound once, then the array buffer is unbound.
        EXPECT_EQ(Calls().Count(kGLFunction_glBindBuffer), c.binds);
        // Attribute queries answer for the vertex array that is bound, so it is bound before they
        // are made. The starting values of -1 match neither GL_FALSE nor GL_TRUE, so a query that
        // wrote nothing would fail the test.
        GL().ext.bindVertexArray(record.vertexArray);
        GLint normalized[2] = {-1, -1};
        GL().glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized[0]);
        GL().glGetVertexAttribiv(2, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized[1]);
        // Attribute 0 is the position and keeps its byte values as they are; attribute 2 has them
        // scaled to the unit range.
        EXPECT_EQ(normalized[0], GL_FALSE);
        EXPECT_EQ(normalized[1], GL_TRUE);
        GL().ext.bindVertexArray(0);
        GL().ext.deleteVertexArrays(1, &record.vertexArray);
    }
    GL().glDeleteBuffers(2, buffers);
}

// While it lives, the driver's glMapBufferRange answers null.
struct ScopedRefusedMapping
{
    // The driver's entry is swapped in the shared function table and put back by the destructor.
    // There is a single static slot for the saved pointer, so two instances must not be alive at
    // once: the second would save the refusing function as the driver's.
    ScopedRefusedMapping()
    {
        s_Driver = GetDriverGLFunctions().ext.mapBufferRange;
        GetDriverGLFunctions().ext.mapBufferRange = [](GLenum, GLintptr, GLsizeiptr, GLbitfield) -> void*
        { return nullptr; };
    }
    ~ScopedRefusedMapping() { GetDriverGLFunctions().ext.mapBufferRange = s_Driver; }
    static inline PFNGLMAPBUFFERRANGEPROC s_Driver = nullptr;
};

TEST_F(VertexBuffersGLES30, MappingAStreamInFlightMovesToTheNextRingSlotAndARefusedMapFails)
{
    GLES3VBO* vbo = MakeQuad(kStreamModeDynamic);
    VertexStreamMapping mapping;
    // No draw has used the buffer yet, so the first mapping stays in slot 0. The draw after the
    // unmap puts that buffer in flight, and the next mapping has to take slot 1 instead of waiting
    // or overwriting.
    ASSERT_TRUE(vbo->MapVertexStream(mapping, 0));
    EXPECT_EQ(vbo->GetRingSlot(0), 0);
    vbo->UnmapVertexStream(0);
    vbo->DrawVBO(PositionColorChannels(), 0, 6, 0, 0, 4);
    ASSERT_TRUE(vbo->MapVertexStream(mapping, 0));
    EXPECT_EQ(vbo->GetRingSlot(0), 1);
    EXPECT_NE(vbo->GetStreamBuffer(0, 1), nullptr);
    EXPECT_EQ(vbo->GetStreamBuffer(0, 1)->GetKind(), kDataBufferDynamicVertex);
    EXPECT_EQ(mapping.vertexCount, 4u);
    // Slot 1 is a different buffer from the one uploaded to, so all four vertices are written
    // before the unmap.
    std::memcpy(mapping.data, kQuad, sizeof(kQuad));
    vbo->UnmapVertexStream(0);
    {
        ScopedRefusedMapping refused;
        // After a refusal the stream must not count as mapped, and no unmap follows.
        EXPECT_FALSE(vbo->MapVertexStream(mapping, 0));
        EXPECT_FALSE(vbo->IsVertexStreamMapped(0));
    }
    Device().DeleteVBO(vbo);
}

// A dynamic mesh uploaded again and drawn every frame, at the same size and then smaller:
// once each stream's ring holds its buffers, the uploads and draws ask for no memory, and the
// new vertices are what the pixels show.
TEST_F(VertexBuffersGLES30, AMeshUploadedInPlaceEachFrameAllocatesNothingOnceItsRingIsFull)
{
    GLES3VBO* vbo = MakeQuad(kStreamModeDynamic);
    vbo->SetIndicesDynamic(true);
    // One frame uploads vertices and indices, draws, and then advances the pool, so that buffers
    // in flight can become free for later frames.
    const auto frame = [&](const ColoredVertex(&vertices)[4], uint32_t indices)
    {
        VertexUploadRecord record = QuadRecord(vertices);
        vbo->UpdateVertexData(record);
        vbo->UpdateIndexData(IndexBufferData{kTriangles, static_cast<int32_t>(indices), 1});
        vbo->DrawVBO(PositionColorChannels(), 0, indices, 0, 0, 4);
        GetDataBufferPool().AdvanceFrame();
    };
    // Six frames of warm-up let the rings and the pool make their buffers before the allocation
    // count is taken.
    for (int i = 0; i < 6; ++i)
        frame(kQuad, 6);
    ColoredVertex green[4];
    std::memcpy(green, kQuad, sizeof(kQuad));
    // Only the colours change: the upload keeps its size, and the pixels can tell new vertices
    // from old.
    for (ColoredVertex& vertex : green)
        vertex.color[0] = 0, vertex.color[1] = 255, vertex.color[2] = 0;
    const uint64_t before = GetLabelledAllocationCount();
    for (int i = 0; i < 6; ++i)
        frame(kQuad, 6);
    // The second run uploads three indices instead of six, so a smaller upload must also reuse
    // what is there.
    for (int i = 0; i < 6; ++i)
        frame(green, 3);
    EXPECT_EQ(GetLabelledAllocationCount(), before);
    Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    vbo->DrawVBO(PositionColorChannels(), 0, 6, 0, 0, 4);
    // Pixel (50, 14) lies in triangle 0 1 2. With the old colours it would be about an eighth red
    // and three quarters green, so red 0 and green 255 show that the new vertices arrived.
    EXPECT_EQ(Pixel(50, 14)[0], 0);
    EXPECT_EQ(Pixel(50, 14)[1], 255);
    Device().DeleteVBO(vbo);
}

TEST_F(VertexBuffersGLES30, QuadsAreExpandedIntoABufferBorrowedForTheDraw)
{
    auto* vbo = static_cast<GLES3VBO*>(Device().CreateVBO());
    vbo->UpdateVertexData(QuadRecord(kQuad));
    vbo->UpdateIndexData(IndexBufferData{kQuadIndices, 4, 1u << kPrimitiveQuads});
    DataBufferPool& pool = GetDataBufferPool();
    // Buffers of earlier draws leave their frames first.
    pool.AdvanceFrame();
    pool.AdvanceFrame();
    // Both counts are taken after the pool has settled, so later differences come from this one
    // draw.
    const size_t inUse = pool.GetInUseCount();
    const size_t freeIndexBuffers = pool.GetFreeCount(kDataBufferDynamicIndex);
    ScopedDrawCapture capture;
    vbo->DrawVBO(PositionColorChannels(), 0, 4, kPrimitiveQuads, 0, 4);
    EXPECT_EQ(ScopedDrawCapture::Captured().mode, static_cast<GLenum>(GL_TRIANGLES));
    // GL ES has no quad primitive: the four indices of one quad become two triangles, 6 indices.
    // The capture does not suppress the draw, as the pixel checks below need its result.
    EXPECT_EQ(ScopedDrawCapture::Captured().count, 6);
    EXPECT_EQ(pool.GetInUseCount(), inUse + 1);
    // The borrowed buffer is a dynamic index buffer, free again once its frames have passed.
    pool.AdvanceFrame();
    pool.AdvanceFrame();
    EXPECT_EQ(pool.GetInUseCount(), inUse);
    // The free count rises by one because the borrowed buffer was not among the free ones counted
    // before; had it been taken from them, the count would only return to its old value.
    EXPECT_EQ(pool.GetFreeCount(kDataBufferDynamicIndex), freeIndexBuffers + 1);
    EXPECT_EQ(Pixel(32, 32)[3], 255);
    EXPECT_NE(Pixel(32, 32), (std::array<uint8_t, 4>{0, 0, 0, 0}));
    Device().DeleteVBO(vbo);
}

TEST_F(VertexBuffersGLES30, AfterAReloadEveryMeshDrawsTheSamePixelsFromItsCopies)
{
    GLES3VBO* vbo = MakeQuad();
    const auto draw = [&]
    {
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        vbo->DrawVBO(PositionColorChannels(), 0, 6, 0, 0, 4);
        return Pixels();
    };
    const auto before = draw();
    // The index picks the alpha byte of pixel (32, 32) in rows of 64 RGBA pixels: (32 * 64 + 32) *
    // 4 + 3 = 8323.
    EXPECT_EQ(before[(32 * 64 + 32) * 4 + 3], 255);
    Calls().ResetCounts();
    Device().ReloadResources();
    // The reload is expected to drop the old buffer names without deleting them, and to have an
    // index buffer in place before the next draw.
    EXPECT_EQ(Calls().Count(kGLFunction_glDeleteBuffers), 0);
    EXPECT_NE(vbo->GetIndexBuffer(), nullptr);
    // The drawing state from SetUp is set again after the reload; the comparison needs the same
    // state for both draws.
    SetFlatDrawing();
    EXPECT_EQ(draw(), before);
    Device().DeleteVBO(vbo);
}

class DynamicBufferGLES30 : public VertexBuffersGLES30
{
protected:
    DynamicGLES3VBO& Dynamic() { return Device30().GetDynamicGLES3VBO(); }
};

TEST_F(DynamicBufferGLES30, ChunksAboveNineHundredSixtyBytesAreMappedWhereTheDriverMapsWell)
{
    // Colour only: four bytes a vertex.
    const struct
    {
        bool mapping;
        uint32_t vertices;
        bool mapped;
        bool uploaded;
    } cases[] = {{true, 240, false, false},
                 {true, 241, true, true},
                 {false, 250, false, false},
                 {false, 256, false, true},
                 {false, 1000, false, true}};
    for (const auto& c : cases)
    {
        GetGraphicsCaps().gles.mapBuffersForVertexWrites = c.mapping;
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(Dynamic().AcquireChunk(1u << kShaderChannelColor, c.vertices, 0, kDrawTriangleStrip,
                                           &vertices, &indices));
        EXPECT_EQ(Dynamic().IsVertexBufferMapped(), c.mapped) << c.vertices;
        // The caller writes through the same pointer whether it leads to a mapped buffer or to
        // staging memory; CommitChunk deals with the difference.
        std::memset(vertices, 0xFF, size_t(c.vertices) * 4);
        Dynamic().CommitChunk(c.vertices, 0);
        const DataBufferGLES30* buffer = Dynamic().GetVertexBuffer();
        // A null vertex buffer after the commit means that the chunk was small enough to stay out
        // of a buffer.
        EXPECT_EQ(buffer != nullptr, c.uploaded) << c.vertices;
        if (buffer != nullptr)
        {
            EXPECT_EQ(buffer->GetKind(), kDataBufferDynamicVertex);
        }
        Dynamic().AcquireChunk(0, 0, 0, kDrawTriangleStrip, &vertices, &indices);
    }
}

TEST_F(DynamicBufferGLES30, PointsLinesAndStripsCountTheirPrimitives)
{
    const struct
    {
        DynamicVBORenderMode mode;
        uint32_t indices;
        int32_t primitives;
    } cases[] = {{kDrawIndexedPoints, 7, 7},
                 {kDrawIndexedLines, 8, 4},
                 {kDrawIndexedTriangleStrip, 6, 4},
                 {kDrawIndexedTriangleStrip, 2, 0},
                 {kDrawIndexedTriangles, 9, 3}};
    for (const auto& c : cases)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(
            Dynamic().AcquireChunk(1u << kShaderChannelVertex, 8, c.indices, c.mode, &vertices, &indices));
        auto* positions = static_cast<float*>(vertices);
        // The values only have to be valid floats, since the test looks at counters and not at
        // pixels.
        for (int v = 0; v < 8 * 3; ++v)
            positions[v] = float(v % 5) * 8.0f - (v % 3 == 2 ? 9.0f : 0.0f);
        auto* list = static_cast<uint16_t*>(indices);
        for (uint32_t i = 0; i < c.indices; ++i)
            list[i] = static_cast<uint16_t>(i % 8);
        Dynamic().CommitChunk(8, c.indices);
        Device().GetFrameStats().ResetFrameCounters();
        VertexChannelMap channels;
        channels.Bind(kShaderChannelVertex, 1);
        Dynamic().DrawLastChunk(channels);
        EXPECT_EQ(Device().GetFrameStats().frame.primitives, c.primitives) << c.mode << " " << c.indices;
        // The strip of two indices counts no primitive but is still one draw call.
        EXPECT_EQ(Device().GetFrameStats().frame.drawCalls, 1);
    }
}

TEST_F(DynamicBufferGLES30, ARefusedMappingFailsTheChunk)
{
    ScopedRefusedMapping refused;
    void* vertices = nullptr;
    void* indices = nullptr;
    // A thousand positions of 12 bytes make 12000 bytes, far above the 960 that are staged, so the
    // chunk asks for a mapping. On failure the caller gets no pointer and no buffer remains, and
    // there is nothing to commit.
    EXPECT_FALSE(
        Dynamic().AcquireChunk(1u << kShaderChannelVertex, 1000, 0, kDrawTriangleStrip, &vertices, &indices));
    EXPECT_EQ(vertices, nullptr);
    EXPECT_EQ(Dynamic().GetVertexBuffer(), nullptr);
}

TEST_F(DynamicBufferGLES30, AQuadChunkDrawsThroughItsIndexListAndColoursThePixels)
{
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    // No indices are asked for: a quad chunk is drawn with an index list supplied by the device, 6
    // indices for these 4 vertices. The mask of position and colour gives the 16 byte layout of
    // ColoredVertex, so kQuad can be copied as it is.
    ASSERT_TRUE(Dynamic().AcquireChunk(mask, 4, 0, kDrawQuads, &vertices, &indices));
    std::memcpy(vertices, kQuad, sizeof(kQuad));
    Dynamic().CommitChunk(4, 0);
    ScopedDrawCapture capture;
    Dynamic().DrawLastChunk(PositionColorChannels());
    EXPECT_EQ(ScopedDrawCapture::Captured().count, 6);
    // Next to the red corner.
    const std::array<uint8_t, 4> corner = Pixel(9, 9);
    // The pixel centre (9.5, 9.5) is 1.5 of 48 pixels along the diagonal from red to blue, so red
    // is about 247 and blue about 8.
    EXPECT_GT(corner[0], 230);
    EXPECT_LT(corner[2], 20);
}
} // namespace
