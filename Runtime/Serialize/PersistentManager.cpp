/*
 * Finds, opens and closes serialized files and turns instance IDs into live objects read from
 * them. InsertPathNameString gives each path an index, and that index selects the same slot in
 * m_Streams and in both name-space tables. m_Remapper ties an instance ID to a path index and a
 * local ID, while the name spaces translate the file IDs used inside one file. During a read the
 * top of m_ActiveFiles says which file those IDs belong to. m_Mutex covers the lookups, opens and
 * reads started by the loading methods.
 */
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <limits>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/AwakeFromLoadQueue.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Serialize/TransferNameConversions.h"

namespace
{
// Written on the main thread by construction and destruction only.
PersistentManager* g_PersistentManager = nullptr;

// Compared without regard to case. A match gives the file kTransferBuiltinResources when it is
// opened by its path or from memory, and lets a file in any folder name it as an external.
constexpr const char* kBuiltinResourcePaths[] = {
    "library/vexel default resources",
    "library/vexel_web_old",
    "library/vexel editor resources",
};

// The cheap length test comes first, so strings of different sizes are not lowered.
bool EqualsIgnoringCase(core::string_view a, core::string_view b)
{
    return a.size() == b.size() && ToLower(a) == ToLower(b);
}

// Must order names by the same lowered form that EqualsIgnoringCase compares, or the binary search
// in SetPathRemap would miss equal entries.
bool LessIgnoringCase(core::string_view a, core::string_view b)
{
    return ToLower(a) < ToLower(b);
}

// The lambdas capture nothing and fetch the manager at each call, which lets the table be a
// compile-time constant. They may therefore run only while g_PersistentManager is set.
constexpr PersistentManagerHooks MakeHooks()
{
    PersistentManagerHooks hooks;
    hooks.loadObject = [](int32_t instanceID) { return GetPersistentManager().LoadObject(instanceID); };
    hooks.loadObjectOnLoadingThread = [](int32_t instanceID)
    { return GetPersistentManager().LoadObjectOnLoadingThread(instanceID); };
    hooks.isObjectAvailable = [](int32_t instanceID)
    { return GetPersistentManager().IsObjectAvailable(instanceID); };
    hooks.detachObjectFromFile = [](int32_t instanceID, bool destroyInFile)
    { GetPersistentManager().DetachObjectFromFile(instanceID, destroyInFile); };
    hooks.instanceIDToLocalFileID = [](int32_t instanceID)
    { return GetPersistentManager().InstanceIDToLocalFileID(instanceID); };
    hooks.localFileIDToInstanceID = [](const FileIDAndPathID& reference)
    { return GetPersistentManager().LocalFileIDToInstanceID(reference.fileID, reference.pathID); };
    return hooks;
}

// The object model reads it in place while this manager exists.
constexpr PersistentManagerHooks kHooks = MakeHooks();
} // namespace

void LoadProgress::Step(float n)
{
    done = std::min(done + n, total);
    if (progress != nullptr)
        progress->store(total == 0.0f ? 1.0f : done * scale / total, std::memory_order_release);
}

// The two pools must exist before the list and the index whose allocators are built on them.
PersistentManager::PersistentManager(int32_t cacheBlockCount)
    : m_Remapper(VEXEL_NEW(Remapper, kMemSerialization)), m_CacheBlockCount(cacheBlockCount),
      m_ThreadLoadedPool(kPoolNodeBlockSize, kPoolNodeChunkSize, kMemPoolAlloc),
      m_ThreadLoadedIndexPool(kPoolNodeBlockSize, kPoolNodeChunkSize, kMemPoolAlloc),
      m_ThreadLoadedObjects(ThreadLoadedList::allocator_type(m_ThreadLoadedPool)),
      m_ThreadLoadedIndex(ThreadLoadedIndex::allocator_type(m_ThreadLoadedIndexPool))
{
    RegisterTypeNameConversions();
    // Set before the hooks are installed, because each hook dereferences this pointer.
    g_PersistentManager = this;
    HookSlot<PersistentManagerHooks>::Install(kHooks);
}

