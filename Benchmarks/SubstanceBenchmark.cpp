// The procedural texture system's engine overhead, over a null kit that answers at once with
// buffers it does not fill, each beside its peer in the same run:
// - an idle SubstanceSystem::Update (every frame) against two uncontended lock and unlock
//   round trips of the engine's Mutex: at most 3 times;
// - one request of 10 changed inputs and 3 outputs of 256 x 256 RGBA8, from the setters to
//   the outputs integrated into their textures on the OpenGL ES 3.0 device, against the three
//   uploads alone (glTexImage2D of the same bytes): at most 1.5 times;
// - ProceduralTexture::UploadOutput of a 1024 x 1024 RGBA8 output against a bare
//   glTexImage2D of the same bytes: at most 1.1 times;
// - reading one cache file of a 1024 x 1024 output against a bare fread of the same file:
//   at most 1.2 times.
// GL loops end with glFinish, so the driver's work is inside the time.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceArchive.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceClasses.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceSystem.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Loading/CachingManager.h"

namespace
{
constexpr int kRequestSize = 256;
constexpr int kOutputSize = 1024;
constexpr int kInputs = 10;
constexpr int kOutputs = 3;

// The null kit: one handle, kInputs inputs with UIDs 1..kInputs, outputs with UIDs 0x100 +
// index, each kRequestSize square, made at start for every pushed output.
struct NullKit
{
    SubstanceOutputCompletedCallback completed = nullptr;
    SubstanceMallocCallback allocate = nullptr;
    std::vector<uint32_t> pushed;
} g_Kit;

char g_Tag;
auto* const g_Context = reinterpret_cast<SubstanceContext*>(&g_Tag);
auto* const g_Handle = reinterpret_cast<SubstanceHandle*>(&g_Tag);
auto* const g_LinkerContext = reinterpret_cast<SubstanceLinkerContext*>(&g_Tag);
auto* const g_Linker = reinterpret_cast<SubstanceLinkerHandle*>(&g_Tag);
void* g_LinkerUserData = nullptr;

const SubstanceKitFunctions kNullKit = {
    .contextInit = [](SubstanceContext** context, void*, uint32_t, uint32_t) -> uint32_t
    {
        *context = g_Context;
        return 0;
    },
    .contextRelease = [](SubstanceContext*) -> uint32_t { return 0; },
    .contextSetCallback = [](SubstanceContext*, uint32_t slot, void* function) -> uint32_t
    {
        if (slot == kSubstanceCallbackOutputCompleted)
            g_Kit.completed = reinterpret_cast<SubstanceOutputCompletedCallback>(function);
        if (slot == kSubstanceCallbackMalloc)
            g_Kit.allocate = reinterpret_cast<SubstanceMallocCallback>(function);
        return 0;
    },
    .contextGetPlatformData = [](SubstanceContext*) -> void* { return nullptr; },
    .handleInit = [](SubstanceHandle** handle, SubstanceContext*, const void*, size_t,
                     const SubstanceHardResources*) -> uint32_t
    {
        *handle = g_Handle;
        return 0;
    },
    .handleRelease = [](SubstanceHandle*) -> uint32_t { return 0; },
    .handleGetContext = [](SubstanceHandle*) { return g_Context; },
    .handleGetDesc = [](SubstanceHandle*, uint32_t*, uint32_t*) -> uint32_t { return 0; },
    .handleSwitchHard = [](SubstanceHandle*, uint32_t, const SubstanceHardResources*, void*,
                           uint32_t) -> uint32_t { return 0; },
    .handlePushSetInput = [](SubstanceHandle*, uint32_t, uint32_t, uint32_t, const void*) -> uint32_t
    { return 0; },
    .handlePushOutputs = [](SubstanceHandle*, uint32_t flags, const uint32_t* list,
                            uint32_t count) -> uint32_t
    {
        if ((flags & kSubstanceFlagHint) == 0)
            g_Kit.pushed.assign(list, list + count);
        return 0;
    },
    .handleFlush = [](SubstanceHandle*) -> uint32_t { return 0; },
    .handleStart = [](SubstanceHandle* handle, uint32_t) -> uint32_t
    {
        std::vector<uint32_t> pushed;
        pushed.swap(g_Kit.pushed);
        for (uint32_t uid : pushed)
            g_Kit.completed(handle, uid - 0x100);
        return 0;
    },
    .handleGetOutputDesc = [](SubstanceHandle*, uint32_t index, SubstanceOutputDesc* desc) -> uint32_t
    {
        *desc = SubstanceOutputDesc{};
        desc->outputId = 0x100 + index;
        return 0;
    },
    .handleGetOutputs = [](SubstanceHandle*, uint32_t, uint32_t, uint32_t,
                           SubstanceTexture* texture) -> uint32_t
    {
        const size_t bytes = size_t(kRequestSize) * kRequestSize * 4;
        *texture = SubstanceTexture{
            g_Kit.allocate(bytes, 16), kRequestSize, kRequestSize, kSubstancePixelFormatRGBA8, 0, 1};
        return texture->buffer != nullptr ? 0u : uint32_t(kSubstanceErrorOutOfMemory);
    },
    .handleGetInputDesc = [](SubstanceHandle*, uint32_t index, SubstanceInputDesc* desc) -> uint32_t
    {
        if (index >= kInputs)
            return kSubstanceErrorBadArgument;
        desc->inputId = index + 1;
        desc->inputType = kSubstanceInputFloat;
        return 0;
    },
    .linkerContextInit = [](SubstanceLinkerContext** context, uint32_t, uint32_t) -> uint32_t
    {
        *context = g_LinkerContext;
        return 0;
    },
    .linkerContextRelease = [](SubstanceLinkerContext*) -> uint32_t { return 0; },
    .linkerContextSetCallback = [](SubstanceLinkerContext*, uint32_t, void*) -> uint32_t { return 0; },
    .linkerHandleInit = [](SubstanceLinkerHandle** handle, SubstanceLinkerContext*) -> uint32_t
    {
        *handle = g_Linker;
        return 0;
    },
    .linkerHandleRelease = [](SubstanceLinkerHandle*) -> uint32_t { return 0; },
    .linkerHandlePushAssembly = [](SubstanceLinkerHandle*, const void*, size_t) -> uint32_t { return 0; },
    .linkerHandleLink = [](SubstanceLinkerHandle*, const void** data, size_t* size) -> uint32_t
    {
        static const char kLinked[] = "linked";
        *data = kLinked;
        *size = sizeof(kLinked);
        return 0;
    },
    .linkerContextSetUserData = [](SubstanceLinkerContext*, void* userData) -> uint32_t
    {
        g_LinkerUserData = userData;
        return 0;
    },
    .linkerHandleGetUserData = [](SubstanceLinkerHandle*) { return g_LinkerUserData; },
    .linkerHandleSetOutputFormat = [](SubstanceLinkerHandle*, uint32_t*, uint32_t, int32_t, uint32_t,
                                      const SubstanceChannelsRecord*) -> uint32_t { return 0; },
    .linkerHandleSetConstantInput = [](SubstanceLinkerHandle*, uint32_t, const int32_t*) -> uint32_t
    { return 0; },
    .linkerHandleSelectOutputs = [](SubstanceLinkerHandle*, uint32_t, uint32_t) -> uint32_t { return 0; },
};

// The context, the object model with the procedural classes, the device and a system over the
// null kit without a worker, once per process.
struct Environment
{
    Environment()
    {
        ready = context.Create(3, 64, 64, error);
        if (!ready)
            return;
        static constexpr const EngineSubsystem* kRows[] = {&kSubstanceSubsystem};
        StartSceneRuntime(kRows);
        CreateBuiltinResourceTables();
        device = CreateGfxDeviceGLES30();
        SetGfxDevice(device);
        SetSubstanceSystem(&system);
        SetPlatformHomeFolder(home.Path());
    }

