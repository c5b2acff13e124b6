// VexelEngine.Light and VexelEngine.LightProbeGroup: the light's settings and the lights of
// one type on one layer; a probe group's positions, which live with the light probes. The
// light's pixel light count is the quality level's, bound with the quality settings.
// `this` is converted first everywhere (a dead light raises before anything changes).

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/LightManager.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kLightOf = &ScriptingObjectToNativeOrRaise<Light>;

template <auto Member> constexpr auto kGetLight = ScriptingGetter<kLightOf, Member>;
template <auto Member> constexpr auto kSetLight = ScriptingSetter<kLightOf, Member>;

// The flare asset behind a wrapper, 0 for none: flares are only referenced here.
int32_t FlareInstanceID(ScriptingObjectPtr wrapper)
{
    const Object* flare = ScriptingObjectToNative<Object>(wrapper);
    return flare != nullptr && IsDerivedFromClassID(flare->GetClassID(), ClassID::Flare)
               ? flare->GetInstanceID()
               : 0;
}

void SetRenderMode(ScriptingObjectPtr self, int32_t mode)
{
    // Checked before the light is looked up: a bad value raises even for a dead light.
    if (static_cast<uint32_t>(mode) > Light::kRenderNotImportant)
        RaiseArgumentException("Invalid value for renderMode");
    kLightOf(self)->SetRenderMode(mode);
}

ScriptingArrayPtr GetLights(int32_t type, int32_t layer)
{
    dynamic_array<Light*> lights(kMemTempAlloc);
    GetLightManager().GetLights(type, layer, lights);
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().ClassIDToScriptingClass(ClassID::Light), lights.size());
    for (size_t i = 0; i < lights.size(); ++i)
        SetScriptingArrayObjectElement(array, i, Scripting::GetManagedWrapper(lights[i]));
    return array;
}

const ScriptingClassCalls kLight("VexelEngine.Light");
const ScriptingClassCalls kLightProbeGroup("VexelEngine.LightProbeGroup");

const ScriptingInternalCall kLightCalls[] = {
    kLight.Call("get_type", kGetLight<&Light::GetType>),
    kLight.Call("set_type", kSetLight<&Light::SetType>),
    kLight.Call("INTERNAL_get_color", kGetLight<&Light::GetColor>),
    kLight.Call("INTERNAL_set_color", kSetLight<&Light::SetColor>),
    kLight.Call("get_intensity", kGetLight<&Light::GetIntensity>),
    kLight.Call("set_intensity", kSetLight<&Light::SetIntensity>),
    kLight.Call("get_shadows", kGetLight<&Light::GetShadows>),
    kLight.Call("set_shadows", kSetLight<&Light::SetShadows>),
    kLight.Call("get_shadowStrength", kGetLight<&Light::GetShadowStrength>),
    kLight.Call("set_shadowStrength", kSetLight<&Light::SetShadowStrength>),
    kLight.Call("get_shadowBias", kGetLight<&Light::GetShadowBias>),
    kLight.Call("set_shadowBias", kSetLight<&Light::SetShadowBias>),
    kLight.Call("get_shadowSoftness", kGetLight<&Light::GetShadowSoftness>),
    kLight.Call("set_shadowSoftness", kSetLight<&Light::SetShadowSoftness>),
    kLight.Call("get_shadowSoftnessFade", kGetLight<&Light::GetShadowSoftnessFade>),
    kLight.Call("set_shadowSoftnessFade", kSetLight<&Light::SetShadowSoftnessFade>),
    kLight.Call("get_range", kGetLight<&Light::GetRange>),
    kLight.Call("set_range", kSetLight<&Light::SetRange>),
    kLight.Call("get_spotAngle", kGetLight<&Light::GetSpotAngle>),
    kLight.Call("set_spotAngle", kSetLight<&Light::SetSpotAngle>),
    kLight.Call("get_cookieSize", kGetLight<&Light::GetCookieSize>),
    kLight.Call("set_cookieSize", kSetLight<&Light::SetCookieSize>),
    kLight.Call(
        "get_cookie", [](ScriptingObjectPtr self)
        { return Scripting::GetManagedWrapper(DereferencePPtr<Texture>(kLightOf(self)->GetCookie())); }),
    kLight.Call("set_cookie",
                [](ScriptingObjectPtr self, ScriptingObjectPtr cookie)
                {
                    Light& light = *kLightOf(self);
                    const Texture* texture = ScriptingObjectToNative<Texture>(cookie);
                    light.SetCookie(texture != nullptr ? texture->GetInstanceID() : 0);
                }),
    kLight.Call("get_flare",
                [](ScriptingObjectPtr self) {
                    return Scripting::GetManagedWrapper(DereferencePPtr<Object>(kLightOf(self)->GetFlare()));
                }),
    kLight.Call("set_flare",
                [](ScriptingObjectPtr self, ScriptingObjectPtr flare)
                {
                    Light& light = *kLightOf(self);
                    light.SetFlare(FlareInstanceID(flare));
                }),
    kLight.Call("get_renderMode", kGetLight<&Light::GetRenderMode>),
    kLight.Call("set_renderMode", &SetRenderMode),
    kLight.Call("get_alreadyLightmapped", kGetLight<&Light::GetActuallyLightmapped>),
    kLight.Call("set_alreadyLightmapped", kSetLight<&Light::SetActuallyLightmapped>),
    kLight.Call("get_cullingMask", kGetLight<&Light::GetCullingMask>),
    kLight.Call("set_cullingMask", kSetLight<&Light::SetCullingMask>),
    kLight.Call("GetLights", &GetLights),
    // Probe positions live with the baked light probes, not with the group.
    kLightProbeGroup.Call("get_probePositions", [](ScriptingObjectPtr)
                          { return NewScriptingArray(GetScriptingManager().GetCommonClasses().vector3, 0); }),
    kLightProbeGroup.Call("set_probePositions", [](ScriptingObjectPtr, ScriptingArrayPtr) {}),
};
static_assert(sizeof(kLightCalls) / sizeof(kLightCalls[0]) == 35,
              "33 calls of the managed Light beside its pixel light count, 2 of the LightProbeGroup");
} // namespace

void AddLightInternalCalls()
{
    AddScriptingInternalCalls(kLightCalls);
}
