#include "Runtime/Serialize/WebArchiveHeader.h"

#include "Runtime/Serialize/WebArchiveReader.h"

int ParseWebArchiveHeader(WebArchiveHeader& header, const uint8_t* begin, const uint8_t* end)
{
    WebArchiveReader reader(begin, end);
    core::string signature;
    if (!reader.ReadString(signature))
        return kWebArchiveNeedsMoreData;
    const bool compressed = signature == kWebArchiveCompressedSignature;
    if (!compressed && signature != kWebArchiveUncompressedSignature)
        return kWebArchiveInvalid;
    header.compressed = compressed;

    if (!reader.ReadUInt32(header.formatVersion))
        return kWebArchiveNeedsMoreData;
    // A later version may lay its fields out otherwise: they cannot be read as these.
    if (header.formatVersion < 1 || header.formatVersion > kWebArchiveLatestFormatVersion)
        return kWebArchiveInvalid;
    if (!reader.ReadString(header.firstVersion) || !reader.ReadString(header.secondVersion) ||
        !reader.ReadUInt32(header.reservedCount) || !reader.ReadUInt32(header.headerSize))
        return kWebArchiveNeedsMoreData;
    if (header.headerSize > static_cast<size_t>(end - begin))
        return kWebArchiveNeedsMoreData;

    uint32_t levelCount = 0;
    if (!reader.ReadUInt32(header.levelsBeforeStreaming) || !reader.ReadUInt32(levelCount))
        return kWebArchiveNeedsMoreData;
    if (header.levelsBeforeStreaming > levelCount)
        return kWebArchiveInvalid;
    // The count comes from outside: the table is sized only once its bytes are known to be
    // there, so a count cannot ask for more memory than the buffer holds.
    if (static_cast<uint64_t>(levelCount) * 8 > reader.GetRemaining())
        return kWebArchiveNeedsMoreData;
    header.levels.resize_uninitialized(levelCount);
    for (WebArchiveLevel& level : header.levels)
    {
        reader.ReadUInt32(level.storedBytes);
        reader.ReadUInt32(level.decodedBytes);
    }

    header.completeSize = 0;
    if (header.formatVersion >= 2 && !reader.ReadUInt32(header.completeSize))
        return kWebArchiveNeedsMoreData;
    if (header.formatVersion >= 3 && !reader.Skip(4))
        return kWebArchiveNeedsMoreData;
    header.headerComplete = true;
    return kWebArchiveHeaderComplete;
}
