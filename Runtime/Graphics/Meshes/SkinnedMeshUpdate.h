#pragma once

// Skinning of the skinned meshes, by update group. The body is empty until skinned meshes
// exist; the frame already calls it where it will.

enum SkinnedMeshUpdateGroup
{
    // The meshes skinned once per frame by the player loop.
    kSkinnedMeshPlayerLoop = 0,
};

void UpdateAllSkinnedMeshes(SkinnedMeshUpdateGroup group);
