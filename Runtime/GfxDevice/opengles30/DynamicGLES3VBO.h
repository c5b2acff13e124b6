#pragma once

// The OpenGL ES 3.0 device's buffer for per-frame geometry (DynamicVBO.h). A chunk's vertices
// and indices are written into pooled buffers mapped for writing when the driver maps them
// well (mapBuffersForVertexWrites, not avoidMappedDynamicBuffers) and the chunk is above 960
// bytes; otherwise into staging memory, uploaded into a pooled buffer at commit from 1,024
// bytes on and drawn from client memory below. Sizes are rounded up to 64 bytes. Drawing a
// chunk ends it: its buffers go back to the pool. Quads draw through an index list made for
// each quad chunk. At most 65,536 vertices take indices. Main thread, with the context current.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/DynamicVBOGLES.h"

class DataBufferGLES30;

class DynamicGLES3VBO final : public DynamicVBOGLES
{
public:
    static constexpr uint32_t kMaxIndexedVertices = 65536;
    // Chunks up to this many bytes are written into staging memory even where mapping is used.
    static constexpr size_t kMappedChunkThreshold = 960;
    // Staged chunks from this many bytes on are uploaded into a buffer at commit.
    static constexpr size_t kUploadThreshold = 1024;

    DynamicGLES3VBO() = default;
    ~DynamicGLES3VBO() override;

    // False for more vertices than 16-bit indices reach, or when a mapping fails.
    bool AcquireChunk(uint32_t channelMask, uint32_t vertexCapacity, uint32_t indexCapacity,
                      DynamicVBORenderMode renderMode, void** outVertices, void** outIndices) override;
    // Counts above the acquired capacities are clamped to them, with an error.
    void CommitChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawLastChunk(const VertexChannelMap& channels) override;
    // Ends the chunk; buffers it still held are forgotten with the lost context.
    void RecreateDeviceBuffers() override;

    // The buffers of the current chunk; null while it stays in client memory.
    const DataBufferGLES30* GetVertexBuffer() const { return m_VertexBuffer; }
    const DataBufferGLES30* GetIndexBuffer() const { return m_IndexBuffer; }
    bool IsVertexBufferMapped() const { return m_VerticesMapped; }

private:
    void EndChunk();
    DataBufferGLES30* MakeQuadIndices(uint32_t vertexCount);

    dynamic_array<uint8_t> m_VertexStaging{kMemDynamicGeometry};
    dynamic_array<uint16_t> m_IndexStaging{kMemDynamicGeometry};
    DataBufferGLES30* m_VertexBuffer = nullptr;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    DataBufferGLES30* m_QuadIndexBuffer = nullptr;
    bool m_VerticesMapped = false;
    bool m_IndicesMapped = false;
};
