#pragma once

// Ties live objects to the serialized files they come from. The manager owns the table of
// file paths (a path's position in it is its path index), one stream entry per path with
// the open SerializedFile, the Remapper between instance IDs and (path index, local ID),
// two name-space maps per file that translate the file's own file IDs into path indexes,
// the stack of files being read, and the hand-over of objects read on the loading thread
// to the main thread (integration).
//
// One manager per process, a PathNamePersistentManager made by
// CreatePathNamePersistentManager; while it exists it answers the object model's
// persistent-manager hooks (loading by instance ID, translating references).
//
// Locks, always taken in this order: the manager mutex (paths, streams, name spaces, the
// active-file stack, the Remapper; held by every public operation unless noted, and by a
// batch load on the loading thread for the whole batch), then the integration mutex (the
// thread-loaded records, the loaded-during-batch set, the integration-allowed flag), then
// the instance-ID map's mutex. The manager is never called with the map's mutex held.
// The external-stream mutex guards only the external-stream set.

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/BlockAllocator.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/PoolNodeAllocator.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializedFile.h"

class AwakeFromLoadQueue;
class Object;

// Progress of a batch load.
struct LoadProgress
{
    // Kept up to date when set. Atomic: the main thread reads an operation's progress
    // while the loading thread advances it.
    std::atomic<float>* progress = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float done = 0.0f;

    // done = min(done + n, total); the pointer receives done * scale / total (1 for an
    // empty load).
    void Step(float n = 1.0f);
};

class PersistentManager
{
public:
    explicit PersistentManager(int32_t cacheBlockCount);
    virtual ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // The path table, implemented by the concrete manager. -1 when the path is unknown and
    // create is false.
    virtual int32_t InsertPathName(const ExternalFileRef& external, bool create) = 0;
    virtual int32_t InsertPathNameString(core::string_view path, bool create) = 0;
    virtual std::string PathIndexToPathName(int32_t pathIndex) const = 0;
    virtual core::string PathIndexToPathNameCopy(int32_t pathIndex) const = 0;

    // Holds the manager's mutex for a scope, for callers outside that read its files, paths
    // and name spaces.
    class AutoLock
    {
    public:
        explicit AutoLock(PersistentManager& manager) : m_Lock(manager.m_Mutex) {}

    private:
        Mutex::AutoLock m_Lock;
    };

    // Paths and streams.
    // The file of the path index, opened on first use; null when it does not open. The
    // caller holds the mutex.
    SerializedFile* GetSerializedFile(int32_t pathIndex);
    // The path's open file (inserting the path), or null. The caller holds the mutex.
    SerializedFile* GetSerializedFileAtPath(core::string_view path);
    bool IsFileLoaded(core::string_view path);
    // Opens the path's file at an explicit location (a bundle's file, for example), the
    // file taking at most byteLength bytes from byteOffset on. False when the stream is
    // already open, the location does not exist or the file fails.
    bool LoadExternalFile(core::string_view path, core::string_view location,
                          TransferInstructionFlags options, uint32_t byteOffset,
                          size_t byteLength = kSerializedFileToTheEnd);
    // The same for a file of the download cache; an open stream is closed and reopened.
    bool LoadCachedFile(core::string_view path, core::string_view location);
    // A file held in memory blocks (a decoded archive), the file between the two offsets.
    bool LoadMemoryBlockStream(core::string_view path, const uint8_t* const* blocks, uint32_t fileStart,
                               uint32_t fileEnd);
    // Closes the path's file and empties its name spaces; its instance IDs stay known.
    void UnloadStream(core::string_view path);
    bool IsStreamLoadedExternally(core::string_view path);
    // Closes every file that is neither memory-backed nor opened at an explicit location.
    void UnloadNonDirtyStreams();
    // Opens the path at the location; an empty location removes the pair. An existing pair
    // is kept.
    void SetPathRemap(core::string_view path, core::string_view location);
    static bool IsBuiltinResourcePath(core::string_view path);

    // Instance IDs and references.
    int32_t PathAndLocalIDToInstanceID(core::string_view path, int32_t localID);
    // -1 when the path, the file or the object is missing.
    int32_t GetClassIDFromPathAndLocalID(core::string_view path, int32_t localID);
    // The read side of references, in the file on top of the active-file stack. The caller
    // holds the mutex (a read is running).
    int32_t LocalFileIDToInstanceID(int32_t fileID, int32_t pathID);
    // The write side; adds the object's file to the active file's externals when needed.
    FileIDAndPathID InstanceIDToLocalFileID(int32_t instanceID);
    void DetachObjectFromFile(int32_t instanceID, bool destroyInFile);
    bool RemoveObjectsFromPath(core::string_view path, dynamic_array<int32_t>& instanceIDs);
    void GetLoadedInstanceIDsAtPath(core::string_view path, core::set<int32_t>& instanceIDs);
    bool IsObjectAvailable(int32_t instanceID);
    // After the global managers are read: file IDs from 10002, run-time IDs from -10002.
    void RaiseInstanceIDFloors();

