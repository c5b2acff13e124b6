#pragma once

// The body both OpenGL ES devices share (between GfxThreadableDevice and GfxDeviceGLES20 /
// GfxDeviceGLES30): the record of the GL state set and the values recorded between draws
// (DeviceCacheGLES.h), the state objects and their setters, the transforms, lights, material,
// fog and texture transforms forwarded into that record, the bound GLSL program, the
// generated fixed-function programs, the preparation of each draw (built-in values, the
// program, the per-draw matrices, a renderer's property overrides) and the immediate-mode
// batch with its draw. What an API version does differently (targets, texture binding,
// buffers, frames, the quad indices of immediate mode) each device supplies through the
// protected operations below. The device made last makes its record current. Main thread,
// with the context current.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/DeviceCacheGLES.h"
#include "Runtime/GfxDevice/GLES/FFProgramCache.h"
#include "Runtime/GfxDevice/GLES/FramePresented.h"
#include "Runtime/GfxDevice/GLES/ImmediateBatchGLES.h"
#include "Runtime/GfxDevice/GLES/RenderStatesGLES.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"

class GlslGpuProgramGLES;
class UniformCache;

// What the two API versions differ in among the shared rules.
struct GLESDeviceTraits
{
    // Announced when the device is made ("Creating ... graphics device\n").
    const char* announcement;
    // GL's compare function for the engine's compare code 0.
    GLenum compareOff;
    // The text version of the generated fixed-function programs (200 or 300).
    int32_t fixedFunctionTextVersion;
    // Blend min and max need the capability (OpenGL ES 2.0) or are core (3.0).
    bool blendMinMaxIsCore;
    // The capability that turns a greater-than alpha test with a reference of at most 0.01
    // off is honoured (OpenGL ES 2.0).
    bool honoursLowGreaterAlphaTest;
};

class GfxDeviceGLES : public GfxThreadableDevice
{
public:
    ~GfxDeviceGLES() override;

    void InvalidateState() override;
    void AfterExternalRendering() override { InvalidateState(); }
    // Colour is left out where the target takes none (TargetTakesColor).
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil) override;
    void SetInvertProjection(bool) override {}

    DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override;
    DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool enable) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& out) const override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_State.world; }
    const Matrix4x4f& GetViewMatrix() const override { return m_BuiltinParamValues.matrices[kShaderMatView]; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_State.projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return GetProjectionMatrix(); }
    void SetNormalizationBackface(int32_t normalization, bool backface) override;

    void SetFFLighting(bool on, bool separateSpecular, int32_t colorMaterial) override;
    void SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                     const ColorRGBAf& emissive, float shininess) override;
    void SetColor(const ColorRGBAf& color) override;

    // The rectangles are recorded; they reach GL as RectanglesReachGL says.
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetViewport(int32_t* values) const override;
    void SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.cache.scissorEnabled == 1; }
    void GetScissorRect(int32_t* values) const override;

    void SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGen, bool identity,
                             const float matrix[16]) override;
    void SetTextureName(TextureID, const char*) override {}
    // The fixed-function stages of a pass with their resolved textures and constant colours
    // (one each per stage): the units in use become min(stages, maxTexCoords), each bound with
    // its combiner words, and no GPU program stays current.
    void SetTextureCombinersThreadable(const TextureCombiners& combiners, const TexEnvData* textures,
                                       const Vector4f* colors) override;
    // CreateTextureCombinersGLES: null when the stages' attributes would not fit.
    TextureCombiners* CreateTextureCombiners(int32_t stageCount, const GfxTextureStage* stages,
                                             const ShaderKit::PropertySheet* sheet, bool needsLighting,
                                             bool separateSpecular) override;

    bool IsShaderActive() const override { return m_Program != nullptr; }
    // A GLSL vertex program becomes current with its parameters and values; anything else
    // leaves no program, and draws take the fixed-function path.
    void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParameters* const params[kShaderTypeCount],
                              const uint8_t* const paramsBuffer[kShaderTypeCount]) override;
    // CreateShaderParametersGLES: a GLSL program's variant of the fog mode (1 to 3; a negative
    // mode counts as 0), made once and never tried again after it failed.
    void CreateShaderParameters(GpuProgram* program, GpuProgramParameters& params, int32_t fogMode) override;

    void DisableLights(int32_t firstLight) override;
    void SetLight(int32_t light, const GfxVertexLight& data) override;
    void SetAmbient(const ColorRGBAf& ambient) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;

    void* GetNativeTexturePointer(TextureID texture) override;

    bool PresentsOutsidePlayerLoop() const override { return true; }
    // Hands the frame to the shell (FramePresented.h).
    void PresentToScreen() override;
    void ResetFrameStats() override;
    bool IsValidState() const override { return true; }
    void FinishRendering() override;

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int32_t unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type) override;
    // Draws the batch (quads through the device's quad indices) and counts it.
    void ImmediateEnd() override;

    // The recorded values become built-in values, the program is chosen (a generated
    // fixed-function one when no GPU program is bound) and the per-draw matrices are sent to
    // it (into its uniform blocks where it has them, which are then uploaded and bound), then
    // a renderer's property overrides.
    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGen(int32_t unit) const override;
    bool IsNormalRequiredForTexGen(int32_t unit) const override;
    bool IsPositionRequiredForTexGen() const override;
    bool IsNormalRequiredForTexGen() const override;

    const DeviceCacheGLES& GetState() const { return m_State; }
    const FFProgramCache& GetFFProgramCache() const { return m_FFPrograms; }
    // The immediate vertices of the open batch.
    const dynamic_array<ImmediateVertexGLES>& GetImmediateVertices() const { return m_Immediate.vertices; }

