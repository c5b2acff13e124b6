#pragma once

// The sampling settings every texture stores (filter, anisotropy, mip bias, wrap) and the
// process-wide anisotropy limits they are clamped to when they reach the device. Main
// thread; the limits have no lock.

#include <cstdint>

#include "Runtime/Core/Interfaces/GraphicsIdentifiers.h"
#include "Runtime/Serialize/SerializeTraits.h"

enum TextureFilterMode : int32_t
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2,
};

enum TextureWrapMode : int32_t
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1,
};

struct GLTextureSettings
{
    // Stored as "GLTextureSettings": four 32-bit fields in this order.
    DECLARE_SERIALIZE(GLTextureSettings)

    int32_t m_FilterMode = kTexFilterBilinear;
    // 0 means off.
    int32_t m_Aniso = 1;
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = kTexWrapRepeat;

    void Reset() { *this = GLTextureSettings(); }
    // Clamps the filter mode to 0-2 and the wrap mode to 0-1 (read data may hold anything).
    void Invalidate();
    // The anisotropy the device receives: 1 when off or point-filtered, else the stored
    // level within the effective limits.
    int32_t GetEffectiveAniso() const;
    // Hands the settings to the current device; nothing without one.
    void Apply(TextureID textureID, int32_t dimension, bool hasMipMap, int32_t colorSpace) const;
};

template <class TransferFunction> void GLTextureSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_FilterMode, "m_FilterMode");
    transfer.Transfer(m_Aniso, "m_Aniso");
    transfer.Transfer(m_MipBias, "m_MipBias");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
}

// The effective anisotropy limits every texture's level is clamped to (initially 1 and 16).
// Both are stored as given; a minimum below 1 logs "gUserMinAniso < 1" and a maximum above
// 16 "gUserMaxAniso > 16".
void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum);
void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum);
