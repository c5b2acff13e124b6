#pragma once

// The attribute reader of presets (ProceduralMaterial::SetPreset).

#include "Runtime/Core/Utilities/CoreString.h"

// The comma-separated values of the first `name="..."` in the line; their count, 0 when the
// attribute is missing or not followed by =".
int ParsePresetAttribute(core::vector<core::string>& values, const char* name, const core::string& line);
