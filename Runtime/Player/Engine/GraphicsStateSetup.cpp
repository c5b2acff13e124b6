#include "Runtime/Player/Engine/GraphicsStateSetup.h"

#include "Runtime/Graphics/Camera/ScreenshotCaptureHooks.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Player/GraphicsStateHooks.h"

namespace
{
// Every caller passes a live texture; other objects have no texture ID.
uint32_t GetTextureID(Object& object)
{
    const auto* texture = dynamic_cast<Texture*>(&object);
    return texture != nullptr ? static_cast<uint32_t>(texture->GetTextureID()) : 0;
}

float GetMipBias(Object& object)
{
    const auto* texture = dynamic_cast<Texture*>(&object);
    return texture != nullptr ? texture->GetMipMapBias() : 0.0f;
}

bool HasMipMap(Object& object)
{
    const auto* texture = dynamic_cast<Texture*>(&object);
    return texture != nullptr && texture->HasMipMap();
}

void SetMipBias(Object& object, float bias)
{
    if (auto* texture = dynamic_cast<Texture*>(&object))
        texture->SetMipMapBias(bias);
}
} // namespace

void InstallGraphicsStateHooks()
{
    static constexpr GraphicsStateHooks kStateHooks{
        .getTextureID = &GetTextureID,
        .setAnisotropicFiltering = [](int32_t mode) { Texture::SetAnisotropicFilteringMode(mode); },
        .setMasterTextureLimit = [](int32_t limit) { Texture::SetMasterTextureLimit(limit, true); },
    };
    HookSlot<GraphicsStateHooks>::Install(kStateHooks);
    static constexpr ScreenshotCaptureHooks kScreenshotHooks{
        .getAnisoLimits = &GetGlobalAnisoLimits,
        .setAnisoLimits = &SetGlobalAnisoLimits,
        .getMipBias = &GetMipBias,
        .hasMipMap = &HasMipMap,
        .setMipBias = &SetMipBias,
    };
    HookSlot<ScreenshotCaptureHooks>::Install(kScreenshotHooks);
}