PersistentManager::~PersistentManager()
{
    // Removed first, so that the object model no longer calls in through the hooks while the
    // streams and the remapper are torn down.
    HookSlot<PersistentManagerHooks>::Remove(kHooks);
    {
        Mutex::AutoLock lock(m_Mutex);
        for (StreamEntry& entry : m_Streams)
        {
            // The file was opened with the group of these resource images, so it is released
            // before them.
            entry.file.reset();
            entry.resourceImages.reset();
        }
        m_Remapper.reset();
        ClearTransferNameConversions();
    }
    // Objects read but never integrated belong to no one else.
    for (ThreadLoadedObject& record : m_ThreadLoadedObjects)
        DestroyAndFreeObject(record.object);
    m_ThreadLoadedIndex.clear();
    m_ThreadLoadedObjects.clear();
    // A manager constructed later may have replaced the pointer, and that one stays registered.
    if (g_PersistentManager == this)
        g_PersistentManager = nullptr;
}

// The three arrays grow together and share the path index, so a new path must call this exactly
// once. Growth can move the entries: a StreamEntry reference must not be kept across a call that
// may insert a path.
void PersistentManager::AddStream()
{
    m_Streams.emplace_back();
    m_GlobalToLocalNameSpace.emplace_back();
    m_LocalToGlobalNameSpace.emplace_back();
}

// ---------------------------------------------------------------------------------------
// Paths and streams

core::string PersistentManager::ResolveLocation(core::string_view path) const
{
    // A remap wins over the path itself, and its location is returned as it was given, without
    // being made absolute.
    const auto remap =
        std::find_if(m_PathRemaps.begin(), m_PathRemaps.end(),
                     [&](const PathRemap& pair) { return EqualsIgnoringCase(pair.path, path); });
    if (remap != m_PathRemaps.end())
        return remap->location;
    return MakeAbsolutePath(path);
}

// Opens the file on first use and returns the same one until its stream is closed. Null means an
// index out of range, an unnamed path, no file at the location or a failed open; none of these is
// remembered, so the next call tries again. It takes no lock itself: the methods here that reach
// it hold m_Mutex.
SerializedFile* PersistentManager::GetSerializedFile(int32_t pathIndex)
{
    if (pathIndex < 0 || static_cast<size_t>(pathIndex) >= m_Streams.size())
        return nullptr;
    if (SerializedFile* open = m_Streams[pathIndex].file.get())
        return open;
    const std::string path = PathIndexToPathName(pathIndex);
    if (path.empty())
        return nullptr;
    const core::string location = ResolveLocation(path);
    if (!IsFileCreated(location))
        return nullptr;

    StreamEntry& entry = m_Streams[pathIndex];
    // Created before the file, since Open takes the group that these images provide.
    entry.resourceImages.reset(VEXEL_NEW(ResourceImageFiles, kMemSerialization, location));
    entry.file.reset(VEXEL_NEW(SerializedFile, kMemSerialization));
    entry.location = location;
    const TransferInstructionFlags options = IsBuiltinResourcePath(path)
                                                 ? TransferInstructionFlags(kTransferBuiltinResources)
                                                 : TransferInstructionFlags(0);
    if (!entry.file->Open(location, entry.resourceImages->GetGroup(), kSerializedFileBlockSize,
                          static_cast<size_t>(m_CacheBlockCount), options, 0))
    {
        CloseFailedStream(pathIndex);
        return nullptr;
    }
    ForgetOpenFailure(pathIndex);
    RegisterNameSpaces(pathIndex);
    // Looked up again by index because RegisterNameSpaces may have added streams, which can leave
    // entry dangling.
    return m_Streams[pathIndex].file.get();
}

SerializedFile* PersistentManager::GetSerializedFileAtPath(core::string_view path)
{
    // The path gets an index even if no file turns out to exist there.
    const int32_t pathIndex = InsertPathNameString(path, true);
    return pathIndex == -1 ? nullptr : GetSerializedFile(pathIndex);
}

