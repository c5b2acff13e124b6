#include "Runtime/GfxDevice/GfxDeviceSetup.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/GfxDevice/GfxDevice.h"

bool InitializeGfxDevice()
{
    const ScreenGfxDeviceHooks& hooks = HookSlot<ScreenGfxDeviceHooks>::Get();
    GfxDevice* device = hooks.createScreenGfxDevice != nullptr ? hooks.createScreenGfxDevice() : nullptr;
    SetGfxDevice(device);
    return device != nullptr;
}
