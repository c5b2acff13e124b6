#include "Runtime/GfxDevice/GfxDeviceSetup.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

bool InitializeGfxDevice()
{
    const ScreenGfxDeviceHooks& hooks = HookSlot<ScreenGfxDeviceHooks>::Get();
    GfxDevice* device = hooks.createScreenGfxDevice != nullptr ? hooks.createScreenGfxDevice() : nullptr;
    SetGfxDevice(device);
    if (device == nullptr)
        return false;
    GetGraphicsCaps().UpdateDeferredLightingSupport();
    return true;
}
