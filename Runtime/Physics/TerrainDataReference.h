#pragma once

// The stored name of a reference to the terrain module's asset, for the classes below that
// module that keep one (the terrain collider). The terrain data's own header includes this
// too, so that every file naming PPtr<TerrainData> sees the same name.

#include "Runtime/Serialize/PPtr.h"

class TerrainData;

template <> struct PPtrClassName<TerrainData>
{
    static const char* Get() { return "TerrainData"; }
};
