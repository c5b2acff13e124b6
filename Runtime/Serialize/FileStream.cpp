/*
 * Turns the first decoded bytes into directory entries, keeps the stream's first error and checks
 * the entries' bytes against an expected CRC. ReadDirectory validates each record and hands it to
 * the virtual AddFile, for which AppendEntry is the way into the entry list. CheckCRC walks that
 * list, so it belongs after a successful ReadDirectory and after the data has arrived.
 */
#include "Runtime/Serialize/FileStream.h"

#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Serialize/ArchiveBlocks.h"
#include "Runtime/Serialize/CRC32.h"
#include "Runtime/Serialize/WebArchiveReader.h"

namespace
{
constexpr const char* kDirectoryError = "Invalid Vexel Web File (Can't read Directory).";
} // namespace

void FileStream::SetError(const core::string& error)
{
    Mutex::AutoLock lock(m_EntryMutex);
    if (m_Error.empty())
        m_Error = error;
}

bool FileStream::HasError()
{
    Mutex::AutoLock lock(m_EntryMutex);
    return !m_Error.empty();
}

core::string FileStream::GetError()
{
    Mutex::AutoLock lock(m_EntryMutex);
    return m_Error;
}

void FileStream::AppendEntry(const core::string& name, uint32_t start, uint32_t end,
                             const uint8_t* const* blocks)
{
    ArchiveFileEntry entry;
    entry.name = name;
    entry.start = start;
    entry.end = end;
    entry.blocks = blocks;
    m_Entries.push_back(std::move(entry));
}

bool FileStream::ReadDirectory(const uint8_t* bytes, size_t length, bool tentative)
{
    Mutex::AutoLock lock(m_EntryMutex);
    m_Entries.clear();
    WebArchiveReader reader(bytes, bytes + (bytes != nullptr ? length : 0));
    const uint64_t totalSize = GetTotalSize();
    core::set<core::string, kMemFile> names;
    uint32_t count = 0;
    bool valid = reader.ReadUInt32(count);
    // The count is not trusted for any allocation: a count of 1000 with bytes for two records ends
    // the loop at the third.
    for (uint32_t i = 0; valid && i < count; ++i)
    {
        core::string name;
        uint32_t offset = 0;
        uint32_t size = 0;
        valid = reader.ReadString(name) && reader.ReadUInt32(offset) && reader.ReadUInt32(size);
        // Offsets and sizes come from outside: the end is computed in 64 bits and must lie
        // inside the data area, and a name may be used once, since the files are registered
        // under their names.
        const uint64_t end = static_cast<uint64_t>(offset) + size;
        // The name is recorded only once the range has passed. An offset of 0xFFFFFFF0 with size
        // 0x20 ends at 0x100000010, which 32 bits would wrap to 0x10. The total is a 32-bit value,
        // so the cast below loses nothing.
        valid = valid && end <= totalSize && names.insert(ToLower(name)).second;
        if (valid)
            AddFile(name, offset, static_cast<uint32_t>(end));
    }
    if (valid)
        return true;
    // Entries added before the bad record are dropped, so a failed read leaves none.
    m_Entries.clear();
    // Noted before SetError, so that a tentative failure clears only its own error and keeps an
    // earlier one.
    const bool hadError = !m_Error.empty();
    SetError(kDirectoryError);
    if (tentative && !hadError)
        m_Error.clear();
    return false;
}

void FileStream::CheckCRC()
{
    if (m_ExpectedCRC == 0)
        return;
    Mutex::AutoLock lock(m_EntryMutex);
    uint32_t running = kCRC32Start;
    // One running value crosses all entries, so their order affects the result; data outside every
    // entry, such as the directory, isn't covered.
    for (const ArchiveFileEntry& entry : m_Entries)
    {
        if (entry.blocks == nullptr)
            continue;
        ForEachArchivePiece(entry.blocks, entry.start, entry.end,
                            [&](const uint8_t* piece, uint32_t count)
                            { running = ComputeCRC32(running, piece, count); });
    }
    const uint32_t computed = FinishCRC32(running);
    if (computed != m_ExpectedCRC)
        SetError(
            Format("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                   m_ExpectedCRC, computed));
}
