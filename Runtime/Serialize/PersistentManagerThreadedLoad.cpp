// The persistent manager's loads on the loading thread and their hand-over to the main
// thread: thread-loaded records, batches and whole files read on the loading thread, and
// the integration of finished objects on the main thread within a time budget.

#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/AwakeFromLoadQueue.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Serialize/PreloadManager.h"

namespace
{
// The hand-over is woken when the main thread takes the last record; it looks again after
// this long at the latest.
constexpr double kIntegrationWaitSeconds = 0.1;

void Step(LoadProgress* progress)
{
    if (progress != nullptr)
        progress->Step(1.0f);
}

// The IDs of a batch that will be read: 0 marks one that needs no read.
int32_t CountToLoad(const int32_t* instanceIDs, int32_t count)
{
    return static_cast<int32_t>(
        std::count_if(instanceIDs, instanceIDs + count, [](int32_t instanceID) { return instanceID != 0; }));
}
} // namespace

PersistentManager::ThreadLoadedList::iterator
PersistentManager::AppendThreadLoadedRecordLocked(int32_t instanceID)
{
    const auto record = m_ThreadLoadedObjects.insert(m_ThreadLoadedObjects.end(),
                                                     ThreadLoadedObject{instanceID, nullptr, false});
    m_ThreadLoadedIndex[instanceID] = record;
    return record;
}

void PersistentManager::RemoveThreadLoadedRecordLocked(ThreadLoadedList::iterator record)
{
    m_ThreadLoadedIndex.erase(record->instanceID);
    m_ThreadLoadedObjects.erase(record);
    SignalIfDrainedLocked();
}

void PersistentManager::SignalIfDrainedLocked()
{
    if (m_IntegrationAllowed && m_ThreadLoadedObjects.empty())
        m_IntegrationDrained.Signal();
}

void PersistentManager::FinishThreadLoadedRecord(int32_t instanceID, Object* object)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    const auto found = m_ThreadLoadedIndex.find(instanceID);
    if (found == m_ThreadLoadedIndex.end())
    {
        // Records are only taken once finished, so this cannot happen; an object nobody
        // holds would leak.
        DestroyAndFreeObject(object);
        return;
    }
    found->second->object = object;
    found->second->finished = true;
}

void PersistentManager::ThreadLoadObject(int32_t pathIndex, SerializedFile& file, int32_t localID,
                                         int32_t instanceID, bool persistent, LoadProgress* progress)
{
    // An object already live under the ID (read before this batch, as the scripts the global
    // managers of the same file list) stays the one: a second read would clash with it.
    bool live = false;
    {
        InstanceIDMapLock mapLock;
        live = FindObjectInInstanceIDMapLocked(instanceID) != nullptr;
    }
    if (live)
    {
        Step(progress);
        return;
    }
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        // An ID listed twice in one batch, or already read for a reference during it, is
        // read once. One lock per object for both checks and the new record.
        if (m_ThreadLoadedIndex.count(instanceID) != 0 || m_LoadedDuringBatch.count(instanceID) != 0)
        {
            Step(progress);
            return;
        }
        AppendThreadLoadedRecordLocked(instanceID);
    }
    Object* object = ReadObjectFromFile(pathIndex, file, localID, instanceID, kCreateObjectFromNonMainThread,
                                        persistent, nullptr);
    Step(progress);
    if (object != nullptr)
        object->PostLoadOnLoadingThread();
    FinishThreadLoadedRecord(instanceID, object);
}

Object* PersistentManager::LoadObjectOnLoadingThread(int32_t instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        const auto found = m_ThreadLoadedIndex.find(instanceID);
        if (found != m_ThreadLoadedIndex.end())
            return found->second->object;
    }
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToFileAndLocalID(instanceID, identifier))
        return nullptr;
    SerializedFile* file = GetSerializedFile(identifier.serializedFileIndex);
    if (file == nullptr)
        return nullptr;
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        AppendThreadLoadedRecordLocked(instanceID);
        m_LoadedDuringBatch.insert(instanceID);
        ++m_UnreservedObjectCount;
    }
    const bool persistent = !m_Remapper->IsPreallocatedID(instanceID);
    Object* object =
        ReadObjectFromFile(identifier.serializedFileIndex, *file, identifier.localIdentifierInFile,
                           instanceID, kCreateObjectFromNonMainThread, persistent, nullptr);
    if (object != nullptr)
        object->PostLoadOnLoadingThread();
    FinishThreadLoadedRecord(instanceID, object);
    return object;
}

void PersistentManager::AnnounceThreadLoadedObjects(int32_t count)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    m_UnreservedObjectCount += static_cast<size_t>(count);
}

