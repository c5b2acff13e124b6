/*
 * Builds, rebuilds and tears down the GL objects behind a rendering surface and readies each
 * finished frame for presenting. RecreateRenderingSurface compares a request with the stored
 * fields, saves the new values, then runs the needed creations in the order system, target, depth,
 * engine buffers, because later groups read names and formats that earlier ones leave in the
 * surface. A GL name of 0 means that the object does not exist, and the choice of framebuffer
 * rests on that. The feature flags are shared by all surfaces and have to be set before the first
 * rebuild, since they decide the sample count and depth format.
 */
#include "Classes/Vexel/RenderingSurface.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#include "Classes/Host/EglContext.h"
#include "Classes/Vexel/EaglContext.h"
#include "Classes/Vexel/GLESHelper.h"
#include "Classes/Vexel/RenderPluginDelegate.h"
#include "Classes/Vexel/ShellAssert.h"
#include "Runtime/Platform/Shell/GraphicsEntryPoints.h"
#include "Runtime/Platform/Shell/RenderSurfaceEntryPoints.h"

namespace
{
// Main thread; written once graphics started.
SurfaceGLFeatures g_Features;

// Without a context the result is 0, which the tests for API 3 in this file treat like API 2.
int SurfaceApi(const VexelRenderingSurface& surface)
{
    return surface.context != nullptr ? surface.context->GetClientVersion() : 0;
}

GLsizei AsSize(uint32_t value)
{
    return static_cast<GLsizei>(value);
}

// Each deletes the object when there is one and zeroes its name.
void DeleteRenderbuffer(uint32_t& name)
{
    if (name != 0)
        GLESCHK(glDeleteRenderbuffers(1, &name));
    // Other routines test the name against 0 to learn whether the object exists; a stale name
    // would be attached or deleted again.
    name = 0;
}

void DeleteFramebuffer(uint32_t& name)
{
    if (name != 0)
        GLESCHK(glDeleteFramebuffers(1, &name));
    name = 0;
}

// Colour and depth storage both depend on this one test, because GL calls a framebuffer incomplete
// when its attachments differ in sample count.
bool UsesMultisampling(const VexelRenderingSurface& surface)
{
    return g_Features.msaaSupported && surface.msaaSamples > 1;
}

// API 2's multisample and discard calls are extensions: looked up once they are used, which
// is only when their feature is there.
void RenderbufferStorageMultisample(int api, GLsizei samples, GLenum format, GLsizei width, GLsizei height)
{
    if (api == 3)
    {
        GLESCHK(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height));
        return;
    }
    // Looked up at the first API 2 call and kept for the process. A non-null result from
    // eglGetProcAddress does not prove support, so callers check the feature flag first.
    static const auto storage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC>(
        eglGetProcAddress("glRenderbufferStorageMultisampleAPPLE"));
    if (storage != nullptr)
        GLESCHK(storage(GL_RENDERBUFFER, samples, format, width, height));
}

// Discards attachments of the framebuffer bound to the target (GL_READ_FRAMEBUFFER or
// GL_FRAMEBUFFER): the core invalidate on API 3, else the extension, which only takes
// GL_FRAMEBUFFER.
void DiscardAttachments(int api, GLenum target, GLuint framebuffer, std::initializer_list<GLenum> attachments)
{
    const auto count = static_cast<GLsizei>(attachments.size());
    if (api == 3)
    {
        // Works on whatever is bound to the target; the framebuffer argument is not used on this
        // path, so the caller must have bound it already.
        GLESCHK(glInvalidateFramebuffer(target, count, attachments.begin()));
        return;
    }
    static const auto discard =
        reinterpret_cast<PFNGLDISCARDFRAMEBUFFEREXTPROC>(eglGetProcAddress("glDiscardFramebufferEXT"));
    if (discard == nullptr)
        return;
    // Unlike the API 3 path, this changes the binding and leaves the given framebuffer bound.
    GLESCHK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    GLESCHK(discard(GL_FRAMEBUFFER, count, attachments.begin()));
}
} // namespace

