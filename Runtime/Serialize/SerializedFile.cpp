/*
 * Opens a serialized file through a block cache, checks its header and metadata, and then reads
 * single objects from it by path ID. Open and OpenFromMemory both end in OpenSource, which stores
 * the source and runs ReadHeader. That copies the metadata block into memory and hands it to
 * ReadMetadata, which fills m_Objects and m_Externals through a MetadataCursor. Later lookups are
 * binary searches in m_Objects, so whatever changes the table must keep it sorted by path ID.
 * ReadObject goes back to the source for an object's bytes.
 */
#include "Runtime/Serialize/SerializedFile.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/Version.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacher.h"

namespace
{
constexpr int16_t kScriptBehaviourClassID = 114;
// An identifier retired in favour of the next lower one.
constexpr int32_t kRetiredTypeID = 1012;
// ReadObjectTable substitutes this in both the type ID and the class ID, so an object stored as
// 1012 is created as class 1011.
constexpr int32_t kReplacementTypeID = 1011;
constexpr uint32_t kAllHideFlags = 0xF;

// Each byte is widened before its shift, because a plain byte would promote to a signed int and a
// top byte of 0x80 or more would shift into the sign bit. The bytes 00 00 01 02 give 258 on a host
// of either byte order.
uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

// Reads the metadata block's fields in this platform's byte order, failing (and staying
// failed) instead of reading past the block's end.
class MetadataCursor
{
public:
    // Borrows the buffer, which must outlive the cursor.
    MetadataCursor(const uint8_t* data, size_t length) : m_Current(data), m_End(data + length) {}

    // Copies instead of casting the pointer, because fields that follow a string can lie at
    // unaligned addresses. T must be trivially copyable; an array type reads all its elements in
    // one step.
    template <class T> bool Read(T& value)
    {
        if (Remaining() < sizeof(T))
            return Fail();
        std::memcpy(&value, m_Current, sizeof(T));
        m_Current += sizeof(T);
        return true;
    }
    // Bytes up to and including a NUL.
    bool ReadString(core::string& value)
    {
        // A string without its NUL inside the block is refused, so the search cannot run past the
        // end.
        const void* nul = Remaining() == 0 ? nullptr : std::memchr(m_Current, 0, Remaining());
        if (nul == nullptr)
            return Fail();
        const uint8_t* end = static_cast<const uint8_t*>(nul);
        value.assign(reinterpret_cast<const char*>(m_Current), static_cast<size_t>(end - m_Current));
        // The NUL is skipped but not stored in the value.
        m_Current = end + 1;
        return true;
    }
    // A signed count of records of at least recordBytes each that must fit in what remains.
    bool ReadCount(int32_t& count, size_t recordBytes)
    {
        // Dividing what remains avoids the overflow that multiplying count by recordBytes could
        // bring. With 100 bytes left and 20-byte records a count of 5 passes and 6 fails, so a
        // damaged count cannot cause a huge allocation. recordBytes must not be zero.
        if (!Read(count) || count < 0 || size_t(count) > Remaining() / recordBytes)
            return Fail();
        return true;
    }
    // Answers 0 once a read has failed, which is what makes the later reads fail as well.
    size_t Remaining() const { return m_Failed ? 0 : static_cast<size_t>(m_End - m_Current); }

private:
    bool Fail()
    {
        m_Failed = true;
        return false;
    }

