#pragma once

// Fills in the class-registry slots of Mesh, Renderer, MeshRenderer, MeshFilter and Pipeline and installs the
// meshes as the owner of MeshDrawHooks (the immediate mesh draws) and UnusedAssetMeshHooks (the unused-asset
// collection's shortcuts for MeshRenderer and MeshFilter). The engine's subsystem table runs it on the main
// thread before RegisterCoreClasses.
void InstallMeshClasses();

// The meshes' MeshDrawHooks; part of InstallMeshClasses.
void InstallMeshDrawHooks();
