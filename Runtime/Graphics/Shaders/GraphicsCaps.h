#pragma once

// What the graphics hardware and driver can do: one process-wide record built with neutral
// defaults at static initialisation, filled by the OpenGL ES device's initialiser before the
// device is made, completed by UpdateDeferredLightingSupport once the device exists, then
// only read. It lies in the low shader target so that shaders, the device and the meshes all
// read it from below. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Textures/Image/RenderTextureFormat.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

struct GraphicsCaps
{
    GraphicsCaps();

    // As the driver names itself; fullVersionString is the version as shown to scripts.
    core::string rendererName;
    core::string vendorName;
    core::string versionString;
    core::string fullVersionString;
    core::string driverVersion;

    // Shader model times 10.
    int32_t shaderLevel = 20;
    float videoMemoryMB = 16.0f;
    // Vertex lights the device accepts; requests are clamped to it.
    int32_t maxLights = 8;
    int32_t maxAnisoLevel = 1;
    // Samplers a GPU program may use.
    int32_t maxTexUnits = 8;
    // Texture-coordinate sets that immediate mode sets together.
    int32_t maxTexImageUnits = 1;
    // Fixed-function texture stages and their coordinate sets.
    int32_t maxTexCoords = 1;
    int32_t maxTextureSize = 256;
    int32_t maxCubeMapSize = 64;
    int32_t maxRenderTextureSize = 128;
    int32_t maxMRTs = 1;
    // Passes without GPU programs can run; when false, pass validation refuses a pass that
    // lacks a vertex or a fragment program.
    bool hasFixedFunction = true;
    // By texture format code; 0-14 at first.
    bool supportsTextureFormat[kTextureFormatCount] = {};
    // By render-texture format code; 7 and 9 (the default and HDR formats) at first.
    bool supportsRenderTextureFormat[kRenderTextureFormatCount] = {};
    bool supportsComputeShaders = false;
    bool hasRenderToTexture = false;
    bool hasStencilInDepthTexture = false;
    bool hasNativeShadowMap = false;
    // Read by the shadow keyword selection; the OpenGL ES devices clear it.
    bool shadowKeywordFlag = true;
    bool hasTwoSidedStencil = false;
    // Read by forward lighting; the OpenGL ES devices clear it.
    bool lightingPassFlag = true;
    // Vertex channels may be stored as half floats (the meshes' reduced vertex formats).
    bool hasHalfFloatVertices = false;
    // Pass validation's answer for image effects where render textures exist.
    bool hasImageEffects = true;
    // Derived by UpdateDeferredLightingSupport.
    bool supportsDeferredLighting = false;
    // Varying vectors a GLSL program may use (fog patching needs a free one).
    int32_t maxVaryingVectors = 0;

    // After the device filled the record: deferred lighting needs shader level 30, render
    // textures with a depth format, stencil in depth textures, two-sided stencil and more
    // than 449 MB of physical memory (0, a failed query, counts as enough).
    void UpdateDeferredLightingSupport();
    // Empty when the GPU can run the engine, else the reason; every GPU is accepted.
    core::string CheckGPUSupported() const;
};

GraphicsCaps& GetGraphicsCaps();
