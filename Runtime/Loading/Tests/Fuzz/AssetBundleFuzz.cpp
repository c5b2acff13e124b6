// Opens arbitrary bytes as an asset bundle and uses what opens: every name of its table of
// contents, every object of every type, the main asset and the preloads, then unloads it
// with its objects. The first byte picks the form: bit 0 clear, the bytes as they are; set,
// the bytes laid over a test bundle made by the project's writers (bit 1: a stored archive,
// else a compressed one), so the mutations reach the bundle's serialized file and its
// AssetBundle. Bit 2 opens the bytes as a bundle file on disk instead of from memory; bit 3
// switches the compatibility check off. Every input must load or be refused without
// reading outside its bytes, and leave no file registered once unloaded.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Loading/AssetBundleOperations.h"
#include "Runtime/Loading/Testing/LoadingTestClasses.h"
#include "Runtime/Loading/Testing/TestBundles.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/Testing/FuzzedFile.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

struct Setup
{
    Setup()
    {
        StartSceneRuntime(kLoadingTestRows);
        SetLogPrintHook(&Quiet);
        CreatePathNamePersistentManager();
        compressed = TestBundleArchive("CAB-fuzz", true).Write();
        stored = TestBundleArchive("CAB-fuzz", false).Write();
        path = "/tmp/vexel-asset-bundle-fuzz-" + std::to_string(getpid());
    }
    ~Setup() { unlink(path.c_str()); }
    ScopedHookOverride<AssetBundleScriptingHooks> scriptingHooks{TestBundleScriptingHooks()};
    dynamic_array<uint8_t> compressed;
    dynamic_array<uint8_t> stored;
    std::string path;
};

void Use(AssetBundle& bundle)
{
    const ScriptTypeHandle any = TestScriptType(ClassID::Object);
    for (const AssetBundleContainerEntry& entry : bundle.m_Container.entries)
    {
        bundle.Load(entry.first, any);
        bundle.Load(entry.first, TestScriptType(kReferencingComponentClassID));
        PreloadBundleAsset(bundle, entry.first);
    }
    bundle.LoadAll(any);
    bundle.GetMainAsset();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    const dynamic_array<uint8_t> bytes = FuzzedFileByMode(data, size, setup.compressed, setup.stored);
    AssetBundle* bundle = nullptr;
    if ((mode & 4) != 0)
    {
        WriteBytesToFile(bytes.data(), bytes.size(), setup.path.c_str());
        bundle = LoadAssetBundleFromFile(setup.path.c_str());
    }
    else
    {
        bundle = LoadAssetBundleFromMemoryImmediate(bytes.data(), bytes.size(), (mode & 8) == 0);
    }
    if (bundle != nullptr)
    {
        Use(*bundle);
        UnloadAssetBundle(*bundle, true);
    }
    // Whatever a bundle left behind (objects of files it referred to) goes with it.
    dynamic_array<Object*> live(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::Object, &live, false);
    for (Object* object : live)
    {
        if (object->GetInstanceID() > 0)
            DeleteObject(object);
    }
    if (GetPersistentManager().GetLoadedStreamCount() != 0)
        __builtin_trap();
    return 0;
}