bool PersistentManager::IsFileLoaded(core::string_view path)
{
    Mutex::AutoLock lock(m_Mutex);
    // Passing false keeps a mere question from adding the path to the table, and no file is opened
    // to answer it.
    const int32_t pathIndex = InsertPathNameString(path, false);
    return pathIndex != -1 && m_Streams[pathIndex].file != nullptr;
}

// Opens a file at a location chosen by the caller, with an empty resource image group, where
// GetSerializedFile derives the location from the path. The slot must not hold a file still in
// use, because the reset below would destroy it. On failure the slot is left closed.
bool PersistentManager::OpenStream(int32_t pathIndex, core::string_view location,
                                   TransferInstructionFlags options, uint32_t baseOffset, size_t byteLength,
                                   bool explicitLocation)
{
    StreamEntry& entry = m_Streams[pathIndex];
    entry.file.reset(VEXEL_NEW(SerializedFile, kMemSerialization));
    // Set before Open, because CloseFailedStream uses it in its message and as the key of the
    // reported failures.
    entry.location = location;
    if (!entry.file->Open(location, ResourceImageGroup(), kSerializedFileBlockSize,
                          static_cast<size_t>(m_CacheBlockCount), options, baseOffset, byteLength))
    {
        CloseFailedStream(pathIndex);
        return false;
    }
    // The mark makes UnloadNonDirtyStreams keep this file open.
    entry.file->SetExplicitLocation(explicitLocation);
    ForgetOpenFailure(pathIndex);
    RegisterNameSpaces(pathIndex);
    return true;
}

bool PersistentManager::LoadExternalFile(core::string_view path, core::string_view location,
                                         TransferInstructionFlags options, uint32_t byteOffset,
                                         size_t byteLength)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t pathIndex = InsertPathNameString(path, true);
    // An open file is never replaced here: the call is refused and the existing stream stays as it
    // is. LoadCachedFile handles the same case by closing the old file.
    if (pathIndex == -1 || m_Streams[pathIndex].file != nullptr || !IsFileCreated(location))
        return false;
    if (!OpenStream(pathIndex, location, options, byteOffset, byteLength, true))
        return false;
    AddExternalStream(path);
    return true;
}

bool PersistentManager::LoadCachedFile(core::string_view path, core::string_view location)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t pathIndex = InsertPathNameString(path, true);
    if (pathIndex == -1)
        return false;
    if (m_Streams[pathIndex].file != nullptr)
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        // The old file is closed, so that its name spaces do not outlive it.
        CloseStream(pathIndex);
    }
    // The existence test runs first, so a missing file returns false without an attempt to open
    // it. By now an earlier file under this path is closed, so the failure branch also takes the
    // path off the external list.
    if (!IsFileCreated(location) ||
        !OpenStream(pathIndex, location, kTransferPlayerData, 0, kSerializedFileToTheEnd, true))
    {
        RemoveExternalStream(path);
        return false;
    }
    AddExternalStream(path);
    return true;
}

// Opens a file whose bytes already lie in memory blocks. A path that has an open file is refused,
// as are a null block table and an end before the start; an empty range passes this test and is
// left to OpenFromMemory.
bool PersistentManager::LoadMemoryBlockStream(core::string_view path, const uint8_t* const* blocks,
                                              uint32_t fileStart, uint32_t fileEnd)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t pathIndex = InsertPathNameString(path, true);
    if (pathIndex == -1 || blocks == nullptr || fileEnd < fileStart)
        return false;
    StreamEntry& entry = m_Streams[pathIndex];
    if (entry.file != nullptr)
        return false;
    TransferInstructionFlags options = kTransferPlayerData;
    if (IsBuiltinResourcePath(path))
        options |= kTransferBuiltinResources;
    entry.file.reset(VEXEL_NEW(SerializedFile, kMemSerialization));
    // No file is read from this location, but error messages and the folder test in
    // IsAcceptedExternalName still need one.
    entry.location = ResolveLocation(path);
    // The end is passed before the start, the reverse of this method's own parameters.
    if (!entry.file->OpenFromMemory(blocks, fileEnd, fileStart, options))
    {
        CloseFailedStream(pathIndex);
        return false;
    }
    ForgetOpenFailure(pathIndex);
    RegisterNameSpaces(pathIndex);
    AddExternalStream(path);
    return true;
}

