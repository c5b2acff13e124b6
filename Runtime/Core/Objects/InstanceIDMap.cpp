#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/InstanceIDMapTryLock.h"

#include <sparsehash/dense_hash_map>

#include <algorithm>
#include <cstddef>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Internal/InstanceIDMapInternal.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
struct InstanceIDHash
{
    size_t operator()(int32_t instanceID) const { return JenkinsHash32(static_cast<uint32_t>(instanceID)); }
};

// Guarded by g_InstanceIDMapMutex. An erased entry keeps its bucket, and counts against the
// map's fill like a live one, until the map builds a new bucket table (every growth and
// shrink builds one, holding only the live entries); so the erasures since the last build
// bound how many such buckets the table holds.
size_t g_ErasedSinceTableBuild = 0;
uint32_t g_TableBuilds = 0;

// Bucket storage under label STL, aligned to 16. The map asks for storage only to build a
// new table, which is where the builds are counted.
template <typename T> class InstanceIDMapAllocator : public stl_allocator<T, kMemSTL, 16>
{
public:
    template <typename U> struct rebind
    {
        using other = InstanceIDMapAllocator<U>;
    };

    InstanceIDMapAllocator() noexcept = default;
    template <typename U> InstanceIDMapAllocator(const InstanceIDMapAllocator<U>&) noexcept {}

    T* allocate(size_t count)
    {
        ++g_TableBuilds;
        g_ErasedSinceTableBuild = 0;
        return stl_allocator<T, kMemSTL, 16>::allocate(count);
    }
};

using InstanceIDToObjectMap =
    google::dense_hash_map<int32_t, Object*, InstanceIDHash, std::equal_to<int32_t>,
                           InstanceIDMapAllocator<std::pair<const int32_t, Object*>>>;

// Guarded by g_InstanceIDMapMutex, except main-thread lookups (see the header).
InstanceIDToObjectMap* g_InstanceIDMap = nullptr;
Mutex g_InstanceIDMapMutex;
// The last run-time ID handed out. Changed under the mutex, except by
// ReserveLowInstanceIDs (main thread, start-up).
int32_t g_RuntimeInstanceIDCounter = -10;

// The map never shrinks below this many buckets.
constexpr size_t kInstanceIDMapMinBuckets = 32;

// The most entries, live or erased, the table holds before an insertion grows it.
size_t GrowthThreshold(size_t buckets)
{
    return static_cast<size_t>(static_cast<float>(buckets) * g_InstanceIDMap->max_load_factor());
}

// The bucket count reached from `buckets` by doubling until liveCount entries fit.
size_t BucketsFor(size_t liveCount, size_t buckets)
{
    while (liveCount > GrowthThreshold(buckets))
        buckets *= 2;
    return buckets;
}

// Builds the map's table anew with this many buckets, holding only the live entries, so
// that no erased entry is left and no shrink is due. A table of the same size is rebuilt
// in place, without new storage.
void BuildInstanceIDMapTable(size_t buckets)
{
    if (buckets == g_InstanceIDMap->bucket_count())
    {
        dynamic_array<std::pair<int32_t, Object*>> live(kMemTempAlloc);
        live.reserve(static_cast<uint32_t>(g_InstanceIDMap->size()));
        for (const auto& entry : *g_InstanceIDMap)
            live.push_back(entry);
        g_InstanceIDMap->clear_no_resize();
        g_InstanceIDMap->insert(live.begin(), live.end());
        ++g_TableBuilds;
        g_ErasedSinceTableBuild = 0;
        return;
    }
    // sparsehash gives exactly this many buckets for one less than half of them.
    InstanceIDToObjectMap rebuilt(buckets / 2 - 1);
    rebuilt.set_empty_key(kInstanceIDMapEmptyKey);
    rebuilt.set_deleted_key(kInstanceIDMapDeletedKey);
    rebuilt.insert(g_InstanceIDMap->begin(), g_InstanceIDMap->end());
    g_InstanceIDMap->swap(rebuilt);
}

void CreateInstanceIDMap()
{
    // sparsehash sizes the table so that the expected count stays at or below half the
    // buckets: one less than half the initial bucket count gives exactly that many.
    g_InstanceIDMap = VEXEL_NEW(InstanceIDToObjectMap, kMemBaseObject, kInstanceIDMapInitialBuckets / 2 - 1);
    g_InstanceIDMap->set_empty_key(kInstanceIDMapEmptyKey);
    g_InstanceIDMap->set_deleted_key(kInstanceIDMapDeletedKey);
}

void DestroyInstanceIDMap()
{
    VEXEL_DELETE(g_InstanceIDMap, kMemBaseObject);
    g_InstanceIDMap = nullptr;
}

void CreateRegistryTables()
{
    CreateClassRegistryTables();
    CreateInstanceIDMap();
}

void DestroyRegistryTables()
{
    DestroyInstanceIDMap();
    DestroyClassRegistryTables();
}

