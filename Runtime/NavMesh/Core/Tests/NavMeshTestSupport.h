#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/NavMesh/Core/NavMesh.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Testing/TileSetBuilder.h"

// A mesh loaded from a fixture set, with the set's bytes kept for restores.
struct LoadedMesh
{
    explicit LoadedMesh(const TileSetSpec& spec) : set(BuildTileSet(spec))
    {
        status = mesh.initWithTileSet(set.data(), set.size());
    }
    dtPolyHandle polyRef(int tile, int poly) const
    {
        return mesh.polyRefBaseOf(mesh.tileAt(tile)) | static_cast<uint32_t>(poly);
    }
    std::vector<unsigned char> set;
    dtNavMesh mesh;
    NavStatus status = 0;
};

// The links of one polygon's list, in list order.
inline std::vector<dtMeshLink> LinksOf(const dtMeshTile* tile, int poly)
{
    std::vector<dtMeshLink> links;
    for (uint32_t i = tile->polys[poly].firstLink; i != kNullLink; i = tile->links[i].next)
        links.push_back(tile->links[i]);
    return links;
}

// Every polygon a box query reports, and the batch sizes it came in.
struct CollectQuery : dtQueryCallback
{
    void process(const dtMeshTile*, const dtPolyHandle* refs, dtMeshPoly**, int count) override
    {
        batches.push_back(count);
        refsFound.insert(refsFound.end(), refs, refs + count);
    }
    std::vector<int> batches;
    std::vector<dtPolyHandle> refsFound;
};

// A set of one tile in a square cell of size at the origin.
inline TileSetSpec OneTileSet(float size, int maxPolys, const TileSpec& tile)
{
    TileSetSpec set;
    set.params.tileWidth = set.params.tileHeight = size;
    set.params.maxTiles = 1;
    set.params.maxPolys = maxPolys;
    set.tiles.push_back(tile);
    return set;
}

// A (0..10, 0..10), B (10..20, 0..10), C (10..20, 10..20): a corridor turning at (10, 10).
inline TileSetSpec LShape()
{
    TileSpec tile;
    AddQuad(tile, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f);
    AddQuad(tile, 10.0f, 0.0f, 20.0f, 10.0f, 0.0f);
    AddQuad(tile, 10.0f, 10.0f, 20.0f, 20.0f, 0.0f);
    return OneTileSet(20.0f, 4, tile);
}

// Every area costs 1 and every flag passes.
inline dtQueryFilter PassAllFilter()
{
    dtQueryFilter filter{};
    for (float& cost : filter.areaCost)
        cost = 1.0f;
    filter.includeFlags = 0xFFFFFFFFu;
    return filter;
}

// A loaded fixture with a query of maxNodes over it.
struct QueriedMesh : LoadedMesh
{
    explicit QueriedMesh(const TileSetSpec& spec, int maxNodes = 2048)
        : LoadedMesh(spec), query(dtNavMeshQuery::create(&mesh, maxNodes))
    {
    }
    std::unique_ptr<dtNavMeshQuery> query;
    dtQueryFilter filter = PassAllFilter();
};
