#pragma once

// The download cache of asset bundles, under the Library folder's "VexelCache":
//   <root>/<cache name>/__info            the named cache's expiration time
//   <root>/<cache name>/<bundle key>/     one cached bundle: its files and its "__info"
//   <root>/Temp/<32 hex digits>/          a bundle being written; its "__lock" is held
//                                         (an exclusive flock) while the writer runs
// A bundle folder appears in its named cache only by a rename of its finished temporary
// folder, so a writer that dies midway leaves a stale temporary folder (removed at the next
// start) and never a half-written bundle.
//
// The current cache ("Shared" at start) scans its folders on a thread of its own to sum the
// occupied space and to drop expired bundles; its entries (folder, size, last use, oldest
// first) and the occupied space are guarded by its mutex, which the scan thread, the loading
// thread (cached loads, the download writers) and the main thread share. Every recursive
// delete here is of a path inside the cache root.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/AsyncOperation.h"

class AssetBundle;

constexpr int32_t kMaximumCacheExpirationDelay = 12960000;

// Seconds since 1970 as the cache sees them; tests put in a clock of their own (null puts
// back the system's). Any thread.
using CacheClockFunction = int64_t (*)();
void SetCacheClock(CacheClockFunction clock);
int64_t GetCacheTime();

class BundleCache
{
public:
    // Closed: no folder is scanned until Open.
    BundleCache(core::string name, uint64_t maximumAvailableDiskSpace);
    // Stops and joins the scan.
    ~BundleCache();
    BundleCache(const BundleCache&) = delete;
    BundleCache& operator=(const BundleCache&) = delete;

    // Reads the expiration time from the cache's "__info" (else now plus the delay), clears
    // the entries and starts the scan of the cache's folders.
    void Open();

    const core::string& GetName() const { return m_Name; }
    uint64_t GetSpaceOccupied();
    // The maximum less the occupied space, 0 when the maximum was lowered below it.
    uint64_t GetSpaceFree();
    uint64_t GetMaximumAvailableDiskSpace() const { return m_MaximumAvailableDiskSpace.load(); }
    void SetMaximumAvailableDiskSpace(uint64_t bytes) { m_MaximumAvailableDiskSpace.store(bytes); }
    int32_t GetExpirationDelay() const { return m_ExpirationDelay.load(); }
    // Above kMaximumCacheExpirationDelay: logged and clamped. Rewrites the cache's "__info".
    void SetExpirationDelay(int32_t seconds);
    int32_t GetExpirationTime() const { return m_ExpirationTime.load(); }
    // The scan is complete.
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    // Waits for the scan (tests, benchmarks).
    void WaitUntilReady();
    // Stops the scan and deletes the cache's folder; on success nothing is occupied.
    bool Clean();
    // Deletes least recently used bundles not in use until the free space covers the bytes.
    bool FreeSpace(uint64_t needed);

    // The folder's bundle "__info" time decides: an expired bundle is deleted, any other is
    // counted and listed.
    void AddEntry(const core::string& folder, uint64_t size);
    // The entry of the folder becomes the most recently used.
    void MarkEntryUsed(const core::string& folder, int64_t time);
    // The listed bundle folders, least recently used first.
    core::vector<core::string> GetEntryFolders();

private:
    struct Entry
    {
        core::string folder;
        uint64_t size = 0;
    };

    static int32_t ScanThread(void* userData);
    void Scan();
    void StopScan();
    void WriteCacheInfo();

    core::string m_Name;
    std::atomic<int32_t> m_ExpirationTime;
    std::atomic<uint64_t> m_MaximumAvailableDiskSpace;
    std::atomic<int32_t> m_ExpirationDelay{kMaximumCacheExpirationDelay};
    std::atomic<bool> m_Ready{true};
    Thread m_ScanThread;
    // Guards the entries and the occupied space.
    Mutex m_Mutex;
    uint64_t m_SpaceOccupied = 0;
    // By last use, oldest first; equal times keep their order of insertion.
    std::multimap<int64_t, Entry> m_Entries;
};

struct CacheIndexEntry
{
    core::string name;
    uint64_t usedBytes = 0;
    int32_t expirationTime = 0;
};

class CachingManager
{
public:
    // Opens "Shared" with the largest maximum and deletes the unlocked items of "Temp".
    CachingManager();

    BundleCache& GetCurrentCache() { return *m_CurrentCache; }
    // Opens the named cache as the current one; false for a name that is not exactly one
    // path component.
    bool OpenCache(core::string_view name, uint64_t maximumAvailableDiskSpace);
    bool GetEnabled() const { return m_Enabled.load(); }
    void SetEnabled(bool enabled) { m_Enabled.store(enabled); }

