#pragma once

// The graphics device over OpenGL ES 3.0 (renderer 11), on the body both OpenGL ES devices
// share (GLES/GfxDeviceGLES.h: the state record and state objects, the recorded values, the
// draw preparation, immediate mode). Compare code 0 is GL_NEVER here, blend min and max are
// core, viewport and scissor rectangles reach GL at every call, the generated programs are of
// text version 300, and built-in matrices go into uniform blocks where the program has them
// (DeviceStateGLES30.h keeps this device's blocks and framebuffers). Every GL buffer it draws
// from comes from the pool of DataBufferGLES30.h: mesh buffers (GLES3VBO.h, with vertex array
// objects), the dynamic buffer (DynamicGLES3VBO.h) and immediate mode. The pool's frame
// advances at each EndFrame. Render surfaces own their GL storage and framebuffers are bound
// the moment targets are set (RenderSurfacesGLES30.h, RenderTargetsGLES30.cpp). Skinned
// meshes may be skinned through transform feedback (TransformFeedbackSkinningGLES30.h).  With
// clearSurfacesOnFirstUse, each frame starts with the back buffer cleared to opaque black.
// Main thread, with the context current.

#include <GLES3/gl3.h>

#include <cstdint>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles30/DeviceStateGLES30.h"
#include "Runtime/GfxDevice/opengles30/ImmediateModeGLES30.h"
#include "Runtime/GfxDevice/opengles30/RenderSurfacesGLES30.h"

class DynamicGLES3VBO;

class GfxDeviceGLES30 final : public GfxDeviceGLES
{
public:
    // Prints "Creating OpenGL ES 3.0 graphics device\n" and makes its state record current.
    GfxDeviceGLES30();
    ~GfxDeviceGLES30() override;

    GfxDeviceRenderer GetRenderer() const override { return kGfxRendererOpenGLES30; }

    void BeforeExternalRendering() override {}

    // A texture ID without a GL name, or dimension 1, changes no binding and no cache (an
    // unloaded texture keeps the unit as it was; binding name 0 would blank it).
    void SetTexture(ShaderType shaderType, int32_t unit, int32_t samplerUnit, TextureID texture,
                    int32_t dimension, float bias) override;
    // The texture stays bound on unit 0.
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filter, int32_t wrap,
                          int32_t anisoLevel, bool hasMipMap, int32_t colorSpace) override;
    // A uniform block of that name and size exists afterwards.
    void SetConstantBufferInfo(int32_t id, int32_t size) override;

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
    // Clears the whole surface (colour, depth 1, stencil 0) with every write enabled for it,
    // then puts GL's masks, viewport and scissor test back as the cache has them.
    void BeginFrame() override;
    // Discards the back buffer's depth; the buffer pool's frame advances.
    void EndFrame() override;
    // Reads the current target as RGBA bytes, bottom row first; a multisampled one through a
    // temporary renderbuffer. False for a target whose first colour surface cannot be read.
    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba) override;
    // Straight into an RGBA32 image whose rows the rectangle fills, else through a buffer
    // copied into the image clipped.
    bool ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destX, int32_t destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;

    // After the context was lost: the pool, every mesh buffer and the dynamic buffer are made
    // again from their CPU copies, the programs and uniform blocks anew.
    void ReloadResources() override;

    UniformBufferSet& GetUniformBuffers() { return m_State30.uniformBuffers; }
    const ImmediateModeGLES30& GetImmediateMode() const { return m_ImmediateQuads; }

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

    // The rules of this API within the shared body (GfxDeviceGLES.h).
    bool PrepareTargetForClear() override { return ActiveTargetTakesColor(); }
    bool TargetTakesColor() const override { return ActiveTargetTakesColor(); }
    bool RectanglesReachGL(bool) const override { return true; }
    void InvalidateApiState() override;
    // Immediate mode (ImmediateModeGLES30.cpp).
    bool PrepareImmediateVertices() override;
    void SetImmediateAttributes() override;
    int32_t DrawImmediateQuads(GLsizei vertexCount) override;
    void FinishImmediateDraw() override;

    DeviceStateGLES30 m_State30;
    ImmediateModeGLES30 m_ImmediateQuads;
    DynamicGLES3VBO* m_DynamicVBO = nullptr;
    RenderSurfaceGLES30* m_DefaultColor = nullptr;
    RenderSurfaceGLES30* m_DefaultDepth = nullptr;
};

// Fills the OpenGL ES 3.0 capabilities for the current context (loading the GL table and its
// OpenGL ES 3.0 entry points), lets the GPU-program code make GLSL programs, and makes the
// device (allocated under kMemGfxDevice, alignment 16; the caller frees it with VEXEL_DELETE).
GfxDevice* CreateGfxDeviceGLES30();
