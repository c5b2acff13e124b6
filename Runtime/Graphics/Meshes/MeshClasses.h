#pragma once

// Fills in the class-registry slot of Mesh (its factory) and installs the meshes as the owner
// of CpuSkinningHooks (their CPU skinning) and MeshDrawHooks (the immediate mesh draws). The
// engine's subsystem table runs it on the main thread before RegisterCoreClasses.
void InstallMeshClasses();

// The meshes' MeshDrawHooks; part of InstallMeshClasses.
void InstallMeshDrawHooks();
