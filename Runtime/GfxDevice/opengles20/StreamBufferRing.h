#pragma once

// A ring of GL buffers for one target (array or element data), through which per-frame
// geometry is streamed so that a buffer is not rewritten while the GPU may still read it.
// A write is begun (a pointer to fill: the staging memory, or the mapped buffer in mapping
// mode) and ended (the staging bytes go into the ring's next buffer, re-specified when they
// outgrow it); buffer sizes only grow. In mapping mode the ring is one buffer, orphaned and
// mapped at each write. Main thread, with the context current.

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

class StreamBufferRing
{
public:
    // `bytes` is rounded up to a multiple of 8.
    StreamBufferRing(GLenum target, size_t bytes, int32_t count, bool mapping);
    ~StreamBufferRing();
    StreamBufferRing(const StreamBufferRing&) = delete;
    StreamBufferRing& operator=(const StreamBufferRing&) = delete;

    // Null when mapping fails.
    void* BeginWrite(size_t bytes);
    // 0 ends the write of the size begun.
    void EndWrite(size_t bytes = 0);
    // The buffer written last; 0 before the first write.
    GLuint GetCurrentBuffer() const { return m_Current < 0 ? 0 : m_Buffers[m_Current]; }
    // The size last specified for the buffer the next write goes to.
    size_t GetNextBufferSize() const { return m_Sizes[m_Next]; }
    int32_t GetCurrentSlot() const { return m_Current; }
    int32_t GetBufferCount() const { return static_cast<int32_t>(m_Buffers.size()); }
    // The context is new: makes the buffers again, with their sizes and the staging bytes.
    void Recreate();

private:
    void GenerateBuffers();

    const GLenum m_Target;
    const bool m_Mapping;
    dynamic_array<GLuint> m_Buffers{kMemGfxDevice};
    dynamic_array<size_t> m_Sizes{kMemGfxDevice};
    int32_t m_Next = 0;
    int32_t m_Current = -1;
    // Null in mapping mode when buffers can be mapped.
    uint8_t* m_Staging = nullptr;
    size_t m_StagingCapacity = 0;
    size_t m_Request = 0;
};
