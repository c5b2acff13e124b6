// VexelEngine.QualitySettings: the level list and the fields of the current level, through
// the manager's own setters, which apply each value's rule; the colour spaces come from the
// player settings, the queued-frame limit from the graphics device. The Light class's pixel
// light count is the current level's.

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Scripting/PlayerBindings/Internal/BindingTables.h"

namespace
{
// Looked up anew at each call, so the getters follow a change of level. The reference is const,
// which leaves the manager's setters as the way to write a field.
const QualitySetting& CurrentLevel()
{
    return GetQualitySettings().GetCurrent();
}

// A field of the current level, read from the level and written through the manager.
template <auto Field> constexpr auto kGetLevel = ScriptingGetter<&CurrentLevel, Field>;
// The setter runs on the manager and may store something other than the script passed: three
// shadow cascades read back as two. A script that needs the value in effect has to read it again.
template <auto Setter> constexpr auto kSetLevel = ScriptingSetter<&GetQualitySettings, Setter>;
// Serves both GetQualityLevel and get_currentLevel, so the two can't disagree.
constexpr auto kGetLevelIndex = ScriptingGetter<&GetQualitySettings, &QualitySettings::GetCurrentIndex>;

// Each call builds a new managed array, so a script that changes its copy leaves the levels as
// they are.
ScriptingArrayPtr LevelNames()
{
    return NewScriptingStringArray(GetQualitySettings().GetLevelNames());
}

// -1 while there is no device.
int32_t MaxQueuedFrames()
{
    // Asked for at each call, because the device can be set or removed while scripts run.
    const GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetMaxBufferedFrames() : -1;
}

// Without a device the value is dropped, not kept for a later one. With a device it is forced into
// -1 to 10 first: 25 is passed on as 10, -7 as -1, and 3 as it is.
void SetMaxQueuedFrames(int32_t frames)
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetMaxBufferedFrames(std::clamp(frames, -1, 10));
}

const ScriptingClassCalls kQualitySettings("VexelEngine.QualitySettings");
// A second class for the same table, since its two calls work on a field of the quality level.
const ScriptingClassCalls kLight("VexelEngine.Light");

// Getters read the level's field and setters go through the manager, and the names can differ:
// masterTextureLimit is the level's textureQuality. SetQualityLevel passes on the script's own
// arguments, while set_currentLevel fixes the second one to true. The pixel light count has one
// getter and one setter under two classes, so a write through Light is read back through
// QualitySettings. The desired colour space is the stored field; the active one is asked of
// GetActiveColorSpace, which may answer differently: a stored Linear is reported as Gamma when the
// device can't render it.
const ScriptingInternalCall kQualitySettingsCalls[] = {
    kQualitySettings.Call("get_names", &LevelNames),
    kQualitySettings.Call("GetQualityLevel", kGetLevelIndex),
    kQualitySettings.Call("SetQualityLevel",
                          ScriptingMemberCall<&GetQualitySettings, &QualitySettings::SetQualityLevel>),
    kQualitySettings.Call("get_currentLevel", kGetLevelIndex),
    kQualitySettings.Call("set_currentLevel",
                          [](int32_t index) { GetQualitySettings().SetQualityLevel(index, true); }),
    kQualitySettings.Call("IncreaseLevel",
                          ScriptingMemberCall<&GetQualitySettings, &QualitySettings::IncreaseLevel>),
    kQualitySettings.Call("DecreaseLevel",
                          ScriptingMemberCall<&GetQualitySettings, &QualitySettings::DecreaseLevel>),
    kQualitySettings.Call("get_pixelLightCount", kGetLevel<&QualitySetting::pixelLightCount>),
    kQualitySettings.Call("set_pixelLightCount", kSetLevel<&QualitySettings::SetPixelLightCount>),
    kQualitySettings.Call("get_shadowProjection", kGetLevel<&QualitySetting::shadowProjection>),
    kQualitySettings.Call("set_shadowProjection", kSetLevel<&QualitySettings::SetShadowProjection>),
    kQualitySettings.Call("get_shadowCascades", kGetLevel<&QualitySetting::shadowCascades>),
    kQualitySettings.Call("set_shadowCascades", kSetLevel<&QualitySettings::SetShadowCascades>),
    kQualitySettings.Call("get_shadowDistance", kGetLevel<&QualitySetting::shadowDistance>),
    kQualitySettings.Call("set_shadowDistance", kSetLevel<&QualitySettings::SetShadowDistance>),
    kQualitySettings.Call("get_masterTextureLimit", kGetLevel<&QualitySetting::textureQuality>),
    kQualitySettings.Call("set_masterTextureLimit", kSetLevel<&QualitySettings::SetTextureQuality>),
    kQualitySettings.Call("get_anisotropicFiltering", kGetLevel<&QualitySetting::anisotropicTextures>),
    kQualitySettings.Call("set_anisotropicFiltering", kSetLevel<&QualitySettings::SetAnisotropicTextures>),
    kQualitySettings.Call("get_lodBias", kGetLevel<&QualitySetting::lodBias>),
    kQualitySettings.Call("set_lodBias", kSetLevel<&QualitySettings::SetLODBias>),
    kQualitySettings.Call("get_maximumLODLevel", kGetLevel<&QualitySetting::maximumLODLevel>),
    kQualitySettings.Call("set_maximumLODLevel", kSetLevel<&QualitySettings::SetMaximumLODLevel>),
    kQualitySettings.Call("get_particleRaycastBudget", kGetLevel<&QualitySetting::particleRaycastBudget>),
    kQualitySettings.Call("set_particleRaycastBudget", kSetLevel<&QualitySettings::SetParticleRaycastBudget>),
    kQualitySettings.Call("get_softVegetation", kGetLevel<&QualitySetting::softVegetation>),
    kQualitySettings.Call("set_softVegetation", kSetLevel<&QualitySettings::SetSoftVegetation>),
    kQualitySettings.Call("get_blendWeights", kGetLevel<&QualitySetting::blendWeights>),
    kQualitySettings.Call("set_blendWeights", kSetLevel<&QualitySettings::SetBlendWeights>),
    kQualitySettings.Call("get_vSyncCount", kGetLevel<&QualitySetting::vSyncCount>),
    kQualitySettings.Call("set_vSyncCount", kSetLevel<&QualitySettings::SetVSyncCount>),
    kQualitySettings.Call("get_antiAliasing", kGetLevel<&QualitySetting::antiAliasing>),
    kQualitySettings.Call("set_antiAliasing", kSetLevel<&QualitySettings::SetAntiAliasing>),
    kQualitySettings.Call("get_maxQueuedFrames", &MaxQueuedFrames),
    kQualitySettings.Call("set_maxQueuedFrames", &SetMaxQueuedFrames),
    // As stored, whatever the device supports.
    kQualitySettings.Call("get_desiredColorSpace",
                          ScriptingGetter<&GetPlayerSettings, &PlayerSettings::m_ActiveColorSpace>),
    kQualitySettings.Call("get_activeColorSpace",
                          ScriptingGetter<&GetPlayerSettings, &PlayerSettings::GetActiveColorSpace>),
    kLight.Call("get_pixelLightCount", kGetLevel<&QualitySetting::pixelLightCount>),
    kLight.Call("set_pixelLightCount", kSetLevel<&QualitySettings::SetPixelLightCount>),
};
} // namespace

void AddQualitySettingsInternalCalls()
{
    AddScriptingInternalCalls(kQualitySettingsCalls);
}
