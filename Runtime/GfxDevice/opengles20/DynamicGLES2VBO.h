#pragma once

// The OpenGL ES 2.0 device's buffer for per-frame geometry (DynamicVBO.h). On drivers that
// prefer it (useClientArraysForSmallDynamicData) chunks are handed out from client memory;
// otherwise they stream through rings of GL buffers (StreamBufferRing.h): small and large
// vertex and index rings, or with useLargeDynamicPools one mapped buffer each. Quads draw
// through a shared 16-bit quad index list of 16,380 quads, so a quad chunk holds at most
// 65,520 vertices and any indexed chunk at most 65,536. GLES2VBO borrows the rings for
// temporary indices (AcquireTransientBuffer, FinishTransientBuffer). Main thread, with the
// context current.

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GLES/DynamicVBOGLES.h"

class StreamBufferRing;

class DynamicGLES2VBO final : public DynamicVBOGLES
{
public:
    static constexpr uint32_t kMaxQuadVertices = 65520;
    static constexpr uint32_t kMaxIndexedVertices = 65536;

    DynamicGLES2VBO();
    ~DynamicGLES2VBO() override;

    // False for more vertices than 16-bit indices (or the quad list) reach, or when a ring
    // cannot be written.
    bool AcquireChunk(uint32_t channelMask, uint32_t vertexCapacity, uint32_t indexCapacity,
                      DynamicVBORenderMode renderMode, void** outVertices, void** outIndices) override;
    // Counts above the acquired capacities are clamped to them, with an error.
    void CommitChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawLastChunk(const VertexChannelMap& channels) override;
    // Forgets the quad index buffer and makes every ring's buffers again.
    void RecreateDeviceBuffers() override;

    // Memory to write `bytes` of `target` data to: a ring's when rings are in use or
    // `forceRing`, else the client buffer of that target (null for other targets).
    void* AcquireTransientBuffer(GLenum target, size_t bytes, bool forceRing);
    // The GL buffer holding what was written; 0 when it stayed in client memory.
    GLuint FinishTransientBuffer(bool forceRing);

    // The bytes the last chunk asked for, vertices and indices.
    size_t GetVertexChunkBytes() const { return m_VertexChunkBytes; }
    size_t GetIndexChunkBytes() const { return m_IndexChunkBytes; }
    const StreamBufferRing* GetSmallVertexRing() const { return m_SmallVertexRing; }
    const StreamBufferRing* GetLargeVertexRing() const { return m_LargeVertexRing; }
    // The ring the last chunk's vertices or the last transient write went into.
    const StreamBufferRing* GetLastVertexRing() const { return m_ChunkVertexRing; }
    const StreamBufferRing* GetLastTransientRing() const { return m_TransientRing; }

private:
    StreamBufferRing* ChooseRing(StreamBufferRing* small, StreamBufferRing* large, size_t bytes) const;
    // Grows a client buffer to `bytes` (its contents need not survive).
    static void* GrowClientBuffer(uint8_t*& buffer, size_t& capacity, size_t bytes);
    GLuint GetQuadIndexBuffer();

    bool m_UseClientArrays = false;
    bool m_UseClientIndices = false;
    StreamBufferRing* m_SmallVertexRing = nullptr;
    StreamBufferRing* m_LargeVertexRing = nullptr;
    StreamBufferRing* m_SmallIndexRing = nullptr;
    StreamBufferRing* m_LargeIndexRing = nullptr;
    StreamBufferRing* m_ChunkVertexRing = nullptr;
    StreamBufferRing* m_ChunkIndexRing = nullptr;
    StreamBufferRing* m_TransientRing = nullptr;
    uint8_t* m_ClientVertices = nullptr;
    size_t m_ClientVertexCapacity = 0;
    uint8_t* m_ClientIndices = nullptr;
    size_t m_ClientIndexCapacity = 0;
    GLuint m_QuadIndexBuffer = 0;

    size_t m_VertexChunkBytes = 0;
    size_t m_IndexChunkBytes = 0;
    void* m_ChunkVertices = nullptr;
    void* m_ChunkIndices = nullptr;
    // Per channel: its address (client memory) or offset (ring buffer) in the last chunk.
    const void* m_ChannelPointers[kVertexChannelCount] = {};
};
