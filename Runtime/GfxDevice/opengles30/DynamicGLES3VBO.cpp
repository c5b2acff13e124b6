/*
 * Streams short-lived geometry one chunk at a time: AcquireChunk lends memory to write into,
 * CommitChunk closes the writes, DrawLastChunk draws and then ends the chunk. Vertices and indices
 * each go either straight into a mapped pool buffer or into staging memory, which the commit
 * uploads if it holds enough bytes. A null m_VertexBuffer or m_IndexBuffer at the draw therefore
 * means that the data is read from staging. EndChunk returns the buffers to the pool and resets
 * the state, and every path finishes there.
 */
#include "Runtime/GfxDevice/opengles30/DynamicGLES3VBO.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GLES/DrawCallsGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/QuadIndexList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/VertexArrayGLES30.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// RoundUp(100) gives 128 and RoundUp(0) gives 0. Rounded sizes repeat more often from chunk to
// chunk, which helps the pool find a match.
constexpr size_t kChunkGranularity = 64;
// Invalidation discards the buffer's old contents, and with explicit flushing only the range
// passed to FlushRange is sure to reach GL, so the flush must come before the unmap.
constexpr GLbitfield kMapForChunk =
    GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT;

size_t RoundUp(size_t bytes)
{
    return (bytes + kChunkGranularity - 1) / kChunkGranularity * kChunkGranularity;
}

bool MapsChunks()
{
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    return gles.mapBuffersForVertexWrites && !gles.avoidMappedDynamicBuffers;
}

// A pooled buffer of `bytes` mapped for this chunk's writes; null (and nothing held) when the
// driver refuses.
DataBufferGLES30* AcquireMapped(size_t bytes, int32_t kind, void** out)
{
    DataBufferPool& pool = GetDataBufferPool();
    DataBufferGLES30* buffer = pool.Acquire(static_cast<int32_t>(bytes), kind);
    // A new buffer has no storage yet; a recycled one may be larger than asked, and only its first
    // bytes are mapped.
    buffer->EnsureSize(static_cast<int32_t>(bytes));
    *out = buffer->MapRange(0, static_cast<int32_t>(bytes), kMapForChunk);
    if (*out != nullptr)
        return buffer;
    // The buffer came out of flight and no draw used it, so it goes straight back to the free
    // list.
    pool.Release(buffer);
    return nullptr;
}

// Ends a mapped chunk's writes, or uploads the staged bytes when there are enough of them.
DataBufferGLES30* FinishWrites(DataBufferGLES30* mapped, size_t bytes, const void* staged, int32_t kind)
{
    // Covers up to 63 bytes past the committed data; the mapping and the staging were sized with
    // the same rounding, so the range stays inside them.
    const size_t rounded = RoundUp(bytes);
    if (mapped != nullptr)
    {
        mapped->FlushRange(0, static_cast<int32_t>(rounded));
        mapped->Unmap();
        return mapped;
    }
    // Too few bytes to be worth a buffer: null makes the draw read them from staging.
    if (bytes < DynamicGLES3VBO::kUploadThreshold)
        return nullptr;
    DataBufferGLES30* buffer = GetDataBufferPool().Acquire(static_cast<int32_t>(rounded), kind);
    // On a new buffer this is one whole-size Specify; a recycled one has only its first bytes
    // overwritten.
    buffer->Update(0, static_cast<int32_t>(rounded), staged);
    return buffer;
}
} // namespace

DynamicGLES3VBO::~DynamicGLES3VBO()
{
    EndChunk();
}