SurfaceGLFeatures DetectSurfaceGLFeatures(int api)
{
    // The braces fill the struct by position: discard, multisampling, packed depth-stencil.
    // Reordering the fields in the header would swap the flags without a compile error.
    if (api == 3)
        return {true, true, true};
    return {IsGLExtensionAvailable("GL_EXT_discard_framebuffer"),
            IsGLExtensionAvailable("GL_APPLE_framebuffer_multisample"),
            IsGLExtensionAvailable("GL_OES_packed_depth_stencil")};
}

// Rebuilds nothing. Until it is called all three flags are false, so a request for 4 samples is
// stored as 0.
void SetSurfaceGLFeatures(const SurfaceGLFeatures& features)
{
    g_Features = features;
}

const SurfaceGLFeatures& GetSurfaceGLFeatures()
{
    return g_Features;
}

void CreateSystemRenderingSurface(VexelRenderingSurface& surface)
{
    EaglContextGuard guard(surface.context);
    // Runs before any new name is generated; otherwise the old names would be overwritten and
    // their objects leaked.
    DestroySystemRenderingSurface(surface);
    // The layer must be set by now, and its size up to date: the storage below is allocated from
    // it, not from systemW and systemH.
    surface.layer->opaque = true;
    // CreateRenderingSurface uses this format for the multisample colour buffer too, so after a
    // change of the colour flag the system group has to be built before the target group.
    surface.colorFormat = surface.use32bitColor ? kSurfaceColorFormat32 : kSurfaceColorFormat16;
    // The layer's storage: a renderbuffer at the drawable's size.
    GLESCHK(glGenRenderbuffers(1, &surface.systemColorRB));
    // Storage goes to the bound renderbuffer, so the bind must precede the allocation.
    GLESCHK(glBindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRB));
    GLESCHK(glRenderbufferStorage(GL_RENDERBUFFER, surface.colorFormat, surface.layer->width,
                                  surface.layer->height));
    GLESCHK(glGenFramebuffers(1, &surface.systemFB));
    GLESCHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
    GLESCHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      surface.systemColorRB));
}

// The test on targetFB and msaaFB sees the names of the previous build, because the system group
// is handled before the target group both in a rebuild and in the full teardown.
void DestroySystemRenderingSurface(VexelRenderingSurface& surface)
{
    EaglContextGuard guard(surface.context);
    GLESCHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
    GLESCHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    DeleteRenderbuffer(surface.systemColorRB);
    // Without a target or multisample framebuffer it belonged to the system one.
    if (surface.targetFB == 0 && surface.msaaFB == 0)
        DeleteRenderbuffer(surface.depthRB);
    DeleteFramebuffer(surface.systemFB);
}

void CreateRenderingSurface(VexelRenderingSurface& surface)
{
    EaglContextGuard guard(surface.context);
    DestroyRenderingSurface(surface);
    const int api = SurfaceApi(surface);
    // A texture target is needed only when the rendering size differs from the drawable's or the
    // cache flag asks for one. A 1024x768 rendering size on a 2048x1536 drawable gets one; with
    // equal sizes and no flag, targetFB stays 0 and the system framebuffer takes its place.
    if (surface.targetW != surface.systemW || surface.targetH != surface.systemH || surface.useCVTextureCache)
    {
        // No video texture cache here: the target is always a texture of its own.
        GLESCHK(glGenTextures(1, &surface.targetColorRT));
        GLESCHK(glBindTexture(GL_TEXTURE_2D, surface.targetColorRT));
        // The texture has a single level, and GL's default minifying filter expects mipmaps, which
        // would leave it incomplete for sampling.
        GLESCHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLESCHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        // API 2 samples textures whose sides are not powers of two only with clamped edges.
        GLESCHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLESCHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        // API 2 wants the internal format equal to the pixel format, so the unsized value serves
        // as both, and the type alone selects 8 bits per channel or 5-6-5.
        const GLenum format = surface.use32bitColor ? GL_RGBA : GL_RGB;
        const GLenum type = surface.use32bitColor ? GL_UNSIGNED_BYTE : GL_UNSIGNED_SHORT_5_6_5;
        GLESCHK(glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), AsSize(surface.targetW),
                             AsSize(surface.targetH), 0, format, type, nullptr));
        GLESCHK(glGenFramebuffers(1, &surface.targetFB));
        GLESCHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.targetFB));
        GLESCHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                       surface.targetColorRT, 0));
        GLESCHK(glBindTexture(GL_TEXTURE_2D, 0));
    }
    // The multisample buffer has the rendering size, not the drawable's, so the resolve copies
    // pixel for pixel and any scaling is left to the later copy.
    if (UsesMultisampling(surface))
    {
        GLESCHK(glGenRenderbuffers(1, &surface.msaaColorRB));
        GLESCHK(glBindRenderbuffer(GL_RENDERBUFFER, surface.msaaColorRB));
        GLESCHK(glGenFramebuffers(1, &surface.msaaFB));
        GLESCHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.msaaFB));
        // Allocates for msaaColorRB, still bound from above; binding a framebuffer in between does
        // not disturb the renderbuffer binding.
        RenderbufferStorageMultisample(api, surface.msaaSamples, surface.colorFormat, AsSize(surface.targetW),
                                       AsSize(surface.targetH));
        GLESCHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                          surface.msaaColorRB));
    }
}

