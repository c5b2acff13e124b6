#pragma once

// The level's atmosphere (class ID 104, the level manager at manager-context index 18): fog,
// ambient light, the skybox material, the strengths of light halos and lens flares, the halo
// falloff texture and the default spot-light cookie. Fog reaches the device's built-in fog
// values at load and at every fog or ambient change; ambient only when a render loop asks.
// The halo falloff (the built-in halo texture unless the settings name one) and the built-in
// light attenuation texture are global shader textures. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class RenderSettings : public LevelGameManager
{
public:
    explicit RenderSettings(MemoryLabel label);

    // Registers the old field name "m_Ambient" of m_AmbientLight; the class's init callback.
    static void InitializeClass();

    DECLARE_OBJECT_SERIALIZE(RenderSettings)
    int32_t GetClassID() const override { return ClassID::RenderSettings; }
    void PostLoad(int32_t mode) override;
    // Clamps the fog density and the halo strength to [0, 1].
    void CheckConsistency() override;
    void Reset() override;

    // The effective fog into the device's built-in fog values and the scene fog mode: mode 0
    // (fog off, or fog on in mode 0) writes start 10000, end 20000, density 0. Colours are
    // linearised in linear colour space.
    void PushFogToDevice() const;
    // The ambient colour, linearised in linear colour space, halved (alpha too), to the device.
    void PushAmbientToDevice() const;
    // 0 without fog, else 1 - e^-(distance x density)^2, whatever the fog mode.
    float FogAmountAt(float distance) const;
    // The spot cookie's instance ID when it resolves, else the built-in "Soft.psd" texture's.
    int32_t SpotCookieOrDefault() const;
    // Every light, in the object registry's order, rebuilds its halo and flare.
    void RefreshLightHalosAndFlares() const;

    // The script setters store their value unchecked and re-apply.
    void SetUseFog(bool fog);
    void SetFogMode(int32_t mode);
    void SetFogColor(const ColorRGBAf& color);
    void SetFogDensity(float density);
    void SetLinearFogStart(float start);
    void SetLinearFogEnd(float end);
    void SetAmbientLight(const ColorRGBAf& color);
    void SetHaloStrength(float strength);
    void SetFlareStrength(float strength);
    void SetFlareFadeSpeed(float speed);
    // The material's instance ID, 0 for none.
    void SetSkyboxMaterial(int32_t materialInstanceID)
    {
        m_SkyboxMaterial = PPtr<Material>(materialInstanceID);
    }

    bool GetUseFog() const { return m_Fog; }
    int32_t GetFogMode() const { return m_FogMode; }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    float GetFogDensity() const { return m_FogDensity; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    int32_t GetSkyboxMaterial() const { return m_SkyboxMaterial.GetInstanceID(); }
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    int32_t GetHaloTexture() const { return m_HaloTexture.GetInstanceID(); }
    int32_t GetSpotCookie() const { return m_SpotCookie.GetInstanceID(); }

private:
    // "_HaloFalloff" = the halo texture when it resolves, else the generated falloff.
    void PushHaloFalloff() const;

    bool m_Fog;
    ColorRGBAf m_FogColor;
    int32_t m_FogMode;
    float m_FogDensity;
    float m_LinearFogStart;
    float m_LinearFogEnd;
    ColorRGBAf m_AmbientLight;
    PPtr<Material> m_SkyboxMaterial;
    float m_HaloStrength;
    float m_FlareStrength;
    float m_FlareFadeSpeed;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Texture2D> m_SpotCookie;
};

template <class TransferFunction> void RenderSettings::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kAtmosphereMetaFlags = 0x800;
    transfer.Transfer(m_Fog, "m_Fog", kAtmosphereMetaFlags);
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", kAtmosphereMetaFlags);
    transfer.Transfer(m_FogMode, "m_FogMode", kAtmosphereMetaFlags);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kAtmosphereMetaFlags);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kAtmosphereMetaFlags);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kAtmosphereMetaFlags);
    transfer.Transfer(m_AmbientLight, "m_AmbientLight", kAtmosphereMetaFlags);
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kAtmosphereMetaFlags);
    TRANSFER(m_HaloStrength);
    TRANSFER(m_FlareStrength);
    TRANSFER(m_FlareFadeSpeed);
    TRANSFER(m_HaloTexture);
    TRANSFER(m_SpotCookie);
}

// The level's render settings, or null before a level's managers exist.
RenderSettings* GetRenderSettings();

// A colour chosen in gamma space as the device sees it: linearised in a linear project.
ColorRGBAf InActiveColorSpace(const ColorRGBAf& color);
