#pragma once

#include <cstddef>
#include <cstdint>

// The stored records of a navigation tile set and of one tile's data. Both are byte
// formats kept inside the navigation mesh asset: the layouts below are the file's, pinned
// by the asserts, and hold no pointers.

using dtPolyHandle = uint32_t;

constexpr uint32_t kTileSetMagic = 0x4D534554u; // "TESM" in file order
constexpr int32_t kTileSetVersion = 1;
constexpr uint32_t kTileMagic = 0x444E4156u; // "VAND" in file order
constexpr int32_t kTileVersion = 13;

constexpr int kMaxPolyVerts = 6;
// Polygon areas index the filters' cost tables; areas from 32 on pass no filter.
constexpr int kAreaCount = 32;
// neis value of an edge on the tile border; the low byte holds the side it faces.
constexpr uint16_t kExternalEdge = 0x8000;
constexpr uint32_t kNullLink = 0xFFFFFFFFu;
constexpr uint8_t kInsideTile = 0xFF;

enum dtPolyType : uint8_t
{
    kPolyTypeGround = 0,
    kPolyTypeOffMeshConnection = 1,
};

// Tile header flag: heights come from the height mesh, not from detail triangles.
constexpr uint8_t kTileHeightMesh = 1;
// Connection flag: it may be traversed from its end to its start too.
constexpr uint8_t kConnectionBidirectional = 1;

struct dtMeshParams
{
    float origin[3];
    float tileWidth;
    float tileHeight;
    int32_t maxTiles;
    int32_t maxPolys;
};

struct dtTileSetHeader
{
    uint32_t magic;
    int32_t version;
    int32_t tileCount;
    dtMeshParams params;
};

struct dtTileHeader
{
    uint32_t magic;
    int32_t version;
    int32_t x;
    int32_t y;
    int32_t layer;
    int32_t reserved;
    int32_t polyCount;
    int32_t vertCount;
    int32_t maxLinkCount;
    int32_t detailMeshCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t bvNodeCount;
    int32_t offMeshConCount;
    int32_t offMeshBase;
    uint8_t flags;
    uint8_t padding[3];
    float walkableHeight;
    float walkableRadius;
    float walkableClimb;
    float bmin[3];
    float bmax[3];
    float bvQuantFactor;
};

struct dtMeshPoly
{
    uint32_t firstLink;
    uint16_t verts[kMaxPolyVerts];
    uint16_t neis[kMaxPolyVerts];
    uint32_t flags;
    uint8_t vertCount;
    uint8_t areaAndType;
    uint8_t padding[2];

    uint8_t area() const { return areaAndType & 0x3F; }
    uint8_t type() const { return areaAndType >> 6; }
};

struct dtMeshLink
{
    dtPolyHandle ref;
    uint32_t next;
    uint8_t edge;
    uint8_t side;
    uint8_t bmin;
    uint8_t bmax;
};

struct dtDetailMesh
{
    uint32_t vertBase;
    uint32_t triBase;
    uint16_t vertCount;
    uint16_t triCount;
};

struct dtBoundsNode
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    int32_t i;
};

struct dtConnection
{
    float pos[6];
    float rad;
    float costOverride;
    uint16_t poly;
    uint8_t flags;
    uint8_t side;
    uint32_t userId;
};

// Bits of a reference field that holds values below the next power of two at or above
// value (0 for 1 and below): the tile and polygon widths of the stored parameters.
inline int dtReferenceBits(int64_t value)
{
    int bits = 0;
    while ((int64_t{1} << bits) < value && bits < 40)
        ++bits;
    return bits;
}

// A detail triangle: three vertex indices and one unread word.
constexpr int kDetailTriWords = 4;

static_assert(sizeof(dtMeshParams) == 28);
static_assert(sizeof(dtTileSetHeader) == 40);
static_assert(sizeof(dtTileHeader) == 104);
static_assert(offsetof(dtTileHeader, offMeshBase) == 56);
static_assert(offsetof(dtTileHeader, flags) == 60);
static_assert(offsetof(dtTileHeader, walkableHeight) == 64);
static_assert(offsetof(dtTileHeader, walkableRadius) == 68);
static_assert(offsetof(dtTileHeader, walkableClimb) == 72);
static_assert(offsetof(dtTileHeader, bmin) == 76);
static_assert(offsetof(dtTileHeader, bmax) == 88);
static_assert(offsetof(dtTileHeader, bvQuantFactor) == 100);
static_assert(sizeof(dtMeshPoly) == 36);
static_assert(offsetof(dtMeshPoly, neis) == 16);
static_assert(offsetof(dtMeshPoly, flags) == 28);
static_assert(offsetof(dtMeshPoly, vertCount) == 32);
static_assert(offsetof(dtMeshPoly, areaAndType) == 33);
static_assert(sizeof(dtMeshLink) == 12);
static_assert(sizeof(dtDetailMesh) == 12);
static_assert(sizeof(dtBoundsNode) == 16);
static_assert(sizeof(dtConnection) == 40);
static_assert(offsetof(dtConnection, costOverride) == 28);
static_assert(offsetof(dtConnection, poly) == 32);
static_assert(offsetof(dtConnection, side) == 35);
static_assert(offsetof(dtConnection, userId) == 36);
