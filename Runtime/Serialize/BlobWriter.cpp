/*
 * Builds the blob by appending to one output buffer while a stack tracks where each open
 * sub-object's next field goes. A pointer field is reserved first, its offset computed from where
 * the next push will land; then the target is pushed, written and popped. Reserve and push must
 * therefore use the same alignment, with nothing appended between them. Positions are kept as
 * offsets into the output because growing it can move its bytes.
 */
#include "Runtime/Serialize/BlobWriter.h"

#include <cstring>

namespace
{
bool IsEightByteOffsetTarget(int32_t targetCode)
{
    switch (targetCode)
    {
    case 19:
    case 20:
    case 22:
    case 24:
    case 25:
        return true;
    default:
        return false;
    }
}

uint32_t SwapBytes(uint32_t value)
{
    return __builtin_bswap32(value);
}
} // namespace

BlobWriter::BlobWriter(dynamic_array<uint8_t>& output, TransferInstructionFlags flags, int32_t targetCode)
    : m_Flags(flags), m_Output(output), m_TargetCode(targetCode),
      m_EightByteOffsets(IsEightByteOffsetTarget(targetCode)), m_Swap((flags & kTransferSwapBytes) != 0)
{
}

uint32_t BlobWriter::AlignedOutputSize(uint32_t alignment) const
{
    // Clearing the low bits rounds up only for powers of two: size 13 with alignment 8 gives 20 &
    // ~7 = 16.
    return (m_Output.size() + alignment - 1) & ~(alignment - 1);
}

void BlobWriter::ResizeBuffer(dynamic_array<uint8_t>& array, uint32_t size, uint8_t fill, bool doubling)
{
    // Capacity 16 doubles to 32 for size 20, but goes straight to 40 for size 40, where doubling
    // would not be enough.
    if (array.capacity() < size)
        array.reserve(doubling && array.capacity() * 2 >= size ? array.capacity() * 2 : size);
    array.resize_initialized(size, fill);
}

void BlobWriter::PushSubObject(uint32_t size, const void* data, uint32_t alignment)
{
    const uint32_t start = AlignedOutputSize(alignment);
    m_Stack.push_back({start, 0, data, size});
    ResizeBuffer(m_Output, start + size, 0, true);
    m_PointerPending = false;
}

void BlobWriter::PopSubObject()
{
    if (!m_Stack.empty())
        m_Stack.pop_back();
}

void BlobWriter::WriteWord(uint32_t position, uint32_t value)
{
    std::memcpy(m_Output.data() + position, &value, sizeof(value));
}

void BlobWriter::WriteOffsetPointer(uint32_t position, uint32_t low, uint32_t high)
{
    // This system's own slot is 8 bytes too: its high word carries the sign as the 8-byte
    // targets' does, so that an offset to an earlier copy reads back negative.
    const bool eightBytes = m_EightByteOffsets || HasExtraPointerWord();
    if (eightBytes && m_Swap)
    {
        // Reversing an 8-byte value swaps the two words as well as the bytes within each, so the
        // high word goes first.
        WriteWord(position, SwapBytes(high));
        WriteWord(position + 4, SwapBytes(low));
    }
    else if (eightBytes)
    {
        WriteWord(position, low);
        WriteWord(position + 4, high);
    }
    else
    {
        WriteWord(position, m_Swap ? SwapBytes(low) : low);
    }
}

void BlobWriter::ReserveOffsetPointer(bool notNull, OffsetPointerRecord& record, uint32_t alignment)
{
    m_PointerPending = notNull;
    SubObject& top = m_Stack.back();
    const uint32_t slot = top.start + top.cursor;
    const uint32_t target = AlignedOutputSize(alignment);
    // A slot at 8 in a 20-byte output, with target alignment 16, gives target 32 and distance 24.
    const int32_t distance = notNull ? static_cast<int32_t>(target - slot) : 0;
    WriteOffsetPointer(slot, static_cast<uint32_t>(distance), distance < 0 ? 0xFFFFFFFFu : 0u);
    record = notNull ? OffsetPointerRecord{slot, target, m_Output.size()} : OffsetPointerRecord{};
    // The step must match the width WriteOffsetPointer just wrote, or the next field would overlap
    // the slot.
    top.cursor += m_EightByteOffsets || HasExtraPointerWord() ? 8 : 4;
}

void BlobWriter::FoldDuplicateArray(const OffsetPointerRecord& record, uint32_t elementAlignment)
{
    if (!m_FoldDuplicates || record.target == kBlobNullRecordValue || elementAlignment == 0)
        return;
    const uint32_t count = m_Output.size() - record.target;
    const uint8_t* array = m_Output.data() + record.target;
    // Only a copy that ends before the array's own bytes: cutting the array off must leave
    // every byte the slot then points at in the block.
    for (uint32_t candidate = 0; candidate + count <= record.target; candidate += elementAlignment)
    {
        if (std::memcmp(m_Output.data() + candidate, array, count) != 0)
            continue;
        // Slot 40 and candidate 16 give -24: low word 0xFFFFFFE8, high word all ones.
        const int32_t distance = static_cast<int32_t>(candidate - record.slot);
        WriteOffsetPointer(record.slot, static_cast<uint32_t>(distance), distance < 0 ? 0xFFFFFFFFu : 0u);
        // Going back to the size at reservation also drops the padding placed before the array.
        m_Output.resize_uninitialized(record.size);
        return;
    }
}

void BlobWriter::WriteField(const void* bytes, uint32_t count)
{
    SubObject& top = m_Stack.back();
    // The output does not grow here: the size given to PushSubObject has to cover all fields and
    // their padding.
    std::memcpy(m_Output.data() + top.start + top.cursor, bytes, count);
    top.cursor += count;
}

void BlobWriter::AlignCursor(uint32_t alignment)
{
    SubObject& top = m_Stack.back();
    const uint32_t position = top.start + top.cursor;
    top.cursor += ((position + alignment - 1) & ~(alignment - 1)) - position;
}
