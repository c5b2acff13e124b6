#include "Runtime/Loading/CachingManager.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Platform/SystemServices.h"

namespace
{
constexpr const char* kSharedCacheName = "Shared";
constexpr const char* kTempFolderName = "Temp";
constexpr const char* kInfoFileName = "__info";

int64_t SecondsSince1970()
{
    return static_cast<int64_t>(std::time(nullptr));
}

// The cache root's named folder, or "" for a name that is not one path component.
core::string NamedCachePath(core::string_view name)
{
    const core::string root = GetCacheRootPath();
    if (root.empty() || !IsSinglePathComponent(name))
        return "";
    return AppendPathName(root, name);
}

// The first line of a named cache's "__info": its expiration time; false without one.
bool ReadCacheExpiration(const core::string& folder, int32_t* expiration)
{
    std::ifstream file(std::string(AppendPathName(folder, kInfoFileName)));
    long long value = 0;
    if (!(file >> value))
        return false;
    *expiration = static_cast<int32_t>(value);
    return true;
}

uint64_t FolderSize(const core::string& path)
{
    struct stat info = {};
    if (lstat(path.c_str(), &info) != 0)
        return 0;
    if (!S_ISDIR(info.st_mode))
        return S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
    core::set<core::string> entries;
    ListDirectory(path, &entries);
    uint64_t total = 0;
    for (const core::string& entry : entries)
        total += FolderSize(entry);
    return total;
}

// The bundle's listed files as full paths; empty when it is not cached.
core::vector<core::string> CachedFiles(core::string_view url, int32_t version)
{
    const core::string folder = GetBundleFolderPath(kSharedCacheName, ComputeBundleCacheKey(url, version));
    core::vector<core::string> names;
    core::vector<core::string> paths;
    if (folder.empty() || !ReadBundleInfo(folder, nullptr, &names))
        return paths;
    for (const core::string& name : names)
        paths.push_back(AppendPathName(folder, name));
    return paths;
}
} // namespace

BundleCache::BundleCache(core::string name, uint64_t maximumAvailableDiskSpace)
    : m_Name(std::move(name)), m_MaximumAvailableDiskSpace(maximumAvailableDiskSpace),
      m_ExpirationTime(static_cast<int32_t>(SecondsSince1970() + kMaximumCacheExpirationDelay))
{
}

uint64_t BundleCache::GetSpaceFree() const
{
    return m_MaximumAvailableDiskSpace > m_SpaceOccupied ? m_MaximumAvailableDiskSpace - m_SpaceOccupied : 0;
}

void BundleCache::SetExpirationDelay(int32_t seconds)
{
    if (seconds > kMaximumCacheExpirationDelay)
    {
        ErrorString(
            Format("Cache expiration may not be higher then %d", kMaximumCacheExpirationDelay).c_str());
        seconds = kMaximumCacheExpirationDelay;
    }
    m_ExpirationDelay = seconds;
    m_ExpirationTime = static_cast<int32_t>(SecondsSince1970() + seconds);
}

bool BundleCache::Clean()
{
    const core::string folder = NamedCachePath(m_Name);
    if (folder.empty())
        return false;
    if (IsDirectoryCreated(folder) && (IsFileOrDirectoryInUse(folder) || !DeleteFileOrDirectory(folder)))
        return false;
    m_SpaceOccupied = 0;
    return true;
}

CachingManager::CachingManager() : m_CurrentCache(kSharedCacheName, static_cast<uint64_t>(INT64_MAX)) {}

bool CachingManager::CleanNamedCache(core::string_view name)
{
    const core::string folder = NamedCachePath(name);
    if (folder.empty() || !IsDirectoryCreated(folder) || IsFileOrDirectoryInUse(folder))
        return false;
    return DeleteFileOrDirectory(folder);
}

bool CachingManager::IsVersionCached(core::string_view url, int32_t version) const
{
    const core::string folder = GetBundleFolderPath(kSharedCacheName, ComputeBundleCacheKey(url, version));
    return !folder.empty() && ReadBundleInfo(folder, nullptr, nullptr);
}

bool CachingManager::MarkAsUsed(core::string_view url, int32_t version)
{
    const core::string folder = GetBundleFolderPath(kSharedCacheName, ComputeBundleCacheKey(url, version));
    core::vector<core::string> names;
    if (folder.empty() || !ReadBundleInfo(folder, nullptr, &names))
        return false;
    return WriteBundleInfo(folder, names, SecondsSince1970());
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

core::vector<CacheIndexEntry> CachingManager::GetCacheIndex() const
{
    core::vector<CacheIndexEntry> index;
    const core::string root = GetCacheRootPath();
    core::set<core::string> folders;
    if (root.empty() || !ListDirectory(root, &folders))
        return index;
    const int64_t now = SecondsSince1970();
    for (const core::string& folder : folders)
    {
        if (!IsDirectoryCreated(folder))
            continue;
        const core::string name = folder.substr(folder.find_last_of('/') + 1);
        if (name == kTempFolderName)
            continue;
        CacheIndexEntry entry;
        entry.name = name;
        entry.expirationTime = INT32_MAX;
        ReadCacheExpiration(folder, &entry.expirationTime);
        if (entry.expirationTime < now)
        {
            DeleteFileOrDirectory(folder);
            continue;
        }
        entry.usedBytes = FolderSize(folder);
        index.push_back(entry);
    }
    return index;
}

CachingManager& GetCachingManager()
{
    static CachingManager* manager = new CachingManager();
    return *manager;
}

core::string GetCacheRootPath()
{
    const core::string library = GetLibraryFolderPath();
    if (library.empty())
        return "";
    return AppendPathName(library, "VexelCache");
}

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

core::string GetBundleFolderPath(core::string_view cacheName, core::string_view key)
{
    const core::string cache = NamedCachePath(cacheName);
    if (cache.empty())
        return "";
    return AppendPathName(cache, key);
}

bool ReadBundleInfo(core::string_view folder, int64_t* lastUse, core::vector<core::string>* names)
{
    std::ifstream file(std::string(AppendPathName(folder, kInfoFileName)));
    std::string line;
    if (!std::getline(file, line) || line.empty() || std::atoll(line.c_str()) >= 0)
        return false;
    if (!std::getline(file, line))
        return false;
    const int64_t time = std::atoll(line.c_str());
    if (!std::getline(file, line))
        return false;
    const long long count = std::atoll(line.c_str());
    if (count < 0)
        return false;
    core::vector<core::string> listed;
    for (long long i = 0; i < count; ++i)
    {
        // Names come from disk: only single names inside the bundle folder count.
        if (!std::getline(file, line) || !IsSinglePathComponent(line) || line == kInfoFileName)
            return false;
        listed.emplace_back(line.c_str());
    }
    if (lastUse != nullptr)
        *lastUse = time;
    if (names != nullptr)
        *names = std::move(listed);
    return true;
}

bool WriteBundleInfo(core::string_view folder, const core::vector<core::string>& names, int64_t lastUse)
{
    std::ostringstream text;
    text << "-1\n" << lastUse << "\n" << names.size() << "\n";
    for (const core::string& name : names)
        text << name << "\n";
    std::ofstream file(std::string(AppendPathName(folder, kInfoFileName)), std::ios::trunc);
    file << text.str();
    return static_cast<bool>(file);
}
