#pragma once

// The stored form of blob records through the four transfer visitors. While a blob is read
// or written the transfer's user data is the owner's zarvik::memory::Allocator, from which
// pointees are allocated:
//
//   float4, xform          "float4" (x, y, z, w), "xform" (t, q, s)
//   OffsetPtr              "OffsetPtr" with one child "data": the pointee's fields in place;
//                          a null pointer gets a default pointee first (reading and writing)
//   manual array           "vector" under the pointer's name: int32 count, the elements
//   staticvector<T, N>     "staticvector": int32 count (N when written), the elements; a
//                          reader keeps min(count, N) and skips the rest; negative reads 0
//
// A pointee or array whose allocation fails stays null (count 0) and its stored bytes are
// read into scratch, so the reader stays in step. In resource-image mode an array reads its
// count and offset words and is left unchanged. The reference remapper visits nothing.

#include <algorithm>
#include <cstdint>
#include <new>
#include <type_traits>

#include "Runtime/Animation/BlobTransfer.h"
#include "Runtime/Animation/BlobTypes.h"
#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/SerializeTraits.h"

VEXEL_VALUE_SERIALIZE_TRAITS(math::float4, "float4", 16)
{
    transfer.Transfer(data.x, "x");
    transfer.Transfer(data.y, "y");
    transfer.Transfer(data.z, "z");
    transfer.Transfer(data.w, "w");
}

VEXEL_VALUE_SERIALIZE_TRAITS(math::xform, "xform", 48)
{
    transfer.Transfer(data.t, "t");
    transfer.Transfer(data.q, "q");
    transfer.Transfer(data.s, "s");
}

// Specialised by record types that have their own creators (see NewElements).
template <class T> struct BlobRecordCreator
{
};

namespace blob_detail
{
template <class TransferFunction> zarvik::memory::Allocator* GetAllocator(TransferFunction& transfer)
{
    return static_cast<zarvik::memory::Allocator*>(transfer.GetUserData());
}

// Default-constructed elements from the transfer's allocator; null when it has none or the
// allocation fails. A record type whose owner has its own creator for them names it in a
// specialisation of BlobRecordCreator (New(allocator, count, alignment)).
template <class T, class TransferFunction> T* NewElements(TransferFunction& transfer, uint32_t count)
{
    zarvik::memory::Allocator* allocator = GetAllocator(transfer);
    if constexpr (requires { BlobRecordCreator<T>::New(*allocator, count, alignof(T)); })
        return allocator != nullptr ? BlobRecordCreator<T>::New(*allocator, count, alignof(T)) : nullptr;
    constexpr size_t stride = AlignUp(sizeof(T), alignof(T));
    void* memory = allocator != nullptr ? allocator->Allocate(stride * count, alignof(T)) : nullptr;
    if (memory == nullptr)
        return nullptr;
    T* elements = static_cast<T*>(memory);
    for (uint32_t i = 0; i < count; ++i)
        new (elements + i) T();
    return elements;
}

// The 4-byte step that follows bool fields in the stored form; the blob layout has its own.
template <class TransferFunction> void AlignStream(TransferFunction& transfer)
{
    if constexpr (requires { transfer.Align(); })
        transfer.Align();
}

template <class TransferFunction> void SetStreamVersion(TransferFunction& transfer, int32_t version)
{
    if constexpr (requires { transfer.SetVersion(version); })
        transfer.SetVersion(version);
}

// A blob is laid out larger than its stored form (8-byte pointers, 16-byte alignment, count
// fields beside the pointers), by less than this factor for every record here. A stored blob
// size beyond it is corrupt and is not reserved.
constexpr uint64_t kBlobBytesPerStoredByte = 16;

inline bool IsPlausibleBlobSize(uint64_t blobSize, uint64_t storedBytesLeft)
{
    return blobSize <= storedBytesLeft * kBlobBytesPerStoredByte;
}

template <class TransferFunction>
constexpr bool kIsBlobVisitor = std::is_same_v<TransferFunction, BlobWriteTransfer> ||
                                std::is_same_v<TransferFunction, BlobSizeCounter> ||
                                std::is_same_v<TransferFunction, BlobTreeSizeCounter>;
} // namespace blob_detail

