// VexelEngine.QualitySettings: the level list and the fields of the current level, through
// the manager's own setters, which apply each value's rule; the colour spaces come from the
// player settings, the queued-frame limit from the graphics device. The Light class's pixel light count is
// the current level's.

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Scripting/PlayerBindings/Internal/BindingTables.h"

namespace
{
const QualitySetting& Current()
{
    return GetQualitySettings().GetCurrent();
}

ScriptingArrayPtr QualitySettings_get_names()
{
    const core::vector<core::string> names = GetQualitySettings().GetLevelNames();
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().string, names.size());
    for (size_t i = 0; i < names.size(); ++i)
        SetScriptingArrayObjectElement(
            array, i, reinterpret_cast<ScriptingObjectPtr>(NewScriptingStringFromStd(names[i])));
    return array;
}

int32_t QualitySettings_GetQualityLevel()
{
    return GetQualitySettings().GetCurrentIndex();
}

void QualitySettings_SetQualityLevel(int32_t index, MonoBoolean applyExpensiveChanges)
{
    GetQualitySettings().SetQualityLevel(index, applyExpensiveChanges != 0);
}

void QualitySettings_set_currentLevel(int32_t index)
{
    GetQualitySettings().SetQualityLevel(index, true);
}

void QualitySettings_IncreaseLevel(MonoBoolean applyExpensiveChanges)
{
    GetQualitySettings().IncreaseLevel(applyExpensiveChanges != 0);
}

void QualitySettings_DecreaseLevel(MonoBoolean applyExpensiveChanges)
{
    GetQualitySettings().DecreaseLevel(applyExpensiveChanges != 0);
}

int32_t QualitySettings_get_pixelLightCount()
{
    return Current().pixelLightCount;
}

void QualitySettings_set_pixelLightCount(int32_t count)
{
    GetQualitySettings().SetPixelLightCount(count);
}

int32_t QualitySettings_get_shadowProjection()
{
    return Current().shadowProjection;
}

void QualitySettings_set_shadowProjection(int32_t projection)
{
    GetQualitySettings().SetShadowProjection(projection);
}

int32_t QualitySettings_get_shadowCascades()
{
    return Current().shadowCascades;
}

void QualitySettings_set_shadowCascades(int32_t cascades)
{
    GetQualitySettings().SetShadowCascades(cascades);
}

float QualitySettings_get_shadowDistance()
{
    return Current().shadowDistance;
}

void QualitySettings_set_shadowDistance(float distance)
{
    GetQualitySettings().SetShadowDistance(distance);
}

int32_t QualitySettings_get_masterTextureLimit()
{
    return Current().textureQuality;
}

void QualitySettings_set_masterTextureLimit(int32_t limit)
{
    GetQualitySettings().SetTextureQuality(limit);
}

int32_t QualitySettings_get_anisotropicFiltering()
{
    return Current().anisotropicTextures;
}

void QualitySettings_set_anisotropicFiltering(int32_t mode)
{
    GetQualitySettings().SetAnisotropicTextures(mode);
}

float QualitySettings_get_lodBias()
{
    return Current().lodBias;
}

void QualitySettings_set_lodBias(float bias)
{
    GetQualitySettings().SetLODBias(bias);
}

int32_t QualitySettings_get_maximumLODLevel()
{
    return Current().maximumLODLevel;
}

void QualitySettings_set_maximumLODLevel(int32_t level)
{
    GetQualitySettings().SetMaximumLODLevel(level);
}

int32_t QualitySettings_get_particleRaycastBudget()
{
    return Current().particleRaycastBudget;
}

void QualitySettings_set_particleRaycastBudget(int32_t budget)
{
    GetQualitySettings().SetParticleRaycastBudget(budget);
}

MonoBoolean QualitySettings_get_softVegetation()
{
    return Current().softVegetation ? 1 : 0;
}

void QualitySettings_set_softVegetation(MonoBoolean enabled)
{
    GetQualitySettings().SetSoftVegetation(enabled != 0);
}

int32_t QualitySettings_get_blendWeights()
{
    return Current().blendWeights;
}

void QualitySettings_set_blendWeights(int32_t weights)
{
    GetQualitySettings().SetBlendWeights(weights);
}

int32_t QualitySettings_get_vSyncCount()
{
    return Current().vSyncCount;
}

void QualitySettings_set_vSyncCount(int32_t count)
{
    GetQualitySettings().SetVSyncCount(count);
}

int32_t QualitySettings_get_antiAliasing()
{
    return Current().antiAliasing;
}

void QualitySettings_set_antiAliasing(int32_t samples)
{
    GetQualitySettings().SetAntiAliasing(samples);
}

// -1 while there is no device.
int32_t QualitySettings_get_maxQueuedFrames()
{
    const GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetMaxBufferedFrames() : -1;
}

void QualitySettings_set_maxQueuedFrames(int32_t frames)
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetMaxBufferedFrames(std::clamp(frames, -1, 10));
}

// As stored, whatever the device supports.
int32_t QualitySettings_get_desiredColorSpace()
{
    return GetPlayerSettings().m_ActiveColorSpace;
}

int32_t QualitySettings_get_activeColorSpace()
{
    return GetPlayerSettings().GetActiveColorSpace();
}

