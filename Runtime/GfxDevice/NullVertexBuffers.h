#pragma once

// The null device's buffers. NullVBO keeps a CPU copy of what it is given and records each
// draw, with a copy of a custom draw's indices; NullDynamicVBO lends chunks from memory of
// its own (kMemDynamicGeometry), records each request and draw, and can be told to refuse
// chunks. Main thread.

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/BufferedVBO.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"

class NullVBO : public BufferedVBO
{
public:
    struct Draw
    {
        bool custom;
        VertexChannelMap channels;
        uint32_t firstIndexByte;
        uint32_t indexCount;
        int32_t topology;
        uint32_t firstVertex;
        // Custom draws only.
        uint32_t endVertex;
        uint32_t vertexCount;
        // The indices of a custom draw.
        dynamic_array<uint16_t> indices{kMemGfxDevice};
    };

    void UpdateVertexData(const VertexUploadRecord& data) override;
    void UpdateIndexData(const IndexBufferData& data) override;
    void DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 int32_t topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                           int32_t topology, uint32_t firstVertex, uint32_t endVertex,
                           uint32_t vertexCount) override;
    bool IsVertexBufferLost() const override { return false; }

    const core::vector<Draw, kMemGfxDevice>& GetDraws() const { return m_Draws; }
    const dynamic_array<uint16_t>& GetIndices() const { return m_Indices; }

private:
    core::vector<Draw, kMemGfxDevice> m_Draws;
    dynamic_array<uint16_t> m_Indices{kMemGfxDevice};
};

class NullDynamicVBO final : public DynamicVBO
{
public:
    struct Request
    {
        uint32_t channelMask;
        uint32_t vertexCapacity;
        uint32_t indexCapacity;
        DynamicVBORenderMode renderMode;
    };

    bool AcquireChunk(uint32_t channelMask, uint32_t vertexCapacity, uint32_t indexCapacity,
                      DynamicVBORenderMode renderMode, void** outVertices, void** outIndices) override;
    void CommitChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawLastChunk(const VertexChannelMap& channels) override;

    void SetRefusesChunks(bool refuses) { m_Refuses = refuses; }
    const dynamic_array<Request>& GetRequests() const { return m_Requests; }
    int32_t GetDrawCount() const { return m_DrawCount; }
    const VertexChannelMap& GetLastDrawChannels() const { return m_LastDrawChannels; }
    // The last chunk as committed.
    const uint8_t* GetVertices() const { return m_Vertices.data(); }
    const uint16_t* GetIndices() const { return m_Indices.data(); }
    uint32_t GetCommittedVertices() const { return m_CommittedVertices; }
    uint32_t GetCommittedIndices() const { return m_CommittedIndices; }
    uint32_t GetChunkStride() const { return m_ChunkStride; }

private:
    bool m_Refuses = false;
    dynamic_array<Request> m_Requests{kMemGfxDevice};
    dynamic_array<uint8_t, 32> m_Vertices{kMemDynamicGeometry};
    dynamic_array<uint16_t, 32> m_Indices{kMemDynamicGeometry};
    int32_t m_DrawCount = 0;
    VertexChannelMap m_LastDrawChannels;
};
