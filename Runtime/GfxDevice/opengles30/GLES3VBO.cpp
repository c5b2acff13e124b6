/*
 * Uploads a mesh's vertex streams and 16-bit indices into pooled GL buffers and draws from them.
 * An upload or a mapping first asks whether the GPU may still read the current buffer and, if so,
 * moves on: to the next ring slot for a stream, to a spare or pooled buffer for the indices. Both
 * draw entry points end in Draw, which uses a vertex array found by ring slots and channel map, or
 * sets the attributes for that one draw, and then marks the buffers as used. UpdateVertexData has
 * to come first, since it sets the layout, vertex count and copies that mapping, drawing and
 * Recreate read.
 */
#include "Runtime/GfxDevice/opengles30/GLES3VBO.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/DrawCallsGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/QuadIndices.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/DeviceStateGLES30.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr size_t kCopyAlignment = 16;
constexpr int32_t kTopologyTriangles = 0;
constexpr int32_t kTopologyQuads = 2;
constexpr GLbitfield kMapForRewrite = GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT;

void CountUpload(bool vertices, uint32_t bytes)
{
    GfxDevice* device = GetRealGfxDevice();
    // Without a device there are no frame statistics to add to, so the upload goes uncounted.
    if (device == nullptr)
        return;
    GfxDeviceStats::FrameCounters& frame = device->GetFrameStats().frame;
    if (vertices)
    {
        ++frame.vertexBufferUploads;
        frame.vertexBytesUploaded += static_cast<int32_t>(bytes);
    }
    else
    {
        ++frame.indexBufferUploads;
        frame.indexBytesUploaded += static_cast<int32_t>(bytes);
    }
}
} // namespace

GLES3VBO::~GLES3VBO()
{
    DestroyBuffers();
}

// The pool kind follows the stream's mode. KeepsLayout compares it with the kind of the current
// buffer, so a stream whose mode changed gets buffers of the new kind at the next vertex upload.
int32_t GLES3VBO::StreamKind(int stream) const
{
    return m_StreamModes[stream] == kStreamModeDynamic ? kDataBufferDynamicVertex : kDataBufferStaticVertex;
}

// Gives back the ring buffers and frees the CPU copies. The vertex arrays name these buffers, so
// the callers clear m_VertexArrays right after.
void GLES3VBO::ReleaseStreams()
{
    DataBufferPool& pool = GetDataBufferPool();
    for (Stream& stream : m_StreamData)
    {
        for (DataBufferGLES30*& buffer : stream.buffers)
        {
            pool.Release(buffer);
            buffer = nullptr;
        }
        VEXEL_FREE(kMemVertexData, stream.copy);
        // Also puts the slot back to 0 and the channel mask to 0, so the stream counts as absent
        // until UpdateVertexData fills it again.
        stream = Stream{};
    }
}

void GLES3VBO::DestroyBuffers()
{
    ReleaseStreams();
    GetDataBufferPool().Release(m_IndexBuffer);
    m_IndexBuffer = nullptr;
    for (DataBufferGLES30*& spare : m_SpareIndexBuffers)
    {
        GetDataBufferPool().Release(spare);
        spare = nullptr;
    }
    m_Indices.clear();
    m_VertexArrays.Clear();
}

// Compares the record with what the last upload left in m_Channels and m_StreamData. The vertex
// count is not compared: a mesh that grows or shrinks keeps its buffers, and they are specified
// again at the new size.
bool GLES3VBO::KeepsLayout(const VertexUploadRecord& data) const
{
    if (std::memcmp(m_Channels, data.channels, sizeof(m_Channels)) != 0)
        return false;
    for (int s = 0; s < kVertexStreamCount; ++s)
    {
        const Stream& stream = m_StreamData[s];
        if (stream.channelMask != data.streams[s].channelMask || stream.stride != data.streams[s].stride)
            return false;
        if (stream.channelMask == 0)
            continue;
        // An unused stream needs no buffer, but one with channels must have one in its current
        // slot. UpdateVertexData relies on this when it calls IsInFlight on that slot without a
        // null check.
        const DataBufferGLES30* current = stream.buffers[stream.slot];
        if (current == nullptr || current->GetKind() != StreamKind(s))
            return false;
    }
    return true;
}

