/*
 * Keeps downloaded asset bundles on disk and loads them back. Each bundle has a folder named by a
 * key made from its URL and version, inside a named cache's folder under one root, and an "__info"
 * file there lists its files and last use. Opening a cache starts a thread that measures these
 * folders and fills a list ordered by last use, from which space is freed oldest first. A cached
 * load checks and registers the files in Perform, then hands over the bundle in
 * IntegrateMainThread. Folder deletions all pass through DeleteCacheFolder, which refuses paths
 * outside the root.
 */
#include "Runtime/Loading/CachingManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/URL.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Platform/SystemServices.h"
#include "Runtime/Serialize/CRC32.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"

namespace
{
constexpr const char* kSharedCacheName = "Shared";
// Shares the root with the named caches, so OpenCache refuses the name and ReadCacheIndex passes
// over the folder.
constexpr const char* kTempFolderName = "Temp";
// Used at two levels with different contents: in a cache's folder it holds the expiration time,
// format and oldest use; in a bundle's folder a negative number, the last use, and the count and
// names of the files.
constexpr const char* kInfoFileName = "__info";
// While this file is in use, CleanTempFolder leaves the folder that holds it alone.
constexpr const char* kLockFileName = "__lock";
constexpr size_t kCRCReadSize = 65536;

// Atomic because the scan thread reads the time as well. Null means the system clock.
std::atomic<CacheClockFunction> g_Clock{nullptr};

// Takes the descriptor of an open directory (and closes it).
uint64_t DirectorySize(int directoryDescriptor);

// The named cache's folder inside the root, or "" for a name that is not one path component.
core::string NamedCachePath(core::string_view name)
{
    const core::string root = GetCacheRootPath();
    if (root.empty() || !IsSinglePathComponent(name))
        return "";
    return AppendPathName(root, name);
}

// The first line of a named cache's "__info": its expiration time. False, leaving the time
// as it was, without the file or when it is incomplete: the format number (above 0) and the
// oldest entry's last use must follow, since a file cut short may hold a cut first line.
bool ReadCacheExpiration(const core::string& folder, int32_t* expiration)
{
    std::ifstream file(std::string(AppendPathName(folder, kInfoFileName)));
    // Written as the 32-bit time sign-extended to an unsigned 64-bit number: read it the same
    // way and keep the low 32 bits.
    unsigned long long value = 0;
    long long format = 0;
    unsigned long long oldestUse = 0;
    if (!(file >> value >> format >> oldestUse) || format <= 0)
        return false;
    *expiration = static_cast<int32_t>(static_cast<uint32_t>(value));
    return true;
}

// "%llu\n%d\n%llu\n": the expiration time, the format 1 and the oldest entry's last use.
void WriteCacheInfoFile(const core::string& folder, int32_t expiration, int64_t oldestUse)
{
    // The file is written only into an existing folder; a cache that has stored nothing yet gets
    // no folder from this.
    if (folder.empty() || !IsDirectoryCreated(folder))
        return;
    // A time of -1 is written as 18446744073709551615; ReadCacheExpiration keeps the low 32 bits
    // and gets -1 back.
    const core::string text =
        Format("%llu\n%d\n%llu\n", static_cast<unsigned long long>(static_cast<int64_t>(expiration)), 1,
               static_cast<unsigned long long>(oldestUse));
    WriteBytesToFile(text.data(), text.size(), AppendPathName(folder, kInfoFileName), kFileOptionSilent);
}

// The bundle's listed files as full paths; empty when it is not cached.
core::vector<core::string> CachedFiles(core::string_view url, int32_t version)
{
    const core::string folder =
        GetCacheFolderPath(GetCachingManager().GetCurrentCache(), ComputeBundleCacheKey(url, version), false);
    core::vector<core::string> names;
    core::vector<core::string> paths;
    if (folder.empty() || !ReadBundleInfo(folder, nullptr, &names))
        return paths;
    for (const core::string& name : names)
        paths.push_back(AppendPathName(folder, name));
    return paths;
}

// Whether the path lies strictly inside the cache root (made of names, no "..").
bool IsInsideCacheRoot(const core::string& path)
{
    const core::string root = GetCacheRootPath();
    // The character after the root has to be a slash, or a sibling such as "VexelCache2" would
    // pass as lying inside "VexelCache". The root itself is refused too, so no delete can take the
    // whole cache at once.
    if (root.empty() || path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
        path[root.size()] != '/')
        return false;
    core::string_view rest(path);
    rest.remove_prefix(root.size() + 1);
    while (!rest.empty())
    {
        const size_t slash = rest.find('/');
        const core::string_view part = rest.substr(0, slash);
        if (!IsSinglePathComponent(part))
            return false;
        if (slash == core::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    return true;
}

} // namespace

bool DeleteCacheFolder(const core::string& path)
{
    if (!IsInsideCacheRoot(path))
    {
        ErrorString(Format("Refusing to delete '%s': it is not inside the cache.", path.c_str()));
        return false;
    }
    return DeleteFileOrDirectory(path);
}

namespace
{

// Deletes every item of "Temp" that is not being written.
void CleanTempFolder()
{
    const core::string temp = GetCachePath(kTempFolderName, false);
    core::set<core::string> items;
    if (temp.empty() || !ListDirectory(temp, &items))
        return;
    // The listed items are full paths, so they can go to the delete call as they are. An item
    // without a lock file counts as left over from an earlier run.
    for (const core::string& item : items)
    {
        const core::string lock = AppendPathName(item, kLockFileName);
        if (!IsFileCreated(lock) || !IsFileOrDirectoryInUse(lock))
            DeleteCacheFolder(item);
    }
}

CachingManager* g_Manager = nullptr;
// Guards the creation and deletion of the manager only; using the reference that GetCachingManager
// returns is not covered.
Mutex g_ManagerMutex;
} // namespace

void SetCacheClock(CacheClockFunction clock)
{
    g_Clock.store(clock);
}

int64_t GetCacheTime()
{
    // Loaded once, so that the null test and the call see the same function even if another thread
    // replaces it in between.
    const CacheClockFunction clock = g_Clock.load();
    return clock != nullptr ? clock() : static_cast<int64_t>(std::time(nullptr));
}

// ---------------------------------------------------------------------------------------
// BundleCache

BundleCache::BundleCache(core::string name, uint64_t maximumAvailableDiskSpace)
    : m_Name(std::move(name)), m_ExpirationTime(INT32_MAX),
      m_MaximumAvailableDiskSpace(maximumAvailableDiskSpace)
{
    m_ScanThread.SetName("CacheScan");
}

BundleCache::~BundleCache()
{
    // The scan thread works on this object, so it has to be joined before any member goes away.
    StopScan();
    Mutex::AutoLock lock(m_Mutex);
    m_Entries.clear();
}

void BundleCache::StopScan()
{
    // The flag doubles as the stop signal: Scan tests it before each folder and returns when it is
    // set. It also lets go any caller polling in WaitUntilReady.
    m_Ready.store(true, std::memory_order_release);
    // Joined even when it has ended already, so that no finished thread is left unjoined.
    m_ScanThread.WaitForExit(true);
}

void BundleCache::Open()
{
    StopScan();
    const core::string folder = NamedCachePath(m_Name);
    // The default when there is no complete "__info" file; ReadCacheExpiration leaves it untouched
    // in that case.
    int32_t expiration = static_cast<int32_t>(GetCacheTime() + GetExpirationDelay());
    if (!folder.empty())
        ReadCacheExpiration(folder, &expiration);
    m_ExpirationTime.store(expiration);
    {
        // The scan adds to these from nothing, so entries of an earlier scan must go first or
        // their sizes would stay in the total.
        Mutex::AutoLock lock(m_Mutex);
        m_Entries.clear();
        m_SpaceOccupied = 0;
    }
    // Has to come before the thread starts: StopScan has just set the flag, and a scan that still
    // saw it set would return at its first folder.
    m_Ready.store(false, std::memory_order_release);
    m_ScanThread.Run(&BundleCache::ScanThread, this);
}

int32_t BundleCache::ScanThread(void* userData)
{
    static_cast<BundleCache*>(userData)->Scan();
    return 0;
}

// Runs on the scan thread. It takes the mutex only for single entries and for the final write, so
// the other methods can work while it goes on; until it ends, the occupied space counts only the
// folders seen so far.
void BundleCache::Scan()
{
    const core::string folder = NamedCachePath(m_Name);
    core::set<core::string> bundles;
    if (!folder.empty())
        ListDirectory(folder, &bundles);
    for (const core::string& bundle : bundles)
    {
        // A stopped scan leaves without writing the cache's "__info", since its list of entries is
        // not complete.
        if (m_ScanThread.IsQuitSignaled() || IsReady())
            return;
        // Loose files of the cache folder (its "__info") are no bundles.
        const int descriptor = open(bundle.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // DirectorySize takes over the descriptor and closes it, so nothing is closed here.
        if (descriptor >= 0)
            AddEntry(bundle, DirectorySize(descriptor));
    }
    Mutex::AutoLock lock(m_Mutex);
    WriteCacheInfo();
    m_Ready.store(true, std::memory_order_release);
}

void BundleCache::WaitUntilReady()
{
    // Polls once a millisecond, then joins the thread. The join does not ask the scan to quit, as
    // it has already set the flag and is only returning.
    while (!IsReady())
        Thread::Sleep(0.001);
    m_ScanThread.WaitForExit(false);
}

// The caller holds the mutex.
void BundleCache::WriteCacheInfo()
{
    // The entries are ordered by last use, so the first one is the oldest. An empty cache writes
    // 0.
    const int64_t oldest = m_Entries.empty() ? 0 : m_Entries.begin()->first;
    WriteCacheInfoFile(NamedCachePath(m_Name), GetExpirationTime(), oldest);
}

uint64_t BundleCache::GetSpaceOccupied()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_SpaceOccupied;
}

uint64_t BundleCache::GetSpaceFree()
{
    const uint64_t maximum = GetMaximumAvailableDiskSpace();
    const uint64_t occupied = GetSpaceOccupied();
    // The occupied space can exceed the maximum, and an unsigned difference would then wrap to a
    // huge number: a maximum of 100 with 130 occupied gives 0.
    return maximum > occupied ? maximum - occupied : 0;
}

void BundleCache::SetExpirationDelay(int32_t seconds)
{
    if (seconds > kMaximumCacheExpirationDelay)
    {
        ErrorString(
            Format("Cache expiration may not be higher then %d", kMaximumCacheExpirationDelay).c_str());
        seconds = kMaximumCacheExpirationDelay;
    }
    m_ExpirationDelay.store(seconds);
    // The delay is what AddEntry judges single bundles by; this fixed point in time is for the
    // whole cache. It is written to disk at once because ReadCacheIndex judges a cache by its file
    // and not by this object.
    m_ExpirationTime.store(static_cast<int32_t>(GetCacheTime() + seconds));
    Mutex::AutoLock lock(m_Mutex);
    WriteCacheInfo();
}

bool BundleCache::Clean()
{
    // Stopped before the mutex is taken: joining while holding it would wait forever if the scan
    // were itself waiting for it to add an entry.
    StopScan();
    const core::string folder = NamedCachePath(m_Name);
    if (folder.empty())
        return false;
    Mutex::AutoLock lock(m_Mutex);
    // A folder that does not exist counts as cleaned. When it is in use or cannot be deleted, the
    // entries and the total stay as they are.
    if (IsDirectoryCreated(folder) && (IsFileOrDirectoryInUse(folder) || !DeleteCacheFolder(folder)))
        return false;
    m_SpaceOccupied = 0;
    m_Entries.clear();
    return true;
}

// Removes the least recently used bundles until enough is free, passing over those in use. With a
// maximum of 100, 90 occupied and 30 needed, removing bundles of 15 and then 10 leaves 35 free,
// and the loop ends. Bundles already removed are not restored when the result is still false.
bool BundleCache::FreeSpace(uint64_t needed)
{
    const uint64_t maximum = GetMaximumAvailableDiskSpace();
    Mutex::AutoLock lock(m_Mutex);
    auto free = [&] { return maximum > m_SpaceOccupied ? maximum - m_SpaceOccupied : 0; };
    for (auto it = m_Entries.begin(); it != m_Entries.end() && free() < needed;)
    {
        const core::string& folder = it->second.folder;
        // A folder deleted by other means, such as a failed CRC check, only has to leave the list
        // and the total.
        const bool gone = !IsDirectoryCreated(folder);
        if (gone || (!IsFileOrDirectoryInUse(folder) && DeleteCacheFolder(folder)))
        {
            // The smaller value is taken so that the unsigned total stops at 0 instead of
            // wrapping. This comes before the erase, which ends the life of the entry and of the
            // folder reference into it.
            m_SpaceOccupied -= std::min(m_SpaceOccupied, it->second.size);
            it = m_Entries.erase(it);
        }
        else
        {
            ++it;
        }
    }
    return free() >= needed;
}

void BundleCache::AddEntry(const core::string& folder, uint64_t size)
{
    // Stays 0 when the bundle's "__info" cannot be read. Such a folder is not treated as expired,
    // but it sorts first and so is the first to go when space is needed.
    int64_t lastUse = 0;
    ReadBundleInfo(folder, &lastUse, nullptr);
    // With a delay of 3600 and the time at 10000 the limit is 6400: a bundle last used at 6399 is
    // deleted and not entered, one used at 6400 is kept.
    if (lastUse > 0 && lastUse < GetCacheTime() - GetExpirationDelay())
    {
        DeleteCacheFolder(folder);
        return;
    }
    Mutex::AutoLock lock(m_Mutex);
    // A folder cached again replaces its old entry.
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
    {
        if (it->second.folder == folder)
        {
            m_SpaceOccupied -= std::min(m_SpaceOccupied, it->second.size);
            m_Entries.erase(it);
            break;
        }
    }
    m_SpaceOccupied += size;
    m_Entries.emplace(lastUse, Entry{folder, size});
}

// Moves the folder's entry to a new place in the order of use, which decides what FreeSpace
// removes first. A folder that is not in the list, for example because the scan has not reached
// it, changes nothing.
void BundleCache::MarkEntryUsed(const core::string& folder, int64_t time)
{
    Mutex::AutoLock lock(m_Mutex);
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
    {
        if (it->second.folder != folder)
            continue;
        // The time is the entry's key and cannot be changed in place, so the entry is moved out,
        // erased and put in again. The iterator is invalid after the erase, hence the return.
        Entry entry = std::move(it->second);
        m_Entries.erase(it);
        m_Entries.emplace(time, std::move(entry));
        return;
    }
}

// Gives copies, least recently used first, that stay valid after the mutex is released.
core::vector<core::string> BundleCache::GetEntryFolders()
{
    Mutex::AutoLock lock(m_Mutex);
    core::vector<core::string> folders;
    for (const auto& [time, entry] : m_Entries)
        folders.push_back(entry.folder);
    return folders;
}

// ---------------------------------------------------------------------------------------
// CachingManager

CachingManager::CachingManager()
{
    OpenCache(kSharedCacheName, static_cast<uint64_t>(INT64_MAX));
    CleanTempFolder();
    m_Enabled.store(true);
}

bool CachingManager::OpenCache(core::string_view name, uint64_t maximumAvailableDiskSpace)
{
    // Tested before the current cache is dropped, so a refused name leaves that cache open.
    if (!IsSinglePathComponent(name) || name == kTempFolderName)
    {
        ErrorString(Format("'%s' is not a cache name.", core::string(name).c_str()));
        return false;
    }
    // Destroying the old cache joins its scan, so no two scans run over the same folder when a
    // cache is opened again under its own name.
    m_CurrentCache.reset();
    auto cache = std::make_unique<BundleCache>(core::string(name), maximumAvailableDiskSpace);
    const core::string folder = NamedCachePath(name);
    if (!folder.empty() && IsDirectoryCreated(folder))
    {
        // The oldest use is carried over into the rewritten file; it stays 0 if the old file
        // cannot be read that far.
        int64_t oldest = 0;
        std::ifstream existing(std::string(AppendPathName(folder, kInfoFileName)));
        long long skip = 0, format = 0;
        if (existing >> skip >> format)
            existing >> oldest;
        existing.close();
        // Opening a cache renews it for the longest delay. This must come before Open, which reads
        // the time back from this file.
        WriteCacheInfoFile(folder, static_cast<int32_t>(GetCacheTime() + kMaximumCacheExpirationDelay),
                           oldest);
    }
    cache->Open();
    m_CurrentCache = std::move(cache);
    return true;
}

bool CachingManager::CleanCache()
{
    if (!m_CurrentCache->Clean())
        return false;
    // The index holds sizes from before the cleaning; dropping it makes the next GetCacheIndex
    // measure again.
    m_CacheIndex.reset();
    return true;
}

bool CachingManager::CleanNamedCache(core::string_view name)
{
    const core::string folder = NamedCachePath(name);
    // Unlike CleanCache, a folder that does not exist gives false here. Only the disk is touched:
    // the entries of an open cache of this name are not updated.
    if (folder.empty() || !IsDirectoryCreated(folder) || IsFileOrDirectoryInUse(folder))
        return false;
    m_CacheIndex.reset();
    return DeleteCacheFolder(folder);
}

bool CachingManager::IsVersionCached(core::string_view url, int32_t version) const
{
    const core::string folder =
        GetCacheFolderPath(*m_CurrentCache, ComputeBundleCacheKey(url, version), false);
    // A path comes back whether or not the folder exists, so the readable "__info" file is what
    // decides.
    return !folder.empty() && ReadBundleInfo(folder, nullptr, nullptr);
}

bool CachingManager::MarkAsUsed(core::string_view url, int32_t version)
{
    const core::string folder =
        GetCacheFolderPath(*m_CurrentCache, ComputeBundleCacheKey(url, version), false);
    core::vector<core::string> names;
    if (folder.empty() || !ReadBundleInfo(folder, nullptr, &names))
        return false;
    const int64_t now = GetCacheTime();
    // The file is written first, so that a failed write leaves the order in memory matching what
    // is on disk.
    if (WriteBundleInfo(folder, names, now) == 0)
        return false;
    m_CurrentCache->MarkEntryUsed(folder, now);
    return true;
}

void CachingManager::SetNoBackupFlag(core::string_view url, int32_t version) const
{
    for (const core::string& path : CachedFiles(url, version))
        SetNoBackupAttribute(path.c_str());
}

void CachingManager::ResetNoBackupFlag(core::string_view url, int32_t version) const
{
    for (const core::string& path : CachedFiles(url, version))
        ResetNoBackupAttribute(path.c_str());
}

namespace
{
// Lists the named caches under the root with their sizes and deletes the expired ones on the way,
// so asking for the index can change the disk.
core::vector<CacheIndexEntry> ReadCacheIndex()
{
    core::vector<CacheIndexEntry> index;
    const core::string root = GetCacheRootPath();
    core::set<core::string> folders;
    if (root.empty() || !ListDirectory(root, &folders))
        return index;
    const int64_t now = GetCacheTime();
    for (const core::string& folder : folders)
    {
        if (!IsDirectoryCreated(folder))
            continue;
        const core::string name = folder.substr(folder.find_last_of('/') + 1);
        if (name == kTempFolderName)
            continue;
        CacheIndexEntry entry;
        entry.name = name;
        // A cache without a complete "__info" file keeps this largest 32-bit time, so it does not
        // count as expired until the clock passes it.
        entry.expirationTime = INT32_MAX;
        ReadCacheExpiration(folder, &entry.expirationTime);
        if (entry.expirationTime < now)
        {
            DeleteCacheFolder(folder);
            continue;
        }
        entry.usedBytes = GetFolderSize(folder);
        index.push_back(entry);
    }
    return index;
}
} // namespace

const core::vector<CacheIndexEntry>& CachingManager::GetCacheIndex()
{
    // Measuring walks every cache folder, so the result is kept until CleanCache or
    // CleanNamedCache resets it; bundles stored in the meantime do not show.
    if (!m_CacheIndex)
        m_CacheIndex = ReadCacheIndex();
    return *m_CacheIndex;
}

CachingManager& GetCachingManager()
{
    Mutex::AutoLock lock(g_ManagerMutex);
    // The constructor runs under the mutex, opens the shared cache and starts its scan. Nothing it
    // calls on this thread may come back to GetCachingManager.
    if (g_Manager == nullptr)
        g_Manager = new CachingManager();
    return *g_Manager;
}

void DestroyCachingManager()
{
    Mutex::AutoLock lock(g_ManagerMutex);
    delete g_Manager;
    g_Manager = nullptr;
}

// ---------------------------------------------------------------------------------------
// Paths, keys and "__info" files

core::string GetCacheRootPath()
{
    const core::string library = GetLibraryFolderPath();
    if (library.empty())
        return "";
    return AppendPathName(library, "VexelCache");
}

core::string GetCachePath(core::string_view relativePath, bool create)
{
    const core::string root = GetCacheRootPath();
    if (root.empty())
        return "";
    const core::string path = relativePath.empty() ? root : AppendPathName(root, relativePath);
    // An empty relative path means the root itself, which IsInsideCacheRoot refuses, so the test
    // is left out for it.
    if (!relativePath.empty() && !IsInsideCacheRoot(path))
        return "";
    if (create && !IsDirectoryCreated(path) && !CreateDirectoryRecursive(path))
        return "";
    return path;
}

core::string GetCacheFolderPath(const BundleCache& cache, core::string_view key, bool create)
{
    // An empty key is allowed and gives the cache's own folder. Both parts are tested one by one,
    // so that neither can bring in a further path level.
    if (!IsSinglePathComponent(cache.GetName()) || (!key.empty() && !IsSinglePathComponent(key)))
        return "";
    return GetCachePath(key.empty() ? core::string(cache.GetName()) : AppendPathName(cache.GetName(), key),
                        create);
}

core::string MakeTempCacheFolder()
{
    const core::string temp = GetCachePath(kTempFolderName, true);
    if (temp.empty())
        return "";
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        uint8_t uuid[16] = {};
        if (getrandom(uuid, sizeof(uuid), 0) != static_cast<ssize_t>(sizeof(uuid)))
            return "";
        // These two lines set the version and variant bits of a random (version 4) UUID: a byte 6
        // of 0xAB becomes 0x4B, a byte 8 of 0xFF becomes 0xBF. The name is then 32 hex digits
        // without dashes.
        uuid[6] = static_cast<uint8_t>((uuid[6] & 0x0F) | 0x40);
        uuid[8] = static_cast<uint8_t>((uuid[8] & 0x3F) | 0x80);
        core::string name;
        for (uint8_t byte : uuid)
            name += Format("%02x", byte);
        const core::string folder = AppendPathName(temp, name);
        // mkdir fails on an existing name: each folder is this writer's alone.
        if (mkdir(folder.c_str(), 0755) == 0)
            return folder;
    }
    return "";
}

// Only the last part of the URL's path and the version count: "files/b.bundle?x=1" with version 3
// hashes "b.bundle@3", and with version 0 just "b.bundle". URLs that differ only in host, folders
// or query therefore share a key. The SHA-1 digest gives 40 hex digits, which are valid as a
// folder name whatever the URL holds.
core::string ComputeBundleCacheKey(core::string_view url, int32_t version)
{
    core::string_view name = url.substr(0, url.find('?'));
    const size_t slash = name.find_last_of('/');
    if (slash != core::string_view::npos)
        name = name.substr(slash + 1);
    core::string text(name);
    if (version != 0)
        text += Format("@%d", version);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr);
    core::string key;
    for (unsigned int i = 0; i < length; ++i)
        key += Format("%02x", digest[i]);
    return key;
}

