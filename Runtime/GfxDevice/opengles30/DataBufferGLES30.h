#pragma once

// Every GL buffer object of the OpenGL ES 3.0 device: a DataBufferGLES30 of a fixed binding
// kind, handed out and taken back by one process-wide pool (GetDataBufferPool) that recycles
// buffers by kind and size. A buffer goes back into circulation only when the GPU has had two
// frames to finish reading it (the pool's frame advances at each EndFrame); idle ones are
// deleted every tenth frame, large ones after fewer idle frames. Frame numbers are 32-bit and
// compared by unsigned difference, so they may wrap. Main thread, with the context current.

#include <GLES3/gl3.h>

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

enum DataBufferKind : int32_t
{
    kDataBufferStaticVertex = 0,
    kDataBufferDynamicVertex = 1,
    kDataBufferTransformFeedback = 2,
    kDataBufferStaticIndex = 3,
    kDataBufferDynamicIndex = 4,
    kDataBufferStaticUniform = 5,
    kDataBufferDynamicUniform = 6,
};
constexpr int kDataBufferKindCount = 7;

class DataBufferPool;

class DataBufferGLES30
{
public:
    // Generates the GL name (no storage yet). A kind outside 0..6 prints "ERROR: Invalid
    // DataBufferGLES30 binding: %d" and "ERROR: Invalid DataBufferGLES30 usage: %d" and takes
    // GL_COPY_WRITE_BUFFER with GL_DYNAMIC_DRAW.
    DataBufferGLES30(DataBufferPool& pool, int32_t size, int32_t kind);
    // Deletes the GL name unless it was forgotten.
    ~DataBufferGLES30();
    DataBufferGLES30(const DataBufferGLES30&) = delete;
    DataBufferGLES30& operator=(const DataBufferGLES30&) = delete;

    // glBufferData of `size` bytes (data may be null), recorded as graphics memory.
    void Specify(int32_t size, const void* data);
    // Specifies empty storage when there is none or it is smaller.
    void EnsureSize(int32_t size);
    // Writes the range (through a write mapping with avoidBufferSubData). Without storage, a
    // whole-buffer update is a Specify; any other first specifies empty storage of the recorded
    // size or up to the range's end, whichever is larger, so the data is never lost.
    void Update(int32_t offset, int32_t size, const void* data);
    // Specifies empty storage first when needed; null when the driver refuses the mapping.
    void* MapRange(int32_t offset, int32_t size, GLbitfield access);
    void FlushRange(int32_t offset, int32_t size);
    void Unmap();
    void MarkUpdated();
    // The pool's current frame becomes the buffer's last use by a draw.
    void MarkUsed();
    // True until two frames have passed since the last use.
    bool IsInFlight() const;
    // The context that owned the name is gone: it is not deleted.
    void ForgetName();
    // Deletes the GL name and its storage, keeping the record for Start.
    void Retire();
    // As the constructor: a new GL name of the kind, no storage yet.
    void Start(int32_t size, int32_t kind);

    GLuint GetBuffer() const { return m_Buffer; }
    int32_t GetSize() const { return m_Size; }
    int32_t GetKind() const { return m_Kind; }
    GLenum GetTarget() const { return m_Target; }
    GLenum GetUsage() const { return m_Usage; }
    bool IsSpecified() const { return m_Specified; }
    uint32_t GetLastUse() const { return m_LastUse; }

private:
    DataBufferPool& m_Pool;
    GLuint m_Buffer = 0;
    int32_t m_Size = 0;
    int32_t m_Kind = 0;
    GLenum m_Target = GL_COPY_WRITE_BUFFER;
    GLenum m_Usage = GL_DYNAMIC_DRAW;
    bool m_Specified = false;
    uint32_t m_SpecifiedFrame = 0;
    uint32_t m_UpdatedFrame = 0;
    uint32_t m_LastUse = 0;
};

class DataBufferPool
{
public:
    DataBufferPool() = default;
    // Frees every pooled record without deleting its GL name, as Clear.
    ~DataBufferPool();
    DataBufferPool(const DataBufferPool&) = delete;
    DataBufferPool& operator=(const DataBufferPool&) = delete;

    // The smallest free buffer of the kind holding `size` bytes, unless it holds twice as
    // many; otherwise a new one (its GL name made, no storage). Allocated under kMemGfxDevice.
    DataBufferGLES30* Acquire(int32_t size, int32_t kind);
    // A buffer still in flight waits in the in-use list; others are free at once. Null does
    // nothing.
    void Release(DataBufferGLES30* buffer);
    // Once per frame: buffers no longer in flight become free, and every tenth frame a free
    // buffer is deleted once (idle frames) + min(size / 6000, 50) reaches 59. The records of
    // up to 32 deleted buffers are kept and serve the next new buffers, so that buffers purged
    // and needed again ask the heap for nothing.
    void AdvanceFrame();
    // The context is gone: every pooled record is freed without deleting its GL name.
    void Clear();

    uint32_t GetFrame() const { return m_Frame; }
    size_t GetFreeCount(int32_t kind) const;
    size_t GetInUseCount() const { return m_InUse.size(); }

private:
    struct FreeBuffer
    {
        int32_t size;
        DataBufferGLES30* buffer;
    };
    void AddFree(DataBufferGLES30* buffer);
    void Retire(DataBufferGLES30* buffer);
    dynamic_array<FreeBuffer>& FreeList(int32_t kind);

    uint32_t m_Frame = 0;
    dynamic_array<DataBufferGLES30*> m_InUse{kMemGfxDevice};
    dynamic_array<DataBufferGLES30*> m_Retired{kMemGfxDevice};
    // Per kind, sorted by size; among equal sizes the last released is taken first.
    dynamic_array<FreeBuffer> m_Free[kDataBufferKindCount + 1] = {
        dynamic_array<FreeBuffer>{kMemGfxDevice}, dynamic_array<FreeBuffer>{kMemGfxDevice},
        dynamic_array<FreeBuffer>{kMemGfxDevice}, dynamic_array<FreeBuffer>{kMemGfxDevice},
        dynamic_array<FreeBuffer>{kMemGfxDevice}, dynamic_array<FreeBuffer>{kMemGfxDevice},
        dynamic_array<FreeBuffer>{kMemGfxDevice}, dynamic_array<FreeBuffer>{kMemGfxDevice}};
};

// Frees a buffer whose GL name died with its context (nothing deleted in GL) and nulls the
// pointer; nothing for null.
void DropLostDataBuffer(DataBufferGLES30*& buffer);

// The process's pool, made on first use.
DataBufferPool& GetDataBufferPool();
