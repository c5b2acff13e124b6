// Reads arbitrary bytes as the stored form of the resource list, as "mainData" would
// deliver it, then looks paths up and walks every record's dependencies both ways. Every
// input must read without reading outside its bytes, and every walk must end, cycles and
// long chains included.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

// References keep their stored path ID as instance ID, so the records link up.
int32_t PathIDAsInstanceID(const FileIDAndPathID& reference)
{
    return reference.pathID;
}

struct Runtime
{
    Runtime()
    {
        RunInitCallbacks();
        SetLogPrintHook(&Quiet);
    }
    ScopedHookOverride<PersistentManagerHooks> references{
        PersistentManagerHooks{.localFileIDToInstanceID = &PathIDAsInstanceID}};
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Runtime runtime;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    ResourceManager manager(kMemDefault);
    ReadObjectFromMemory(manager, bytes, kTransferFileReferences);
    for (auto [it, end] = manager.GetAll(); it != end; ++it)
        manager.GetPathRange(it->first);
    for (const ResourceManager_Dependency& record : manager.GetDependentAssets())
    {
        core::set<int32_t> collected;
        manager.CollectDependencies(record.m_Object.GetInstanceID(), collected);
        manager.PreloadDependencies(record.m_Object.GetInstanceID());
    }
    return 0;
}
