/*
 * Turns each node set of a scene into a compacted list of the node indices that survive a cull. A
 * first stage picks candidates, either by planes or by asking the occlusion kit, and
 * FilterVisibleNodes then drops those that fail the per-node rules. Both stages work in the
 * caller's lists, so when the kit gives no usable answer CullSceneByPlanes simply refills them
 * from the start. Static nodes come back from the kit as node indices, while dynamic ones are put
 * to it as boxes.
 */
#include "Runtime/Graphics/Camera/RenderPaths/SceneCulling.h"

#include <algorithm>

#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Scene/OcclusionKit.h"
#include "Runtime/Graphics/Scene/RendererScene.h"

namespace
{
// The indices of the set's nodes whose boxes pass the planes, unfiltered.
void CullSetByPlanes(const SceneCullingParameters& parameters, const CullNodeSetView& view,
                     dynamic_array<int32_t>& list)
{
    // The list is sized for the worst case, so the loop can store each index first and advance
    // `kept` only on a pass. `kept` never exceeds `i`, and a rejected index is overwritten by the
    // next one: of nodes 0, 1, 2 with 1 rejected, the list ends as 0, 2.
    list.resize_uninitialized(static_cast<size_t>(view.count));
    int32_t* out = list.data();
    int32_t kept = 0;
    for (int32_t i = 0; i < view.count; ++i)
    {
        out[kept] = i;
        kept +=
            IntersectAABBPlaneArray(view.bounds[i], parameters.cullingPlanes, parameters.planeCount) ? 1 : 0;
    }
    list.resize_uninitialized(static_cast<size_t>(kept));
}

// After the kit's error these parameters cull by planes from now on.
void StopAskingTheKit(SceneCullingParameters& parameters)
{
    parameters.occlusionVisible = false;
    parameters.casterOcclusionVisible = false;
}

// The kit's static indices, as long as every one names a static node.
bool TakeStaticIndices(dynamic_array<int32_t>& list, int32_t count, int32_t staticNodeCount)
{
    // The count is tested before it serves as a size, and the indices before FilterVisibleNodes
    // uses them to address the set's arrays. One index out of range rejects the whole answer.
    if (count < 0 || count > staticNodeCount)
        return false;
    list.resize_uninitialized(static_cast<size_t>(count));
    return std::all_of(list.begin(), list.end(),
                       [&](int32_t index) { return index >= 0 && index < staticNodeCount; });
}
} // namespace

void CullSceneByPlanes(const SceneCullingParameters& parameters,
                       dynamic_array<int32_t> (&visibleLists)[kNodeSetCount])
{
    for (int32_t set = 0; set < kNodeSetCount; ++set)
    {
        CullSetByPlanes(parameters, parameters.nodeSets[set], visibleLists[set]);
        FilterVisibleNodes(visibleLists[set], parameters.nodeSets[set], parameters);
    }
}

// The first six planes come from the world-to-clip matrix, not from `cullingPlanes`, whose entries
// from index 6 on are appended. With a planeCount of 9, entries 6, 7 and 8 follow; with 6 or fewer
// nothing is added.
void SetOcclusionQueryFrustum(const SceneCullingParameters& parameters, OcclusionQueryFrustum& frustum)
{
    ExtractProjectionPlanes(parameters.worldToClip, frustum.planes);
    frustum.planeCount = kPlaneCount;
    for (int32_t plane = kPlaneCount; plane < parameters.planeCount; ++plane)
        frustum.planes[frustum.planeCount++] = parameters.cullingPlanes[plane];
    frustum.eye = parameters.position;
}

void CullSceneWithOcclusion(SceneCullingParameters& parameters,
                            dynamic_array<int32_t> (&visibleLists)[kNodeSetCount])
{
    const IOcclusionKit& kit = GetOcclusionKit();
    OcclusionQueryFrustum frustum;
    SetOcclusionQueryFrustum(parameters, frustum);
    const CullNodeSetView& statics = parameters.nodeSets[kStaticNodes];
    dynamic_array<int32_t>& staticList = visibleLists[kStaticNodes];
    staticList.resize_uninitialized(static_cast<size_t>(statics.count));
    int32_t count = 0;
    // The order of these tests matters: the query pointer is checked before it is dereferenced,
    // and the list is trimmed only once the kit reports success. A true result also covers the
    // dereference in the loop over the dynamic sets.
    const bool answered =
        parameters.occlusionQuery != nullptr &&
        kit.QueryPortalVisibility(*parameters.occlusionQuery, kOcclusionQueryObjects, frustum, -1.0f,
                                  staticList.data(), count) == kOcclusionQueryOK &&
        TakeStaticIndices(staticList, count, statics.count);
    if (!answered)
    {
        StopAskingTheKit(parameters);
        CullSceneByPlanes(parameters, visibleLists);
        return;
    }
    FilterVisibleNodes(staticList, statics, parameters);
    for (int32_t set = kDynamicNodes; set < kNodeSetCount; ++set)
    {
        const CullNodeSetView& view = parameters.nodeSets[set];
        dynamic_array<int32_t>& list = visibleLists[set];
        list.resize_uninitialized(static_cast<size_t>(view.count));
        size_t kept = 0;
        for (int32_t i = 0; i < view.count; ++i)
        {
            // The same store-then-advance compaction as in CullSetByPlanes, with the kit's box
            // test deciding.
            list[kept] = i;
            kept += kit.IsBoxVisible(*parameters.occlusionQuery, frustum, MinMaxAABB(view.bounds[i])) ? 1 : 0;
        }
        list.resize_uninitialized(kept);
        FilterVisibleNodes(list, view, parameters);
    }
}

