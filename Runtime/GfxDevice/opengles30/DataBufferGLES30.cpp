/*
 * Recycles GL buffer objects between draws. Acquire looks in the size-sorted free list of the
 * kind, then among the retired records, then on the heap; the holder fills the buffer with
 * Specify, Update or a mapping, calls MarkUsed when a draw reads it and gives it back with
 * Release. The pool's frame counter is the clock for both classes: AdvanceFrame moves waiting
 * buffers to the free lists and purges idle ones. Operations that bind a buffer leave its target
 * bound to 0, so a caller binds it again before drawing.
 */
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLObjectMemory.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// A buffer last used in frame 10 is in flight in frames 10 and 11 and can be reused from frame 12.
constexpr uint32_t kFramesInFlight = 2;
constexpr uint32_t kPurgeInterval = 10;
constexpr double kPurgeAge = 59.0;
// Each 6000 bytes count as one more idle frame, up to 50: a 60000-byte buffer is due after 49 idle
// frames, one of 300000 bytes or more after 9. The check runs on every tenth frame, so the purge
// can come up to nine frames later.
constexpr double kBytesPerIdleFrame = 6000.0;
constexpr double kMaxSizeBonus = 50.0;
// Purged buffers whose records are kept for the next buffers made (their GL names deleted).
constexpr size_t kMaxRetired = 32;

struct KindInfo
{
    GLenum target;
    GLenum usage;
};
// Indexed by DataBufferKind, so the rows must stay in the enum's order.
constexpr KindInfo kKinds[kDataBufferKindCount] = {
    {GL_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_TRANSFORM_FEEDBACK_BUFFER, GL_DYNAMIC_COPY},
    {GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_STATIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW},
};

bool IsValidKind(int32_t kind)
{
    return kind >= 0 && kind < kDataBufferKindCount;
}

// The list of invalid kinds is the one past the valid ones.
int32_t ListIndex(int32_t kind)
{
    return IsValidKind(kind) ? kind : kDataBufferKindCount;
}
} // namespace

DataBufferGLES30::DataBufferGLES30(DataBufferPool& pool, int32_t size, int32_t kind) : m_Pool(pool)
{
    Start(size, kind);
}

void DataBufferGLES30::Start(int32_t size, int32_t kind)
{
    // Only a recorded size: there is no storage until the first Specify, and Update and MapRange
    // start from this size when they have to allocate.
    m_Size = size;
    m_Kind = kind;
    m_Target = GL_COPY_WRITE_BUFFER;
    m_Usage = GL_DYNAMIC_DRAW;
    m_Specified = false;
    m_SpecifiedFrame = 0;
    m_UpdatedFrame = 0;
    if (IsValidKind(kind))
    {
        m_Target = kKinds[kind].target;
        m_Usage = kKinds[kind].usage;
    }
    else
    {
        LogPrintf("ERROR: Invalid DataBufferGLES30 binding: %d", kind);
        LogPrintf("ERROR: Invalid DataBufferGLES30 usage: %d", kind);
    }
    // Never used: out of flight from the start.
    m_LastUse = m_Pool.GetFrame() - kFramesInFlight;
    // Overwrites m_Buffer without deleting it, so Start must run on a record that holds no name: a
    // new one or one that went through Retire.
    GL().glGenBuffers(1, &m_Buffer);
}

void DataBufferGLES30::Retire()
{
    if (m_Buffer != 0)
    {
        UnregisterGLBufferMemory(m_Buffer);
        GL().glDeleteBuffers(1, &m_Buffer);
    }
    m_Buffer = 0;
    m_Specified = false;
}

DataBufferGLES30::~DataBufferGLES30()
{
    if (m_Buffer == 0)
        return;
    UnregisterGLBufferMemory(m_Buffer);
    GL().glDeleteBuffers(1, &m_Buffer);
}

void DataBufferGLES30::ForgetName()
{
    UnregisterGLBufferMemory(m_Buffer);
    m_Buffer = 0;
    m_Specified = false;
}

