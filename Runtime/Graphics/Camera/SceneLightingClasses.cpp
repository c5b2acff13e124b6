#include "Runtime/Graphics/Camera/SceneLightingClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/LightProbeGroup.h"
#include "Runtime/Graphics/Camera/LightProbes.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Camera/WindZone.h"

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
}

namespace
{
constexpr const EngineSubsystem* kSceneLightingSubsystemNeeds[] = {&kSceneGraphSubsystem};
} // namespace

constinit const EngineSubsystem kSceneLightingSubsystem = {
    .name = "Scene lighting", .needs = kSceneLightingSubsystemNeeds, .install = &InstallSceneLightingClasses};
