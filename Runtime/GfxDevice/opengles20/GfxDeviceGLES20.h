#pragma once

// The graphics device over OpenGL ES 2.0 (renderer 8). It keeps a cache of the GL state it
// set (DeviceStateGLES20.h) so that a setting GL already holds costs no call, owns the state
// objects (RenderStatesGLES.h), records matrices, lights, material, fog and texture stages
// and hands them to the GPU just before each draw (BeforeDrawCall: a generated fixed-function
// program when no GPU program is bound, else the bound GLSL program with a renderer's
// property overrides on top), draws immediate-mode
// geometry through the shared dynamic buffer and makes the vertex buffers of this API
// (GLES2VBO.h, DynamicGLES2VBO.h). Render surfaces and targets (RenderSurfacesGLES20.cpp,
// RenderTargetsGLES20.h) are framebuffer objects cached per set of surfaces and bound lazily;
// texture uploads (TextureUploadGLES20.cpp) take each format as it is, converted or decoded
// in software, and images are read back from the current target (ReadbackGLES20.cpp). Until
// the cameras clear the screen, each frame starts cleared to kGfxDeviceGLESClearColor. Main
// thread, with the context current.

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/FFProgramCache.h"
#include "Runtime/GfxDevice/GLES/FramePresented.h"
#include "Runtime/GfxDevice/GLES/RenderStatesGLES.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/opengles20/DeviceStateGLES20.h"
#include "Runtime/GfxDevice/opengles20/ImmediateModeGLES20.h"
#include "Runtime/GfxDevice/opengles20/RenderTargetsGLES20.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"

// SetTexture's bias for callers without one; the faces of a cube map.
constexpr float kNoMipBiasGLES20 = INFINITY;
constexpr int kCubeFaceCountGLES20 = 6;

class DynamicGLES2VBO;
class GlslGpuProgramGLES;
class UniformCache;

class GfxDeviceGLES20 final : public GfxThreadableDevice
{
public:
    // Prints "Creating OpenGLES2.0 graphics device\n" and makes its state record current.
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    GfxDeviceRenderer GetRenderer() const override { return kGfxRendererOpenGLES20; }

    void InvalidateState() override;
    void BeforeExternalRendering() override { BindPendingRenderTargets(); }
    void AfterExternalRendering() override { InvalidateState(); }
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

    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetViewport(int32_t* values) const override;
    void SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.cache.scissorEnabled == 1; }
    void GetScissorRect(int32_t* values) const override;

    void SetTexture(ShaderType shaderType, int32_t unit, int32_t samplerUnit, TextureID texture,
                    int32_t dimension, float bias) override;
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filter, int32_t wrap,
                          int32_t anisoLevel, bool hasMipMap, int32_t colorSpace) override;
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
    // CreateShaderParametersGLES: a GLSL program's fog variant.
    void CreateShaderParameters(GpuProgram* program, GpuProgramParameters& params, int32_t fogMode) override;

    void DisableLights(int32_t firstLight) override;
    void SetLight(int32_t light, const GfxVertexLight& data) override;
    void SetAmbient(const ColorRGBAf& ambient) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;

    VBO* CreateVBO() override;
    DynamicVBO& GetDynamicVBO() override;
    DynamicGLES2VBO& GetDynamicGLES2VBO();
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int32_t, const Matrix4x4f*) override {}

    RenderSurfaceHandle CreateRenderColorSurface(TextureID textureID, int32_t width, int32_t height,
                                                 int32_t samples, int32_t depth, int32_t dimension,
                                                 int32_t format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID textureID, int32_t width, int32_t height,
                                                 int32_t samples, int32_t dimension, int32_t depthFormat,
                                                 uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    // Records the pending set (SwitchRenderTargets); a change forgets the current blend state.
    void SetRenderTargets(int32_t count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                          int32_t mipLevel, int32_t face) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int32_t) override { return m_Targets.pending.color[0]; }
    // The active colour surface's format (the back buffer's when rendering to the screen or
    // into a surface without colour) when render textures of it are supported, else ARGB32.
    RenderTextureFormat GetDefaultRTFormat() const override;
    // Half-float when supported, else the default format.
    RenderTextureFormat GetDefaultHDRRTFormat() const override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return m_Targets.pending.depth; }
    void SetSurfaceFlags(RenderSurfaceHandle, uint32_t, uint32_t) override {}

    // The data size, upload flags and usage mode are not used.
    void UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* srcData, size_t srcSize,
                         int32_t width, int32_t height, TextureFormat format, int32_t mipCount,
                         uint32_t uploadFlags, int32_t masterTextureLimit, int32_t usageMode,
                         int32_t colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* srcData, size_t srcSize, int32_t mipLevel,
                                int32_t x, int32_t y, int32_t width, int32_t height, TextureFormat format,
                                int32_t colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* srcData, size_t srcSize, int32_t faceDataSize,
                           int32_t size, TextureFormat format, int32_t mipCount, uint32_t uploadFlags,
                           int32_t colorSpace) override;
    // Logs "3D textures are not supported by OpenGLES!".
    void UploadTexture3D(TextureID texture, const uint8_t* srcData, size_t srcSize, int32_t width,
                         int32_t height, int32_t depth, TextureFormat format, int32_t mipCount,
                         uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    void* GetNativeTexturePointer(TextureID texture) override;

    bool PresentsOutsidePlayerLoop() const override { return true; }
    void BeginFrame() override;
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

    // Reads the current framebuffer; false when GL reports an error for the read (no
    // complete framebuffer, a bad rectangle).
    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba) override;
    // Reads the rectangle of the current target into the image at (destX, destY): straight
    // when the driver's read format is the image's and the rows are whole, else through an
    // RGBA32 buffer. False when the image's format is not readable or the rectangle does not
    // fit the image (nothing is written).
    bool ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destX, int32_t destY) override;
    // Copies the rectangle of the current target into the surface's texture at its origin;
    // nothing for a null or back-buffer surface.
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;

    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGen(int32_t unit) const override;
    bool IsNormalRequiredForTexGen(int32_t unit) const override;
    bool IsPositionRequiredForTexGen() const override;
    bool IsNormalRequiredForTexGen() const override;

    void ReloadResources() override;

    // Binds the pending targets when they are not bound yet, applying the viewport, the
    // scissor rectangle and the surfaces' clear-on-bind; the mip levels of the surface that
    // rendering left are generated when it asks for them.
    void BindPendingRenderTargets();
    // SetRenderTargets' recording: true when the pending set changed (one render-target change
    // counted, the contents of surfaces marked for it discarded as rendering leaves them).
    bool SwitchRenderTargets(int32_t count, RenderSurfaceHandle* colorHandles,
                             RenderSurfaceHandle depthHandle, int32_t mipLevel, int32_t face);
    // The set's framebuffer, made, attached and checked for completeness on first request (an
    // incomplete one logs "Framebuffer is not complete: %s" and is used all the same).
    GLuint GetFramebufferForTargets(const RenderTargetSetGLES20& set);
    // Reads the back buffer's framebuffer, colour format and depth once.
    void InitBackBuffer();
    RenderTargetsGLES20& GetRenderTargets() { return m_Targets; }

    const DeviceStateGLES20& GetState() const { return m_State; }
    const FFProgramCache& GetFFProgramCache() const { return m_FFPrograms; }
    // The immediate vertices of the open batch.
    const dynamic_array<ImmediateVertexGLES>& GetImmediateVertices() const { return m_Immediate.vertices; }

