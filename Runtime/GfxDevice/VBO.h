#pragma once

// The base of the device's vertex buffers. Each buffer keeps the stream layout of its last
// vertex-data update and a mode per stream, which decides how the OpenGL ES buffers hold
// the data: mode 2 (rewritten often) gets three buffer objects used in turn with stream-draw
// usage, and the CPU-side copy survives an upload only while some stream has mode 1 or 2.
// The device that made a buffer keeps it in its list (GfxDevice::CreateVBO, DeleteVBO) until
// it is deleted. Main thread.

#include <cstdint>

#include "Runtime/GfxDevice/VertexStreams.h"

// A link of the device's circular buffer list; a node alone links to itself.
struct VBOListNode
{
    VBOListNode* prev = this;
    VBOListNode* next = this;

    VBOListNode() = default;
    // A buffer deleted without DeleteVBO leaves no dangling link behind.
    ~VBOListNode() { Unlink(); }
    VBOListNode(const VBOListNode&) = delete;
    VBOListNode& operator=(const VBOListNode&) = delete;

    bool IsLinked() const { return next != this; }
    // Links this node right after `head` (unlinking it from any list first).
    void InsertAfter(VBOListNode& head);
    // Re-links both neighbours and makes this node alone again.
    void Unlink();
};

class VertexChannelMap;

// The 16-bit indices a mesh uploads; the record does not own them.
struct IndexBufferData
{
    const uint16_t* indices = nullptr;
    int32_t count = 0;
    // Bit (1 << topology) for the topology of each sub-mesh the indices serve.
    uint32_t topologyMask = 0;
};

// A stream lent for writing in place by MapVertexStream.
struct VertexStreamMapping
{
    void* data = nullptr;
    uint32_t channelMask = 0;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
};

// Stream modes.
enum VertexStreamMode : uint8_t
{
    kStreamModeStatic = 0,
    // The CPU copy stays and the stream can be mapped.
    kStreamModeKeepCopy = 1,
    // Rewritten often.
    kStreamModeDynamic = 2,
};

// Calling order: SetVertexStreamMode per stream and SetIndicesDynamic (before uploading),
// UpdateVertexData, UpdateIndexData, then any number of draws. MapVertexStream, writing and
// UnmapVertexStream replace one stream's data in place (same layout and vertex count). When
// IsVertexBufferLost or IsIndexBufferLost answers true (the context was lost) the owner
// uploads its data again.
class VBO : public VBOListNode
{
public:
    virtual ~VBO() = default;

    virtual void UpdateVertexData(const VertexUploadRecord& data) = 0;
    virtual void UpdateIndexData(const IndexBufferData& data) = 0;
    // Draws indexCount indices from byte firstIndexByte of the index buffer.
    virtual void DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                         int32_t topology, uint32_t firstVertex, uint32_t vertexCount) = 0;
    // Draws indices of the caller's; the vertex range only feeds the statistics.
    virtual void DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices,
                                   uint32_t indexCount, int32_t topology, uint32_t firstVertex,
                                   uint32_t endVertex, uint32_t vertexCount) = 0;
    // Re-creates the API objects after the context was re-created.
    virtual void Recreate() {}
    // False when the stream cannot be written in place (callers then upload it).
    virtual bool MapVertexStream(VertexStreamMapping& out, int stream) = 0;
    virtual void UnmapVertexStream(int stream) = 0;
    // False for a stream outside 0..3.
    virtual bool IsVertexStreamMapped(int stream) const;
    virtual bool IsVertexBufferLost() const = 0;
    virtual bool IsIndexBufferLost() const { return false; }
    virtual bool HasClientVertexData() const { return false; }
    virtual bool HasClientIndexData() const { return false; }
    virtual void UnloadSourceVertices() {}
    // A stream outside 0..3 is ignored.
    virtual void SetVertexStreamMode(int stream, uint8_t mode);
    // Index buffers made from now on are for streaming.
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    virtual int32_t GetRuntimeMemorySize() const = 0;
    virtual void MarkBuffersLost() {}

    // True when a stream with channels has this mode; streams are tested in order.
    bool HasStreamWithMode(uint8_t mode) const { return (GetUsedStreamModes() & (1u << mode)) != 0; }
    // Bit m set when a stream with channels has mode m, for testing several modes at once.
    uint32_t GetUsedStreamModes() const
    {
        uint32_t modes = 0;
        for (int stream = 0; stream < kVertexStreamCount; ++stream)
        {
            if (m_Streams[stream].channelMask != 0)
                modes |= 1u << m_StreamModes[stream];
        }
        return modes;
    }
    uint8_t GetVertexStreamMode(int stream) const { return m_StreamModes[stream]; }
    bool AreIndicesDynamic() const { return m_IndicesDynamic; }

protected:
    static bool IsStreamIndex(int stream) { return stream >= 0 && stream < kVertexStreamCount; }

    // Copied from the VertexUploadRecord of the last vertex-data update.
    StreamInfo m_Streams[kVertexStreamCount];
    uint8_t m_StreamModes[kVertexStreamCount] = {};
    // Set while the stream is mapped.
    bool m_StreamMapped[kVertexStreamCount] = {};
    bool m_IndicesDynamic = false;
};
