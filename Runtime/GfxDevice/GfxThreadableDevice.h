#pragma once

// The base of the devices whose state setting could run on a render thread (both OpenGL ES
// devices): programs are bound through SetShadersThreadable and texture stages through
// SetTextureCombinersThreadable, with everything they read from property sheets resolved
// beforehand on the main thread; the main-thread program form is refused.

#include "Runtime/Core/Math/Vector4.h"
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

    // Resolves each stage in use (the first maxTexCoords) from `sheet`: its texture through the
    // sheets' texture environments, with the stage's matrix property when it names one, and the
    // constant colour the pass gave it; then SetTextureCombinersThreadable. Null combiners or
    // sheet set nothing.
    void SetTextureCombiners(TextureCombiners* combiners, const ShaderKit::PropertySheet* sheet) override;

    virtual void ReservedSlot179(int32_t) {}
    virtual bool ReservedSlot180() { return true; }
    // The stages with their resolved textures and constant colours (one each per stage in
    // use). A device without fixed-function stages binds nothing.
    virtual void SetTextureCombinersThreadable(const TextureCombiners& combiners, const TexEnvData* textures,
                                               const Vector4f* colors)
    {
        (void)combiners, (void)textures, (void)colors;
    }
    // Binds one program per stage with its parameters and the buffer of their values.
    virtual void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                      const GpuProgramParameters* const params[kShaderTypeCount],
                                      const uint8_t* const paramsBuffer[kShaderTypeCount]) = 0;
    // Called before a program's values of `fogMode` (negative counts as 0) are prepared, with
    // the program's parameter set of that mode: a device that keeps a program object per fog
    // mode makes the mode's one now, so the draw finds it, and may adjust the set to it. A
    // device without them does nothing.
    virtual void CreateShaderParameters(GpuProgram* program, GpuProgramParameters& params, int32_t fogMode)
    {
        (void)program, (void)params, (void)fogMode;
    }
    virtual int32_t ReservedSlot184() { return 0; }
};
