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

// What only the OpenGL ES code reads: limits, driver quirks and the extension features the
// devices, programs and buffers choose between. Filled with the rest by the OpenGL ES
// device's initialiser.
struct GraphicsCapsGLES
{
    int32_t maxAttributes = 0;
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

    // As the driver names itself; fullVersionString is the version as shown to scripts.
    core::string rendererName;
    core::string vendorName;
    core::string versionString;
    core::string fullVersionString;
    core::string driverVersion;
    int32_t vendorID = 0;
    int32_t rendererID = 0;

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
    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    // Texture upload sets the maximum mip level.
    bool hasMipMaxLevel = false;
    // Passes without GPU programs can run; when false, pass validation refuses a pass that
    // lacks a vertex or a fragment program.
    bool hasFixedFunction = true;
    // Antialiased render textures; with auto-resolve they need no separate resolve surface.
    bool hasMultiSample = false;
    bool hasMultiSampleAutoResolve = false;
    // Blend factors SrcColor/OneMinusSrcColor as source, DstColor/OneMinusDstColor as
    // destination; alpha factors apart from colour ones; subtract, min and max operations.
    bool hasBlendSrcDstColorFactors = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendSubtract = false;
    bool hasBlendMinMax = false;
    // Logical blend operations: no OpenGL ES device has them.
    bool hasBlendLogicOps = false;
    // Grab passes: the current target can be copied into a texture.
    bool hasGrabPass = false;
    // Textures decoded from image files at run time are compressed on request only while set.
    bool allowCompressOnLoad = false;
    // Render textures may have automatic mip maps.
    bool hasAutoMipMapGeneration = false;
    // By texture format code; 0-14 at first.
    bool supportsTextureFormat[kTextureFormatCount] = {};
    // By render-texture format code; 7 and 9 (the default and HDR formats) at first.
    bool supportsRenderTextureFormat[kRenderTextureFormatCount] = {};
    bool has3DTextures = false;
    // Textures that exist on the device tile by tile: no OpenGL ES device here has them.
    bool hasSparseTextures = false;
    // 0 none, 1 restricted, 2 full.
    int32_t npotSupport = 0;
    // With restricted support (1), compressed textures still need power-of-two sizes.
    bool npotRestrictedExcludesCompressed = false;
    int32_t npotRenderTextureSupport = 0;
    bool hasSRGBReadWrite = false;
    // Compute programs and buffers, and draws of several instances at once: no OpenGL ES
    // device here has them.
    bool hasComputeShaders = false;
    bool hasInstancing = false;
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    // Volume render textures; no device here has them.
    bool hasRenderTo3D = false;
    // Render-texture mip maps are refused for cubes, resp. volumes, while set; and while
    // hasDepthReadbackWorkaround is set no render texture samples its depth buffer. No
    // device here sets them.
    bool noCubeRenderTextureMips = false;
    bool no3DRenderTextureMips = false;
    bool hasDepthReadbackWorkaround = false;
    bool hasStencil = false;
    bool hasStencilInDepthTexture = false;
    // Depth render textures are sampled directly; the depth buffer of a colour render
    // texture can be sampled.
    bool hasNativeDepthTexture = false;
    bool hasSampledDepthBuffer = false;
    bool hasNativeShadowMap = false;
    // Read by the shadow keyword selection; the OpenGL ES devices clear it.
    bool shadowKeywordFlag = true;
    // Pending clears of render surfaces are carried out when the surfaces are bound.
    bool clearSurfacesOnFirstUse = false;
    bool hasTwoSidedStencil = false;
    // Read by forward lighting; the OpenGL ES devices clear it.
    bool lightingPassFlag = true;
    // Vertex channels may be stored as half floats (the meshes' reduced vertex formats).
    bool hasHalfFloatVertices = false;
    // The vertex-colour byte layout meshes are to hold.
    bool meshColorFlag = false;
    // Pass validation's answer for image effects where render textures exist.
    bool hasImageEffects = true;
    // While set, a shadow-rendering test answers false.
    bool shadowTestFlag = false;
    // While set, a camera's rendering into a cubemap fails at once.
    bool noCameraRenderToCubemap = false;
    // While set, dynamic batching draws every mesh of a pass that reads tangents on its own.
    // Neither OpenGL ES device sets it.
    bool batchingFlag = false;
    // Derived by UpdateDeferredLightingSupport.
    bool supportsDeferredLighting = false;
    // The deferred path's depth texture is a copy of the depth buffer its base pass drew,
    // which the device makes (GfxDevice::ResolveDepthIntoTexture); without it the path draws
    // the depth again, and a camera draws its depth texture separately too.
    bool copiesDeferredDepth = false;
    // What the driver cannot report, set from the OpenGL ES fill's device record: the
    // renderer kind (8 OpenGL ES 2.0, 11 OpenGL ES 3.0; 0 before a device fills the record),
    // RGBM-encoded lightmaps, directional shadows collected into screen space, native shadow
    // maps refused to spot lights, filtered shadow sampling refused, soft shadows not
    // blurred, and whether deferred lighting may be reported at all (and copiesDeferredDepth).
    int32_t rendererKind = 0;
    bool hasRGBMLightmaps = false;
    bool hasScreenSpaceShadows = false;
    bool noNativeSpotShadows = false;
    bool noFilteredShadowSampling = false;
    bool noShadowBlur = false;
    bool allowsDeferredLighting = true;
    // Varying vectors a GLSL program may use (fog patching needs a free one).
    int32_t maxVaryingVectors = 0;

    GraphicsCapsGLES gles;

    // After the device filled the record: deferred lighting needs the device to allow it,
    // shader level 30, render textures with a depth format, stencil in depth textures,
    // two-sided stencil and more than 449 MB of physical memory (0, a failed query, counts
    // as enough).
    void UpdateDeferredLightingSupport();
    // Empty when the GPU can run the engine, else the reason: every record the OpenGL ES
    // devices fill is accepted; one below shader level 20 (the least the engine's shaders
    // are written for) is not.
    core::string CheckGPUSupported() const;
};

GraphicsCaps& GetGraphicsCaps();
