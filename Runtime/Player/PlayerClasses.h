#pragma once

// Fills in the class-registry slots of the managers this library implements (TimeManager,
// InputManager, DelayedCallManager, PlayerSettings, QualitySettings, BuildSettings). The
// player calls it on the main thread before RegisterCoreClasses.
#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallPlayerManagerClasses();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kPlayerManagersSubsystem;
