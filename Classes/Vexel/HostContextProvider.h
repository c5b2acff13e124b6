#pragma once

// The main context provider over a host: after asking the screen manager for the rendering
// size of the player setting targetResolution, the main display's context (CreateEaglContext
// without a share context: the host's main context, of API 3 on iOS7 when the player settings
// allow it, else 2), and the OpenGL ES device for it. No context before the display manager
// exists. The device is made once and lives to the end of the process, past the engine's
// last clean-up, which may still reach it. Main thread.

#include "Runtime/Platform/Shell/MainContextProvider.h"

class AppHost;

class HostContextProvider final : public MainContextProvider
{
public:
    explicit HostContextProvider(AppHost& host) : m_Host(host) {}

    int CreateMainContext() override;
    GfxDevice* CreateGfxDeviceGLES30() override;
    GfxDevice* CreateGfxDeviceGLES20() override;

private:
    AppHost& m_Host;
    GfxDevice* m_Device = nullptr;
};
