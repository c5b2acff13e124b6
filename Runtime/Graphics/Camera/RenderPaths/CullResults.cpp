/*
 * Prepares the storage of a cull and empties it again between cameras. Reset sets the counts to 0
 * and keeps the memory, while the visible lists can also be sized ahead of a cull or released on
 * their own.
 */
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"

CullResults::CullResults()
    : visibleLists{dynamic_array<int32_t>(kMemCulling), dynamic_array<int32_t>(kMemCulling),
                   dynamic_array<int32_t>(kMemCulling), dynamic_array<int32_t>(kMemCulling),
                   dynamic_array<int32_t>(kMemCulling)},
      visibleNodes(kMemCulling), willRenderNodes(kMemCulling), shadowedLights(kMemCulling),
      perObjectLightIndices(kMemCulling), perObjectLightOffsets(kMemCulling), lodMasks(kMemCulling),
      lodFades(kMemCulling)
{
}

void CullResults::Reset()
{
    for (dynamic_array<int32_t>& list : visibleLists)
        list.resize_uninitialized(0);
    visibleNodes.resize_uninitialized(0);
    willRenderNodes.resize_uninitialized(0);
    lights.Clear();
    shadowedLights.resize_uninitialized(0);
    perObjectLightIndices.resize_uninitialized(0);
    perObjectLightOffsets.resize_uninitialized(0);
    // Also drops the node set views and occlusion pointers, which refer to data of the scene just
    // culled.
    sceneCullParameters = SceneCullingParameters();
    lodMasks.resize_uninitialized(0);
    lodFades.resize_uninitialized(0);
    replacementShader = 0;
    replacementTag = 0;
    hasTag = false;
    shadowCullData = ShadowCullData();
    hasShadowCullData = false;
    isCulled = false;
}

void CullResults::AllocateVisibleLists(const CullNodeSetView (&sets)[kNodeSetCount])
{
    for (int32_t set = 0; set < kNodeSetCount; ++set)
    {
        visibleLists[set].resize_uninitialized(0);
        // A set of 200 nodes gets room for 200 indices, enough for every node to be visible
        // without the list growing during the cull.
        visibleLists[set].reserve(static_cast<size_t>(sets[set].count));
    }
}

void CullResults::FreeVisibleLists()
{
    for (dynamic_array<int32_t>& list : visibleLists)
        list.clear();
}
