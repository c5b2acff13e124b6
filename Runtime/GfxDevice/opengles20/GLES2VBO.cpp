/*
 * Keeps a mesh's GL buffers in step with its CPU data and draws from them. Vertex data goes from
 * UpdateVertexData, which settles the layout and whether a copy is needed, through
 * UploadVertexData, which chooses client memory or buffer objects, to WriteVertexBuffer.
 * m_UseVertexBufferObject and m_UseIndexBufferObject record that choice for drawing, mapping and
 * loss checks. m_CurrentVertexBuffer names the buffer that draws read: MapVertexStream moves it on
 * for dynamic streams, and an upload sets it back to 0.
 */
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"

#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLObjectMemory.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/QuadIndices.h"
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/VertexInputGLES20.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr GLbitfield kMapWriteInvalidateRange = 0x2 | 0x4;
constexpr GLbitfield kMapWriteInvalidateBuffer = 0x2 | 0x8;
constexpr int32_t kTopologyTriangles = 0;
constexpr int32_t kTopologyQuads = 2;

// With an element buffer bound, GL reads the index pointer argument as a byte offset into it.
const void* BufferOffset(uint32_t offset)
{
    return reinterpret_cast<const void*>(uintptr_t(offset));
}

// The cast is unchecked, so this may be called only while the real device is the GLES 2.0 one.
DynamicGLES2VBO& DeviceDynamicVBO()
{
    return static_cast<GfxDeviceGLES20*>(GetRealGfxDevice())->GetDynamicGLES2VBO();
}
} // namespace

GLES2VBO::~GLES2VBO()
{
    DestroyBuffers();
}

// The record may hold more bytes than the layout but not fewer, because WriteVertexBuffer reads
// m_VertexDataSize bytes from it. The memcmp calls compare raw bytes; a mismatch only sends the
// caller down the full update.
bool GLES2VBO::RefreshesInPlace(const VertexUploadRecord& data) const
{
    // The same streams and vertex count lay the copy out as before, so the record's data
    // still stands in for it; static modes keep one buffer object, which must not be lost.
    return m_StaticFromRecord && m_VertexBuffers[0] != 0 && data.data != nullptr &&
           data.vertexCount == m_VertexCount && data.dataSize >= m_VertexDataSize &&
           std::memcmp(data.streams, m_Streams, sizeof(m_Streams)) == 0 &&
           std::memcmp(data.channels, m_DrawChannels, sizeof(m_DrawChannels)) == 0 &&
           (GetUsedStreamModes() & (kCopyKeptStreams | kCopyDynamicStreams)) == 0;
}

void GLES2VBO::UpdateVertexData(const VertexUploadRecord& data)
{
    // A static mesh edited in place (its colours, say) uploads the same layout again: only
    // its bytes go to the buffer, read from the record as the last upload did.
    if (RefreshesInPlace(data))
    {
        WriteVertexBuffer(0, false, data.data);
        m_CurrentVertexBuffer = 0;
        return;
    }
    // Taken before the new layout is made, so that growth can be seen afterwards. Going from 4,000
    // to 6,000 bytes re-specifies the buffer, while shrinking to 3,000 can be written into the
    // existing storage.
    const uint32_t oldSize = m_VertexDataSize;
    for (int stream = 0; stream < kVertexStreamCount; ++stream)
        m_Streams[stream] = data.streams[stream];
    // Static streams alone give their copy up right after the upload (below): when the
    // record's data already lies as the copy would, the upload reads it instead of a copy.
    const bool keepsCopy = (GetUsedStreamModes() & (kCopyKeptStreams | kCopyDynamicStreams)) != 0;
    const bool fromRecord = !keepsCopy && LayOutCopy(data);
    if (!fromRecord)
        CopyVertexDataToBuffer(data);
    std::memcpy(m_DrawChannels, data.channels, sizeof(m_DrawChannels));
    UploadVertexData(m_VertexDataSize > oldSize, fromRecord ? data.data : m_VertexData);
    // Set only after a full update, so that the next RefreshesInPlace judges by how this one was
    // uploaded.
    m_StaticFromRecord = fromRecord;
}

// Passing 0 deletes all the buffers, passing 1 keeps the first for static use. Names already 0 are
// skipped and deleted ones are zeroed, so calling it again does nothing.
void GLES2VBO::DeleteVertexBuffers(int first)
{
    for (int i = first; i < kVertexBufferCount; ++i)
    {
        if (m_VertexBuffers[i] == 0)
            continue;
        UnregisterGLBufferMemory(m_VertexBuffers[i]);
        GL().glDeleteBuffers(1, &m_VertexBuffers[i]);
        m_VertexBuffers[i] = 0;
    }
}

