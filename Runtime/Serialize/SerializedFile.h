#pragma once

// A serialized file opened for reading: a 20-byte header, a metadata block describing each
// stored object (its path ID, where its bytes lie, its class) and the other files it refers
// to, and the objects' bytes as their binary transfer routines wrote them.
//
// Header (big-endian words): metadata size, file size, format version, data offset
// (version 9), byte order (version 9; 0 little-endian). Version 9 keeps the metadata after
// the header and counts object starts from the data offset; older versions keep it at the
// file's end, after a byte-order byte, and count from the file's start. Only files in this
// platform's byte order, for its build target and of this engine version (or marked "\n1")
// are read. Every count, offset and size of the metadata is checked before it is used.
//
// A file is read by one thread at a time; its owner serialises the reads.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/CacheReader.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/TransferFlags.h"

class Object;

// The newest format version; the header is always this long.
constexpr uint32_t kSerializedFileFormatVersion = 9;
constexpr size_t kSerializedFileHeaderSize = 20;
// The byte length of a file that takes everything from its base offset on.
constexpr size_t kSerializedFileToTheEnd = SIZE_MAX;
// Block size of serialized files read from disk and from memory.
constexpr size_t kSerializedFileBlockSize = 7168;
constexpr size_t kSerializedFileMemoryBlockSize = 102400;

struct SerializedObjectEntry
{
    int32_t pathID;
    // Within the file (the data offset added); the file's base offset is added on reading.
    uint32_t byteStart;
    uint32_t byteSize;
    int32_t typeID;
    int16_t classID;
    // Non-zero marks a deleted object.
    uint16_t destroyed;
};

struct ExternalFileRef
{
    core::string path;
    int32_t type = 0;
    uint32_t guid[4] = {};
};

class SerializedFile
{
public:
    SerializedFile() = default;
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // Reads the file at path through a block cache, the file starting at baseOffset inside
    // it and taking at most byteLength bytes from there (its header's size must fit). False when the file is
    // not one this player can read: header problems fail without a log line, leaving their reason in
    // GetOpenFailure for the owner to report; metadata problems log their error and "Failed to read file '%s'
    // because it is corrupted.".
    bool Open(core::string_view path, const ResourceImageGroup& resourceImages, size_t blockSize,
              size_t maximumCachedBlocks, TransferInstructionFlags options, uint32_t baseOffset = 0,
              size_t byteLength = kSerializedFileToTheEnd);
    // The same over memory blocks of kSerializedFileMemoryBlockSize bytes, not owned.
    bool OpenFromMemory(const uint8_t* const* blocks, size_t length, uint32_t baseOffset,
                        TransferInstructionFlags options);

    // Reads the object stored under pathID into `object`, first producing one of the
    // stored class with the given instance ID when `object` is null. An absent or destroyed
    // entry does nothing. A read that consumes another number of bytes than stored is
    // logged and the object stays loaded.
    void ReadObject(int32_t pathID, int32_t instanceID, ObjectCreationMode mode, bool persistent,
                    Object*& object);

    bool IsAvailable(int32_t pathID) const;
    // -1 for a path ID the table does not hold.
    int32_t GetClassID(int32_t pathID) const;
    // Appends, in table order, every entry not destroyed whose class has a factory.
    void CollectObjectsOfLoadableClasses(dynamic_array<int32_t>& pathIDs) const;
    // The last entry's path ID; 0 for an empty table.
    int32_t GetHighestPathID() const;
    // Marks the entry destroyed and returns true; an absent path ID gets a destroyed entry
    // at its sorted place and false.
    bool DestroyObject(int32_t pathID);
    void AddExternal(const ExternalFileRef& external);
    // Drops the block source, the externals and the object table.
    void Close();

    const dynamic_array<SerializedObjectEntry>& GetObjects() const { return m_Objects; }
    const core::vector<ExternalFileRef, kMemDynamicArray>& GetExternals() const { return m_Externals; }
    TransferInstructionFlags GetOptions() const { return m_Options; }
    // Why the last open failed on the header, as a clause that completes "because ..."
    // (e.g. "it was cut short: ..."); empty after a successful open and after a failure
    // that was logged already.
    const core::string& GetOpenFailure() const { return m_OpenFailure; }
    // -2 until the metadata was read.
    int32_t GetBuildTarget() const { return m_BuildTarget; }
    bool IsDirty() const { return m_Dirty; }
    bool IsMemoryBacked() const { return m_MemoryBacked; }
    // Set by the owner for files opened from an explicit location; such files, like
    // memory-backed ones, stay open when idle files are closed.
    bool HasExplicitLocation() const { return m_ExplicitLocation; }
    void SetExplicitLocation(bool explicitLocation) { m_ExplicitLocation = explicitLocation; }

private:
    struct SourceDeleter
    {
        void operator()(CacheReaderBase* source) const;
    };
    using SourcePointer = std::unique_ptr<CacheReaderBase, SourceDeleter>;

    bool OpenSource(SourcePointer source, uint32_t baseOffset, TransferInstructionFlags options);
    bool ReadHeader();
    // Keeps the reason of a header problem, formatted, and answers false.
    bool FailHeader(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool ReadMetadata(uint32_t version, uint32_t dataOffset, const uint8_t* buffer, size_t length,
                      uint32_t fileSize);
    // The first entry whose path ID is not below pathID.
    const SerializedObjectEntry* LowerBound(int32_t pathID) const;
    const SerializedObjectEntry* Find(int32_t pathID) const;

    uint32_t m_BaseOffset = 0;
    // How many bytes from the base offset on the file may take.
    size_t m_ByteLength = kSerializedFileToTheEnd;
    // Sorted by ascending path ID.
    dynamic_array<SerializedObjectEntry> m_Objects = dynamic_array<SerializedObjectEntry>(kMemSerialization);
    bool m_Dirty = false;
    bool m_MemoryBacked = false;
    bool m_ExplicitLocation = false;
    TransferInstructionFlags m_Options = 0;
    int32_t m_BuildTarget = -2;
    core::vector<ExternalFileRef, kMemDynamicArray> m_Externals;
    SourcePointer m_Source;
    ResourceImageGroup m_ResourceImages;
    core::string m_OpenFailure;
};
