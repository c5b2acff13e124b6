#pragma once

// The serialized form of MonoManager (version 2), after the GlobalGameManager part, which
// has no fields of its own:
//   m_Scripts        "set" of "PPtr<MonoScript>"  32-bit count, then per element m_FileID and
//                                                 m_PathID ("int" each)
//   m_AssemblyNames  "vector" of "string"         32-bit count, then per string a 32-bit
//                                                 length, the bytes, padding to 4
// Every transfer visitor runs the same function through the generic array and reference
// transfers; the reference remapper visits every element of m_Scripts.

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

// One element of m_Scripts: a reference to a script asset, by instance ID in memory. The
// script class lies above this subsystem, so the reference names its class itself.
struct MonoScriptReference
{
    int32_t instanceID = 0;
};

template <> struct SerializeTraits<MonoScriptReference>
{
    static const char* GetTypeString() { return "PPtr<MonoScript>"; }
    static constexpr size_t kMinimumByteSize = 8;
    template <class TransferFunction>
    static void Transfer(MonoScriptReference& data, TransferFunction& transfer)
    {
        transfer.TransferPPtr(data.instanceID);
    }
};

// The runtime script set as a "set": its elements cannot be read or remapped in place, so
// they move through an array in the set's order and come back into the set after a read or
// a remap that writes back.
struct RuntimeScriptSetField
{
    core::set<int32_t, kMemMono>& scripts;
};

template <> struct SerializeTraits<RuntimeScriptSetField>
{
    static const char* GetTypeString() { return "set"; }
    static constexpr size_t kMinimumByteSize = 4;
    template <class TransferFunction>
    static void Transfer(RuntimeScriptSetField& data, TransferFunction& transfer)
    {
        dynamic_array<MonoScriptReference> references(kMemTempAlloc);
        if constexpr (!TransferFunction::IsReading())
        {
            references.reserve(data.scripts.size());
            for (const int32_t instanceID : data.scripts)
                references.push_back(MonoScriptReference{instanceID});
        }
        transfer.TransferSTLStyleArray(references, kNoMetaFlags);

        bool storeBack = TransferFunction::IsReading();
        if constexpr (TransferFunction::IsRemapPPtrTransfer())
            storeBack = transfer.IsWritingBack();
        if (!storeBack)
            return;
        data.scripts.clear();
        for (const MonoScriptReference& reference : references)
            data.scripts.insert(reference.instanceID);
    }
};

template <class TransferFunction> void MonoManager::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    RuntimeScriptSetField scripts{m_Scripts};
    transfer.Transfer(scripts, "m_Scripts");
    TRANSFER(m_AssemblyNames);
}
