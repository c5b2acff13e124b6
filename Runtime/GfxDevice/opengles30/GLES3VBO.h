#pragma once

// A mesh's vertex buffer on OpenGL ES 3.0: each stream in a pooled GL buffer (three used in
// turn when the stream is mapped or uploaded again while the GPU may still read it, as are
// the indices' buffers), a CPU copy of every stream
// and of the 16-bit indices (so a lost context is recovered from them, and quads are expanded
// from them), and up to eight vertex array objects keyed by the streams' ring slots and the
// draw's channel map. Main thread, with the context current.

#include <GLES3/gl3.h>

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles30/VertexArrayGLES30.h"

class DataBufferGLES30;

class GLES3VBO final : public VBO
{
public:
    static constexpr int kRingSize = 3;

    GLES3VBO() = default;
    ~GLES3VBO() override;

    void UpdateVertexData(const VertexUploadRecord& data) override;
    void UpdateIndexData(const IndexBufferData& data) override;
    void DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 int32_t topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                           int32_t topology, uint32_t firstVertex, uint32_t endVertex,
                           uint32_t vertexCount) override;
    // The context is new: every buffer is made again from the CPU copies.
    void Recreate() override;
    // False (the caller uploads instead) when the driver refuses the mapping.
    bool MapVertexStream(VertexStreamMapping& out, int stream) override;
    void UnmapVertexStream(int stream) override;
    bool IsVertexBufferLost() const override { return false; }
    bool HasClientVertexData() const override { return false; }
    bool HasClientIndexData() const override { return true; }
    int32_t GetRuntimeMemorySize() const override;

    // For tests and benchmarks.
    const DataBufferGLES30* GetStreamBuffer(int stream, int slot) const
    {
        return m_StreamData[stream].buffers[slot];
    }
    int GetRingSlot(int stream) const { return m_StreamData[stream].slot; }
    // The buffer the stream's draws read now (the skinning writes into stream 0's); null before
    // any vertex data.
    DataBufferGLES30* GetCurrentStreamBuffer(int stream)
    {
        return m_StreamData[stream].buffers[m_StreamData[stream].slot];
    }
    const DataBufferGLES30* GetIndexBuffer() const { return m_IndexBuffer; }
    const VertexArrayCache& GetVertexArrays() const { return m_VertexArrays; }

private:
    struct Stream
    {
        uint32_t channelMask = 0;
        uint32_t stride = 0;
        int slot = 0;
        DataBufferGLES30* buffers[kRingSize] = {};
        // 16-byte aligned, vertex count x stride bytes.
        uint8_t* copy = nullptr;
        uint32_t copyBytes = 0;
        // Set while the stream is mapped through GL (not through the copy).
        bool mappedInGL = false;
    };

    int32_t StreamKind(int stream) const;
    uint32_t StreamBytes(int stream) const { return m_VertexCount * m_StreamData[stream].stride; }
    void ReleaseStreams();
    // Whether an upload of the record may keep every stream's buffers and the vertex arrays.
    bool KeepsLayout(const VertexUploadRecord& data) const;
    void Draw(const VertexChannelMap& channels, DataBufferGLES30* indexBuffer, uintptr_t indexOffset,
              uint32_t indexCount, int32_t topology, uint32_t vertexCount);
    void DescribeAttributes(const VertexChannelMap& channels, VertexAttributeLayout& layout) const;
    int32_t RingKey() const;
    void DestroyBuffers();

    Stream m_StreamData[kVertexStreamCount];
    ChannelInfo m_Channels[kVertexChannelCount];
    uint32_t m_VertexCount = 0;
    dynamic_array<uint16_t> m_Indices{kMemVertexData};
    DataBufferGLES30* m_IndexBuffer = nullptr;
    // Index buffers drawn before, kept until the GPU is done with them so that indices
    // uploaded each frame take one of them back instead of a buffer from the pool.
    DataBufferGLES30* m_SpareIndexBuffers[kRingSize - 1] = {};
    VertexArrayCache m_VertexArrays;
};
