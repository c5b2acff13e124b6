#include "Runtime/Graphics/Textures/Substance/Tests/SubstanceTestSupport.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Loading/LoadingClasses.h"

namespace
{
class SubstanceTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        static constexpr const EngineSubsystem* kRows[] = {&kLoadingSubsystem, &kSubstanceSubsystem};
        StartSceneRuntime(kRows);
        // Materials ask for the default shader, which is a built-in resource (none here).
        CreateBuiltinResourceTables();
    }
    void TearDown() override
    {
        DestroyBuiltinResourceTables();
        StopSceneRuntime();
    }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new SubstanceTestEnvironment);

void DeleteAll(int32_t classID)
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    FindAllDerivedObjectIDs(classID, &ids, false);
    for (int32_t id : ids)
        DeleteObject(FindObjectInInstanceIDMap(id));
}
} // namespace

std::string FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return std::to_string(bits);
}

std::vector<uint8_t> RenderWithStandInKit(const std::string& package, uint32_t uid)
{
    const SubstanceKitFunctions& kit = *GetSubstanceStandInKit();
    SubstanceContext* context = nullptr;
    kit.contextInit(&context, nullptr, kSubstanceRendererVersion, 0);
    kit.contextSetCallback(context, kSubstanceCallbackMalloc,
                           reinterpret_cast<void*>(+[](size_t size, size_t alignment) -> void* {
                               return std::aligned_alloc(alignment,
                                                         (size + alignment - 1) / alignment * alignment);
                           }));
    kit.contextSetCallback(context, kSubstanceCallbackFree, reinterpret_cast<void*>(&std::free));
    std::vector<uint8_t> bytes;
    SubstanceHandle* handle = nullptr;
    if (kit.handleInit(&handle, context, package.data(), package.size(), nullptr) == 0)
    {
        kit.handlePushOutputs(handle, kSubstanceOutputsByUID, &uid, 1);
        SubstanceTexture output{};
        if (kit.handleStart(handle, 0) == 0 &&
            kit.handleGetOutputs(handle, kSubstanceOutputsByUID, uid, 1, &output) == 0)
        {
            const size_t size = output.pixelFormat == kSubstancePixelFormatPVRTC4
                                    ? size_t(output.width) * output.height / 2
                                    : size_t(output.width) * output.height * 4;
            const auto* pixels = static_cast<const uint8_t*>(output.buffer);
            bytes.assign(pixels, pixels + size);
            std::free(output.buffer);
        }
        kit.handleRelease(handle);
    }
    kit.contextRelease(context);
    return bytes;
}

void SubstanceTest::SetUp()
{
    m_EngineSystem = GetSubstanceSystem();
    SetGfxDevice(&device);
    device.SetRecordingCalls(true);
}

void SubstanceTest::StartSystem(bool standInKit, bool worker)
{
    system =
        std::make_unique<SubstanceSystem>(standInKit ? *GetSubstanceStandInKit() : kit.Functions(), worker);
    SetSubstanceSystem(system.get());
}

void SubstanceTest::TearDown()
{
    kit.OpenLatch();
    DeleteTestObjects();
    system.reset();
    SetSubstanceSystem(m_EngineSystem);
    SetGfxDevice(nullptr);
}

SubstanceArchive* SubstanceTest::NewArchive(const std::string& package)
{
    auto* archive = static_cast<SubstanceArchive*>(
        CreateObjectOfClass(ClassID::SubstanceArchive, 0, kMemTexture, kCreateObjectDefault));
    archive->Reset();
    archive->SetPackageData(package.data(), package.size());
    return archive;
}

ProceduralMaterial* SubstanceTest::NewMaterial(SubstanceArchive* archive, const std::string& graph,
                                               const std::vector<TestOutput>& outputs,
                                               const std::vector<TestInput>& inputs, int32_t loadingBehavior,
                                               uint32_t flags)
{
    auto* material = static_cast<ProceduralMaterial*>(
        CreateObjectOfClass(ClassID::ProceduralMaterial, 0, kMemShader, kCreateObjectDefault));
    material->Reset();
    material->SetName(graph.c_str());
    material->SetPrototypeName(graph.c_str());
    material->SetPackageReference(archive != nullptr ? archive->GetInstanceID() : 0);
    material->SetLoadingBehavior(loadingBehavior);
    material->SetFlags(flags);
    for (const TestOutput& output : outputs)
    {
        auto* texture = static_cast<ProceduralTexture*>(
            CreateObjectOfClass(ClassID::ProceduralTexture, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->SetPackageUID(output.uid);
        texture->SetLinkedUID(output.uid);
        texture->SetFormat(output.format);
        texture->SetMaterialReference(material->GetInstanceID());
        material->GetTextureReferences().emplace_back(texture->GetInstanceID());
    }
    uint32_t index = 0;
    for (const TestInput& test : inputs)
    {
        SubstanceInput input;
        input.name = test.name.c_str();
        input.internalType = test.internalType;
        input.type = test.internalType == kSubstanceInputImage ? kSubstanceScriptTypeTexture : 0;
        input.internalIdentifier = test.uid;
        input.internalIndex = index++;
        std::memcpy(input.value.scalar, test.value, sizeof(test.value));
        for (const TestOutput& output : outputs)
            input.alteredTexturesUID.insert(output.uid);
        material->GetInputs().push_back(input);
    }
    material->Bind(false);
    return material;
}

void SubstanceTest::DeleteTestObjects()
{
    DeleteAll(ClassID::ProceduralMaterial);
    DeleteAll(ClassID::ProceduralTexture);
    DeleteAll(ClassID::SubstanceArchive);
    DeleteAll(ClassID::Texture2D);
}

ProceduralTexture* SubstanceTest::TextureOf(const ProceduralMaterial& material, size_t index)
{
    return material.GetTextures().at(index);
}

void SubstanceTest::DrainWorker()
{
    for (int pass = 0; pass < 1000 && !system->IsIdle(); ++pass)
    {
        system->ProcessNextRequest();
        system->Update(false);
    }
}

std::vector<std::string> SubstanceTest::DeviceCalls(const std::string& name) const
{
    std::vector<std::string> calls;
    for (const core::string& call : device.GetRecordedCalls())
        if (call.rfind((name + "(").c_str(), 0) == 0)
            calls.emplace_back(call.c_str());
    return calls;
}