    GLTestContext context;
    std::string error;
    bool ready = false;
    GfxDevice* device = nullptr;
    SubstanceSystem system{kNullKit, false};
    TemporaryFolder home{"vexel-substance-benchmark"};
};

Environment* Ready(benchmark::State& state)
{
    static Environment environment;
    if (!environment.ready)
    {
        state.SkipWithError(environment.error.c_str());
        return nullptr;
    }
    return &environment;
}

template <class T> T* NewObject(int32_t classID)
{
    auto* object = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemTexture, kCreateObjectDefault));
    object->Reset();
    return object;
}

// A linked material of kInputs float inputs and outputs of the given Format, generated once.
ProceduralMaterial* NewLinkedMaterial(SubstanceSystem& system, int outputs, int32_t behavior)
{
    auto* archive = NewObject<SubstanceArchive>(ClassID::SubstanceArchive);
    archive->SetPackageData("p", 1);
    auto* material = NewObject<ProceduralMaterial>(ClassID::ProceduralMaterial);
    material->SetPackageReference(archive->GetInstanceID());
    material->SetLoadingBehavior(behavior);
    for (int i = 0; i < outputs; ++i)
    {
        auto* texture = NewObject<ProceduralTexture>(ClassID::ProceduralTexture);
        texture->SetPackageUID(0x100 + uint32_t(i));
        texture->SetFormat(1);
        material->GetTextureReferences().emplace_back(texture->GetInstanceID());
    }
    for (int i = 0; i < kInputs; ++i)
    {
        SubstanceInput input;
        input.name = ("input" + std::to_string(i)).c_str();
        input.internalIdentifier = uint32_t(i + 1);
        for (int o = 0; o < outputs; ++o)
            input.alteredTexturesUID.insert(0x100 + uint32_t(o));
        material->GetInputs().push_back(input);
    }
    material->Bind(false);
    system.QueueLink(*material);
    while (!system.IsIdle())
    {
        system.ProcessNextRequest();
        system.Update(false);
    }
    return material;
}

