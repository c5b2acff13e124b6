#pragma once

// What a light asks of the halo and flare managers: a halo handle and a flare slot of its
// own, filled from the light and the render settings. A hook table
// (Runtime/Core/Interfaces/HookSlot.h); its owner: tests, whose stand-ins take the light's
// halo or flare. With the halo entries empty the light calls the level's halo manager
// (Runtime/Graphics/Camera/Halo.h) itself; with the flare entries empty, the process's flare
// manager (Runtime/Graphics/Camera/FlareManager.h). Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"

struct LightHaloFlareHooks
{
    // A new halo's handle; 0 when none could be made.
    int32_t (*addHalo)() = nullptr;
    void (*updateHalo)(int32_t handle, const Vector3f& position, ColorRGBA32 color, float size,
                       uint32_t layerMask) = nullptr;
    void (*deleteHalo)(int32_t handle) = nullptr;
    // A new flare slot; -1 when none could be made.
    int32_t (*addFlare)() = nullptr;
    // The flare's instance ID; a directional flare's position is its direction.
    void (*updateFlare)(int32_t slot, int32_t flare, const Vector3f& position, bool directional,
                        float brightness, const ColorRGBAf& color, float fadeSpeed, uint32_t layerMask,
                        uint32_t ignoreLayers) = nullptr;
    void (*deleteFlare)(int32_t slot) = nullptr;
};
