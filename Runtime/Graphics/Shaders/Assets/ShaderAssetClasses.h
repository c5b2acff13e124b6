#pragma once

// The shader asset classes' implementations, installed from the engine's subsystem table
// before class registration (after the script classes, whose text asset they build on).

void InstallShaderAssetClasses();
// The shader system's engine clean-up: the error shader's runtime form, then the global
// properties (which the form's sheets were made against).
void CleanupShaderSystem();