void GLES3VBO::UpdateVertexData(const VertexUploadRecord& data)
{
    // The same layout again (a dynamic mesh rebuilt each frame): every stream keeps its ring of
    // buffers, its copy when large enough and the vertex arrays, which name the ring's buffers.
    // A buffer the GPU may still read is not re-specified: the stream moves to its next slot.
    const bool kept = KeepsLayout(data);
    // KeepsLayout has to run before m_Channels and the stream fields are overwritten below,
    // because it compares the new record with the old values.
    if (!kept)
    {
        ReleaseStreams();
        m_VertexArrays.Clear();
    }
    std::memcpy(m_Channels, data.channels, sizeof(m_Channels));
    // Set before the loop, as StreamBytes multiplies this count by the stride: 100 vertices of 32
    // bytes make 3,200 bytes.
    m_VertexCount = data.vertexCount;
    DataBufferPool& pool = GetDataBufferPool();
    for (int s = 0; s < kVertexStreamCount; ++s)
    {
        m_Streams[s] = data.streams[s];
        Stream& stream = m_StreamData[s];
        stream.channelMask = data.streams[s].channelMask;
        stream.stride = data.streams[s].stride;
        if (stream.channelMask == 0)
            continue;
        const uint32_t bytes = StreamBytes(s);
        // The copy is one byte larger than the stream, so zero vertices still give a non-null
        // copy. It is replaced when too small and never shrunk, which spares an allocation when
        // the vertex count goes up and down.
        if (stream.copy == nullptr || stream.copyBytes < bytes + 1)
        {
            VEXEL_FREE(kMemVertexData, stream.copy);
            stream.copy =
                static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemVertexData, bytes + 1, kCopyAlignment));
            stream.copyBytes = bytes + 1;
        }
        if (data.data != nullptr)
            CopyVertexStreamData(data, stream.copy, s);
        // A stream of a new layout starts at slot 0 with no buffers, so only a kept one can need
        // to move. The slots go 0, 1, 2 and back to 0.
        if (kept && stream.buffers[stream.slot]->IsInFlight())
            stream.slot = (stream.slot + 1) % kRingSize;
        DataBufferGLES30*& buffer = stream.buffers[stream.slot];
        if (buffer == nullptr)
            buffer = pool.Acquire(static_cast<int32_t>(bytes), StreamKind(s));
        // Without source data the buffer gets its size but no contents, and the CPU copy is left
        // unwritten; the caller is expected to fill the stream by mapping it or by writing into
        // the buffer.
        buffer->Specify(static_cast<int32_t>(bytes), data.data != nullptr ? stream.copy : nullptr);
        CountUpload(true, bytes);
    }
}

void GLES3VBO::UpdateIndexData(const IndexBufferData& data)
{
    // Null indices or a count of zero or less make an empty list. The index buffer is then still
    // specified, with zero bytes, so m_IndexBuffer is never null after this call.
    const uint32_t count = data.indices != nullptr && data.count > 0 ? static_cast<uint32_t>(data.count) : 0;
    const auto bytes = static_cast<int32_t>(count * sizeof(uint16_t));
    // Doubled when it grows, as the mesh's own copy is.
    if (count > m_Indices.capacity())
        m_Indices.reserve(std::max<size_t>(count, m_Indices.capacity() * 2));
    m_Indices.resize_uninitialized(count);
    if (count != 0)
        std::memcpy(m_Indices.data(), data.indices, size_t(bytes));
    DataBufferPool& pool = GetDataBufferPool();
    // With two spares, uploads that each follow a draw go like this: buffer A is in flight and
    // moves to the first spare, and B comes from the pool; then B moves to the second spare, and C
    // comes from the pool. If A is finished by the next upload, A and C change places and the pool
    // is not asked.
    if (m_IndexBuffer != nullptr && m_IndexBuffer->IsInFlight())
    {
        // The buffer drawn last waits among the spares; one the GPU is done with takes over.
        DataBufferGLES30** free = nullptr;
        DataBufferGLES30** empty = nullptr;
        for (DataBufferGLES30*& spare : m_SpareIndexBuffers)
        {
            if (spare == nullptr)
                empty = empty != nullptr ? empty : &spare;
            else if (!spare->IsInFlight() && free == nullptr)
                free = &spare;
        }
        if (free != nullptr)
            std::swap(*free, m_IndexBuffer);
        else if (empty != nullptr)
        {
            *empty = m_IndexBuffer;
            m_IndexBuffer = nullptr;
        }
        else
        {
            // Both spares are still in flight, so the buffer goes back to the pool instead of
            // being kept here.
            pool.Release(m_IndexBuffer);
            m_IndexBuffer = nullptr;
        }
        // Draw skips the index buffer bind when the name a vertex array remembers matches. GL can
        // give a deleted name to a new buffer, so the remembered names are dropped whenever
        // m_IndexBuffer is exchanged.
        m_VertexArrays.ForgetElementBuffers();
    }
    if (m_IndexBuffer == nullptr)
        m_IndexBuffer =
            pool.Acquire(bytes, m_IndicesDynamic ? kDataBufferDynamicIndex : kDataBufferStaticIndex);
    m_IndexBuffer->Specify(bytes, count != 0 ? m_Indices.data() : nullptr);
    CountUpload(false, static_cast<uint32_t>(bytes));
}

