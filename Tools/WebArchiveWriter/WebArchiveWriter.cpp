#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

#include <lzma/LzmaEnc.h>

#include <cstring>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Version.h"
#include "Runtime/Serialize/CRC32.h"
#include "Runtime/Serialize/WebArchiveHeader.h"

namespace
{
constexpr uint32_t kFileAlignment = 16;

void* EncoderAlloc(void*, size_t size)
{
    return size == 0 ? nullptr : VEXEL_MALLOC_NULL(kMemUtility, size);
}

void EncoderFree(void*, void* address)
{
    VEXEL_FREE(kMemUtility, address);
}

ISzAlloc g_EncoderAllocator = {&EncoderAlloc, &EncoderFree};

class ByteWriter
{
public:
    explicit ByteWriter(dynamic_array<uint8_t>& out) : m_Out(out) {}
    void UInt32(uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            m_Out.push_back(static_cast<uint8_t>(value >> shift));
    }
    void String(const core::string& text)
    {
        Bytes(reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1);
    }
    void Bytes(const uint8_t* bytes, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            m_Out.push_back(bytes[i]);
    }
    void ZerosUpTo(size_t size)
    {
        while (m_Out.size() < size)
            m_Out.push_back(0);
    }

private:
    dynamic_array<uint8_t>& m_Out;
};

uint32_t AlignUp(uint32_t value)
{
    return (value + kFileAlignment - 1) & ~(kFileAlignment - 1);
}
} // namespace

WebArchiveWriter::WebArchiveWriter() : secondVersion(kVexelVersion) {}

WebArchiveWriter::File& WebArchiveWriter::AddFile(core::string_view name, const uint8_t* bytes, size_t count)
{
    File& file = m_Files.emplace_back();
    file.name = name;
    file.bytes.assign(bytes, bytes + count);
    return file;
}

WebArchiveWriter::File& WebArchiveWriter::AddFile(core::string_view name, const dynamic_array<uint8_t>& bytes)
{
    return AddFile(name, bytes.data(), bytes.size());
}

uint32_t WebArchiveWriter::DirectoryLength() const
{
    uint32_t length = 4;
    for (const File& file : m_Files)
        length += static_cast<uint32_t>(file.name.size()) + 1 + 8;
    return length;
}

core::vector<uint32_t> WebArchiveWriter::FileOffsets() const
{
    core::vector<uint32_t> offsets;
    uint32_t position = AlignUp(DirectoryLength());
    for (const File& file : m_Files)
    {
        offsets.push_back(position);
        position = AlignUp(position + static_cast<uint32_t>(file.bytes.size()));
    }
    return offsets;
}

dynamic_array<uint8_t> WebArchiveWriter::WriteDataArea() const
{
    dynamic_array<uint8_t> area(kMemUtility);
    ByteWriter out(area);
    const core::vector<uint32_t> offsets = FileOffsets();
    out.UInt32(storedFileCount.value_or(static_cast<uint32_t>(m_Files.size())));
    for (size_t i = 0; i < m_Files.size(); ++i)
    {
        out.String(m_Files[i].name);
        out.UInt32(m_Files[i].storedOffset.value_or(offsets[i]));
        out.UInt32(m_Files[i].storedSize.value_or(static_cast<uint32_t>(m_Files[i].bytes.size())));
    }
    for (size_t i = 0; i < m_Files.size(); ++i)
    {
        out.ZerosUpTo(offsets[i]);
        out.Bytes(m_Files[i].bytes.data(), m_Files[i].bytes.size());
    }
    return area;
}

