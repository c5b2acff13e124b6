#pragma once

// Stored bytes for the player-manager tests: expected data written field by field, and an
// object's round trip through its binary transfer.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TransferFlags.h"

// Little-endian stored data written field by field, the way the binary writer lays it out.
class StoredBytes
{
public:
    StoredBytes& Int(int32_t value) { return Raw(&value, 4); }
    StoredBytes& Float(float value) { return Raw(&value, 4); }
    StoredBytes& Byte(uint8_t value) { return Raw(&value, 1); }
    StoredBytes& String(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        Raw(text.data(), text.size());
        return Align();
    }
    StoredBytes& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    dynamic_array<uint8_t> Get() const
    {
        dynamic_array<uint8_t> bytes;
        bytes.assign(m_Bytes.begin(), m_Bytes.end());
        return bytes;
    }

private:
    StoredBytes& Raw(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
        return *this;
    }

    std::vector<uint8_t> m_Bytes;
};

inline std::vector<uint8_t> Std(const dynamic_array<uint8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline dynamic_array<uint8_t> Write(Object& object)
{
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(object, bytes, kTransferFileReferences);
    return bytes;
}

// Reads as a manager from "mainData" is read: the stored fields, then the consistency
// check, then the post-load step.
inline void Load(Object& object, const dynamic_array<uint8_t>& bytes)
{
    ReadObjectFromMemory(object, bytes, kTransferFileReferences);
    object.CheckConsistency();
    object.PostLoad(kPostLoadLoadedOnDemand);
}
