/*
 * Decodes an LZMA stream as its bytes arrive and keeps the result in blocks. FeedData reads the
 * header first, which sets up the decoder, the total size and the output buffer, then passes the
 * remaining bytes to Decode. Decoded steps go through ProcessDecompressedData before the processed
 * count moves on. That count limits what may be read: AddFile and ReadStoredDirectory both stop at
 * it. Finish reads the directory a last time before the decoder is freed.
 */
#include "Runtime/Serialize/CompressedFileStream.h"

#include <lzma/LzmaDec.h>

#include <algorithm>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Serialize/ArchiveLzmaMemory.h"

namespace
{
ISzAlloc g_LzmaAllocator = {&ArchiveLzmaAlloc, &ArchiveLzmaFree};

constexpr uint32_t kMinimumLzmaDictionarySize = 4096;

uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
           (uint32_t(bytes[3]) << 24);
}

void WriteLittleEndian32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}
} // namespace

struct CompressedFileStream::Decoder
{
    CLzmaDec state;
};

void CompressedFileStream::DecoderDeleter::operator()(Decoder* decoder) const
{
    // The decoder's own tables go first, through the allocator that made them, since they hang off
    // the state deleted next.
    LzmaDec_Free(&decoder->state, &g_LzmaAllocator);
    VEXEL_DELETE(decoder, kMemFile);
}

CompressedFileStream::CompressedFileStream() = default;

CompressedFileStream::~CompressedFileStream()
{
    CompressedFileStream::Finish();
}

void CompressedFileStream::Finish()
{
    VEXEL_FREE(kMemFile, m_Output);
    m_Output = nullptr;
    m_Decoder.reset();
}

bool CompressedFileStream::ReadLzmaHeader(const uint8_t* bytes, size_t length)
{
    // The header is not gathered over several calls, so the first call must bring all 13 bytes.
    if (length < kLzmaHeaderSize)
    {
        SetError(Format("Invalid Vexel Web File (LZMA header to short, got %d, needed %d).",
                        static_cast<int>(length), static_cast<int>(kLzmaHeaderSize)));
        return false;
    }
    const auto propsError = [&](int error)
    {
        SetError(Format(
            "Invalid Vexel Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
            error, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]));
        return false;
    };
    // The decoded size must be known (all ones means "until the end mark") and fit the
    // 32-bit offsets of the directory; the dictionary is bounded before it is allocated.
    const uint32_t sizeLow = ReadLittleEndian32(bytes + 5);
    const uint32_t sizeHigh = ReadLittleEndian32(bytes + 9);
    const uint32_t dictionarySize = ReadLittleEndian32(bytes + 1);
    if (sizeHigh != 0 || dictionarySize > kMaximumLzmaDictionarySize)
        return propsError(SZ_ERROR_UNSUPPORTED);

    // A dictionary larger than the whole decoded area is never used past that size.
    uint8_t props[LZMA_PROPS_SIZE];
    std::copy(bytes, bytes + LZMA_PROPS_SIZE, props);
    // An 8 MiB dictionary for 1 MiB of output becomes 1 MiB; for 100 bytes of output it becomes
    // 4096. Working on a copy keeps the original bytes for the error text.
    WriteLittleEndian32(props + 1, std::min(dictionarySize, std::max(sizeLow, kMinimumLzmaDictionarySize)));

    m_Decoder.reset(VEXEL_NEW(Decoder, kMemFile));
    if (!m_Decoder)
        return propsError(SZ_ERROR_MEM);
    // Nulls the state's pointers, so that the deleter can run even when the allocation below
    // fails.
    LzmaDec_Construct(&m_Decoder->state);
    const SRes result = LzmaDec_Allocate(&m_Decoder->state, props, LZMA_PROPS_SIZE, &g_LzmaAllocator);
    if (result != SZ_OK)
    {
        m_Decoder.reset();
        return propsError(result);
    }
    LzmaDec_Init(&m_Decoder->state);
    m_TotalSize = sizeLow;
    m_Output = static_cast<uint8_t*>(VEXEL_MALLOC_NULL(kMemFile, kLzmaOutputStep));
    if (m_Output == nullptr)
        return propsError(SZ_ERROR_MEM);
    m_LzmaInitialised = true;
    return true;
}

void CompressedFileStream::FeedData(const uint8_t* bytes, size_t length)
{
    if (HasError())
        return;
    if (!m_LzmaInitialised)
    {
        if (!ReadLzmaHeader(bytes, length))
            return;
        bytes += kLzmaHeaderSize;
        length -= kLzmaHeaderSize;
    }
    Decode(bytes, length);
}

void CompressedFileStream::Decode(const uint8_t* bytes, size_t length)
{
    if (!m_Decoder)
        return;
    size_t consumed = 0;
    for (;;)
    {
        const uint32_t processed = GetProcessedSize();
        // Bytes after the declared end are not decoded.
        if (processed == m_TotalSize)
            return;
        SizeT room = kLzmaOutputStep;
        ELzmaFinishMode mode = LZMA_FINISH_ANY;
        if (m_TotalSize - processed < kLzmaOutputStep)
        {
            // With a total of 300000 the first step has room for 262144 bytes and the second for
            // 37856, where the decoder is told that the output must end.
            room = m_TotalSize - processed;
            mode = LZMA_FINISH_END;
        }
        SizeT input = length - consumed;
        ELzmaStatus status;
        const SRes result =
            LzmaDec_DecodeToBuf(&m_Decoder->state, m_Output, &room, bytes + consumed, &input, mode, &status);
        if (result != SZ_OK)
        {
            SetError("Invalid Vexel Web File (Decompression Failure).");
            return;
        }
        consumed += input;
        // No output means the decoder needs more input; its state carries what it has read over to
        // the next call.
        if (room == 0)
            return;
        const uint32_t produced = static_cast<uint32_t>(room);
        if (!ProcessDecompressedData(produced))
            return;
        // Stored after the bytes are kept: the release pairs with the acquire in GetProcessedSize,
        // so a thread that sees the new count also sees the bytes.
        m_Processed.store(processed + produced, std::memory_order_release);
    }
}

void CompressedFileStreamMemory::AddFile(const core::string& name, uint32_t start, uint32_t end)
{
    // With 1000 bytes processed, an entry ending at 1000 is added and one ending at 1001 is left
    // out.
    if (end <= GetProcessedSize())
        AppendEntry(name, start, end, m_Blocks.GetTable());
}

bool CompressedFileStreamMemory::ReadStoredDirectory(bool tentative)
{
    const uint32_t available = std::min(GetProcessedSize(), kArchiveDirectoryLimit);
    // Nothing of the blocks is read before a first byte is stored.
    return ReadDirectory(available != 0 ? m_Blocks.GetTable()[0] : nullptr, available, tentative);
}

void CompressedFileStreamMemory::Finish()
{
    // The CRC is checked only when the directory could be read. The base call below leaves the
    // blocks alone, as the entries point into them.
    if (ReadStoredDirectory(false))
        CheckCRC();
    CompressedFileStream::Finish();
}

bool CompressedFileStreamMemory::ProcessDecompressedData(uint32_t count)
{
    if (m_Blocks.Append(GetTotalSize(), GetOutputBuffer(), count))
        return true;
    // Returning false makes Decode stop before it raises the processed count.
    SetError(kArchiveBlocksOutOfMemoryError);
    return false;
}
