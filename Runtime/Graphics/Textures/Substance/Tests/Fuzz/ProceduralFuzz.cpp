// Arbitrary bytes into the procedural textures' readers of outside data. Bits 1-3 of the
// first byte pick the reader: a ProceduralMaterial's or a ProceduralTexture's stored form
// (read, post-loaded and, for the texture, uploaded; bit 0 set flips bits of a stored seed),
// a preset text applied to a material of every input type, an output cache file read for a
// texture, or a package handed to the stand-in kit, linked and rendered. Nothing may read
// outside its bytes, and a bad file is refused, never trusted.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/FuzzInput.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceArchive.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceClasses.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceLinking.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceSystem.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
// Installed as the log print hook by Setup. It drops each message and returns 0, so inputs that
// make the readers log do not flood the output.
int Quiet(int, const char*, va_list)
{
    return 0;
}

// The cast from the created object is unchecked, so classID has to name T or a class derived from
// it. Reset runs before the object is handed out, so callers get one in its default state.
template <class T> T* NewObject(int32_t classID)
{
    auto* object = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemTexture, kCreateObjectDefault));
    object->Reset();
    return object;
}

// Built once and shared by every input. The material and the texture refer to each other by
// instance ID, and whatever one input changes in them is still there for the next, so readers that
// use them have to undo state that would block later inputs.
struct Setup
{
    Setup()
    {
        // Static storage keeps the subsystem table alive after the constructor returns.
        static constexpr const EngineSubsystem* kRows[] = {&kSubstanceSubsystem};
        StartSceneRuntime(kRows);
        CreateBuiltinResourceTables();
        SetLogPrintHook(&Quiet);
        // Both device and home are members with initializers, so they exist before this body runs
        // and can be handed out by pointer and path.
        SetGfxDevice(&device);
        SetPlatformHomeFolder(home.Path());
        system = GetSubstanceSystem();
        archive = NewObject<SubstanceArchive>(ClassID::SubstanceArchive);
        material = NewObject<ProceduralMaterial>(ClassID::ProceduralMaterial);
        material->SetPackageReference(archive->GetInstanceID());
        material->SetLoadingBehavior(kProceduralCachedOnRequest);
        texture = NewObject<ProceduralTexture>(ClassID::ProceduralTexture);
        // The UID is also the name of the file that ReadCacheFile writes, 16.cache, so the two
        // have to change together.
        texture->SetPackageUID(16);
        texture->SetFormat(1);
        texture->SetMaterialReference(material->GetInstanceID());
        material->GetTextureReferences().emplace_back(texture->GetInstanceID());
        // One input for each listed type, named after it: type 8 becomes "i8". Numbers 6 and 7 are
        // left out of the list.
        for (int32_t type : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11})
        {
            SubstanceInput input;
            input.name = ("i" + std::to_string(type)).c_str();
            input.internalType = type;
            material->GetInputs().push_back(input);
        }
        // Binding comes after the references and inputs are filled in, and the seeds are written
        // after binding, so they hold a complete material and texture.
        material->Bind(false);
        // The seed index is the kind that ReadStoredForm takes: 0 for the material, 1 for the
        // texture.
        WriteObjectToMemory(*material, seeds[0], 0);
        WriteObjectToMemory(*texture, seeds[1], 0);
        folder = material->GetCacheFolder();
    }
    NullGfxDevice device;
    TemporaryFolder home{"vexel-procedural-fuzz"};
    // The engine's system over the stand-in kit; its worker never starts, as nothing updates it.
    SubstanceSystem* system = nullptr;
    SubstanceArchive* archive = nullptr;
    ProceduralMaterial* material = nullptr;
    ProceduralTexture* texture = nullptr;
    core::string folder;
    dynamic_array<uint8_t> seeds[2] = {dynamic_array<uint8_t>(kMemDefault),
                                       dynamic_array<uint8_t>(kMemDefault)};
};

// Takes the whole input, first byte included, unlike the other readers, which start at the second
// byte. A fresh object is made and deleted each time, so a damaged one never replaces the shared
// material or texture.
void ReadStoredForm(Setup& setup, int kind, const uint8_t* data, size_t size)
{
    const dynamic_array<uint8_t> bytes = FuzzedStoredBytes(setup.seeds[kind], data, size);
    Object* object = kind == 0
                         ? static_cast<Object*>(NewObject<ProceduralMaterial>(ClassID::ProceduralMaterial))
                         : static_cast<Object*>(NewObject<ProceduralTexture>(ClassID::ProceduralTexture));
    ReadObjectFromMemory(*object, bytes, 0);
    object->PostLoad(kPostLoadLoadedOnDemand);
    if (auto* texture = dynamic_cast<ProceduralTexture*>(object))
        texture->UploadToGfxDevice();
    DeleteObject(object);
}

void ReadCacheFile(Setup& setup, const uint8_t* data, size_t size)
{
    core::string path = setup.folder + "/16.cache";
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    // The map is filled by the read and given back through the system on every path, including
    // after a refused file.
    SubstanceOutputMap outputs;
    setup.material->ReadCacheFile(path, &outputs, setup.folder, *setup.texture, false);
    setup.system->FreeOutputs(outputs);
}

// Replaces the shared archive's package, links the shared material against it and renders through
// the kit's own functions on this thread.
void RenderPackage(Setup& setup, const uint8_t* data, size_t size)
{
    setup.archive->SetPackageData(data, size);
    PackSubstances({setup.material});
    // A package that does not link leaves no handle, and rendering is skipped.
    if (setup.material->GetLinkedHandle() != nullptr)
    {
        SubstanceHandle* handle = setup.material->GetKitHandle();
        const SubstanceKitFunctions& kit = setup.system->Kit();
        uint32_t outputs = 0;
        kit.handleGetDesc(handle, nullptr, &outputs);
        // At most four outputs are rendered, whatever count the package yields, which bounds the
        // time spent on one input. Each is pushed alone and started before the next.
        for (uint32_t index = 0; index < outputs && index < 4; ++index)
        {
            kit.handlePushOutputs(handle, 0, &index, 1);
            kit.handleStart(handle, 0);
        }
        setup.material->ReleaseLinkedHandle();
    }
    // The material outlives this input, so an unusable mark left on it would keep later packages
    // from being linked.
    setup.material->ClearFlag(kProceduralUnusable);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    // An empty input has no first byte to choose by, so this has to come before data[0] is read.
    if (size == 0)
        return 0;
    // Bit 0 is shifted out and the rest is taken modulo 5. For example 0x06 gives 3, the cache
    // file, and 0x0A gives 5 % 5 = 0, the material's stored form.
    switch ((data[0] >> 1) % 5)
    {
    case 0:
    case 1:
        ReadStoredForm(setup, (data[0] >> 1) % 5, data, size);
        break;
    case 2:
        // A one-byte input gives an empty text here: data + 1 is then one past the end and is not
        // read.
        setup.material->SetPreset(core::string(reinterpret_cast<const char*>(data + 1), size - 1));
        break;
    case 3:
        ReadCacheFile(setup, data + 1, size - 1);
        break;
    default:
        RenderPackage(setup, data + 1, size - 1);
        break;
    }
    return 0;
}
