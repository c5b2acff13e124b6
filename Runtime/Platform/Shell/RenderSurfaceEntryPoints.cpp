/*
 * Routes the shell's surface calls by API number to the ES 2.0, ES 3.0 or external-record
 * functions, and does the back-buffer copy and the camera detach on the current device. A record
 * has to be updated, bound, selected and destroyed with the API it was created with, because the
 * handle's kind is not checked here. The blit gets no API number and goes by the device's renderer
 * instead.
 */
#include "Runtime/Platform/Shell/RenderSurfaceEntryPoints.h"

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/GfxDevice/GLES/ExternalRenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/RenderTargetsGLES20.h"
#include "Runtime/GfxDevice/opengles30/RenderSurfacesGLES30.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Player/Engine/Screenshot.h"

namespace
{
// API 1 and 2 are the OpenGL ES 2.0 device's records, API 3 the OpenGL ES 3.0 device's; any
// other API keeps the record the least devices share.
bool IsGLES20Api(int api)
{
    return api == 1 || api == 2;
}

bool IsGLES30Api(int api)
{
    return api == 3;
}

RenderSurfaceGLES20* AsGLES20(RenderSurfaceHandle surface)
{
    // An unchecked downcast, valid only for records created under API 1 or 2; a null handle stays
    // null.
    return static_cast<RenderSurfaceGLES20*>(surface);
}

// A null handle names no surface, so it matches nothing.
bool RendersInto(const Camera& camera, RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    // A camera that shares only the depth surface counts as well, whatever its colour targets are.
    if (depth != nullptr && camera.GetTargetDepthBuffer() == depth)
        return true;
    // The null test is part of the loop condition, so a null colour runs no iteration. Otherwise
    // one matching target among several is enough.
    for (int32_t i = 0; color != nullptr && i < camera.GetTargetColorBufferCount(); ++i)
        if (camera.GetTargetColorBuffer(i) == color)
            return true;
    return false;
}
} // namespace

// The shell's buffers are all the platform's own: every record is a back-buffer surface.
RenderSurfaceHandle CreateColorRenderSurface(int api, RenderSurfaceHandle previous, uint32_t texture,
                                             uint32_t renderbuffer, int32_t width, int32_t height,
                                             bool use32bitColor, int32_t samples, int32_t dimension)
{
    // The dimension reaches only the fallback record at the end; the ES 2.0 and ES 3.0 calls do
    // not take it.
    if (IsGLES20Api(api))
        return CreateBackBufferColorSurfaceGLES20(AsGLES20(previous), texture, renderbuffer, width, height,
                                                  use32bitColor, samples, true);
    if (IsGLES30Api(api))
        return CreateBackBufferColorSurfaceGLES30(previous, texture, renderbuffer, width, height,
                                                  use32bitColor, samples, true);
    return UpdateExternalRenderSurfaceGLES(previous, true, texture, renderbuffer, width, height,
                                           use32bitColor, samples, dimension);
}

RenderSurfaceHandle CreateDepthRenderSurface(int api, RenderSurfaceHandle previous, uint32_t texture,
                                             uint32_t renderbuffer, int32_t width, int32_t height,
                                             bool use24bitDepth, int32_t samples, int32_t dimension)
{
    if (IsGLES20Api(api))
        return CreateBackBufferDepthSurfaceGLES20(AsGLES20(previous), texture, renderbuffer, width, height,
                                                  use24bitDepth, samples, true);
    if (IsGLES30Api(api))
        return CreateBackBufferDepthSurfaceGLES30(previous, texture, renderbuffer, width, height,
                                                  use24bitDepth, samples, true);
    // The same function serves both kinds of record: false marks depth here, where the colour
    // version passes true.
    return UpdateExternalRenderSurfaceGLES(previous, false, texture, renderbuffer, width, height,
                                           use24bitDepth, samples, dimension);
}

