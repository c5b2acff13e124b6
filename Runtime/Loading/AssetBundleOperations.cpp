/*
 * Turns an asset name into the range of objects it needs and loads that range, queued or at once,
 * and takes an open bundle apart again. Both preload calls choose the asset through the same
 * helper and leave an asset that is already live alone. Unloading depends on its order: the
 * loading thread is idle first, the file names are copied, objects are destroyed or detached, the
 * bundle is deleted, and only then are its files closed and its archive let go.
 */
#include "Runtime/Loading/AssetBundleOperations.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/PreloadOperations.h"
#include "Runtime/Serialize/FileStream.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Serialize/WebStream.h"

namespace
{
// The asset a preload is for: the name's first entry, or the main asset without a name.
bool SelectPreloadAsset(const AssetBundle& bundle, core::string_view name, AssetInfo& info)
{
    if (name.empty())
    {
        info = bundle.m_MainAsset;
        return true;
    }
    const AssetBundle::Range range = bundle.GetPathRange(name);
    if (range.first == range.second)
        return false;
    info = range.first->second;
    return true;
}

// True when the bundle's web stream keeps its archive in memory, compressed or not.
// UnloadAssetBundle then takes the file names from the archive's entries; otherwise, as for a
// bundle with no stream, it uses the bundle's file list.
bool HasMemoryArchive(const AssetBundle& bundle)
{
    const WebStream* stream = bundle.GetWebStream();
    const FileStream* archive = stream != nullptr ? stream->GetArchiveStream() : nullptr;
    return archive != nullptr && (archive->GetKind() == kFileStreamCompressedMemory ||
                                  archive->GetKind() == kFileStreamUncompressedMemory);
}
} // namespace

PreloadManagerOperation* PreloadBundleAssetAsync(AssetBundle& bundle, core::string_view name)
{
    AssetInfo info;
    if (!SelectPreloadAsset(bundle, name, info) ||
        FindObjectInInstanceIDMap(info.asset.GetInstanceID()) != nullptr || info.preloadSize == 0)
        return CreateCompletedOperation();
    // The range comes from the bundle's file: only entries inside the table are taken.
    const int64_t begin = std::max<int64_t>(info.preloadIndex, 0);
    // The sum is made in 64 bits so that a large index plus size cannot wrap. With index 2, size 5
    // and a table of 4 entries, entries 2 and 3 are taken; a negative size puts the end before the
    // begin and takes none.
    const int64_t end = std::min<int64_t>(int64_t(info.preloadIndex) + info.preloadSize,
                                          int64_t(bundle.m_PreloadTable.size()));
    dynamic_array<int32_t> preloadIDs(kMemDynamicArray);
    for (int64_t i = begin; i < end; ++i)
        preloadIDs.push_back(bundle.m_PreloadTable[static_cast<size_t>(i)].GetInstanceID());
    return PreloadLevelOperation::CreatePreload(std::move(preloadIDs), kPreloadBundleAsset);
}

void PreloadBundleAsset(AssetBundle& bundle, core::string_view name)
{
    AssetInfo info;
    if (SelectPreloadAsset(bundle, name, info) &&
        FindObjectInInstanceIDMap(info.asset.GetInstanceID()) == nullptr)
        bundle.PreloadRange(info.preloadIndex, info.preloadSize);
}

void UnloadObjectsOfPath(core::string_view path)
{
    PersistentManager& manager = GetPersistentManager();
    core::set<int32_t> instanceIDs;
    manager.GetLoadedInstanceIDsAtPath(path, instanceIDs);
    LockInstanceIDMap();
    for (int32_t instanceID : instanceIDs)
        DeleteObjectUnlocked(FindObjectInInstanceIDMap(instanceID));
    UnlockInstanceIDMap();
    // Runs after the deletions, since the manager had to supply the instance IDs first. The list
    // of removed IDs is not needed here.
    dynamic_array<int32_t> removed(kMemTempAlloc);
    manager.RemoveObjectsFromPath(path, removed);
}

void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    PreloadManager& preload = GetPreloadManager();
    preload.WaitForThreadIdle();

    // Copies: the bundle is deleted before its files are closed.
    core::vector<core::string> names;
    std::unique_ptr<AssetBundleFileList> fileList;
    WebStream* stream = bundle.GetWebStream();
    if (HasMemoryArchive(bundle))
    {
        FileStream& archive = *stream->GetArchiveStream();
        Mutex::AutoLock lock(archive.GetEntryMutex());
        for (const ArchiveFileEntry& entry : archive.GetEntries())
            names.push_back(entry.name);
    }
    else if (bundle.GetFileList() != nullptr)
    {
        // Ownership moves here so that the list outlives the bundle and is freed only after the
        // files are closed.
        fileList = bundle.TakeFileList();
        for (const AssetBundleFile& file : *fileList)
            names.push_back(file.name);
    }
    else
    {
        ErrorString("Resource file has already been unloaded.");
        // This early return has to give back the idle hold taken at the top, just as the normal
        // end does.
        preload.ReleaseThreadIdle();
        return;
    }

    // The bundle itself may be one of the objects destroyed below: what is needed of it is
    // read first, and its archive is held until the files reading from its blocks are
    // closed.
    const int32_t bundleID = bundle.GetInstanceID();
    if (stream != nullptr)
        stream->Retain();
    PersistentManager& manager = GetPersistentManager();
    for (const core::string& name : names)
    {
        if (unloadAllLoadedObjects)
        {
            UnloadObjectsOfPath(name);
        }
        else
        {
            dynamic_array<int32_t> removed(kMemTempAlloc);
            manager.RemoveObjectsFromPath(name, removed);
        }
    }
    // Deleted by ID and not through the reference, because UnloadObjectsOfPath may already have
    // destroyed the bundle.
    DeleteObjectWithInstanceID(bundleID);
    for (const core::string& name : names)
        manager.UnloadStream(name);
    fileList.reset();
    if (stream != nullptr)
        stream->Release();
    preload.ReleaseThreadIdle();
}
