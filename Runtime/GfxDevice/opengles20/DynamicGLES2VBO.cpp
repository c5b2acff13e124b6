/*
 * Hands out memory for geometry that changes from frame to frame, then draws what was written
 * there. A chunk passes through AcquireChunk, CommitChunk and DrawLastChunk in that order: the
 * first picks the memory, the second closes the write and works out where each channel starts, the
 * third binds and draws. A null m_ChunkVertexRing or m_ChunkIndexRing tells the later steps that
 * no ring holds that data, so its pointers are addresses and not buffer offsets.
 * AcquireTransientBuffer and FinishTransientBuffer are a second, shorter route through the same
 * rings and client buffers.
 */
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/DrawCallsGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLObjectMemory.h"
#include "Runtime/GfxDevice/GLES/QuadIndexList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles20/StreamBufferRing.h"
#include "Runtime/GfxDevice/opengles20/VertexInputGLES20.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// 8,096, not 8,192: the sizes the drivers that take client arrays were tuned with.
constexpr size_t kClientVertexBytes = 8096;
constexpr size_t kClientIndexBytes = 4096;
constexpr size_t kLargePoolVertexBytes = 32768;
constexpr size_t kLargePoolIndexBytes = 8096;
constexpr size_t kSmallVertexBytes = 8096;
constexpr int32_t kSmallVertexCount = 32;
constexpr size_t kSmallIndexBytes = 4096;
constexpr int32_t kSmallIndexCount = 16;
constexpr size_t kLargeVertexBytes = 32768;
constexpr int32_t kLargeVertexCount = 32;
constexpr size_t kLargeIndexBytes = 16384;
constexpr int32_t kLargeIndexCount = 32;
constexpr size_t kChunkGranularity = 1024;
// A chunk acquired for zero vertices is sized as if for eight, so the size asked for does not fall
// to zero with the count.
constexpr uint32_t kVerticesOfEmptyChunk = 8;
// 65,520 / 4 = 16,380 quads, whose highest vertex index is 65,519 and so fits in a uint16_t.
constexpr uint32_t kQuadListQuads = DynamicGLES2VBO::kMaxQuadVertices / 4;
constexpr size_t kClientAlignment = 32;

// Both tables are indexed by channel number and must agree with the channel sizes CommitChunk adds
// up: channel 2 is four unsigned bytes, the others are floats.
constexpr GLint kChannelComponents[kVertexChannelCount] = {3, 3, 4, 2, 2, 4};
constexpr GLenum kChannelTypes[kVertexChannelCount] = {GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE,
                                                       GL_FLOAT, GL_FLOAT, GL_FLOAT};

// Whole chunks pass unchanged: 1,024 stays 1,024, 1,025 becomes 2,048, and 0 stays 0.
size_t RoundUpToChunk(size_t bytes)
{
    return (bytes + kChunkGranularity - 1) / kChunkGranularity * kChunkGranularity;
}

} // namespace