// Builds the path only; it neither creates the folder nor tells whether it exists.
core::string GetBundleFolderPath(core::string_view cacheName, core::string_view key)
{
    const core::string cache = NamedCachePath(cacheName);
    if (cache.empty() || !IsSinglePathComponent(key))
        return "";
    return AppendPathName(cache, key);
}

bool IsCacheableFileName(core::string_view name)
{
    // The two reserved names are refused because a bundle file under them would take the place of
    // the cache's own file in the bundle folder.
    if (name.empty() || name.front() == '/' || name.find('\\') != core::string_view::npos ||
        name.find('\0') != core::string_view::npos || name == kInfoFileName || name == kLockFileName)
        return false;
    size_t start = 0;
    // Runs up to and including the size so that a trailing slash is caught: for "a/" the second
    // round starts at 2, finds an empty part and refuses the name. For "ab" the start becomes 3
    // and the loop ends.
    while (start <= name.size())
    {
        const size_t slash = std::min(name.find('/', start), name.size());
        const core::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

namespace
{
// The whole of a small file, read with plain reads (the scan reads one per bundle).
bool ReadSmallFile(const core::string& path, std::string& text)
{
    // A link is refused, and the non-blocking flag keeps the open from waiting if the path is a
    // pipe.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(descriptor, buffer, sizeof(buffer))) > 0)
    {
        text.append(buffer, static_cast<size_t>(got));
        // A short read of a regular file is its end: no second call to learn it.
        if (static_cast<size_t>(got) < sizeof(buffer))
        {
            got = 0;
            break;
        }
    }
    close(descriptor);
    // A read error leaves -1 here, so text read up to that point is not reported as the whole
    // file.
    return got == 0;
}

// The next line (without its "\n") from the position on; false at the end of the text.
bool NextLine(const std::string& text, size_t& position, std::string_view& line)
{
    // A last line without a line break still counts, and an empty line gives true with an empty
    // view. The view points into the text, which has to outlive it.
    if (position >= text.size())
        return false;
    const size_t end = std::min(text.find('\n', position), text.size());
    line = std::string_view(text).substr(position, end - position);
    position = end + 1;
    return true;
}

bool IsRealEntry(const core::string& path, mode_t type)
{
    struct stat info = {};
    // lstat describes a link itself and not its target, so a link to a folder does not pass as a
    // folder.
    return lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

// A listed file and the folders on its way from the bundle folder are real entries, not
// links: a link would let the cache read (and later delete through) what lies outside it. A
// file that is missing is the load's own affair.
bool IsListedFileInsideFolder(core::string_view folder, core::string_view name)
{
    for (size_t slash = name.find('/'); slash != core::string_view::npos; slash = name.find('/', slash + 1))
        if (!IsRealEntry(AppendPathName(folder, name.substr(0, slash)), S_IFDIR))
            return false;
    const core::string path = AppendPathName(folder, name);
    struct stat info = {};
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

long long ParseNumber(std::string_view text)
{
    // Text that is not a number gives 0. The copy is needed because the view does not end in a
    // null character.
    return std::atoll(std::string(text).c_str());
}
} // namespace

bool ReadBundleInfo(core::string_view folder, int64_t* lastUse, core::vector<core::string>* names)
{
    std::string text;
    if (!IsRealEntry(core::string(folder), S_IFDIR) ||
        !ReadSmallFile(AppendPathName(folder, kInfoFileName), text))
        return false;
    size_t position = 0;
    std::string_view line;
    // The first line has to be a negative number, as WriteBundleInfo writes it. A cache's own
    // "__info" begins with an expiration time instead, so an ordinary one is not taken for a
    // bundle's.
    if (!NextLine(text, position, line) || line.empty() || ParseNumber(line) >= 0)
        return false;
    if (!NextLine(text, position, line))
        return false;
    const int64_t time = ParseNumber(line);
    if (!NextLine(text, position, line))
        return false;
    const long long count = ParseNumber(line);
    if (count < 0)
        return false;
    core::vector<core::string> listed;
    // The count comes from the file, but a count that is too high fails at the first missing line,
    // and nothing is reserved from it beforehand.
    for (long long i = 0; i < count; ++i)
    {
        // Names come from disk: only names inside the bundle folder count.
        if (!NextLine(text, position, line) || !IsCacheableFileName(line) ||
            !IsListedFileInsideFolder(folder, line))
            return false;
        if (names != nullptr)
            listed.emplace_back(line);
    }
    // The results are stored only once everything has passed, so on failure the caller's values
    // stay as they were. AddEntry relies on this for its last use of 0.
    if (lastUse != nullptr)
        *lastUse = time;
    if (names != nullptr)
        *names = std::move(listed);
    return true;
}

// Gives the number of bytes written, or 0 on failure. One file "a" last used at 500 gives the
// lines -1, 500, 1 and a, 11 bytes in all.
size_t WriteBundleInfo(core::string_view folder, const core::vector<core::string>& names, int64_t lastUse)
{
    std::ostringstream text;
    text << "-1\n" << lastUse << "\n" << names.size() << "\n";
    for (const core::string& name : names)
        text << name << "\n";
    const std::string bytes = text.str();
    if (!WriteBytesToFile(bytes.data(), bytes.size(), AppendPathName(folder, kInfoFileName),
                          kFileOptionSilent))
        return 0;
    return bytes.size();
}

namespace
{
// The sizes of the regular files below the open directory, through paths relative to it.
uint64_t DirectorySize(int directoryDescriptor)
{
    // From here the directory stream owns the descriptor and closedir closes it; only when this
    // call fails does it have to be closed by hand.
    DIR* directory = fdopendir(directoryDescriptor);
    if (directory == nullptr)
    {
        close(directoryDescriptor);
        return 0;
    }
    uint64_t total = 0;
    while (dirent* entry = readdir(directory))
    {
        // Following these two would make the recursion endless.
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat info = {};
        // Links are not followed and add nothing to the total, nor does an entry that vanishes
        // while the scan runs.
        if (fstatat(dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(info.st_mode))
            total += static_cast<uint64_t>(info.st_size);
        else if (S_ISDIR(info.st_mode))
        {
            const int child =
                openat(dirfd(directory), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                total += DirectorySize(child);
        }
    }
    closedir(directory);
    return total;
}
} // namespace

uint64_t GetFolderSize(core::string_view path)
{
    const core::string top(path);
    struct stat info = {};
    // A single file gives its own size; a link or a missing path gives 0.
    if (lstat(top.c_str(), &info) != 0)
        return 0;
    if (!S_ISDIR(info.st_mode))
        return S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
    const int descriptor = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return descriptor >= 0 ? DirectorySize(descriptor) : 0;
}

// ---------------------------------------------------------------------------------------
// Loading a cached bundle

AsyncCachedVexelWebStream::AsyncCachedVexelWebStream(core::string url, int32_t version, uint32_t expectedCRC)
    : m_URL(std::move(url)), m_Version(version), m_ExpectedCRC(expectedCRC)
{
}

void AsyncCachedVexelWebStream::Perform()
{
    // Progress reaches 1 on failure too; the outcome is in the error and the flags that
    // IntegrateMainThread reads.
    LoadCachedBundle();
    SetProgress(1.0f);
}

namespace
{
// The CRC-32 of the files in order, each read in pieces; a file that does not open is skipped.
uint32_t CachedFilesCRC(const core::string& folder, const core::vector<core::string>& names)
{
    // One running value spans all files with no restart between them, so the order of the names in
    // "__info" is part of the result.
    uint32_t running = kCRC32Start;
    std::vector<uint8_t> buffer(kCRCReadSize);
    for (const core::string& name : names)
    {
        File file;
        if (!file.Open(AppendPathName(folder, name), kFileModeRead, kFileOptionSilent))
            continue;
        size_t read = 0;
        while ((read = file.Read(buffer.data(), buffer.size())) != 0)
            running = ComputeCRC32(running, buffer.data(), read);
    }
    return FinishCRC32(running);
}
} // namespace

// Each early return leaves a message in m_Error. m_Failed is set in addition where a new download
// would bring the same names and meet the same obstacle.
void AsyncCachedVexelWebStream::LoadCachedBundle()
{
    BundleCache& cache = GetCachingManager().GetCurrentCache();
    const core::string folder = GetCacheFolderPath(cache, ComputeBundleCacheKey(m_URL, m_Version), false);
    if (folder.empty())
    {
        m_Error = "Cannot find cache folder for " + URLForLog(m_URL);
        return;
    }
    core::vector<core::string> names;
    if (!ReadBundleInfo(folder, nullptr, &names) || names.empty())
    {
        m_Error = "Could not read __info file.";
        return;
    }
    const int64_t now = GetCacheTime();
    // A failed write does not stop the load; it only leaves the older last use on disk.
    WriteBundleInfo(folder, names, now);
    cache.MarkEntryUsed(folder, now);
    // An expected CRC of 0 means that none was given, and the files are not read for it.
    if (m_ExpectedCRC != 0)
    {
        const uint32_t computed = CachedFilesCRC(folder, names);
        if (computed != m_ExpectedCRC)
        {
            // Removed so that the same damaged files are not found again on the next try. The
            // cache's entry for the folder stays until FreeSpace finds it gone or it is replaced.
            DeleteCacheFolder(folder);
            m_Error = Format("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load "
                             "cached AssetBundle",
                             m_ExpectedCRC, computed);
            return;
        }
    }
    // The folder's files came from an archive that no bundle loader has looked at yet: a file
    // under one of the game's own names would stand in for it. A new download brings the
    // same names, so this is a failure, not a reason to download again.
    m_Error = BundleFileNamesError(URLForLog(m_URL), names, true);
    if (!m_Error.empty())
    {
        m_Failed = true;
        return;
    }
    PersistentManager& manager = GetPersistentManager();
    {
        // Held across the test and the registration of all files, so that no other thread can
        // register one of the names in between.
        PersistentManager::AutoLock lock(manager);
        for (size_t i = 0; i < names.size(); ++i)
        {
            if (manager.IsFileLoaded(names[i]))
            {
                m_Error = "Cannot load cached AssetBundle. A file of the same name is already loaded from "
                          "another AssetBundle.";
                m_Failed = true;
            }
            else if (!manager.LoadCachedFile(names[i], AppendPathName(folder, names[i])))
            {
                m_Error = "Cannot load cached AssetBundle.";
            }
            // Only the files before i are taken back: a failure at index 2 unloads 0 and 1. File i
            // itself may belong to another bundle, which must keep it.
            if (!m_Error.empty())
            {
                // The files this load registered go again, or every later try finds them.
                for (size_t j = 0; j < i; ++j)
                    manager.UnloadStream(names[j]);
                return;
            }
        }
    }
    m_Names = std::move(names);
    const core::string& first = m_Names[0];
    // When the object at local ID 1 is a PreloadData, the bundle object is looked for at 2.
    const int32_t localID = manager.GetClassIDFromPathAndLocalID(first, 1) == ClassID::PreloadData ? 2 : 1;
    if (manager.GetClassIDFromPathAndLocalID(first, localID) == ClassID::AssetBundle)
    {
        Object* object =
            manager.LoadObjectOnLoadingThread(manager.PathAndLocalIDToInstanceID(first, localID));
        if (object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::AssetBundle))
            m_LoadedBundle = static_cast<AssetBundle*>(object);
    }
    // Set even when no bundle object was found, since the files are registered by now;
    // IntegrateMainThread then supplies an empty bundle for them.
    m_Loaded = true;
}

void AsyncCachedVexelWebStream::IntegrateMainThread()
{
    // Comes first, so that objects read by the loading thread are brought in before the bundle is
    // used. It runs after a failed load as well.
    GetPersistentManager().IntegrateAllThreadedObjects();
    if (m_Loaded)
    {
        AssetBundle* bundle = m_LoadedBundle;
        if (bundle == nullptr)
        {
            // No bundle object in the files: an empty one stands for them.
            bundle = static_cast<AssetBundle*>(
                CreateObjectOfClass(ClassID::AssetBundle, 0, kMemBaseObject, kCreateObjectDefault));
            if (bundle != nullptr)
            {
                // Does by hand what loading from a file would have done: default values first,
                // then the step that follows a load.
                bundle->Reset();
                bundle->PostLoad(kPostLoadCreatedAtRunTime);
                bundle->m_RuntimeCompatibility = 0;
            }
        }
        if (bundle != nullptr)
        {
            // UnloadAssetBundle takes the names from this list when a bundle has no archive in
            // memory; without it the files could not be closed again.
            auto files = std::make_unique<AssetBundleFileList>();
            for (const core::string& name : m_Names)
                files->push_back(AssetBundleFile{name, 0, 0});
            bundle->SetFileList(std::move(files));
            bundle->SetCacheVersion(m_Version);
            m_BundleInstanceID = bundle->GetInstanceID();
        }
        else
        {
            // No bundle object exists that could unload these files later, so they are
            // unregistered here.
            for (const core::string& name : m_Names)
                GetPersistentManager().UnloadStream(name);
            m_Error = "Cannot load cached AssetBundle.";
        }
        m_LoadedBundle = nullptr;
    }
    // Last, so that whoever sees the operation done finds the bundle's ID or the error already
    // set.
    MarkDone();
}

AssetBundle* AsyncCachedVexelWebStream::GetAssetBundle() const
{
    // The ID is kept instead of a pointer, so a bundle that has been unloaded since gives null and
    // not a dangling address. Before the operation is done the lookup finds no bundle either.
    Object* object = FindObjectInInstanceIDMap(m_BundleInstanceID);
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::AssetBundle)
               ? static_cast<AssetBundle*>(object)
               : nullptr;
}

AsyncCachedVexelWebStream* StartCachedLoad(core::string_view url, int32_t version, uint32_t expectedCRC)
{
    // Only queues the work: a bundle that is not cached still gives an operation, and its error
    // shows there once it has run.
    auto* operation = new AsyncCachedVexelWebStream(core::string(url), version, expectedCRC);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
