#pragma once

// The download cache of asset bundles as far as the scripts' view of it needs: the current
// named cache ("Shared", under the Library folder's "VexelCache") with its limits, expiry
// delay and occupied space, the index of the named caches on disk, cleaning, and the
// per-bundle queries over each bundle folder's "__info" file (a bundle is cached when that
// file is valid). Filling the cache (writing downloads into it, the start-up scan that sums
// the occupied space, loading from it) builds on these. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

constexpr int32_t kMaximumCacheExpirationDelay = 12960000;

class BundleCache
{
public:
    BundleCache(core::string name, uint64_t maximumAvailableDiskSpace);

    const core::string& GetName() const { return m_Name; }
    uint64_t GetSpaceOccupied() const { return m_SpaceOccupied; }
    // The maximum less the occupied space, 0 when the maximum was lowered below it.
    uint64_t GetSpaceFree() const;
    uint64_t GetMaximumAvailableDiskSpace() const { return m_MaximumAvailableDiskSpace; }
    void SetMaximumAvailableDiskSpace(uint64_t bytes) { m_MaximumAvailableDiskSpace = bytes; }
    int32_t GetExpirationDelay() const { return m_ExpirationDelay; }
    // Above kMaximumCacheExpirationDelay: logged and clamped.
    void SetExpirationDelay(int32_t seconds);
    int32_t GetExpirationTime() const { return m_ExpirationTime; }
    // The start-up work is done (nothing runs in the background yet).
    bool IsReady() const { return true; }
    // Deletes the cache's folder; on success nothing is occupied any more.
    bool Clean();

private:
    core::string m_Name;
    uint64_t m_MaximumAvailableDiskSpace;
    uint64_t m_SpaceOccupied = 0;
    int32_t m_ExpirationDelay = kMaximumCacheExpirationDelay;
    int32_t m_ExpirationTime;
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
    CachingManager();

    BundleCache& GetCurrentCache() { return m_CurrentCache; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    bool CleanCache() { return m_CurrentCache.Clean(); }
    // Exactly one path component; false for other names and when nothing was deleted.
    bool CleanNamedCache(core::string_view name);
    bool IsVersionCached(core::string_view url, int32_t version) const;
    // Stamps the bundle's "__info" with the time now; false when it is not cached.
    bool MarkAsUsed(core::string_view url, int32_t version);
    // The no-backup attribute on each file the bundle's "__info" lists.
    void SetNoBackupFlag(core::string_view url, int32_t version) const;
    void ResetNoBackupFlag(core::string_view url, int32_t version) const;
    // The named caches on disk ("Temp" left out, expired ones deleted), in folder order.
    core::vector<CacheIndexEntry> GetCacheIndex() const;

private:
    BundleCache m_CurrentCache;
    bool m_Enabled = true;
};

// Made at first use.
CachingManager& GetCachingManager();

// "<Library>/VexelCache", or "" without a Library folder.
core::string GetCacheRootPath();
// 40 lowercase hex digits of the SHA-1 of the URL's last path component (cut at '?'),
// with "@<version>" appended for a version other than 0.
core::string ComputeBundleCacheKey(core::string_view url, int32_t version);
// The bundle's folder in the named cache.
core::string GetBundleFolderPath(core::string_view cacheName, core::string_view key);
// Reads a bundle's "__info": "-1", the last use, the count and that many names. False
// when the file is missing or malformed; either output may be null.
bool ReadBundleInfo(core::string_view folder, int64_t* lastUse, core::vector<core::string>* names);
bool WriteBundleInfo(core::string_view folder, const core::vector<core::string>& names, int64_t lastUse);
