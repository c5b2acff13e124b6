// Feeds arbitrary bytes to a web stream and reads every entry it lists. The first byte picks
// the form: bit 0 clear, the bytes as they are; set, the bytes laid over an archive made by
// the web-archive writer (bit 1: LZMA-compressed or stored), so the mutations reach the
// LZMA header, the compressed data and the directory. Bit 2 asks for the template's CRC;
// bits 3 to 5 pick the batch size. Every input must finish or fail, never hang, and every
// listed entry must lie inside the decoded bytes.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Serialize/ArchiveBlocks.h"
#include "Runtime/Serialize/CRC32.h"
#include "Runtime/Serialize/Testing/FuzzedFile.h"
#include "Runtime/Serialize/WebStream.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

WebArchiveWriter MakeWriter(bool compressed)
{
    WebArchiveWriter writer;
    writer.compressed = compressed;
    writer.dictionarySize = 1 << 16;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    for (uint32_t i = 0; i < 3000; ++i)
        bytes.push_back(static_cast<uint8_t>(i * 31 + (i >> 7)));
    writer.AddFile("CAB-first", bytes);
    writer.AddFile("CAB-second", bytes.data(), 100);
    writer.levelFileCounts = {1, 2};
    return writer;
}

struct Templates
{
    Templates()
    {
        RunInitCallbacks();
        SetLogPrintHook(&Quiet);
        const WebArchiveWriter compressed = MakeWriter(true);
        const WebArchiveWriter stored = MakeWriter(false);
        compressedArchive = compressed.Write();
        storedArchive = stored.Write();
        crc = compressed.ComputeCRC();
    }
    dynamic_array<uint8_t> compressedArchive;
    dynamic_array<uint8_t> storedArchive;
    uint32_t crc = 0;
};

constexpr size_t kBatchSizes[] = {0, 1, 7, 100, 4096, 131071, 131072, 131073};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Templates templates;
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    const dynamic_array<uint8_t> archive =
        FuzzedFileByMode(data, size, templates.compressedArchive, templates.storedArchive);
    const size_t batch = kBatchSizes[(mode >> 3) & 7];

    auto* stream = VEXEL_NEW(WebStream, kMemFile, nullptr, 0, (mode & 4) != 0 ? templates.crc : 0);
    stream->Retain();
    const size_t step = batch == 0 ? archive.size() : batch;
    size_t offset = 0;
    do
    {
        const size_t count = std::min(step, archive.size() - offset);
        offset += count;
        stream->AppendReceivedData(archive.data() + offset - count, count,
                                   offset == archive.size() ? kWebStreamLastBatch : kWebStreamReceiving);
    } while (offset < archive.size());
    stream->StopAndFinish();
    if (!stream->IsDone())
        __builtin_trap();
    if (FileStream* files = stream->GetArchiveStream())
    {
        Mutex::AutoLock lock(files->GetEntryMutex());
        uint32_t running = kCRC32Start;
        for (const ArchiveFileEntry& entry : files->GetEntries())
        {
            if (entry.end > files->GetProcessedSize() || entry.start > entry.end)
                __builtin_trap();
            ForEachArchivePiece(entry.blocks, entry.start, entry.end,
                                [&](const uint8_t* piece, uint32_t count)
                                { running = ComputeCRC32(running, piece, count); });
        }
    }
    for (int32_t level = 0; level < 3; ++level)
        stream->GetProgressForLevel(level);
    stream->Release();
    return 0;
}