void CullShadowCastersWithOcclusion(SceneCullingParameters& parameters,
                                    dynamic_array<int32_t> (&visibleLists)[kNodeSetCount])
{
    const IOcclusionKit& kit = GetOcclusionKit();
    OcclusionQueryFrustum frustum;
    SetOcclusionQueryFrustum(parameters, frustum);
    // The planes' candidates of the dynamic sets, gathered into one list of boxes; each set's
    // first gathered position is its offset.
    int32_t offsets[kNodeSetCount + 1] = {};
    dynamic_array<int32_t> gathered(kMemTempAlloc);
    dynamic_array<MinMaxAABB> boxes(kMemTempAlloc);
    for (int32_t set = kDynamicNodes; set < kNodeSetCount; ++set)
    {
        const CullNodeSetView& view = parameters.nodeSets[set];
        CullSetByPlanes(parameters, view, visibleLists[set]);
        // If one dynamic set yields 3 candidates and the next 2, their offsets are 0 and 3 and the
        // closing offset is 5. A set without candidates shares its offset with the set after it.
        offsets[set] = static_cast<int32_t>(gathered.size());
        for (const int32_t index : visibleLists[set])
        {
            gathered.push_back(index);
            boxes.push_back(MinMaxAABB(view.bounds[index]));
        }
    }
    offsets[kNodeSetCount] = static_cast<int32_t>(gathered.size());
    dynamic_array<int32_t> dynamicCasters(kMemTempAlloc);
    dynamicCasters.resize_uninitialized(gathered.size());
    void* scratch = AllocateWithLabel(kOcclusionShadowScratchSize, kMemTempAlloc, 16, __FILE__, __LINE__);
    const CullNodeSetView& statics = parameters.nodeSets[kStaticNodes];
    dynamic_array<int32_t>& staticList = visibleLists[kStaticNodes];
    staticList.resize_uninitialized(static_cast<size_t>(statics.count));
    int32_t staticCount = 0;
    int32_t dynamicCount = 0;
    // The dynamic count is held to the number of gathered boxes, which is the room
    // `dynamicCasters` has. Its entries are checked one by one further down.
    const bool answered =
        parameters.occlusionQuery != nullptr &&
        kit.QueryShadowCasters(*parameters.occlusionQuery, frustum, parameters.lightDirection,
                               {boxes.data(), boxes.size()}, staticList.data(), staticCount,
                               dynamicCasters.data(), dynamicCount, scratch,
                               kOcclusionShadowScratchSize) == kOcclusionQueryOK &&
        TakeStaticIndices(staticList, staticCount, statics.count) && dynamicCount >= 0 &&
        dynamicCount <= offsets[kNodeSetCount];
    // Released before the answer is looked at, so the fallback path gives the scratch memory back
    // too.
    FreeWithLabel(scratch, kMemTempAlloc);
    if (!answered)
    {
        StopAskingTheKit(parameters);
        CullSceneByPlanes(parameters, visibleLists);
        return;
    }
    // The lists still hold the planes' candidates. They can be emptied because `gathered` keeps a
    // copy of the indices, and they are refilled from the kit's positions.
    for (int32_t set = kDynamicNodes; set < kNodeSetCount; ++set)
        visibleLists[set].resize_uninitialized(0);
    for (int32_t i = 0; i < dynamicCount; ++i)
    {
        const int32_t position = dynamicCasters[static_cast<size_t>(i)];
        // The kit names positions in the gathered list, not nodes. The upper bound also ends the
        // search below, as the closing offset is greater than any position let through.
        if (position < 0 || position >= offsets[kNodeSetCount])
            continue;
        int32_t set = kDynamicNodes;
        // With offsets 0, 3 and 5, position 3 steps past the first set and stops in the second,
        // where 3 is below 5.
        while (position >= offsets[set + 1])
            ++set;
        visibleLists[set].push_back(gathered[static_cast<size_t>(position)]);
    }
    for (int32_t set = 0; set < kNodeSetCount; ++set)
        FilterVisibleNodes(visibleLists[set], parameters.nodeSets[set], parameters);
}

void FilterVisibleNodes(dynamic_array<int32_t>& list, const CullNodeSetView& set,
                        const SceneCullingParameters& parameters)
{
    size_t kept = 0;
    // Compacting while iterating works because the write position never overtakes the read
    // position, and `index` is a copy taken before the store.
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
    // The range check comes first because the layer is used as a shift count here and as an array
    // index below.
    if (node.layer < 0 || node.layer >= SceneCullingParameters::kLayerCount ||
        (parameters.cullingMask & (1u << node.layer)) == 0 || node.renderer == nullptr ||
        node.pendingRemoval != 0)
        return false;
    if (node.lodMask != 0)
    {
        // A negative group index becomes a huge size_t and fails the bounds test. A node with
        // lodMask 3 passes a group mask of 1, one with lodMask 2 does not.
        const size_t group = static_cast<size_t>(node.lodGroupIndex);
        if (group >= parameters.lodMasks.size() || (node.lodMask & parameters.lodMasks[group]) == 0)
            return false;
    }
    const float distance = parameters.layerCullDistances[node.layer];
    switch (parameters.layerCullMode)
    {
    case kLayerCullSpherical:
        // Measures to the box's centre and ignores its size: with a limit of 10, a centre 10 away
        // passes (100 <= 100) and one 11 away fails. A limit of 0 means no limit.
        return distance == 0.0f || SqrMagnitude(bounds.m_Center - parameters.position) <= distance * distance;
    case kLayerCullPlanar:
    {
        // The planar mode tests the box itself, not just its centre, against a plane that takes
        // the layer's limit as its distance term.
        const Plane plane(parameters.layerCullPlaneNormal, distance);
        return IntersectAABBPlaneArray(bounds, &plane, 1);
    }
    default:
        return true;
    }
}
