#pragma once

// The visitor that writes each field's value, in the order of the transfer routine, through
// a CachedBlockWriter: basic values as they lie in memory, arrays as a signed 32-bit count
// followed by the elements, zero bytes up to a multiple of 4 at every alignment point.

#include <cstdint>

#include "Runtime/Serialize/BinaryTransferBase.h"
#include "Runtime/Serialize/CacheWriter.h"

class BinaryWriteTransfer : public BinaryTransferBase<BinaryWriteTransfer>
{
public:
    // A writer writes for no particular build target unless told one; class writers may test
    // the code to write the reduced record of a target.
    static constexpr int32_t kNoBuildTarget = -2;

    explicit BinaryWriteTransfer(TransferInstructionFlags flags = kNoTransferInstructionFlags,
                                 int32_t buildTarget = kNoBuildTarget)
        : BinaryTransferBase(flags), m_BuildTarget(buildTarget)
    {
    }

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    int32_t GetBuildTarget() const { return m_BuildTarget; }
    CachedBlockWriter& GetCachedWriter() { return m_Cache; }

    void Align() { m_Cache.Align4(); }

    template <class T> void TransferBasicData(T& data) { m_Cache.WriteTyped(data); }
    void TransferBasicData(bool& data) { m_Cache.WriteByte(data ? 1 : 0); }

    template <class Array> void TransferSTLStyleArray(Array& data, TransferMetaFlags)
    {
        using Element = typename Array::value_type;
        const int32_t count = static_cast<int32_t>(data.size());
        m_Cache.WriteSInt32(count);
        if constexpr (kIsRawCopyElement<Element>)
        {
            if (count > 0)
                m_Cache.Write(&data[0], static_cast<size_t>(count) * sizeof(Element));
        }
        else
        {
            for (Element& element : data)
                Transfer(element, "data");
        }
    }

    void TransferTypelessDataHeader(uint32_t* byteCount, const char* = nullptr,
                                    TransferMetaFlags = kNoMetaFlags)
    {
        m_Cache.WriteUInt32(*byteCount);
    }
    // Writes the bytes, then pads to a multiple of 4.
    void TransferTypelessData(uint32_t byteCount, const void* data)
    {
        m_Cache.Write(data, byteCount);
        m_Cache.Align4();
    }

    // A string's signed 32-bit length and its characters; the caller places the alignment
    // point after it.
    void TransferString(core::string_view text)
    {
        m_Cache.WriteSInt32(static_cast<int32_t>(text.size()));
        m_Cache.Write(text.data(), text.size());
    }

    // With kTransferFileReferences the instance ID is translated by the persistent manager
    // into (file ID, path ID); without it the instance ID and 0 are written.
    void TransferPPtr(int32_t& instanceID);

private:
    CachedBlockWriter m_Cache;
    int32_t m_BuildTarget;
};
