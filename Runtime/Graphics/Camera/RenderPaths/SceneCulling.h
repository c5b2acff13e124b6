#pragma once

// The node tests of a cull: each node set's bounds against the culling planes, or the
// occlusion kit's answers, then the survivors through the layer, pending-removal, LOD and
// per-layer distance tests. Index lists are compacted in place. Main thread.

#include <span>

#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"

struct OcclusionQueryFrustum;

// Fills every visible-index list (its capacity is its set's node count).
void CullSceneByPlanes(const SceneCullingParameters& parameters,
                       dynamic_array<int32_t> (&visibleLists)[kNodeSetCount]);
// The static nodes the kit sees from the camera, and the other sets' nodes whose boxes it
// sees. When the kit answers with its error the parameters stop asking it (both
// occlusion-visible flags clear) and every set is culled by planes.
void CullSceneWithOcclusion(SceneCullingParameters& parameters,
                            dynamic_array<int32_t> (&visibleLists)[kNodeSetCount]);
// A directional light's casters: the candidates of the planes in the dynamic sets and the
// static nodes, as far as the kit finds they can shadow what the camera sees; planes alone
// after a kit error.
void CullShadowCastersWithOcclusion(SceneCullingParameters& parameters,
                                    dynamic_array<int32_t> (&visibleLists)[kNodeSetCount]);
// The camera's frustum and eye with the planes past the sixth (a caster cull's) after them.
void SetOcclusionQueryFrustum(const SceneCullingParameters& parameters, OcclusionQueryFrustum& frustum);
// Keeps, in order, the listed indices whose node passes IsNodeVisibleByLayerAndDistance.
void FilterVisibleNodes(dynamic_array<int32_t>& list, const CullNodeSetView& set,
                        const SceneCullingParameters& parameters);
bool IsNodeVisibleByLayerAndDistance(const SceneNode& node, const AABB& bounds,
                                     const SceneCullingParameters& parameters);
