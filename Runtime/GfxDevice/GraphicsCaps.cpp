/*
 * Holds the process-wide capability record, whose deferred-lighting flag FinishGraphicsCaps
 * computes from the other fields, so those must be filled before it runs.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
constexpr int32_t kDeferredLightingMinMemoryMB = 450;

// Main thread.
GraphicsCaps g_GraphicsCaps;
} // namespace

GraphicsCaps::GraphicsCaps()
{
    supportsRenderTextureFormat[kRTFormatDefault] = true;
    supportsRenderTextureFormat[kRTFormatDefaultHDR] = true;
}

GraphicsCaps& GetGraphicsCaps()
{
    return g_GraphicsCaps;
}

void FinishGraphicsCaps(int32_t physicalMemoryMB)
{
    GraphicsCaps& caps = g_GraphicsCaps;
    // Negative sizes pass as well as 0. At the limit, 450 counts as enough and 449 does not.
    const bool enoughMemory = physicalMemoryMB <= 0 || physicalMemoryMB >= kDeferredLightingMinMemoryMB;
    caps.hasDeferredLighting = caps.shaderLevel >= 30 && caps.hasRenderToTexture &&
                               caps.supportsRenderTextureFormat[kRTFormatDepth] &&
                               caps.hasStencilInDepthTexture && caps.hasTwoSidedStencil && enoughMemory;
}
