#include "Runtime/Loading/DiskCacheFileStreams.h"

#include <sys/file.h>

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/URL.h"
#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Platform/SystemServices.h"
#include "Runtime/Serialize/WebStream.h"

namespace
{
constexpr const char* kWriteError = "Couldn't write to cache file!";

core::string ParentFolder(const core::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == core::string::npos ? core::string() : path.substr(0, slash);
}
} // namespace

DiskCacheWriter::DiskCacheWriter(core::string url, int32_t cacheVersion)
    : m_TempFolder(MakeTempCacheFolder()), m_URL(std::move(url)), m_CacheVersion(cacheVersion)
{
    if (m_TempFolder.empty())
        return;
    // The held lock marks the folder as being written for the start-up clean-up.
    if (m_LockFile.Open(AppendPathName(m_TempFolder, "__lock"), kFileModeWrite))
        flock(fileno(m_LockFile.GetHandle()), LOCK_EX | LOCK_NB);
}

DiskCacheWriter::~DiskCacheWriter()
{
    if (m_TempFolder.empty() || !IsDirectoryCreated(m_TempFolder))
        return;
    m_DataFile.Close();
    m_LockFile.Close();
    DeleteCacheFolder(m_TempFolder);
}

bool DiskCacheWriter::ReserveSpace(FileStream& stream, uint32_t totalSize)
{
    if (m_TempFolder.empty())
    {
        stream.SetError(kWriteError);
        return false;
    }
    BundleCache& cache = GetCachingManager().GetCurrentCache();
    if (cache.GetSpaceFree() < totalSize && !cache.FreeSpace(totalSize))
    {
        stream.SetError("Not enough space in cache to write file.");
        return false;
    }
    return true;
}

bool DiskCacheWriter::CheckNames(FileStream& stream)
{
    Mutex::AutoLock lock(stream.GetEntryMutex());
    const auto& entries = stream.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        bool unique = true;
        for (size_t j = 0; j < i && unique; ++j)
            unique = entries[j].name != entries[i].name;
        if (!unique || !IsCacheableFileName(entries[i].name))
        {
            stream.SetError(kWriteError);
            return false;
        }
    }
    m_Completed.assign(entries.size(), false);
    return true;
}

void DiskCacheWriter::WritePiece(FileStream& stream, uint32_t processed, const uint8_t* bytes,
                                 uint32_t length)
{
    Mutex::AutoLock lock(stream.GetEntryMutex());
    const auto& entries = stream.GetEntries();
    const uint64_t pieceEnd = uint64_t(processed) + length;
    bool undone = true;
    while (undone)
    {
        undone = false;
        bool progressed = false;
        for (size_t i = 0; i < entries.size() && i < m_Completed.size(); ++i)
        {
            const ArchiveFileEntry& entry = entries[i];
            if (m_Completed[i] || entry.start > pieceEnd ||
                (entry.end <= processed && entry.end != entry.start))
                continue;
            if (entry.start == entry.end && entry.start < processed)
                continue;
            if (m_CurrentFileName != entry.name)
            {
                if (!m_CurrentFileName.empty())
                {
                    undone = true;
                    continue;
                }
                const core::string path = AppendPathName(m_TempFolder, entry.name);
                const core::string parent = ParentFolder(path);
                if ((parent != m_TempFolder && !IsDirectoryCreated(parent) &&
                     !CreateDirectoryRecursive(parent)) ||
                    !m_DataFile.Open(path, kFileModeWrite))
                {
                    stream.SetError(kWriteError);
                    m_Completed[i] = true;
                    continue;
                }
                m_CurrentFileName = entry.name;
            }
            const uint32_t piecePosition = entry.start > processed ? entry.start - processed : 0;
            const uint32_t filePosition = processed > entry.start ? processed - entry.start : 0;
            const uint32_t count = std::min<uint32_t>(length - std::min(piecePosition, length),
                                                      entry.end - entry.start - filePosition);
            if (count != 0 && !m_DataFile.WriteAt(filePosition, bytes + piecePosition, count))
                stream.SetError(kWriteError);
            m_BytesWritten += count;
            progressed = true;
            if (entry.start + filePosition + count >= entry.end)
            {
                if (!m_DataFile.Close())
                    stream.SetError(kWriteError);
                m_CurrentFileName.clear();
                m_Completed[i] = true;
            }
        }
        if (!progressed)
            break;
    }
}

