#pragma once

// The base of the device's vertex buffers. Each buffer keeps the stream layout of its last
// vertex-data update and a mode per stream, which decides how the OpenGL ES buffers hold
// the data: mode 2 (rewritten often) gets three buffer objects used in turn with stream-draw
// usage, and the CPU-side copy survives an upload only while some stream has mode 1 or 2.
// Main thread.

#include <cstdint>

#include "Runtime/GfxDevice/VertexStreams.h"

class VBO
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