void PersistentManager::ReserveAnnouncedObjectsLocked()
{
    if (m_UnreservedObjectCount == 0)
        return;
    ReserveInstanceIDMap(m_UnreservedObjectCount);
    m_UnreservedObjectCount = 0;
}

void PersistentManager::ClearLoadedDuringBatch()
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    m_LoadedDuringBatch.clear();
}

void PersistentManager::SkipLoadedInstanceIDs(dynamic_array<int32_t>& instanceIDs)
{
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        for (int32_t& instanceID : instanceIDs)
        {
            if (m_ThreadLoadedIndex.count(instanceID) != 0)
                instanceID = 0;
        }
    }
    LockInstanceIDMap();
    ClearLoadedInstanceIDs(instanceIDs.data(), static_cast<int32_t>(instanceIDs.size()));
    UnlockInstanceIDMap();
}

void PersistentManager::LoadObjectsThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress)
{
    if (count <= 0 || instanceIDs == nullptr)
        return;
    Mutex::AutoLock lock(m_Mutex);
    dynamic_array<int32_t> toLoad(kMemTempAlloc);
    toLoad.assign(instanceIDs, instanceIDs + count);
    SkipLoadedInstanceIDs(toLoad);
    AnnounceThreadLoadedObjects(CountToLoad(toLoad.data(), static_cast<int32_t>(toLoad.size())));
    for (const int32_t instanceID : toLoad)
    {
        SerializedObjectIdentifier identifier;
        SerializedFile* file = nullptr;
        if (instanceID != 0 && m_Remapper->InstanceIDToFileAndLocalID(instanceID, identifier))
            file = GetSerializedFile(identifier.serializedFileIndex);
        if (file == nullptr)
        {
            Step(progress);
            continue;
        }
        ThreadLoadObject(identifier.serializedFileIndex, *file, identifier.localIdentifierInFile, instanceID,
                         true, progress);
    }
    ClearLoadedDuringBatch();
}

bool PersistentManager::LoadFileCompletelyThreaded(core::string_view path, const int32_t* localIDs,
                                                   int32_t* instanceIDs, int32_t count, bool preallocate,
                                                   LoadProgress* progress)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t pathIndex = InsertPathNameString(path, true);
    if (pathIndex == -1)
        return true;
    SerializedFile* file = GetSerializedFile(pathIndex);
    if (file == nullptr)
        return true;

    dynamic_array<int32_t> fileLocalIDs(kMemTempAlloc);
    dynamic_array<int32_t> ownInstanceIDs(kMemTempAlloc);
    if (count < 0 || localIDs == nullptr)
    {
        file->CollectObjectsOfLoadableClasses(fileLocalIDs);
        localIDs = fileLocalIDs.data();
        count = static_cast<int32_t>(fileLocalIDs.size());
        if (progress != nullptr)
            progress->total += static_cast<float>(count);
        instanceIDs = nullptr;
    }
    if (instanceIDs == nullptr)
    {
        ownInstanceIDs.resize_initialized(static_cast<uint32_t>(count));
        instanceIDs = ownInstanceIDs.data();
    }

    // The range is computed in 64 bits: local IDs come from the file. A range that would
    // leave the positive IDs, or a negative local ID, falls back to the Remapper's maps.
    int64_t largestLocalID = 0;
    bool negativeLocalID = false;
    for (int32_t i = 0; i < count; ++i)
    {
        largestLocalID = std::max<int64_t>(largestLocalID, localIDs[i]);
        negativeLocalID |= localIDs[i] < 0;
    }
    const int64_t start = int64_t(m_Remapper->GetHighestInstanceID()) + 2;
    const int64_t end = start + 2 * largestLocalID;
    const bool usesRange = preallocate && !negativeLocalID && end <= std::numeric_limits<int32_t>::max() - 2;
    if (usesRange)
    {
        m_Remapper->SetHighestInstanceID(static_cast<int32_t>(end));
        m_Remapper->SetPreallocatedRange(static_cast<int32_t>(start), static_cast<int32_t>(end), pathIndex);
        for (int32_t i = 0; i < count; ++i)
            instanceIDs[i] = static_cast<int32_t>(start + 2 * int64_t(localIDs[i]));
    }
    else
    {
        dynamic_array<int32_t> mapped(kMemTempAlloc);
        mapped.resize_uninitialized(static_cast<uint32_t>(count));
        for (int32_t i = 0; i < count; ++i)
            mapped[i] = m_Remapper->FileAndLocalIDToInstanceID({pathIndex, localIDs[i]});
        SkipLoadedInstanceIDs(mapped);
        std::copy(mapped.begin(), mapped.end(), instanceIDs);
    }

    AnnounceThreadLoadedObjects(CountToLoad(instanceIDs, count));
    for (int32_t i = 0; i < count; ++i)
    {
        if (instanceIDs[i] == 0)
        {
            Step(progress);
            continue;
        }
        ThreadLoadObject(pathIndex, *file, localIDs[i], instanceIDs[i], !usesRange, progress);
    }
    ClearLoadedDuringBatch();
    if (usesRange)
        m_Remapper->ClearPreallocatedRange();
    return false;
}

