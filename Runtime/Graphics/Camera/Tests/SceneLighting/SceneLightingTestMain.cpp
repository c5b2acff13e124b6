#include <gtest/gtest.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Camera/Tests/SceneLighting/SceneLightingTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/PlayerClasses.h"

namespace
{
NullGfxDevice* g_Device = nullptr;
constexpr int32_t kBuiltinInstanceIDBase = 70000;
constexpr int32_t kNumberedTextureEnd = 1000;

int32_t InstanceIDForBuiltin(const core::string&, int32_t localID)
{
    return kBuiltinInstanceIDBase + localID;
}

constexpr const EngineSubsystem* kLightingTestRows[] = {&kPlayerManagersSubsystem, &kSceneLightingSubsystem,
                                                        &kTexturesSubsystem, &kShaderAssetsSubsystem};
} // namespace

NullGfxDevice& TestDevice()
{
    return *g_Device;
}

Texture2D* NumberedTexture(int32_t instanceID)
{
    Object* object =
        instanceID > 0 && instanceID < kNumberedTextureEnd ? FindObjectInInstanceIDMap(instanceID) : nullptr;
    return static_cast<Texture2D*>(object);
}

TextureID NumberedTextureID(int32_t instanceID)
{
    const Texture2D* texture = NumberedTexture(instanceID);
    return texture != nullptr ? texture->GetTextureID() : 0;
}

int32_t BuiltinResourceInstanceID(int32_t localID)
{
    return kBuiltinInstanceIDBase + localID;
}

// The class callbacks run once per process: start-up before the tests, shutdown after. The
// built-in textures are made once too, for the default texture bound in place of a missing one,
// and so are the numbered textures the tests' references name.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    g_Device = VEXEL_NEW(NullGfxDevice, kMemGfxDevice);
    SetGfxDevice(g_Device);
    StartSceneRuntime(kLightingTestRows);
    ShaderKit::CreateGlobalPropertySheet();
    CreateBuiltinResourceTables();
    GetBuiltinResourceTable().RegisterResources(&InstanceIDForBuiltin);
    InitializeBuiltinTextures();
    for (int32_t id = 1; id < kNumberedTextureEnd; ++id)
        CreateObjectOfClass(ClassID::Texture2D, id, kMemTexture, kCreateObjectDefault)->Reset();
    const int result = RUN_ALL_TESTS();
    for (int32_t id = 1; id < kNumberedTextureEnd; ++id)
        DeleteObject(FindObjectInInstanceIDMap(id));
    CleanupBuiltinTextures();
    DestroyBuiltinResourceTables();
    ShaderKit::ReleaseGlobalPropertySheet();
    StopSceneRuntime();
    SetGfxDevice(nullptr);
    VEXEL_DELETE(g_Device, kMemGfxDevice);
    return result;
}
