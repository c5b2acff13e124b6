#pragma once

#include "Runtime/NavMesh/Core/NavMesh.h"

// The link building and unlinking of attach and detach, kept apart from the table
// bookkeeping. Links come from each tile's own pool; an exhausted pool drops the link.
struct NavMeshLinker
{
    static void connectInternalLinks(dtNavMesh& mesh, dtMeshTile* tile);
    static void anchorOffMeshConnections(dtNavMesh& mesh, dtMeshTile* tile);
    static void linkTileEdges(dtNavMesh& mesh, dtMeshTile* tile, dtMeshTile* target, int side);
    // side -1: connections of target that stay in their own cell but were not anchored there.
    static void linkTileConnections(dtNavMesh& mesh, dtMeshTile* tile, dtMeshTile* target, int side);
    static void unlinkTile(dtNavMesh& mesh, dtMeshTile* tile, int targetIndex);

    // Both ways with the other tiles of the tile's cell, then with the eight neighbour cells.
    static void linkToNeighbours(dtNavMesh& mesh, dtMeshTile* tile);
    // Drops the links of those tiles into tile, which has left its lookup bucket.
    static void unlinkFromNeighbours(dtNavMesh& mesh, dtMeshTile* tile);
};