void DataBufferGLES30::Specify(int32_t size, const void* data)
{
    const GLFunctions& gl = GL();
    gl.glBindBuffer(m_Target, m_Buffer);
    gl.glBufferData(m_Target, size, data, m_Usage);
    gl.glBindBuffer(m_Target, 0);
    m_Size = size;
    m_SpecifiedFrame = m_Pool.GetFrame();
    m_Specified = true;
    // A negative size would turn into a huge size_t, so it is recorded as 0.
    RegisterGLBufferMemory(m_Buffer, static_cast<size_t>(std::max(size, 0)), this);
}

void DataBufferGLES30::EnsureSize(int32_t size)
{
    if (!m_Specified || m_Size < size)
        Specify(size, nullptr);
}

void DataBufferGLES30::Update(int32_t offset, int32_t size, const void* data)
{
    if (!m_Specified)
    {
        if (offset == 0 && size == m_Size)
        {
            Specify(size, data);
            return;
        }
        // With a recorded size of 100, a write of 16 bytes at offset 96 allocates 112 bytes.
        Specify(std::max(m_Size, offset + size), nullptr);
    }
    const GLFunctions& gl = GL();
    gl.glBindBuffer(m_Target, m_Buffer);
    if (GetGraphicsCaps().gles.avoidBufferSubData)
    {
        if (void* mapped = gl.ext.mapBufferRange(m_Target, offset, size, GL_MAP_WRITE_BIT))
        {
            std::memcpy(mapped, data, static_cast<size_t>(size));
            gl.ext.unmapBuffer(m_Target);
        }
    }
    else
    {
        gl.glBufferSubData(m_Target, offset, size, data);
    }
    gl.glBindBuffer(m_Target, 0);
    MarkUpdated();
}

void* DataBufferGLES30::MapRange(int32_t offset, int32_t size, GLbitfield access)
{
    if (!m_Specified)
        Specify(m_Size, nullptr);
    const GLFunctions& gl = GL();
    gl.glBindBuffer(m_Target, m_Buffer);
    void* mapped = gl.ext.mapBufferRange(m_Target, offset, size, access);
    // The mapping belongs to the buffer object, not to the binding, so it outlives the unbinding.
    gl.glBindBuffer(m_Target, 0);
    return mapped;
}

void DataBufferGLES30::FlushRange(int32_t offset, int32_t size)
{
    const GLFunctions& gl = GL();
    gl.glBindBuffer(m_Target, m_Buffer);
    // GL counts this offset from the start of the mapped range, not from the start of the buffer.
    gl.ext.flushMappedBufferRange(m_Target, offset, size);
    gl.glBindBuffer(m_Target, 0);
}

void DataBufferGLES30::Unmap()
{
    const GLFunctions& gl = GL();
    gl.glBindBuffer(m_Target, m_Buffer);
    gl.ext.unmapBuffer(m_Target);
    gl.glBindBuffer(m_Target, 0);
    MarkUpdated();
}

void DataBufferGLES30::MarkUpdated()
{
    m_UpdatedFrame = m_Pool.GetFrame();
}

void DataBufferGLES30::MarkUsed()
{
    m_LastUse = m_Pool.GetFrame();
}

bool DataBufferGLES30::IsInFlight() const
{
    // In frame 0 a new buffer's last use is 4294967294; the unsigned difference is 2, which is not
    // below 2, so it counts as out of flight.
    return m_Pool.GetFrame() - m_LastUse < kFramesInFlight;
}

DataBufferPool::~DataBufferPool()
{
    // At the process's end the contexts go with it: nothing is deleted in GL.
    Clear();
}

dynamic_array<DataBufferPool::FreeBuffer>& DataBufferPool::FreeList(int32_t kind)
{
    return m_Free[ListIndex(kind)];
}

