#pragma once

// The archive streams that write a download into the download cache instead of keeping it
// in memory: each archive file goes into a fresh temporary folder of "Temp" (whose
// "__lock" is held locked while the stream lives) as its bytes are decoded; once every
// byte is there, Finish writes the bundle's "__info", removes an older copy and renames
// the folder to its place under the bundle key in the current cache. The rename is the
// commit point. A stream destroyed before that deletes its temporary folder. An entry name
// that cannot be a cached file name, too little room in the cache, or a file that cannot
// be made set an error on the first bytes, where the web stream falls back to memory.
// Decoding thread.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/CompressedFileStream.h"
#include "Runtime/Serialize/UncompressedFileStream.h"

constexpr uint32_t kDiskCacheStagingSize = 262144;

// What both variants share: the temporary folder, its files and the move into place.
class DiskCacheWriter
{
public:
    DiskCacheWriter(core::string url, int32_t cacheVersion);
    // Deletes the temporary folder when it was not moved into place.
    ~DiskCacheWriter();
    DiskCacheWriter(const DiskCacheWriter&) = delete;
    DiskCacheWriter& operator=(const DiskCacheWriter&) = delete;

    // Before the first bytes: room for the archive in the current cache (evicting what it
    // can); false with the error set on the stream.
    bool ReserveSpace(FileStream& stream, uint32_t totalSize);
    // After the directory was read: every name may become a file; false with the error set.
    bool CheckNames(FileStream& stream);
    // Bytes [processed, processed + length) of the data area into the entries' files.
    void WritePiece(FileStream& stream, uint32_t processed, const uint8_t* bytes, uint32_t length);
    // The commit: "__info", the older copy removed, the rename, the bookkeeping.
    void MoveIntoPlace(FileStream& stream);

    const core::string& GetTempFolder() const { return m_TempFolder; }

private:
    File m_DataFile;
    File m_LockFile;
    core::string m_CurrentFileName;
    core::string m_TempFolder;
    core::string m_URL;
    int32_t m_CacheVersion;
    uint64_t m_BytesWritten = 0;
    // Per entry, in directory order: its file is complete.
    std::vector<bool> m_Completed;
};

class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(core::string url, int32_t cacheVersion);
    // Every entry is recorded, without blocks.
    void AddFile(const core::string& name, uint32_t start, uint32_t end) override;
    // The move into place, then the decoder is freed.
    void Finish() override;
    int32_t GetKind() const override { return kFileStreamCompressedDiskCache; }
    bool ProcessDecompressedData(uint32_t count) override;

    const core::string& GetTempFolder() const { return m_Writer.GetTempFolder(); }

private:
    DiskCacheWriter m_Writer;
};

class UncompressedFileStreamDiskCache : public UncompressedFileStream
{
public:
    UncompressedFileStreamDiskCache(core::string url, int32_t cacheVersion, uint32_t totalSize);
    void AddFile(const core::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    // Staged through one block, written piece by piece.
    void FeedData(const uint8_t* bytes, size_t length) override;
    int32_t GetKind() const override { return kFileStreamUncompressedDiskCache; }
    uint32_t GetProcessedSize() const override { return m_Processed.load(std::memory_order_acquire); }

    const core::string& GetTempFolder() const { return m_Writer.GetTempFolder(); }

private:
    DiskCacheWriter m_Writer;
    std::vector<uint8_t> m_Staging;
    std::atomic<uint32_t> m_Processed{0};
    bool m_DirectoryRead = false;
};

// The web streams' cache hook: a disk-cache stream for the archive, or null (in memory)
// while the cache is disabled or has no folder.
FileStream* CreateDiskCacheFileStream(bool compressed, const core::string& cacheURL, int32_t cacheVersion,
                                      uint32_t totalSize);