void BM_IdleSubstanceUpdate(benchmark::State& state)
{
    Environment* environment = Ready(state);
    if (environment == nullptr)
        return;
    for (auto _ : state)
        environment->system.Update(false);
}
BENCHMARK(BM_IdleSubstanceUpdate);

void BM_TwoMutexRoundTrips(benchmark::State& state)
{
    Mutex first, second;
    for (auto _ : state)
    {
        first.Lock();
        first.Unlock();
        second.Lock();
        second.Unlock();
    }
}
BENCHMARK(BM_TwoMutexRoundTrips);

void BM_SubstanceRequestToIntegrated(benchmark::State& state)
{
    Environment* environment = Ready(state);
    if (environment == nullptr)
        return;
    SubstanceSystem& system = environment->system;
    ProceduralMaterial* material = NewLinkedMaterial(system, kOutputs, kProceduralGenerateAfterLoad);
    float value = 0.0f;
    for (auto _ : state)
    {
        value += 1.0f / 1024.0f;
        for (int i = 0; i < kInputs; ++i)
            material->SetProceduralFloat(material->GetInputs()[size_t(i)].name, value);
        material->RebuildTextures();
        system.ProcessNextRequest();
        system.Update(false);
        glFinish();
    }
}
BENCHMARK(BM_SubstanceRequestToIntegrated)->Unit(benchmark::kMicrosecond);

void BM_BareThreeUploads(benchmark::State& state)
{
    if (Ready(state) == nullptr)
        return;
    const std::vector<uint8_t> pixels(size_t(kRequestSize) * kRequestSize * 4, 0x40);
    GLuint names[kOutputs];
    glGenTextures(kOutputs, names);
    for (auto _ : state)
    {
        for (GLuint name : names)
        {
            glBindTexture(GL_TEXTURE_2D, name);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kRequestSize, kRequestSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data());
        }
        glFinish();
    }
    glDeleteTextures(kOutputs, names);
}
BENCHMARK(BM_BareThreeUploads)->Unit(benchmark::kMicrosecond);

