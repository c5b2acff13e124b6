/*
 * Builds the small tile sets that tests load, plus the larger grids and random points. AddQuad is
 * the base of them: it appends one polygon to a tile and reuses vertices at equal positions, which
 * lets neighbouring quads share edges. GridTile lays such quads over one grid cell, and GridSet
 * repeats it over a square of cells. The named fixtures either reuse GridTile or place quads by
 * hand; all of them return plain specs, which become bytes only when passed to BuildTileSet.
 */
#include "Runtime/NavMesh/Testing/TileSetBuilder.h"

#include <random>

namespace
{
// Fields not set here stay zero, so the grid starts at the world origin unless the caller moves
// it, as HalfEdge does.
dtMeshParams paramsOf(float tileSize, int maxTiles, int maxPolys)
{
    dtMeshParams params{};
    params.tileWidth = tileSize;
    params.tileHeight = tileSize;
    params.maxTiles = maxTiles;
    params.maxPolys = maxPolys;
    return params;
}

} // namespace

void AddQuad(TileSpec& tile, float x0, float z0, float x1, float z1, float y, uint8_t area)
{
    // Positions are compared exactly, without tolerance: corners that differ by a rounding error
    // become two vertices, and the quads then share no edge. Indices are 16 bits wide, which
    // bounds the vertices of one tile.
    auto vertex = [&](float x, float z)
    {
        for (size_t i = 0; i < tile.verts.size(); ++i)
            if (tile.verts[i][0] == x && tile.verts[i][1] == y && tile.verts[i][2] == z)
                return static_cast<uint16_t>(i);
        tile.verts.push_back({x, y, z});
        return static_cast<uint16_t>(tile.verts.size() - 1);
    };
    TileSpec::Poly poly;
    poly.verts = {vertex(x0, z0), vertex(x0, z1), vertex(x1, z1), vertex(x1, z0)};
    poly.area = area;
    // The shift needs an area below 32.
    poly.flags = 1u << area;
    tile.polys.push_back(poly);
}

TileSpec GridTile(const dtMeshParams& params, int x, int y, int n, bool bvTree)
{
    TileSpec tile;
    tile.x = x;
    tile.y = y;
    tile.bvTree = bvTree;
    // The square size comes from the tile's width alone, so the squares fill the cell only if
    // width and height are equal.
    const float size = params.tileWidth / static_cast<float>(n);
    const float ox = params.origin[0] + x * params.tileWidth, oz = params.origin[2] + y * params.tileHeight;
    // A square's far corner and its neighbour's near corner come from the same expression, so they
    // match exactly: n = 2 gives 4 quads over 9 vertices, not 16.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            AddQuad(tile, ox + i * size, oz + j * size, ox + (i + 1) * size, oz + (j + 1) * size,
                    params.origin[1]);
    return tile;
}

TileSetSpec GridSet(int tiles, int n, bool bvTree)
{
    TileSetSpec set{paramsOf(10.0f, tiles * tiles, n * n), {}};
    for (int y = 0; y < tiles; ++y)
        for (int x = 0; x < tiles; ++x)
            set.tiles.push_back(GridTile(set.params, x, y, n, bvTree));
    return set;
}

std::vector<std::array<float, 3>> RandomGridPoints(int count, float extent, uint32_t seed)
{
    // A fixed integer generator and mapping (no library distribution), so that every program
    // agrees.
    std::mt19937 random(seed);
    std::vector<std::array<float, 3>> points;
    for (int i = 0; i < count; ++i)
    {
        // x is drawn before z in its own statement; swapping the two would change every point for
        // a given seed.
        const float x = static_cast<float>(random() % 1000000u) / 1000000.0f * extent;
        const float z = static_cast<float>(random() % 1000000u) / 1000000.0f * extent;
        points.push_back({x, 0.0f, z});
    }
    return points;
}

TileSetSpec Quad1()
{
    TileSetSpec set{paramsOf(10.0f, 1, 4), {}};
    set.tiles.push_back(GridTile(set.params, 0, 0, 1, false));
    return set;
}

TileSetSpec Strip3()
{
    TileSetSpec set{paramsOf(30.0f, 1, 4), {}};
    TileSpec tile;
    for (int i = 0; i < 3; ++i)
        AddQuad(tile, i * 10.0f, 0.0f, (i + 1) * 10.0f, 10.0f, 0.0f, i == 1 ? 2 : 0);
    set.tiles.push_back(tile);
    return set;
}

TileSetSpec Grid2x2()
{
    TileSetSpec set{paramsOf(10.0f, 4, 16), {}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            set.tiles.push_back(GridTile(set.params, x, y, 2, false));
    return set;
}

// Tile (1, 0) covers one half of the shared border at x = 0 only (z 0..5, or 5..10 for the
// upper half); its border edge lies gap beyond it.
TileSetSpec HalfEdge(float gap, bool upperHalf)
{
    TileSetSpec set{paramsOf(10.0f, 2, 4), {}};
    // Moves cell (0, 0) to x -10..0 and cell (1, 0) to 0..10, which puts the shared border at x =
    // 0.
    set.params.origin[0] = -10.0f;
    TileSpec left;
    AddQuad(left, -10.0f, 0.0f, 0.0f, 10.0f, 0.0f);
    TileSpec right;
    right.x = 1;
    AddQuad(right, gap, upperHalf ? 5.0f : 0.0f, 10.0f, upperHalf ? 10.0f : 5.0f, 0.0f);
    set.tiles = {left, right};
    return set;
}

TileSetSpec Bridge()
{
    TileSetSpec set{paramsOf(10.0f, 1, 4), {}};
    TileSpec tile;
    tile.heightMesh = true;
    AddQuad(tile, 0.0f, 0.0f, 10.0f, 10.0f, 2.0f);
    set.tiles.push_back(tile);
    return set;
}

// Two islands of one tile joined by one static connection from the left to the right one.
TileSetSpec Link(bool bidirectional)
{
    TileSetSpec set{paramsOf(30.0f, 1, 8), {}};
    TileSpec tile;
    AddQuad(tile, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f);
    AddQuad(tile, 20.0f, 0.0f, 30.0f, 10.0f, 0.0f);
    TileSpec::Connection con;
    // Each end lies one unit inside its island, on either side of the empty stretch from x = 10 to
    // 20.
    con.start = {9.0f, 0.0f, 5.0f};
    con.end = {21.0f, 0.0f, 5.0f};
    con.bidirectional = bidirectional;
    con.area = 3;
    con.userId = 77;
    con.linkKind = 0x1234;
    tile.connections.push_back(con);
    set.tiles.push_back(tile);
    return set;
}