    const uint8_t* m_Current;
    const uint8_t* m_End;
    bool m_Failed = false;
};

// With a line feed in the string, only the text after the first one counts: "x\n1" matches and
// "x\n2" does not, whatever x is. Without one, the whole string must equal this engine's version.
bool VersionStringMatches(const core::string& version)
{
    const size_t lineFeed = version.find('\n');
    if (lineFeed != core::string::npos)
        return version.compare(lineFeed + 1, core::string::npos, "1") == 0;
    return version == kVexelVersion;
}
// The object table: path IDs strictly ascending, each object's bytes inside the file.
bool ReadObjectTable(MetadataCursor& cursor, uint32_t version, uint32_t dataOffset, uint32_t fileSize,
                     dynamic_array<SerializedObjectEntry>& objects)
{
    int32_t largePathIDs = 0;
    if (version >= 7 && !cursor.Read(largePathIDs))
        return false;
    // An entry is a path ID of 4 or 8 bytes, then three 4-byte fields and two 2-byte fields: 4 +
    // 12 + 4 = 20, or 24 with the large path ID.
    const size_t entrySize = largePathIDs != 0 ? 24 : 20;
    int32_t objectCount = 0;
    if (!cursor.ReadCount(objectCount, entrySize))
        return false;
    objects.clear();
    objects.reserve(static_cast<uint32_t>(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        SerializedObjectEntry entry;
        if (largePathIDs != 0)
        {
            // Only the low word of a little-endian 64-bit path ID is used.
            uint32_t words[2];
            if (!cursor.Read(words))
                return false;
            // The ordering check below sees this truncated, signed value, so two stored IDs with
            // equal low words are refused as duplicates.
            entry.pathID = static_cast<int32_t>(words[0]);
        }
        else if (!cursor.Read(entry.pathID))
        {
            return false;
        }
        int32_t byteStart = 0;
        int32_t byteSize = 0;
        int32_t typeID = 0;
        int16_t classID = 0;
        uint16_t destroyed = 0;
        if (!cursor.Read(byteStart) || !cursor.Read(byteSize) || !cursor.Read(typeID) ||
            !cursor.Read(classID) || !cursor.Read(destroyed))
            return false;
        // The sum is made in 64 bits so that it cannot wrap. With a data offset of 4096, a start
        // of 100 and a size of 50, the object ends at 4246, and the file must be at least that
        // long.
        const int64_t start = int64_t(dataOffset) + byteStart;
        if (byteStart < 0 || byteSize < 0 || start + byteSize > int64_t(fileSize))
            return false;
        // Lookups are binary searches: the table must be strictly ascending.
        if (!objects.empty() && entry.pathID <= objects.back().pathID)
            return false;
        // The cast loses nothing: the check above keeps start between 0 and fileSize, which is
        // itself a 32-bit value.
        entry.byteStart = static_cast<uint32_t>(start);
        entry.byteSize = static_cast<uint32_t>(byteSize);
        entry.typeID = typeID == kRetiredTypeID ? kReplacementTypeID : typeID;
        entry.classID = classID == kRetiredTypeID ? kReplacementTypeID : classID;
        entry.destroyed = destroyed;
        objects.push_back(entry);
    }
    return true;
}

bool ReadExternalTable(MetadataCursor& cursor, uint32_t version,
                       core::vector<ExternalFileRef, kMemDynamicArray>& externals)
{
    // The smallest external entry: the path's NUL, plus GUID and type from version 5 on,
    // plus the ignored string's NUL from version 6 on.
    const size_t externalSize = version >= 6 ? 22 : version >= 5 ? 21 : 1;
    int32_t externalCount = 0;
    // From version 6 on, 44 remaining bytes allow two entries of at least 22 bytes, and a count of
    // 3 is refused before the vector is resized.
    if (!cursor.ReadCount(externalCount, externalSize))
        return false;
    externals.clear();
    externals.resize(static_cast<size_t>(externalCount));
    // The stored order is the ignored string, GUID, type and path. Before version 5 an entry is
    // the path alone, and GUID and type keep their zero defaults.
    for (ExternalFileRef& external : externals)
    {
        core::string ignored;
        if (version >= 6 && !cursor.ReadString(ignored))
            return false;
        if (version >= 5 && (!cursor.Read(external.guid) || !cursor.Read(external.type)))
            return false;
        if (!cursor.ReadString(external.path))
            return false;
    }
    return true;
}
} // namespace

// Releases the source under the same memory label, kMemFile, that both open functions allocate it
// with.
void SerializedFile::SourceDeleter::operator()(CacheReaderBase* source) const
{
    VEXEL_DELETE(source, kMemFile);
}

SerializedFile::~SerializedFile()
{
    Close();
}

bool SerializedFile::Open(core::string_view path, const ResourceImageGroup& resourceImages, size_t blockSize,
                          size_t maximumCachedBlocks, TransferInstructionFlags options, uint32_t baseOffset,
                          size_t byteLength)
{
    // The byte length must be set before OpenSource, which reads the header at once and limits the
    // file by it.
    m_ResourceImages = resourceImages;
    m_ByteLength = byteLength;
    return OpenSource(
        SourcePointer(VEXEL_NEW(FileCacherRead, kMemFile, path, blockSize, maximumCachedBlocks)), baseOffset,
        options);
}

bool SerializedFile::OpenFromMemory(const uint8_t* const* blocks, size_t length, uint32_t baseOffset,
                                    TransferInstructionFlags options)
{
    m_MemoryBacked = true;
    return OpenSource(SourcePointer(VEXEL_NEW(MemoryCacherReadBlocks, kMemFile, blocks, length,
                                              kSerializedFileMemoryBlockSize)),
                      baseOffset, options);
}

bool SerializedFile::OpenSource(SourcePointer source, uint32_t baseOffset, TransferInstructionFlags options)
{
    m_Source = std::move(source);
    m_BaseOffset = baseOffset;
    // Stored before ReadHeader runs, since ReadMetadata tests these options to decide on the
    // version check. ReadObject later starts its transfer flags from them.
    m_Options = options | kTransferPlayerData;
    return m_Source == nullptr || ReadHeader();
}

bool SerializedFile::ReadHeader()
{
    m_OpenFailure.clear();
    const size_t sourceLength = m_Source->GetSourceLength();
    // The comparison comes first because the unsigned subtraction would wrap for a base offset
    // beyond the source. A source of 1000 bytes with a base offset of 200 and a byte length of 500
    // gives min(800, 500) = 500.
    const size_t available =
        m_BaseOffset > sourceLength ? 0 : std::min(sourceLength - m_BaseOffset, m_ByteLength);
    if (available < kSerializedFileHeaderSize)
        return FailHeader("it holds %zu bytes, fewer than the %zu of a serialized file's header", available,
                          kSerializedFileHeaderSize);

    uint8_t header[kSerializedFileHeaderSize];
    ReadFromCacher(*m_Source, header, m_BaseOffset, sizeof(header));
    const uint32_t metadataSize = ReadBigEndian32(header);
    const uint32_t fileSize = ReadBigEndian32(header + 4);
    const uint32_t version = ReadBigEndian32(header + 8);
    if (metadataSize == 0xFFFFFFFFu)
        return FailHeader("its header is damaged");
    if (version == 1 || version > kSerializedFileFormatVersion)
        return FailHeader("its format version %u is not one this player reads", version);
    // Fewer bytes than the header promises are refused, while extra bytes after the file are
    // accepted. From here on, a range checked against fileSize also lies inside the source.
    if (fileSize > available)
        return FailHeader("it was cut short: its header gives %u bytes, only %zu are there", fileSize,
                          available);

    // Stays 0 for formats before version 9, whose object starts already count from the file's
    // start.
    uint32_t dataOffset = 0;
    uint8_t byteOrder = 0;
    uint64_t metadataStart = 0;
    uint32_t metadataLength = 0;
    if (version == kSerializedFileFormatVersion)
    {
        dataOffset = ReadBigEndian32(header + 12);
        // The addition is done in 64 bits, as a metadata size near the 32-bit limit would
        // otherwise wrap to a small sum and pass.
        if (dataOffset > fileSize || kSerializedFileHeaderSize + uint64_t(metadataSize) > fileSize)
            return FailHeader("its header is damaged");
        byteOrder = header[16];
        metadataStart = kSerializedFileHeaderSize;
        metadataLength = metadataSize;
    }
    else
    {
        // The size includes the byte-order byte, so zero is impossible and would make the length
        // below wrap. For a file of 1000 bytes with a metadata size of 200, the byte order is at
        // 800 and the metadata fills the 199 bytes from 801.
        if (metadataSize == 0 || metadataSize > fileSize)
            return FailHeader("its header is damaged");
        ReadFromCacher(*m_Source, &byteOrder, m_BaseOffset + (fileSize - metadataSize), 1);
        metadataStart = fileSize - metadataSize + 1;
        metadataLength = metadataSize - 1;
    }
    if (byteOrder > 1)
        return FailHeader("its header is damaged");
    if (byteOrder == 1)
    {
        // The objects' bytes would be read in the wrong byte order: refuse the file rather
        // than hand out objects with garbage fields.
        ErrorString(
            Format("The file '%s' is stored in big-endian byte order, which this platform cannot read.",
                   m_Source->GetSourceName().c_str()));
        // This failure was logged directly, so m_OpenFailure stays empty and the owner has no
        // reason to report it again.
        return false;
    }

    dynamic_array<uint8_t> metadata(kMemTempAlloc);
    metadata.resize_uninitialized(metadataLength);
    ReadFromCacher(*m_Source, metadata.data(), m_BaseOffset + metadataStart, metadataLength);
    // An empty metadata block also ends here, because the first field read from it fails.
    if (!ReadMetadata(version, dataOffset, metadata.data(), metadata.size(), fileSize))
    {
        ErrorString(
            Format("Failed to read file '%s' because it is corrupted.", m_Source->GetSourceName().c_str()));
        // ReadMetadata may have filled part of the tables before it failed; clearing them keeps
        // lookups from finding entries of a refused file.
        m_Objects.clear();
        m_Externals.clear();
        return false;
    }
    return true;
}

// The fields have no tags or offsets, so they must be read in exactly this order, and the format
// version decides which are present. A false return makes ReadHeader log the file as corrupted, in
// addition to any message logged here.
bool SerializedFile::ReadMetadata(uint32_t version, uint32_t dataOffset, const uint8_t* buffer, size_t length,
                                  uint32_t fileSize)
{
    MetadataCursor cursor(buffer, length);

    core::string versionString;
    if (version >= 7 && !cursor.ReadString(versionString))
        return false;
    // Older formats store no build target, so they skip the check and leave m_BuildTarget as it
    // was.
    if (version >= 8)
    {
        if (!cursor.Read(m_BuildTarget))
            return false;
        if (m_BuildTarget != kVexelBuildTarget)
        {
            ErrorString(
                Format("The file can not be loaded because it was created for another build target that "
                       "is not compatible with this platform.\nPlease make sure to build asset bundles "
                       "using the build target platform that it is used by.\nFile's Build target is: %d\n",
                       m_BuildTarget));
            return false;
        }
    }

    int32_t typeTreeCount = 0;
    if (!cursor.Read(typeTreeCount))
        return false;
    if (typeTreeCount != 0)
    {
        // The type trees come before the remaining fields, and this player has no reader
        // for them: the fields after them cannot be found.
        ErrorString(
            "Serialized file contains typetrees but the target can't use them. Will ignore typetrees.");
        return false;
    }

    if (!ReadObjectTable(cursor, version, dataOffset, fileSize, m_Objects))
        return false;

    // The check waits for the object table because a file without objects is accepted from any
    // engine version. Files opened as builtin resources are exempt too.
    if (!m_Objects.empty() && (m_Options & kTransferBuiltinResources) == 0 &&
        !VersionStringMatches(versionString))
    {
        ErrorString(
            Format("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
                   m_Source->GetSourceName().c_str(), kVexelVersion, versionString.c_str()));
        return false;
    }

    if (!ReadExternalTable(cursor, version, m_Externals))
        return false;

    core::string trailing;
    // The last string's content is dropped, but it must be present from version 5 on, so a block
    // cut off before it is refused.
    return version < 5 || cursor.ReadString(trailing);
}

bool SerializedFile::FailHeader(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_OpenFailure = VFormat(format, args);
    va_end(args);
    return false;
}

// With path IDs 2, 5 and 9 in the table, 5 gives its own entry, 6 gives the entry of 9 and 10
// gives end(), which must not be dereferenced. An insertion by DestroyObject can invalidate the
// returned pointer.
const SerializedObjectEntry* SerializedFile::LowerBound(int32_t pathID) const
{
    return std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                            [](const SerializedObjectEntry& entry, int32_t id) { return entry.pathID < id; });
}

