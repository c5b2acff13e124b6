/*
 * Turns a light's stored settings and its transform into the values that drawing reads, and hands
 * them to the device, the global shader state and the halo and flare managers. Most setters store
 * a value, mark the cached vertex-light record stale and call RefreshDerivedState, which picks
 * texture, projection and keyword by light type, computes the final colour and then updates halo
 * and flare. The Apply methods and ComputeLightMatrix read that derived state without recomputing
 * it, so a refresh must come before them. Placement is cached apart from this by CacheTransform,
 * when the light joins the manager, is loaded while lit, or moves while registered. A halo or
 * flare slot, once obtained, is reused by later updates until it is removed or, for a halo,
 * belongs to another manager.
 */
#include "Runtime/Graphics/Camera/Light.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/FlareManager.h"
#include "Runtime/Graphics/Camera/Halo.h"
#include "Runtime/Graphics/Camera/Internal/SceneTextures.h"
#include "Runtime/Graphics/Camera/LightHaloFlareHooks.h"
#include "Runtime/Graphics/Camera/LightManager.h"
#include "Runtime/Graphics/Camera/LightShaderProperties.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"

IMPLEMENT_OBJECT_SERIALIZE(Light)

namespace
{
constexpr float kMaxIntensity = 8.0f;
constexpr int32_t kLightKeywordCount = 5;
// Flares are not drawn over these layers: 1 and 2.
constexpr uint32_t kFlareIgnoreLayers = 6;

// The cast holds because InitializeClass registers this handler under the light's own class ID.
void HandleTransformChanged(Object* receiver, int32_t, MessageData&)
{
    static_cast<Light*>(receiver)->TransformChanged();
}

// A value below the lower bound takes it, else the upper bound caps it.
float ClampFromBelow(float value, float lower, float upper)
{
    // With bounds 1 and 179, 0.5 becomes 1, 200 becomes 179 and 30 stays as it is.
    return value < lower ? lower : std::min(value, upper);
}

uint32_t LayerMaskOf(const GameObject& gameObject)
{
    // The mask keeps the shift within 0..31, since shifting a 32-bit value by 32 or more is
    // undefined. Layer 5 gives 32.
    return 1u << (gameObject.GetLayer() & 31);
}
} // namespace

// The stored settings have no initialisers in the class, so ResetSettings must run here to give
// them their first values.
Light::Light(MemoryLabel label) : Behaviour(label), m_Node(this)
{
    ResetSettings();
}

void Light::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &HandleTransformChanged, 0);
}

// Shared by the constructor and Reset. Of the derived state it recomputes just the spot terms; the
// effective colour, texture, projection and keyword are left to RefreshDerivedState.
void Light::ResetSettings()
{
    m_Type = kPoint;
    m_Color = ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f};
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_Shadows = ShadowSettings();
    m_RenderMode = kRenderAutomatic;
    m_CullingMask.bits = ~0u;
    m_Lightmapping = kLightmappingAuto;
    m_DrawHalo = false;
    UpdateSpotTerms();
}

void Light::Reset()
{
    Behaviour::Reset();
    ResetSettings();
}

void Light::PostLoad(int32_t mode)
{
    Behaviour::PostLoad(mode);
    if ((mode & kPostLoadLoadedOnDemand) == 0 && IsLitInScene())
    {
        CacheTransform();
        UpdateHalo();
        UpdateFlare();
    }
    // The loaded settings may differ from those the vertex record was filled from, so the record
    // is dropped whether or not the light is lit.
    m_VertexLightCached = false;
    RefreshDerivedState();
}