// Logs a failed open once for each location and reason. GetSerializedFile retries on every call,
// so without this memory a broken file would fill the log; a different reason at the same location
// is logged again.
void PersistentManager::CloseFailedStream(int32_t pathIndex)
{
    StreamEntry& entry = m_Streams[pathIndex];
    if (entry.file != nullptr && !entry.file->GetOpenFailure().empty())
    {
        const core::string message = Format("Failed to read file '%s' because %s.", entry.location.c_str(),
                                            entry.file->GetOpenFailure().c_str());
        // A location not seen before gets an empty string here, which differs from any message, so
        // the first failure is logged.
        core::string& reported = m_ReportedOpenFailures[entry.location];
        if (message != reported)
        {
            ErrorString(message);
            reported = message;
        }
    }
    // Comes last, as it destroys the file and clears the location from which the message was
    // built.
    CloseStream(pathIndex);
}

// Empties the slot but keeps the path, its index and highestPathID. Instance IDs in the remapper
// and the name spaces of other files refer to that index, so they still hold when the file is
// opened again.
void PersistentManager::CloseStream(int32_t pathIndex)
{
    StreamEntry& entry = m_Streams[pathIndex];
    entry.file.reset();
    entry.resourceImages.reset();
    entry.location.clear();
    m_GlobalToLocalNameSpace[pathIndex].clear();
    m_LocalToGlobalNameSpace[pathIndex].clear();
}

void PersistentManager::UnloadStream(core::string_view path)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t pathIndex = InsertPathNameString(path, false);
    // An unknown path or a stream that is not open is ignored, and the external list is left
    // alone.
    if (pathIndex == -1 || m_Streams[pathIndex].file == nullptr)
        return;
    CloseStream(pathIndex);
    RemoveExternalStream(path);
}

void PersistentManager::AddExternalStream(core::string_view path)
{
    // This lock is taken while m_Mutex is already held by the load methods. Code holding it must
    // not go on to take m_Mutex, or the two orders could deadlock.
    Mutex::AutoLock lock(m_ExternalStreamMutex);
    m_ExternalStreams.insert(core::string(path));
}

void PersistentManager::RemoveExternalStream(core::string_view path)
{
    Mutex::AutoLock lock(m_ExternalStreamMutex);
    m_ExternalStreams.erase(core::string(path));
}

bool PersistentManager::IsStreamLoadedExternally(core::string_view path)
{
    // Has a mutex of its own, so the question need not wait for a load that is holding m_Mutex.
    Mutex::AutoLock lock(m_ExternalStreamMutex);
    return m_ExternalStreams.count(core::string(path)) != 0;
}

// Closes the files that GetSerializedFile can open again from their path, which happens on the
// next access. Nothing has to be read from the remapper, since path indexes survive the close.
void PersistentManager::UnloadNonDirtyStreams()
{
    Mutex::AutoLock lock(m_Mutex);
    int32_t closed = 0;
    int32_t stillLoaded = 0;
    for (size_t pathIndex = 0; pathIndex < m_Streams.size(); ++pathIndex)
    {
        const SerializedFile* file = m_Streams[pathIndex].file.get();
        if (file == nullptr)
            continue;
        // Memory blocks and explicit locations were supplied by a caller and cannot be found again
        // from the path, so these files stay open.
        if (file->IsMemoryBacked() || file->HasExplicitLocation())
        {
            ++stillLoaded;
            continue;
        }
        CloseStream(static_cast<int32_t>(pathIndex));
        ++closed;
    }
    LogPrintf("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized "
              "files: %d)\n",
              closed, stillLoaded, 0);
}

int32_t PersistentManager::GetLoadedStreamCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return static_cast<int32_t>(std::count_if(
        m_Streams.begin(), m_Streams.end(), [](const StreamEntry& entry) { return entry.file != nullptr; }));
}