// Packs the current slots into one number, the first stream in the highest byte: slots 1, 0, 2, 0
// give 0x01000200. A vertex array records buffer names, so it fits just the combination of slots
// it was made for.
int32_t GLES3VBO::RingKey() const
{
    static_assert(kVertexStreamCount * 8 == sizeof(int32_t) * 8, "one byte per stream's ring slot");
    uint32_t key = 0;
    for (const Stream& stream : m_StreamData)
        key = (key << 8) | static_cast<uint32_t>(stream.slot);
    return static_cast<int32_t>(key);
}

// Describes where each channel is read from, using the buffers in the current slots; the result is
// out of date once a stream changes slot. A channel the mesh lacks keeps its default source, not
// marked present.
void GLES3VBO::DescribeAttributes(const VertexChannelMap& channels, VertexAttributeLayout& layout) const
{
    VertexChannelSourceGLES30 sources[kVertexChannelCount];
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        if (info.dimension == 0 || info.stream >= kVertexStreamCount)
            continue;
        const Stream& stream = m_StreamData[info.stream];
        const DataBufferGLES30* buffer = stream.buffers[stream.slot];
        // The stream's mask has one bit per channel, so channel 3 needs bit value 8 to be set.
        if ((stream.channelMask & (1u << channel)) == 0 || buffer == nullptr)
            continue;
        VertexChannelSourceGLES30& source = sources[channel];
        source.present = true;
        source.buffer = buffer->GetBuffer();
        source.offset = info.offset;
        source.stride = static_cast<uint16_t>(stream.stride);
        source.format = info.format;
        source.dimension = info.dimension;
    }
    DescribeVertexChannelsGLES30(channels, sources, layout);
}

void GLES3VBO::Draw(const VertexChannelMap& channels, DataBufferGLES30* indexBuffer, uintptr_t indexOffset,
                    uint32_t indexCount, int32_t topology, uint32_t vertexCount)
{
    GfxDevice* device = GetRealGfxDevice();
    const GLFunctions& gl = GL();
    VertexAttributeLayout layout;
    VertexArrayRecord* vertexArray = nullptr;
    bool described = false;
    // While texture coordinate generation needs positions or normals, no vertex array is looked up
    // or made, and the attributes are set for this draw alone.
    if (!device->IsPositionRequiredForTexGen() && !device->IsNormalRequiredForTexGen())
    {
        const int32_t key = RingKey();
        bool found = false;
        vertexArray = m_VertexArrays.Find(key, channels, &found);
        // A vertex array is made just when the cache has a free entry for it. Otherwise
        // vertexArray stays null and the draw falls back to setting the attributes directly.
        if (!found && m_VertexArrays.IsCurrentEntryFree())
        {
            DescribeAttributes(channels, layout);
            described = true;
            auto* record = VEXEL_NEW(VertexArrayRecord, kMemGfxDevice);
            CreateVertexArrayRecord(*record, layout);
            m_VertexArrays.Insert(key, channels, record);
            vertexArray = record;
        }
    }
    if (vertexArray == nullptr && !described)
        DescribeAttributes(channels, layout);

    SetDrawInputsGLES(topology, ChannelsFeedVertexColorsGLES(channels));
    device->BeforeDrawCall(false);
    const GLuint elements = indexBuffer->GetBuffer();
    if (vertexArray != nullptr)
    {
        gl.ext.bindVertexArray(vertexArray->vertexArray);
        // Only the buffer's own index buffer is remembered: a borrowed one may be deleted and
        // its name reused while the vertex array still holds the old object.
        const bool own = indexBuffer == m_IndexBuffer;
        if (!own || vertexArray->elementBuffer != elements)
            gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements);
        // The element buffer binding is part of the vertex array's state in GL. Storing 0 after a
        // borrowed buffer makes the next draw with the mesh's own indices bind them again.
        vertexArray->elementBuffer = own ? elements : 0;
    }
    else
    {
        SetVertexAttributesGLES30(layout, nullptr);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements);
    }
    DrawElementsCountedGLES(*device, topology, indexCount, reinterpret_cast<const void*>(indexOffset),
                            vertexCount);
    // The vertex array keeps its element buffer; outside one it is unbound.
    if (vertexArray != nullptr)
        gl.ext.bindVertexArray(0);
    else
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Done after the draw is issued. The upload and mapping paths ask IsInFlight about these
    // buffers before they write, so a draw that left them unmarked could have its data
    // overwritten.
    for (Stream& stream : m_StreamData)
    {
        if (DataBufferGLES30* buffer = stream.buffers[stream.slot])
            buffer->MarkUsed();
    }
    indexBuffer->MarkUsed();
}

