#pragma once

// Re-creating the GPU resources of the layers above the device after the rendering context
// was lost: the textures, the shaders and the render textures are theirs, so the device
// reaches them through GraphicsResourceReloadHooks, whose one owner is the graphics scene's
// start-up (InstallGraphicsSceneClasses, above the textures and the shaders). An empty entry
// skips that step. Main thread.

#include <cstdint>

enum GraphicsResourceReloadFlags : int32_t
{
    kReleaseRenderTextures = 1,
    kReloadShaders = 2,
    kReloadTextures = 4,
    kReloadAllGraphicsResources = 7,
};

struct GraphicsResourceReloadHooks
{
    // Unloads and re-uploads every texture.
    void (*reloadAllTextures)() = nullptr;
    // Re-creates every loaded shader.
    void (*reloadAllShaders)() = nullptr;
    // Makes the back buffer the active target.
    void (*activateBackBuffer)() = nullptr;
    // Releases every render texture; each is created again at its next use.
    void (*releaseAllRenderTextures)() = nullptr;
};

// In this order: textures (kReloadTextures), shaders (kReloadShaders), then the back buffer
// as the target and the render textures released (kReleaseRenderTextures). The OpenGL ES
// devices pass kReloadAllGraphicsResources from their ReloadResources.
void ReloadGraphicsResources(int32_t flags);
