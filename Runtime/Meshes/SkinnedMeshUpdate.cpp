/*
 * Updating the skinned meshes of a group does nothing here.
 */
#include "Runtime/Meshes/SkinnedMeshUpdate.h"

void UpdateAllSkinnedMeshes(SkinnedMeshUpdateGroup) {}
