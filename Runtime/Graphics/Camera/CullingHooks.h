#pragma once

// What a camera's cull asks of the lights and of the materials, which are built beside and
// above the cameras later. A hook table (Runtime/Core/Interfaces/HookSlot.h); its owners:
// the light manager for the two light entries, the material classes for the material
// entry (none installed yet). An empty entry: no light is culled in and none touches an
// object; every material has a pre-pass sub-shader. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Memory/dynamic_array.h"

struct CullResults;
struct SceneCullingParameters;
struct VisibleNode;

struct CullingHooks
{
    // Culls the lights for the camera into the cull results.
    void (*cullLights)(const SceneCullingParameters& parameters, CullResults& results) = nullptr;
    // Appends the index of every culled light that touches the visible node, one each.
    void (*findLightsForObject)(const CullResults& results, const VisibleNode& node,
                                dynamic_array<int32_t>& lightIndices) = nullptr;
    // The material's shader has no sub-shader with pre-pass passes; false for a material
    // that does not resolve.
    bool (*lacksPrePassSubShader)(int32_t material) = nullptr;
};
