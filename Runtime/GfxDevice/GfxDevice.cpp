#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/GfxDevice/TextureIDHashMap.h"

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

void GfxDevice::RegisterNativeTexture(TextureID id, uint32_t name)
{
    GetTextureIDHashMap().Register(id, name);
}

uint32_t GfxDevice::GetNativeTextureID(TextureID id)
{
    return GetTextureIDHashMap().Get(id);
}
