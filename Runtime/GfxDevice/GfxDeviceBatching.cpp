// The device base's static and dynamic batching slots. One static and one dynamic batch can
// be open at a time, each strictly inside one draw. Main thread.

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/IndexCopy.h"
#include "Runtime/GfxDevice/QuadIndices.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/VertexTransform.h"

namespace
{
constexpr size_t kStaticIndexBufferBytes = 0x18000;
static_assert(kStaticIndexBufferBytes / sizeof(uint16_t) == GfxDevice::kStaticBatchIndexLimit);

DynamicVBORenderMode RenderModeForTopology(int32_t topology)
{
    switch (topology)
    {
    case kPrimitiveTriangleStrip:
        return kDrawIndexedTriangleStrip;
    case kPrimitiveQuads:
        return kDrawQuadsAsIndexedTriangles;
    case kPrimitiveLines:
        return kDrawIndexedLines;
    case kPrimitivePoints:
        return kDrawIndexedPoints;
    default:
        // Triangles, and line strips, which no chunk mode draws: their indices go unchanged.
        return kDrawIndexedTriangles;
    }
}

// The indices an append writes: the joins before a strip that follows another (the last
// index written, then the first new one) and the pad after a strip of odd length, which
// keeps the next strip's winding.
uint32_t StripIndexCount(uint32_t indexCount, bool joined)
{
    if (indexCount == 0)
        return 0;
    return indexCount + (joined ? 2 : 0) + (indexCount & 1);
}

// Appends `count` indices plus `offset`, with the strip joins and pad when `strip`; returns
// the new end.
uint16_t* AppendIndices(uint16_t* out, const uint16_t* source, uint32_t count, int32_t offset, bool strip,
                        bool joined)
{
    if (count == 0)
        return out;
    if (strip && joined)
    {
        out[0] = out[-1];
        out[1] = static_cast<uint16_t>(source[0] + offset);
        out += 2;
    }
    CopyIndicesWithOffset(out, source, count, offset);
    out += count;
    if (strip && (count & 1) != 0)
    {
        out[0] = out[-1];
        ++out;
    }
    return out;
}
} // namespace

struct GfxDevice::BatchingState
{
    // Static batch.
    uint16_t* staticIndices = nullptr;
    VertexChannelMap staticChannels;
    int32_t staticTopology = 0;
    uint32_t staticIndexCount = 0;
    uint32_t staticVertexTotal = 0;
    int32_t staticDraws = 0;
    uint32_t staticFirstVertex = 0;
    uint32_t staticEndVertex = 0;
    int64_t staticStart = 0;
    bool staticOpen = false;
    bool staticOverflowLogged = false;

    // Dynamic batch.
    VertexChannelMap dynamicChannels;
    uint32_t dynamicMask = 0;
    uint32_t maxVertices = 0;
    uint32_t indexCapacity = 0;
    int32_t dynamicTopology = 0;
    uint32_t stride = 0;
    uint8_t* vertexWrite = nullptr;
    uint16_t* indexWrite = nullptr;
    // For sprites: the routine of dynamicMask, null when sprites cannot fill the mask.
    TransformSpriteVerticesFunc spriteRoutine = nullptr;
    uint32_t verticesWritten = 0;
    uint32_t indicesWritten = 0;
    int32_t dynamicDraws = 0;
    int64_t dynamicStart = 0;
    bool dynamicOpen = false;
    bool dynamicOverflowLogged = false;
};

GfxDevice::BatchingState& GfxDevice::Batching()
{
    if (m_Batching == nullptr)
        m_Batching = VEXEL_NEW(BatchingState, kMemBatchedGeometry);
    return *m_Batching;
}

void GfxDevice::ReleaseBatching()
{
    if (m_Batching == nullptr)
        return;
    VEXEL_FREE(kMemBatchedGeometry, m_Batching->staticIndices);
    VEXEL_DELETE(m_Batching, kMemBatchedGeometry);
    m_Batching = nullptr;
}

const uint16_t* GfxDevice::GetStaticBatchIndices() const
{
    return m_Batching != nullptr ? m_Batching->staticIndices : nullptr;
}