DynamicGLES2VBO::DynamicGLES2VBO()
{
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    m_UseClientArrays = gles.useClientArraysForSmallDynamicData;
    if (m_UseClientArrays)
    {
        m_ClientVertices = static_cast<uint8_t*>(
            VEXEL_MALLOC_ALIGNED(kMemDynamicGeometry, kClientVertexBytes, kClientAlignment));
        m_ClientVertexCapacity = kClientVertexBytes;
        m_ClientIndices = static_cast<uint8_t*>(
            VEXEL_MALLOC_ALIGNED(kMemDynamicGeometry, kClientIndexBytes, kClientAlignment));
        m_ClientIndexCapacity = kClientIndexBytes;
        m_UseClientIndices = gles.allowClientIndexArrays;
        // Without client index arrays the constructor goes on to make rings, since indices must
        // then come from a GL buffer even though chunk vertices stay in client memory.
        if (m_UseClientIndices)
            return;
    }
    if (gles.useLargeDynamicPools)
    {
        m_SmallVertexRing =
            VEXEL_NEW(StreamBufferRing, kMemGfxDevice, GL_ARRAY_BUFFER, kLargePoolVertexBytes, 1, true);
        m_SmallIndexRing = VEXEL_NEW(StreamBufferRing, kMemGfxDevice, GL_ELEMENT_ARRAY_BUFFER,
                                     kLargePoolIndexBytes, 1, true);
        // The large rings stay null here, which ChooseRing takes as the sign to use the small ones
        // for every size.
        return;
    }
    m_SmallVertexRing = VEXEL_NEW(StreamBufferRing, kMemGfxDevice, GL_ARRAY_BUFFER, kSmallVertexBytes,
                                  kSmallVertexCount, false);
    m_SmallIndexRing = VEXEL_NEW(StreamBufferRing, kMemGfxDevice, GL_ELEMENT_ARRAY_BUFFER, kSmallIndexBytes,
                                 kSmallIndexCount, false);
    m_LargeVertexRing = VEXEL_NEW(StreamBufferRing, kMemGfxDevice, GL_ARRAY_BUFFER, kLargeVertexBytes,
                                  kLargeVertexCount, false);
    m_LargeIndexRing = VEXEL_NEW(StreamBufferRing, kMemGfxDevice, GL_ELEMENT_ARRAY_BUFFER, kLargeIndexBytes,
                                 kLargeIndexCount, false);
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    VEXEL_FREE(kMemDynamicGeometry, m_ClientVertices);
    VEXEL_FREE(kMemDynamicGeometry, m_ClientIndices);
    VEXEL_DELETE(m_SmallVertexRing, kMemGfxDevice);
    VEXEL_DELETE(m_LargeVertexRing, kMemGfxDevice);
    VEXEL_DELETE(m_SmallIndexRing, kMemGfxDevice);
    VEXEL_DELETE(m_LargeIndexRing, kMemGfxDevice);
    if (m_QuadIndexBuffer != 0)
    {
        UnregisterGLBufferMemory(m_QuadIndexBuffer);
        GL().glDeleteBuffers(1, &m_QuadIndexBuffer);
    }
}

// Requests up to twice the next small buffer go to the small ring, unless that buffer is at least
// a quarter of the next large one; then the large ring takes everything. If the next sizes are
// 8,096 and 32,768, twice the small one is 16,192, below 16,384, so 10,240 bytes go to the small
// ring and 17,408 to the large.
StreamBufferRing* DynamicGLES2VBO::ChooseRing(StreamBufferRing* small, StreamBufferRing* large,
                                              size_t bytes) const
{
    if (large == nullptr)
        return small;
    const size_t twiceSmall = 2 * small->GetNextBufferSize();
    return twiceSmall < bytes || twiceSmall >= large->GetNextBufferSize() / 2 ? large : small;
}

// Frees before it allocates, so growing drops the old contents and ends the life of any pointer
// handed out earlier for this buffer. A request within the capacity returns the same address.
void* DynamicGLES2VBO::GrowClientBuffer(uint8_t*& buffer, size_t& capacity, size_t bytes)
{
    if (capacity < bytes)
    {
        VEXEL_FREE(kMemDynamicGeometry, buffer);
        buffer = static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemDynamicGeometry, bytes, kClientAlignment));
        capacity = bytes;
    }
    return buffer;
}