void GLES2VBO::UploadVertexData(bool respecify, const uint8_t* bytes)
{
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    const GLFunctions& gl = GL();
    const uint32_t modes = GetUsedStreamModes();
    const bool dynamic = (modes & kCopyDynamicStreams) != 0;
    const int count = dynamic ? kVertexBufferCount : 1;
    m_VertexUsage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Client memory needs all of these at once: a dynamic stream, a driver that prefers it, no
    // forced buffer objects and at most 1,024 bytes. At 1,025 bytes the same mesh gets three
    // buffers.
    m_UseVertexBufferObject = !dynamic || !gles.useClientArraysForSmallDynamicData ||
                              gles.forceVertexBufferObjects || m_VertexDataSize > kClientDataLimit;
    if (!m_UseVertexBufferObject)
    {
        // Returning here skips UnloadSourceVertices below, because draws now read the CPU copy
        // itself.
        DeleteVertexBuffers(0);
        m_CurrentVertexBuffer = 0;
        return;
    }
    if (m_VertexBuffers[0] != 0)
    {
        // The mesh has turned dynamic: the two added names have no storage yet, so glBufferSubData
        // could not fill them and all three are re-specified.
        if (dynamic && m_VertexBuffers[1] == 0)
        {
            gl.glGenBuffers(2, &m_VertexBuffers[1]);
            respecify = true;
        }
        else if (!dynamic && m_VertexBuffers[1] != 0)
        {
            DeleteVertexBuffers(1);
        }
    }
    else
    {
        gl.glGenBuffers(count, m_VertexBuffers);
        respecify = true;
    }

    // All the buffers in use get the same full contents, so whichever one is current later,
    // mapping a single stream finds the other streams' bytes already there.
    for (int i = 0; i < count; ++i)
        WriteVertexBuffer(i, respecify, bytes);
    if ((modes & (kCopyKeptStreams | kCopyDynamicStreams)) == 0)
        UnloadSourceVertices();
    // The buffer stays bound. Every path that writes a buffer or points attributes binds its
    // own first, and the driver makes nothing of binding the name already bound, whereas an
    // unbind here would have the next upload's bind look the name up and take it again.
    m_CurrentVertexBuffer = 0;
}

void GLES2VBO::WriteVertexBuffer(int index, bool respecify, const uint8_t* bytes)
{
    // Counted first: the driver's copy of the bytes pushes the counters out of the cache.
    if (GfxDevice* device = GetRealGfxDevice())
    {
        GfxDeviceStats::FrameCounters& frame = device->GetFrameStats().frame;
        ++frame.vertexBufferUploads;
        frame.vertexBytesUploaded += static_cast<int32_t>(m_VertexDataSize);
    }
    const GLFunctions& gl = GL();
    const auto size = static_cast<GLsizeiptr>(m_VertexDataSize);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[index]);
    if (respecify || GetGraphicsCaps().gles.avoidBufferSubData)
        gl.glBufferData(GL_ARRAY_BUFFER, size, bytes, m_VertexUsage);
    else
        gl.glBufferSubData(GL_ARRAY_BUFFER, 0, size, bytes);
    // Writing in place leaves the storage size alone, so the memory record changes only when the
    // buffer is re-specified.
    if (respecify)
        RegisterGLBufferMemory(m_VertexBuffers[index], m_VertexDataSize, this);
}

