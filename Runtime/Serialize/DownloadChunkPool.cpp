/*
 * Keeps returned download chunks for reuse instead of freeing them. The pool exists between the
 * start-up and shutdown callbacks; outside that time, taking and returning fall back to plain
 * allocation and freeing, as they do when the pool is empty or full. One mutex guards both the
 * pool pointer and its list.
 */
#include "Runtime/Serialize/DownloadChunkPool.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"

namespace
{
struct ChunkPool
{
    core::vector<uint8_t*, kMemFile> spares;
};

Mutex& GetPoolMutex()
{
    // Built on first use and not destroyed, so it can still be locked after the pool is gone.
    static NeverDestroyed<Mutex> mutex;
    return mutex.Get();
}

// Guarded by the pool mutex; exists between runtime start-up and shutdown.
ChunkPool* g_Pool = nullptr;

void CreatePool()
{
    Mutex::AutoLock lock(GetPoolMutex());
    g_Pool = VEXEL_NEW(ChunkPool, kMemFile);
    // Reserves the full count up front, so returning a chunk never grows the list under the lock.
    g_Pool->spares.reserve(kMaximumSpareDownloadChunks);
}

void DestroyPool()
{
    Mutex::AutoLock lock(GetPoolMutex());
    if (g_Pool == nullptr)
        return;
    for (uint8_t* chunk : g_Pool->spares)
        VEXEL_FREE(kMemFile, chunk);
    VEXEL_DELETE(g_Pool, kMemFile);
    g_Pool = nullptr;
}

struct PoolStartup
{
    PoolStartup() { RegisterInitCleanupCallbacks(&CreatePool, &DestroyPool, 0); }
} g_PoolStartup;
} // namespace

uint8_t* TakeDownloadChunk()
{
    {
        Mutex::AutoLock lock(GetPoolMutex());
        if (g_Pool != nullptr && !g_Pool->spares.empty())
        {
            uint8_t* chunk = g_Pool->spares.back();
            g_Pool->spares.pop_back();
            return chunk;
        }
    }
    // Reached with the lock released, so a slow allocation does not hold up other threads; the
    // result can be null.
    return static_cast<uint8_t*>(VEXEL_MALLOC_NULL(kMemFile, kDownloadChunkSize));
}

void ReturnDownloadChunk(uint8_t* chunk)
{
    {
        Mutex::AutoLock lock(GetPoolMutex());
        if (g_Pool != nullptr && g_Pool->spares.size() < kMaximumSpareDownloadChunks)
        {
            g_Pool->spares.push_back(chunk);
            return;
        }
    }
    VEXEL_FREE(kMemFile, chunk);
}

size_t GetSpareDownloadChunkCount()
{
    Mutex::AutoLock lock(GetPoolMutex());
    return g_Pool != nullptr ? g_Pool->spares.size() : 0;
}
