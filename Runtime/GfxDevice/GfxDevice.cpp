#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
// Main thread.
GfxDevice* g_GfxDevice = nullptr;
} // namespace

void GfxDevice::DeleteVBO(VBO* vbo)
{
    delete vbo;
}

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

GfxDevice* GetRealGfxDevice()
{
    return g_GfxDevice;
}

void CalculateDeviceProjectionMatrix(float matrix[16], bool usesOpenGLConventions, bool invertY)
{
    if (usesOpenGLConventions)
        return;
    for (int column = 0; column < 4; ++column)
    {
        float* col = matrix + column * 4;
        if (invertY)
            col[1] = -col[1];
        col[2] = col[2] * 0.5f + col[3] * 0.5f;
    }
}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, int32_t transformType)
{
    SetWorldMatrix(matrix);
    SetNormalizationBackface(transformType & 3, ((transformType >> 2) & 1) != 0);
}

void GfxDevice::RegisterNativeTexture(TextureID id, uint32_t name)
{
    GetTextureIDHashMap().Register(id, name);
}

uint32_t GfxDevice::GetNativeTextureID(TextureID id)
{
    return GetTextureIDHashMap().Get(id);
}
