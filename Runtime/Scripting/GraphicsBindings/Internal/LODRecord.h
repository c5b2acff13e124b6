#pragma once

// The managed LOD as the LOD group's calls read it from an array's storage: the height, then
// the renderer array's reference at the next pointer boundary. ValueLayouts.cpp checks it
// against the assembly.

#include "Runtime/Mono/ScriptingTypes.h"

struct LODRecord
{
    float screenRelativeHeight;
    ScriptingArrayPtr renderers;
};
static_assert(sizeof(LODRecord) == 2 * sizeof(void*), "the managed LOD is a float and a reference");
