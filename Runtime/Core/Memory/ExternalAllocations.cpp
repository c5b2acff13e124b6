// The registry of memory held outside the heap: graphics buffers and textures the devices
// register by key, for the memory figures.

#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"

namespace
{
struct ExternalAllocation
{
    size_t size;
    const void* related;
    const char* file;
    int line;
};

using ExternalAllocationMap = core::map<uintptr_t, ExternalAllocation, kMemMemoryProfiler>;

// Built on first use and kept for the life of the process, so that devices may unregister
// from exit-time code. Guarded by RegistryMutex().
ExternalAllocationMap* g_Registry = nullptr;
size_t g_RegisteredBytes = 0;

// Entries of unregistered keys, kept for the next keys: buffers that come and go (a pool's
// purged buffers made again) register without a request once warm. Built with the registry.
struct SpareEntries
{
    static constexpr size_t kCapacity = 64;
    ExternalAllocationMap::node_type entries[kCapacity];
    size_t count = 0;
};
SpareEntries* g_Spares = nullptr;

Mutex& RegistryMutex()
{
    static NeverDestroyed<Mutex> mutex;
    return mutex.Get();
}

// Built by a static initialiser, before any thread can register.
const bool g_RegistryMutexBuilt = (RegistryMutex(), true);
} // namespace

void RegisterExternalAllocation(uintptr_t key, size_t size, const void* related, const char* file, int line)
{
    core::string duplicate;
    {
        Mutex::AutoLock lock(RegistryMutex());
        if (g_Registry == nullptr)
        {
            g_Registry = VEXEL_NEW(ExternalAllocationMap, kMemMemoryProfiler);
            g_Spares = VEXEL_NEW(SpareEntries, kMemMemoryProfiler);
        }
        const auto found = g_Registry->find(key);
        if (found != g_Registry->end())
        {
            const ExternalAllocation& stored = found->second;
            duplicate = Format(
                "allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?",
                reinterpret_cast<void*>(key), stored.file, stored.line, static_cast<int>(stored.size), file,
                line, static_cast<int>(size));
        }
        else
        {
            const void* owner = related ? related : reinterpret_cast<const void*>(key);
            const ExternalAllocation entry{size, owner, file, line};
            if (g_Spares->count != 0)
            {
                ExternalAllocationMap::node_type spare = std::move(g_Spares->entries[--g_Spares->count]);
                spare.key() = key;
                spare.mapped() = entry;
                g_Registry->insert(std::move(spare));
            }
            else
                g_Registry->emplace(key, entry);
            g_RegisteredBytes += size;
        }
    }
    // Logged outside the lock: the sink's hooks may reach the registry.
    if (!duplicate.empty())
        ErrorString(duplicate);
}

void ReplaceExternalAllocation(uintptr_t key, size_t size, const void* related, const char* file, int line)
{
    {
        Mutex::AutoLock lock(RegistryMutex());
        const auto found = g_Registry != nullptr ? g_Registry->find(key) : ExternalAllocationMap::iterator();
        if (g_Registry != nullptr && found != g_Registry->end())
        {
            g_RegisteredBytes = g_RegisteredBytes - found->second.size + size;
            found->second =
                ExternalAllocation{size, related ? related : reinterpret_cast<const void*>(key), file, line};
            return;
        }
    }
    RegisterExternalAllocation(key, size, related, file, line);
}

void UnregisterExternalAllocation(uintptr_t key)
{
    if (key == 0)
        return;
    Mutex::AutoLock lock(RegistryMutex());
    if (g_Registry == nullptr)
        return;
    const auto found = g_Registry->find(key);
    if (found == g_Registry->end())
        return;
    g_RegisteredBytes -= found->second.size;
    if (g_Spares->count < SpareEntries::kCapacity)
        g_Spares->entries[g_Spares->count++] = g_Registry->extract(found);
    else
        g_Registry->erase(found);
}

size_t GetRegisteredExternalMemory()
{
    Mutex::AutoLock lock(RegistryMutex());
    return g_RegisteredBytes;
}
