#pragma once

// The light culling's two steps of a camera's cull (CameraCulling.cpp): both live beside the
// light culling (LightCulling.cpp). Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

struct CullResults;
struct SceneCullingParameters;
struct VisibleNode;

// Culls the lights for the camera into the cull results, with the shadowed lights.
void CullLightsForCamera(const SceneCullingParameters& parameters, CullResults& results);
// Appends the index of every culled light that touches the visible node, one each.
void FindLightsForVisibleNode(const CullResults& results, const VisibleNode& node,
                              dynamic_array<int32_t>& lightIndices);