void PersistentManager::SetPathRemap(core::string_view path, core::string_view location)
{
    Mutex::AutoLock lock(m_Mutex);
    // The list is kept sorted, so this is either the entry itself or the place to insert it. With
    // a and c listed, b lands on c: it is not listed and would go in before c.
    const auto position = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), path,
                                           [](const PathRemap& pair, core::string_view key)
                                           { return LessIgnoringCase(pair.path, key); });
    const bool listed = position != m_PathRemaps.end() && EqualsIgnoringCase(position->path, path);
    // An empty location is a request to remove the remap; for an unlisted path it does nothing.
    if (location.empty())
    {
        if (listed)
            m_PathRemaps.erase(position);
        return;
    }
    if (!listed)
        m_PathRemaps.insert(position, PathRemap{core::string(path), core::string(location)});
}

bool PersistentManager::IsBuiltinResourcePath(core::string_view path)
{
    return std::any_of(std::begin(kBuiltinResourcePaths), std::end(kBuiltinResourcePaths),
                       [&](const char* builtin) { return EqualsIgnoringCase(path, builtin); });
}

bool PersistentManager::IsAcceptedExternalName(int32_t pathIndex, core::string_view name)
{
    // The player's data folder, a bundle's cache folder and a download all come from
    // outside: a name may not lead out of the folder of the file that names it. A name
    // whose file is open is where it was opened (another file of the same bundle); any
    // other name is where the path table would open it.
    if (IsBuiltinResourcePath(name))
        return true;
    // Looked up without creating, so a name that is then refused leaves no entry in the path
    // table.
    const int32_t named = InsertPathNameString(name, false);
    const core::string location =
        named != -1 && m_Streams[named].file != nullptr ? m_Streams[named].location : ResolveLocation(name);
    // The folder is that of the place the naming file was opened from, which can differ from its
    // path name after a remap or an explicit location.
    return IsPathInsideFolder(location, DeleteLastPathNameComponent(m_Streams[pathIndex].location));
}

void PersistentManager::RegisterNameSpaces(int32_t pathIndex)
{
    // Inserting externals may add streams: the file is held by pointer, the entries are
    // found again by index.
    SerializedFile* file = m_Streams[pathIndex].file.get();
    // Only ever raised, so closing and reopening a file does not lower the mark.
    m_Streams[pathIndex].highestPathID =
        std::max(m_Streams[pathIndex].highestPathID, file->GetHighestPathID());
    const auto& externals = file->GetExternals();
    for (size_t i = 0; i < externals.size(); ++i)
    {
        const ExternalFileRef& external = externals[i];
        if (!IsAcceptedExternalName(pathIndex, external.path))
        {
            ErrorString(Format("The file '%s' refers to the external file '%s', which lies outside its "
                               "folder; its references are ignored.",
                               PathIndexToPathName(pathIndex).c_str(), external.path.c_str()));
            // The skipped external still uses up its number. If the first external is refused and
            // the second has path index 7, file ID 2 maps to 7 and file ID 1 has no entry, so
            // references through it resolve to 0.
            continue;
        }
        const int32_t globalIndex = InsertPathName(external, true);
        if (globalIndex == -1)
            continue;
        // File IDs count the externals from 1, because 0 stands for the file itself.
        const int32_t localFileID = static_cast<int32_t>(i) + 1;
        m_GlobalToLocalNameSpace[pathIndex][globalIndex] = localFileID;
        m_LocalToGlobalNameSpace[pathIndex][localFileID] = globalIndex;
    }
    // Written after the loop, so that a file listing itself as an external still translates its
    // own index to 0.
    m_GlobalToLocalNameSpace[pathIndex][pathIndex] = 0;
    m_LocalToGlobalNameSpace[pathIndex][0] = pathIndex;
}

// ---------------------------------------------------------------------------------------
// Instance IDs and references

