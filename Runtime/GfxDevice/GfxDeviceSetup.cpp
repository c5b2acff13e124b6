#include "Runtime/GfxDevice/GfxDeviceSetup.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

bool InitializeGfxDevice()
{
    const ScreenGfxDeviceHooks& hooks = HookSlot<ScreenGfxDeviceHooks>::Get();
    GfxDevice* device = hooks.createScreenGfxDevice != nullptr ? hooks.createScreenGfxDevice() : nullptr;
    SetGfxDevice(device);
    if (device == nullptr)
        return false;
    FinishGraphicsCaps(hooks.getPhysicalMemoryMB != nullptr ? hooks.getPhysicalMemoryMB() : 0);
    return true;
}