dynamic_array<uint8_t> WebArchiveWriter::Compress(const dynamic_array<uint8_t>& dataArea) const
{
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = compressionLevel;
    props.dictSize = dictionarySize;
    uint8_t encodedProps[LZMA_PROPS_SIZE];
    SizeT propsSize = LZMA_PROPS_SIZE;
    SizeT compressedSize = dataArea.size() + dataArea.size() / 3 + 1024;
    dynamic_array<uint8_t> compressedData(static_cast<uint32_t>(compressedSize), kMemUtility);
    const SRes result =
        LzmaEncode(compressedData.data(), &compressedSize, dataArea.data(), dataArea.size(), &props,
                   encodedProps, &propsSize, 0, nullptr, &g_EncoderAllocator, &g_EncoderAllocator);
    dynamic_array<uint8_t> stored(kMemUtility);
    if (result != SZ_OK)
        return stored;
    ByteWriter out(stored);
    if (storedLzmaProperties)
        out.Bytes(storedLzmaProperties->data(), LZMA_PROPS_SIZE);
    else
        out.Bytes(encodedProps, LZMA_PROPS_SIZE);
    const uint64_t size = storedLzmaSize.value_or(dataArea.size());
    for (int i = 0; i < 8; ++i)
        stored.push_back(static_cast<uint8_t>(size >> (8 * i)));
    out.Bytes(compressedData.data(), compressedSize);
    if (corruptCompressedData && compressedSize > 0)
        stored[5 + 8] ^= 0xFF;
    return stored;
}

dynamic_array<uint8_t> WebArchiveWriter::Write() const
{
    const dynamic_array<uint8_t> dataArea = WriteDataArea();
    const dynamic_array<uint8_t> stored = compressed ? Compress(dataArea) : dataArea;

    // Each level ends at the end of its last file; the stored count follows the decoded one
    // in proportion (exactly, when nothing is compressed), the last level's is all of it.
    core::vector<uint32_t> levelEnds = levelFileCounts;
    if (levelEnds.empty())
        levelEnds.push_back(static_cast<uint32_t>(m_Files.size()));
    const core::vector<uint32_t> offsets = FileOffsets();
    core::vector<std::pair<uint32_t, uint32_t>> levels;
    for (size_t i = 0; i < levelEnds.size(); ++i)
    {
        const uint32_t files = levelEnds[i];
        const uint32_t decoded =
            files == 0 ? DirectoryLength()
                       : offsets[files - 1] + static_cast<uint32_t>(m_Files[files - 1].bytes.size());
        const bool last = i + 1 == levelEnds.size();
        const uint64_t proportional =
            dataArea.empty() ? 0 : uint64_t(stored.size()) * decoded / dataArea.size();
        levels.emplace_back(last ? static_cast<uint32_t>(stored.size()) : static_cast<uint32_t>(proportional),
                            decoded);
    }

    dynamic_array<uint8_t> header(kMemUtility);
    ByteWriter out(header);
    const core::string& name = !signature.empty() ? signature
                               : compressed       ? core::string(kWebArchiveCompressedSignature)
                                                  : core::string(kWebArchiveUncompressedSignature);
    out.String(name);
    out.UInt32(formatVersion);
    out.String(firstVersion);
    out.String(secondVersion);
    out.UInt32(0);
    // Padded, so that the data area and its files stay aligned in the archive file, where an
    // uncompressed bundle's files are read in place.
    const uint32_t headerSize =
        AlignUp(static_cast<uint32_t>(header.size()) + 4 + 8 + 8 * static_cast<uint32_t>(levels.size()) +
                (formatVersion >= 2 ? 4 : 0) + (formatVersion >= 3 ? 4 : 0));
    out.UInt32(storedHeaderSize.value_or(headerSize));
    out.UInt32(levelsBeforeStreaming.value_or(static_cast<uint32_t>(levels.size())));
    out.UInt32(static_cast<uint32_t>(levels.size()));
    for (const auto& [storedBytes, decodedBytes] : levels)
    {
        out.UInt32(storedBytes);
        out.UInt32(decodedBytes);
    }
    if (formatVersion >= 2)
        out.UInt32(storedCompleteSize.value_or(headerSize + static_cast<uint32_t>(stored.size())));
    if (formatVersion >= 3)
        out.UInt32(storedDirectoryLength.value_or(DirectoryLength()));
    out.ZerosUpTo(headerSize);

    dynamic_array<uint8_t> archive = header;
    ByteWriter(archive).Bytes(stored.data(), stored.size());
    return archive;
}

bool WebArchiveWriter::WriteToFile(core::string_view path) const
{
    const dynamic_array<uint8_t> bytes = Write();
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}

uint32_t WebArchiveWriter::ComputeCRC() const
{
    uint32_t running = kCRC32Start;
    for (const File& file : m_Files)
        running = ComputeCRC32(running, file.bytes.data(), file.bytes.size());
    return FinishCRC32(running);
}
