#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Camera/Tests/SceneLighting/SceneLightingTestSupport.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/PlayerClasses.h"

namespace
{
NullGfxDevice* g_Device = nullptr;
constexpr int32_t kBuiltinInstanceIDBase = 70000;

int32_t InstanceIDForBuiltin(const core::string&, int32_t localID)
{
    return kBuiltinInstanceIDBase + localID;
}

constexpr const EngineSubsystem* kLightingTestRows[] = {&kPlayerManagersSubsystem, &kSceneLightingSubsystem,
                                                        &kTexturesSubsystem};
} // namespace

NullGfxDevice& TestDevice()
{
    return *g_Device;
}

TexEnvTexture* FakeTextureOf(int32_t instanceID)
{
    static std::map<int32_t, std::unique_ptr<FakeTexture>> s_Textures;
    if (instanceID <= 0 || instanceID >= 1000)
        return nullptr;
    std::unique_ptr<FakeTexture>& texture = s_Textures[instanceID];
    if (texture == nullptr)
        texture = std::make_unique<FakeTexture>(instanceID + 1000);
    return texture.get();
}

int32_t BuiltinResourceInstanceID(int32_t localID)
{
    return kBuiltinInstanceIDBase + localID;
}

// The class callbacks run once per process: start-up before the tests, shutdown after. The
// built-in textures are made once too, for the default texture bound in place of a missing one.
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
    const int result = RUN_ALL_TESTS();
    CleanupBuiltinTextures();
    DestroyBuiltinResourceTables();
    ShaderKit::ReleaseGlobalPropertySheet();
    StopSceneRuntime();
    SetGfxDevice(nullptr);
    VEXEL_DELETE(g_Device, kMemGfxDevice);
    return result;
}
