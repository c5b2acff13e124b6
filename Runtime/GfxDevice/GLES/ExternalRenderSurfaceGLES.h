#pragma once

// The least devices' records of colour and depth buffers made outside the device: the
// platform shell's framebuffers, renderbuffers and textures. A record keeps the GL objects,
// their size, sample count and format width, and the framebuffer that holds the pair; the
// device's frame clear and present use whatever the back buffer's framebuffer is, so making a
// pair the back buffer binds that framebuffer. The target copy draws a texture over the bound
// framebuffer with a copy program of its own, made once per context. Main thread, with the
// context current.

#include <cstdint>

#include "Runtime/GfxDevice/RenderSurface.h"

class GfxDevice;

struct ExternalRenderSurfaceGLES final : RenderSurfaceBase
{
    bool isColor = true;
    uint32_t texture = 0;
    uint32_t renderbuffer = 0;
    // The framebuffer the surface is attached to (BindExternalRenderSurfacesGLES).
    uint32_t framebuffer = 0;
    int32_t samples = 0;
    int32_t dimension = 0;
    // 32-bit colour or 24-bit depth.
    bool wideFormat = false;
};

// Updates the previous record in place, or makes one when it is null; the record is the
// caller's until DestroyExternalRenderSurfaceGLES.
RenderSurfaceHandle UpdateExternalRenderSurfaceGLES(RenderSurfaceHandle previous, bool isColor,
                                                    uint32_t texture, uint32_t renderbuffer, int32_t width,
                                                    int32_t height, bool wideFormat, int32_t samples,
                                                    int32_t dimension);
// Nothing for null.
void DestroyExternalRenderSurfaceGLES(RenderSurfaceHandle surface);
// Records the framebuffer in both (either may be null).
void BindExternalRenderSurfacesGLES(RenderSurfaceHandle color, RenderSurfaceHandle depth,
                                    uint32_t framebuffer);
// Makes the pair the device's back buffer and binds the colour's framebuffer (the depth's
// when there is no colour).
void SetExternalBackBufferGLES(GfxDevice& device, RenderSurfaceHandle color, RenderSurfaceHandle depth);
// Draws the 2D texture over (0, 0, width, height) of the bound framebuffer, no blending,
// depth or stencil; puts the GL viewport back and leaves the program, texture and array
// bindings it used unbound.
void BlitTextureWithCopyProgramGLES(uint32_t texture, int32_t width, int32_t height);
