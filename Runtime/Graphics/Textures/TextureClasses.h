#pragma once

// Fills in the class-registry slots of Texture (27, abstract: no factory), Texture2D (28),
// RenderTexture (84), Cubemap (89), Texture3D (117) and SparseTexture (171), and installs the
// textures as the owner of PendingTextureUploadHooks, UnusedAssetTextureHooks and
// DefaultTextureHooks (the built-in default textures). The engine's subsystem table runs it
// on the main thread before RegisterCoreClasses.
#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallTextureClasses();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kTexturesSubsystem;