// A record's stored type name and the fewest stream bytes one takes, so that a stored count
// is bounded by the bytes left.
#define VEXEL_BLOB_RECORD(Type, typeName, minimumBytes)                                                      \
    template <> struct SerializeTraits<Type>                                                                 \
    {                                                                                                        \
        static const char* GetTypeString() { return typeName; }                                              \
        static constexpr size_t kMinimumByteSize = minimumBytes;                                             \
        template <class TransferFunction> static void Transfer(Type& data, TransferFunction& transfer)       \
        {                                                                                                    \
            data.Transfer(transfer);                                                                         \
        }                                                                                                    \
    };

template <class T> struct SerializeTraits<OffsetPtr<T>>
{
    static const char* GetTypeString() { return "OffsetPtr"; }
    static constexpr size_t kMinimumByteSize = SerializeTraits<T>::kMinimumByteSize;
    template <class TransferFunction> static void Transfer(OffsetPtr<T>& data, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsRemapPPtrTransfer())
            return;
        else if constexpr (!TransferFunction::IsReading() && !TransferFunction::IsWriting())
        {
            T scratch;
            transfer.Transfer(scratch, "data");
        }
        else
        {
            if (data.IsNull())
                data.Set(blob_detail::NewElements<T>(transfer, 1));
            if (!data.IsNull())
            {
                transfer.Transfer(*data.Get(), "data");
                return;
            }
            T scratch;
            transfer.Transfer(scratch, "data");
        }
    }
};

template <class T, size_t N> struct SerializeTraits<staticvector<T, N>>
{
    static const char* GetTypeString() { return "staticvector"; }
    static constexpr size_t kMinimumByteSize = 4;
    template <class TransferFunction>
    static void Transfer(staticvector<T, N>& data, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsReading())
        {
            const int32_t stored = transfer.GetCachedReader().ReadInt32();
            const size_t count = stored > 0 ? static_cast<size_t>(stored) : 0;
            const size_t kept = std::min(count, N);
            for (size_t i = 0; i < kept; ++i)
                transfer.Transfer(data.data[i], "data");
            for (size_t i = kept; i < count && !transfer.GetCachedReader().IsOutOfBounds(); ++i)
            {
                T scratch;
                transfer.Transfer(scratch, "data");
            }
        }
        else if constexpr (TransferFunction::IsWriting())
        {
            int32_t count = static_cast<int32_t>(N);
            transfer.Transfer(count, "size");
            for (T& element : data.data)
                transfer.Transfer(element, "data");
        }
        else if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        {
            dynamic_array<T> scratch(kMemTempAlloc);
            transfer.TransferSTLStyleArray(scratch, kNoMetaFlags);
        }
    }
};

// A manual array (count field and pointer) in any visitor: the blob visitors lay out the
// count field and then the pointer, the others store the pair as one "vector" under the
// pointer's name.
template <class TransferFunction, class T>
void TransferManualArray(TransferFunction& transfer, uint32_t& count, OffsetPtr<T>& data, const char* name)
{
    using namespace blob_detail;
    if constexpr (kIsBlobVisitor<TransferFunction>)
    {
        transfer.Transfer(count, "count");
        transfer.TransferManualArray(count, data, name);
    }
    else if constexpr (TransferFunction::IsReading())
    {
        auto& reader = transfer.GetCachedReader();
        if (reader.GetActiveResourceImage() != nullptr)
        {
            reader.Read32();
            reader.Read32();
            reader.ClearActiveResourceImage();
            return;
        }
        const uint32_t stored =
            static_cast<uint32_t>(transfer.ReadElementCount(SerializeTraits<T>::kMinimumByteSize));
        T* elements = stored != 0 ? NewElements<T>(transfer, stored) : nullptr;
        count = elements != nullptr ? stored : 0;
        data.Set(elements);
        for (uint32_t i = 0; i < stored; ++i)
        {
            if (elements != nullptr)
                transfer.Transfer(elements[i], "data");
            else
            {
                T scratch;
                transfer.Transfer(scratch, "data");
            }
        }
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        int32_t stored = data.IsNull() ? 0 : static_cast<int32_t>(count);
        transfer.Transfer(stored, "size");
        for (int32_t i = 0; i < stored; ++i)
            transfer.Transfer(data[static_cast<size_t>(i)], "data");
    }
    else if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        dynamic_array<T> scratch(kMemTempAlloc);
        transfer.TransferWithTypeString(scratch, name, "vector", kNoMetaFlags);
    }
}
