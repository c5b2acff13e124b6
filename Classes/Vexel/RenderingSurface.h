#pragma once

// The rendering surface of a screen: the drawable that receives the final image, its
// context, the GL framebuffers and renderbuffers built on them, and the engine's handles of
// the colour and depth buffers it renders into. The engine may render at a size other than
// the drawable's, or multisampled: then an offscreen target, a multisample buffer, a resolve
// and a scaled copy onto the system buffer come in. The system framebuffer is always one of
// the shell's own, its colour a renderbuffer at the drawable's size; a window's present
// copies it to the window. The video texture cache of the target is not on this platform
// (its fields stay null: the target is a plain texture). Every routine runs in a context
// guard for the surface's context and checks every GL call (GLESHelper.h). Main thread.

#include <cstdint>

#include "Runtime/GfxDevice/RenderSurface.h"

class EglContext;

// The drawable layer the final image goes to: its size in pixels.
struct Drawable
{
    int32_t width = 0;
    int32_t height = 0;
    bool opaque = false;
};

// The main display's GL features, set once graphics started (SetSurfaceGLFeatures): on API 3
// all three; on API 2 each by its extension.
struct SurfaceGLFeatures
{
    bool discardSupported = false;
    bool msaaSupported = false;
    bool packedDepthStencilSupported = false;
};
// API 3: all true; API 2: "GL_EXT_discard_framebuffer", "GL_APPLE_framebuffer_multisample",
// "GL_OES_packed_depth_stencil" in the current context's extension list.
SurfaceGLFeatures DetectSurfaceGLFeatures(int api);
void SetSurfaceGLFeatures(const SurfaceGLFeatures& features);
const SurfaceGLFeatures& GetSurfaceGLFeatures();

// The GL internal formats.
constexpr uint32_t kSurfaceColorFormat32 = 0x8058; // RGBA8
constexpr uint32_t kSurfaceColorFormat16 = 0x8D62; // RGB565
constexpr uint32_t kSurfaceDepthFormat16 = 0x81A5;
constexpr uint32_t kSurfaceDepthFormat24 = 0x81A6;
constexpr uint32_t kSurfaceDepthFormat24Stencil8 = 0x88F0;

struct VexelRenderingSurface
{
    Drawable* layer = nullptr;
    EglContext* context = nullptr;
    void* cvTextureCache = nullptr;
    void* cvTextureCacheTexture = nullptr;
    void* cvPixelBuffer = nullptr;
    // The engine's colour and depth surfaces it renders into: the first existing of the
    // multisample, the target and the system buffers.
    RenderSurfaceHandle vexelColorBuffer = nullptr;
    RenderSurfaceHandle vexelDepthBuffer = nullptr;
    // The system framebuffer's, only when a target or multisample buffer exists.
    RenderSurfaceHandle systemColorBuffer = nullptr;
    RenderSurfaceHandle systemDepthBuffer = nullptr;
    uint32_t systemFB = 0;
    uint32_t systemColorRB = 0;
    uint32_t targetFB = 0;
    uint32_t targetColorRT = 0;
    uint32_t msaaFB = 0;
    uint32_t msaaColorRB = 0;
    // Attached to the first existing of msaaFB, targetFB, systemFB.
    uint32_t depthRB = 0;
    uint32_t systemW = 0;
    uint32_t systemH = 0;
    uint32_t targetW = 0;
    uint32_t targetH = 0;
    uint32_t colorFormat = 0;
    uint32_t depthFormat = 0;
    // 0 or 1: none.
    int32_t msaaSamples = 0;
    bool use32bitColor = false;
    bool use24bitDepth = false;
    bool allowScreenshot = false;
    bool useCVTextureCache = false;
};

// What a rebuild asks for; a size of 0 or less means the drawable's.
struct RenderingSurfaceRequest
{
    int32_t msaaSamples = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool use32bitColor = false;
    bool use24bitDepth = false;
    bool useCVTextureCache = false;
};

// The groups: system (systemFB, systemColorRB), target and multisample, depth, engine
// buffers. Each creation destroys its group first.
void CreateSystemRenderingSurface(VexelRenderingSurface& surface);
// Also deletes depthRB when neither a target nor a multisample framebuffer exists (it was
// the system framebuffer's).
void DestroySystemRenderingSurface(VexelRenderingSurface& surface);
void CreateRenderingSurface(VexelRenderingSurface& surface);
void DestroyRenderingSurface(VexelRenderingSurface& surface);
void CreateSharedDepthbuffer(VexelRenderingSurface& surface);
void DestroySharedDepthbuffer(VexelRenderingSurface& surface);
void CreateVexelRenderBuffers(VexelRenderingSurface& surface);
void DestroyVexelRenderBuffers(VexelRenderingSurface& surface);

// Stores the request and the drawable size, then rebuilds the groups that the change needs:
// system when it has no framebuffer yet, the drawable size or the colour flag changed;
// target when the drawable, the rendering size, the sample count, the colour or the cache
// flag changed; depth when either of those was rebuilt (a rebuilt target framebuffer needs
// its depth attached again, and the system's rebuild may have deleted it) or the depth flag
// changed; the engine buffers when any group was. Without a context only the fields change.
// Which groups it rebuilt, for tests.
struct RebuiltSurfaceGroups
{
    bool system = false;
    bool target = false;
    bool depth = false;
};
RebuiltSurfaceGroups RecreateRenderingSurface(VexelRenderingSurface& surface,
                                              const RenderingSurfaceRequest& request, int32_t drawableWidth,
                                              int32_t drawableHeight);
// Every group, in the order system, target, depth, engine buffers.
void DestroyAllRenderingSurfaceGroups(VexelRenderingSurface& surface);

// Makes the engine buffers the current device's back buffer.
void SetRenderingSurfaceAsBackBuffer(const VexelRenderingSurface& surface);

// Before presenting: the multisample resolve, a requested screenshot (when the surface allows
// it), the copy of the target onto the system buffer in the main context, and the discards.
// A target without the system pair stops the process with the assertion
// "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0".
void PreparePresentRenderingSurface(const VexelRenderingSurface& surface, EglContext* mainContext);
