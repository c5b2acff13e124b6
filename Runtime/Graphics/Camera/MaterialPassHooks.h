#pragma once

// What the cameras ask of materials (by instance ID), whose class sits above the cameras. A
// hook table (Runtime/Core/Interfaces/HookSlot.h); its owner: the material class
// (Runtime/Graphics/Shaders/Assets/Material.cpp). An empty entry: every material has a
// pre-pass sub-shader and no passes, and setting a pass does nothing. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"

struct MaterialPassHooks
{
    // The material's shader has no sub-shader with pre-pass passes; false for a material
    // that does not resolve.
    bool (*lacksPrePassSubShader)(int32_t material) = nullptr;
    // The passes of the material's active sub-shader; 0 for a material that does not resolve.
    int32_t (*passCount)(int32_t material) = nullptr;
    // Puts the pass's state and programs on the device.
    void (*setPass)(int32_t material, int32_t pass) = nullptr;
};
