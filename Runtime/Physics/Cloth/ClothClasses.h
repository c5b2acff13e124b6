#pragma once

// Fills in the class-registry slots of the cloth base (class 183), InteractiveCloth (160)
// and ClothRenderer (161). The engine's subsystem table runs it on the main thread before
// RegisterCoreClasses; the 3D physics module registers the classes.

#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallClothClasses();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kClothSubsystem;
