/*
 * Keeps a level's fog, ambient, halo and flare values and passes them on to the graphics device,
 * the global shader textures and the lights. Loading pushes the fog and textures once; after that
 * the setters store a value and push the group that depends on it. Colours stay stored as chosen
 * and are converted only on their way to the device, so a push can be repeated without converting
 * twice.
 */
#include "Runtime/Graphics/Camera/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Internal/SceneTextures.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderSystem.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialize/TransferNameConversions.h"

IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

ColorRGBAf InActiveColorSpace(const ColorRGBAf& color)
{
    return IsLinearProject() ? GammaToLinearSpace(color) : color;
}

namespace
{

// The device's built-in vector of a fog value.
Vector4f& BuiltinVector(GfxDevice& device, const char* name)
{
    // The name is resolved to an index into the device's own array, and the reference returned
    // points into it, so assigning to the result writes the device value directly.
    FastPropertyName property;
    property.Init(name);
    return device.GetBuiltinParamValues().vectors[property.GetBuiltinIndex()];
}

void SetGlobalTexture(const char* name, TexEnvTexture* texture)
{
    ShaderKit::PropertySheet* sheet = ShaderKit::GetGlobalPropertySheet();
    if (sheet == nullptr)
        return;
    FastPropertyName property;
    property.Init(name);
    // Scale 1 and offset 0 leave the texture coordinates unchanged.
    sheet->SetTextureWithPlacement(property, texture, 1.0f, 1.0f, 0.0f, 0.0f);
}
} // namespace

RenderSettings::RenderSettings(MemoryLabel label) : LevelGameManager(label)
{
    // The members have no initialisers, so this call gives them their first values.
    Reset();
}

void RenderSettings::InitializeClass()
{
    RegisterRenamedField("RenderSettings", "m_Ambient", "m_AmbientLight");
}

void RenderSettings::Reset()
{
    m_Fog = false;
    m_FogColor = ColorRGBAf{0.5f, 0.5f, 0.5f, 1.0f};
    m_FogMode = 3;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientLight = ColorRGBAf{0.2f, 0.2f, 0.2f, 1.0f};
    m_SkyboxMaterial = PPtr<Material>();
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_HaloTexture = PPtr<Texture2D>();
    m_SpotCookie = PPtr<Texture2D>();
}

void RenderSettings::CheckConsistency()
{
    // These limits aren't applied by the setters, so a script may hold a density above 1 until
    // this runs.
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
}

void RenderSettings::PostLoad(int32_t mode)
{
    // The built-in textures must be made before the two texture pushes, which read the attenuation
    // and halo textures.
    LevelGameManager::PostLoad(mode);
    // Made once per process: later calls find them made.
    InitializeBuiltinTextures();
    SetGlobalTexture("_LightTextureB0", GetBuiltinAttenuationTexture());
    PushFogToDevice();
    PushHaloFalloff();
    if (GfxDevice* device = GetGfxDevice())
        device->DisableLights(0);
    // An on-demand load leaves the lights' halos and flares as they are.
    if ((mode & kPostLoadLoadedOnDemand) == 0)
        RefreshLightHalosAndFlares();
}

void RenderSettings::PushFogToDevice() const
{
    const int32_t mode = m_Fog ? m_FogMode : 0;
    // The scene fog mode is set before the device check, so it is kept up to date even without a
    // device.
    SetSceneFogMode(mode);
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const bool off = mode == 0;
    // With these values neither kind of fog shows: a linear ramp hasn't begun at any distance
    // below 10000, and a density of 0 gives no exponential fog.
    const float start = off ? 10000.0f : m_LinearFogStart;
    const float end = off ? 20000.0f : m_LinearFogEnd;
    const float density = off ? 0.0f : m_FogDensity;
    BuiltinVector(*device, "vexel_FogStart") = Vector4f(start, start, start, start);
    BuiltinVector(*device, "vexel_FogEnd") = Vector4f(end, end, end, end);
    BuiltinVector(*device, "vexel_FogDensity") = Vector4f(density, density, density, density);
    const ColorRGBAf color = InActiveColorSpace(m_FogColor);
    BuiltinVector(*device, "vexel_FogColor") = Vector4f(color.r, color.g, color.b, color.a);
}

