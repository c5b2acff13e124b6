#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// Main thread.
GfxDevice* g_GfxDevice = nullptr;
} // namespace

GfxDevice* GetGfxDevice()
{
    return g_GfxDevice;
}

bool IsGfxDevice()
{
    return g_GfxDevice != nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
    g_GfxDevice = device;
}
