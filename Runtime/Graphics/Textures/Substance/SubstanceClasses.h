#pragma once

// Fills in the class-registry slots of SubstanceArchive (184, whose class set-up creates the
// procedural texture system and whose clean-up destroys it), ProceduralMaterial (185) and
// ProceduralTexture (186), and installs the procedural materials as the owner of
// ProceduralTextureReloadHooks. The engine's subsystem table runs it on the main thread before
// RegisterCoreClasses, in the player and in the data builder.

#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallSubstanceClasses();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kSubstanceSubsystem;
