#include "Runtime/Graphics/Camera/SceneCulling.h"

#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Graphics/Scene/RendererScene.h"

void CullSceneByPlanes(const SceneCullingParameters& parameters,
                       dynamic_array<int32_t> (&visibleLists)[kNodeSetCount])
{
    for (int32_t set = 0; set < kNodeSetCount; ++set)
    {
        const CullNodeSetView& view = parameters.nodeSets[set];
        dynamic_array<int32_t>& list = visibleLists[set];
        list.resize_uninitialized(static_cast<size_t>(view.count));
        int32_t* out = list.data();
        int32_t kept = 0;
        for (int32_t i = 0; i < view.count; ++i)
        {
            out[kept] = i;
            kept += IntersectAABBPlaneArray(view.bounds[i], parameters.cullingPlanes, parameters.planeCount)
                        ? 1
                        : 0;
        }
        list.resize_uninitialized(static_cast<size_t>(kept));
        FilterVisibleNodes(list, view, parameters);
    }
}

void FilterVisibleNodes(dynamic_array<int32_t>& list, const CullNodeSetView& set,
                        const SceneCullingParameters& parameters)
{
    size_t kept = 0;
    for (const int32_t index : list)
    {
        list[kept] = index;
        kept += IsNodeVisibleByLayerAndDistance(set.nodes[index], set.bounds[index], parameters) ? 1 : 0;
    }
    list.resize_uninitialized(kept);
}

bool IsNodeVisibleByLayerAndDistance(const SceneNode& node, const AABB& bounds,
                                     const SceneCullingParameters& parameters)
{
    if (node.layer < 0 || node.layer >= SceneCullingParameters::kLayerCount ||
        (parameters.cullingMask & (1u << node.layer)) == 0 || node.renderer == nullptr ||
        node.pendingRemoval != 0)
        return false;
    if (node.lodMask != 0)
    {
        const size_t group = static_cast<size_t>(node.lodGroupIndex);
        if (group >= parameters.lodMasks.size() || (node.lodMask & parameters.lodMasks[group]) == 0)
            return false;
    }
    const float distance = parameters.layerCullDistances[node.layer];
    switch (parameters.layerCullMode)
    {
    case kLayerCullSpherical:
        return distance == 0.0f || SqrMagnitude(bounds.m_Center - parameters.position) <= distance * distance;
    case kLayerCullPlanar:
    {
        const Plane plane(parameters.layerCullPlaneNormal, distance);
        return IntersectAABBPlaneArray(bounds, &plane, 1);
    }
    default:
        return true;
    }
}
