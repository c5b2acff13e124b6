#pragma once

// What the binary read and write visitors share: the transfer flags and user data, and the
// dispatch of a field to its type's transfer. Field names, type names and metaflags only
// matter to the type-tree builder.

#include <cstdint>

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

template <class Visitor> class BinaryTransferBase
{
public:
    explicit BinaryTransferBase(TransferInstructionFlags flags) : m_Flags(flags) {}

    static constexpr bool IsRemapPPtrTransfer() { return false; }
    TransferInstructionFlags GetFlags() const { return m_Flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }

    template <class T> void Transfer(T& data, const char*, TransferMetaFlags = kNoMetaFlags)
    {
        SerializeTraits<T>::Transfer(data, static_cast<Visitor&>(*this));
    }
    template <class T>
    void TransferWithTypeString(T& data, const char*, const char*, TransferMetaFlags = kNoMetaFlags)
    {
        SerializeTraits<T>::Transfer(data, static_cast<Visitor&>(*this));
    }
    void SetVersion(int32_t) {}
    void AddMetaFlag(TransferMetaFlags) {}

protected:
    TransferInstructionFlags m_Flags;
    void* m_UserData = nullptr;
};
