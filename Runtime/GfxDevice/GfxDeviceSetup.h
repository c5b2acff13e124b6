#pragma once

// Making the screen's graphics device at the engine's graphics start. The device is the
// platform's: the engine asks the platform shell through ScreenGfxDeviceHooks, whose one
// owner is the shell's engine entry points (Runtime/Platform/Shell/), installed from their
// graphics start. An empty entry makes no device. Main thread.

class GfxDevice;

struct ScreenGfxDeviceHooks
{
    // The device for the main screen's context, or null when none could be made. The
    // platform owns it.
    GfxDevice* (*createScreenGfxDevice)() = nullptr;
};

// Asks the platform for the screen's device and makes it the current one, then derives the
// capabilities that depend on the made device (GraphicsCaps::UpdateDeferredLightingSupport);
// false (and no device) when the platform made none.
bool InitializeGfxDevice();
