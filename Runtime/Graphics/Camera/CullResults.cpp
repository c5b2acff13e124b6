/*
 * Holds the index lists that a cull fills, one for each node set, with the light and LOD arrays
 * beside them, all under the culling memory label.
 */
#include "Runtime/Graphics/Camera/CullResults.h"

CullResults::CullResults()
    : visibleLists{dynamic_array<int32_t>(kMemCulling), dynamic_array<int32_t>(kMemCulling),
                   dynamic_array<int32_t>(kMemCulling), dynamic_array<int32_t>(kMemCulling),
                   dynamic_array<int32_t>(kMemCulling)},
      visibleNodes(kMemCulling), shadowedLights(kMemCulling), perObjectLightIndices(kMemCulling),
      perObjectLightOffsets(kMemCulling), lodMasks(kMemCulling), lodFades(kMemCulling)
{
}

void CullResults::AllocateVisibleLists(const CullNodeSetView (&sets)[kNodeSetCount])
{
    for (int32_t set = 0; set < kNodeSetCount; ++set)
    {
        // Old indices go first; room for the set's full count then lets a cull add every node
        // without the list growing.
        visibleLists[set].clear();
        visibleLists[set].reserve(static_cast<size_t>(sets[set].count));
    }
}

void CullResults::FreeVisibleLists()
{
    for (dynamic_array<int32_t>& list : visibleLists)
        list.clear();
}