bool DynamicGLES3VBO::AcquireChunk(uint32_t channelMask, uint32_t vertexCapacity, uint32_t indexCapacity,
                                   DynamicVBORenderMode renderMode, void** outVertices, void** outIndices)
{
    *outVertices = nullptr;
    *outIndices = nullptr;
    // Ends a chunk that was never drawn, so its buffers are unmapped and returned before the
    // members are reused.
    EndChunk();
    if (renderMode != kDrawTriangleStrip && vertexCapacity > kMaxIndexedVertices)
        return false;
    m_ChunkStride = static_cast<uint32_t>(GetVertexStride(channelMask));
    m_ChunkChannels = channelMask;
    m_RenderMode = renderMode;
    m_VertexCapacity = vertexCapacity;
    // A capacity of 0 switches off the index handling here and in CommitChunk for modes that take
    // no indices.
    m_IndexCapacity = DynamicModeTakesIndicesGLES(renderMode) ? indexCapacity : 0;
    const bool mapped = MapsChunks();

    // Widened first, so the product is not cut to 32 bits where size_t is 64-bit.
    const size_t vertexBytes = size_t(vertexCapacity) * m_ChunkStride;
    if (mapped && vertexBytes > kMappedChunkThreshold)
    {
        m_VertexBuffer = AcquireMapped(RoundUp(vertexBytes), kDataBufferDynamicVertex, outVertices);
        m_VerticesMapped = m_VertexBuffer != nullptr;
    }
    else
    {
        // Never smaller than the largest chunk a mapping device stages, so that the staging
        // grows once rather than at each larger batch.
        m_VertexStaging.resize_uninitialized(
            std::max<size_t>({m_VertexStaging.size(), RoundUp(vertexBytes), RoundUp(kMappedChunkThreshold)}));
        *outVertices = m_VertexStaging.data();
    }
    const size_t indexBytes = size_t(m_IndexCapacity) * sizeof(uint16_t);
    if (mapped && indexBytes > kMappedChunkThreshold && *outVertices != nullptr)
    {
        m_IndexBuffer = AcquireMapped(RoundUp(indexBytes), kDataBufferDynamicIndex, outIndices);
        m_IndicesMapped = m_IndexBuffer != nullptr;
    }
    else if (m_IndexCapacity != 0)
    {
        // The staging is counted in 16-bit indices, hence the halved byte sizes.
        m_IndexStaging.resize_uninitialized(std::max<size_t>(
            {m_IndexStaging.size(), RoundUp(indexBytes) / 2, RoundUp(kMappedChunkThreshold) / 2}));
        *outIndices = m_IndexStaging.data();
    }
    // A refused mapping fails the whole chunk rather than falling back to staging. If the vertices
    // were mapped and the indices refused, EndChunk unmaps the vertices, so the pointers must be
    // nulled afterwards.
    if (*outVertices == nullptr || (m_IndexCapacity != 0 && *outIndices == nullptr))
    {
        EndChunk();
        *outVertices = nullptr;
        *outIndices = nullptr;
        return false;
    }
    m_ChunkLent = true;
    return true;
}

void DynamicGLES3VBO::CommitChunk(uint32_t vertexCount, uint32_t indexCount)
{
    CommitCounts(vertexCount, indexCount);
    m_VertexBuffer =
        FinishWrites(m_VerticesMapped ? m_VertexBuffer : nullptr, size_t(m_CommittedVertices) * m_ChunkStride,
                     m_VertexStaging.data(), kDataBufferDynamicVertex);
    // FinishWrites has already unmapped the buffer; a flag left set would make EndChunk unmap it
    // again.
    m_VerticesMapped = false;
    if (m_IndexCapacity != 0)
        m_IndexBuffer = FinishWrites(m_IndicesMapped ? m_IndexBuffer : nullptr,
                                     size_t(m_CommittedIndices) * sizeof(uint16_t), m_IndexStaging.data(),
                                     kDataBufferDynamicIndex);
    m_IndicesMapped = false;
    if (IsCommittedChunkEmpty())
        EndChunk();
}

DataBufferGLES30* DynamicGLES3VBO::MakeQuadIndices(uint32_t vertexCount)
{
    const uint32_t quads = vertexCount / 4;
    // Two triangles per quad: 10 vertices make 2 whole quads, 12 indices and 24 bytes; the 2
    // vertices left over are not drawn.
    const auto bytes = static_cast<int32_t>(quads * 6 * sizeof(uint16_t));
    if (m_QuadIndexBuffer != nullptr && m_QuadIndexBuffer->IsSpecified() &&
        m_QuadIndexBuffer->GetSize() >= bytes)
        return m_QuadIndexBuffer;
    dynamic_array<uint16_t> indices(size_t(quads) * 6, kMemTempAlloc);
    WriteQuadIndexList(indices.data(), quads);
    DataBufferPool& pool = GetDataBufferPool();
    if (m_QuadIndexBuffer != nullptr && m_QuadIndexBuffer->IsInFlight())
    {
        pool.Release(m_QuadIndexBuffer);
        m_QuadIndexBuffer = nullptr;
    }
    if (m_QuadIndexBuffer == nullptr)
        m_QuadIndexBuffer = pool.Acquire(bytes, kDataBufferStaticIndex);
    m_QuadIndexBuffer->Specify(bytes, indices.data());
    return m_QuadIndexBuffer;
}