const ScriptingInternalCall kQualitySettingsCalls[] = {
    {"VexelEngine.QualitySettings::get_names", reinterpret_cast<const void*>(&QualitySettings_get_names)},
    {"VexelEngine.QualitySettings::GetQualityLevel",
     reinterpret_cast<const void*>(&QualitySettings_GetQualityLevel)},
    {"VexelEngine.QualitySettings::SetQualityLevel",
     reinterpret_cast<const void*>(&QualitySettings_SetQualityLevel)},
    {"VexelEngine.QualitySettings::get_currentLevel",
     reinterpret_cast<const void*>(&QualitySettings_GetQualityLevel)},
    {"VexelEngine.QualitySettings::set_currentLevel",
     reinterpret_cast<const void*>(&QualitySettings_set_currentLevel)},
    {"VexelEngine.QualitySettings::IncreaseLevel",
     reinterpret_cast<const void*>(&QualitySettings_IncreaseLevel)},
    {"VexelEngine.QualitySettings::DecreaseLevel",
     reinterpret_cast<const void*>(&QualitySettings_DecreaseLevel)},
    {"VexelEngine.QualitySettings::get_pixelLightCount",
     reinterpret_cast<const void*>(&QualitySettings_get_pixelLightCount)},
    {"VexelEngine.QualitySettings::set_pixelLightCount",
     reinterpret_cast<const void*>(&QualitySettings_set_pixelLightCount)},
    {"VexelEngine.QualitySettings::get_shadowProjection",
     reinterpret_cast<const void*>(&QualitySettings_get_shadowProjection)},
    {"VexelEngine.QualitySettings::set_shadowProjection",
     reinterpret_cast<const void*>(&QualitySettings_set_shadowProjection)},
    {"VexelEngine.QualitySettings::get_shadowCascades",
     reinterpret_cast<const void*>(&QualitySettings_get_shadowCascades)},
    {"VexelEngine.QualitySettings::set_shadowCascades",
     reinterpret_cast<const void*>(&QualitySettings_set_shadowCascades)},
    {"VexelEngine.QualitySettings::get_shadowDistance",
     reinterpret_cast<const void*>(&QualitySettings_get_shadowDistance)},
    {"VexelEngine.QualitySettings::set_shadowDistance",
     reinterpret_cast<const void*>(&QualitySettings_set_shadowDistance)},
    {"VexelEngine.QualitySettings::get_masterTextureLimit",
     reinterpret_cast<const void*>(&QualitySettings_get_masterTextureLimit)},
    {"VexelEngine.QualitySettings::set_masterTextureLimit",
     reinterpret_cast<const void*>(&QualitySettings_set_masterTextureLimit)},
    {"VexelEngine.QualitySettings::get_anisotropicFiltering",
     reinterpret_cast<const void*>(&QualitySettings_get_anisotropicFiltering)},
    {"VexelEngine.QualitySettings::set_anisotropicFiltering",
     reinterpret_cast<const void*>(&QualitySettings_set_anisotropicFiltering)},
    {"VexelEngine.QualitySettings::get_lodBias", reinterpret_cast<const void*>(&QualitySettings_get_lodBias)},
    {"VexelEngine.QualitySettings::set_lodBias", reinterpret_cast<const void*>(&QualitySettings_set_lodBias)},
    {"VexelEngine.QualitySettings::get_maximumLODLevel",
     reinterpret_cast<const void*>(&QualitySettings_get_maximumLODLevel)},
    {"VexelEngine.QualitySettings::set_maximumLODLevel",
     reinterpret_cast<const void*>(&QualitySettings_set_maximumLODLevel)},
    {"VexelEngine.QualitySettings::get_particleRaycastBudget",
     reinterpret_cast<const void*>(&QualitySettings_get_particleRaycastBudget)},
    {"VexelEngine.QualitySettings::set_particleRaycastBudget",
     reinterpret_cast<const void*>(&QualitySettings_set_particleRaycastBudget)},
    {"VexelEngine.QualitySettings::get_softVegetation",
     reinterpret_cast<const void*>(&QualitySettings_get_softVegetation)},
    {"VexelEngine.QualitySettings::set_softVegetation",
     reinterpret_cast<const void*>(&QualitySettings_set_softVegetation)},
    {"VexelEngine.QualitySettings::get_blendWeights",
     reinterpret_cast<const void*>(&QualitySettings_get_blendWeights)},
    {"VexelEngine.QualitySettings::set_blendWeights",
     reinterpret_cast<const void*>(&QualitySettings_set_blendWeights)},
    {"VexelEngine.QualitySettings::get_vSyncCount",
     reinterpret_cast<const void*>(&QualitySettings_get_vSyncCount)},
    {"VexelEngine.QualitySettings::set_vSyncCount",
     reinterpret_cast<const void*>(&QualitySettings_set_vSyncCount)},
    {"VexelEngine.QualitySettings::get_antiAliasing",
     reinterpret_cast<const void*>(&QualitySettings_get_antiAliasing)},
    {"VexelEngine.QualitySettings::set_antiAliasing",
     reinterpret_cast<const void*>(&QualitySettings_set_antiAliasing)},
    {"VexelEngine.QualitySettings::get_maxQueuedFrames",
     reinterpret_cast<const void*>(&QualitySettings_get_maxQueuedFrames)},
    {"VexelEngine.QualitySettings::set_maxQueuedFrames",
     reinterpret_cast<const void*>(&QualitySettings_set_maxQueuedFrames)},
    {"VexelEngine.QualitySettings::get_desiredColorSpace",
     reinterpret_cast<const void*>(&QualitySettings_get_desiredColorSpace)},
    {"VexelEngine.QualitySettings::get_activeColorSpace",
     reinterpret_cast<const void*>(&QualitySettings_get_activeColorSpace)},
    {"VexelEngine.Light::get_pixelLightCount",
     reinterpret_cast<const void*>(&QualitySettings_get_pixelLightCount)},
    {"VexelEngine.Light::set_pixelLightCount",
     reinterpret_cast<const void*>(&QualitySettings_set_pixelLightCount)},
};
} // namespace

void AddQualitySettingsInternalCalls()
{
    AddScriptingInternalCalls(kQualitySettingsCalls);
}