void BM_ProceduralUploadOutput(benchmark::State& state)
{
    if (Ready(state) == nullptr)
        return;
    auto* texture = NewObject<ProceduralTexture>(ClassID::ProceduralTexture);
    texture->SetFormat(1);
    std::vector<uint8_t> pixels(size_t(kOutputSize) * kOutputSize * 4, 0x40);
    for (auto _ : state)
    {
        SubstanceTexture output{pixels.data(), kOutputSize, kOutputSize, kSubstancePixelFormatRGBA8, 0, 1};
        texture->UploadOutput(output);
        glFinish();
    }
}
BENCHMARK(BM_ProceduralUploadOutput)->Unit(benchmark::kMicrosecond);

void BM_BareTexImage2D(benchmark::State& state)
{
    if (Ready(state) == nullptr)
        return;
    const std::vector<uint8_t> pixels(size_t(kOutputSize) * kOutputSize * 4, 0x40);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    for (auto _ : state)
    {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kOutputSize, kOutputSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        glFinish();
    }
    glDeleteTextures(1, &name);
}
BENCHMARK(BM_BareTexImage2D)->Unit(benchmark::kMicrosecond);

// One material of behaviour 4 whose 1024 x 1024 output file was written by the cache writer.
struct CachedOutput
{
    ProceduralMaterial* material = nullptr;
    ProceduralTexture* texture = nullptr;
    core::string folder;
    core::string path;
};

CachedOutput& CachedOutputFile()
{
    static CachedOutput cached = []
    {
        CachedOutput made;
        auto* archive = NewObject<SubstanceArchive>(ClassID::SubstanceArchive);
        made.material = NewObject<ProceduralMaterial>(ClassID::ProceduralMaterial);
        made.material->SetPackageReference(archive->GetInstanceID());
        made.material->SetLoadingBehavior(kProceduralCachedAfterLoad);
        made.texture = NewObject<ProceduralTexture>(ClassID::ProceduralTexture);
        made.texture->SetPackageUID(0x100);
        made.texture->SetFormat(1);
        made.material->GetTextureReferences().emplace_back(made.texture->GetInstanceID());
        made.material->Bind(false);
        made.folder = made.material->GetCacheFolder();
        std::vector<uint8_t> pixels(size_t(kOutputSize) * kOutputSize * 4, 0x40);
        const SubstanceTexture output{
            pixels.data(), kOutputSize, kOutputSize, kSubstancePixelFormatRGBA8, 0, 1};
        made.material->WriteCacheFile(made.path, made.folder, *made.texture, output);
        return made;
    }();
    return cached;
}

void BM_ProceduralCacheRead(benchmark::State& state)
{
    if (Ready(state) == nullptr)
        return;
    CachedOutput& cached = CachedOutputFile();
    for (auto _ : state)
    {
        SubstanceOutputMap outputs;
        core::string path;
        if (cached.material->ReadCacheFile(path, &outputs, cached.folder, *cached.texture, false) == 0)
        {
            state.SkipWithError("the cache file could not be read");
            return;
        }
        benchmark::DoNotOptimize(outputs.begin()->second.buffer);
        FreeWithLabel(outputs.begin()->second.buffer, kMemSubstance);
    }
}
BENCHMARK(BM_ProceduralCacheRead)->Unit(benchmark::kMicrosecond);

void BM_BareFread(benchmark::State& state)
{
    if (Ready(state) == nullptr)
        return;
    CachedOutput& cached = CachedOutputFile();
    std::vector<uint8_t> bytes(size_t(kOutputSize) * kOutputSize * 4 + 16);
    for (auto _ : state)
    {
        FILE* file = std::fopen(cached.path.c_str(), "rb");
        const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_BareFread)->Unit(benchmark::kMicrosecond);
} // namespace