void DiskCacheWriter::MoveIntoPlace(FileStream& stream)
{
    if (stream.HasError() || stream.GetProcessedSize() < stream.GetTotalSize() || m_TempFolder.empty())
        return;
    BundleCache& cache = GetCachingManager().GetCurrentCache();
    core::vector<core::string> names;
    {
        Mutex::AutoLock lock(stream.GetEntryMutex());
        for (const ArchiveFileEntry& entry : stream.GetEntries())
            names.push_back(entry.name);
    }
    GetCacheFolderPath(cache, "", true);
    const size_t infoSize = WriteBundleInfo(m_TempFolder, names, GetCacheTime());
    if (infoSize == 0)
    {
        stream.SetError("Couldn't write cache header file.");
        return;
    }
    m_BytesWritten += infoSize;
    const core::string finalFolder =
        GetCacheFolderPath(cache, ComputeBundleCacheKey(m_URL, m_CacheVersion), false);
    if (finalFolder.empty() || (IsDirectoryCreated(finalFolder) && !DeleteCacheFolder(finalFolder)))
    {
        stream.SetError("Couldn't remove existing cached file.");
        return;
    }
    m_LockFile.Close();
    DeleteFileOrDirectory(AppendPathName(m_TempFolder, "__lock"));
    if (!MoveFileOrDirectory(m_TempFolder, finalFolder))
    {
        stream.SetError("Couldn't move cache data into place.");
        return;
    }
    m_TempFolder.clear();
    for (const core::string& name : names)
        SetNoBackupAttribute(AppendPathName(finalFolder, name).c_str());
    LogPrintf("%s cached to %s\n", URLForLog(m_URL).c_str(), finalFolder.c_str());
    cache.AddEntry(finalFolder, m_BytesWritten);
}

// ---------------------------------------------------------------------------------------
// Compressed

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(core::string url, int32_t cacheVersion)
    : m_Writer(std::move(url), cacheVersion)
{
}

void CompressedFileStreamDiskCache::AddFile(const core::string& name, uint32_t start, uint32_t end)
{
    AppendEntry(name, start, end, nullptr);
}

void CompressedFileStreamDiskCache::Finish()
{
    m_Writer.MoveIntoPlace(*this);
    CompressedFileStream::Finish();
}

bool CompressedFileStreamDiskCache::ProcessDecompressedData(uint32_t count)
{
    const uint32_t processed = GetProcessedSize();
    const uint8_t* output = GetOutputBuffer();
    if (processed == 0)
    {
        if (!m_Writer.ReserveSpace(*this, GetTotalSize()))
            return false;
        if (!ReadDirectory(output, std::min(count, kLzmaOutputStep), false) || !m_Writer.CheckNames(*this))
            return false;
    }
    const uint32_t total = GetTotalSize();
    const uint32_t length = processed >= total ? 0 : std::min(count, total - processed);
    m_Writer.WritePiece(*this, processed, output, length);
    return !HasError();
}

// ---------------------------------------------------------------------------------------
// Uncompressed

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(core::string url, int32_t cacheVersion,
                                                                 uint32_t totalSize)
    : UncompressedFileStream(totalSize), m_Writer(std::move(url), cacheVersion)
{
}

void UncompressedFileStreamDiskCache::AddFile(const core::string& name, uint32_t start, uint32_t end)
{
    AppendEntry(name, start, end, nullptr);
}

void UncompressedFileStreamDiskCache::Finish()
{
    m_Writer.MoveIntoPlace(*this);
}

void UncompressedFileStreamDiskCache::FeedData(const uint8_t* bytes, size_t length)
{
    const uint32_t total = GetTotalSize();
    if (length == 0 || m_Processed.load(std::memory_order_relaxed) >= total || HasError())
        return;
    if (m_Staging.empty())
        m_Staging.resize(kDiskCacheStagingSize);
    size_t offset = 0;
    while (offset < length && !HasError())
    {
        const uint32_t processed = m_Processed.load(std::memory_order_relaxed);
        if (processed >= total)
            break;
        const uint32_t piece = static_cast<uint32_t>(
            std::min<size_t>({length - offset, size_t(kDiskCacheStagingSize), size_t(total - processed)}));
        std::memcpy(m_Staging.data(), bytes + offset, piece);
        if (!m_DirectoryRead)
        {
            if (!ReadDirectory(m_Staging.data(), piece, false) || !m_Writer.ReserveSpace(*this, total) ||
                !m_Writer.CheckNames(*this))
                return;
            m_DirectoryRead = true;
        }
        m_Writer.WritePiece(*this, processed, m_Staging.data(), piece);
        m_Processed.store(processed + piece, std::memory_order_release);
        offset += piece;
    }
}

// ---------------------------------------------------------------------------------------

FileStream* CreateDiskCacheFileStream(bool compressed, const core::string& cacheURL, int32_t cacheVersion,
                                      uint32_t totalSize)
{
    if (!GetCachingManager().GetEnabled() || GetCacheRootPath().empty())
        return nullptr;
    if (compressed)
        return VEXEL_NEW(CompressedFileStreamDiskCache, kMemFile, cacheURL, cacheVersion);
    return VEXEL_NEW(UncompressedFileStreamDiskCache, kMemFile, cacheURL, cacheVersion, totalSize);
}

namespace
{
constexpr WebStreamCacheHooks kDiskCacheHooks{.createDiskCacheFileStream = &CreateDiskCacheFileStream};
} // namespace

void InstallDiskCacheFileStreams()
{
    // The class installer may run more than once in one process (tests); the table once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    HookSlot<WebStreamCacheHooks>::Install(kDiskCacheHooks);
}
