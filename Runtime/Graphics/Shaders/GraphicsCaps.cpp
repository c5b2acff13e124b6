#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
constexpr int32_t kDeferredLightingMinShaderLevel = 30;
// The least shader level the engine's shaders are written for (OpenGL ES 2.0).
constexpr int32_t kMinSupportedShaderLevel = 20;
// Machines at or below this much physical memory never get deferred lighting.
constexpr int32_t kDeferredLightingMaxRefusedMemoryMB = 449;
// Formats 0-14 (the uncompressed and DXT formats) until the device says otherwise.
constexpr int kDefaultSupportedTextureFormats = 15;

// Main thread.
GraphicsCaps g_GraphicsCaps;
} // namespace

GraphicsCaps::GraphicsCaps()
{
    for (int format = 0; format < kDefaultSupportedTextureFormats; ++format)
        supportsTextureFormat[format] = true;
    supportsRenderTextureFormat[kRTFormatDefault] = true;
    supportsRenderTextureFormat[kRTFormatDefaultHDR] = true;
}

void GraphicsCaps::UpdateDeferredLightingSupport()
{
    const int32_t memoryMB = GetPhysicalMemoryMB();
    const bool enoughMemory = memoryMB == 0 || memoryMB > kDeferredLightingMaxRefusedMemoryMB;
    supportsDeferredLighting = allowsDeferredLighting && shaderLevel >= kDeferredLightingMinShaderLevel &&
                               hasRenderToTexture && supportsRenderTextureFormat[kRTFormatDepth] &&
                               hasStencilInDepthTexture && hasTwoSidedStencil && enoughMemory;
}

core::string GraphicsCaps::CheckGPUSupported() const
{
    if (shaderLevel < kMinSupportedShaderLevel)
        return Format("shader level %d is below the %d the engine's shaders need", shaderLevel,
                      kMinSupportedShaderLevel);
    return core::string();
}

GraphicsCaps& GetGraphicsCaps()
{
    return g_GraphicsCaps;
}