// Leaves depthRB alone even though it may have been attached to a framebuffer deleted here;
// CreateSharedDepthbuffer replaces it and attaches the new one.
void DestroyRenderingSurface(VexelRenderingSurface& surface)
{
    EaglContextGuard guard(surface.context);
    if (surface.targetColorRT != 0)
        GLESCHK(glDeleteTextures(1, &surface.targetColorRT));
    surface.targetColorRT = 0;
    // No video texture cache, cache texture or pixel buffer is ever made here.
    surface.cvTextureCacheTexture = nullptr;
    surface.cvPixelBuffer = nullptr;
    surface.cvTextureCache = nullptr;
    DeleteFramebuffer(surface.targetFB);
    DeleteRenderbuffer(surface.msaaColorRB);
    DeleteFramebuffer(surface.msaaFB);
}

void CreateSharedDepthbuffer(VexelRenderingSurface& surface)
{
    EaglContextGuard guard(surface.context);
    DestroySharedDepthbuffer(surface);
    // Stencil exists only in the packed format. With the 24-bit flag set the format is 0x88F0 when
    // packing is supported and 0x81A6 without stencil when it is not; with the flag clear it is
    // 0x81A5.
    const bool packed = surface.use24bitDepth && g_Features.packedDepthStencilSupported;
    surface.depthFormat = packed                  ? kSurfaceDepthFormat24Stencil8
                          : surface.use24bitDepth ? kSurfaceDepthFormat24
                                                  : kSurfaceDepthFormat16;
    GLESCHK(glGenRenderbuffers(1, &surface.depthRB));
    GLESCHK(glBindRenderbuffer(GL_RENDERBUFFER, surface.depthRB));
    if (!UsesMultisampling(surface))
        GLESCHK(glRenderbufferStorage(GL_RENDERBUFFER, surface.depthFormat, AsSize(surface.targetW),
                                      AsSize(surface.targetH)));
    else
        RenderbufferStorageMultisample(SurfaceApi(surface), surface.msaaSamples, surface.depthFormat,
                                       AsSize(surface.targetW), AsSize(surface.targetH));
    // The same precedence as in CreateVexelRenderBuffers. The two must agree, or the engine would
    // draw into a framebuffer that has no depth attached.
    const GLuint framebuffer = surface.msaaFB != 0     ? surface.msaaFB
                               : surface.targetFB != 0 ? surface.targetFB
                                                       : surface.systemFB;
    GLESCHK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    GLESCHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.depthRB));
    // API 2 has no combined depth-stencil attachment point, so the one renderbuffer is attached to
    // both points separately.
    if (packed)
        GLESCHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          surface.depthRB));
}

void DestroySharedDepthbuffer(VexelRenderingSurface& surface)
{
    EaglContextGuard guard(surface.context);
    // The name may already be 0 when DestroySystemRenderingSurface has deleted the buffer; then
    // nothing happens.
    DeleteRenderbuffer(surface.depthRB);
}

