#pragma once

// What the player's settings managers ask of the graphics layers above them: whether a
// device exists and renders in linear colour space, a texture's GPU handle, and the global
// state a quality level sets. A hook table (Runtime/Core/Interfaces/HookSlot.h). Owner: the
// player engine's graphics-state row (Runtime/Player/Engine/GraphicsStateSetup.h), which
// gathers the entries of the layers above: the device's, the textures' (texture ID,
// anisotropic mode, master texture limit), the LOD group manager's and the screen manager's.
// An empty entry answers false or 0, or does nothing. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"

class Object;

struct GraphicsStateHooks
{
    bool (*hasGraphicsDevice)() = nullptr;
    // Linear (sRGB) rendering is supported by the device.
    bool (*supportsLinearRendering)() = nullptr;
    // The GPU texture handle of a texture object; the cursor registry's cache key.
    uint32_t (*getTextureID)(Object& texture) = nullptr;
    void (*setAnisotropicFiltering)(int32_t mode) = nullptr;
    // Sets the master texture limit and reloads the loaded textures so that it applies.
    void (*setMasterTextureLimit)(int32_t limit) = nullptr;
    // Both act on the LOD group manager and do nothing while it does not exist.
    void (*setLODBias)(float bias) = nullptr;
    void (*setMaximumLODLevel)(int32_t level) = nullptr;
    // Asks the screen manager again for its current (or pending) resolution, so that the
    // display surface is rebuilt.
    void (*reapplyScreenResolution)() = nullptr;
};
