#include "Runtime/Player/Engine/GraphicsStateSetup.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/LODGroupManager.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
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

// The quality level's LOD settings reach the LOD group manager; nothing while it does not
// exist, since it reads the current level when it is made.
void SetLODBias(float bias)
{
    if (LODGroupManager* manager = GetLODGroupManager())
        manager->SetLODBias(bias);
}

void SetMaximumLODLevel(int32_t level)
{
    if (LODGroupManager* manager = GetLODGroupManager())
        manager->SetMaximumLODLevel(level);
}

// Requests the pending resolution again, each value that is not pending taken from the
// current one, so that the display surface is rebuilt with the quality level's settings.
void ReapplyScreenResolution()
{
    ScreenManager* screen = GetScreenManager();
    if (screen == nullptr)
        return;
    const ScreenManager::PendingRequest& pending = screen->GetPendingRequest();
    const bool fullScreen = pending.fullScreen == -1 ? screen->IsFullscreen() : pending.fullScreen == 1;
    screen->RequestResolution(pending.width != -1 ? pending.width : screen->GetWidth(),
                              pending.height != -1 ? pending.height : screen->GetHeight(), fullScreen,
                              pending.refreshRate != -1 ? pending.refreshRate
                                                        : screen->GetCurrentResolution().refreshRate);
}
} // namespace

void InstallGraphicsStateHooks()
{
    static constexpr GraphicsStateHooks kStateHooks{
        .hasGraphicsDevice = &IsGfxDevice,
        .supportsLinearRendering = []() { return GetGraphicsCaps().hasSRGBReadWrite; },
        .getTextureID = &GetTextureID,
        .setAnisotropicFiltering = [](int32_t mode) { Texture::SetAnisotropicFilteringMode(mode); },
        .setMasterTextureLimit = [](int32_t limit) { Texture::SetMasterTextureLimit(limit, true); },
        .setLODBias = &SetLODBias,
        .setMaximumLODLevel = &SetMaximumLODLevel,
        .reapplyScreenResolution = &ReapplyScreenResolution,
    };
    HookSlot<GraphicsStateHooks>::Install(kStateHooks);
}