// Wraps the GL objects in engine handles. Exactly one of texture and renderbuffer describes the
// colour buffer: the texture for a target without multisampling, the renderbuffer in the other two
// cases.
void CreateVexelRenderBuffers(VexelRenderingSurface& surface)
{
    EaglContextGuard guard(surface.context);
    const int api = SurfaceApi(surface);
    GLuint texture = 0;
    GLuint renderbuffer = surface.systemColorRB;
    GLuint framebuffer = surface.systemFB;
    if (surface.msaaFB != 0)
    {
        renderbuffer = surface.msaaColorRB;
        framebuffer = surface.msaaFB;
    }
    else if (surface.targetFB != 0)
    {
        texture = surface.targetColorRT;
        renderbuffer = 0;
        framebuffer = surface.targetFB;
    }
    const auto width = static_cast<int32_t>(surface.targetW);
    const auto height = static_cast<int32_t>(surface.targetH);
    // The old handle goes in and the returned one replaces it, so code should read the field again
    // after a rebuild instead of keeping a copy.
    surface.vexelColorBuffer =
        CreateColorRenderSurface(api, surface.vexelColorBuffer, texture, renderbuffer, width, height,
                                 surface.use32bitColor, surface.msaaSamples, 1);
    surface.vexelDepthBuffer =
        CreateDepthRenderSurface(api, surface.vexelDepthBuffer, 0, surface.depthRB, width, height,
                                 surface.use24bitDepth, surface.msaaSamples, 1);
    BindRenderSurfacesToFramebuffer(api, surface.vexelColorBuffer, surface.vexelDepthBuffer, framebuffer);
    // When the engine renders offscreen, the system framebuffer needs a pair of its own for the
    // final copy.
    if (surface.msaaFB != 0 || surface.targetFB != 0)
    {
        const auto systemWidth = static_cast<int32_t>(surface.systemW);
        const auto systemHeight = static_cast<int32_t>(surface.systemH);
        surface.systemColorBuffer =
            CreateColorRenderSurface(api, surface.systemColorBuffer, 0, surface.systemColorRB, systemWidth,
                                     systemHeight, surface.use32bitColor, 1, 1);
        // Both GL names are 0 because the system framebuffer has no depth buffer in this case:
        // depthRB hangs on the offscreen one.
        surface.systemDepthBuffer = CreateDepthRenderSurface(
            api, surface.systemDepthBuffer, 0, 0, systemWidth, systemHeight, surface.use24bitDepth, 1, 1);
        BindRenderSurfacesToFramebuffer(api, surface.systemColorBuffer, surface.systemDepthBuffer,
                                        surface.systemFB);
    }
    else
    {
        // Here the main pair already describes the system framebuffer, so a second pair left from
        // an earlier offscreen setup is dropped.
        DestroyColorRenderSurface(api, surface.systemColorBuffer);
        DestroyDepthRenderSurface(api, surface.systemDepthBuffer);
        surface.systemColorBuffer = nullptr;
        surface.systemDepthBuffer = nullptr;
    }
}

// Enters no context guard itself; DestroyAllRenderingSurfaceGroups calls it inside its own.
void DestroyVexelRenderBuffers(VexelRenderingSurface& surface)
{
    const int api = SurfaceApi(surface);
    DestroyColorRenderSurface(api, surface.vexelColorBuffer);
    DestroyDepthRenderSurface(api, surface.vexelDepthBuffer);
    DestroyColorRenderSurface(api, surface.systemColorBuffer);
    DestroyDepthRenderSurface(api, surface.systemDepthBuffer);
    surface.vexelColorBuffer = nullptr;
    surface.vexelDepthBuffer = nullptr;
    surface.systemColorBuffer = nullptr;
    surface.systemDepthBuffer = nullptr;
}

