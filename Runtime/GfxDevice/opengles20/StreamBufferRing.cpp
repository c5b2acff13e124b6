/*
 * Streams bytes into GL buffers in a begin and end pair: BeginWrite hands out memory to fill and
 * remembers the size, EndWrite uploads it and makes that buffer current. Without mapping mode the
 * bytes pass through one staging block and each write moves on a slot. In mapping mode buffer 0
 * takes every write, mapped directly or, where the driver cannot map, filled from staging. The
 * size and the mapping carry over between the two calls, so a write must be ended before the next
 * begins.
 */
#include "Runtime/GfxDevice/opengles20/StreamBufferRing.h"

#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLObjectMemory.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr size_t kStagingAlignment = 32;

size_t RoundUp8(size_t bytes)
{
    // Adding 7 and clearing the low three bits rounds up: 13 gives 20, then 16, while 16 gives 23
    // and stays 16.
    return (bytes + 7) & ~size_t(7);
}
} // namespace

StreamBufferRing::StreamBufferRing(GLenum target, size_t bytes, int32_t count, bool mapping)
    : m_Target(target), m_Mapping(mapping)
{
    bytes = RoundUp8(bytes);
    // Mapping mode falls back on staging when the driver cannot map. The block is zeroed because
    // GenerateBuffers uploads it as the buffers' first contents.
    if (!GetGraphicsCaps().gles.hasMapBuffer || !mapping)
    {
        m_Staging = static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemGfxDevice, bytes, kStagingAlignment));
        std::memset(m_Staging, 0, bytes);
        m_StagingCapacity = bytes;
    }
    m_Buffers.resize_initialized(static_cast<size_t>(count), 0);
    m_Sizes.resize_initialized(static_cast<size_t>(count), bytes);
    GenerateBuffers();
}

StreamBufferRing::~StreamBufferRing()
{
    for (GLuint buffer : m_Buffers)
        UnregisterGLBufferMemory(buffer);
    GL().glDeleteBuffers(static_cast<GLsizei>(m_Buffers.size()), m_Buffers.data());
    VEXEL_FREE(kMemGfxDevice, m_Staging);
}

void StreamBufferRing::GenerateBuffers()
{
    const GLFunctions& gl = GL();
    gl.glGenBuffers(static_cast<GLsizei>(m_Buffers.size()), m_Buffers.data());
    // Mapping mode specifies the storage at each write, so the names are enough here.
    if (m_Mapping)
        return;
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        gl.glBindBuffer(m_Target, m_Buffers[i]);
        gl.glBufferData(m_Target, static_cast<GLsizeiptr>(m_Sizes[i]), m_Staging, GL_STREAM_DRAW);
        RegisterGLBufferMemory(m_Buffers[i], m_Sizes[i], this);
    }
    gl.glBindBuffer(m_Target, 0);
}

void StreamBufferRing::Recreate()
{
    GenerateBuffers();
    m_Next = 0;
    m_Current = -1;
}

void* StreamBufferRing::BeginWrite(size_t bytes)
{
    m_Request = bytes;
    if (m_Staging != nullptr && m_StagingCapacity < bytes)
    {
        const size_t capacity = RoundUp8(bytes);
        VEXEL_FREE(kMemGfxDevice, m_Staging);
        m_Staging = static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemGfxDevice, capacity, kStagingAlignment));
        m_StagingCapacity = capacity;
    }
    if (!m_Mapping)
        return m_Staging;
    const GLFunctions& gl = GL();
    gl.glBindBuffer(m_Target, m_Buffers[0]);
    if (m_Staging == nullptr)
    {
        // New storage with null data detaches the old one, so mapping need not wait for draws that
        // still read it.
        gl.glBufferData(m_Target, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
        return gl.ext.mapBuffer(m_Target, GL_WRITE_ONLY_OES);
    }
    gl.glBufferData(m_Target, 0, nullptr, GL_STREAM_DRAW);
    return m_Staging;
}

void StreamBufferRing::EndWrite(size_t bytes)
{
    if (bytes == 0)
        bytes = m_Request;
    const GLFunctions& gl = GL();
    if (m_Mapping)
    {
        gl.glBindBuffer(m_Target, m_Buffers[0]);
        if (m_Staging == nullptr)
            gl.ext.unmapBuffer(m_Target);
        else
            gl.glBufferData(m_Target, static_cast<GLsizeiptr>(bytes), m_Staging, GL_STREAM_DRAW);
        gl.glBindBuffer(m_Target, 0);
        m_Next = m_Current = 0;
        m_Request = 0;
        return;
    }
    const int32_t slot = m_Next;
    m_Current = slot;
    m_Next = slot + 1 == GetBufferCount() ? 0 : slot + 1;
    gl.glBindBuffer(m_Target, m_Buffers[slot]);
    // A slot of 1024 bytes takes an 800-byte write in place and keeps its size; 2000 bytes
    // re-specify it, and 2000 is recorded.
    if (m_Sizes[slot] < bytes || GetGraphicsCaps().gles.avoidBufferSubData)
    {
        gl.glBufferData(m_Target, static_cast<GLsizeiptr>(bytes), m_Staging, GL_STREAM_DRAW);
        m_Sizes[slot] = bytes;
        RegisterGLBufferMemory(m_Buffers[slot], bytes, this);
    }
    else
    {
        gl.glBufferSubData(m_Target, 0, static_cast<GLsizeiptr>(bytes), m_Staging);
    }
    gl.glBindBuffer(m_Target, 0);
    m_Request = 0;
}