void DestroyColorRenderSurface(int api, RenderSurfaceHandle surface)
{
    // The fallback has one destroy function for colour and depth, while the other two APIs need
    // the matching one for each kind.
    if (IsGLES20Api(api))
        DestroyBackBufferColorSurfaceGLES20(AsGLES20(surface));
    else if (IsGLES30Api(api))
        DestroyBackBufferColorSurfaceGLES30(surface);
    else
        DestroyExternalRenderSurfaceGLES(surface);
}

void DestroyDepthRenderSurface(int api, RenderSurfaceHandle surface)
{
    if (IsGLES20Api(api))
        DestroyBackBufferDepthSurfaceGLES20(AsGLES20(surface));
    else if (IsGLES30Api(api))
        DestroyBackBufferDepthSurfaceGLES30(surface);
    else
        DestroyExternalRenderSurfaceGLES(surface);
}

void BindRenderSurfacesToFramebuffer(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth,
                                     uint32_t framebuffer)
{
    if (IsGLES20Api(api))
        RegisterFramebufferForSurfacesGLES20(AsGLES20(color), AsGLES20(depth), framebuffer);
    else if (IsGLES30Api(api))
        RegisterFramebufferForSurfacesGLES30(color, depth, framebuffer);
    else
        BindExternalRenderSurfacesGLES(color, depth, framebuffer);
}

void SetBackBufferSurfaces(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    // Tested ahead of the choice of API, so that without a device the ES 2.0 and ES 3.0
    // framebuffers are left alone too, although only the fallback uses the pointer.
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (IsGLES20Api(api))
        SetSystemFramebufferGLES20(AsGLES20(color), AsGLES20(depth));
    else if (IsGLES30Api(api))
        SetSystemFramebufferGLES30(color, depth);
    else
        SetExternalBackBufferGLES(*device, color, depth);
}

// The two unnamed parameters are the target's own size. They have no effect: the copy is sized by
// the system buffer alone.
void BlitTargetToSystemBuffer(uint32_t texture, int32_t, int32_t, int32_t systemWidth, int32_t systemHeight)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Read before the viewport is changed, since the last line puts these four values back in the
    // same order.
    int32_t viewport[4];
    device->GetViewport(viewport);
    device->SetViewport(0, 0, systemWidth, systemHeight);
    RenderSurfaceHandle color = device->GetBackBufferColorSurface();
    RenderSurfaceHandle depth = device->GetBackBufferDepthSurface();
    const GfxDeviceRenderer renderer = device->GetRenderer();
    if (renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES30)
    {
        // The device's own back-buffer records: selecting them and resetting the state binds
        // the system framebuffer.
        device->SetRenderTargets(1, &color, depth, 0, -1);
        device->InvalidateState();
    }
    else
    {
        // The order differs from the branch above: the state is reset first and the pair bound
        // after it, so binding is the last step before the copy.
        device->InvalidateState();
        SetExternalBackBufferGLES(*device, color, depth);
    }
    BlitTextureWithCopyProgramGLES(texture, systemWidth, systemHeight);
    device->SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

bool IsScreenshotRequested()
{
    return IsScreenshotPending();
}

void CaptureScreenshot()
{
    CaptureScreenshotIfPending();
}

void DetachCamerasFromSurface(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    // The wait comes before any camera changes its target. Without a device there is nothing to
    // wait for, but the cameras are still detached.
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr)
        device->FinishRendering();
    // The ids are collected before any camera is touched, and each is looked up again in the loop,
    // where one that no longer resolves to an object is skipped.
    dynamic_array<int32_t> cameras(kMemTempAlloc);
    FindAllDerivedObjectIDs(ClassID::Camera, &cameras, false);
    for (const int32_t id : cameras)
    {
        auto* camera = static_cast<Camera*>(FindObjectInInstanceIDMap(id));
        if (camera != nullptr && RendersInto(*camera, color, depth))
            camera->SetTargetTexture(nullptr);
    }
}