struct RegistryTablesStartup
{
    RegistryTablesStartup()
    {
        RegisterInitCleanupCallbacks(&CreateRegistryTables, &DestroyRegistryTables, 0);
    }
} g_RegistryTablesStartup;

Object* LookUp(int32_t instanceID)
{
    if (g_InstanceIDMap == nullptr)
        return nullptr;
    const InstanceIDToObjectMap::const_iterator found = g_InstanceIDMap->find(instanceID);
    return found != g_InstanceIDMap->end() ? found->second : nullptr;
}

inline int32_t InstanceIDOf(int32_t instanceID)
{
    return instanceID;
}

inline int32_t InstanceIDOf(const Object* object)
{
    return object->GetInstanceID();
}

template <typename Result, typename Extract>
int32_t CollectDerivedObjects(int32_t classID, dynamic_array<Result>* result, bool sortByInstanceID,
                              Extract extract)
{
    if (g_InstanceIDMap == nullptr)
        return 0;
    // The objects lie all over the heap and the class of each is read: the map is read a
    // batch ahead and the batch's objects fetched together, so that their misses overlap.
    constexpr int32_t kBatch = 32;
    Object* batch[kBatch];
    int32_t count = 0;
    auto next = g_InstanceIDMap->begin();
    const auto end = g_InstanceIDMap->end();
    while (next != end)
    {
        int32_t batchSize = 0;
        for (; next != end && batchSize < kBatch; ++next)
        {
            if (Object* object = next->second)
            {
                __builtin_prefetch(object);
                batch[batchSize++] = object;
            }
        }
        for (int32_t i = 0; i < batchSize; ++i)
        {
            Object* object = batch[i];
            if (!IsDerivedFromClassID(object->GetClassIDFromFlags(), classID))
                continue;
            ++count;
            if (result != nullptr)
                result->push_back(extract(object));
        }
    }
    if (result != nullptr && sortByInstanceID)
    {
        std::sort(result->begin(), result->end(),
                  [](const Result& a, const Result& b) { return InstanceIDOf(a) < InstanceIDOf(b); });
    }
    return count;
}
} // namespace

void AddToInstanceIDMap(Object* object)
{
    const int32_t instanceID = object->GetInstanceID();
    // The map's empty and deleted keys can never be entered.
    VexelAssert(g_InstanceIDMap != nullptr && instanceID != kInstanceIDMapEmptyKey &&
                instanceID != kInstanceIDMapDeletedKey);
    if (g_InstanceIDMap == nullptr || instanceID == kInstanceIDMapEmptyKey ||
        instanceID == kInstanceIDMapDeletedKey)
        return;
    const auto inserted = g_InstanceIDMap->insert(std::make_pair(instanceID, object));
    if (!inserted.second && inserted.first->second != object)
    {
        ErrorStringObject(Format("Instance ID %d is already in use by another object; the new object is not "
                                 "registered.",
                                 instanceID),
                          instanceID);
    }
}

void AddToInstanceIDMapLocked(Object* object)
{
    Mutex::AutoLock lock(g_InstanceIDMapMutex);
    AddToInstanceIDMap(object);
}

void EraseFromInstanceIDMap(Object* object)
{
    if (g_InstanceIDMap == nullptr)
        return;
    const InstanceIDToObjectMap::iterator found = g_InstanceIDMap->find(object->GetInstanceID());
    // Only this object's own entry: a duplicate that was refused must not erase the first.
    if (found != g_InstanceIDMap->end() && found->second == object)
    {
        g_InstanceIDMap->erase(found);
        ++g_ErasedSinceTableBuild;
    }
}

void ReserveInstanceIDMap(size_t count)
{
    // A rebuild would pull the table from under the main thread's lookups, which take no
    // lock.
    VexelAssert(Thread::IsMainThread());
    if (!Thread::IsMainThread())
        return;
    Mutex::AutoLock lock(g_InstanceIDMapMutex);
    if (g_InstanceIDMap == nullptr || count == 0)
        return;
    const size_t live = g_InstanceIDMap->size();
    const size_t buckets = g_InstanceIDMap->bucket_count();
    // After erasures the next insertion shrinks the map when it is less than 20% full, and
    // would then grow again inside the insertions this room is for; the table is built at
    // the size they need instead.
    const size_t shrinkThreshold =
        static_cast<size_t>(static_cast<float>(buckets) * g_InstanceIDMap->min_load_factor());
    const bool shrinkDue =
        g_ErasedSinceTableBuild > 0 && buckets > kInstanceIDMapMinBuckets && live < shrinkThreshold;
    const size_t target = BucketsFor(live + count, shrinkDue ? kInstanceIDMapMinBuckets : buckets);
    // Erased entries that could fill the room would make one of the insertions rebuild
    // the table; they are dropped now instead.
    const bool erasedFitBeside = live + g_ErasedSinceTableBuild + count <= GrowthThreshold(buckets);
    if (target != buckets || shrinkDue || !erasedFitBeside)
        BuildInstanceIDMapTable(target);
}

