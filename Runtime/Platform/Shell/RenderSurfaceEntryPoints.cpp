#include "Runtime/Platform/Shell/RenderSurfaceEntryPoints.h"

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/GfxDevice/GLES/ExternalRenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Player/Engine/Screenshot.h"

namespace
{
// A null handle names no surface, so it matches nothing.
bool RendersInto(const Camera& camera, RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (depth != nullptr && camera.GetTargetDepthBuffer() == depth)
        return true;
    for (int32_t i = 0; color != nullptr && i < camera.GetTargetColorBufferCount(); ++i)
        if (camera.GetTargetColorBuffer(i) == color)
            return true;
    return false;
}
} // namespace

// Both least devices keep the shell's buffers in the same record, so the API only picks
// between two equal versions here.

RenderSurfaceHandle CreateColorRenderSurface(int, RenderSurfaceHandle previous, uint32_t texture,
                                             uint32_t renderbuffer, int32_t width, int32_t height,
                                             bool use32bitColor, int32_t samples, int32_t dimension)
{
    return UpdateExternalRenderSurfaceGLES(previous, true, texture, renderbuffer, width, height,
                                           use32bitColor, samples, dimension);
}

RenderSurfaceHandle CreateDepthRenderSurface(int, RenderSurfaceHandle previous, uint32_t texture,
                                             uint32_t renderbuffer, int32_t width, int32_t height,
                                             bool use24bitDepth, int32_t samples, int32_t dimension)
{
    return UpdateExternalRenderSurfaceGLES(previous, false, texture, renderbuffer, width, height,
                                           use24bitDepth, samples, dimension);
}

void DestroyColorRenderSurface(int, RenderSurfaceHandle surface)
{
    DestroyExternalRenderSurfaceGLES(surface);
}

void DestroyDepthRenderSurface(int, RenderSurfaceHandle surface)
{
    DestroyExternalRenderSurfaceGLES(surface);
}

void BindRenderSurfacesToFramebuffer(int, RenderSurfaceHandle color, RenderSurfaceHandle depth,
                                     uint32_t framebuffer)
{
    BindExternalRenderSurfacesGLES(color, depth, framebuffer);
}

void SetBackBufferSurfaces(int, RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (GfxDevice* device = GetGfxDevice())
        SetExternalBackBufferGLES(*device, color, depth);
}

void BlitTargetToSystemBuffer(uint32_t texture, int32_t, int32_t, int32_t systemWidth, int32_t systemHeight)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    int32_t viewport[4];
    device->GetViewport(viewport);
    device->SetViewport(0, 0, systemWidth, systemHeight);
    device->InvalidateState();
    SetExternalBackBufferGLES(*device, device->GetBackBufferColorSurface(),
                              device->GetBackBufferDepthSurface());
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
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr)
        device->FinishRendering();
    dynamic_array<int32_t> cameras(kMemTempAlloc);
    FindAllDerivedObjectIDs(ClassID::Camera, &cameras, false);
    for (const int32_t id : cameras)
    {
        auto* camera = static_cast<Camera*>(FindObjectInInstanceIDMap(id));
        if (camera != nullptr && RendersInto(*camera, color, depth))
            camera->SetTargetTexture(nullptr);
    }
}