void RenderSettings::PushAmbientToDevice() const
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const ColorRGBAf color = InActiveColorSpace(m_AmbientLight);
    // Halving follows the colour conversion; the other order would give a different colour in a
    // linear project. Without conversion the default 0.2 grey goes out as 0.1, with alpha 0.5.
    device->SetAmbient(ColorRGBAf{color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a * 0.5f});
}

float RenderSettings::FogAmountAt(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    // With density 0.01, a distance of 100 gives 1 - e^-1, about 0.63, and a distance of 50 gives
    // 1 - e^-0.25, about 0.22.
    const float scaled = distance * m_FogDensity;
    return 1.0f - std::exp(-(scaled * scaled));
}

int32_t RenderSettings::SpotCookieOrDefault() const
{
    // Tests the object, not the ID, so a cookie whose ID is set but resolves to nothing also falls
    // back.
    if (InstanceIDToObject(m_SpotCookie.GetInstanceID()) != nullptr)
        return m_SpotCookie.GetInstanceID();
    // Looked up once, on the first call that needs the fallback, and kept for the rest of the
    // process.
    static const int32_t s_SoftCookie =
        GetBuiltinResourceTable().GetResourceInstanceID(ClassID::Texture2D, "Soft.psd");
    return s_SoftCookie;
}

void RenderSettings::PushHaloFalloff() const
{
    TexEnvTexture* texture = ResolveSceneTexture(m_HaloTexture.GetInstanceID());
    SetGlobalTexture("_HaloFalloff", texture != nullptr ? texture : GetBuiltinHaloTexture());
}

void RenderSettings::RefreshLightHalosAndFlares() const
{
    dynamic_array<int32_t> lights(kMemTempAlloc);
    FindAllDerivedObjectIDs(ClassID::Light, &lights, false);
    for (const int32_t id : lights)
    {
        // An ID that resolves to nothing, or to something other than a light, is skipped.
        if (auto* light = dynamic_cast<Light*>(InstanceIDToObject(id)))
        {
            light->UpdateHalo();
            light->UpdateFlare();
        }
    }
}

void RenderSettings::SetUseFog(bool fog)
{
    m_Fog = fog;
    PushFogToDevice();
}

void RenderSettings::SetFogMode(int32_t mode)
{
    m_FogMode = mode;
    PushFogToDevice();
}

void RenderSettings::SetFogColor(const ColorRGBAf& color)
{
    m_FogColor = color;
    PushFogToDevice();
}

void RenderSettings::SetFogDensity(float density)
{
    m_FogDensity = density;
    PushFogToDevice();
}

void RenderSettings::SetLinearFogStart(float start)
{
    m_LinearFogStart = start;
    PushFogToDevice();
}

void RenderSettings::SetLinearFogEnd(float end)
{
    m_LinearFogEnd = end;
    PushFogToDevice();
}

void RenderSettings::SetAmbientLight(const ColorRGBAf& color)
{
    m_AmbientLight = color;
    // This sends the fog values only. The new ambient colour reaches the device with the next
    // PushAmbientToDevice, which the vertex-lit loop calls for each entry it draws.
    PushFogToDevice();
}

void RenderSettings::SetHaloStrength(float strength)
{
    m_HaloStrength = strength;
    // The lights are made to rebuild their halos and flares, so the cost of this call grows with
    // the number of lights.
    RefreshLightHalosAndFlares();
}

void RenderSettings::SetFlareStrength(float strength)
{
    m_FlareStrength = strength;
    RefreshLightHalosAndFlares();
}

void RenderSettings::SetFlareFadeSpeed(float speed)
{
    m_FlareFadeSpeed = speed;
    RefreshLightHalosAndFlares();
}

RenderSettings* GetRenderSettings()
{
    // The cast is unchecked and relies on that index holding nothing but render settings. Callers
    // must test for null, as the vertex-lit loop does.
    return static_cast<RenderSettings*>(GetManagerPtrFromContext(kRenderSettingsIndex));
}
