/*
 * Keeps the list of lightmaps and a parallel array of device texture IDs in step. PostLoad,
 * SetLightmaps and AppendLightmaps each change or receive the list first and then call
 * RebuildTextureIDs, which resolves every entry again. The light probes are held as a reference
 * and looked up on each request instead.
 */
#include "Runtime/Graphics/Camera/LightmapSettings.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Camera/Internal/SceneTextures.h"
#include "Runtime/Graphics/Camera/LightProbes.h"
#include "Runtime/Graphics/Textures/Texture.h"

IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

namespace
{
// The ID is a snapshot: a texture that resolves only later stays 0 in the cache until the next
// rebuild.
TextureID TextureIDOf(const PPtr<Texture2D>& reference)
{
    const Texture* texture = ResolveSceneTexture(reference.GetInstanceID());
    return texture != nullptr ? texture->GetTextureID() : 0;
}
} // namespace

void LightmapSettings::PostLoad(int32_t mode)
{
    LevelGameManager::PostLoad(mode);
    RebuildTextureIDs();
}

void LightmapSettings::SetLightmaps(const Lightmaps& lightmaps)
{
    m_Lightmaps = lightmaps;
    RebuildTextureIDs();
}

void LightmapSettings::AppendLightmaps(const Lightmaps& lightmaps)
{
    const auto current = static_cast<int32_t>(m_Lightmaps.size());
    auto incoming = static_cast<int32_t>(lightmaps.size());
    if (current + incoming > kMaxLightmaps)
    {
        // With 250 current and 10 incoming lightmaps, 4 fit. SetLightmaps accepts any length, so
        // the current count may already exceed the limit; the clamp then gives 0, not a negative
        // count.
        const int32_t room = std::max(kMaxLightmaps - current, 0);
        ErrorString(
            Format("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. Appending "
                   "only %i lightmaps. Objects that use lightmaps past that limit won't get proper "
                   "lightmaps.",
                   incoming, kMaxLightmaps, room));
        incoming = room;
    }
    if (incoming < 1)
        return;
    m_Lightmaps.reserve(static_cast<size_t>(current + incoming));
    for (int32_t i = 0; i < incoming; ++i)
        m_Lightmaps.push_back(lightmaps[static_cast<size_t>(i)]);
    RebuildTextureIDs();
}

LightProbes* LightmapSettings::GetLightProbes() const
{
    if (m_LightProbes.GetInstanceID() == 0)
        return nullptr;
    Object* object = InstanceIDToObject(m_LightProbes.GetInstanceID());
    // The class ID is compared before the cast, so a reference to an object of another class
    // answers null.
    return object != nullptr && object->GetClassID() == ClassID::LightProbes
               ? static_cast<LightProbes*>(object)
               : nullptr;
}

void LightmapSettings::SetLightProbes(int32_t lightProbesInstanceID)
{
    m_LightProbes = PPtr<LightProbes>(lightProbesInstanceID);
}

void LightmapSettings::RebuildTextureIDs()
{
    m_TextureIDs.clear();
    // The loop fills every element, so none needs an initial value. Entry i here belongs to
    // lightmap i, which lets a renderer's lightmap index select from both arrays.
    m_TextureIDs.resize_uninitialized(m_Lightmaps.size());
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        const LightmapData& data = m_Lightmaps[i];
        m_TextureIDs[i] = TextureIDs{TextureIDOf(data.m_Lightmap), TextureIDOf(data.m_IndirectLightmap),
                                     TextureIDOf(data.m_ThirdLightmap)};
    }
}

const char* LightmapsModeName(int32_t mode)
{
    static constexpr const char* kNames[] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps",
                                             "RNM"};
    return mode >= 0 && mode < 4 ? kNames[mode] : "";
}

LightmapSettings* TryGetLightmapSettings()
{
    // The cast is unchecked and relies on this index holding a LightmapSettings; a null manager
    // stays null.
    return static_cast<LightmapSettings*>(GetManagerPtrFromContext(kLightmapSettingsIndex));
}