// Destroyed entries are found as well, so callers that need a live object must test the flag
// themselves.
const SerializedObjectEntry* SerializedFile::Find(int32_t pathID) const
{
    const SerializedObjectEntry* entry = LowerBound(pathID);
    return entry != m_Objects.end() && entry->pathID == pathID ? entry : nullptr;
}

namespace
{
// Names the behaviour whose stored fields its script's layout does not match: the file, the
// path ID and the script's class.
core::string DescribeScriptLayoutMismatch(Object& behaviour, int32_t pathID, const core::string& fileName,
                                          uint32_t byteSize)
{
    const ScriptBehaviourHooks& hooks = HookSlot<ScriptBehaviourHooks>::Get();
    // The hook is optional; without it the message shows an empty class name.
    const core::string className =
        hooks.getScriptClassName != nullptr ? hooks.getScriptClassName(&behaviour) : core::string();
    return Format("The script behaviour at path ID %d in '%s' (script class '%s') was stored with another "
                  "layout than its script reads (%u bytes stored)",
                  static_cast<int>(pathID), fileName.c_str(), className.c_str(), byteSize);
}
} // namespace

void SerializedFile::ReadObject(int32_t pathID, int32_t instanceID, ObjectCreationMode mode, bool persistent,
                                Object*& object)
{
    const SerializedObjectEntry* entry = Find(pathID);
    if (entry == nullptr || entry->destroyed != 0 || m_Source == nullptr)
        return;

    if (object == nullptr)
    {
        // The new object goes to the caller through the reference parameter and stays there even
        // if the read below turns out mismatched.
        object = CreateObjectOfClass(entry->classID, instanceID, kMemBaseObject, mode);
        if (object == nullptr)
        {
            ErrorString(Format("Could not produce class with ID %d", entry->classID));
            return;
        }
    }
    object->SetIsPersistent(persistent);

    TransferInstructionFlags flags = m_Options | kTransferFileReferences;
    if (mode == kCreateObjectFromNonMainThread)
        flags |= kTransferLoadingThread;
    BinaryReadTransfer transfer(flags);
    CachedBlockReader& reader = transfer.GetCachedReader();
    // Widened before adding, so base offset and entry start cannot wrap in 32 bits where size_t is
    // wider.
    const size_t start = size_t(m_BaseOffset) + entry->byteStart;
    reader.InitRead(*m_Source, start, entry->byteSize);
    reader.SetResourceImageGroup(m_ResourceImages);
    object->VirtualTransferRead(transfer);
    const size_t consumed = reader.End() - start;
    // A read past the stored bytes stops the reader there, so the count may even match.
    const bool readPastEnd = reader.IsOutOfBounds();
    // A mismatch is only logged. The object keeps the fields it has read.
    if (consumed != entry->byteSize)
    {
        if (entry->classID == kScriptBehaviourClassID)
            ErrorString(
                Format("A script behaviour has a different serialization layout when loading. (Read %d "
                       "bytes but expected %d bytes)\nDid you #ifdef VEXEL_EDITOR a section of your "
                       "serialized properties in any of your scripts?",
                       static_cast<int>(consumed), static_cast<int>(entry->byteSize)));
        else
            ErrorString(
                Format("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d "
                       "bytes)",
                       ClassIDToString(entry->classID), static_cast<int>(consumed),
                       static_cast<int>(entry->byteSize)));
    }
    // A script behaviour with a wrong count gets this second message, which adds the file, path ID
    // and script class. One that ran past its bytes with a matching count gets this message alone.
    if (entry->classID == kScriptBehaviourClassID && (consumed != entry->byteSize || readPastEnd))
        ErrorString(
            DescribeScriptLayoutMismatch(*object, pathID, m_Source->GetSourceName(), entry->byteSize));

    if ((m_Options & kTransferBuiltinResources) != 0)
        object->SetHideFlags(kAllHideFlags);
}

