#pragma once

// The OpenGL ES 3.0 device's render surfaces in their least form, until its framebuffers
// exist: surfaces are records of what they were made with (no GL storage), the targets set
// are recorded, and every draw, clear and read goes to the framebuffer bound, the system one
// (the shell's back buffer). Main thread.

#include <cstdint>

#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/TextureID.h"

struct RenderSurfaceGLES30 : RenderSurfaceBase
{
    TextureID textureID = 0;
    int32_t samples = 1;
    // Render-texture format of a colour surface, depth format of a depth surface.
    int32_t format = 0;
    bool isColor = false;
    bool backBuffer = false;
};
