#pragma once

// A device without a GPU: accepts every program, presents nothing. It keeps the state it is
// given (matrices, viewport and scissor, lights and fog into the built-in values, immediate
// vertices, state objects) and, while told to, records each call of a device operation the
// base leaves to the concrete devices as its text, "Name(arg, ...)" (integers and floats
// printed with %d and %g, pointers as "ptr" or "null"), so tests can check what the base
// and the engine asked of the device. It can be told to report a lost device, recoverably or
// not, so the frame's lost-device paths can be driven. Its screen reads give a pattern that
// changes with every read, or fail when told to. While told to, it keeps the bytes of each
// texture's last 2D upload, so tests can read back what reached the device.

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/NullVertexBuffers.h"

class NullGfxDevice : public GfxThreadableDevice
{
public:
    NullGfxDevice();
    ~NullGfxDevice() override;

    GfxDeviceRenderer GetRenderer() const override { return kGfxRendererNull; }

    void InvalidateState() override;
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil) override;

    DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override;
    DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool enable) override;
    void SetStereoTarget(int32_t eye) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override { return false; }

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    // Also writes the built-in view and view-projection matrices.
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    // Also writes the built-in projection and view-projection matrices.
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& out) const override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_WorldMatrix; }
    const Matrix4x4f& GetViewMatrix() const override { return m_ViewMatrix; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_ProjectionMatrix; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_ProjectionMatrix; }
    void SetNormalizationBackface(int32_t normalization, bool backface) override;

    void SetFFLighting(bool on, bool separateSpecular, int32_t colorMaterial) override;
    void SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                     const ColorRGBAf& emissive, float shininess) override;
    void SetColor(const ColorRGBAf& color) override;
    void SetTextureCombiners(TextureCombiners* combiners, const ShaderKit::PropertySheet* sheet) override;

    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetViewport(int32_t* values) const override;
    void SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    void GetScissorRect(int32_t* values) const override;

    void SetTexture(ShaderType shaderType, int32_t unit, int32_t samplerUnit, TextureID texture,
                    int32_t dimension, float bias) override;
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filter, int32_t wrap,
                          int32_t anisoLevel, bool hasMipMap, int32_t colorSpace) override;
    void SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGen, bool identity,
                             const float matrix[16]) override;
    void SetTextureName(TextureID texture, const char* name) override;

    bool IsShaderActive() const override { return false; }
    void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParameters* const params[kShaderTypeCount],
                              const uint8_t* const paramsBuffer[kShaderTypeCount]) override;

    // Lights up to the capabilities' maxLights (at most 8) write their built-in values;
    // others are ignored.
    void DisableLights(int32_t firstLight) override;
    void SetLight(int32_t light, const GfxVertexLight& data) override;
    void SetAmbient(const ColorRGBAf& ambient) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;

    // A NullVBO, listed.
    VBO* CreateVBO() override;
    // A NullDynamicVBO.
    DynamicVBO& GetDynamicVBO() override;
    NullDynamicVBO& GetNullDynamicVBO();
    // No GPU skinning: null, and the others do nothing.
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int32_t, const Matrix4x4f*) override {}

    // Surfaces are records of the null device's own with their size, freed by
    // DestroyRenderSurface.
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
    void DiscardContents(RenderSurfaceHandle& surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return m_ActiveDepth; }
    void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepFlags) override;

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
    void UploadTexture3D(TextureID texture, const uint8_t* srcData, size_t srcSize, int32_t width,
                         int32_t height, int32_t depth, TextureFormat format, int32_t mipCount,
                         uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    void FreeTextureID(TextureID texture) override;

    bool PresentsOutsidePlayerLoop() const override { return m_PresentsOutsidePlayerLoop; }
    void PresentToScreen() override;
    bool IsValidState() const override { return !m_Lost; }
    // Recovers when the loss was declared recoverable.
    bool HandleInvalidState() override;
    void FinishRendering() override;

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    // Sets the capabilities' maxTexImageUnits sets.
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int32_t unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateEnd() override;

    // Pixel (px, py) of read r (counted from 1) is (x + px, y + py, r, 255), each channel
    // taken modulo 256.
    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba) override;
    // Reads nothing: false.
    bool ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destX, int32_t destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;

    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGen(int32_t) const override { return false; }
    bool IsNormalRequiredForTexGen(int32_t) const override { return false; }
    bool IsPositionRequiredForTexGen() const override { return false; }
    bool IsNormalRequiredForTexGen() const override { return false; }

    // Walks the buffer list (GetReloadedVBOs) as the OpenGL ES devices do.
    void ReloadResources() override;

    // Records the calls from now on (true) or stops (false); recording starts off, so
    // long-running users (the headless runner, benchmarks) keep nothing.
    void SetRecordingCalls(bool record) { m_RecordingCalls = record; }
    const core::vector<core::string, kMemGfxDevice>& GetRecordedCalls() const { return m_Calls; }
    void ClearRecordedCalls() { m_Calls.clear(); }

    // Keeps the source bytes of every UploadTexture2D from now on (true), or stops and drops
    // them (false).
    void SetKeepingUploads(bool keep);
    // The bytes of the texture's last 2D upload while uploads are kept; null when none.
    const dynamic_array<uint8_t>* GetUploadedBytes(TextureID texture) const;

    // Reports the device lost until HandleInvalidState (recoverable) or SetLost(false).
    void SetLost(bool lost, bool recoverable = false);
    void SetPresentsOutsidePlayerLoop(bool outside) { m_PresentsOutsidePlayerLoop = outside; }
    int32_t GetPresentCount() const { return m_PresentCount; }
    void SetScreenshotFails(bool fails) { m_ScreenshotFails = fails; }
    int32_t GetScreenshotReadCount() const { return m_ScreenshotReads; }
    int32_t GetNormalization() const { return m_Normalization; }
    bool GetBackface() const { return m_Backface; }
    // The immediate vertices since the last ImmediateBegin.
    const ImmediateModeState& GetImmediateMode() const { return m_Immediate; }
    // The buffers the last ReloadResources walked, in walk order.
    const dynamic_array<VBO*>& GetReloadedVBOs() const { return m_ReloadedVBOs; }
    // The count of lights left on by the last DisableLights.
    int32_t GetActiveLightCount() const { return m_ActiveLightCount; }