bool SerializedFile::IsAvailable(int32_t pathID) const
{
    const SerializedObjectEntry* entry = Find(pathID);
    return entry != nullptr && entry->destroyed == 0;
}

int32_t SerializedFile::GetClassID(int32_t pathID) const
{
    const SerializedObjectEntry* entry = Find(pathID);
    VexelAssert(entry != nullptr);
    // Covers the case where the assertion does not stop the program. A destroyed entry still
    // answers with its class ID, which is 0 for one that DestroyObject inserted.
    return entry != nullptr ? entry->classID : -1;
}

void SerializedFile::CollectObjectsOfLoadableClasses(dynamic_array<int32_t>& pathIDs) const
{
    pathIDs.reserve(pathIDs.size() + m_Objects.size());
    for (const SerializedObjectEntry& entry : m_Objects)
    {
        const ClassRecord* record = FindClassRecord(entry.classID);
        if (entry.destroyed == 0 && record != nullptr && record->factory != nullptr)
            pathIDs.push_back(entry.pathID);
    }
}

int32_t SerializedFile::GetHighestPathID() const
{
    // The table is sorted, so the last entry has the highest ID. Destroyed entries count too.
    return m_Objects.empty() ? 0 : m_Objects.back().pathID;
}

bool SerializedFile::DestroyObject(int32_t pathID)
{
    m_Dirty = true;
    // The cast is sound because this method is not const, so m_Objects itself is modifiable here.
    SerializedObjectEntry* entry = const_cast<SerializedObjectEntry*>(LowerBound(pathID));
    if (entry != m_Objects.end() && entry->pathID == pathID)
    {
        entry->destroyed = 1;
        return true;
    }
    SerializedObjectEntry destroyed{};
    destroyed.pathID = pathID;
    destroyed.destroyed = 1;
    // Inserting at the lower bound keeps the table sorted: destroying 6 in a table of 2, 5 and 9
    // puts the new entry before 9. A second call for 6 finds that entry and returns true.
    m_Objects.insert(entry, destroyed);
    return false;
}

void SerializedFile::AddExternal(const ExternalFileRef& external)
{
    m_Externals.push_back(external);
}

// Can be called repeatedly, as the destructor does after an explicit close. Options and build
// target are kept.
void SerializedFile::Close()
{
    m_Source.reset();
    m_Externals.clear();
    m_Objects.clear();
}
