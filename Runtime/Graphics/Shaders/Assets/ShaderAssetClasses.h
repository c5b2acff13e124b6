#pragma once

// The shader asset classes' implementations, installed from the engine's subsystem table
// before class registration (after the script classes, whose text asset they build on).

void InstallShaderAssetClasses();
