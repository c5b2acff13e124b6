/*
 * Keeps a texture's sampling state in step with the graphics device and carries changes of the
 * process-wide limits to the live textures. A per-texture setter stores its field and then goes
 * through the virtual ApplySettings, so a derived class with a second device ID can cover both.
 * Anisotropy changes only re-apply settings, while a changed master limit can unload and upload
 * again. Both walks first collect instance IDs and resolve each one just before use, so an object
 * that no longer resolves to a texture is passed over.
 */
#include "Runtime/Graphics/Textures/Texture.h"

#include <algorithm>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/PlayerSettings.h"

int32_t Texture::s_MasterTextureLimit = 0;
int32_t Texture::s_AnisoMode = kAnisoPerTexture;
int32_t Texture::s_ForcedMinAniso = 9;
int32_t Texture::s_GlobalMaxAniso = 16;

namespace
{
constexpr int32_t kDefaultForcedMinAniso = 9;
constexpr int32_t kDefaultGlobalMaxAniso = 16;
constexpr int32_t kLinearColorSpace = 1;

TextureID NewTextureID()
{
    GfxDevice* device = GetRealGfxDevice();
    return device != nullptr ? device->CreateTextureID() : CreateTextureID();
}
} // namespace

TextureIDToTextureMap& GetTextureIDToTextureMap()
{
    static TextureIDToTextureMap map;
    return map;
}

Texture::Texture(MemoryLabel label) : NamedObject(label), m_TexID(NewTextureID()) {}

Texture::~Texture()
{
    // The qualified name shows which version runs: a virtual call made here no longer reaches a
    // derived override, so a derived class must clean up in its own destructor. If it already has,
    // m_TexID is 0 and the ID part is skipped.
    Texture::ReservedQuery();
}

int32_t Texture::ReservedQuery()
{
    if (m_TexID != 0)
    {
        // The map entry goes before the ID is given back, so a lookup cannot answer this object
        // for an ID it no longer owns. Erasing an ID that was never entered does nothing.
        GetTextureIDToTextureMap().erase(m_TexID);
        if (GfxDevice* device = GetRealGfxDevice())
            device->FreeTextureID(m_TexID);
        m_TexID = 0;
    }
    DetachTexEnvUsers();
    return 1;
}

void Texture::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

int32_t Texture::GetActiveTextureColorSpace() const
{
    return GetActiveColorSpace() == kLinearColorSpace ? m_ColorSpace : 0;
}

void Texture::ApplySettings()
{
    m_TextureSettings.Apply(GetTextureID(), GetDimension(), HasMipMap(), GetActiveTextureColorSpace());
    NotifyMipBiasChanged();
}

namespace
{
template <class T> void SetAndApply(Texture& texture, T& field, T value)
{
    if (field == value)
        return;
    // The store must come first, because ApplySettings reads the field back from the texture. The
    // reference therefore has to name a member of that same texture.
    field = value;
    texture.ApplySettings();
}
} // namespace

void Texture::SetFilterMode(int32_t mode)
{
    SetAndApply(*this, m_TextureSettings.m_FilterMode, mode);
}

void Texture::SetAnisoLevel(int32_t level)
{
    SetAndApply(*this, m_TextureSettings.m_Aniso, level);
}

void Texture::SetMipMapBias(float bias)
{
    SetAndApply(*this, m_TextureSettings.m_MipBias, bias);
}

void Texture::SetWrapMode(int32_t mode)
{
    SetAndApply(*this, m_TextureSettings.m_WrapMode, mode);
}

void Texture::SetLightmapFormat(int32_t format)
{
    SetAndApply(*this, m_LightmapFormat, format);
}

void Texture::SetStoredColorSpace(int32_t colorSpace)
{
    SetAndApply(*this, m_ColorSpace, colorSpace);
}

void Texture::SetUVScale(float x, float y)
{
    m_UVScale = Vector2f(x, y);
    NotifyUVScaleChanged();
}

uint32_t Texture::GetNativeTextureID() const
{
    GfxDevice* device = GetGfxDevice();
    // GetTextureID is virtual, so a Texture2D with a padded upload answers the name of its padded
    // texture here.
    return device != nullptr ? device->GetNativeTextureID(GetTextureID()) : 0;
}

