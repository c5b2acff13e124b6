/*
 * Ties one device compute buffer to the lifetime of an object: the constructor links it into the
 * process-wide list and asks the device for a handle, and the destructor undoes both. Data
 * transfers and counter copies go through that handle and do nothing without it or without a
 * device.
 */
#include "Runtime/Graphics/Shaders/Assets/ComputeBuffer.h"

#include <algorithm>

namespace
{
// Negative counts and strides become 0; a plain cast would turn -1 into a huge size.
size_t NonNegative(int32_t value)
{
    return value > 0 ? static_cast<size_t>(value) : 0;
}
} // namespace

IntrusiveList<ComputeBuffer>& ComputeBuffer::GetAllBuffers()
{
    // Its destructor at process exit unlinks whatever buffers remain.
    static IntrusiveList<ComputeBuffer> buffers;
    return buffers;
}

ComputeBuffer::ComputeBuffer(int32_t count, int32_t stride, uint32_t type)
    : m_Count(count), m_Stride(stride), m_Type(type)
{
    GetAllBuffers().push_back(m_Node);
    // The buffer is already in the list here, so one made without a device is listed too, with
    // handle 0.
    if (GfxDevice* device = GetGfxDevice())
    {
        m_Handle = device->CreateComputeBufferID();
        device->CreateComputeBuffer(m_Handle, NonNegative(count), NonNegative(stride), type);
    }
}

ComputeBuffer::~ComputeBuffer()
{
    if (GfxDevice* device = GetGfxDevice(); device != nullptr && m_Handle != 0)
    {
        device->DestroyComputeBuffer(m_Handle);
        device->FreeComputeBufferID(m_Handle);
    }
    m_Handle = 0;
    m_Node.RemoveFromList();
}

size_t ComputeBuffer::TransferSize(size_t byteCount) const
{
    const size_t stride = NonNegative(m_Stride);
    if (stride == 0)
        return 0;
    // In size_t: count x stride of two int32 values can exceed 32 bits.
    const size_t size = std::min(NonNegative(m_Count) * stride, byteCount);
    // Rounds down to whole elements: with count 10, stride 12 and 50 bytes offered, 50 / 12 is 4
    // elements, so 48 bytes move.
    return size / stride * stride;
}

void ComputeBuffer::SetData(const void* data, size_t byteCount)
{
    GfxDevice* device = GetGfxDevice();
    if (data == nullptr || byteCount == 0 || m_Handle == 0 || device == nullptr)
        return;
    device->SetComputeBufferData(m_Handle, data, TransferSize(byteCount));
}

void ComputeBuffer::GetData(void* data, size_t byteCount)
{
    GfxDevice* device = GetGfxDevice();
    if (data == nullptr || byteCount == 0 || m_Handle == 0 || device == nullptr)
        return;
    device->GetComputeBufferData(m_Handle, data, TransferSize(byteCount));
}

void ComputeBuffer::CopyCount(const ComputeBuffer* source, const ComputeBuffer* destination, int32_t offset)
{
    GfxDevice* device = GetGfxDevice();
    if (source == nullptr || destination == nullptr || device == nullptr || source->m_Handle == 0 ||
        destination->m_Handle == 0 || (source->m_Type & kCounterTypes) == 0)
        return;
    // The counter is one 4-byte word; the device would write it wherever it is told.
    const uint64_t size = uint64_t{NonNegative(destination->m_Count)} * NonNegative(destination->m_Stride);
    // The whole word must fit: in a 16-byte destination offset 12 passes and 16 does not. The sum
    // is in 64 bits and cannot wrap.
    if (offset < 0 || offset % 4 != 0 || static_cast<uint64_t>(offset) + 4 > size)
        return;
    device->CopyComputeBufferCount(source->m_Handle, destination->m_Handle, static_cast<uint32_t>(offset));
}
