#pragma once

// A device buffer that scripts create for compute kernels to read and write (a plain engine
// object, not an asset). Every live buffer is in one process-wide list, which is emptied at
// process exit. The device handle is 0 when the buffer has none.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/GfxDevice/GfxDevice.h"

class ComputeBuffer
{
public:
    // Types with a hidden counter that CopyCount can read.
    static constexpr uint32_t kCounterTypes = 2 | 4;

    ComputeBuffer(int32_t count, int32_t stride, uint32_t type);
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    int32_t GetCount() const { return m_Count; }
    int32_t GetStride() const { return m_Stride; }
    uint32_t GetType() const { return m_Type; }
    ComputeBufferID GetHandle() const { return m_Handle; }

    // Moves at most count x stride bytes, whole elements only; nothing for a null pointer,
    // 0 bytes or a buffer without a handle.
    void SetData(const void* data, size_t byteCount);
    void GetData(void* data, size_t byteCount);
    // The hidden counter of `source` into `destination` at a byte offset; only for a source
    // of a counter type, and only at a whole 4-byte word inside the destination.
    static void CopyCount(const ComputeBuffer* source, const ComputeBuffer* destination, int32_t offset);

    // The bytes a transfer of `byteCount` moves.
    size_t TransferSize(size_t byteCount) const;

    static IntrusiveList<ComputeBuffer>& GetAllBuffers();

private:
    int32_t m_Count;
    int32_t m_Stride;
    uint32_t m_Type;
    ComputeBufferID m_Handle = 0;
    ListNode<ComputeBuffer> m_Node{this};
};