int32_t PersistentManager::PathAndLocalIDToInstanceID(core::string_view path, int32_t localID)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t pathIndex = InsertPathNameString(path, true);
    // Neither opens the file nor checks that it contains localID.
    return m_Remapper->FileAndLocalIDToInstanceID({pathIndex, localID});
}

// Opens the file if needed, but reads only the class ID and creates no object. A missing file and
// a missing object both give -1.
int32_t PersistentManager::GetClassIDFromPathAndLocalID(core::string_view path, int32_t localID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedFile* file = GetSerializedFileAtPath(path);
    if (file == nullptr || !file->IsAvailable(localID))
        return -1;
    return file->GetClassID(localID);
}

// Translates a reference found inside the file now being read. With file ID 2 mapped to path index
// 7, the pair (2, 15) becomes the instance ID for object 15 of path 7. Path ID 0, a file ID
// without an entry, or a call while no file is active gives 0, the null reference.
int32_t PersistentManager::LocalFileIDToInstanceID(int32_t fileID, int32_t pathID)
{
    if (pathID == 0 || m_ActiveFiles.empty())
        return 0;
    const int32_t activeFile = m_ActiveFiles.back();
    int32_t pathIndex = activeFile;
    if (fileID != 0)
    {
        const NameSpace& localToGlobal = m_LocalToGlobalNameSpace[activeFile];
        const auto found = localToGlobal.find(fileID);
        if (found == localToGlobal.end())
            return 0;
        pathIndex = found->second;
    }
    return m_Remapper->FileAndLocalIDToInstanceID({pathIndex, pathID});
}

// The reverse of LocalFileIDToInstanceID, relative to the same active file. An ID of 0 or one the
// remapper does not know becomes a default reference.
FileIDAndPathID PersistentManager::InstanceIDToLocalFileID(int32_t instanceID)
{
    SerializedObjectIdentifier identifier;
    if (instanceID == 0 || !m_Remapper->InstanceIDToFileAndLocalID(instanceID, identifier) ||
        m_ActiveFiles.empty())
        return FileIDAndPathID{};
    const int32_t activeFile = m_ActiveFiles.back();
    NameSpace& globalToLocal = m_GlobalToLocalNameSpace[activeFile];
    const auto found = globalToLocal.find(identifier.serializedFileIndex);
    if (found != globalToLocal.end())
        return FileIDAndPathID{found->second, identifier.localIdentifierInFile};

    // The active file does not list the target yet, so it is appended as an external and entered
    // in both name spaces.
    SerializedFile* file = m_Streams[activeFile].file.get();
    if (file == nullptr)
        return FileIDAndPathID{};
    ExternalFileRef external;
    external.path = PathIndexToPathNameCopy(identifier.serializedFileIndex);
    file->AddExternal(external);
    // The count after appending is the new file ID, in line with the numbering in
    // RegisterNameSpaces: a file with 2 externals gives the new one ID 3.
    const int32_t localFileID = static_cast<int32_t>(file->GetExternals().size());
    globalToLocal[identifier.serializedFileIndex] = localFileID;
    m_LocalToGlobalNameSpace[activeFile][localFileID] = identifier.serializedFileIndex;
    return FileIDAndPathID{localFileID, identifier.localIdentifierInFile};
}

void PersistentManager::DetachObjectFromFile(int32_t instanceID, bool destroyInFile)
{
    Object* object = FindObjectInInstanceIDMapLocked(instanceID);
    // A live object that is not persistent has nothing to detach. An ID without a live object goes
    // on, since the remapper may still know it.
    if (object != nullptr && !object->IsPersistent())
        return;
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (destroyInFile && m_Remapper->InstanceIDToFileAndLocalID(instanceID, identifier))
    {
        if (SerializedFile* file = GetSerializedFile(identifier.serializedFileIndex))
            file->DestroyObject(identifier.localIdentifierInFile);
    }
    // Must follow the deletion in the file, which needs this mapping to find the object.
    m_Remapper->RemoveInstanceID(instanceID);
    if (object != nullptr)
        object->SetIsPersistent(false);
}

