/*
 * Overwrites the listed capabilities in the caller's struct and leaves its other fields as they
 * were, so a caller passing the global caps must save and restore them itself.
 */
#include "Runtime/Graphics/Camera/Testing/ShadowDrawingCaps.h"

#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/RenderTextureFormat.h"

void SetShadowDrawingCaps(GraphicsCaps& caps)
{
    caps.shaderLevel = 30;
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
    caps.npotSupport = 2;
    caps.npotRenderTextureSupport = 2;
    caps.maxRenderTextureSize = 4096;
    caps.maxCubeMapSize = 1024;
    caps.videoMemoryMB = 512.0f;
}