void PersistentManager::AllowIntegrationAndWait()
{
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        // Signals are given only under this mutex while integration is allowed, so none can
        // arrive while the ones left from an earlier hand-over are dropped.
        while (m_IntegrationDrained.TryWaitForSignal())
        {
        }
        m_IntegrationAllowed = true;
    }
    WakeMainThreadLoadingWait();
    while (HasObjectsToIntegrate())
        m_IntegrationDrained.WaitForSignal(kIntegrationWaitSeconds);
    Mutex::AutoLock lock(m_IntegrationMutex);
    m_IntegrationAllowed = false;
}

bool PersistentManager::IsIntegrationAllowed()
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return m_IntegrationAllowed;
}

void PersistentManager::IntegrateThreadedObjects(float budgetSeconds)
{
    // The main thread never waits for the loading thread here: the lock is only tried, and
    // each object is integrated outside it.
    Mutex::TryAutoLock lock(m_IntegrationMutex);
    if (!lock.OwnsLock())
        return;
    // The room is counted in the budget.
    const double start = GetTimeSinceStartup();
    ReserveAnnouncedObjectsLocked();
    if (!m_IntegrationAllowed)
        return;
    while (!m_ThreadLoadedObjects.empty())
    {
        const auto record = m_ThreadLoadedObjects.begin();
        if (!record->finished)
        {
            ErrorString("Stalling Integration because ThreadAwake for object is not completed");
            break;
        }
        Object* object = record->object;
        RemoveThreadLoadedRecordLocked(record);
        if (object != nullptr)
            AddToInstanceIDMapLocked(object);
        lock.Unlock();
        if (object != nullptr)
            IntegrateObject(*object);
        if (!lock.TryLock())
            return;
        if (!m_IntegrationAllowed)
            break;
        if (GetTimeSinceStartup() - start > budgetSeconds)
            break;
    }
}

PersistentManager::ThreadLoadedState PersistentManager::TakeThreadLoadedObject(int32_t instanceID,
                                                                               Object*& object)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    const auto found = m_ThreadLoadedIndex.find(instanceID);
    if (found == m_ThreadLoadedIndex.end())
        return ThreadLoadedState::kNone;
    if (!found->second->finished)
        return ThreadLoadedState::kReading;
    object = found->second->object;
    RemoveThreadLoadedRecordLocked(found->second);
    // Its object is entered here, so it no longer waits for room.
    if (m_UnreservedObjectCount > 0)
        --m_UnreservedObjectCount;
    if (object != nullptr)
        AddToInstanceIDMapLocked(object);
    return ThreadLoadedState::kTaken;
}

void PersistentManager::ExtractThreadLoadedObjects(AwakeFromLoadQueue& queue)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    queue.Reserve(static_cast<uint32_t>(m_ThreadLoadedObjects.size()));
    for (auto record = m_ThreadLoadedObjects.begin(); record != m_ThreadLoadedObjects.end();)
    {
        // A record still being read stays: its reader stores into it when done.
        if (!record->finished)
        {
            ++record;
            continue;
        }
        if (record->object != nullptr)
            queue.Add(*record->object);
        m_ThreadLoadedIndex.erase(record->instanceID);
        record = m_ThreadLoadedObjects.erase(record);
    }
    SignalIfDrainedLocked();
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        ReserveAnnouncedObjectsLocked();
    }
    AwakeFromLoadQueue queue(kMemTempAlloc);
    ExtractThreadLoadedObjects(queue);
    queue.RegisterInstanceIDs();
    queue.PersistentManagerAwakeFromLoad(kPostLoadFromQueue);
}

bool PersistentManager::HasObjectsToIntegrate()
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return !m_ThreadLoadedObjects.empty();
}

Object* PersistentManager::FindThreadLoadedObject(int32_t instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    const auto found = m_ThreadLoadedIndex.find(instanceID);
    return found != m_ThreadLoadedIndex.end() ? found->second->object : nullptr;
}

void PersistentManager::IntegrateQueue(AwakeFromLoadQueue& queue)
{
    queue.PersistentManagerAwakeFromLoad(kPostLoadFromQueue);
}
