#pragma once

// The immediate-mode buffers of the OpenGL ES 3.0 device (the batch itself is the shared one,
// GLES/ImmediateBatchGLES.h): the quad index buffer, a pooled static index buffer of 512
// quads (six indices v+1, v+2, v, v+2, v+3, v for the quad whose first vertex is v) taken on
// the first quad draw and given back at each reset. Batches under 2,048 bytes are drawn from
// client memory, larger ones from a pooled buffer borrowed for the draw. Main thread.

#include <cstddef>
#include <cstdint>

class DataBufferGLES30;

struct ImmediateModeGLES30
{
    static constexpr uint32_t kQuadCount = 512;
    static constexpr size_t kClientBytesLimit = 2048;

    DataBufferGLES30* quadIndexBuffer = nullptr;
    // The pooled buffer the batch being drawn is in; null while it is drawn from client memory.
    DataBufferGLES30* vertices = nullptr;

    // The quad index buffer goes back to the pool.
    void ResetRecord();
};
