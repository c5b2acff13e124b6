#pragma once

// The process-wide sheet of the global shader properties scripts set for all shaders; sheet
// lookups fall through to it. Beside it, the six default texture environments (one per
// dimension, no texture) that texture lookups answer when nothing qualifies. Made by the
// shader system's globals and freed at shutdown. Main thread.

#include "Runtime/Graphics/Shaders/PropertySheet.h"

namespace ShaderKit
{
// Null until made, and after release.
PropertySheet* GetGlobalPropertySheet();
// Makes it and the default environments unless made; releases both (nothing when none).
void CreateGlobalPropertySheet();
void ReleaseGlobalPropertySheet();
// The default environment of a TextureDimension (0 to 5; any other value gives that of 0),
// made on first use when the global sheet is not.
TexEnv& GetDefaultTexEnv(int32_t dimension);
} // namespace ShaderKit
