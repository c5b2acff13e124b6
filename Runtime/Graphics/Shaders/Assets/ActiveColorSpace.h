#pragma once

#include "Runtime/Player/PlayerSettings.h"

// Whether the project works in linear colour space (active colour space 1): its colours are
// stored in gamma space and converted to linear before they reach a shader.
inline bool IsLinearProject()
{
    return GetActiveColorSpace() == 1;
}