void DynamicGLES3VBO::DrawLastChunk(const VertexChannelMap& channels)
{
    // EndChunk zeroes the channels, so an empty commit or a second draw stops here.
    if (m_ChunkChannels == 0)
        return;
    const GLFunctions& gl = GL();
    const uint8_t* vertexBase = m_VertexBuffer == nullptr ? m_VertexStaging.data() : nullptr;
    VertexChannelSourceGLES30 sources[kVertexChannelCount];
    // Channels lie one after another in ascending order: with channels 0 and 2 present, channel 2
    // starts right after channel 0's bytes. The writer of the chunk must use the same layout.
    int32_t offset = 0;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if ((m_ChunkChannels & (1u << channel)) == 0)
            continue;
        VertexChannelSourceGLES30& source = sources[channel];
        source.present = true;
        source.buffer = m_VertexBuffer != nullptr ? m_VertexBuffer->GetBuffer() : 0;
        source.offset = offset;
        source.stride = static_cast<uint16_t>(m_ChunkStride);
        source.format = static_cast<uint8_t>(GetVertexChannelFormat(channel));
        source.dimension = static_cast<uint8_t>(GetVertexChannelDimension(channel));
        offset += GetVertexChannelSize(channel);
    }
    VertexAttributeLayout layout;
    DescribeVertexChannelsGLES30(channels, sources, layout);

    GfxDevice& device = PrepareChunkDraw();
    SetVertexAttributesGLES30(layout, vertexBase);

    const DataBufferGLES30* elements =
        m_RenderMode == kDrawQuads ? MakeQuadIndices(m_CommittedVertices) : m_IndexBuffer;
    // With an element buffer bound, GL takes this pointer as an offset, so null means its start;
    // with none bound it is the address of the indices.
    const void* indices = elements == nullptr ? m_IndexStaging.data() : nullptr;
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements != nullptr ? elements->GetBuffer() : 0);
    DrawCommittedChunk(device, indices);
    // Must come before EndChunk: Release would otherwise put the buffers on the free lists at
    // once, and the next chunk could overwrite data the GPU is still reading.
    for (DataBufferGLES30* buffer : {m_VertexBuffer, m_IndexBuffer, m_QuadIndexBuffer})
    {
        if (buffer != nullptr)
            buffer->MarkUsed();
    }
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    EndChunk();
}

void DynamicGLES3VBO::EndChunk()
{
    DataBufferPool& pool = GetDataBufferPool();
    // Still set only when a mapped chunk ends without a commit.
    if (m_VerticesMapped)
        m_VertexBuffer->Unmap();
    if (m_IndicesMapped)
        m_IndexBuffer->Unmap();
    for (DataBufferGLES30** buffer : {&m_VertexBuffer, &m_IndexBuffer, &m_QuadIndexBuffer})
    {
        pool.Release(*buffer);
        *buffer = nullptr;
    }
    m_VerticesMapped = false;
    m_IndicesMapped = false;
    m_RenderMode = kDrawIndexedTriangles;
    m_ChunkChannels = 0;
    m_ChunkStride = 0;
    m_CommittedVertices = 0;
    m_CommittedIndices = 0;
    m_VertexCapacity = 0;
    m_IndexCapacity = 0;
    m_ChunkLent = false;
}

void DynamicGLES3VBO::RecreateDeviceBuffers()
{
    // Buffers still held belonged to the lost context: freed without deleting their names.
    for (DataBufferGLES30** buffer : {&m_VertexBuffer, &m_IndexBuffer, &m_QuadIndexBuffer})
        DropLostDataBuffer(*buffer);
    // The buffers are null by now, so the flags must be cleared before EndChunk, which would
    // otherwise unmap through a null pointer.
    m_VerticesMapped = false;
    m_IndicesMapped = false;
    EndChunk();
}
