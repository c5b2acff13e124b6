#pragma once

// The visitor that reads each field's value, in the order of the transfer routine, through
// a CachedBlockReader. Data are read by position: a routine consumes exactly the bytes its
// write routine produced. Counts read from the data are checked against the bytes left in
// the object before anything is allocated; a count that cannot fit puts the reader out of
// bounds (logged once) and reads as 0.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/Serialize/BinaryTransferBase.h"
#include "Runtime/Serialize/CacheReader.h"

class BinaryReadTransfer : public BinaryTransferBase<BinaryReadTransfer>
{
public:
    explicit BinaryReadTransfer(TransferInstructionFlags flags = kNoTransferInstructionFlags)
        : BinaryTransferBase(flags)
    {
    }

    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    CachedBlockReader& GetCachedReader() { return m_Cache; }

    void Align() { m_Cache.Align4(); }

    template <class T> void TransferBasicData(T& data) { data = m_Cache.ReadTyped<T>(); }
    void TransferBasicData(bool& data) { data = m_Cache.ReadBool(); }

    template <class Array> void TransferSTLStyleArray(Array& data, TransferMetaFlags)
    {
        using Element = typename Array::value_type;
        const size_t count = ReadElementCount(SerializeTraits<Element>::kMinimumByteSize);
        ResizeSTLStyleArray(data, count);
        if constexpr (kIsRawCopyElement<Element>)
        {
            if (count > 0)
                m_Cache.Read(&data[0], count * sizeof(Element));
        }
        else
        {
            for (Element& element : data)
                Transfer(element, "data");
        }
    }

    // Reads the byte count of a raw byte block; a count larger than the bytes left in the
    // object reads as 0 (the reader is then out of bounds).
    void TransferTypelessDataHeader(uint32_t* byteCount, const char* = nullptr,
                                    TransferMetaFlags = kNoMetaFlags);
    // Reads the bytes into data, or skips them when data is null, then aligns.
    void TransferTypelessData(uint32_t byteCount, void* data);
    // Raw bytes through the reader.
    void ReadDirect(void* data, size_t byteCount) { m_Cache.Read(data, byteCount); }

    // With kTransferFileReferences the stored pair is (file ID, path ID), translated by the
    // persistent manager; without it the first value is the instance ID.
    void TransferPPtr(int32_t& instanceID);

    // While the reader has an active resource image, an array of plain elements is stored as
    // its count and its byte offset in the image: the array then refers to the elements in
    // the image without owning them (a copy when the image's bytes are not aligned for the
    // elements; empty when the image cannot give them) and the image stops being active.
    // False, reading nothing, without an active image.
    template <class T, size_t Align> bool TransferResourceImageArray(dynamic_array<T, Align>& data)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (m_Cache.GetActiveResourceImage() == nullptr)
            return false;
        const uint32_t count = m_Cache.Read32();
        const uint32_t offset = m_Cache.Read32();
        const uint64_t size = uint64_t(count) * sizeof(T);
        const uint8_t* bytes =
            size <= UINT32_MAX ? m_Cache.GetResourceImageData(offset, static_cast<uint32_t>(size)) : nullptr;
        m_Cache.ClearActiveResourceImage();
        if (bytes == nullptr || count == 0)
        {
            data.clear();
            return true;
        }
        if (reinterpret_cast<uintptr_t>(bytes) % alignof(T) == 0)
        {
            T* first = reinterpret_cast<T*>(const_cast<uint8_t*>(bytes));
            data.assign_external(first, first + count);
        }
        else
        {
            data.resize_uninitialized(count);
            std::memcpy(data.data(), bytes, static_cast<size_t>(size));
        }
        return true;
    }

    // A signed 32-bit count of elements of at least minimumElementBytes each (1 when the
    // element may be empty), checked against the object's bytes left: a negative count or
    // one that cannot fit is logged and reads as 0.
    size_t ReadElementCount(size_t minimumElementBytes);

private:
    CachedBlockReader m_Cache;
};
