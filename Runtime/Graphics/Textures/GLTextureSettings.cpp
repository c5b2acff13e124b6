/*
 * Brings stored sampling settings into range and hands them to the device, with the anisotropy
 * limited by two process-wide values. The limits are read at the time of Apply, so a change
 * through SetGlobalAnisoLimits reaches a texture only when its settings are applied again.
 */
#include "Runtime/Graphics/Textures/GLTextureSettings.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// Main thread.
int32_t g_UserMinAniso = 1;
int32_t g_UserMaxAniso = 16;
} // namespace

void GLTextureSettings::Invalidate()
{
    m_FilterMode = std::clamp<int32_t>(m_FilterMode, kTexFilterNearest, kTexFilterTrilinear);
    m_WrapMode = std::clamp<int32_t>(m_WrapMode, kTexWrapRepeat, kTexWrapClamp);
}

int32_t GLTextureSettings::GetEffectiveAniso() const
{
    if (m_Aniso == 0 || m_FilterMode == kTexFilterNearest)
        return 1;
    // The minimum also catches negative levels. With limits 2 and 8, a level of 1 becomes 2, 4
    // stays and 16 becomes 8, while the cases above return 1 whatever the minimum is.
    if (m_Aniso < g_UserMinAniso)
        return g_UserMinAniso;
    return std::min(m_Aniso, g_UserMaxAniso);
}

void GLTextureSettings::Apply(TextureID textureID, int32_t dimension, bool hasMipMap,
                              int32_t colorSpace) const
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetTextureParams(textureID, dimension, m_FilterMode, m_WrapMode, GetEffectiveAniso(),
                                 hasMipMap, colorSpace);
}

void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum)
{
    g_UserMinAniso = minimum;
    g_UserMaxAniso = maximum;
    if (minimum <= 0)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");
}

void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum)
{
    minimum = g_UserMinAniso;
    maximum = g_UserMaxAniso;
}
