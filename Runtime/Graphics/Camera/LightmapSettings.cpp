#include "Runtime/Graphics/Camera/LightmapSettings.h"

#include "Runtime/Core/Objects/Managers/ManagerContext.h"

void LightmapSettings::AppendLightmaps(const Lightmaps& lightmaps)
{
    m_Lightmaps.reserve(m_Lightmaps.size() + lightmaps.size());
    for (const LightmapData& lightmap : lightmaps)
        m_Lightmaps.push_back(lightmap);
}

const char* LightmapsModeName(int32_t mode)
{
    static constexpr const char* kNames[] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps",
                                             "RNM"};
    return mode >= 0 && mode < 4 ? kNames[mode] : "";
}

LightmapSettings* TryGetLightmapSettings()
{
    return static_cast<LightmapSettings*>(GetManagerPtrFromContext(kLightmapSettingsIndex));
}
