#pragma once

// The process-wide map from instance ID to object, which owns every live object, and the
// run-time instance-ID counter. One mutex guards every insertion and erasure and every
// lookup made off the main thread; main-thread lookups take no lock, because the loading
// thread never inserts (its objects are inserted later on the main thread) and reads only
// under the mutex. The mutex is never held while the persistent manager is called.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

class Object;

// A reference as a serialized file stores it.
struct FileIDAndPathID
{
    int32_t fileID = 0;
    int32_t pathID = 0;
};

// Instance IDs the map reserves as its empty and deleted keys; no object ever has them.
constexpr int32_t kInstanceIDMapEmptyKey = -1;
constexpr int32_t kInstanceIDMapDeletedKey = -2;

// Inserts without locking. An ID that is already present keeps its first object (the
// duplicate is logged as an error).
void AddToInstanceIDMap(Object* object);
// The same under the mutex.
void AddToInstanceIDMapLocked(Object* object);
// For callers that make several map operations at once.
void LockInstanceIDMap();
void UnlockInstanceIDMap();
// Gives up, for one scope, every hold this thread has on the map's mutex through
// LockInstanceIDMap, and takes them again at its end: for a destructor (which runs under the
// mutex) that waits for a thread resolving IDs under it.
class InstanceIDMapReleaseScope
{
public:
    InstanceIDMapReleaseScope();
    ~InstanceIDMapReleaseScope();
    InstanceIDMapReleaseScope(const InstanceIDMapReleaseScope&) = delete;
    InstanceIDMapReleaseScope& operator=(const InstanceIDMapReleaseScope&) = delete;

private:
    int m_Holds;
};
// Holds the map's mutex for one scope.
class InstanceIDMapLock
{
public:
    InstanceIDMapLock() { LockInstanceIDMap(); }
    ~InstanceIDMapLock() { UnlockInstanceIDMap(); }
    InstanceIDMapLock(const InstanceIDMapLock&) = delete;
    InstanceIDMapLock& operator=(const InstanceIDMapLock&) = delete;
};
// Main thread, takes the mutex: makes room so that the next count insertions, with no
// erasure between them, never rebuild the map. Growing is one pass over the whole map that
// cannot be split; a caller that knows a batch of objects is coming makes that pass here,
// before the batch, instead of inside one of its insertions.
void ReserveInstanceIDMap(size_t count);
// The next run-time instance ID without locking: the caller holds the mutex.
int32_t AllocateRuntimeInstanceIDUnlocked();
// Moves the run-time counter to -10000 unless it is already below -9999, so that run-time
// IDs stay clear of the low IDs of the global managers. Main thread, start-up.
void ReserveLowInstanceIDs();

// The dereference of a reference (main thread, no lock): 0 gives null; otherwise the
// map's object, or LoadObjectForInstanceID when it is not in memory.
Object* InstanceIDToObject(int32_t instanceID);
// IDs of 0 or less give null; positive IDs are loaded by the persistent manager.
Object* LoadObjectForInstanceID(int32_t instanceID);
// On the main thread InstanceIDToObject; elsewhere a locked lookup, then the persistent
// manager's loading-thread load.
Object* InstanceIDToObjectThreadSafe(int32_t instanceID);
// The map's object or null, never loading.
Object* FindObjectInInstanceIDMap(int32_t instanceID);
Object* FindObjectInInstanceIDMapLocked(int32_t instanceID);
// True when the object is in memory, else whether the persistent manager can load it.
bool IsObjectAvailable(int32_t instanceID);
// Sets to 0 every ID whose object is already in the map; the caller holds the mutex.
void ClearLoadedInstanceIDs(int32_t* instanceIDs, int32_t count);
// The conversions of a reference when a serialized file is written or read.
void InstanceIDToFileIDAndPathID(int32_t instanceID, FileIDAndPathID& result);
void FileIDAndPathIDToInstanceID(const FileIDAndPathID& reference, int32_t& instanceID);

// Walk the whole map for live objects whose class derives from classID; with no output
// they only count. sortByInstanceID orders the result by ascending instance ID. Main
// thread, no lock. Both return the count.
int32_t FindAllDerivedObjectIDs(int32_t classID, dynamic_array<int32_t>* result, bool sortByInstanceID);
int32_t FindAllDerivedObjects(int32_t classID, dynamic_array<Object*>* result, bool sortByInstanceID);