private:
    // Takes over the platform's framebuffer, its colour format and depth.
    friend void SetSystemFramebufferGLES20(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth);

    // Render surfaces (RenderSurfacesGLES20.cpp).
    void AllocateColorStorage(RenderSurfaceGLES20& surface);
    // Steps of a surface's destruction before the record is freed: its texture, the cached
    // framebuffers holding it, the target sets naming it, its renderbuffer.
    void ReleaseSurface(RenderSurfaceGLES20* surface);
    // Discards the colour and/or depth and stencil contents of the bound framebuffer.
    void DiscardBoundSurfaces(bool color, bool depth);
    // Forgets every cached framebuffer without deleting it (the context's objects are gone).
    void ClearFramebufferCache();
    void ResolveIntoSurface(RenderSurfaceGLES20& destination);
    // A single-sample copy of the multisampled active colour surface, bound; null when it is
    // not multisampled or the driver cannot resolve.
    RenderSurfaceGLES20* ResolveActiveSurface();
    // Draw preparation (DrawPreparationGLES20.cpp).
    void UploadBuiltinMatrices(const BuiltinShaderParamIndices& indices, UniformCache& cache);
    void ApplyFixedFunctionProgram(const BuiltinShaderParamIndices*& indices, UniformCache*& cache);

    DeviceStateGLES20 m_State;
    RenderStateCacheGLES m_StateObjects{kCompareOffGLES20};
    const DeviceBlendState* m_CurrentBlend = nullptr;
    const DeviceDepthStateGLES* m_CurrentDepth = nullptr;
    const DeviceStencilStateGLES* m_CurrentStencil = nullptr;
    const DeviceRasterState* m_CurrentRaster = nullptr;

    GlslGpuProgramGLES* m_Program = nullptr;
    const GpuProgramParameters* m_ProgramParams = nullptr;
    dynamic_array<uint8_t> m_ProgramValues{kMemDynamicArray};

    FFProgramCache m_FFPrograms{200};
    // The source the generated programs read their values from: an empty sheet, so every
    // value is the device's built-in one or the global sheet's.
    ShaderKit::PropertySheet m_FFValueSheet;
    ImmediateModeGLES20 m_Immediate;
    DynamicGLES2VBO* m_DynamicVBO = nullptr;
    RenderTargetsGLES20 m_Targets;
    GfxFrameStats m_PresentStats;
};

// Fills the OpenGL ES 2.0 capabilities for the current context (loading the GL table),
// lets the GPU-program code make GLSL programs, and makes the device (allocated under
// kMemGfxDevice, alignment 16; the caller frees it with VEXEL_DELETE).
GfxDevice* CreateGfxDeviceGLES20();
