#pragma once

// The component that emits light (class ID 108, a Behaviour). While it is enabled on an
// active game object it is linked into the light manager's list (LightManager.h), from
// which every camera culls its lights. Beside its stored settings it keeps what the render
// paths read on every draw, derived from the settings and the transform: the final colour,
// the spot cone terms, the world-to-light matrix and position, the texture bound for pixel
// lighting, the light keyword and the cached vertex-light record. It may own one halo and
// one lens flare slot (LightHaloFlareHooks.h). Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/GfxDevice/FixedFunctionState.h"
#include "Runtime/Graphics/Camera/FlareReference.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Serialize/BitFieldTransfer.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class TexEnvTexture;

// A light's shadow settings: six 4-byte fields, no version.
struct ShadowSettings
{
    DECLARE_SERIALIZE(ShadowSettings)

    // 0 no shadows; other values choose the shadow kind.
    int32_t m_Type = 0;
    // -1: the quality level's shadow resolution.
    int32_t m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;
};

class Light : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::Light;

    enum Type : int32_t
    {
        kSpot = 0,
        kDirectional = 1,
        kPoint = 2,
        kArea = 3,
    };

    enum RenderMode : int32_t
    {
        kRenderAutomatic = 0,
        kRenderImportant = 1,
        kRenderNotImportant = 2,
    };

    // Matters only once the light was baked (m_ActuallyLightmapped).
    enum Lightmapping : int32_t
    {
        kLightmappingRealtimeOnly = 0,
        kLightmappingAuto = 1,
        kLightmappingBakedOnly = 2,
    };

    // How ComputeLightMatrix maps world space into the light texture.
    enum ProjectionKind : int32_t
    {
        kProjectSpot = 0,
        kProjectPoint = 1,
        kProjectDirectionalCookie = 2,
        kProjectDirectional = 3,
    };

    // The shader keywords of the light kinds; they are the first registered keywords, so
    // each index is also the keyword's bit in the global keyword set.
    enum Keyword : int32_t
    {
        kKeywordSpot = 0,
        kKeywordDirectional = 1,
        kKeywordDirectionalCookie = 2,
        kKeywordPoint = 3,
        kKeywordPointCookie = 4,
    };

    explicit Light(MemoryLabel label);

    DECLARE_OBJECT_SERIALIZE(Light)
    int32_t GetClassID() const override { return kClassID; }
    // After the behaviour's own: outside loading, an enabled light on an active game object
    // re-caches its transform and rebuilds its halo and flare; always the vertex light is
    // invalidated and the derived state refreshed.
    void PostLoad(int32_t mode) override;
    // Drops a cookie of the wrong kind (a point light keeps only a cubemap, the others none)
    // and a spot cookie that is not square, then clamps range, spot angle, cookie size and
    // the shadow bias, softness and softness fade.
    void CheckConsistency() override;
    // The stored settings back to their defaults but cookie, flare and the baked flag.
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // The class's transform-changed handler.
    static void InitializeClass();

    // Setters as the script API and the render settings use them: each refreshes, and
    // invalidates the vertex light, as far as its value reaches.
    void SetType(int32_t type);
    void SetColor(const ColorRGBAf& color);
    // Clamped to 0..8.
    void SetIntensity(float intensity);
    // Values that are not greater than 0 store 0.
    void SetRange(float range);
    void SetSpotAngle(float angle);
    void SetCookieSize(float size);
    // Texture instance ID, 0 for none.
    void SetCookie(int32_t texture);
    // Flare instance ID, 0 for none.
    void SetFlare(int32_t flare);
    void SetRenderMode(int32_t mode);
    void SetActuallyLightmapped(bool lightmapped);
    // Plain stores; the clamps apply at the next consistency check.
    void SetShadows(int32_t type) { m_Shadows.m_Type = type; }
    void SetShadowStrength(float strength) { m_Shadows.m_Strength = strength; }
    void SetShadowBias(float bias) { m_Shadows.m_Bias = bias; }
    void SetShadowSoftness(float softness) { m_Shadows.m_Softness = softness; }
    void SetShadowSoftnessFade(float fade) { m_Shadows.m_SoftnessFade = fade; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.bits = mask; }
    void SetLightmapping(int32_t mode) { m_Lightmapping = mode; }
    // Rebuilds the halo at once.
    void SetDrawHalo(bool drawHalo);

    int32_t GetType() const { return m_Type; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    float GetIntensity() const { return m_Intensity; }
    float GetRange() const { return m_Range; }
    float GetSpotAngle() const { return m_SpotAngle; }
    float GetCookieSize() const { return m_CookieSize; }
    int32_t GetCookie() const { return m_Cookie.GetInstanceID(); }
    int32_t GetFlare() const { return m_Flare.GetInstanceID(); }
    bool GetDrawHalo() const { return m_DrawHalo; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    int32_t GetRenderMode() const { return m_RenderMode; }
    uint32_t GetCullingMask() const { return m_CullingMask.bits; }
    int32_t GetLightmapping() const { return m_Lightmapping; }
    const ShadowSettings& GetShadowSettings() const { return m_Shadows; }
    int32_t GetShadows() const { return m_Shadows.m_Type; }
    float GetShadowStrength() const { return m_Shadows.m_Strength; }
    float GetShadowBias() const { return m_Shadows.m_Bias; }
    float GetShadowSoftness() const { return m_Shadows.m_Softness; }
    float GetShadowSoftnessFade() const { return m_Shadows.m_SoftnessFade; }
    // The stored resolution, or the quality level's when it is -1.
    int32_t GetEffectiveShadowResolution() const;
    // Baked only, and baked: never culled in.
    bool IsBakedOnly() const { return m_ActuallyLightmapped && m_Lightmapping == kLightmappingBakedOnly; }
    // Intensity times the grey value of the stored (not linearised) colour.
    float GetBaseImportance() const;
    // The cookie reference names a live texture.
    bool HasCookie() const;

    // Derived state.
    const Matrix4x4f& GetWorldToLightMatrix() const { return m_WorldToLightMatrix; }
    const Vector3f& GetCachedPosition() const { return m_CachedPosition; }
    const ColorRGBAf& GetEffectiveColor() const { return m_EffectiveColor; }
    float GetSpotCotangent() const { return m_SpotCotangent; }
    float GetSpotSecant() const { return m_SpotSecant; }
    int32_t GetProjectionKind() const { return m_ProjectionKind; }
    int32_t GetKeywordIndex() const { return m_KeywordIndex; }
    int32_t GetHaloSlot() const { return m_HaloSlot; }
    int32_t GetFlareSlot() const { return m_FlareSlot; }
    // The light's axis (0, 0, -1) in world space: the direction light travels reversed.
    Vector3f GetWorldDirectionToLight() const;

    // A spot light needs range and angle of at least 0.001, a point light a range of at
    // least 1e-8; directional and area lights always qualify.
    bool IsRenderable() const;
    // output = K x input, K by projection kind (point: 1 / range; directional with cookie:
    // tiles of the cookie size around (0.5, 0.5); spot: 1 / range with w = 2 z tan(half
    // angle)); a directional light without cookie leaves output untouched.
    void ComputeLightMatrix(const Matrix4x4f& input, Matrix4x4f& output) const;
    // Clears the five light keywords of the global set and sets this light's.
    void ApplyLightKeyword() const;
    // "_LightColor0" = the effective colour times `multiplier`; the light's texture, when it
    // resolves, as "_LightTexture0" of the global sheet.
    void ApplyToShaderProperties(float multiplier) const;
    // The fixed-function description of the light now; a type outside 0..3 logs
    // "Unsupported light type".
    void FillVertexLight(GfxVertexLight& light) const;
    // The cached description (refreshed when invalid) with its colour times `multiplier`
    // to the device's light `index`.
    void ApplyVertexLight(int32_t index, float multiplier);
    // The halo of the light from the render settings, made or removed as the light draws
    // one; the same for its flare.
    void UpdateHalo();
    void UpdateFlare();

    ListNode<Light>& GetNode() { return m_Node; }
    // The transform moved: a registered light re-caches its placement and refreshes.
    void TransformChanged();

private:
    // Where the pixel-lighting texture comes from; resolved when bound.
    enum class TextureSource : uint8_t
    {
        kNone,
        // The texture of m_LightTexture: the cookie, or a spot light's default cookie.
        kTexture,
        // The built-in attenuation texture of point lights.
        kAttenuation,
    };

    // The texture, projection kind and keyword, the effective colour and the spot terms,
    // then the halo and flare.
    void RefreshDerivedState();
    void UpdateSpotTerms();
    void CacheTransform();
    void RemoveHalo();
    void RemoveFlare();
    // The pixel-lighting texture now, null when it does not resolve.
    TexEnvTexture* ResolveLightTexture() const;
    bool IsLitInScene() const { return GetEnabled() && IsGameObjectActive(); }
    void ResetSettings();

    int32_t m_Type;
    ColorRGBAf m_Color;
    float m_Intensity;
    float m_Range;
    float m_SpotAngle;
    float m_CookieSize;
    ShadowSettings m_Shadows;
    PPtr<Texture> m_Cookie;
    bool m_DrawHalo;
    bool m_ActuallyLightmapped = false;
    PPtr<Flare> m_Flare;
    int32_t m_RenderMode;
    BitField m_CullingMask;
    int32_t m_Lightmapping;

    Matrix4x4f m_WorldToLightMatrix = Matrix4x4f::identity;
    Vector3f m_CachedPosition = Vector3f::zero;
    ColorRGBAf m_EffectiveColor;
    float m_SpotCotangent = 3.7320507f;
    float m_SpotSecant = 1.0352762f;
    int32_t m_ProjectionKind = kProjectPoint;
    int32_t m_KeywordIndex = kKeywordDirectional;
    TextureSource m_TextureSource = TextureSource::kNone;
    int32_t m_LightTexture = 0;
    int32_t m_HaloSlot = 0;
    // The instance ID of the halo manager that issued the slot (0: issued through the hooks).
    int32_t m_HaloOwner = 0;
    int32_t m_FlareSlot = -1;
    GfxVertexLight m_VertexLight;
    bool m_VertexLightCached = false;
    // Unlinks itself when the light is destroyed.
    ListNode<Light> m_Node;
};

template <class TransferFunction> void ShadowSettings::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Type);
    TRANSFER(m_Resolution);
    TRANSFER(m_Strength);
    TRANSFER(m_Bias);
    TRANSFER(m_Softness);
    TRANSFER(m_SoftnessFade);
}

template <class TransferFunction> void Light::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kSimpleEditorMetaFlags = 0x800;
    constexpr TransferMetaFlags kHiddenMetaFlags = 0x800000;
    Behaviour::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Type, "m_Type", kSimpleEditorMetaFlags);
    transfer.Transfer(m_Color, "m_Color", kSimpleEditorMetaFlags);
    TRANSFER(m_Intensity);
    transfer.Transfer(m_Range, "m_Range", kSimpleEditorMetaFlags);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", kSimpleEditorMetaFlags);
    TRANSFER(m_CookieSize);
    TRANSFER(m_Shadows);
    TRANSFER(m_Cookie);
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", kSimpleEditorMetaFlags);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", kHiddenMetaFlags);
    transfer.Align();
    TRANSFER(m_Flare);
    TRANSFER(m_RenderMode);
    TRANSFER(m_CullingMask);
    TRANSFER(m_Lightmapping);
}
