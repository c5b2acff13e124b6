#pragma once

// Fills in the class-registry slots of Mesh, Renderer, MeshRenderer, MeshFilter and Pipeline and installs the
// meshes as the owner of UnusedAssetMeshHooks (the unused-asset collection's shortcuts for MeshRenderer and
// MeshFilter). The engine's subsystem table runs it on the main thread before RegisterCoreClasses.
#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallMeshClasses();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kMeshesSubsystem;
