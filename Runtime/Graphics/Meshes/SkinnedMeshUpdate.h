#pragma once

// The per-frame skinning pass over the skin list (the skinned mesh renderers a camera saw,
// enabled and active), by update group: the player loop skins the renderers without cloth
// into their device buffers (GPU skinning allowed); the 3D physics module skins those with
// cloth into memory, root-relative by translation, and hands the cloth the vertices.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"

class SkinnedMeshRenderer;

enum SkinnedMeshUpdateGroup
{
    // The renderers that carry a cloth.
    kSkinnedMeshCloth = 0,
    // The meshes skinned once per frame by the player loop.
    kSkinnedMeshPlayerLoop = 1,
};

// Skins the group's renderers; `kept`, when given, receives the renderers skinned, in order.
void UpdateAllSkinnedMeshes(SkinnedMeshUpdateGroup group,
                            dynamic_array<SkinnedMeshRenderer*>* kept = nullptr);
// After a cloth simulation: each listed renderer's CPU output into its device buffer.
void UploadClothVertices(const dynamic_array<SkinnedMeshRenderer*>& renderers);

// The global skin list, in joining order.
IntrusiveList<SkinnedMeshRenderer>& GetSkinList();