RebuiltSurfaceGroups RecreateRenderingSurface(VexelRenderingSurface& surface,
                                              const RenderingSurfaceRequest& request, int32_t drawableWidth,
                                              int32_t drawableHeight)
{
    const auto newSystemW = static_cast<uint32_t>(drawableWidth);
    const auto newSystemH = static_cast<uint32_t>(drawableHeight);
    // All comparisons come before the fields are overwritten below; moved after them, they would
    // find no difference and nothing would be rebuilt.
    const bool sysChanged = newSystemW != surface.systemW || newSystemH != surface.systemH;
    // A requested size of 0 or less follows the drawable, so it counts as a change when the target
    // differed from the old system size. With a 2048x1536 system and a 1024x768 target, a 0x0
    // request gives 1024 != 2048, thus true. A drawable that changes size itself is caught by
    // sysChanged.
    const bool targetChanged =
        (request.width > 0 && static_cast<uint32_t>(request.width) != surface.targetW) ||
        (request.height > 0 && static_cast<uint32_t>(request.height) != surface.targetH) ||
        (request.width <= 0 && surface.targetW != surface.systemW) ||
        (request.height <= 0 && surface.targetH != surface.systemH);
    // Without multisampling the stored count is 0; comparing a request of 4 with it would force a
    // rebuild at every call, hence the feature test.
    const bool msaaChanged = g_Features.msaaSupported && request.msaaSamples != surface.msaaSamples;
    const bool colourChanged = request.use32bitColor != surface.use32bitColor;
    const bool depthChanged = request.use24bitDepth != surface.use24bitDepth;
    const bool cacheChanged = request.useCVTextureCache != surface.useCVTextureCache;

    surface.use32bitColor = request.use32bitColor;
    surface.use24bitDepth = request.use24bitDepth;
    surface.useCVTextureCache = request.useCVTextureCache;
    surface.systemW = newSystemW;
    surface.systemH = newSystemH;
    surface.targetW = request.width > 0 ? static_cast<uint32_t>(request.width) : newSystemW;
    surface.targetH = request.height > 0 ? static_cast<uint32_t>(request.height) : newSystemH;
    surface.msaaSamples = g_Features.msaaSupported ? request.msaaSamples : 0;
    // The layer must carry the new size before CreateSystemRenderingSurface allocates from it.
    if (surface.layer != nullptr)
    {
        surface.layer->width = drawableWidth;
        surface.layer->height = drawableHeight;
    }

    RebuiltSurfaceGroups rebuilt;
    if (surface.context == nullptr)
        return rebuilt;
    EaglContextGuard guard(surface.context);
    // The missing framebuffer covers the first build, even when the sizes already match.
    rebuilt.system = surface.systemFB == 0 || sysChanged || colourChanged;
    // Toggling only the depth flag leaves system and target false and sets depth alone, so just
    // the depth buffer and the engine handles are renewed.
    rebuilt.target = sysChanged || targetChanged || msaaChanged || colourChanged || cacheChanged;
    // Also after either rebuild above: the system's may have deleted depthRB, and a new target
    // framebuffer has no depth attachment until this runs.
    rebuilt.depth =
        rebuilt.system || rebuilt.target || sysChanged || targetChanged || msaaChanged || depthChanged;
    // The order matters: the system group sets the colour format, the target group creates the
    // framebuffers, and the depth group then attaches to the first of them that exists.
    if (rebuilt.system)
        CreateSystemRenderingSurface(surface);
    if (rebuilt.target)
        CreateRenderingSurface(surface);
    if (rebuilt.depth)
        CreateSharedDepthbuffer(surface);
    // The engine handles are built from the GL names, and each rebuilt group has new ones.
    if (rebuilt.system || rebuilt.target || rebuilt.depth)
        CreateVexelRenderBuffers(surface);
    return rebuilt;
}

void DestroyAllRenderingSurfaceGroups(VexelRenderingSurface& surface)
{
    if (surface.context == nullptr)
        return;
    // Held across all four calls, so that the engine buffers are also released under this context.
    EaglContextGuard guard(surface.context);
    DestroySystemRenderingSurface(surface);
    DestroyRenderingSurface(surface);
    DestroySharedDepthbuffer(surface);
    DestroyVexelRenderBuffers(surface);
}

