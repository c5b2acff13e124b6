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

class VBO : public VBOListNode
{
public:
    virtual ~VBO() = default;

    // True when a stream with channels has this mode; streams are tested in order.
    bool HasStreamWithMode(uint8_t mode) const;

protected:
    // Copied from the VertexUploadRecord of the last vertex-data update.
    StreamInfo m_Streams[kVertexStreamCount];
    uint8_t m_StreamModes[kVertexStreamCount] = {};
};
