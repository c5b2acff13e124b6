#include "Runtime/Graphics/Meshes/SkinnedMeshUpdate.h"

void UpdateAllSkinnedMeshes(SkinnedMeshUpdateGroup) {}
