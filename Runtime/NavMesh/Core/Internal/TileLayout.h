#pragma once

#include <cstdint>

#include "Runtime/NavMesh/Core/NavMeshTypes.h"
#include "Runtime/NavMesh/Core/NavStatus.h"

// Where the nine sections of one tile's data start, from the header's counts.
struct TileLayout
{
    int64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMeshCons, end;
};

// The section offsets of a header whose counts are all >= 0 (sums in 64 bits).
TileLayout tileLayoutOf(const dtTileHeader& header);

// Checks a tile's data before anything reads it as records: magic and version, counts,
// section sizes against dataSize, and every index the runtime follows (vertices,
// neighbours, detail meshes and triangles, connection polygons, tree skips). Answers
// success or the status attaching must fail with; reads nothing past dataSize.
NavStatus validateTileData(const unsigned char* data, int64_t dataSize, int polyBits);
