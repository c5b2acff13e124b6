#pragma once

// The archive stream of a web stream: it takes the data area of a web archive as it
// arrives, decodes it where it is compressed and turns it into the named files of the
// archive's directory. The decoded data area begins with the directory: a file count, then
// per file its name (NUL-terminated), offset and size (32-bit big-endian, offsets counted
// from the start of the data area).
//
// Kinds: 0 compressed in memory (CompressedFileStreamMemory), 1 compressed into the
// download cache, 2 stored in memory (UncompressedFileStream), 3 stored into the download
// cache. The in-memory kinds keep the data area in ArchiveBlocks and their entries point
// into the blocks; the cache kinds' entries carry no blocks.
//
// Threads: fed and finished by the web stream's decoding thread; the entries and the error
// are guarded by the entry mutex, which the web stream's progress step and bundle loading
// take too. The processed count is published with release order after the bytes below it.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/CoreString.h"

enum FileStreamKind : int32_t
{
    kFileStreamCompressedMemory = 0,
    kFileStreamCompressedDiskCache = 1,
    kFileStreamUncompressedMemory = 2,
    kFileStreamUncompressedDiskCache = 3,
};

// The directory must lie inside this many first bytes of an archive kept in memory.
constexpr uint32_t kArchiveDirectoryLimit = 102400;

struct ArchiveFileEntry
{
    core::string name;
    // Offsets in the decoded data area; start <= end <= the total size.
    uint32_t end = 0;
    // The archive's block table, or null for the cache kinds.
    const uint8_t* const* blocks = nullptr;
    uint32_t start = 0;
};

class FileStream
{
public:
    // Records one directory entry (the caller holds the entry mutex).
    virtual void AddFile(const core::string& name, uint32_t start, uint32_t end) = 0;
    virtual ~FileStream() = default;
    // Once, when every byte has been fed or the web stream stops.
    virtual void Finish() = 0;
    // The next bytes of the data area.
    virtual void FeedData(const uint8_t* bytes, size_t length) = 0;
    virtual int32_t GetKind() const = 0;
    // The decoded data area's size, and the decoded bytes so far.
    virtual uint32_t GetTotalSize() const = 0;
    virtual uint32_t GetProcessedSize() const = 0;

    FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Reads the directory from the first decoded bytes: clears the entries and adds each one
    // through AddFile. A directory that runs past the bytes, an entry whose end lies before
    // its start or beyond the total size, and two entries of the same name (paths compare
    // ignoring case) set "Invalid Vexel Web File (Can't read Directory)." and give false.
    // Tentatively, an error the read itself set is cleared again. Takes the entry mutex.
    bool ReadDirectory(const uint8_t* bytes, size_t length, bool tentative);
    // With an expected CRC other than 0: the CRC of every entry's bytes that lie in
    // memory, in directory order, must match it; else the CRC error is set.
    void CheckCRC();

    void SetExpectedCRC(uint32_t crc) { m_ExpectedCRC = crc; }
    uint32_t GetExpectedCRC() const { return m_ExpectedCRC; }

    // The first error wins; later ones are dropped.
    void SetError(const core::string& error);
    bool HasError();
    core::string GetError();

    Mutex& GetEntryMutex() { return m_EntryMutex; }
    // The caller holds the entry mutex.
    const core::vector<ArchiveFileEntry, kMemFile>& GetEntries() const { return m_Entries; }

protected:
    // The caller holds the entry mutex.
    void AppendEntry(const core::string& name, uint32_t start, uint32_t end, const uint8_t* const* blocks);

private:
    // Guarded by the entry mutex.
    core::vector<ArchiveFileEntry, kMemFile> m_Entries;
    Mutex m_EntryMutex;
    core::string m_Error;
    // Set once, before the first feed.
    uint32_t m_ExpectedCRC = 0;
};
