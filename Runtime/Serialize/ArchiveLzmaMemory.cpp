/*
 * Serves the LZMA decoder's memory requests, keeping one dictionary-sized buffer for reuse. Alloc
 * lends it out under the mutex and Free recognises it by address, marking it unused instead of
 * freeing it. Other blocks go straight to the heap.
 */
#include "Runtime/Serialize/ArchiveLzmaMemory.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"

namespace
{
struct DictionaryCache
{
    Mutex mutex;
    // Guarded by the mutex.
    void* buffer = nullptr;
    bool inUse = false;
};

DictionaryCache& GetDictionaryCache()
{
    // Never destroyed, so the mutex still exists when the shutdown callback or a late free locks
    // it.
    static NeverDestroyed<DictionaryCache> cache;
    return cache.Get();
}

void FreeCachedDictionary()
{
    DictionaryCache& cache = GetDictionaryCache();
    Mutex::AutoLock lock(cache.mutex);
    VEXEL_FREE(kMemFile, cache.buffer);
    cache.buffer = nullptr;
    cache.inUse = false;
}

struct DictionaryCacheShutdown
{
    DictionaryCacheShutdown() { RegisterInitCleanupCallbacks(nullptr, &FreeCachedDictionary, 0); }
} g_DictionaryCacheShutdown;
} // namespace

void* ArchiveLzmaAlloc(void*, size_t size)
{
    if (size == 0)
        return nullptr;
    // While the buffer is lent out, or if it cannot be allocated, the request falls through to the
    // plain allocation at the end.
    if (size == kArchiveLzmaDictionarySize)
    {
        DictionaryCache& cache = GetDictionaryCache();
        Mutex::AutoLock lock(cache.mutex);
        if (!cache.inUse)
        {
            if (cache.buffer == nullptr)
                cache.buffer = VEXEL_MALLOC_NULL(kMemFile, kArchiveLzmaDictionarySize);
            if (cache.buffer != nullptr)
            {
                cache.inUse = true;
                return cache.buffer;
            }
        }
    }
    return VEXEL_MALLOC_NULL(kMemFile, size);
}

void ArchiveLzmaFree(void*, void* address)
{
    if (address == nullptr)
        return;
    DictionaryCache& cache = GetDictionaryCache();
    {
        Mutex::AutoLock lock(cache.mutex);
        // Null was turned away above, so an empty cache cannot match here.
        if (address == cache.buffer)
        {
            cache.inUse = false;
            return;
        }
    }
    VEXEL_FREE(kMemFile, address);
}
