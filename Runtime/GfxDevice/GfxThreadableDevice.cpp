#include "Runtime/GfxDevice/GfxThreadableDevice.h"

#include "Runtime/Core/Logging/LogAssert.h"

void GfxThreadableDevice::SetShadersMainThread(GpuProgram* const[kShaderTypeCount],
                                               const ShaderKit::PropertySheet*)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}
