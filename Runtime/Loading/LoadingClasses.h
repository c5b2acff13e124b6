#pragma once

// Installs the implementations of this library's classes (the resource manager, the preload data and the
// asset bundle). The engine's class registration calls it before RegisterCoreClasses.
#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallLoadingClasses();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kLoadingSubsystem;