private:
    template <typename... Args> void Record(const char* name, const Args&... args);

    bool m_RecordingCalls = false;
    bool m_KeepingUploads = false;
    core::map<TextureID, dynamic_array<uint8_t>, kMemGfxDevice> m_Uploads;
    core::vector<core::string, kMemGfxDevice> m_Calls;
    bool m_Lost = false;
    bool m_Recoverable = false;
    bool m_PresentsOutsidePlayerLoop = true;
    int32_t m_PresentCount = 0;
    bool m_ScreenshotFails = false;
    int32_t m_ScreenshotReads = 0;
    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ViewMatrix;
    Matrix4x4f m_ProjectionMatrix;
    int32_t m_Normalization = 0;
    bool m_Backface = false;
    int32_t m_Viewport[4] = {};
    int32_t m_Scissor[4] = {};
    bool m_ScissorEnabled = false;
    int32_t m_ActiveLightCount = 0;
    ImmediateModeState m_Immediate;
    RenderSurfaceHandle m_ActiveColor = nullptr;
    RenderSurfaceHandle m_ActiveDepth = nullptr;
    dynamic_array<VBO*> m_ReloadedVBOs;
    NullDynamicVBO* m_DynamicVBO = nullptr;
    dynamic_array<DeviceBlendState*> m_BlendStates;
    dynamic_array<DeviceDepthState*> m_DepthStates;
    dynamic_array<DeviceStencilState*> m_StencilStates;
    dynamic_array<DeviceRasterState*> m_RasterStates;
};
