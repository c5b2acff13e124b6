#pragma once

// Fills in the class-registry slot of Mesh (its factory) and installs the meshes' CPU
// skinning as the owner of CpuSkinningHooks. The engine's subsystem table runs
// it on the main thread before RegisterCoreClasses.
void InstallMeshClasses();