// Keeps the caller's index pointer without copying the indices. That memory must outlive this
// call, since DrawVBO reads it for quads and client indices, and Recreate uploads from it.
void GLES2VBO::UpdateIndexData(const IndexBufferData& data)
{
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    const GLFunctions& gl = GL();
    m_IndexData = data.indices;
    m_IndexCount = static_cast<uint32_t>(data.count);
    m_IndexUsage = m_IndicesDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    const uint32_t bytes = m_IndexCount * sizeof(uint16_t);
    // For dynamic indices on a driver that prefers client memory, 512 indices (1,024 bytes) stay
    // there and 513 go to a buffer.
    m_UseIndexBufferObject =
        !m_IndicesDynamic || !gles.useClientArraysForSmallDynamicData || bytes > kClientDataLimit;
    if (!m_UseIndexBufferObject)
    {
        if (m_IndexBuffer != 0)
        {
            UnregisterGLBufferMemory(m_IndexBuffer);
            gl.glDeleteBuffers(1, &m_IndexBuffer);
            m_IndexBuffer = 0;
        }
        return;
    }
    if (m_IndexBuffer == 0)
        gl.glGenBuffers(1, &m_IndexBuffer);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    // Null indices still leave a named buffer, with no storage; the size of 0 then keeps Recreate
    // from uploading.
    const uint32_t uploaded = data.indices != nullptr ? bytes : 0;
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploaded), data.indices, m_IndexUsage);
    RegisterGLBufferMemory(m_IndexBuffer, uploaded, this);
    if (GfxDevice* device = GetRealGfxDevice())
    {
        ++device->GetFrameStats().frame.indexBufferUploads;
        device->GetFrameStats().frame.indexBytesUploaded += static_cast<int32_t>(uploaded);
    }
    m_IndexBufferSize = uploaded;
    // If an element buffer stayed bound, GL would take a client index pointer for an offset into
    // it.
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GLES2VBO::DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       int32_t topology, uint32_t, uint32_t vertexCount)
{
    GLuint elementBuffer = m_UseIndexBufferObject ? m_IndexBuffer : 0;
    const void* indices = elementBuffer != 0 ? BufferOffset(firstIndexByte)
                                             : reinterpret_cast<const uint8_t*>(m_IndexData) + firstIndexByte;
    uint16_t* expanded = nullptr;
    if (topology == kTopologyQuads)
    {
        // Quads are expanded from the CPU indices even when an index buffer exists, so m_IndexData
        // must still be readable. A remainder is dropped: 10 indices make 2 quads, then 12
        // triangle indices in 24 bytes.
        const uint16_t* quads =
            reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(m_IndexData) + firstIndexByte);
        const int32_t quadCount = static_cast<int32_t>(indexCount / 4);
        const int32_t bytes = quadCount * 6 * static_cast<int32_t>(sizeof(uint16_t));
        indexCount = static_cast<uint32_t>(quadCount) * 6;
        topology = kTopologyTriangles;
        if (GetGraphicsCaps().gles.useClientArraysForSmallDynamicData)
        {
            expanded = static_cast<uint16_t*>(VEXEL_MALLOC(kMemTempAlloc, static_cast<size_t>(bytes)));
            ConvertQuadIndicesToTriangles(expanded, bytes, quads, quadCount);
            elementBuffer = 0;
            indices = expanded;
        }
        else
        {
            DynamicGLES2VBO& dynamic = DeviceDynamicVBO();
            auto* out = static_cast<uint16_t*>(
                dynamic.AcquireTransientBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<size_t>(bytes), false));
            // When no ring memory can be had, the draw is skipped.
            if (out == nullptr)
                return;
            ConvertQuadIndicesToTriangles(out, bytes, quads, quadCount);
            elementBuffer = dynamic.FinishTransientBuffer(false);
            // The converted indices start the ring's buffer, so the offset is 0, whatever
            // firstIndexByte was.
            indices = nullptr;
        }
    }
    DrawIndexedGLES20(*this, DrawVertexBuffer(), elementBuffer, channels, indices, indexCount, topology,
                      vertexCount);
    // Freed only after the draw, because GL reads client indices during the draw call.
    VEXEL_FREE(kMemTempAlloc, expanded);
}

void GLES2VBO::DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices,
                                 uint32_t indexCount, int32_t topology, uint32_t, uint32_t,
                                 uint32_t vertexCount)
{
    GLuint elementBuffer = 0;
    const void* source = indices;
    if (!GetGraphicsCaps().gles.allowClientIndexArrays)
    {
        DynamicGLES2VBO& dynamic = DeviceDynamicVBO();
        const size_t bytes = size_t(indexCount) * sizeof(uint16_t);
        // The ring is forced because a driver may prefer client memory for vertices yet refuse it
        // for indices. DynamicGLES2VBO makes its rings in just that case, so the finished write
        // has a buffer name.
        void* out = dynamic.AcquireTransientBuffer(GL_ELEMENT_ARRAY_BUFFER, bytes, true);
        if (out == nullptr)
            return;
        std::memcpy(out, indices, bytes);
        elementBuffer = dynamic.FinishTransientBuffer(true);
        source = nullptr;
    }
    DrawIndexedGLES20(*this, DrawVertexBuffer(), elementBuffer, channels, source, indexCount, topology,
                      vertexCount);
}

// The old names must be forgotten first, so that the uploads generate new ones instead of binding
// names from the lost context. Static data whose copy was unloaded is not uploaded here.
void GLES2VBO::Recreate()
{
    MarkBuffersLost();
    if (m_VertexDataSize > 0 && m_VertexData != nullptr)
        UploadVertexData(true, m_VertexData);
    if (m_IndexBufferSize > 0 && m_IndexData != nullptr)
        UpdateIndexData(IndexBufferData{m_IndexData, static_cast<int32_t>(m_IndexCount), 0});
}