void Light::CheckConsistency()
{
    // A cookie reference that does not resolve skips these tests and is kept, so its kind is
    // judged at a later check, once the texture is there.
    if (const Texture* cookie = ResolveSceneTexture(m_Cookie.GetInstanceID()))
    {
        const bool cubemap = IsDerivedFromClassID(cookie->GetClassID(), ClassID::Cubemap);
        // A point light is looked up by direction and needs a cubemap; the other types project
        // onto a plane and must not have one.
        if (m_Type == kPoint ? !cubemap : cubemap)
            m_Cookie = PPtr<Texture>();
        else if (m_Type == kSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            ErrorStringObject("Spotlight cookies must be square (width and height must be equal)",
                              GetInstanceID());
            m_Cookie = PPtr<Texture>();
        }
    }
    m_Range = m_Range < 0.0f ? 0.0f : m_Range;
    // The limits keep the half angle within 0.5 to 89.5 degrees, where UpdateSpotTerms divides by
    // neither a zero sine nor a zero cosine.
    m_SpotAngle = ClampFromBelow(m_SpotAngle, 1.0f, 179.0f);
    m_CookieSize = m_CookieSize < 0.0f ? 0.0f : m_CookieSize;
    m_Shadows.m_Bias = ClampFromBelow(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_Softness = ClampFromBelow(m_Shadows.m_Softness, 1.0f, 8.0f);
    m_Shadows.m_SoftnessFade = ClampFromBelow(m_Shadows.m_SoftnessFade, 0.1f, 5.0f);
}

// While the light was out of the manager TransformChanged did not cache its placement, so it is
// read again before the light enters the list.
void Light::AddToManager()
{
    CacheTransform();
    GetLightManager().AddLight(*this);
    UpdateHalo();
    UpdateFlare();
}

// Halo and flare are removed without asking whether the light is still lit, so no slot outlives
// its registration.
void Light::RemoveFromManager()
{
    GetLightManager().RemoveLight(*this);
    RemoveHalo();
    RemoveFlare();
}

void Light::TransformChanged()
{
    if (IsAddedToManager())
    {
        CacheTransform();
        // The refresh is needed for a mere move because the halo and flare hold a position of
        // their own, which it sends again.
        RefreshDerivedState();
    }
    // The vertex record contains world position and direction, so it goes stale even when the
    // light is not registered.
    m_VertexLightCached = false;
}

void Light::SetType(int32_t type)
{
    m_Type = type;
    m_VertexLightCached = false;
    RefreshDerivedState();
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    m_VertexLightCached = false;
    RefreshDerivedState();
}

void Light::SetIntensity(float intensity)
{
    m_Intensity = std::clamp(intensity, 0.0f, kMaxIntensity);
    m_VertexLightCached = false;
    RefreshDerivedState();
}

void Light::SetRange(float range)
{
    // The comparison is false for NaN as well as for negative values, so both store 0.
    m_Range = range > 0.0f ? range : 0.0f;
    m_VertexLightCached = false;
    RefreshDerivedState();
}

void Light::SetSpotAngle(float angle)
{
    m_SpotAngle = angle;
    // Must come before the refresh: the spot terms are computed from the clamped angle, not the
    // one passed in.
    CheckConsistency();
    m_VertexLightCached = false;
    RefreshDerivedState();
}

void Light::SetCookieSize(float size)
{
    m_CookieSize = size;
    CheckConsistency();
    m_VertexLightCached = false;
    RefreshDerivedState();
}

void Light::SetCookie(int32_t texture)
{
    if (m_Cookie.GetInstanceID() == texture)
        return;
    // The vertex record holds nothing of the cookie, so it stays valid here; the texture,
    // projection and keyword do depend on it and are refreshed.
    m_Cookie = PPtr<Texture>(texture);
    CheckConsistency();
    RefreshDerivedState();
}

void Light::SetFlare(int32_t flare)
{
    if (m_Flare.GetInstanceID() == flare)
        return;
    m_Flare = PPtr<Flare>(flare);
    // An unlit light just keeps the reference; AddToManager makes the flare when the light is
    // registered.
    if (IsLitInScene())
        UpdateFlare();
}

void Light::SetRenderMode(int32_t mode)
{
    m_RenderMode = mode;
    m_VertexLightCached = false;
}

void Light::SetActuallyLightmapped(bool lightmapped)
{
    if (m_ActuallyLightmapped == lightmapped)
        return;
    m_ActuallyLightmapped = lightmapped;
    m_VertexLightCached = false;
}

void Light::SetDrawHalo(bool drawHalo)
{
    m_DrawHalo = drawHalo;
    UpdateHalo();
}

int32_t Light::GetEffectiveShadowResolution() const
{
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    const QualitySettings* quality = TryGetQualitySettings();
    // Without quality settings the result is 0.
    return quality != nullptr ? quality->GetCurrent().shadowResolution : 0;
}

float Light::GetBaseImportance() const
{
    // The weights add up to 1, so a white light of intensity 2 scores 2. Alpha plays no part.
    return m_Intensity * (0.3f * m_Color.r + 0.59f * m_Color.g + 0.11f * m_Color.b);
}

bool Light::HasCookie() const
{
    return ResolveSceneTexture(m_Cookie.GetInstanceID()) != nullptr;
}

Vector3f Light::GetWorldDirectionToLight() const
{
    // The third row of the world-to-light rotation is the light's z axis in world space.
    const Matrix4x4f& m = m_WorldToLightMatrix;
    // Before the first CacheTransform the matrix is the identity and the result is (0, 0, -1).
    return -Vector3f(m.Get(2, 0), m.Get(2, 1), m.Get(2, 2));
}

// The lower bounds also keep the divisions by range in ComputeLightMatrix and FillVertexLight
// finite, so a light should pass this test before either is used.
bool Light::IsRenderable() const
{
    switch (m_Type)
    {
    case kSpot:
        return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
    case kPoint:
        return m_Range >= 1e-8f;
    default:
        return true;
    }
}

void Light::ComputeLightMatrix(const Matrix4x4f& input, Matrix4x4f& output) const
{
    Matrix4x4f k;
    switch (m_ProjectionKind)
    {
    case kProjectPoint:
        // Distance is measured in ranges: with range 10, a point 10 units away lands at length 1.
        k.SetScale(Vector3f(1.0f / m_Range, 1.0f / m_Range, 1.0f / m_Range));
        break;
    case kProjectDirectionalCookie:
    {
        Matrix4x4f scale;
        scale.SetScale(Vector3f(1.0f / m_CookieSize, 1.0f / m_CookieSize, 0.0f));
        k.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        // The scale is applied first, then the shift. With cookie size 10, x = -5 maps to 0 and x
        // = 5 to 1; z is flattened to 0.
        k = k * scale;
        break;
    }
    case kProjectSpot:
    {
        Matrix4x4f scale;
        scale.SetScale(Vector3f(1.0f / m_Range, 1.0f / m_Range, 1.0f / m_Range));
        k.SetIdentity();
        // The last row makes w grow with depth, so dividing by w projects along the cone. At 30
        // degrees and range 10, the cone's edge at z = 10 is x = 2.68: x scales to 0.268, w is 2 /
        // 3.732 = 0.536, and x / w is 0.5. The projected cone therefore spans -0.5 to 0.5.
        k.Get(3, 2) = 2.0f / m_SpotCotangent;
        k.Get(3, 3) = 0.0f;
        k = k * scale;
        break;
    }
    default:
        return;
    }
    output = k * input;
}

void Light::ApplyLightKeyword() const
{
    ShaderKeywordSet& keywords = GlobalShaderKeywordSet();
    // The light kinds exclude one another, and the set is global, so the previous light's keyword
    // must be cleared before this one's is enabled.
    for (ShaderKeyword keyword = 0; keyword < kLightKeywordCount; ++keyword)
        keywords.Disable(keyword);
    keywords.Enable(m_KeywordIndex);
}

void Light::ApplyToShaderProperties(float multiplier) const
{
    const LightShaderProperties& properties = GetLightShaderProperties();
    if (GfxDevice* device = GetGfxDevice())
    {
        const ColorRGBAf& c = m_EffectiveColor;
        device->GetBuiltinParamValues().vectors[properties.lightColor] =
            Vector4f(c.r * multiplier, c.g * multiplier, c.b * multiplier, c.a * multiplier);
    }
    TexEnvTexture* texture = ResolveLightTexture();
    ShaderKit::PropertySheet* sheet = ShaderKit::GetGlobalPropertySheet();
    // When no texture resolves, the sheet is not written and keeps the light texture it had.
    if (texture != nullptr && sheet != nullptr)
        sheet->SetTextureWithPlacement(properties.lightTexture, texture, 1.0f, 1.0f, 0.0f, 0.0f);
}

void Light::FillVertexLight(GfxVertexLight& light) const
{
    const Transform& transform = *GetGameObject().GetTransform();
    switch (m_Type)
    {
    case kSpot:
        light.position = transform.GetPosition();
        // The spare component tells a position (1) from a direction (0), as the directional case
        // below shows.
        light.positionSpare = 1.0f;
        light.spotDirection = transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
        light.spotDirectionSpare = 0.0f;
        // Scaled so that the factor times the squared distance is 25 at the edge of the range,
        // whatever the range: range 10 gives 0.25, and 0.25 x 100 = 25.
        light.quadraticAttenuation = 25.0f / (m_Range * m_Range);
        light.spotAngle = m_SpotAngle;
        break;
    case kDirectional:
        light.position = transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
        light.positionSpare = 0.0f;
        light.spotDirection = Vector3f(1.0f, 0.0f, 0.0f);
        light.spotDirectionSpare = 0.0f;
        light.quadraticAttenuation = 0.0f;
        // Types without a cone carry -1 as their spot angle.
        light.spotAngle = -1.0f;
        break;
    case kPoint:
        light.position = transform.GetPosition();
        light.positionSpare = 1.0f;
        light.spotDirection = Vector3f(1.0f, 0.0f, 0.0f);
        light.spotDirectionSpare = 0.0f;
        light.quadraticAttenuation = 25.0f / (m_Range * m_Range);
        light.spotAngle = -1.0f;
        break;
    // An area light writes no placement, so those fields keep what the caller's record held; type,
    // colour and range are still set below.
    case kArea:
        break;
    default:
        ErrorStringObject("Unsupported light type", GetInstanceID());
        break;
    }
    light.type = m_Type;
    light.color = m_EffectiveColor;
    light.range = m_Range;
}

// The record is rebuilt when stale, while the colour is written on each call because the
// multiplier can differ between calls.
void Light::ApplyVertexLight(int32_t index, float multiplier)
{
    if (!m_VertexLightCached)
    {
        FillVertexLight(m_VertexLight);
        m_VertexLightCached = true;
    }
    // Starts from the effective colour, not from the record's own, so multipliers of successive
    // calls do not build up. Alpha stays as filled.
    m_VertexLight.color.r = m_EffectiveColor.r * multiplier;
    m_VertexLight.color.g = m_EffectiveColor.g * multiplier;
    m_VertexLight.color.b = m_EffectiveColor.b * multiplier;
    if (GfxDevice* device = GetGfxDevice())
        device->SetLight(index, m_VertexLight);
}

void Light::UpdateHalo()
{
    if (!m_DrawHalo || !IsLitInScene())
    {
        RemoveHalo();
        return;
    }
    // The level's halo manager keeps the entry, unless a stand-in fills the hooks.
    const LightHaloFlareHooks& hooks = HookSlot<LightHaloFlareHooks>::Get();
    // A filled addHalo hook takes precedence over the level's manager; from here on a null manager
    // means the hooks are in charge.
    HaloManager* manager = hooks.addHalo == nullptr ? GetHaloManager() : nullptr;
    // A slot of an earlier level's manager is not this one's to update.
    if (manager != nullptr && m_HaloSlot != 0 && m_HaloOwner != manager->GetInstanceID())
        m_HaloSlot = 0;
    if (m_HaloSlot == 0)
    {
        m_HaloSlot = manager != nullptr ? manager->AddHalo() : hooks.addHalo != nullptr ? hooks.addHalo() : 0;
        // The owner is remembered so that RemoveHalo returns the slot to the manager that issued
        // it and to no other.
        m_HaloOwner = manager != nullptr ? manager->GetInstanceID() : 0;
    }
    if (m_HaloSlot == 0 || (manager == nullptr && hooks.updateHalo == nullptr))
        return;
    const RenderSettings* settings = GetRenderSettings();
    const float strength = settings != nullptr ? settings->GetHaloStrength() : 0.0f;
    // The halo uses the stored colour, not the effective one, so intensity is applied here. For a
    // white light with strength 0.5 and intensity 1, k is 0.5 and each channel becomes 0.5.
    const float k = strength * m_Intensity * m_Color.a;
    const ColorRGBA32 color =
        ToColorRGBA32(ColorRGBAf{m_Color.r * k, m_Color.g * k, m_Color.b * k, m_Color.a * k});
    const GameObject& gameObject = GetGameObject();
    const Vector3f position = gameObject.GetTransform()->GetPosition();
    if (manager != nullptr)
        manager->UpdateHalo(m_HaloSlot, position, color, strength * m_Range, LayerMaskOf(gameObject));
    else
        hooks.updateHalo(m_HaloSlot, position, color, strength * m_Range, LayerMaskOf(gameObject));
}

void Light::UpdateFlare()
{
    // A flare reference whose object is gone counts as no flare, so its slot is given back here.
    if (InstanceIDToObject(m_Flare.GetInstanceID()) == nullptr || !IsLitInScene())
    {
        RemoveFlare();
        return;
    }
    // With the flare entries empty the process's flare manager keeps the slot.
    const LightHaloFlareHooks& hooks = HookSlot<LightHaloFlareHooks>::Get();
    FlareManager* manager = hooks.addFlare == nullptr ? GetFlareManager() : nullptr;
    // Slot 0 is a valid flare slot, unlike a halo's, so -1 stands for none.
    if (m_FlareSlot == -1)
        m_FlareSlot = hooks.addFlare != nullptr ? hooks.addFlare()
                      : manager != nullptr      ? manager->AddFlare()
                                                : -1;
    if (m_FlareSlot == -1 || (hooks.updateFlare == nullptr && manager == nullptr))
        return;
    const GameObject& gameObject = GetGameObject();
    const Transform& transform = *gameObject.GetTransform();
    const bool directional = m_Type == kDirectional;
    // A directional light has no meaningful place, so its forward axis in world space is passed in
    // the position's stead.
    const Vector3f position =
        directional ? transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform.GetPosition();
    const RenderSettings* settings = GetRenderSettings();
    const float strength = settings != nullptr ? settings->GetFlareStrength() : 0.0f;
    const float fadeSpeed = settings != nullptr ? settings->GetFlareFadeSpeed() : 0.0f;
    if (hooks.updateFlare != nullptr)
        hooks.updateFlare(m_FlareSlot, m_Flare.GetInstanceID(), position, directional, strength,
                          m_EffectiveColor, fadeSpeed, LayerMaskOf(gameObject), kFlareIgnoreLayers);
    else
        manager->UpdateFlare(m_FlareSlot, m_Flare.GetInstanceID(), position, directional, strength,
                             m_EffectiveColor, fadeSpeed, LayerMaskOf(gameObject), kFlareIgnoreLayers);
}

// Does nothing without a slot, so it may be called repeatedly.
void Light::RemoveHalo()
{
    if (m_HaloSlot == 0)
        return;
    const LightHaloFlareHooks& hooks = HookSlot<LightHaloFlareHooks>::Get();
    if (m_HaloOwner != 0)
    {
        HaloManager* manager = GetHaloManager();
        // If the issuing manager is no longer the current one, the slot is merely forgotten: the
        // same number there could belong to another light's halo.
        if (manager != nullptr && manager->GetInstanceID() == m_HaloOwner)
            manager->DeleteHalo(m_HaloSlot);
    }
    else if (hooks.deleteHalo != nullptr)
        hooks.deleteHalo(m_HaloSlot);
    m_HaloSlot = 0;
    m_HaloOwner = 0;
}

void Light::RemoveFlare()
{
    if (m_FlareSlot == -1)
        return;
    const LightHaloFlareHooks& hooks = HookSlot<LightHaloFlareHooks>::Get();
    // The slot is cleared below even when neither a hook nor a manager takes it back, so the next
    // UpdateFlare asks for a new one.
    if (hooks.deleteFlare != nullptr)
        hooks.deleteFlare(m_FlareSlot);
    else if (FlareManager* manager = hooks.addFlare == nullptr ? GetFlareManager() : nullptr)
        manager->DeleteFlare(m_FlareSlot);
    m_FlareSlot = -1;
}

// Call after any change to type, colour, intensity, range, angle or cookie. The halo and flare
// come last because the flare is sent the effective colour computed here.
void Light::RefreshDerivedState()
{
    const bool cookie = HasCookie();
    switch (m_Type)
    {
    case kPoint:
        m_TextureSource = cookie ? TextureSource::kTexture : TextureSource::kAttenuation;
        // Just the instance ID is stored; ResolveLightTexture looks the texture up when it is
        // bound.
        m_LightTexture = cookie ? m_Cookie.GetInstanceID() : 0;
        m_ProjectionKind = kProjectPoint;
        m_KeywordIndex = cookie ? kKeywordPointCookie : kKeywordPoint;
        break;
    case kDirectional:
        m_TextureSource = cookie ? TextureSource::kTexture : TextureSource::kNone;
        m_LightTexture = cookie ? m_Cookie.GetInstanceID() : 0;
        m_ProjectionKind = cookie ? kProjectDirectionalCookie : kProjectDirectional;
        m_KeywordIndex = cookie ? kKeywordDirectionalCookie : kKeywordDirectional;
        break;
    case kSpot:
    {
        const RenderSettings* settings = GetRenderSettings();
        m_LightTexture =
            cookie ? m_Cookie.GetInstanceID() : (settings != nullptr ? settings->SpotCookieOrDefault() : 0);
        m_TextureSource = m_LightTexture != 0 ? TextureSource::kTexture : TextureSource::kNone;
        m_ProjectionKind = kProjectSpot;
        m_KeywordIndex = kKeywordSpot;
        break;
    }
    // An area or unknown type keeps the texture, projection and keyword chosen before; colour and
    // spot terms are still updated.
    default:
        break;
    }
    // The conversion must precede the intensity, which then scales the converted value. In a gamma
    // project, red 0.5 at intensity 2 gives 1.
    m_EffectiveColor = IsLinearProject() ? GammaToLinearSpace(m_Color) : m_Color;
    m_EffectiveColor.r *= m_Intensity;
    m_EffectiveColor.g *= m_Intensity;
    m_EffectiveColor.b *= m_Intensity;
    m_EffectiveColor.a *= m_Intensity;
    UpdateSpotTerms();
    UpdateHalo();
    UpdateFlare();
}

void Light::UpdateSpotTerms()
{
    // For 30 degrees the half angle is 15 degrees, giving a cotangent of about 3.732 and a secant
    // of about 1.035, the same as the fields' initial values.
    const float halfAngle = m_SpotAngle * 0.5f * (kPI / 180.0f);
    m_SpotCotangent = std::cos(halfAngle) / std::sin(halfAngle);
    m_SpotSecant = 1.0f / std::cos(halfAngle);
}

// Matrix and position are read together so that they describe the same placement.
void Light::CacheTransform()
{
    const Transform& transform = *GetGameObject().GetTransform();
    m_WorldToLightMatrix = transform.GetWorldToLocalMatrixNoScale();
    m_CachedPosition = transform.GetPosition();
}

TexEnvTexture* Light::ResolveLightTexture() const
{
    switch (m_TextureSource)
    {
    case TextureSource::kTexture:
        return ResolveSceneTexture(m_LightTexture);
    case TextureSource::kAttenuation:
        return GetBuiltinAttenuationTexture();
    default:
        return nullptr;
    }
}
