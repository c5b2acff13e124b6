#pragma once

// The GPU program of both OpenGL ES devices for a GLSL text: one vertex and one fragment
// shader written in one text (GlslProgramText.h), compiled and linked with the attribute
// convention (GlslAttributes.h), its uniforms learnt into the creation record's parameter
// list, each variant with its own value cache. Up to three further variants with fog
// patched in (one per fog mode) are made when a draw first needs them; a variant that
// failed is never tried again. Linked programs go to the binary cache when the driver has
// one (ShaderBinaryCache.h). Main thread, with the context current.

#include <GLES2/gl2.h>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/UniformCache.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"

class GpuProgramParameters;

constexpr int kFogModeCount = 4;

class GlslGpuProgramGLES final : public GpuProgramGL
{
public:
    // An empty text leaves a supported program with nothing in it. Otherwise the program is
    // unsupported unless fog mode 0 compiles and links and its samplers fit in maxTexUnits.
    // The record receives the parameter list and the channel map.
    GlslGpuProgramGLES(core::string_view text, GpuProgramCreationRecord& record);
    ~GlslGpuProgramGLES() override;

    void ProgramHook(int32_t) override {}

    // Makes the variant of the device's fog mode current and sends the values PrepareValues
    // wrote for `params` (vectors through the variant's cache, then the texture records,
    // bound on the device), then the fog colour and parameters. Answers the fog mode used;
    // 0 when there is no program.
    int ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* values);

    // The fog mode whose variant exists after the call: `fogMode` when its variant exists or
    // could be made, else 0. "failed to patch fog code into shader" when the texts cannot
    // take fog. `params`, the parameter set the variant is applied with (a copy of fog mode
    // 0's), gets the per-object built-ins where the new variant has them.
    int GetFogVariant(int fogMode, GpuProgramParameters& params);

    GLuint GetGLProgram(int fogMode) const { return m_Programs[fogMode]; }
    // Where each main-list parameter is in a variant's program: null for fog mode 0, whose
    // locations are the parameters' own indices.
    const GLint* GetVariantLocations(int fogMode) const
    {
        return fogMode == 0 ? nullptr : m_VariantLocations[fogMode].data();
    }
    // The value cache of a variant (ApplyGpuProgram's answer), through which the device sends
    // the per-object scale vector.
    UniformCache& GetUniformCache(int fogMode) { return m_UniformCaches[fogMode]; }
    const core::string& GetVertexText() const { return m_VertexText; }
    const core::string& GetFragmentText() const { return m_SourceText; }

private:
    bool CompileAndLink(int fogMode, const core::string& vertexText, const core::string& fragmentText,
                        VertexChannelMap* channelMap);
    bool BindAttributes(int fogMode, const core::string& vertexText, VertexChannelMap* channelMap);
    void DeleteVariant(int fogMode);
    // The variant's locations of `params`' main-list parameters (its per-object built-ins
    // moved into `params`), its samplers set to their units, and its cache.
    void LearnVariantUniforms(int fogMode, GpuProgramParameters& params);

    GLuint m_Programs[kFogModeCount] = {};
    GLuint m_VertexShaders[kFogModeCount] = {};
    GLuint m_FragmentShaders[kFogModeCount] = {};
    UniformCache m_UniformCaches[kFogModeCount];
    GLint m_FogColorLocation[kFogModeCount] = {-1, -1, -1, -1};
    GLint m_FogParamsLocation[kFogModeCount] = {-1, -1, -1, -1};
    // Fog variants only: where each main-list parameter is in that variant's program, which
    // need not be where it is in fog mode 0's.
    dynamic_array<GLint> m_VariantLocations[kFogModeCount];
    core::string m_VertexText;
    bool m_FogFailed[kFogModeCount] = {};
};

// The devices' SetShadersThreadable: a GLSL vertex program with its parameters becomes
// `program`, its values copied into `values` (sized by the parameters); anything else leaves
// no program (null, null, empty), and draws take the fixed-function path.
void SelectGlslProgramGLES(GpuProgram* const programs[kShaderTypeCount],
                           const GpuProgramParameters* const params[kShaderTypeCount],
                           const uint8_t* const paramsBuffer[kShaderTypeCount], GlslGpuProgramGLES*& program,
                           const GpuProgramParameters*& parameters, dynamic_array<uint8_t>& values);

// The devices' CreateShaderParameters: a GLSL program makes its variant of `fogMode` (a
// negative mode counts as 0) with the parameter set of that mode; other programs nothing.
void CreateShaderParametersGLES(GpuProgram* program, GpuProgramParameters& params, int32_t fogMode);

// The GLSL program of a "!!GLES" or "!!GLES3" text (after its prefix), for GlslProgramHooks;
// allocated under kMemShader.
GpuProgram* CreateGlslGpuProgramGLES(const char* source, GpuProgramCreationRecord& record);
// Makes the GPU-program code create GLSL programs through CreateGlslGpuProgramGLES: installed
// by the first OpenGL ES device made, for the rest of the process (later calls do nothing).
void InstallGlslProgramHooks();