bool GLES2VBO::MapVertexStream(VertexStreamMapping& out, int stream)
{
    if (!IsStreamIndex(stream))
        return false;
    // Dynamic meshes go 0, 1, 2, 0, so the write lands in a buffer other than the one drawn last,
    // which the GPU may still be reading. This happens before the fallback below too, and
    // UnmapVertexStream then uploads into the buffer chosen here.
    m_CurrentVertexBuffer =
        HasStreamWithMode(kStreamModeDynamic) ? (m_CurrentVertexBuffer + 1) % kVertexBufferCount : 0;
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    const StreamInfo& info = m_SourceStreams[stream];
    const uint32_t offset = info.offset;
    const uint32_t length = m_VertexCount * info.stride;
    // A stride of 24 and 100 vertices at offset 0 is the whole buffer when the data size is 2,400.
    // Without range mapping only such a stream can be mapped, since glMapBufferOES maps the entire
    // buffer.
    const bool whole = offset == 0 && length == m_VertexDataSize;
    if (!m_UseVertexBufferObject || !(gles.hasMapBufferRange || (whole && gles.hasMapBuffer)))
        return BufferedVBO::MapVertexStream(out, stream);

    const GLFunctions& gl = GL();
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentVertexBuffer]);
    void* mapped = nullptr;
    if (gles.hasMapBufferRange)
    {
        // The whole buffer may be invalidated only when this stream fills it; otherwise the other
        // streams' bytes would be lost as well.
        mapped = gl.ext.mapBufferRange(GL_ARRAY_BUFFER, offset, length,
                                       whole ? kMapWriteInvalidateBuffer : kMapWriteInvalidateRange);
    }
    else
    {
        void* buffer = gl.ext.mapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
        mapped = buffer != nullptr ? static_cast<uint8_t*>(buffer) + offset : nullptr;
    }
    if (mapped == nullptr)
    {
        gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
        return false;
    }
    out.data = mapped;
    out.channelMask = info.channelMask;
    out.stride = info.stride;
    out.vertexCount = m_VertexCount;
    // The caller's writes go to the mapped memory alone, so the CPU copy would no longer match the
    // buffer.
    UnloadSourceVertices();
    m_StreamMapped[stream] = true;
    // Tells UnmapVertexStream that glMapBufferOES was used, as against the fallback that hands out
    // the CPU copy.
    m_MappedWholeBuffer = !gles.hasMapBufferRange;
    return true;
}

void GLES2VBO::UnmapVertexStream(int stream)
{
    if (!IsStreamIndex(stream))
        return;
    m_StreamMapped[stream] = false;
    // Draws read the client memory the caller has just written, so there is nothing to send.
    if (!m_UseVertexBufferObject)
        return;
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    const GLFunctions& gl = GL();
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentVertexBuffer]);
    // With range mapping, any stream of a buffer object was really mapped. With whole mapping
    // alone, the flag decides. Otherwise the writes went to the CPU copy, and all of it is
    // uploaded to the current buffer.
    if (gles.hasMapBufferRange || (gles.hasMapBuffer && m_MappedWholeBuffer))
        gl.ext.unmapBuffer(GL_ARRAY_BUFFER);
    else if (gles.avoidBufferSubData)
        gl.glBufferData(GL_ARRAY_BUFFER, m_VertexDataSize, m_VertexData, m_VertexUsage);
    else
        gl.glBufferSubData(GL_ARRAY_BUFFER, 0, m_VertexDataSize, m_VertexData);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_MappedWholeBuffer = false;
}

// Names are zeroed without glDeleteBuffers, since in a new context the same numbers could belong
// to other buffers.
void GLES2VBO::MarkBuffersLost()
{
    for (GLuint& buffer : m_VertexBuffers)
    {
        UnregisterGLBufferMemory(buffer);
        buffer = 0;
    }
    UnregisterGLBufferMemory(m_IndexBuffer);
    m_IndexBuffer = 0;
    if (!m_UseVertexBufferObject)
    {
        UnloadSourceVertices();
        // IsVertexBufferLost needs this flag as well as a zero name, so data that was in client
        // memory also reports lost. The index flag below does the same for indices.
        m_UseVertexBufferObject = true;
    }
    m_UseIndexBufferObject = true;
}

// Needs the context current. The names end up 0, so a second call deletes nothing.
void GLES2VBO::DestroyBuffers()
{
    const GLFunctions& gl = GL();
    DeleteVertexBuffers(0);
    if (m_IndexBuffer != 0)
    {
        UnregisterGLBufferMemory(m_IndexBuffer);
        gl.glDeleteBuffers(1, &m_IndexBuffer);
        m_IndexBuffer = 0;
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
