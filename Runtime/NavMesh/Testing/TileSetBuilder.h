#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Runtime/NavMesh/Core/NavMeshTypes.h"

// Writes navigation tile sets and tile data from convex polygons, for tests and
// benchmarks. Neighbours inside a tile come from shared edges; edges on the tile's cell
// border (within borderTolerance) face the side they lie on.
struct TileSpec
{
    struct Poly
    {
        std::vector<uint16_t> verts;
        uint8_t area = 0;
        uint32_t flags = 1;
    };
    struct Connection
    {
        std::array<float, 3> start;
        std::array<float, 3> end;
        float rad = 0.5f;
        bool bidirectional = true;
        uint8_t area = 0;
        uint32_t userId = 0;
        uint16_t linkKind = 0;
        // 0..7 or 0xFF; -1 classifies the end against the tile's cell.
        int side = -1;
    };

    int x = 0, y = 0, layer = 0;
    bool heightMesh = false;
    // Fan triangles of each ground polygon as its detail mesh (a height-mesh tile's height mesh).
    bool detailTriangles = true;
    bool bvTree = false;
    float walkableHeight = 2.0f, walkableRadius = 0.5f, walkableClimb = 0.5f;
    float borderTolerance = 0.05f;
    // -1: room for every link the tile can make.
    int maxLinkCount = -1;
    // 0: the reference of slot = position in the set, salt 1.
    dtPolyHandle storedRef = 0;
    std::vector<std::array<float, 3>> verts;
    std::vector<Poly> polys;
    std::vector<Connection> connections;
};

struct TileSetSpec
{
    dtMeshParams params{};
    std::vector<TileSpec> tiles;
};

std::vector<unsigned char> BuildTileData(const dtMeshParams& params, const TileSpec& tile);
std::vector<unsigned char> BuildTileSet(const TileSetSpec& set);
// The reference a tile in slot index of a mesh made with params has while its salt is salt.
dtPolyHandle TileRefFor(const dtMeshParams& params, uint32_t salt, uint32_t index);

// Appends an axis-aligned quad at height y (vertices shared by position), wound like every
// other quad of the kit: (x0, z0), (x0, z1), (x1, z1), (x1, z0). Its flags are 1 << area.
void AddQuad(TileSpec& tile, float x0, float z0, float x1, float z1, float y, uint8_t area = 0);

// A tile of n x n square polygons of cellSize, covering its grid cell from the corner.
TileSpec GridTile(const dtMeshParams& params, int x, int y, int n, bool bvTree);
// A set of tiles x tiles cells of 10 units, each a GridTile of n x n squares (at 32 and 8,
// the benchmarks' set of 65,536 polygons).
TileSetSpec GridSet(int tiles, int n, bool bvTree);

// count points spread evenly at random over the square [0, extent) in x/z at height 0, the
// same for the same seed in every program (the benchmarks' start and end points).
std::vector<std::array<float, 3>> RandomGridPoints(int count, float extent, uint32_t seed);

// The shared fixtures.
TileSetSpec Quad1();
TileSetSpec Strip3();
TileSetSpec Grid2x2();
TileSetSpec HalfEdge(float gap, bool upperHalf);
TileSetSpec Bridge();
TileSetSpec Link(bool bidirectional);
