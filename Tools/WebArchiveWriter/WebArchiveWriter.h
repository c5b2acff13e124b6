#pragma once

// Writes web archives exactly as the web stream and bundle loading read them: the header
// (signature, format version, two version strings, header size, level table, complete size
// and, from version 3, the directory's byte length, padded to a multiple of 16), then the
// data area (the directory, then each file at an offset aligned to 16), stored as is ("VexelRaw") or LZMA-compressed
// ("VexelWeb", 13 bytes of LZMA header before the compressed data). Used by tests, fuzz
// seeds, benchmarks and data tools, never by the player.
//
// The defaults give a well-formed archive of format version 3 with one level. The stored
// overrides write a value in place of the real one, for the archives the readers must
// refuse: every row of the failure table can be made from them, and cutting the written
// bytes gives the truncated ones.

#include <array>
#include <cstdint>
#include <optional>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"

class WebArchiveWriter
{
public:
    struct File
    {
        core::string name;
        dynamic_array<uint8_t> bytes{kMemUtility};
        // Written into the directory in place of the real offset and size.
        std::optional<uint32_t> storedOffset;
        std::optional<uint32_t> storedSize;
    };

    // "VexelWeb" with an LZMA-compressed data area, else "VexelRaw".
    bool compressed = true;
    uint32_t formatVersion = 3;
    // Together at most 14 bytes with their NULs, so that the fixed fields up to the level
    // count fill the 43 bytes an uncompressed bundle file's reader reads first.
    core::string firstVersion = "1.0";
    core::string secondVersion;
    // The number of files at the end of each level, ascending; empty: one level holding
    // every file. Each level's decoded count is the end of its last file.
    core::vector<uint32_t> levelFileCounts;
    // The level count when not set.
    std::optional<uint32_t> levelsBeforeStreaming;
    int32_t compressionLevel = 5;
    uint32_t dictionarySize = 1u << 20;

    // Corrupt variants.
    core::string signature;
    std::optional<uint32_t> storedHeaderSize;
    std::optional<uint32_t> storedCompleteSize;
    std::optional<uint32_t> storedDirectoryLength;
    std::optional<uint32_t> storedFileCount;
    std::optional<uint64_t> storedLzmaSize;
    std::optional<std::array<uint8_t, 5>> storedLzmaProperties;
    // Breaks the range coder's first byte, which the decoder refuses.
    bool corruptCompressedData = false;

    WebArchiveWriter();

    File& AddFile(core::string_view name, const uint8_t* bytes, size_t count);
    File& AddFile(core::string_view name, const dynamic_array<uint8_t>& bytes);

    // The whole archive.
    dynamic_array<uint8_t> Write() const;
    bool WriteToFile(core::string_view path) const;
    // The decoded data area: the directory and the files.
    dynamic_array<uint8_t> WriteDataArea() const;
    // The CRC-32 a stream computes: every file's bytes in directory order.
    uint32_t ComputeCRC() const;
    // Where each file starts in the data area.
    core::vector<uint32_t> FileOffsets() const;

private:
    uint32_t DirectoryLength() const;
    dynamic_array<uint8_t> Compress(const dynamic_array<uint8_t>& dataArea) const;

    core::vector<File> m_Files;
};