void* Texture::GetNativeTexturePointer() const
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(GetNativeTextureID()));
}

Texture* Texture::FindTextureByID(TextureID id)
{
    const TextureIDToTextureMap& map = GetTextureIDToTextureMap();
    // lower_bound gives the first key not below the ID, hence the equality test: with keys 4 and
    // 9, looking up 6 lands on 9 and answers null. Nothing is inserted on a miss.
    const auto found = map.lower_bound(id);
    return found != map.end() && found->first == id ? found->second : nullptr;
}

void Texture::CollectLiveTextures(bool sortByInstanceID, dynamic_array<int32_t>& instanceIDs)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::Texture, &objects, sortByInstanceID);
    for (Object* object : objects)
    {
        if (dynamic_cast<Texture*>(object) != nullptr)
            instanceIDs.push_back(object->GetInstanceID());
    }
}

void Texture::ApplySettingsToAllTextures()
{
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    CollectLiveTextures(false, instanceIDs);
    for (int32_t instanceID : instanceIDs)
    {
        if (auto* texture = dynamic_cast<Texture*>(FindObjectInInstanceIDMap(instanceID)))
            texture->ApplySettings();
    }
}

void Texture::ReloadTextures(bool sortByInstanceID, bool unload, bool upload)
{
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    CollectLiveTextures(sortByInstanceID, instanceIDs);
    for (int32_t instanceID : instanceIDs)
    {
        auto* texture = dynamic_cast<Texture*>(InstanceIDToObject(instanceID));
        if (texture == nullptr || texture->GetClassID() == ClassID::ProceduralTexture)
            continue;
        // The unload is not forced, so a Texture2D whose pixels live only on the device keeps
        // them, and its upload then returns early as well.
        if (unload)
            texture->UnloadFromGfxDevice(false);
        if (upload)
            texture->UploadToGfxDevice();
    }
    const ProceduralTextureReloadHooks& procedural = HookSlot<ProceduralTextureReloadHooks>::Get();
    if (procedural.reloadProceduralMaterials != nullptr)
        procedural.reloadProceduralMaterials(unload, upload);
}

void Texture::SetMasterTextureLimit(int32_t limit, bool reloadTextures)
{
    if (limit == s_MasterTextureLimit)
        return;
    // Stored before the reload, so that the uploads it starts already see the new limit.
    s_MasterTextureLimit = limit;
    if (reloadTextures)
        ReloadTextures(false, true, true);
}

void Texture::ReloadAll(bool unload, bool upload)
{
    ReloadTextures(true, unload, upload);
}

void Texture::SetAnisotropicFilteringMode(int32_t mode, bool forced)
{
    if (mode == s_AnisoMode && !forced)
        return;
    // With the default limits 9 and 16, the disabled mode sends (1, 1), the forced mode (9, 16)
    // and every other value (1, 16). The device limits are set before the walk, so the settings
    // are re-applied under the new ones.
    s_AnisoMode = mode;
    if (mode == kAnisoDisabled)
        SetGlobalAnisoLimits(1, 1);
    else if (mode == kAnisoForceOn)
        SetGlobalAnisoLimits(s_ForcedMinAniso, s_GlobalMaxAniso);
    else
        SetGlobalAnisoLimits(1, s_GlobalMaxAniso);
    ApplySettingsToAllTextures();
}

void Texture::SetGlobalAnisotropicFilteringLimits(int32_t forcedMin, int32_t globalMax)
{
    // The defaults are put in before the comparison, so passing -1 twice while 9 and 16 are in
    // force returns without touching a texture.
    if (forcedMin == -1)
        forcedMin = kDefaultForcedMinAniso;
    if (globalMax == -1)
        globalMax = kDefaultGlobalMaxAniso;
    if (forcedMin == s_ForcedMinAniso && globalMax == s_GlobalMaxAniso)
        return;
    s_ForcedMinAniso = forcedMin;
    s_GlobalMaxAniso = globalMax;
    // The mode itself has not changed, so without the forced flag the call would return early and
    // the new limits would never reach the device.
    SetAnisotropicFilteringMode(s_AnisoMode, true);
}