DataBufferGLES30* DataBufferPool::Acquire(int32_t size, int32_t kind)
{
    dynamic_array<FreeBuffer>& list = FreeList(kind);
    const auto bySize = [](const FreeBuffer& free, int32_t wanted) { return free.size < wanted; };
    auto first = std::lower_bound(list.begin(), list.end(), size, bySize);
    // A request for 100 bytes takes a buffer of 100 to 199, which keeps its storage, old contents
    // and larger size. The 64-bit product keeps the doubling from overflowing. A request for 0
    // bytes matches nothing, since the size found would have to be below 0.
    if (first != list.end() && int64_t(first->size) < 2 * int64_t(size))
    {
        // The last of the run of that size: taking it moves nothing when all are equal.
        const auto afterRun = [](int32_t wanted, const FreeBuffer& free) { return wanted < free.size; };
        const auto last = std::upper_bound(first, list.end(), first->size, afterRun) - 1;
        DataBufferGLES30* buffer = last->buffer;
        list.erase(last);
        return buffer;
    }
    if (!m_Retired.empty())
    {
        DataBufferGLES30* buffer = m_Retired.back();
        m_Retired.pop_back();
        buffer->Start(size, kind);
        return buffer;
    }
    return VEXEL_NEW(DataBufferGLES30, kMemGfxDevice, *this, size, kind);
}

void DataBufferPool::AddFree(DataBufferGLES30* buffer)
{
    dynamic_array<FreeBuffer>& list = FreeList(buffer->GetKind());
    const auto bySize = [](int32_t wanted, const FreeBuffer& free) { return wanted < free.size; };
    // Goes behind entries of equal size, the place Acquire takes from. The size is copied into the
    // entry, so a buffer must not be respecified while it is free, or the list's order no longer
    // matches the buffers.
    list.insert(std::upper_bound(list.begin(), list.end(), buffer->GetSize(), bySize),
                FreeBuffer{buffer->GetSize(), buffer});
}

void DataBufferPool::Release(DataBufferGLES30* buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->IsInFlight())
        m_InUse.push_back(buffer);
    else
        AddFree(buffer);
}

void DataBufferPool::AdvanceFrame()
{
    ++m_Frame;
    size_t kept = 0;
    for (DataBufferGLES30* buffer : m_InUse)
    {
        // Kept pointers move down in place; the write index never passes the entry being read, so
        // nothing unread is overwritten.
        if (buffer->IsInFlight())
            m_InUse[kept++] = buffer;
        else
            AddFree(buffer);
    }
    m_InUse.resize_uninitialized(kept);
    if (m_Frame % kPurgeInterval != 0)
        return;
    for (dynamic_array<FreeBuffer>& list : m_Free)
    {
        size_t remaining = 0;
        for (const FreeBuffer& free : list)
        {
            const double idle = static_cast<double>(m_Frame - free.buffer->GetLastUse());
            if (idle + std::min(free.size / kBytesPerIdleFrame, kMaxSizeBonus) >= kPurgeAge)
                Retire(free.buffer);
            else
                list[remaining++] = free;
        }
        list.resize_uninitialized(remaining);
    }
}

void DataBufferPool::Retire(DataBufferGLES30* buffer)
{
    if (m_Retired.size() >= kMaxRetired)
    {
        VEXEL_DELETE(buffer, kMemGfxDevice);
        return;
    }
    m_Retired.reserve(kMaxRetired);
    buffer->Retire();
    m_Retired.push_back(buffer);
}

void DataBufferPool::Clear()
{
    // Retired records hold no name, so their destructor makes no GL call; the other buffers need
    // their names forgotten first.
    for (DataBufferGLES30* buffer : m_Retired)
        VEXEL_DELETE(buffer, kMemGfxDevice);
    m_Retired.clear();
    for (DataBufferGLES30*& buffer : m_InUse)
        DropLostDataBuffer(buffer);
    m_InUse.clear();
    for (dynamic_array<FreeBuffer>& list : m_Free)
    {
        for (FreeBuffer& free : list)
            DropLostDataBuffer(free.buffer);
        list.clear();
    }
}

size_t DataBufferPool::GetFreeCount(int32_t kind) const
{
    return m_Free[ListIndex(kind)].size();
}

void DropLostDataBuffer(DataBufferGLES30*& buffer)
{
    if (buffer == nullptr)
        return;
    // Zeroes the name, so the destructor that follows skips glDeleteBuffers; in a new context the
    // same number could belong to another buffer.
    buffer->ForgetName();
    VEXEL_DELETE(buffer, kMemGfxDevice);
    buffer = nullptr;
}

DataBufferPool& GetDataBufferPool()
{
    static DataBufferPool pool;
    return pool;
}
