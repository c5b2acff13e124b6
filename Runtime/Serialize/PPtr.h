#pragma once

// A persistent reference to an engine object: in memory the object's instance ID, in a
// file (file ID, path ID) as the persistent manager translates it. Its type name in a type
// tree is "PPtr<" + the class name + ">", so T names itself with GetTypeString (classes
// that are transferred declare DECLARE_SERIALIZE or DECLARE_OBJECT_SERIALIZE).

#include <cstdint>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TypeTree.h"

template <class T> struct PPtrClassName
{
    static const char* Get() { return T::GetTypeString(); }
};

template <> struct PPtrClassName<Object>
{
    static const char* Get() { return "Object"; }
};

template <class T> class PPtr
{
public:
    PPtr() = default;
    explicit PPtr(int32_t instanceID) : m_InstanceID(instanceID) {}

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }

    static const char* GetTypeString()
    {
        static const TypeTreeString name = MakeTypeString();
        return name.c_str();
    }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(m_InstanceID);
    }

private:
    // Appended in place: with the standard headers precompiled, GCC 12 at -O3 reports the
    // inlined copies of a chain of temporaries as reading past the string (-Warray-bounds),
    // wrongly.
    static TypeTreeString MakeTypeString()
    {
        TypeTreeString text("PPtr<");
        text += PPtrClassName<T>::Get();
        text += '>';
        return text;
    }

    int32_t m_InstanceID = 0;
};

template <class T> struct SerializeTraits<PPtr<T>>
{
    static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }
    static constexpr size_t kMinimumByteSize = 8;
    template <class TransferFunction> static void Transfer(PPtr<T>& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};