    // Loading.
    // Main thread: the object, read from its file when it is not waiting for integration.
    Object* LoadObject(int32_t instanceID);
    bool ReloadFromDisk(Object& object);
    // Loading thread: one object referenced during a threaded read.
    Object* LoadObjectOnLoadingThread(int32_t instanceID);
    void LoadObjectsThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress);
    // localIDs null and count -1 read the whole file. False when it ran; true when the path
    // could not be inserted or its file did not open.
    bool LoadFileCompletelyThreaded(core::string_view path, const int32_t* localIDs, int32_t* instanceIDs,
                                    int32_t count, bool preallocate, LoadProgress* progress);
    // Loading thread: lets the main thread integrate, wakes its loading wait
    // (WakeMainThreadLoadingWait) and waits until it has taken every record, woken by the
    // main thread's taking of the last one.
    void AllowIntegrationAndWait();
    // Main thread: makes room in the instance-ID map for the objects the loading thread has
    // announced (even before integration is allowed), then integrates records within the
    // budget, at least one per call.
    void IntegrateThreadedObjects(float budgetSeconds);
    // Any thread; the announced objects keep waiting for their room, which the main
    // thread's next integration call makes before the queue is registered.
    void ExtractThreadLoadedObjects(AwakeFromLoadQueue& queue);
    // Main thread: makes room for the announced objects, then registers and wakes them all.
    void IntegrateAllThreadedObjects();
    bool HasObjectsToIntegrate();
    Object* FindThreadLoadedObject(int32_t instanceID);
    void IntegrateQueue(AwakeFromLoadQueue& queue);

    // For the integration tests and the loading thread's pacing.
    bool IsIntegrationAllowed();
    // For tests: the number of streams with an open file, and the Remapper.
    int32_t GetLoadedStreamCount();
    Remapper& GetRemapper() { return *m_Remapper; }

protected:
    // Appends an empty stream entry and an empty map to each name-space array.
    void AddStream();

