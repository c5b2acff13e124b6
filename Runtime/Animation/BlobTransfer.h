#pragma once

// Lays out a tree of blob records (BlobTypes.h) into one contiguous blob with the
// BlobWriter, and counts a record's blob size with BlobSizeCounter. A record describes
// itself once with a transfer body that both visitors run:
//
//   template <class TransferFunction> void Transfer(TransferFunction& transfer)
//   {
//       TRANSFER(m_Scale);                                         // a float4
//       TransferManualArray(transfer, m_NodeCount, m_Node, "m_Node"); // count, then pointer
//       TRANSFER(m_Child);                                         // an OffsetPtr
//   }
//
// The root starts the blob at offset 0; each record is laid out at its alignment, fields in
// order; each non-null pointee and each non-empty array is appended at the end of the blob
// when its pointer is reached, its own pointees following it (depth first). With
// kTransferSwapBytes every 32-bit scalar and offset is stored byte-reversed. The stored form
// of the same records through the other visitors is in BlobSerialize.h.

#include <cstdint>
#include <type_traits>

#include "Runtime/Animation/BlobTypes.h"
#include "Runtime/Serialize/BlobWriter.h"

namespace blob_detail
{
template <class T> struct IsOffsetPtr : std::false_type
{
};
template <class T> struct IsOffsetPtr<OffsetPtr<T>> : std::true_type
{
};
template <class T> struct IsStaticVector : std::false_type
{
};
template <class T, size_t N> struct IsStaticVector<staticvector<T, N>> : std::true_type
{
};
template <class T>
constexpr bool kIsScalar =
    std::is_same_v<T, uint32_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, float>;

constexpr uint32_t AlignUp(uint32_t value, uint32_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}
} // namespace blob_detail

// The blob size of a record: its fields in order, each at its alignment, pointers without
// their pointees, the whole rounded up to the record's alignment.
class BlobSizeCounter
{
public:
    // Records that read stored data differently ask this.
    static constexpr bool IsReading() { return false; }
    template <class T> static uint32_t SizeOf()
    {
        BlobSizeCounter counter;
        T value;
        counter.Transfer(value, "Base");
        return counter.m_Size;
    }

    template <class T> void Transfer(T& data, const char*)
    {
        using namespace blob_detail;
        if constexpr (kIsScalar<T>)
            Add(4, 4);
        else if constexpr (std::is_same_v<T, bool>)
            Add(1, 1);
        else if constexpr (std::is_same_v<T, math::float4>)
            Add(16, 16);
        else if constexpr (std::is_same_v<T, math::xform>)
            Add(48, 16);
        else if constexpr (IsOffsetPtr<T>::value)
            Add(8, 4);
        else if constexpr (IsStaticVector<T>::value)
        {
            for (auto& element : data.data)
                Transfer(element, "data");
        }
        else
        {
            m_Size = AlignUp(m_Size, alignof(T));
            data.Transfer(*this);
            m_Size = AlignUp(m_Size, alignof(T));
        }
    }
    template <class T> void TransferManualArray(uint32_t, OffsetPtr<T>& data, const char* name)
    {
        Transfer(data, name);
    }

    uint32_t GetSize() const { return m_Size; }

private:
    void Add(uint32_t size, uint32_t alignment) { m_Size = blob_detail::AlignUp(m_Size, alignment) + size; }

    uint32_t m_Size = 0;
};

// The byte size of the blob that BlobWriteTransfer makes of a record tree: the root rounded
// up to 16, then each non-null pointee and each non-empty array at its alignment in the
// order the writer appends them (depth first), so that one allocation can take the tree.
// Duplicate arrays are counted as written (the writer folds none unless asked).
class BlobTreeSizeCounter
{
public:
    // Records that read stored data differently ask this.
    static constexpr bool IsReading() { return false; }
    template <class T> static uint32_t SizeOfTree(T& root)
    {
        BlobTreeSizeCounter counter;
        counter.m_End = blob_detail::AlignUp(BlobSizeCounter::SizeOf<T>(), 16);
        root.Transfer(counter);
        return counter.m_End;
    }

    template <class T> void Transfer(T& data, const char*)
    {
        using namespace blob_detail;
        if constexpr (IsOffsetPtr<T>::value)
        {
            using Pointee = typename T::value_type;
            if (data.IsNull())
                return;
            m_End = AlignUp(m_End, alignof(Pointee)) + BlobSizeCounter::SizeOf<Pointee>();
            Transfer(*data.Get(), "data");
        }
        else if constexpr (IsStaticVector<T>::value)
        {
            for (auto& element : data.data)
                Transfer(element, "data");
        }
        else if constexpr (std::is_class_v<T> && !std::is_same_v<T, math::float4> &&
                           !std::is_same_v<T, math::xform>)
            data.Transfer(*this);
    }
    template <class T> void TransferManualArray(uint32_t count, OffsetPtr<T>& data, const char*)
    {
        if (count == 0 || data.IsNull())
            return;
        m_End = blob_detail::AlignUp(m_End, alignof(T)) + count * blob_detail::AlignUp(sizeof(T), alignof(T));
        for (uint32_t i = 0; i < count; ++i)
            Transfer(data[i], "data");
    }

private:
    uint32_t m_End = 0;
};