namespace
{
// The holds this thread took through LockInstanceIDMap.
thread_local int t_MapHolds = 0;
} // namespace

void LockInstanceIDMap()
{
    g_InstanceIDMapMutex.Lock();
    ++t_MapHolds;
}

void UnlockInstanceIDMap()
{
    --t_MapHolds;
    g_InstanceIDMapMutex.Unlock();
}

bool TryLockInstanceIDMap()
{
    if (!g_InstanceIDMapMutex.TryLock())
        return false;
    ++t_MapHolds;
    return true;
}

InstanceIDMapReleaseScope::InstanceIDMapReleaseScope() : m_Holds(t_MapHolds)
{
    for (int i = 0; i < m_Holds; ++i)
        UnlockInstanceIDMap();
}

InstanceIDMapReleaseScope::~InstanceIDMapReleaseScope()
{
    for (int i = 0; i < m_Holds; ++i)
        LockInstanceIDMap();
}

int32_t AllocateRuntimeInstanceIDUnlocked()
{
    g_RuntimeInstanceIDCounter -= 2;
    return g_RuntimeInstanceIDCounter;
}

void ReserveLowInstanceIDs()
{
    if (g_RuntimeInstanceIDCounter > -10000)
        g_RuntimeInstanceIDCounter = -10000;
}

Object* InstanceIDToObject(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = LookUp(instanceID);
    return object != nullptr ? object : LoadObjectForInstanceID(instanceID);
}

Object* LoadObjectForInstanceID(int32_t instanceID)
{
    if (instanceID <= 0)
        return nullptr;
    const PersistentManagerHooks& hooks = HookSlot<PersistentManagerHooks>::Get();
    return hooks.loadObject != nullptr ? hooks.loadObject(instanceID) : nullptr;
}

Object* InstanceIDToObjectThreadSafe(int32_t instanceID)
{
    if (Thread::IsMainThread())
        return InstanceIDToObject(instanceID);
    if (instanceID == 0)
        return nullptr;
    if (Object* object = FindObjectInInstanceIDMapLocked(instanceID))
        return object;
    const PersistentManagerHooks& hooks = HookSlot<PersistentManagerHooks>::Get();
    return hooks.loadObjectOnLoadingThread != nullptr ? hooks.loadObjectOnLoadingThread(instanceID) : nullptr;
}

Object* FindObjectInInstanceIDMap(int32_t instanceID)
{
    return LookUp(instanceID);
}

Object* FindObjectInInstanceIDMapLocked(int32_t instanceID)
{
    Mutex::AutoLock lock(g_InstanceIDMapMutex);
    return LookUp(instanceID);
}

bool IsObjectAvailable(int32_t instanceID)
{
    if (LookUp(instanceID) != nullptr)
        return true;
    const PersistentManagerHooks& hooks = HookSlot<PersistentManagerHooks>::Get();
    return hooks.isObjectAvailable != nullptr && hooks.isObjectAvailable(instanceID);
}

void ClearLoadedInstanceIDs(int32_t* instanceIDs, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (LookUp(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}

void InstanceIDToFileIDAndPathID(int32_t instanceID, FileIDAndPathID& result)
{
    const PersistentManagerHooks& hooks = HookSlot<PersistentManagerHooks>::Get();
    result = hooks.instanceIDToLocalFileID != nullptr ? hooks.instanceIDToLocalFileID(instanceID)
                                                      : FileIDAndPathID{};
}

void FileIDAndPathIDToInstanceID(const FileIDAndPathID& reference, int32_t& instanceID)
{
    const PersistentManagerHooks& hooks = HookSlot<PersistentManagerHooks>::Get();
    instanceID = hooks.localFileIDToInstanceID != nullptr ? hooks.localFileIDToInstanceID(reference) : 0;
}

int32_t FindAllDerivedObjectIDs(int32_t classID, dynamic_array<int32_t>* result, bool sortByInstanceID)
{
    return CollectDerivedObjects(classID, result, sortByInstanceID,
                                 [](Object* object) { return object->GetInstanceID(); });
}

int32_t FindAllDerivedObjects(int32_t classID, dynamic_array<Object*>* result, bool sortByInstanceID)
{
    return CollectDerivedObjects(classID, result, sortByInstanceID, [](Object* object) { return object; });
}

size_t GetInstanceIDMapBucketCount()
{
    return g_InstanceIDMap != nullptr ? g_InstanceIDMap->bucket_count() : 0;
}

uint32_t GetInstanceIDMapTableBuilds()
{
    Mutex::AutoLock lock(g_InstanceIDMapMutex);
    return g_TableBuilds;
}

size_t GetInstanceIDMapSize()
{
    return g_InstanceIDMap != nullptr ? g_InstanceIDMap->size() : 0;
}

int32_t GetRuntimeInstanceIDCounter()
{
    return g_RuntimeInstanceIDCounter;
}

void SetRuntimeInstanceIDCounter(int32_t counter)
{
    g_RuntimeInstanceIDCounter = counter;
}
