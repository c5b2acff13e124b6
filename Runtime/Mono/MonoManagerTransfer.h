#pragma once

// The serialized form of MonoManager (version 2), after the GlobalGameManager part, which
// has no fields of its own:
//   m_Scripts        "set" of "PPtr<MonoScript>"  32-bit count, then per element m_FileID and
//                                                 m_PathID ("int" each)
//   m_AssemblyNames  "vector" of "string"         32-bit count, then per string a 32-bit
//                                                 length, the bytes, padding to 4
// Every transfer visitor runs the same function. It needs of a visitor:
//   SetVersion(int)
//   TransferPPtrSet(core::set<int32_t, L>& instanceIDs, const char* name, const char* elementTypeName)
//       (the reference remapper visits every element)
//   TransferStringVector(core::vector<core::string>& strings, const char* name)

#include "Runtime/Mono/MonoManager.h"

template <class TransferFunction> void MonoManager::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.TransferPPtrSet(m_Scripts, "m_Scripts", "PPtr<MonoScript>");
    transfer.TransferStringVector(m_AssemblyNames, "m_AssemblyNames");
}
