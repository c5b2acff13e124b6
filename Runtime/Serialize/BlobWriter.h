#pragma once

// Lays out a constant blob: one contiguous block of bytes in which sub-objects refer to each
// other by offsets relative to the referring field, so that the block can be copied, stored
// and used without fix-ups (the animation system's avatar, skeleton and controller
// constants). A blob's transfer routine runs with the writer: each sub-object is placed at
// its alignment (PushSubObject), its fields are written at the top sub-object's cursor, and
// each pointer field becomes an offset pointer to where its target will be placed
// (ReserveOffsetPointer); identical arrays can be stored once (FoldDuplicateArray).
//
// An offset pointer is the signed distance from the pointer's own position to its target,
// 0 for null: one 32-bit word, or with 8-byte offsets (the build target codes 19, 20, 22, 24
// and 25) two words, low first, the high word the sign of the distance. For target -2 (this
// system itself) a pointer is one signed 64-bit offset in the same two words (never an
// address), read with memcpy. With kTransferSwapBytes the 8 bytes are stored in the other
// byte order. One thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/TransferFlags.h"

// The target code of this system itself.
constexpr int32_t kBlobTargetSelf = -2;
// The value of every field of a null pointer's record.
constexpr uint32_t kBlobNullRecordValue = 0xFFFFF;

class BlobWriter
{
public:
    // Where a reserved pointer lives and where its target goes.
    struct OffsetPointerRecord
    {
        uint32_t slot = kBlobNullRecordValue;
        uint32_t target = kBlobNullRecordValue;
        // The output's size when the pointer was reserved.
        uint32_t size = kBlobNullRecordValue;
    };

    // The output is not owned; it is written from its current size on.
    BlobWriter(dynamic_array<uint8_t>& output, TransferInstructionFlags flags, int32_t targetCode);

    // Places a sub-object of size bytes at the output's size rounded up to the alignment (a
    // power of two), zero-filled, and makes it the top one.
    void PushSubObject(uint32_t size, const void* data, uint32_t alignment);
    // Makes the sub-object below the top one the top again.
    void PopSubObject();
    // Writes the top sub-object's next pointer field, for a target placed next at the
    // alignment, and reports where both lie (or the null record). Needs a sub-object.
    void ReserveOffsetPointer(bool notNull, OffsetPointerRecord& record, uint32_t alignment);
    // Stores an offset pointer's words at the position.
    void WriteOffsetPointer(uint32_t position, uint32_t low, uint32_t high);
    // With folding on, when the array just written after the record's target repeats bytes
    // that lie wholly before it (at a multiple of the element alignment), points the
    // record's slot there and drops the copy.
    void FoldDuplicateArray(const OffsetPointerRecord& record, uint32_t elementAlignment);
    // Writes count bytes at the top sub-object's cursor and advances it.
    void WriteField(const void* bytes, uint32_t count);
    // Advances the top sub-object's cursor until its position in the output is a multiple
    // of the alignment (a power of two); the skipped bytes keep their zeros.
    void AlignCursor(uint32_t alignment);
    // The top sub-object's cursor as a position in the output.
    uint32_t GetPosition() const { return m_Stack.back().start + m_Stack.back().cursor; }
    uint32_t GetOutputSize() const { return m_Output.size(); }

    bool HasExtraPointerWord() const { return m_TargetCode == kBlobTargetSelf; }
    void SetFoldDuplicateArrays(bool fold) { m_FoldDuplicates = fold; }
    bool IsPointerPending() const { return m_PointerPending; }
    TransferInstructionFlags GetFlags() const { return m_Flags; }
    // The no-op of a field boundary.
    BlobWriter& Identity() { return *this; }

    // Grows the array to size, the new bytes set to fill; when its capacity is too small it
    // grows to twice the capacity if asked and enough, else to the size.
    static void ResizeBuffer(dynamic_array<uint8_t>& array, uint32_t size, uint8_t fill, bool doubling);

private:
    struct SubObject
    {
        uint32_t start;
        uint32_t cursor;
        const void* data;
        uint32_t size;
    };

    void WriteWord(uint32_t position, uint32_t value);
    uint32_t AlignedOutputSize(uint32_t alignment) const;

    TransferInstructionFlags m_Flags;
    dynamic_array<uint8_t>& m_Output;
    int32_t m_TargetCode;
    bool m_PointerPending = true;
    bool m_FoldDuplicates = false;
    bool m_EightByteOffsets;
    bool m_Swap;
    core::vector<SubObject> m_Stack;
};
