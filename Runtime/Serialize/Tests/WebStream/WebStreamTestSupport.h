#pragma once

// Streams, archives and feeding for the web-stream tests.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Serialize/ArchiveBlocks.h"
#include "Runtime/Serialize/WebStream.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

// Holds one reference to a new stream.
class StreamHandle
{
public:
    explicit StreamHandle(uint32_t expectedCRC = 0, const char* cacheURL = nullptr)
        : m_Stream(VEXEL_NEW(WebStream, kMemFile, cacheURL, 0, expectedCRC))
    {
        m_Stream->Retain();
    }
    ~StreamHandle() { m_Stream->Release(); }
    StreamHandle(const StreamHandle&) = delete;
    StreamHandle& operator=(const StreamHandle&) = delete;

    WebStream* operator->() const { return m_Stream; }
    WebStream& operator*() const { return *m_Stream; }

private:
    WebStream* m_Stream;
};

inline dynamic_array<uint8_t> RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    dynamic_array<uint8_t> bytes(kMemUtility);
    bytes.resize_uninitialized(static_cast<uint32_t>(count));
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

// Appends the archive in batches of the size (0: all at once), the last with status 1.
inline void Feed(WebStream& stream, const dynamic_array<uint8_t>& archive, size_t batch, bool last = true)
{
    const size_t step = batch == 0 ? archive.size() : batch;
    size_t offset = 0;
    do
    {
        const size_t count = std::min(step, archive.size() - offset);
        const bool final = last && offset + count == archive.size();
        stream.AppendReceivedData(archive.data() + offset, count,
                                  final ? kWebStreamLastBatch : kWebStreamReceiving);
        offset += count;
    } while (offset < archive.size());
}

struct EntryContent
{
    std::string name;
    std::vector<uint8_t> bytes;
    bool operator==(const EntryContent&) const = default;
};

// The finished stream's entries with their bytes, read through the block table.
inline std::vector<EntryContent> ReadEntries(WebStream& stream)
{
    std::vector<EntryContent> entries;
    FileStream* archive = stream.GetArchiveStream();
    if (archive == nullptr)
        return entries;
    Mutex::AutoLock lock(archive->GetEntryMutex());
    for (const ArchiveFileEntry& entry : archive->GetEntries())
    {
        EntryContent content{entry.name.c_str(), {}};
        ForEachArchivePiece(entry.blocks, entry.start, entry.end,
                            [&](const uint8_t* piece, uint32_t count)
                            { content.bytes.insert(content.bytes.end(), piece, piece + count); });
        entries.push_back(std::move(content));
    }
    return entries;
}
