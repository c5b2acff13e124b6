#pragma once

// The node tests of a cull: each node set's bounds against the culling planes, then the
// survivors through the layer, pending-removal, LOD and per-layer distance tests. Index
// lists are compacted in place. Main thread.

#include <span>

#include "Runtime/Graphics/Camera/CullResults.h"

// Fills every visible-index list (its capacity is its set's node count).
void CullSceneByPlanes(const SceneCullingParameters& parameters,
                       dynamic_array<int32_t> (&visibleLists)[kNodeSetCount]);
// Keeps, in order, the listed indices whose node passes IsNodeVisibleByLayerAndDistance.
void FilterVisibleNodes(dynamic_array<int32_t>& list, const CullNodeSetView& set,
                        const SceneCullingParameters& parameters);
bool IsNodeVisibleByLayerAndDistance(const SceneNode& node, const AABB& bounds,
                                     const SceneCullingParameters& parameters);
