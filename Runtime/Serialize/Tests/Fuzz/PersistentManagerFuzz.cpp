// Hands arbitrary bytes to the persistent manager as a downloaded file held in memory and
// loads the whole file through the threaded path, with or without preallocated IDs, then
// integrates and destroys what was read. The first byte picks the form: bit 0 clear, the
// bytes as they are; set, the bytes laid over a well-formed file whose objects reference
// each other and whose externals include names outside the data folder. Bit 1 asks for
// preallocated IDs. Every input must load or fail without reading outside the input, and
// no external name may escape its confinement.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/Testing/FuzzedFile.h"
#include "Runtime/Serialize/Testing/WriterReferenceHooks.h"
#include "Runtime/Serialize/Tests/Support/FixtureClasses.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
dynamic_array<uint8_t> MakeTemplate()
{
    WriterReferenceHooks references;
    SerializedFileWriter writer;
    LoadProbe probe(kMemBaseObject);
    probe.m_Name = "probe";
    probe.m_First.SetInstanceID(2);
    probe.m_Second.SetInstanceID(1003);
    writer.AddObject(1, probe);
    DependencyFixture dependency(kMemBaseObject);
    dependency.m_Strong.SetInstanceID(1);
    dependency.m_List = {PPtr<Object>(2001), PPtr<Object>(3)};
    writer.AddObject(2, dependency);
    IntFixture mesh(kMemBaseObject);
    writer.AddObject(3, mesh);
    for (const char* name : {"../outside.asset", "sub/inside.asset", "/etc/passwd"})
    {
        ExternalFileRef external;
        external.path = name;
        writer.AddExternal(external);
    }
    return writer.Write();
}

struct Setup
{
    Setup()
    {
        RunInitCallbacks();
        RegisterFixtureClasses();
        pattern = MakeTemplate();
        CreatePathNamePersistentManager();
    }
    dynamic_array<uint8_t> pattern;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size == 0)
        return 0;

    const uint8_t mode = data[0];
    const dynamic_array<uint8_t> file =
        FuzzedFile(data + 1, size - 1, (mode & 1) != 0 ? &setup.pattern : nullptr);

    PersistentManager& manager = GetPersistentManager();
    const core::vector<const uint8_t*> blocks = SplitIntoMemoryBlocks(file);
    if (manager.LoadMemoryBlockStream("downloaded/input.asset", blocks.data(), 0, file.size()))
    {
        manager.LoadFileCompletelyThreaded("downloaded/input.asset", nullptr, nullptr, -1, (mode & 2) != 0,
                                           nullptr);
        manager.IntegrateAllThreadedObjects();
        manager.UnloadStream("downloaded/input.asset");
    }
    dynamic_array<Object*> live(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::Object, &live, false);
    for (Object* object : live)
        DeleteObject(object);
    dynamic_array<int32_t> forgotten(kMemTempAlloc);
    manager.RemoveObjectsFromPath("downloaded/input.asset", forgotten);
    manager.RemoveObjectsFromPath("sub/inside.asset", forgotten);
    // Nothing outside the data folder was ever registered.
    bool escaped = false;
    {
        PersistentManager::AutoLock lock(manager);
        escaped = manager.InsertPathNameString("../outside.asset", false) != -1 ||
                  manager.InsertPathNameString("/etc/passwd", false) != -1;
    }
    if (escaped)
        __builtin_trap();
    return 0;
}
