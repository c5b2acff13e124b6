#pragma once

// The graphics device over OpenGL ES 3.0 (renderer 11). Like the OpenGL ES 2.0 device it keeps
// a cache of the GL state it set (DeviceStateGLES30.h), owns the state objects (compare code
// 0 is GL_NEVER here), records matrices, lights, material, fog and texture stages and hands
// them to the GPU just before each draw (BeforeDrawCall: a generated fixed-function program
// of text version 300 when no GPU program is bound, else the bound GLSL program; built-in
// matrices go into uniform blocks where the program has them). Every GL buffer it draws from
// comes from the pool of DataBufferGLES30.h: mesh buffers (GLES3VBO.h, with vertex array
// objects), the dynamic buffer (DynamicGLES3VBO.h) and immediate mode. The pool's frame
// advances at each EndFrame. Render surfaces own their GL storage and framebuffers are bound
// the moment targets are set (RenderSurfacesGLES30.h, RenderTargetsGLES30.cpp). Skinned
// meshes may be skinned through transform feedback (TransformFeedbackSkinningGLES30.h). Until the cameras
// clear the screen, each frame starts cleared to kGfxDeviceGLESClearColor. Main thread, with the context
// current.

#include <GLES3/gl3.h>

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/FFProgramCache.h"
#include "Runtime/GfxDevice/GLES/FramePresented.h"
#include "Runtime/GfxDevice/GLES/RenderStatesGLES.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/opengles30/DeviceStateGLES30.h"
#include "Runtime/GfxDevice/opengles30/ImmediateModeGLES30.h"
#include "Runtime/GfxDevice/opengles30/RenderSurfacesGLES30.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"

class DynamicGLES3VBO;
class GlslGpuProgramGLES;
class UniformCache;

class GfxDeviceGLES30 final : public GfxThreadableDevice
{
public:
    // Prints "Creating OpenGL ES 3.0 graphics device\n" and makes its state record current.
    GfxDeviceGLES30();
    ~GfxDeviceGLES30() override;

    GfxDeviceRenderer GetRenderer() const override { return kGfxRendererOpenGLES30; }

    void InvalidateState() override;
    void BeforeExternalRendering() override {}
    void AfterExternalRendering() override { InvalidateState(); }
    // A depth-only target takes no colour.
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

    // Every call reaches glViewport and glScissor: GL's rectangles are those of the bound target.
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetViewport(int32_t* values) const override;
    void SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.cache.scissorEnabled == 1; }
    void GetScissorRect(int32_t* values) const override;

    // A texture ID without a GL name, or dimension 1, changes no binding and no cache (an
    // unloaded texture keeps the unit as it was; binding name 0 would blank it).
    void SetTexture(ShaderType shaderType, int32_t unit, int32_t samplerUnit, TextureID texture,
                    int32_t dimension, float bias) override;
    // The texture stays bound on unit 0.
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filter, int32_t wrap,
                          int32_t anisoLevel, bool hasMipMap, int32_t colorSpace) override;
    void SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGen, bool identity,
                             const float matrix[16]) override;
    void SetTextureName(TextureID, const char*) override {}

    bool IsShaderActive() const override { return m_Program != nullptr; }
    // A GLSL vertex program becomes current with its parameters and values; anything else
    // leaves no program, and draws take the fixed-function path.
    // The fixed-function stages of a pass with their resolved textures and constant colours
    // (one each per stage): the units in use become min(stages, maxTexCoords), each bound with
    // its combiner words, and no GPU program stays current.
    void SetTextureCombinersThreadable(const TextureCombiners& combiners, const TexEnvData* textures,
                                       const Vector4f* colors) override;
    // CreateTextureCombinersGLES: null when the stages' attributes would not fit.
    TextureCombiners* CreateTextureCombiners(int32_t stageCount, const GfxTextureStage* stages,
                                             const ShaderKit::PropertySheet* sheet, bool needsLighting,
                                             bool separateSpecular) override;
    // CreateShaderParametersGLES: a GLSL program's fog variant.
    void CreateShaderParameters(GpuProgram* program, GpuProgramParameters& params, int32_t fogMode) override;
    void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParameters* const params[kShaderTypeCount],
                              const uint8_t* const paramsBuffer[kShaderTypeCount]) override;
    // A uniform block of that name and size exists afterwards.
    void SetConstantBufferInfo(int32_t id, int32_t size) override;

    void DisableLights(int32_t firstLight) override;
    void SetLight(int32_t light, const GfxVertexLight& data) override;
    void SetAmbient(const ColorRGBAf& ambient) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;

    VBO* CreateVBO() override;
    DynamicVBO& GetDynamicVBO() override;
    DynamicGLES3VBO& GetDynamicGLES3VBO();
    // Transform-feedback skinning (TransformFeedbackSkinningGLES30.h): an info when the
    // capabilities have GPU skinning, else null; the others forward to the info (null does
    // nothing).
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* influences,
                              bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int32_t boneCount, const Matrix4x4f* bones) override;

    RenderSurfaceHandle CreateRenderColorSurface(TextureID textureID, int32_t width, int32_t height,
                                                 int32_t samples, int32_t depth, int32_t dimension,
                                                 int32_t format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID textureID, int32_t width, int32_t height,
                                                 int32_t samples, int32_t dimension, int32_t depthFormat,
                                                 uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int32_t count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                          int32_t mipLevel, int32_t face) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    // The back buffer's surfaces while it is current, as on the OpenGL ES 2.0 device.
    RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    void SetSurfaceFlags(RenderSurfaceHandle, uint32_t, uint32_t) override {}

    // TextureUploadGLES30.cpp: each format by its row of the upload table.
    void UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* srcData, size_t srcSize,
                         int32_t width, int32_t height, TextureFormat format, int32_t mipCount,
                         uint32_t uploadFlags, int32_t skipMipLevels, int32_t lightmapFormat,
                         int32_t colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* srcData, size_t srcSize, int32_t mipLevel,
                                int32_t x, int32_t y, int32_t width, int32_t height, TextureFormat format,
                                int32_t colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* srcData, size_t srcSize, int32_t faceDataSize,
                           int32_t size, TextureFormat format, int32_t mipCount, uint32_t uploadFlags,
                           int32_t colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* srcData, size_t srcSize, int32_t width,
                         int32_t height, int32_t depth, TextureFormat format, int32_t mipCount,
                         uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    void* GetNativeTexturePointer(TextureID texture) override;

    bool PresentsOutsidePlayerLoop() const override { return true; }
    // Clears the whole surface (colour, depth 1, stencil 0) with every write enabled for it,
    // then puts GL's masks, viewport and scissor test back as the cache has them.
    void BeginFrame() override;
    // Discards the back buffer's depth; the buffer pool's frame advances.
    void EndFrame() override;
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
    void ImmediateEnd() override;

    // Reads the current target as RGBA bytes, bottom row first; a multisampled one through a
    // temporary renderbuffer. False for a target whose first colour surface cannot be read.
    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba) override;
    // Straight into an RGBA32 image whose rows the rectangle fills, else through a buffer
    // copied into the image clipped.
    bool ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destX, int32_t destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;

    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGen(int32_t unit) const override;
    bool IsNormalRequiredForTexGen(int32_t unit) const override;
    bool IsPositionRequiredForTexGen() const override;
    bool IsNormalRequiredForTexGen() const override;

    // After the context was lost: the pool, every mesh buffer and the dynamic buffer are made
    // again from their CPU copies, the programs and uniform blocks anew.
    void ReloadResources() override;

    const DeviceStateGLES30& GetState() const { return m_State; }
    const FFProgramCache& GetFFProgramCache() const { return m_FFPrograms; }
    UniformBufferSet& GetUniformBuffers() { return m_State.uniformBuffers; }
    const dynamic_array<ImmediateVertexGLES>& GetImmediateVertices() const { return m_Immediate.vertices; }
    const ImmediateModeGLES30& GetImmediateMode() const { return m_Immediate; }