protected:
    // Makes the record current and prints the announcement; the device's constructor then
    // invalidates the state.
    explicit GfxDeviceGLES(const GLESDeviceTraits& traits);

    // What the device does differently.

    // Before a clear or a draw: the pending target is bound (where targets bind lazily). True
    // when the active target takes colour.
    virtual bool PrepareTargetForClear() = 0;
    virtual void PrepareTargetForDraw() {}
    // Whether the active target takes colour writes.
    virtual bool TargetTakesColor() const = 0;
    // Whether a partial colour mask of a blending state must be widened to all channels (a
    // driver fault with multisampled targets).
    virtual bool NeedsFullColorMask() const { return false; }
    // Whether a viewport or scissor rectangle, `changed` or not, goes to GL now.
    virtual bool RectanglesReachGL(bool changed) const = 0;
    // Within InvalidateState: the API's own records (the immediate quad indices, vertex
    // attributes, ...) forgotten; then, after the state objects were forgotten and before the
    // depth state is reset, what the API sets again.
    virtual void InvalidateApiState() = 0;
    virtual void AfterStateInvalidated() {}
    // The immediate batch's draw: its vertices made readable (false drops the batch), then,
    // after the draw preparation, the attributes pointed at them; the quads drawn (answers the
    // primitive count); last, what the draw borrowed given back.
    virtual bool PrepareImmediateVertices() = 0;
    virtual void SetImmediateAttributes() {}
    virtual int32_t DrawImmediateQuads(GLsizei vertexCount) = 0;
    virtual void FinishImmediateDraw() = 0;

    DeviceCacheGLES m_State;
    RenderStateCacheGLES m_StateObjects;
    const DeviceBlendState* m_CurrentBlend = nullptr;
    const DeviceDepthStateGLES* m_CurrentDepth = nullptr;
    const DeviceStencilStateGLES* m_CurrentStencil = nullptr;
    const DeviceRasterState* m_CurrentRaster = nullptr;

    GlslGpuProgramGLES* m_Program = nullptr;
    const GpuProgramParameters* m_ProgramParams = nullptr;
    dynamic_array<uint8_t> m_ProgramValues{kMemDynamicArray};

    FFProgramCache m_FFPrograms;
    // The source the generated programs read their values from: an empty sheet, so every
    // value is the device's built-in one or the global sheet's.
    ShaderKit::PropertySheet m_FFValueSheet;
    ImmediateBatchGLES m_Immediate;
    GfxFrameStats m_PresentStats;

private:
    void ApplyFixedFunctionProgram(const BuiltinShaderParamIndices*& indices,
                                   const GpuProgramParameters*& params, UniformCache*& cache);
    void UploadBuiltinMatrices(const BuiltinShaderParamIndices& indices, const GpuProgramParameters* params,
                               UniformCache& cache);

    const GLESDeviceTraits m_Traits;
};
