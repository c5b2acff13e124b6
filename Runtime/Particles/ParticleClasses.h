#pragma once

// Fills in the class-registry slot of ParticleSystem (class 198). The engine's subsystem
// table runs it on the main thread before RegisterCoreClasses.

#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallParticleClasses();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kParticlesSubsystem;
