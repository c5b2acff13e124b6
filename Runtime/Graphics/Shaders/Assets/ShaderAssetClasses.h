#pragma once

// The shader asset classes' implementations, installed from the engine's subsystem table
// before class registration (after the script classes, whose text asset they build on).

#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallShaderAssetClasses();
// The shader system's engine clean-up: the error shader's runtime form, then the global
// properties (which the form's sheets were made against).
void CleanupShaderSystem();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kShaderAssetsSubsystem;