private:
    template <class T> struct LabelledDeleter
    {
        void operator()(T* object) const { VEXEL_DELETE(object, kMemSerialization); }
    };
    // Stream entry of one path index.
    struct StreamEntry
    {
        std::unique_ptr<SerializedFile, LabelledDeleter<SerializedFile>> file;
        // The resource images the open file reads from; kept as long as the file.
        std::unique_ptr<ResourceImageFiles, LabelledDeleter<ResourceImageFiles>> resourceImages;
        // Raised to the file's largest path ID whenever its name spaces are registered.
        int32_t highestPathID = 0;
        // Where the open file was read from (for a file held in memory, where its path
        // would be opened); its external names must stay inside this location's folder.
        core::string location;
    };
    struct ThreadLoadedObject
    {
        int32_t instanceID;
        Object* object;
        bool finished;
    };
    using ThreadLoadedList = std::list<ThreadLoadedObject, PoolNodeAllocator<ThreadLoadedObject>>;
    // Hashed: one record is added and one taken per object of a batch of up to a whole
    // file, so a tree's logarithmic walk over scattered nodes would cost each object more
    // as the batch grows. Only insertion rehashes, and only the loading thread inserts in
    // bulk, so the main thread's integration never pays for a rehash of this index.
    using ThreadLoadedIndex =
        std::unordered_map<int32_t, ThreadLoadedList::iterator, std::hash<int32_t>, std::equal_to<int32_t>,
                           PoolNodeAllocator<std::pair<const int32_t, ThreadLoadedList::iterator>>>;
    using NameSpace = core::map<int32_t, int32_t, kMemSerialization>;
    struct PathRemap
    {
        core::string path;
        core::string location;
    };

    bool OpenStream(int32_t pathIndex, core::string_view location, TransferInstructionFlags options,
                    uint32_t baseOffset, size_t byteLength, bool explicitLocation);
    void RegisterNameSpaces(int32_t pathIndex);
    // Whether an external name of the file may become a path the player opens: a built-in
    // resource file, or a file inside the folder of the file that names it.
    bool IsAcceptedExternalName(int32_t pathIndex, core::string_view name);
    void CloseStream(int32_t pathIndex);
    // After a failed open: logs the file's location and why it could not be read (unless
    // the file logged that itself) and closes the stream.
    void CloseFailedStream(int32_t pathIndex);
    // After a successful open.
    void ForgetOpenFailure(int32_t pathIndex) { m_ReportedOpenFailures.erase(m_Streams[pathIndex].location); }
    core::string ResolveLocation(core::string_view path) const;
    void AddExternalStream(core::string_view path);
    void RemoveExternalStream(core::string_view path);

    // Reads the object with the active-file stack around the read.
    Object* ReadObjectFromFile(int32_t pathIndex, SerializedFile& file, int32_t localID, int32_t instanceID,
                               ObjectCreationMode mode, bool persistent, Object* into);
    enum class ThreadLoadedState
    {
        kNone,    // no record: the object was not read on the loading thread
        kReading, // its read has not finished
        kTaken,   // the finished record was taken out and its object (if any) entered in the map
    };
    // Main thread: takes instanceID's finished thread-loaded record, if there is one.
    ThreadLoadedState TakeThreadLoadedObject(int32_t instanceID, Object*& object);
    // The integration mutex is held by the callers of these.
    ThreadLoadedList::iterator AppendThreadLoadedRecordLocked(int32_t instanceID);
    // Main thread: makes room in the instance-ID map for the announced objects.
    void ReserveAnnouncedObjectsLocked();
    void RemoveThreadLoadedRecordLocked(ThreadLoadedList::iterator record);
    // Wakes AllowIntegrationAndWait when integration is allowed and no record is left.
    void SignalIfDrainedLocked();
    // Stores the read's result and marks the record finished.
    void FinishThreadLoadedRecord(int32_t instanceID, Object* object);
    // Reads one object into a new record on the loading thread.
    void ThreadLoadObject(int32_t pathIndex, SerializedFile& file, int32_t localID, int32_t instanceID,
                          bool persistent, LoadProgress* progress);
    // Loading thread: tells the main thread that count objects will be read for integration.
    void AnnounceThreadLoadedObjects(int32_t count);
    void ClearLoadedDuringBatch();
    void SkipLoadedInstanceIDs(dynamic_array<int32_t>& instanceIDs);
    // Main thread: makes a thread-loaded object live.
    static void IntegrateObject(Object& object);

    // Guarded by the manager mutex.
    core::vector<StreamEntry, kMemSerialization> m_Streams;
    core::vector<NameSpace, kMemSerialization> m_GlobalToLocalNameSpace;
    core::vector<NameSpace, kMemSerialization> m_LocalToGlobalNameSpace;
    std::unique_ptr<Remapper, LabelledDeleter<Remapper>> m_Remapper;
    core::vector<PathRemap, kMemSerialization> m_PathRemaps;
    // The open failure last logged per location, until the location opens: a file that
    // keeps failing the same way is reported once, however often and under whichever of
    // its path names it is asked for.
    core::map<core::string, core::string, kMemSerialization> m_ReportedOpenFailures;
    int32_t m_CacheBlockCount;
    std::deque<int32_t, stl_allocator<int32_t, kMemSerialization>> m_ActiveFiles;

    // Guarded by m_ExternalStreamMutex.
    core::set<core::string, kMemSerialization> m_ExternalStreams;

    Mutex m_Mutex;
    Mutex m_IntegrationMutex;
    Mutex m_ExternalStreamMutex;

    // Signalled, under the integration mutex, when a record is taken and none is left while
    // integration is allowed: AllowIntegrationAndWait waits on it.
    Semaphore m_IntegrationDrained;

    // Guarded by the integration mutex.
    bool m_IntegrationAllowed = false;
    BlockAllocator m_ThreadLoadedPool;
    BlockAllocator m_ThreadLoadedIndexPool;
    ThreadLoadedList m_ThreadLoadedObjects;
    ThreadLoadedIndex m_ThreadLoadedIndex;
    core::set<int32_t, kMemSerialization> m_LoadedDuringBatch;
    // Objects the loading thread has announced (a batch's count when it starts, one for each
    // reference it reads) for which the main thread has not yet made room in the
    // instance-ID map. The room is made by the first integration call that sees them,
    // usually while the batch is still being read, so that the map's growth, one pass over
    // the whole map, never falls inside a budgeted call that is integrating objects.
    size_t m_UnreservedObjectCount = 0;
};

class PathNamePersistentManager : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int32_t cacheBlockCount = 2);
    ~PathNamePersistentManager() override;

    int32_t InsertPathName(const ExternalFileRef& external, bool create) override;
    int32_t InsertPathNameString(core::string_view path, bool create) override;
    std::string PathIndexToPathName(int32_t pathIndex) const override;
    core::string PathIndexToPathNameCopy(int32_t pathIndex) const override;

private:
    // Lower-case path to path index; the paths in the spelling first inserted.
    core::map<core::string, int32_t, kMemSerialization> m_PathIndexes;
    core::vector<core::string, kMemSerialization> m_Paths;
};

// Engine start without graphics makes the one manager; its destruction clears the global.
void CreatePathNamePersistentManager();
PersistentManager& GetPersistentManager();
PersistentManager* GetPersistentManagerPtr();
void DestroyPersistentManager();