bool PersistentManager::RemoveObjectsFromPath(core::string_view path, dynamic_array<int32_t>& instanceIDs)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t pathIndex = InsertPathNameString(path, false);
    if (pathIndex == -1)
        return false;
    // Only the remapper's entries go; the stream is not closed and no object is destroyed here.
    // False is returned just for a path that was never inserted.
    m_Remapper->RemoveCompleteFile(pathIndex, instanceIDs);
    return true;
}

void PersistentManager::GetLoadedInstanceIDsAtPath(core::string_view path, core::set<int32_t>& instanceIDs)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t pathIndex = InsertPathNameString(path, false);
    if (pathIndex != -1)
        m_Remapper->GetLoadedInstanceIDsOfFile(pathIndex, instanceIDs);
}

// Tells whether a load could succeed without creating the object, though it may open the file to
// find out.
bool PersistentManager::IsObjectAvailable(int32_t instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    {
        // Taken inside m_Mutex; other code that needs both has to use the same order. Objects
        // already read on the loading thread, or loaded during the batch, count as available
        // without a look at the file.
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        if (m_ThreadLoadedIndex.count(instanceID) != 0 || m_LoadedDuringBatch.count(instanceID) != 0)
            return true;
    }
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToFileAndLocalID(instanceID, identifier))
        return false;
    SerializedFile* file = GetSerializedFile(identifier.serializedFileIndex);
    if (file == nullptr || !file->IsAvailable(identifier.localIdentifierInFile))
        return false;
    const ClassRecord* record = FindClassRecord(file->GetClassID(identifier.localIdentifierInFile));
    // The file can hold an object whose class cannot be created here: the class must be
    // registered, have a factory and not be abstract.
    return record != nullptr && record->factory != nullptr && !record->isAbstract;
}

void PersistentManager::RaiseInstanceIDFloors()
{
    Mutex::AutoLock lock(m_Mutex);
    // The mark is only raised: 8200 becomes 10000, while 25000 stays as it is.
    if (m_Remapper->GetHighestInstanceID() < 10000)
        m_Remapper->SetHighestInstanceID(10000);
    ReserveLowInstanceIDs();
}

// ---------------------------------------------------------------------------------------
// Loading on the main thread (the loading thread's reads and their hand-over are in
// PersistentManagerThreadedLoad.cpp)

Object* PersistentManager::ReadObjectFromFile(int32_t pathIndex, SerializedFile& file, int32_t localID,
                                              int32_t instanceID, ObjectCreationMode mode, bool persistent,
                                              Object* into)
{
    // References inside the object are relative to its file, so that file must be on top during
    // the read. A stack lets a nested read put its own file on top and then restore the outer one.
    m_ActiveFiles.push_back(pathIndex);
    file.ReadObject(localID, instanceID, mode, persistent, into);
    m_ActiveFiles.pop_back();
    return into;
}

void PersistentManager::IntegrateObject(Object& object)
{
    // Repairs run on the main thread, after the read and before the object wakes.
    object.CheckConsistency();
    object.PostLoad(kPostLoadFromQueue);
}

// Returns the object for an ID, preferring one the loading thread has already read. Otherwise it
// follows the remapper to the file and reads it there. Null means the ID has no file, the file
// cannot be opened or the read gave nothing.
Object* PersistentManager::LoadObject(int32_t instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    Object* object = nullptr;
    switch (TakeThreadLoadedObject(instanceID, object))
    {
    case ThreadLoadedState::kReading:
        // A read of our own would make a second live object under the same instance ID.
        ErrorString(
            "Internal thread activation error. Activating object that has not been fully thread loaded.");
        return nullptr;
    case ThreadLoadedState::kTaken:
        if (object != nullptr)
        {
            IntegrateObject(*object);
            return object;
        }
        // A taken record without an object leads to an ordinary read from the file, just like
        // kNone.
        break;
    case ThreadLoadedState::kNone:
        break;
    }

    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToFileAndLocalID(instanceID, identifier))
        return nullptr;
    SerializedFile* file = GetSerializedFile(identifier.serializedFileIndex);
    if (file == nullptr)
        return nullptr;
    object = ReadObjectFromFile(identifier.serializedFileIndex, *file, identifier.localIdentifierInFile,
                                instanceID, kCreateObjectDefault, true, nullptr);
    if (object != nullptr)
    {
        // Same order as in IntegrateObject: repair first, then wake, so PostLoad sees consistent
        // data.
        object->CheckConsistency();
        object->PostLoad(kPostLoadLoadedOnDemand);
    }
    return object;
}