bool DynamicGLES2VBO::AcquireChunk(uint32_t channelMask, uint32_t vertexCapacity, uint32_t indexCapacity,
                                   DynamicVBORenderMode renderMode, void** outVertices, void** outIndices)
{
    *outVertices = nullptr;
    *outIndices = nullptr;
    // These refusals come before any chunk state changes, so the previous chunk stays as it was. A
    // triangle strip passes here with any vertex count.
    if ((renderMode == kDrawQuads && vertexCapacity > kMaxQuadVertices) ||
        (renderMode != kDrawTriangleStrip && vertexCapacity > kMaxIndexedVertices))
        return false;
    m_ChunkLent = true;
    m_ChunkChannels = channelMask;
    m_ChunkStride = static_cast<uint32_t>(GetVertexStride(channelMask));
    m_RenderMode = renderMode;
    m_VertexCapacity = vertexCapacity;
    m_IndexCapacity = 0;
    m_ChunkVertexRing = nullptr;
    m_ChunkIndexRing = nullptr;
    // With a stride of 24, 100 vertices need 2,400 bytes and ask for 3,072.
    m_VertexChunkBytes = RoundUpToChunk(size_t(m_ChunkStride) *
                                        (vertexCapacity != 0 ? vertexCapacity : kVerticesOfEmptyChunk));
    if (m_UseClientArrays)
    {
        m_ChunkVertices = GrowClientBuffer(m_ClientVertices, m_ClientVertexCapacity, m_VertexChunkBytes);
    }
    else
    {
        m_ChunkVertexRing = ChooseRing(m_SmallVertexRing, m_LargeVertexRing, m_VertexChunkBytes);
        m_ChunkVertices = m_ChunkVertexRing->BeginWrite(m_VertexChunkBytes);
    }
    if (m_ChunkVertices == nullptr)
    {
        m_ChunkLent = false;
        return false;
    }
    m_IndexChunkBytes = 0;
    m_ChunkIndices = nullptr;
    // Modes that take no indices leave the index capacity at 0 and the index pointer null,
    // whatever the caller asked for.
    if (indexCapacity > 0 && DynamicModeTakesIndicesGLES(renderMode))
    {
        m_IndexCapacity = indexCapacity;
        m_IndexChunkBytes = RoundUpToChunk(size_t(indexCapacity) * sizeof(uint16_t));
        if (m_UseClientIndices)
        {
            m_ChunkIndices = GrowClientBuffer(m_ClientIndices, m_ClientIndexCapacity, m_IndexChunkBytes);
        }
        else
        {
            m_ChunkIndexRing = ChooseRing(m_SmallIndexRing, m_LargeIndexRing, m_IndexChunkBytes);
            m_ChunkIndices = m_ChunkIndexRing->BeginWrite(m_IndexChunkBytes);
        }
        if (m_ChunkIndices == nullptr)
        {
            // The chunk counts as lent only when both its vertex and index memory were obtained.
            m_ChunkLent = false;
            return false;
        }
    }
    *outVertices = m_ChunkVertices;
    *outIndices = m_ChunkIndices;
    return true;
}

// Ends the ring writes with the committed sizes, not the reserved ones. This comes before the
// empty check, so that a ring opened by AcquireChunk is closed even when nothing was written.
void DynamicGLES2VBO::CommitChunk(uint32_t vertexCount, uint32_t indexCount)
{
    CommitCounts(vertexCount, indexCount);
    if (m_ChunkVertexRing != nullptr)
        m_ChunkVertexRing->EndWrite(size_t(m_CommittedVertices) * m_ChunkStride);
    if (m_ChunkIndexRing != nullptr)
        m_ChunkIndexRing->EndWrite(size_t(m_CommittedIndices) * sizeof(uint16_t));
    if (IsCommittedChunkEmpty())
    {
        // The zero mask is what makes DrawLastChunk return without drawing.
        m_ChunkChannels = 0;
        return;
    }
    // For a ring the base is null, so adding the offset gives the byte position GL expects while
    // an array buffer is bound.
    const uint8_t* base =
        m_ChunkVertexRing == nullptr ? static_cast<const uint8_t*>(m_ChunkVertices) : nullptr;
    size_t offset = 0;
    // Channels are interleaved in channel order and absent ones take no room: if channel 0 takes
    // 12 bytes and channel 1 is absent, channel 2 starts at 12.
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        m_ChannelPointers[channel] = nullptr;
        if ((m_ChunkChannels & (1u << channel)) == 0)
            continue;
        m_ChannelPointers[channel] = base + offset;
        offset += static_cast<size_t>(GetVertexChannelSize(channel));
    }
}

// Built on the first quad draw and then kept: 16,380 quads of 6 indices make 98,280 indices, or
// 196,560 bytes. glBufferData copies them, so the temporary array may go when the method returns.
GLuint DynamicGLES2VBO::GetQuadIndexBuffer()
{
    if (m_QuadIndexBuffer != 0)
        return m_QuadIndexBuffer;
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    indices.resize_uninitialized(size_t(kQuadListQuads) * 6);
    WriteQuadIndexList(indices.data(), kQuadListQuads);
    const GLFunctions& gl = GL();
    gl.glGenBuffers(1, &m_QuadIndexBuffer);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
    const auto bytes = static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t));
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, indices.data(), GL_STATIC_DRAW);
    RegisterGLBufferMemory(m_QuadIndexBuffer, static_cast<size_t>(bytes), this);
    return m_QuadIndexBuffer;
}

