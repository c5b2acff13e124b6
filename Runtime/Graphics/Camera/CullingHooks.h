#pragma once

// What a camera's cull asks of the lights. A hook table (Runtime/Core/Interfaces/HookSlot.h);
// its owner: the light culling (InstallLightCulling, LightCulling.h), which the scene
// lighting classes install. An empty entry: no light is culled in and none touches an
// object. Main thread.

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
};
