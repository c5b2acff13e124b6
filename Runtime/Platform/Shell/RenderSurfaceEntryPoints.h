#pragma once

// The render-surface side of the engine's entry points for the shell: the engine's records
// of the colour and depth buffers the shell's rendering surfaces build (one colour and one
// depth record per surface, updated in place on each rebuild), the back buffer, the copy of
// an offscreen target onto the system buffer, and the screenshot taken at present time.
// The API argument picks the records (1 or 2 the OpenGL ES 2.0 device's back-buffer
// surfaces, any other the record the least devices share). Main thread, with the surface's
// context current.

#include <cstdint>

#include "Runtime/GfxDevice/RenderSurface.h"

// Create (previous null) or update the record of an existing texture or renderbuffer.
RenderSurfaceHandle CreateColorRenderSurface(int api, RenderSurfaceHandle previous, uint32_t texture,
                                             uint32_t renderbuffer, int32_t width, int32_t height,
                                             bool use32bitColor, int32_t samples, int32_t dimension);
RenderSurfaceHandle CreateDepthRenderSurface(int api, RenderSurfaceHandle previous, uint32_t texture,
                                             uint32_t renderbuffer, int32_t width, int32_t height,
                                             bool use24bitDepth, int32_t samples, int32_t dimension);
void DestroyColorRenderSurface(int api, RenderSurfaceHandle surface);
void DestroyDepthRenderSurface(int api, RenderSurfaceHandle surface);
// The GL framebuffer that holds the pair.
void BindRenderSurfacesToFramebuffer(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth,
                                     uint32_t framebuffer);
// Makes the pair the current device's back buffer; nothing without a device.
void SetBackBufferSurfaces(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth);
// Copies the target texture over the device's back buffer at the system size: the device's
// viewport is set to (0, 0, systemWidth, systemHeight) and put back after, its state reset,
// its back-buffer pair bound. Nothing without a device.
void BlitTargetToSystemBuffer(uint32_t texture, int32_t width, int32_t height, int32_t systemWidth,
                              int32_t systemHeight);
// Before the surfaces go (a screen went away): waits for the device's work, then every camera
// that renders into the colour or the depth surface draws to the screen again.
void DetachCamerasFromSurface(RenderSurfaceHandle color, RenderSurfaceHandle depth);
// Whether a script asked for a screenshot file; CaptureScreenshot takes it from the bound
// framebuffer.
bool IsScreenshotRequested();
void CaptureScreenshot();
