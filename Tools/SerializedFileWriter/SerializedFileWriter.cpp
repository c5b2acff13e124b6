#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
// Object data start at multiples of this within the data.
constexpr uint32_t kObjectAlignment = 8;
// The data of a version-9 file start at a multiple of this.
constexpr uint32_t kDataAlignment = 16;

// Resizing reserves exactly what it is asked for, so the output grows geometrically here:
// a file of many objects is built by many small appends.
void ReserveFor(dynamic_array<uint8_t>& out, size_t extra)
{
    const size_t needed = size_t(out.size()) + extra;
    if (out.capacity() < needed)
        out.reserve(static_cast<uint32_t>(
            std::min<size_t>(std::max<size_t>(needed, size_t(out.capacity()) * 2), UINT32_MAX)));
}

void Append(dynamic_array<uint8_t>& out, const void* data, size_t byteCount)
{
    const uint32_t at = out.size();
    ReserveFor(out, byteCount);
    out.resize_uninitialized(at + static_cast<uint32_t>(byteCount));
    if (byteCount > 0)
        std::memcpy(out.data() + at, data, byteCount);
}

template <class T> void AppendValue(dynamic_array<uint8_t>& out, T value)
{
    Append(out, &value, sizeof(T));
}

void AppendString(dynamic_array<uint8_t>& out, const core::string& text)
{
    Append(out, text.c_str(), text.size() + 1);
}

void AppendZeros(dynamic_array<uint8_t>& out, size_t count)
{
    ReserveFor(out, count);
    out.resize_initialized(out.size() + static_cast<uint32_t>(count), 0);
}

void PadTo(dynamic_array<uint8_t>& out, uint32_t alignment)
{
    AppendZeros(out, (alignment - out.size() % alignment) % alignment);
}

void PutBigEndian32(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}
} // namespace

SerializedFileWriter::ObjectRecord& SerializedFileWriter::AddObject(int64_t pathID, Object& object,
                                                                    TransferInstructionFlags flags)
{
    ObjectRecord& record = m_Objects.emplace_back();
    record.pathID = pathID;
    record.classID = static_cast<int16_t>(object.GetClassID());
    record.typeID = record.classID;
    WriteObjectToMemory(object, record.bytes, flags);
    return record;
}

SerializedFileWriter::ObjectRecord& SerializedFileWriter::AddObjectBytes(int64_t pathID, int16_t classID,
                                                                         const void* bytes, size_t byteCount)
{
    ObjectRecord& record = m_Objects.emplace_back();
    record.pathID = pathID;
    record.classID = classID;
    record.typeID = classID;
    Append(record.bytes, bytes, byteCount);
    return record;
}

void SerializedFileWriter::AddExternal(const ExternalFileRef& external)
{
    m_Externals.push_back(external);
}

void SerializedFileWriter::WriteMetadata(dynamic_array<uint8_t>& out,
                                         const core::vector<uint32_t>& starts) const
{
    if (formatVersion >= 7)
        AppendString(out, engineVersion);
    if (formatVersion >= 8)
        AppendValue<int32_t>(out, buildTarget);
    AppendValue<int32_t>(out, typeTreeCount);
    if (formatVersion >= 7)
        AppendValue<int32_t>(out, largePathIDs ? 1 : 0);
    AppendValue<int32_t>(out, static_cast<int32_t>(m_Objects.size()));
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const ObjectRecord& record = m_Objects[i];
        if (largePathIDs)
            AppendValue<int64_t>(out, record.pathID);
        else
            AppendValue<int32_t>(out, static_cast<int32_t>(record.pathID));
        AppendValue<int32_t>(out, record.storedByteStart.value_or(static_cast<int32_t>(starts[i])));
        AppendValue<int32_t>(out, record.storedByteSize.value_or(static_cast<int32_t>(record.bytes.size())));
        AppendValue<int32_t>(out, record.typeID);
        AppendValue<int16_t>(out, record.classID);
        AppendValue<uint16_t>(out, record.destroyed);
    }
    AppendValue<int32_t>(out, static_cast<int32_t>(m_Externals.size()));
    for (const ExternalFileRef& external : m_Externals)
    {
        if (formatVersion >= 6)
            AppendString(out, core::string());
        if (formatVersion >= 5)
        {
            Append(out, external.guid, sizeof(external.guid));
            AppendValue<int32_t>(out, external.type);
        }
        AppendString(out, external.path);
    }
    if (formatVersion >= 5)
        AppendString(out, core::string());
}

dynamic_array<uint8_t> SerializedFileWriter::Write() const
{
    // Object data, each object at a multiple of kObjectAlignment from the data's start.
    dynamic_array<uint8_t> data(kMemSerialization);
    core::vector<uint32_t> starts;
    for (const ObjectRecord& record : m_Objects)
    {
        PadTo(data, kObjectAlignment);
        starts.push_back(data.size());
        Append(data, record.bytes.data(), record.bytes.size());
    }

    dynamic_array<uint8_t> file(kMemSerialization);
    AppendZeros(file, kSerializedFileHeaderSize);
    dynamic_array<uint8_t> metadata(kMemSerialization);
    uint32_t dataOffset = 0;
    if (formatVersion >= kSerializedFileFormatVersion)
    {
        WriteMetadata(metadata, starts);
        Append(file, metadata.data(), metadata.size());
        PadTo(file, kDataAlignment);
        dataOffset = file.size();
        Append(file, data.data(), data.size());
        file[16] = byteOrder;
    }
    else
    {
        // Starts count from the file's start: the data follow the header.
        PadTo(file, kObjectAlignment);
        core::vector<uint32_t> fileStarts;
        for (uint32_t start : starts)
            fileStarts.push_back(start + file.size());
        AppendValue<uint8_t>(metadata, byteOrder);
        WriteMetadata(metadata, fileStarts);
        Append(file, data.data(), data.size());
        Append(file, metadata.data(), metadata.size());
    }
    PutBigEndian32(file.data(), metadata.size());
    PutBigEndian32(file.data() + 4, file.size());
    PutBigEndian32(file.data() + 8, formatVersion);
    PutBigEndian32(file.data() + 12, dataOffset);
    return file;
}

bool SerializedFileWriter::WriteToFile(core::string_view path) const
{
    const dynamic_array<uint8_t> bytes = Write();
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}

core::vector<const uint8_t*> SplitIntoMemoryBlocks(const dynamic_array<uint8_t>& bytes, size_t blockSize)
{
    core::vector<const uint8_t*> blocks;
    for (size_t at = 0; at < bytes.size(); at += blockSize)
        blocks.push_back(bytes.data() + at);
    return blocks;
}
