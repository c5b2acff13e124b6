#pragma once

// A typed cached reference: the word of CachedObjectReference (an address, or an instance
// ID with the low bit set until first use) for references to objects of class T, as a
// component's game object and a transform's parent and children hold them. Resolving
// stores the address back, even from const queries. An object of the wrong class (loaded
// data can name any object) resolves to null, so a resolved reference always points at a
// T. In a transfer it is a PPtr<T>: two 32-bit integers, read back (or remapped) as an
// unresolved reference. Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/CachedObjectReference.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialize/PPtr.h"

template <class T> class CachedPtr
{
public:
    CachedPtr() = default;
    explicit CachedPtr(T* object) { Set(object); }

    void Set(T* object) { m_Reference.Set(object); }
    // An unresolved reference; 0 is the null reference.
    void SetInstanceID(int32_t instanceID) { m_Reference.SetInstanceID(instanceID); }

    // The object, resolved and stored back on first use; null when it cannot be had or is
    // not a T.
    T* Get() const
    {
        if (!m_Reference.IsResolved())
            ResolveChecked();
        return static_cast<T*>(m_Reference.Resolve());
    }
    T* operator->() const { return Get(); }
    // The instance ID, without resolving.
    int32_t GetInstanceID() const { return m_Reference.GetInstanceID(); }
    bool IsResolved() const { return m_Reference.IsResolved(); }
    bool IsNull() const { return m_Reference.IsNull(); }

    static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // A reader replaces the value without looking at it: it may name a destroyed object.
        int32_t instanceID = TransferFunction::IsReading() ? 0 : GetInstanceID();
        transfer.TransferPPtr(instanceID);
        if constexpr (TransferFunction::IsReading())
            SetInstanceID(instanceID);
        else if constexpr (TransferFunction::IsRemapPPtrTransfer())
        {
            // A remap with write-back answers another ID: it is resolved on next use.
            if (instanceID != GetInstanceID())
                SetInstanceID(instanceID);
        }
    }

private:
    void ResolveChecked() const
    {
        const Object* object = m_Reference.Resolve();
        if (object != nullptr && !IsDerivedFromClassID(object->GetClassID(), T::kClassID))
            m_Reference.Set(nullptr);
    }

    // Mutable: resolving stores the address back from const queries.
    mutable CachedObjectReference m_Reference;
};

template <class T> struct SerializeTraits<CachedPtr<T>>
{
    static const char* GetTypeString() { return CachedPtr<T>::GetTypeString(); }
    static constexpr size_t kMinimumByteSize = 8;
    template <class TransferFunction> static void Transfer(CachedPtr<T>& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};
