#pragma once

// The header of a web archive: a signature ("VexelWeb" for an LZMA-compressed data area,
// "VexelRaw" for a stored one), the format version (1 to 3), two version strings, the
// header's size, the level table and, from version 2, the archive's complete size. All
// integers are 32-bit big-endian; the data area starts at the header size.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"

inline constexpr char kWebArchiveCompressedSignature[] = "VexelWeb";
inline constexpr char kWebArchiveUncompressedSignature[] = "VexelRaw";
inline constexpr uint32_t kWebArchiveLatestFormatVersion = 3;

// One entry of the level table.
struct WebArchiveLevel
{
    // Data-area bytes as stored (compressed) up to the end of the level.
    uint32_t storedBytes = 0;
    // Decoded data-area bytes that must exist for the level to be complete.
    uint32_t decodedBytes = 0;
};

struct WebArchiveHeader
{
    uint32_t formatVersion = 0;
    // Kept, never checked.
    core::string firstVersion;
    core::string secondVersion;
    uint32_t reservedCount = 0;
    uint32_t headerSize = 0;
    // 0 for format version 1.
    uint32_t completeSize = 0;
    uint32_t levelsBeforeStreaming = 0;
    dynamic_array<WebArchiveLevel> levels{kMemFile};
    bool headerComplete = false;
    // True for "VexelWeb".
    bool compressed = false;
};

enum WebArchiveParseResult
{
    kWebArchiveHeaderComplete = 0,
    kWebArchiveNeedsMoreData = 1,
    kWebArchiveInvalid = 2,
};

// Parses the header from the bytes [begin, end): 0 when complete, 1 when the bytes end
// before it does (the whole header, up to its stated size, must be there), 2 when the
// bytes are no web archive, its format version is not 1 to 3 or its level table is
// inconsistent. Pure; any thread.
int ParseWebArchiveHeader(WebArchiveHeader& header, const uint8_t* begin, const uint8_t* end);
