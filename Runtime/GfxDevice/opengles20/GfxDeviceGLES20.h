#pragma once

// The graphics device over OpenGL ES 2.0 (renderer 8), on the body both OpenGL ES devices
// share (GLES/GfxDeviceGLES.h: the state record and state objects, the recorded values, the
// draw preparation, immediate mode). Compare code 0 is GL_ALWAYS here, blend min and max
// need the capability, and viewport and scissor rectangles reach GL only when they change
// while targets are bound. It draws immediate-mode geometry through the dynamic buffer and
// makes the vertex buffers of this API (GLES2VBO.h, DynamicGLES2VBO.h). Render surfaces
// and targets (RenderSurfacesGLES20.cpp, RenderTargetsGLES20.h) are framebuffer objects
// cached per set of surfaces and bound lazily; texture uploads (TextureUploadGLES20.cpp) take
// each format as it is, converted or decoded in software, and images are read back from the
// current target (ReadbackGLES20.cpp). Each frame starts on the back buffer, which is cleared to
// opaque black when it is first bound (with clearSurfacesOnFirstUse). Main thread, with the
// context current.

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdint>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/ImmediateModeGLES20.h"
#include "Runtime/GfxDevice/opengles20/RenderTargetsGLES20.h"

// SetTexture's bias for callers without one; the faces of a cube map.
constexpr float kNoMipBiasGLES20 = INFINITY;
constexpr int kCubeFaceCountGLES20 = 6;

class DynamicGLES2VBO;

class GfxDeviceGLES20 final : public GfxDeviceGLES
{
public:
    // Prints "Creating OpenGLES2.0 graphics device\n" and makes its state record current.
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    GfxDeviceRenderer GetRenderer() const override { return kGfxRendererOpenGLES20; }

    void BeforeExternalRendering() override { BindPendingRenderTargets(); }

    void SetTexture(ShaderType shaderType, int32_t unit, int32_t samplerUnit, TextureID texture,
                    int32_t dimension, float bias) override;
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filter, int32_t wrap,
                          int32_t anisoLevel, bool hasMipMap, int32_t colorSpace) override;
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
    void BeginFrame() override;
    void EndFrame() override;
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

    void ReloadResources() override;

    // Binds the pending targets when they are not bound yet, applying the viewport, the
    // scissor rectangle and the surfaces' clear-on-bind; the mip levels of the surface that
    // rendering left are generated when it asks for them.
    void BindPendingRenderTargets();
    // Makes the back buffer the pending set, unbound, with both its surfaces' clear-on-bind
    // flags set to `clear`.
    void ResetRenderTargetsToBackBuffer(bool clear);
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

    // The rules of this API within the shared body (GfxDeviceGLES.h).
    bool PrepareTargetForClear() override;
    void PrepareTargetForDraw() override { BindPendingRenderTargets(); }
    bool TargetTakesColor() const override { return m_Targets.ColorSurfaceAcceptsColor(); }
    bool NeedsFullColorMask() const override;
    bool RectanglesReachGL(bool changed) const override { return changed && m_Targets.isBound; }
    void InvalidateApiState() override;
    void AfterStateInvalidated() override;
    // Immediate mode (ImmediateModeGLES20.cpp).
    bool PrepareImmediateVertices() override;
    int32_t DrawImmediateQuads(GLsizei vertexCount) override;
    void FinishImmediateDraw() override;

    ImmediateModeGLES20 m_ImmediateQuads;
    DynamicGLES2VBO* m_DynamicVBO = nullptr;
    RenderTargetsGLES20 m_Targets;
};

// Fills the OpenGL ES 2.0 capabilities for the current context (loading the GL table),
// lets the GPU-program code make GLSL programs, and makes the device (allocated under
// kMemGfxDevice, alignment 16; the caller frees it with VEXEL_DELETE).
GfxDevice* CreateGfxDeviceGLES20();
