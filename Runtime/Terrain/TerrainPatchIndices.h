#pragma once

// The sixteen index patterns of a 17 x 17 vertex terrain patch (vertex 17 X + Z, X along x
// and Z along z), one per edge mask: bit 0 left, 1 right, 2 top, 3 bottom. A clear bit stitches
// that edge down to its even vertices, to meet a patch one level coarser; mask 15 is the plain
// 16 x 16 grid. Each pattern is one 16-bit triangle strip, built on first use and kept for the
// life of the process. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

constexpr int32_t kTerrainPatchVertices = 17;
constexpr int32_t kTerrainPatchEdgeMasks = 16;

enum TerrainPatchEdge : int32_t
{
    kTerrainEdgeLeft = 1,
    kTerrainEdgeRight = 2,
    kTerrainEdgeTop = 4,
    kTerrainEdgeBottom = 8,
};

// The mask's triangle list, three indices per triangle, all wound like the inner grid.
void BuildPatchTriangleList(int32_t edgeMask, dynamic_array<uint32_t>& triangles);
// The mask's strip; count 0 (and the pointer null) when the list could not become one strip,
// or for a mask outside 0..15.
const uint16_t* GetPatchIndices(int32_t edgeMask, uint32_t& count);
