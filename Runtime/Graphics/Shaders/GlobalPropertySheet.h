#pragma once

// The process-wide sheet of the global shader properties scripts set for all shaders; sheet
// lookups fall through to it. Made by the shader system's globals and freed at shutdown.
// Main thread.

#include "Runtime/Graphics/Shaders/PropertySheet.h"

namespace ShaderKit
{
// Null until made, and after release.
PropertySheet* GetGlobalPropertySheet();
// Makes it unless made; releases it (nothing when none).
void CreateGlobalPropertySheet();
void ReleaseGlobalPropertySheet();
} // namespace ShaderKit