// The range is given as a byte offset and an index count. Quads go through the CPU indices because
// OpenGL ES has no quad primitive; other topologies draw straight from m_IndexBuffer.
void GLES3VBO::DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       int32_t topology, uint32_t, uint32_t vertexCount)
{
    if (m_IndexBuffer == nullptr)
        return;
    if (topology != kTopologyQuads)
    {
        Draw(channels, m_IndexBuffer, firstIndexByte, indexCount, topology, vertexCount);
        return;
    }
    // Quads: triangles from the CPU copy, in a buffer borrowed for this draw.
    const size_t firstIndex = firstIndexByte / sizeof(uint16_t);
    // The first test keeps the unsigned subtraction in the second from wrapping. With 12 indices
    // and a first index of 6, a count of 8 exceeds the 6 that remain and nothing is drawn.
    if (firstIndex > m_Indices.size() || indexCount > m_Indices.size() - firstIndex)
        return;
    // Indices beyond the last whole quad are dropped: 10 indices give 2 quads, which become 12
    // triangle indices in 24 bytes.
    const auto quadCount = static_cast<int32_t>(indexCount / 4);
    const int32_t bytes = quadCount * 6 * static_cast<int32_t>(sizeof(uint16_t));
    dynamic_array<uint16_t> triangles(size_t(quadCount) * 6, kMemTempAlloc);
    ConvertQuadIndicesToTriangles(triangles.data(), bytes, m_Indices.data() + firstIndex, quadCount);
    DataBufferPool& pool = GetDataBufferPool();
    DataBufferGLES30* buffer = pool.Acquire(bytes, kDataBufferDynamicIndex);
    buffer->Update(0, bytes, triangles.data());
    Draw(channels, buffer, 0, static_cast<uint32_t>(quadCount) * 6, kTopologyTriangles, vertexCount);
    pool.Release(buffer);
}

// The caller's indices go into a borrowed buffer, so the mesh's own index buffer and CPU indices
// stay untouched. The buffer returns to the pool once the draw is issued.
void GLES3VBO::DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices,
                                 uint32_t indexCount, int32_t topology, uint32_t, uint32_t,
                                 uint32_t vertexCount)
{
    const auto bytes = static_cast<int32_t>(indexCount * sizeof(uint16_t));
    DataBufferPool& pool = GetDataBufferPool();
    DataBufferGLES30* buffer = pool.Acquire(bytes, kDataBufferDynamicIndex);
    buffer->Update(0, bytes, indices);
    Draw(channels, buffer, 0, indexCount, topology, vertexCount);
    pool.Release(buffer);
}

