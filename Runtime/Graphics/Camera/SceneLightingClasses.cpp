#include "Runtime/Graphics/Camera/SceneLightingClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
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
}