// Reads the stored state over the live object, which keeps its address and instance ID, so
// pointers to it stay valid. False means that the object has no file or that the file cannot be
// opened; the object is then unchanged.
bool PersistentManager::ReloadFromDisk(Object& object)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToFileAndLocalID(object.GetInstanceID(), identifier))
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = GetSerializedFile(identifier.serializedFileIndex);
    if (file == nullptr)
    {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    ReadObjectFromFile(identifier.serializedFileIndex, *file, identifier.localIdentifierInFile,
                       object.GetInstanceID(), kCreateObjectDefault, true, &object);
    object.CheckConsistency();
    object.PostLoad(kPostLoadLoadedOnDemand);
    return true;
}

// ---------------------------------------------------------------------------------------
// PathNamePersistentManager

PathNamePersistentManager::PathNamePersistentManager(int32_t cacheBlockCount)
    : PersistentManager(cacheBlockCount)
{
}

PathNamePersistentManager::~PathNamePersistentManager() = default;

int32_t PathNamePersistentManager::InsertPathName(const ExternalFileRef& external, bool create)
{
    // Only the path of the external decides; its other fields play no part in the lookup.
    return InsertPathNameString(external.path, create);
}

// Finds a path regardless of case and, with create, gives an unknown one the next index. After
// "Data/Level0" has been inserted, "data/level0" returns the same index. Indexes are not reused,
// as the remapper and the name spaces store them.
int32_t PathNamePersistentManager::InsertPathNameString(core::string_view path, bool create)
{
    core::string lower = ToLower(path);
    const auto found = m_PathIndexes.find(lower);
    if (found != m_PathIndexes.end())
        return found->second;
    if (!create)
        return -1;
    const int32_t pathIndex = static_cast<int32_t>(m_Paths.size());
    // Stored as first spelled; only the lookup key is lowered.
    m_Paths.emplace_back(path);
    m_PathIndexes.emplace(std::move(lower), pathIndex);
    // Keeps m_Streams as long as m_Paths, so the returned index is valid in both.
    AddStream();
    return pathIndex;
}

std::string PathNamePersistentManager::PathIndexToPathName(int32_t pathIndex) const
{
    // An index out of range gives an empty name, which GetSerializedFile takes as having no file.
    if (pathIndex < 0 || static_cast<size_t>(pathIndex) >= m_Paths.size())
        return std::string();
    return std::string(m_Paths[pathIndex].data(), m_Paths[pathIndex].size());
}

core::string PathNamePersistentManager::PathIndexToPathNameCopy(int32_t pathIndex) const
{
    if (pathIndex < 0 || static_cast<size_t>(pathIndex) >= m_Paths.size())
        return core::string();
    return m_Paths[pathIndex];
}

// ---------------------------------------------------------------------------------------

void CreatePathNamePersistentManager()
{
    // The result is not kept here because the base constructor stores it in g_PersistentManager.
    // The 2 is the cache block count passed to every file it opens.
    VEXEL_NEW(PathNamePersistentManager, kMemSerialization, 2);
}

PersistentManager& GetPersistentManager()
{
    // Dereferences without a test, so the manager must exist; GetPersistentManagerPtr is the form
    // for callers that may run without one.
    return *g_PersistentManager;
}

PersistentManager* GetPersistentManagerPtr()
{
    return g_PersistentManager;
}

void DestroyPersistentManager()
{
    // The destructor resets the global pointer, so a second call does nothing.
    if (g_PersistentManager != nullptr)
        VEXEL_DELETE(g_PersistentManager, kMemSerialization);
}
