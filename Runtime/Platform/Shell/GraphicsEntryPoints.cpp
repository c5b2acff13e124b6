/*
 * Turns the shell's current context into the engine's screen device, and answers which context
 * APIs and extensions may be used. The context is made first, because the API number it returns
 * selects the device.
 */
#include "Runtime/Platform/Shell/GraphicsEntryPoints.h"

#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/Shell/MainContextProvider.h"
#include "Runtime/Player/PlayerSettings.h"

GfxDevice* CreateScreenGfxDevice()
{
    MainContextProvider* provider = GetMainContextProvider();
    if (provider == nullptr)
        return nullptr;
    const int api = provider->CreateMainContext();
    // Without a render manager only the window rectangle is skipped; the device is still made.
    if (RenderManager* renderManager = GetRenderManager())
    {
        const ScreenSize size = GetRequestedRenderSize();
        renderManager->SetWindowRect(
            {0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)});
    }
    if (api == 3)
        return provider->CreateGfxDeviceGLES30();
    if (api == 2)
        return provider->CreateGfxDeviceGLES20();
    return nullptr;
}

bool IsContextApiAllowed(int api)
{
    if (api == 2)
        return true;
    if (api != 3)
        return false;
    // Missing settings refuse API 3, just as a setting of 1 or 0 does.
    const PlayerSettings* settings = TryGetPlayerSettings();
    return settings != nullptr && (settings->targetGlesGraphics > 1 || settings->targetGlesGraphics == -1);
}

bool IsGLExtensionAvailable(const char* name)
{
    return IsGLExtensionSupported(name);
}