bool GfxDevice::BeginStaticBatching(const VertexChannelMap& channels, int32_t topology)
{
    BatchingState& state = Batching();
    if (state.staticIndices == nullptr)
        state.staticIndices =
            static_cast<uint16_t*>(VEXEL_MALLOC_ALIGNED(kMemBatchedGeometry, kStaticIndexBufferBytes, 32));
    state.staticStart = GetStatsTicks();
    state.staticChannels = channels;
    state.staticIndexCount = 0;
    state.staticVertexTotal = 0;
    state.staticDraws = 0;
    state.staticTopology = topology;
    state.staticFirstVertex = std::numeric_limits<uint32_t>::max();
    state.staticEndVertex = 0;
    state.staticOpen = true;
    return true;
}

int32_t GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indexData,
                                   uint32_t firstIndexByte, uint32_t indexCount)
{
    BatchingState& state = Batching();
    if (!state.staticOpen)
        return 0;
    const bool strip = state.staticTopology == kPrimitiveTriangleStrip;
    const bool joined = strip && state.staticIndexCount > 0;
    const uint32_t appended = strip ? StripIndexCount(indexCount, joined) : indexCount;
    if (uint64_t(state.staticIndexCount) + appended > kStaticBatchIndexLimit)
    {
        if (!state.staticOverflowLogged)
            ErrorString("Static batch is full: 49152 indices; a mesh was left out of the batch");
        state.staticOverflowLogged = true;
        return state.staticDraws;
    }
    state.staticVertexTotal += vertexCount;
    state.staticFirstVertex = std::min(state.staticFirstVertex, firstVertex);
    state.staticEndVertex = std::max(state.staticEndVertex, firstVertex + vertexCount);
    const uint16_t* source =
        reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indexData) + firstIndexByte);
    uint16_t* end =
        AppendIndices(state.staticIndices + state.staticIndexCount, source, indexCount, 0, strip, joined);
    state.staticIndexCount = static_cast<uint32_t>(end - state.staticIndices);
    return ++state.staticDraws;
}

void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int32_t transformType)
{
    BatchingState& state = Batching();
    if (!state.staticOpen)
        return;
    SetWorldMatrixAndType(matrix, transformType);
    vbo.DrawCustomIndexed(state.staticChannels, state.staticIndices, state.staticIndexCount,
                          state.staticTopology, state.staticFirstVertex, state.staticEndVertex,
                          state.staticVertexTotal);
    m_Stats.AddBatch(state.staticTopology, static_cast<int32_t>(state.staticIndexCount),
                     static_cast<int32_t>(state.staticVertexTotal), state.staticDraws,
                     GetStatsTicks() - state.staticStart);
    state.staticOpen = false;
}

bool GfxDevice::BeginDynamicBatching(const VertexChannelMap& channels, uint32_t channelMask,
                                     uint32_t maxVertices, uint32_t maxIndices, int32_t topology)
{
    BatchingState& state = Batching();
    state.dynamicStart = GetStatsTicks();
    state.dynamicChannels = channels;
    state.dynamicMask = channelMask;
    state.maxVertices = maxVertices;
    state.indexCapacity = topology == kPrimitiveQuads ? maxIndices / 4 * 6 : maxIndices;
    state.verticesWritten = 0;
    state.indicesWritten = 0;
    state.dynamicDraws = 0;
    state.dynamicTopology = topology;
    state.stride = static_cast<uint32_t>(GetVertexStride(channelMask));
    state.spriteRoutine = SpriteVertexRoutineForChannels(channelMask);
    void* vertices = nullptr;
    void* indices = nullptr;
    state.dynamicOpen = GetDynamicVBO().AcquireChunk(channelMask, maxVertices, state.indexCapacity,
                                                     RenderModeForTopology(topology), &vertices, &indices);
    state.vertexWrite = static_cast<uint8_t*>(vertices);
    state.indexWrite = static_cast<uint16_t*>(indices);
    return state.dynamicOpen;
}

bool GfxDevice::DynamicBatchFits(uint32_t vertexCount, uint32_t indexCount)
{
    BatchingState& state = *m_Batching;
    if (uint64_t(state.verticesWritten) + vertexCount <= state.maxVertices &&
        uint64_t(state.indicesWritten) + indexCount <= state.indexCapacity)
        return true;
    if (!state.dynamicOverflowLogged)
        ErrorString("Dynamic batch is full: a mesh was left out of the batch");
    state.dynamicOverflowLogged = true;
    return false;
}

