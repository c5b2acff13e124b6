#pragma once

// Writes serialized files exactly as SerializedFile reads them: the header, the metadata
// (version string, build target, object table, externals) and each object's bytes as the
// object's own BinaryWriteTransfer produces them, so reading and writing are symmetric by
// construction. Used by tests and the data tools, never by the player.
//
// The layout settings default to the file the player reads; changing them (or the stored
// start and size of an entry) makes the variants the reader must refuse or accept: older
// format versions (metadata at the end), other byte orders, build targets and version
// strings, large path IDs, type-tree counts, entries outside the file.

#include <cstdint>
#include <optional>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Core/Utilities/Version.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFlags.h"

class Object;

class SerializedFileWriter
{
public:
    struct ObjectRecord
    {
        int64_t pathID = 0;
        int32_t typeID = 0;
        int16_t classID = 0;
        uint16_t destroyed = 0;
        dynamic_array<uint8_t> bytes = dynamic_array<uint8_t>(kMemSerialization);
        // Written into the table instead of the real start (relative to the data offset)
        // and size, for files whose table does not match their data.
        std::optional<int32_t> storedByteStart;
        std::optional<int32_t> storedByteSize;
    };

    // Format version 9 keeps the metadata after the header; 5 to 8 keep it at the end.
    uint32_t formatVersion = kSerializedFileFormatVersion;
    // 0: little-endian, this platform's order. Only the marker is written.
    uint8_t byteOrder = 0;
    core::string engineVersion = kVexelVersion;
    int32_t buildTarget = kVexelBuildTarget;
    // Written as the type-tree count; no type-tree bytes follow it.
    int32_t typeTreeCount = 0;
    // Path IDs stored in 8 bytes.
    bool largePathIDs = false;

    // The object's bytes through its BinaryWriteTransfer with these flags; the table's type
    // ID is the class ID. Entries are written in the order added (the reader wants
    // ascending path IDs).
    ObjectRecord& AddObject(int64_t pathID, Object& object,
                            TransferInstructionFlags flags = kTransferFileReferences);
    ObjectRecord& AddObjectBytes(int64_t pathID, int16_t classID, const void* bytes, size_t byteCount);
    void AddExternal(const ExternalFileRef& external);

    // The whole file.
    dynamic_array<uint8_t> Write() const;
    bool WriteToFile(core::string_view path) const;

private:
    void WriteMetadata(dynamic_array<uint8_t>& out, const core::vector<uint32_t>& starts) const;

    core::vector<ObjectRecord> m_Objects;
    core::vector<ExternalFileRef> m_Externals;
};

// Splits bytes into blocks of the size SerializedFile::OpenFromMemory reads, for tests of
// files held in memory. The pointers point into `bytes`.
core::vector<const uint8_t*> SplitIntoMemoryBlocks(const dynamic_array<uint8_t>& bytes,
                                                   size_t blockSize = kSerializedFileMemoryBlockSize);