    // Both drop the cache index once they delete.
    bool CleanCache();
    // Exactly one path component; false for other names and when nothing was deleted.
    bool CleanNamedCache(core::string_view name);
    bool IsVersionCached(core::string_view url, int32_t version) const;
    // Stamps the bundle's "__info" with the time now; false when it is not cached.
    bool MarkAsUsed(core::string_view url, int32_t version);
    // The no-backup attribute on each file the bundle's "__info" lists.
    void SetNoBackupFlag(core::string_view url, int32_t version) const;
    void ResetNoBackupFlag(core::string_view url, int32_t version) const;
    // The named caches on disk ("Temp" left out, expired ones deleted), in folder order. Read
    // from disk at the first call and kept until a clean deletes a cache.
    const core::vector<CacheIndexEntry>& GetCacheIndex();

private:
    std::unique_ptr<BundleCache> m_CurrentCache;
    std::atomic<bool> m_Enabled{true};
    // Main thread (the scripts' calls).
    std::optional<core::vector<CacheIndexEntry>> m_CacheIndex;
};

// Made at first use.
CachingManager& GetCachingManager();
// Deletes the manager (its scan joined); the next GetCachingManager starts afresh, scanning
// the Library folder of that time. Tests.
void DestroyCachingManager();

// "<Library>/VexelCache", or "" without a Library folder.
core::string GetCacheRootPath();
// The relative path inside the cache root (made with its parents when asked), or "" without
// a root or for a path that would leave it.
core::string GetCachePath(core::string_view relativePath, bool create);
// The bundle folder of the key in the cache, or the cache's own folder for an empty key
// (made when asked); "" without a root.
core::string GetCacheFolderPath(const BundleCache& cache, core::string_view key, bool create);
// A fresh, empty folder in "Temp" named by 32 lowercase hex digits, or "".
core::string MakeTempCacheFolder();
// 40 lowercase hex digits of the SHA-1 of the URL's last path component (cut at '?'),
// with "@<version>" appended for a version other than 0.
core::string ComputeBundleCacheKey(core::string_view url, int32_t version);
// The bundle's folder in the named cache.
core::string GetBundleFolderPath(core::string_view cacheName, core::string_view key);
// Reads a bundle's "__info": a negative first line, the last use, the count and that many
// names, each a name a cached file may have (IsCacheableFileName). False when the file is
// missing or malformed; either output may be null.
bool ReadBundleInfo(core::string_view folder, int64_t* lastUse, core::vector<core::string>* names);
// The bytes written, 0 on failure.
size_t WriteBundleInfo(core::string_view folder, const core::vector<core::string>& names, int64_t lastUse);
// Deletes a file or folder inside the cache root; anything else is refused with an error.
bool DeleteCacheFolder(const core::string& path);
// The recursive sum of the lengths of the regular files under the path (links not followed).
uint64_t GetFolderSize(core::string_view path);
// Whether an archive's entry name may become a file of a bundle folder: relative, no ".."
// or empty component, no backslash or NUL, not "__info" or "__lock".
bool IsCacheableFileName(core::string_view name);

// The loading-thread operation that loads a cached bundle (see StartCachedLoad).
class AsyncCachedVexelWebStream : public PreloadManagerOperation
{
public:
    AsyncCachedVexelWebStream(core::string url, int32_t version, uint32_t expectedCRC);

    // Loading thread: finds, checks and registers the cached files.
    void Perform() override;
    // Integrates the loaded objects and hands the bundle over as an instance ID.
    void IntegrateMainThread() override;
    bool NeedsMainThreadIntegration() const override { return true; }
    bool GetAllowSceneActivation() const override { return true; }
    void SetAllowSceneActivation(bool) override {}

    // After done: the bundle's instance ID (0 for none), the error, and whether a file of the
    // bundle was already loaded from elsewhere or its files are no bundle's or name one of the
    // game's own (failures a new download cannot mend).
    int32_t GetBundleInstanceID() const { return m_BundleInstanceID; }
    AssetBundle* GetAssetBundle() const;
    const core::string& GetError() const { return m_Error; }
    bool HasFailed() const { return m_Failed; }

private:
    void LoadCachedBundle();

    int32_t m_BundleInstanceID = 0;
    AssetBundle* m_LoadedBundle = nullptr;
    core::string m_URL;
    core::string m_Error;
    int32_t m_Version;
    uint32_t m_ExpectedCRC;
    bool m_Failed = false;
    // Set on the loading thread when the files are registered, read at integration.
    bool m_Loaded = false;
    core::vector<core::string> m_Names;
};

// A new cached load, queued on the loading thread; the caller holds its one reference.
AsyncCachedVexelWebStream* StartCachedLoad(core::string_view url, int32_t version, uint32_t expectedCRC);

// Installs the download cache's archive streams into the web streams (the loading classes'
// installer calls it).
void InstallDiskCacheFileStreams();
