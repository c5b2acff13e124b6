/*
 * Imitates buffers in CPU memory: uploads are copied, draws are appended to a list or counted, and
 * dynamic chunks are lent from two member arrays. A dynamic chunk is acquired, committed, then
 * drawn; a flag set by the first step and cleared by the second makes a nested acquire fail.
 */
#include "Runtime/GfxDevice/NullVertexBuffers.h"

void NullVBO::UpdateVertexData(const VertexUploadRecord& data)
{
    for (int stream = 0; stream < kVertexStreamCount; ++stream)
        m_Streams[stream] = data.streams[stream];
    CopyVertexDataToBuffer(data);
}

void NullVBO::UpdateIndexData(const IndexBufferData& data)
{
    m_Indices.assign(data.indices, data.indices + data.count);
}

void NullVBO::DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                      int32_t topology, uint32_t firstVertex, uint32_t vertexCount)
{
    m_Draws.push_back(
        Draw{false, channels, firstIndexByte, indexCount, topology, firstVertex, 0, vertexCount});
}

void NullVBO::DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices,
                                uint32_t indexCount, int32_t topology, uint32_t firstVertex,
                                uint32_t endVertex, uint32_t vertexCount)
{
    // The record is appended first and its index list filled in place, so the caller's indices are
    // copied once and may change after the call.
    Draw& draw = m_Draws.emplace_back(
        Draw{true, channels, 0, indexCount, topology, firstVertex, endVertex, vertexCount});
    draw.indices.assign(indices, indices + indexCount);
}

bool NullDynamicVBO::AcquireChunk(uint32_t channelMask, uint32_t vertexCapacity, uint32_t indexCapacity,
                                  DynamicVBORenderMode renderMode, void** outVertices, void** outIndices)
{
    // Recorded before the refusal test, so refused requests are listed too.
    m_Requests.push_back({channelMask, vertexCapacity, indexCapacity, renderMode});
    if (m_Refuses || m_ChunkLent)
        return false;
    m_ChunkChannels = channelMask;
    m_ChunkStride = static_cast<uint32_t>(GetVertexStride(channelMask));
    // 8 vertices at a stride of 20 take 160 bytes; their contents stay unset until the caller
    // writes them.
    m_Vertices.resize_uninitialized(size_t(vertexCapacity) * m_ChunkStride);
    m_Indices.resize_uninitialized(indexCapacity);
    *outVertices = m_Vertices.data();
    *outIndices = m_Indices.data();
    m_ChunkLent = true;
    return true;
}

void NullDynamicVBO::CommitChunk(uint32_t vertexCount, uint32_t indexCount)
{
    // The arrays keep their full capacity; these counts tell how much of it is used.
    m_CommittedVertices = vertexCount;
    m_CommittedIndices = indexCount;
    m_ChunkLent = false;
}

void NullDynamicVBO::DrawLastChunk(const VertexChannelMap& channels)
{
    ++m_DrawCount;
    m_LastDrawChannels = channels;
}
