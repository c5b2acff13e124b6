#include "Runtime/Graphics/Camera/SceneLightingClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/LightProbeGroup.h"
#include "Runtime/Graphics/Camera/LightProbes.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Camera/SceneLightingHooks.h"
#include "Runtime/Graphics/Camera/WindZone.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
void UpdateLightHaloAndFlare(Object& light)
{
    static_cast<Light&>(light).UpdateHalo();
    static_cast<Light&>(light).UpdateFlare();
}

TexEnvTexture* AttenuationTexture()
{
    return GetBuiltinAttenuationTexture();
}

// The built-in textures' and the lights' entries; the halo falloff and the texture look-up
// join with the rest of the built-in textures.
constexpr SceneLightingHooks kSceneLightingHooks{.initializeBuiltinTextures = &InitializeBuiltinTextures,
                                                 .getAttenuationTexture = &AttenuationTexture,
                                                 .updateLightHaloAndFlare = &UpdateLightHaloAndFlare};
} // namespace

void InstallSceneLightingClasses()
{
    ClassImplementation renderSettings = LabelConstructedClass<RenderSettings>();
    renderSettings.init = &RenderSettings::InitializeClass;
    InstallClassImplementation(ClassID::RenderSettings, renderSettings);
    InstallClassImplementation(ClassID::LightmapSettings, LabelConstructedClass<LightmapSettings>());
    InstallClassImplementation(ClassID::LightProbes, LabelConstructedClass<LightProbes>());
    InstallClassImplementation(ClassID::LightProbeGroup, LabelConstructedClass<LightProbeGroup>());
    InstallClassImplementation(ClassID::WindZone, LabelConstructedClass<WindZone>());
    ClassImplementation light = LabelConstructedClass<Light>();
    light.init = &Light::InitializeClass;
    InstallClassImplementation(ClassID::Light, light);
    HookSlot<SceneLightingHooks>::Install(kSceneLightingHooks);
}

namespace
{
constexpr const EngineSubsystem* kSceneLightingSubsystemNeeds[] = {&kSceneGraphSubsystem};
} // namespace

constinit const EngineSubsystem kSceneLightingSubsystem = {
    .name = "Scene lighting", .needs = kSceneLightingSubsystemNeeds, .install = &InstallSceneLightingClasses};