int32_t GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexUploadRecord& vertices,
                                    uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indexData,
                                    uint32_t firstIndexByte, uint32_t indexCount)
{
    BatchingState& state = Batching();
    if (!state.dynamicOpen)
        return 0;
    const bool quads = state.dynamicTopology == kPrimitiveQuads;
    const bool strip = state.dynamicTopology == kPrimitiveTriangleStrip;
    const bool joined = strip && state.verticesWritten > 0;
    const uint32_t appended = quads   ? indexCount / 4 * 6
                              : strip ? StripIndexCount(indexCount, joined)
                                      : indexCount;
    if (!DynamicBatchFits(vertexCount, appended))
        return state.dynamicDraws;
    if (!TransformVertexRange(vertices, firstVertex, vertexCount, matrix, state.dynamicMask,
                              state.vertexWrite))
    {
        ErrorString("Dynamic batching: the mesh's vertex layout cannot be batched; the mesh was left out");
        return state.dynamicDraws;
    }
    const uint16_t* source =
        reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indexData) + firstIndexByte);
    const int32_t offset = static_cast<int32_t>(state.verticesWritten) - static_cast<int32_t>(firstVertex);
    uint16_t* end;
    if (quads)
    {
        // Converted in place, then offset in place: no temporary array.
        const uint32_t quadCount = indexCount / 4;
        ConvertQuadIndicesToTriangles(state.indexWrite, static_cast<int32_t>(quadCount * 12), source,
                                      static_cast<int32_t>(quadCount));
        CopyIndicesWithOffset(state.indexWrite, state.indexWrite, appended, offset);
        end = state.indexWrite + appended;
    }
    else
        end = AppendIndices(state.indexWrite, source, indexCount, offset, strip, joined);
    state.indicesWritten += static_cast<uint32_t>(end - state.indexWrite);
    state.indexWrite = end;
    state.vertexWrite += size_t(vertexCount) * state.stride;
    state.verticesWritten += vertexCount;
    return ++state.dynamicDraws;
}

int32_t GfxDevice::DynamicBatchSprite(const Matrix4x4f& matrix, const SpriteVertex* vertices,
                                      uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                      ColorRGBA32 color)
{
    BatchingState& state = Batching();
    if (!state.dynamicOpen || !DynamicBatchFits(vertexCount, indexCount))
        return state.dynamicDraws;
    if (state.spriteRoutine == nullptr)
    {
        ErrorString("Dynamic batching: sprites need position, colour and texture coordinates; the sprite was "
                    "left out");
        return state.dynamicDraws;
    }
    if (vertexCount != 0)
        state.spriteRoutine(vertices, vertices + vertexCount, matrix, state.vertexWrite, color.rgba);
    CopyIndicesWithOffset(state.indexWrite, indices, indexCount, static_cast<int32_t>(state.verticesWritten));
    state.indexWrite += indexCount;
    state.indicesWritten += indexCount;
    state.vertexWrite += size_t(vertexCount) * state.stride;
    state.verticesWritten += vertexCount;
    return ++state.dynamicDraws;
}

void GfxDevice::EndDynamicBatching(int32_t transformType)
{
    BatchingState& state = Batching();
    if (!state.dynamicOpen)
        return;
    DynamicVBO& buffer = GetDynamicVBO();
    buffer.CommitChunk(state.verticesWritten, state.indicesWritten);
    Matrix4x4f identity;
    identity.SetIdentity();
    SetWorldMatrixAndType(identity, transformType);
    buffer.DrawLastChunk(state.dynamicChannels);
    // The chunk holds quads as triangles already, six indices for each.
    const int32_t drawnTopology =
        state.dynamicTopology == kPrimitiveQuads ? kPrimitiveTriangles : state.dynamicTopology;
    m_Stats.AddBatch(drawnTopology, static_cast<int32_t>(state.indicesWritten),
                     static_cast<int32_t>(state.verticesWritten), state.dynamicDraws,
                     GetStatsTicks() - state.dynamicStart);
    state.dynamicOpen = false;
}

void GfxDevice::AddBatchingStats(int32_t batchedTriangles, int32_t batchedVertices, int32_t batchedCalls)
{
    m_Stats.frame.batches += 1;
    m_Stats.frame.batchedDrawCalls += batchedCalls;
    m_Stats.frame.batchedTriangles += batchedTriangles;
    m_Stats.frame.batchedVertices += batchedVertices;
}
