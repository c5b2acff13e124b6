#pragma once

// Fills in the class-registry slots of Mesh, Renderer, MeshRenderer, MeshFilter and Pipeline and installs the
// meshes as the owner of CpuSkinningHooks (their CPU skinning) and MeshDrawHooks (the immediate mesh draws).
// The engine's subsystem table runs it on the main thread before RegisterCoreClasses.
void InstallMeshClasses();

// The meshes' MeshDrawHooks; part of InstallMeshClasses.
void InstallMeshDrawHooks();
