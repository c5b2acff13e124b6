#pragma once

// The visitor that shows a class's object references, and only those, to a
// GenerateIDFunctor: every PPtr field and the cached references of components and
// transforms, each with the metaflags of the fields around it. With write-back set, each
// reference is replaced by the functor's answer. Other fields are not visited at all, and
// arrays of plain values are skipped whole.

#include <cstdint>
#include <type_traits>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

class PPtrRemapTransfer
{
public:
    // The functor is set by the caller afterwards.
    PPtrRemapTransfer(TransferInstructionFlags flags, bool writeBack);

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return true; }
    TransferInstructionFlags GetFlags() const { return m_Flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    bool IsWritingBack() const { return m_WriteBack; }

    // Pushes (current OR metaFlags) and makes it current.
    void PushMetaFlag(TransferMetaFlags metaFlags);
    // Makes the entry below the top current again.
    void PopMetaFlag();
    TransferMetaFlags GetMetaFlags() const { return m_CurrentMetaFlags; }

    template <class T> void Transfer(T& data, const char*, TransferMetaFlags metaFlags = kNoMetaFlags)
    {
        if (metaFlags != 0)
            PushMetaFlag(metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        if (metaFlags != 0)
            PopMetaFlag();
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char*,
                                TransferMetaFlags metaFlags = kNoMetaFlags)
    {
        Transfer(data, name, metaFlags);
    }
    void SetVersion(int32_t) {}
    void AddMetaFlag(TransferMetaFlags) {}
    void Align() {}
    template <class T> void TransferBasicData(T&) {}
    template <class Array> void TransferSTLStyleArray(Array& data, TransferMetaFlags)
    {
        using Element = typename Array::value_type;
        if constexpr (!std::is_arithmetic_v<Element>)
        {
            for (Element& element : data)
                Transfer(element, "data");
        }
    }
    void TransferTypelessDataHeader(uint32_t*, const char* = nullptr, TransferMetaFlags = kNoMetaFlags) {}
    void TransferTypelessData(uint32_t, const void*) {}

    // One reference: the functor's answer, stored back with write-back.
    void TransferPPtr(int32_t& instanceID)
    {
        const int32_t answer = m_Functor->RemapID(instanceID, m_CurrentMetaFlags);
        if (m_WriteBack)
            instanceID = answer;
    }

private:
    TransferInstructionFlags m_Flags;
    void* m_UserData = nullptr;
    GenerateIDFunctor* m_Functor = nullptr;
    dynamic_array<TransferMetaFlags> m_MetaFlagStack;
    TransferMetaFlags m_CurrentMetaFlags = 0;
    bool m_WriteBack;
};
