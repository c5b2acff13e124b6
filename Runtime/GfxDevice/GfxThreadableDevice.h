#pragma once

// The base of the devices whose state setting could run on a render thread (both OpenGL ES
// devices): programs are bound through SetShadersThreadable with their parameters resolved
// beforehand, and the main-thread form is refused.

#include "Runtime/GfxDevice/GfxDevice.h"

class GpuProgramParameters;

class GfxThreadableDevice : public GfxDevice
{
public:
    GfxThreadableDevice() { m_IsThreadable = true; }

    // Logs "Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"
    // and binds nothing.
    void SetShadersMainThread(GpuProgram* const programs[kShaderTypeCount],
                              const ShaderKit::PropertySheet* properties) final;

    virtual void ReservedSlot179(int32_t) {}
    virtual bool ReservedSlot180() { return true; }
    // Binds one program per stage with its parameters and the buffer of their values.
    virtual void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                      const GpuProgramParameters* const params[kShaderTypeCount],
                                      const uint8_t* const paramsBuffer[kShaderTypeCount]) = 0;
    virtual int32_t ReservedSlot184() { return 0; }
};
