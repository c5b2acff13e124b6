#pragma once

// The least render-target keeping of the OpenGL ES 2.0 device: surfaces are records (no GL
// storage yet), the engine's selection is a pending colour and depth surface, bound lazily
// at the next clear, draw or read; every set draws into the system framebuffer (the one
// bound when the back buffer is first used). A surface's clear flag asks for a clear when it
// is next bound. Main thread.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/TextureID.h"

struct RenderSurfaceGLES20 : RenderSurfaceBase
{
    TextureID textureID = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 1;
    // Render-texture format of a colour surface, depth format of a depth surface.
    int32_t format = 0;
    bool isColor = false;
    bool backBuffer = false;
    bool clearOnBind = false;
};

struct RenderTargetsGLES20
{
    RenderSurfaceGLES20 backBufferColor;
    RenderSurfaceGLES20 backBufferDepth;
    RenderSurfaceGLES20* pendingColor = &backBufferColor;
    RenderSurfaceGLES20* pendingDepth = &backBufferDepth;
    // False while the pending set is not yet bound.
    bool bound = false;
    bool backBufferKnown = false;
    GLint systemFramebuffer = 0;

    RenderTargetsGLES20()
    {
        backBufferColor.isColor = true;
        backBufferColor.backBuffer = true;
        backBufferDepth.backBuffer = true;
    }
    // True when the pending colour surface takes colour (a depth-format one does not).
    bool PendingTakesColor() const { return pendingColor->isColor; }
};