// Writes a record tree into the writer's output (the writer's pending flag set, as on a
// fresh writer): TransferRoot with the root record.
class BlobWriteTransfer
{
public:
    // Records that read stored data differently ask this.
    static constexpr bool IsReading() { return false; }
    explicit BlobWriteTransfer(BlobWriter& writer) : m_Writer(writer) {}

    template <class T> void TransferRoot(T& root)
    {
        m_Writer.PushSubObject(blob_detail::AlignUp(BlobSizeCounter::SizeOf<T>(), 16), &root, 16);
        root.Transfer(*this);
        m_Writer.PopSubObject();
    }

    template <class T> void Transfer(T& data, const char*)
    {
        using namespace blob_detail;
        if constexpr (kIsScalar<T>)
            WriteScalar(&data, 4, true);
        else if constexpr (std::is_same_v<T, bool>)
            WriteScalar(&data, 1, false);
        else if constexpr (std::is_same_v<T, math::float4>)
        {
            const bool reserved = ReserveIfPending(16, &data, 16);
            m_Writer.AlignCursor(16);
            for (float* value : {&data.x, &data.y, &data.z, &data.w})
                Transfer(*value, "v");
            PopIf(reserved);
        }
        else if constexpr (std::is_same_v<T, math::xform>)
        {
            const bool reserved = ReserveIfPending(48, &data, 16);
            m_Writer.AlignCursor(16);
            Transfer(data.t, "t");
            Transfer(data.q, "q");
            Transfer(data.s, "s");
            PopIf(reserved);
        }
        else if constexpr (IsOffsetPtr<T>::value)
            WritePointer(data);
        else if constexpr (IsStaticVector<T>::value)
        {
            for (auto& element : data.data)
                Transfer(element, "data");
        }
        else
        {
            const bool reserved =
                ReserveIfPending(AlignUp(BlobSizeCounter::SizeOf<T>(), alignof(T)), &data, alignof(T));
            m_Writer.AlignCursor(alignof(T));
            data.Transfer(*this);
            PopIf(reserved);
        }
    }

    // The count field was written before by the record's body.
    template <class T> void TransferManualArray(uint32_t count, OffsetPtr<T>& data, const char*)
    {
        const bool reserved = ReserveIfPending(8, &data, 4);
        m_Writer.AlignCursor(4);
        BlobWriter::OffsetPointerRecord record;
        const bool notNull = count != 0 && !data.IsNull();
        m_Writer.ReserveOffsetPointer(notNull, record, alignof(T));
        if (notNull)
        {
            constexpr uint32_t stride = blob_detail::AlignUp(sizeof(T), alignof(T));
            m_Writer.PushSubObject(count * stride, data.Get(), alignof(T));
            for (uint32_t i = 0; i < count; ++i)
                Transfer(data[i], "data");
            m_Writer.PopSubObject();
        }
        m_Writer.FoldDuplicateArray(record, alignof(T));
        PopIf(reserved);
    }

private:
    bool ReserveIfPending(uint32_t size, const void* source, uint32_t alignment)
    {
        if (!m_Writer.IsPointerPending())
            return false;
        m_Writer.PushSubObject(size, source, alignment);
        return true;
    }
    void PopIf(bool reserved)
    {
        if (reserved)
            m_Writer.PopSubObject();
    }

    void WriteScalar(const void* value, uint32_t size, bool aligned)
    {
        const bool reserved = ReserveIfPending(size, value, size);
        if (aligned)
            m_Writer.AlignCursor(4);
        if (size == 4 && (m_Writer.GetFlags() & kTransferSwapBytes) != 0)
        {
            uint32_t word;
            std::memcpy(&word, value, 4);
            word = __builtin_bswap32(word);
            m_Writer.WriteField(&word, 4);
        }
        else
            m_Writer.WriteField(value, size);
        PopIf(reserved);
    }

    template <class T> void WritePointer(OffsetPtr<T>& data)
    {
        const bool reserved = ReserveIfPending(8, &data, 4);
        m_Writer.AlignCursor(4);
        BlobWriter::OffsetPointerRecord record;
        m_Writer.ReserveOffsetPointer(!data.IsNull(), record, alignof(T));
        if (!data.IsNull())
            Transfer(*data.Get(), "data");
        m_Writer.FoldDuplicateArray(record, alignof(T));
        PopIf(reserved);
    }

    BlobWriter& m_Writer;
};