void SetRenderingSurfaceAsBackBuffer(const VexelRenderingSurface& surface)
{
    SetBackBufferSurfaces(SurfaceApi(surface), surface.vexelColorBuffer, surface.vexelDepthBuffer);
}

void PreparePresentRenderingSurface(const VexelRenderingSurface& surface, EglContext* mainContext)
{
    const int api = SurfaceApi(surface);
    // Where the finished image lands at rendering size: the target when there is one, else the
    // system framebuffer.
    const GLuint finalFB = surface.targetFB != 0 ? surface.targetFB : surface.systemFB;
    {
        // The block ends this guard before the delegate is notified.
        EaglContextGuard guard(surface.context);
        if (UsesMultisampling(surface))
        {
            // Separate read and draw bindings give the resolve its direction, from the multisample
            // buffer to the final framebuffer.
            GLESCHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.msaaFB));
            GLESCHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finalFB));
            // Depth and stencil are not needed once the frame is drawn, and dropping them can
            // spare a tile-based GPU from writing them to memory. Colour has to stay for the
            // resolve.
            if (g_Features.discardSupported)
                DiscardAttachments(api, GL_READ_FRAMEBUFFER, surface.msaaFB,
                                   {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT});
            // API 2's resolve is the vendor call, which the platform here does not have.
            if (api == 3)
            {
                const auto width = static_cast<GLint>(surface.targetW);
                const auto height = static_cast<GLint>(surface.targetH);
                // GL demands equal source and destination rectangles when it resolves samples, so
                // no scaling can happen here.
                GLESCHK(glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                                          GL_NEAREST));
            }
        }
        // Placed after the resolve, so the capture has a single-sampled image at rendering size.
        // The request is not even queried for a surface that disallows screenshots.
        if (surface.allowScreenshot && IsScreenshotRequested())
        {
            // The resolve leaves the multisample buffer bound for reading; this points both
            // reading and drawing at the finished image.
            GLESCHK(glBindFramebuffer(GL_FRAMEBUFFER, finalFB));
            CaptureScreenshot();
        }
    }
    // Delegates are told once the image is resolved but before it is copied to the system buffer.
    NotifyRenderDelegateFrameResolved();
    if (surface.targetColorRT != 0)
    {
        EaglContextGuard guard(mainContext);
        // The pair exists whenever CreateVexelRenderBuffers ran after the target was made, as it
        // does in RecreateRenderingSurface.
        ShellAssert(surface.systemColorBuffer != nullptr && surface.systemDepthBuffer != nullptr,
                    "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        // Directs the copy at the system framebuffer. Nothing here switches back;
        // SetRenderingSurfaceAsBackBuffer selects the engine's own pair again.
        SetBackBufferSurfaces(api, surface.systemColorBuffer, surface.systemDepthBuffer);
        BlitTargetToSystemBuffer(surface.targetColorRT, static_cast<int32_t>(surface.targetW),
                                 static_cast<int32_t>(surface.targetH), static_cast<int32_t>(surface.systemW),
                                 static_cast<int32_t>(surface.systemH));
    }
    // Comes last because the colour of the multisample and target buffers may be dropped only
    // after the resolve and the copy have read it.
    if (g_Features.discardSupported)
    {
        EaglContextGuard guard(surface.context);
        if (surface.msaaFB != 0)
        {
            // The read framebuffer is bound first: the steps above left another one bound, and
            // discarding that would lose the finished image.
            GLESCHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.msaaFB));
            DiscardAttachments(api, GL_READ_FRAMEBUFFER, surface.msaaFB,
                               {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT});
        }
        if (surface.targetFB != 0)
        {
            GLESCHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.targetFB));
            DiscardAttachments(api, GL_FRAMEBUFFER, surface.targetFB,
                               {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT});
        }
        // Colour is left out of this list, since the system buffer holds the image about to be
        // presented. The system framebuffer also stays bound afterwards.
        GLESCHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
        DiscardAttachments(api, GL_FRAMEBUFFER, surface.systemFB,
                           {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT});
    }
}