// The old buffer objects went with the lost context, so they are dropped rather than released to
// the pool.
void GLES3VBO::Recreate()
{
    DataBufferPool& pool = GetDataBufferPool();
    DropLostDataBuffer(m_IndexBuffer);
    for (DataBufferGLES30*& spare : m_SpareIndexBuffers)
        DropLostDataBuffer(spare);
    const auto indexBytes = static_cast<int32_t>(m_Indices.size() * sizeof(uint16_t));
    // Acquired even when there are no indices, so DrawVBO finds a buffer afterwards.
    m_IndexBuffer =
        pool.Acquire(indexBytes, m_IndicesDynamic ? kDataBufferDynamicIndex : kDataBufferStaticIndex);
    m_IndexBuffer->Specify(indexBytes, m_Indices.empty() ? nullptr : m_Indices.data());
    for (int s = 0; s < kVertexStreamCount; ++s)
    {
        Stream& stream = m_StreamData[s];
        for (DataBufferGLES30*& buffer : stream.buffers)
            DropLostDataBuffer(buffer);
        stream.slot = 0;
        stream.mappedInGL = false;
        const uint32_t bytes = StreamBytes(s);
        // A stream without bytes or a copy stays without a buffer. KeepsLayout then refuses to
        // keep a stream that has channels, and the next vertex upload starts afresh.
        if (bytes == 0 || stream.copy == nullptr)
            continue;
        stream.buffers[0] = pool.Acquire(static_cast<int32_t>(bytes), StreamKind(s));
        stream.buffers[0]->Specify(static_cast<int32_t>(bytes), stream.copy);
    }
    // The cached vertex arrays name buffers and arrays of the lost context, and slot 0 now holds a
    // different buffer under the same ring key.
    m_VertexArrays.Clear();
}

bool GLES3VBO::MapVertexStream(VertexStreamMapping& out, int s)
{
    if (!IsStreamIndex(s) || m_StreamData[s].channelMask == 0)
        return false;
    Stream& stream = m_StreamData[s];
    const uint32_t bytes = StreamBytes(s);
    DataBufferGLES30* current = stream.buffers[stream.slot];
    // Moving to another slot lets the caller write while earlier draws still read the old buffer.
    // The new slot changes RingKey, so the next draw looks up a different vertex array.
    if (current != nullptr && current->IsInFlight())
    {
        stream.slot = (stream.slot + 1) % kRingSize;
        if (stream.buffers[stream.slot] == nullptr)
            stream.buffers[stream.slot] =
                GetDataBufferPool().Acquire(static_cast<int32_t>(bytes), StreamKind(s));
        current = stream.buffers[stream.slot];
        // A slot last filled for fewer vertices.
        if (current != nullptr)
            current->EnsureSize(static_cast<int32_t>(bytes));
    }
    if (current == nullptr)
        return false;
    void* data = stream.copy;
    // Where the driver maps well the caller writes into GL memory; elsewhere it writes into the
    // CPU copy, and UnmapVertexStream uploads that.
    stream.mappedInGL = GetGraphicsCaps().gles.mapBuffersForVertexWrites;
    if (stream.mappedInGL)
    {
        // The mapping discards the buffer's old contents, so the caller has to write the whole
        // stream and must not read from it.
        data = current->MapRange(0, static_cast<int32_t>(bytes), kMapForRewrite);
        if (data == nullptr)
        {
            stream.mappedInGL = false;
            return false;
        }
    }
    out.data = data;
    out.channelMask = stream.channelMask;
    out.stride = stream.stride;
    out.vertexCount = m_VertexCount;
    // Set only on success, which makes UnmapVertexStream do nothing after a failed mapping.
    m_StreamMapped[s] = true;
    return true;
}

// Finds the buffer through the current slot, so the slot must not change between mapping and
// unmapping.
void GLES3VBO::UnmapVertexStream(int s)
{
    if (!IsStreamIndex(s) || !m_StreamMapped[s])
        return;
    Stream& stream = m_StreamData[s];
    DataBufferGLES30* current = stream.buffers[stream.slot];
    if (stream.mappedInGL)
        current->Unmap();
    else
        current->Specify(static_cast<int32_t>(StreamBytes(s)), stream.copy);
    stream.mappedInGL = false;
    m_StreamMapped[s] = false;
}

// Adds up the GL buffers held, including spares and the ring slots not in use now. The CPU copies
// are not counted.
int32_t GLES3VBO::GetRuntimeMemorySize() const
{
    int32_t bytes = m_IndexBuffer != nullptr ? m_IndexBuffer->GetSize() : 0;
    for (const DataBufferGLES30* spare : m_SpareIndexBuffers)
        bytes += spare != nullptr ? spare->GetSize() : 0;
    for (const Stream& stream : m_StreamData)
    {
        for (const DataBufferGLES30* buffer : stream.buffers)
        {
            if (buffer != nullptr)
                bytes += buffer->GetSize();
        }
    }
    return bytes;
}
