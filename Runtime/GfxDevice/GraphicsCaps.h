#pragma once

// What the graphics hardware and driver can do: one process-wide record with neutral
// defaults from static initialisation, filled by the OpenGL ES device's initialiser before
// the device is made, then only read. This holds the fields the device base and its start-up
// read so far. Main thread.

#include <cstdint>

#include "Runtime/GfxDevice/RenderTextureFormat.h"

struct GraphicsCaps
{
    GraphicsCaps();

    int32_t shaderLevel = 20;
    // Vertex lights the device accepts; requests are clamped to it.
    int32_t maxLights = 8;
    // Texture-coordinate sets that immediate mode sets together.
    int32_t maxTexImageUnits = 1;
    int32_t maxRenderTextureSize = 128;
    bool hasRenderToTexture = false;
    bool hasStencilInDepthTexture = false;
    bool hasTwoSidedStencil = false;
    // Vertex channels may be stored as half floats (the meshes' reduced vertex formats).
    bool hasHalfFloatVertices = false;
    // Derived after device creation by FinishGraphicsCaps.
    bool hasDeferredLighting = false;
    // By render-texture format code; 7 and 9 (the default and HDR formats) at first.
    bool supportsRenderTextureFormat[kRenderTextureFormatCount] = {};
};

GraphicsCaps& GetGraphicsCaps();

// After the device exists: deferred lighting needs shader level 30, render textures with
// a depth format, stencil in depth textures, two-sided stencil and at least 450 MB of
// physical memory (0, unknown, counts as enough).
void FinishGraphicsCaps(int32_t physicalMemoryMB);
