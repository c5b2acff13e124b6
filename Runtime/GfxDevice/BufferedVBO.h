#pragma once

// A vertex buffer that keeps a CPU copy of its vertex data: the streams of the selected
// modes, each starting 16-byte aligned, in one block (alignment 32, label kMemVertexData)
// allocated 16 bytes beyond the streams. Streams of a kept mode can be mapped and written in
// place. The OpenGL ES 2.0 buffers draw from the copy or upload it. Main thread.

#include <cstddef>

#include "Runtime/GfxDevice/VBO.h"

// Which stream modes a copy takes: bit m for mode m.
enum StreamModeSelection : uint32_t
{
    kCopyStaticStreams = 1u << kStreamModeStatic,
    kCopyKeptStreams = 1u << kStreamModeKeepCopy,
    kCopyDynamicStreams = 1u << kStreamModeDynamic,
    kCopyAllStreams = kCopyStaticStreams | kCopyKeptStreams | kCopyDynamicStreams,
};

class BufferedVBO : public VBO
{
public:
    BufferedVBO() = default;
    ~BufferedVBO() override;

    // Fails when the stream's mode is static or there is no copy.
    bool MapVertexStream(VertexStreamMapping& out, int stream) override;
    void UnmapVertexStream(int stream) override;
    void UnloadSourceVertices() override;
    int32_t GetRuntimeMemorySize() const override { return static_cast<int32_t>(m_AllocatedSize); }

    // Where each channel lies in the copy and its stream's stride; an absent channel gets
    // null and stride 0. For drawing from client memory.
    void GetChannelAddresses(void* addresses[kVertexChannelCount],
                             uint32_t strides[kVertexChannelCount]) const;
    // The same as byte offsets from the start of the copy, for all six channels, for a copy
    // uploaded as it is.
    void GetChannelOffsets(uint32_t offsets[kVertexChannelCount],
                           uint32_t strides[kVertexChannelCount]) const;

    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo* GetSourceStreams() const { return m_SourceStreams; }
    const uint8_t* GetVertexData() const { return m_VertexData; }
    uint32_t GetVertexDataSize() const { return m_VertexDataSize; }
    uint32_t GetVertexCount() const { return m_VertexCount; }

protected:
    // Copies the channels and the streams of the selected modes that hold channels; the
    // other streams' records are zeroed. The block is kept when its size stays the same.
    void CopyVertexDataToBuffer(const VertexUploadRecord& data, uint32_t modes = kCopyAllStreams);
    // Lays the copy out as CopyVertexDataToBuffer does (channels, streams, size, vertex count)
    // without allocating or copying anything. Answers whether the record's data already holds
    // those bytes at those offsets, so that it can stand in for the copy while the record
    // lives.
    bool LayOutCopy(const VertexUploadRecord& data, uint32_t modes = kCopyAllStreams);

    ChannelInfo m_Channels[kVertexChannelCount];
    StreamInfo m_SourceStreams[kVertexStreamCount];
    uint8_t* m_VertexData = nullptr;
    uint32_t m_VertexDataSize = 0;
    uint32_t m_VertexCount = 0;
    size_t m_AllocatedSize = 0;

private:
    void FreeVertexData();
};
