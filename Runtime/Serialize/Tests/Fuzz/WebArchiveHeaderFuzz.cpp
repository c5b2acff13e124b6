// Parses arbitrary bytes as a web archive header. The first byte picks the form: even, the
// bytes as they are; odd, the bytes laid over a header made by the web-archive writer (bit 1
// picks format version 1 or 3, with three levels), so the mutations reach the level table
// and the trailing fields. Every input must parse or fail without reading outside its
// bytes, and never size a level table beyond them.

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/Testing/FuzzedFile.h"
#include "Runtime/Serialize/WebArchiveHeader.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

namespace
{
dynamic_array<uint8_t> MakeTemplate(uint32_t version)
{
    WebArchiveWriter writer;
    writer.compressed = false;
    writer.formatVersion = version;
    const uint8_t bytes[] = {1, 2, 3, 4};
    writer.AddFile("CAB-a", bytes, sizeof(bytes));
    writer.AddFile("CAB-b", bytes, sizeof(bytes));
    writer.AddFile("CAB-c", bytes, sizeof(bytes));
    writer.levelFileCounts = {1, 2, 3};
    return writer.Write();
}

struct Templates
{
    dynamic_array<uint8_t> version1 = MakeTemplate(1);
    dynamic_array<uint8_t> version3 = MakeTemplate(3);
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Templates templates;
    if (size == 0)
        return 0;
    const dynamic_array<uint8_t> bytes = FuzzedFileByMode(data, size, templates.version3, templates.version1);
    WebArchiveHeader header;
    const int result = ParseWebArchiveHeader(header, bytes.data(), bytes.data() + bytes.size());
    if (result == kWebArchiveHeaderComplete && header.levels.size() * 8 > bytes.size())
        __builtin_trap();
    return 0;
}
