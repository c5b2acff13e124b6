#pragma once

// What the graphics hardware and driver can do: one process-wide record with neutral
// defaults from static initialisation, filled by the OpenGL ES device's initialiser before
// the device is made, then only read. This holds the fields the device base and its start-up
// read so far. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/RenderTextureFormat.h"

// What only the OpenGL ES code reads: limits, driver quirks and the extension features the
// devices, programs and buffers choose between. Filled with the rest by the OpenGL ES
// device's initialiser.
struct GraphicsCapsGLES
{
    int32_t maxAttributes = 0;
    int32_t maxVaryings = 0;
    int32_t maxSamples = 0;
    int32_t maxVertexTextureUnits = 0;
    // GL_MAX_SAMPLES_APPLE / _EXT (0x8D57) or GL_MAX_SAMPLES_IMG (0x9135).
    uint32_t maxSamplesQuery = 0;
    // GL_HALF_FLOAT_OES or GL_HALF_FLOAT.
    uint32_t halfFloatType = 0;
    bool isPowerVR = false;
    bool isMali = false;
    bool isAdreno = false;
    bool isTegra = false;
    bool hasBinaryShaderCache = false;
    // The generated programs' built-in matrices live in uniform blocks.
    bool useUniformBlocksForFixedFunction = false;
    bool hasDebugMarkers = false;
    // UseProgram binds again even the program that is bound.
    bool rebindProgramOnEveryUse = false;
    // The default precision put into fragment shaders: highp, else mediump.
    bool useHighpFragmentPrecision = false;
    // Rewrites the cube-map level-of-detail functions of a fragment shader the driver refused.
    bool fixTextureCubeLodEXT = false;
    bool avoidBufferSubData = false;
    // The driver does the alpha test, not the generated shader.
    bool hasAlphaTestQCOM = false;
    bool hasDebugOutput = false;
    bool useLargeDynamicPools = false;
    bool disableAlphaTestForLowGreater = false;
    bool useClientArraysForSmallDynamicData = false;
    bool allowClientIndexArrays = false;
    bool hasDepth24 = false;
    bool hasMapBuffer = false;
    bool hasMapBufferRange = false;
    bool hasDiscardFramebuffer = false;
    bool hasHalfFloatLinearFilter = false;
    bool hasMultisampleResolveAPPLE = false;
    bool hasMultisampleRenderToTexture = false;
    bool needsColorMaskWorkaround = false;
    bool useAdrenoUploadPath = false;
    bool forceVertexBufferObjects = false;
    bool hasDepthNonlinearNV = false;
    bool hasDrawBuffersNV = false;
    int32_t maxUniformBlockSize = 0;
    int32_t maxVertexUniformComponents = 0;
    bool mapBuffersForVertexWrites = false;
    bool hasGPUSkinning = false;
    bool allowUniformBufferSkinning = false;
    bool avoidMappedDynamicBuffers = false;
    bool isMaliEmulator = false;
};

struct GraphicsCaps
{
    GraphicsCaps();

    core::string rendererName;
    core::string vendorName;
    core::string versionString;
    core::string fullVersionString;
    core::string driverVersion;

    int32_t shaderLevel = 20;
    // Vertex lights the device accepts; requests are clamped to it.
    int32_t maxLights = 8;
    // Texture image units: programs sampling more are unsupported.
    int32_t maxTexUnits = 8;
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

    GraphicsCapsGLES gles;
};

GraphicsCaps& GetGraphicsCaps();

// After the device exists: deferred lighting needs shader level 30, render textures with
// a depth format, stencil in depth textures, two-sided stencil and at least 450 MB of
// physical memory (0, unknown, counts as enough).
void FinishGraphicsCaps(int32_t physicalMemoryMB);
