// Opens arbitrary bytes as a serialized file held in memory and reads every object it
// lists. The first byte picks the input's form: even, the bytes as they are; odd, the bytes
// laid over a well-formed file made by the writer (version 9 or 8), so the mutations reach
// the metadata and the objects. Every input must open or fail without reading outside the
// input, and every object must read without reading outside its bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/Testing/FuzzedFile.h"
#include "Runtime/Serialize/Tests/Support/FixtureClasses.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
dynamic_array<uint8_t> MakeTemplate(uint32_t version)
{
    SerializedFileWriter writer;
    writer.formatVersion = version;
    TransferFixture fixture(kMemBaseObject);
    fixture.m_Enabled = true;
    fixture.m_Count = 3;
    fixture.m_Values = {1, 2, 3};
    fixture.m_Name = "fixture";
    fixture.m_Blob = {1, 2, 3, 4, 5};
    writer.AddObject(1, fixture);
    IntFixture mesh(kMemBaseObject);
    mesh.m_Value = 4;
    writer.AddObject(2, mesh);
    ScriptFixture script(kMemBaseObject);
    writer.AddObject(5, script);
    ExternalFileRef external;
    external.path = "library/other";
    writer.AddExternal(external);
    return writer.Write();
}

struct Templates
{
    Templates()
    {
        RunInitCallbacks();
        RegisterFixtureClasses();
        version9 = MakeTemplate(9);
        version8 = MakeTemplate(8);
    }
    dynamic_array<uint8_t> version9;
    dynamic_array<uint8_t> version8;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Templates templates;
    if (size == 0)
        return 0;

    const dynamic_array<uint8_t> file = FuzzedFileByMode(data, size, templates.version9, templates.version8);

    const core::vector<const uint8_t*> blocks = SplitIntoMemoryBlocks(file);
    SerializedFile serialized;
    if (serialized.OpenFromMemory(blocks.data(), file.size(), 0, 0))
    {
        for (const SerializedObjectEntry& entry : serialized.GetObjects())
        {
            Object* object = nullptr;
            serialized.ReadObject(entry.pathID, 0, kCreateObjectDefault, false, object);
            DeleteObject(object);
        }
    }
    return 0;
}