void DynamicGLES2VBO::DrawLastChunk(const VertexChannelMap& channels)
{
    if (m_ChunkChannels == 0)
        return;
    const GLFunctions& gl = GL();
    const GLuint arrayBuffer = m_ChunkVertexRing != nullptr ? m_ChunkVertexRing->GetCurrentBuffer() : 0;
    GLuint elementBuffer = 0;
    const void* indices = nullptr;
    // The quad list is fetched before the binds below, because building it binds an element buffer
    // of its own.
    if (m_RenderMode == kDrawQuads)
        elementBuffer = GetQuadIndexBuffer();
    else if (m_ChunkIndexRing != nullptr)
        elementBuffer = m_ChunkIndexRing->GetCurrentBuffer();
    else
        indices = m_ChunkIndices;
    // Attribute pointers refer to the array buffer bound when they are set, so this must precede
    // SetupVertexAttributesGLES20. With 0 bound, GL reads them as client addresses.
    gl.glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);

    GfxDevice& device = PrepareChunkDraw();

    VertexChannelPointersGLES20 input;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        input.pointers[channel] = m_ChannelPointers[channel];
        input.strides[channel] = m_ChunkStride;
        input.components[channel] = kChannelComponents[channel];
        input.types[channel] = kChannelTypes[channel];
    }
    // The last argument is the channels the map wants but the chunk lacks: wanted 1011 and present
    // 0011 give 1000.
    SetupVertexAttributesGLES20(channels, input, channels.channelMask & ~m_ChunkChannels);
    DrawCommittedChunk(device, indices);
}

// The quad buffer's name is dropped without glDeleteBuffers, and the next quad draw builds the
// list again.
void DynamicGLES2VBO::RecreateDeviceBuffers()
{
    UnregisterGLBufferMemory(m_QuadIndexBuffer);
    m_QuadIndexBuffer = 0;
    for (StreamBufferRing* ring : {m_SmallVertexRing, m_LargeVertexRing, m_SmallIndexRing, m_LargeIndexRing})
    {
        if (ring != nullptr)
            ring->Recreate();
    }
}

void* DynamicGLES2VBO::AcquireTransientBuffer(GLenum target, size_t bytes, bool forceRing)
{
    // The constructor makes the small vertex and index rings together, so one pointer answers for
    // both. Where there are none, even a forced request falls through to client memory.
    const bool rings = m_SmallVertexRing != nullptr;
    if ((!m_UseClientArrays || forceRing) && rings)
    {
        if (target == GL_ARRAY_BUFFER)
            m_TransientRing = ChooseRing(m_SmallVertexRing, m_LargeVertexRing, bytes);
        else if (target == GL_ELEMENT_ARRAY_BUFFER)
            m_TransientRing = ChooseRing(m_SmallIndexRing, m_LargeIndexRing, bytes);
        return m_TransientRing != nullptr ? m_TransientRing->BeginWrite(bytes) : nullptr;
    }
    if (!m_UseClientArrays)
        return nullptr;
    // These are the buffers client chunks use, so a write here replaces the last client chunk's
    // data of the same kind.
    if (target == GL_ELEMENT_ARRAY_BUFFER)
        return GrowClientBuffer(m_ClientIndices, m_ClientIndexCapacity, bytes);
    if (target == GL_ARRAY_BUFFER)
        return GrowClientBuffer(m_ClientVertices, m_ClientVertexCapacity, bytes);
    return nullptr;
}

// Must get the same forceRing as the acquire, since the flag picks the route again and only the
// ring route has a write to end.
GLuint DynamicGLES2VBO::FinishTransientBuffer(bool forceRing)
{
    const bool rings = m_SmallVertexRing != nullptr;
    if ((m_UseClientArrays && !forceRing) || !rings || m_TransientRing == nullptr)
        return 0;
    m_TransientRing->EndWrite();
    return m_TransientRing->GetCurrentBuffer();
}