private:
    // Whether the active target takes colour (a framebuffer without a colour attachment does
    // not).
    bool ActiveTargetTakesColor() const;
    bool IsBackBufferSurface(RenderSurfaceHandle surface);
    // The back buffer: a framebuffer current with a multisampled first colour surface, else
    // the system framebuffer's sample count.
    bool IsSourceMultisampled() const;
    // The framebuffer of the current target, back buffer included, bound whole.
    void RebindCurrentTarget();
    GLuint CurrentFramebufferName() const;
    // Draw preparation (DrawPreparationGLES30.cpp).
    void UploadBuiltinMatrices(const BuiltinShaderParamIndices& indices, const GpuProgramParameters& params,
                               UniformCache& cache);
    void ApplyFixedFunctionProgram(const BuiltinShaderParamIndices*& indices,
                                   const GpuProgramParameters*& params, UniformCache*& cache);

    DeviceStateGLES30 m_State;
    RenderStateCacheGLES m_StateObjects{kCompareOffGLES30};
    const DeviceBlendState* m_CurrentBlend = nullptr;
    const DeviceDepthStateGLES* m_CurrentDepth = nullptr;
    const DeviceStencilStateGLES* m_CurrentStencil = nullptr;
    const DeviceRasterState* m_CurrentRaster = nullptr;

    GlslGpuProgramGLES* m_Program = nullptr;
    const GpuProgramParameters* m_ProgramParams = nullptr;
    dynamic_array<uint8_t> m_ProgramValues{kMemDynamicArray};

    FFProgramCache m_FFPrograms{300};
    // The source the generated programs read their values from: an empty sheet, so every
    // value is the device's built-in one or the global sheet's.
    ShaderKit::PropertySheet m_FFValueSheet;
    ImmediateModeGLES30 m_Immediate;
    DynamicGLES3VBO* m_DynamicVBO = nullptr;
    RenderSurfaceGLES30* m_DefaultColor = nullptr;
    RenderSurfaceGLES30* m_DefaultDepth = nullptr;
    GfxFrameStats m_PresentStats;
};

// Fills the OpenGL ES 3.0 capabilities for the current context (loading the GL table and its
// OpenGL ES 3.0 entry points), lets the GPU-program code make GLSL programs, and makes the
// device (allocated under kMemGfxDevice, alignment 16; the caller frees it with VEXEL_DELETE).
GfxDevice* CreateGfxDeviceGLES30();
