/*
 * Sets up and tears down a fixed table of tile slots and turns 32-bit references into tiles and
 * polygons. initGrid fixes how a reference splits into salt, slot and polygon bits, and the
 * encoding and decoding methods depend on those widths. A slot's next field chains it either in
 * the free list or in a hash bucket of the position lookup. A checked reference resolves only
 * while its salt equals the slot's and the slot has a header, so one made under another salt is
 * refused.
 */
#include "Runtime/NavMesh/Core/NavMesh.h"

#include <climits>
#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/NavMesh/Core/Internal/DynamicPool.h"
#include "Runtime/NavMesh/Core/Internal/NavMath.h"

namespace
{
template <typename T> T* allocateArray(int64_t count)
{
    // At least one element is requested, so a null result means out of memory even for a count of
    // 0. The memory is raw and has to be filled before it is read.
    const size_t bytes = sizeof(T) * static_cast<size_t>(count > 0 ? count : 1);
    return static_cast<T*>(AllocateWithLabelOptions(bytes, kDefaultMemoryAlignment, kMemNavigation,
                                                    kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                                                    __LINE__));
}

// Steps in x and y for sides 0 to 7, turning 45 degrees each; opposite sides are 4 apart, as 1 =
// (1, 1) and 5 = (-1, -1).
const int kSideOffsets[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
} // namespace

dtNavMesh::dtNavMesh()
    : m_dynamicLinks(nullptr), m_params{}, m_maxTiles(0), m_tileLookupSize(0), m_tileLookupMask(0),
      m_tileCount(0), m_posLookup(nullptr), m_nextFree(nullptr), m_tiles(nullptr), m_saltBits(0),
      m_tileBits(0), m_polyBits(0), m_revision(1), m_minTileX(0), m_maxTileX(-1), m_minTileY(0),
      m_maxTileY(-1), m_storedEntryOfSlot(nullptr)
{
}

dtNavMesh::~dtNavMesh()
{
    releaseAll();
}

void dtNavMesh::releaseAll()
{
    // This loop has to run before the arrays are freed. After a failed allocation in initGrid
    // m_maxTiles is still 0, so the unfilled records are not read.
    for (int i = 0; i < m_maxTiles; ++i)
    {
        if (m_dynamicLinks != nullptr)
            dynamicpool::releaseRecord(m_dynamicLinks[i]);
        if (m_tiles != nullptr && (m_tiles[i].flags & kTileFreeData) != 0)
            FreeWithLabel(m_tiles[i].data, kMemNavigation);
    }
    FreeWithLabel(m_dynamicLinks, kMemNavigation);
    FreeWithLabel(m_posLookup, kMemNavigation);
    FreeWithLabel(m_tiles, kMemNavigation);
    FreeWithLabel(m_storedEntryOfSlot, kMemNavigation);
    const uint32_t revision = m_revision;
    m_dynamicLinks = nullptr;
    m_posLookup = nullptr;
    m_tiles = nullptr;
    m_storedEntryOfSlot = nullptr;
    m_nextFree = nullptr;
    m_maxTiles = m_tileLookupSize = m_tileCount = 0;
    m_tileLookupMask = 0;
    m_saltBits = m_tileBits = m_polyBits = 0;
    m_minTileX = m_minTileY = 0;
    m_maxTileX = m_maxTileY = -1;
    m_revision = revision;
}

NavStatus dtNavMesh::initGrid(const dtMeshParams& params, int maxTiles)
{
    if (m_tiles != nullptr || maxTiles < 0)
        return kNavFailure | kNavInvalidParam;
    const int tileBits = dtReferenceBits(params.maxTiles);
    const int polyBits = dtReferenceBits(params.maxPolys);
    // The salt gets the bits that slot and polygon leave, capped at 31 because decodePolyRef
    // shifts 1u by this width and a shift by 32 is undefined. Fields of 10 and 10 bits leave 12;
    // 12 and 11 leave 9, which is refused below.
    const int saltBits = 32 - tileBits - polyBits < 31 ? 32 - tileBits - polyBits : 31;
    if (saltBits < 10)
        return kNavFailure | kNavInvalidParam;

    // A power of two lets hashCell mask instead of divide: 100 tiles ask for 25 buckets, which
    // becomes 32 with mask 31.
    int lookupSize = 1;
    while (lookupSize < maxTiles / 4)
        lookupSize <<= 1;
    m_tiles = allocateArray<dtMeshTile>(maxTiles);
    m_posLookup = allocateArray<dtMeshTile*>(lookupSize);
    m_dynamicLinks = allocateArray<dtTileDynamicLinks>(maxTiles);
    if (m_tiles == nullptr || m_posLookup == nullptr || m_dynamicLinks == nullptr)
    {
        releaseAll();
        return kNavFailure | kNavOutOfMemory;
    }
    m_params = params;
    m_maxTiles = maxTiles;
    m_tileLookupSize = lookupSize;
    m_tileLookupMask = static_cast<uint32_t>(lookupSize - 1);
    m_tileBits = tileBits;
    m_polyBits = polyBits;
    m_saltBits = saltBits;
    std::memset(m_posLookup, 0, sizeof(dtMeshTile*) * static_cast<size_t>(lookupSize));
    m_nextFree = nullptr;
    // Filled backwards so that slot 0 heads the free list. Salts start at 1, which keeps the
    // reference to polygon 0 of slot 0 from being 0, the null reference.
    for (int i = maxTiles - 1; i >= 0; --i)
    {
        m_dynamicLinks[i] = dtTileDynamicLinks{};
        m_tiles[i] = dtMeshTile{};
        m_tiles[i].salt = 1;
        m_tiles[i].next = m_nextFree;
        m_nextFree = &m_tiles[i];
    }
    return kNavSuccess;
}

void dtNavMesh::bumpRevision()
{
    m_revision = dtNextRevision(m_revision);
}

uint32_t dtNavMesh::hashCell(int x, int y) const
{
    // Unsigned arithmetic makes negative cells wrap in a defined way. Different cells may share a
    // bucket, so lookups compare x and y again.
    const uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u + static_cast<uint32_t>(y) * 0xD8163841u;
    return h & m_tileLookupMask;
}

void dtNavMesh::updateTileRange()
{
    // With no tile attached these extremes stay, leaving min above max, which the box query treats
    // as an empty range.
    m_minTileX = m_minTileY = INT_MAX;
    m_maxTileX = m_maxTileY = INT_MIN;
    for (int i = 0; i < m_maxTiles; ++i)
    {
        const dtTileHeader* header = m_tiles[i].header;
        if (header == nullptr)
            continue;
        m_minTileX = header->x < m_minTileX ? header->x : m_minTileX;
        m_maxTileX = header->x > m_maxTileX ? header->x : m_maxTileX;
        m_minTileY = header->y < m_minTileY ? header->y : m_minTileY;
        m_maxTileY = header->y > m_maxTileY ? header->y : m_maxTileY;
    }
}

dtPolyHandle dtNavMesh::encodePolyRef(uint32_t salt, uint32_t tileIndex, uint32_t polyIndex) const
{
    // The fields are not masked, so each must fit its width. With 10 tile bits and 10 polygon
    // bits, salt 3, slot 5 and polygon 7 give 3145728 + 5120 + 7 = 3150855.
    return (salt << (m_tileBits + m_polyBits)) | (tileIndex << m_polyBits) | polyIndex;
}

void dtNavMesh::decodePolyRef(dtPolyHandle ref, uint32_t& salt, uint32_t& tileIndex,
                              uint32_t& polyIndex) const
{
    const uint32_t saltMask = (1u << m_saltBits) - 1;
    const uint32_t tileMask = (1u << m_tileBits) - 1;
    const uint32_t polyMask = (1u << m_polyBits) - 1;
    salt = (ref >> (m_polyBits + m_tileBits)) & saltMask;
    tileIndex = (ref >> m_polyBits) & tileMask;
    polyIndex = ref & polyMask;
}

dtPolyHandle dtNavMesh::tileRefOf(const dtMeshTile* tile) const
{
    if (tile == nullptr)
        return 0;
    // The polygon field is 0, so a polygon's reference is this value ORed with its index.
    return encodePolyRef(tile->salt, static_cast<uint32_t>(tileIndexOf(tile)), 0);
}

const dtMeshTile* dtNavMesh::tileByRef(dtPolyHandle ref) const
{
    if (ref == 0 || m_tiles == nullptr)
        return nullptr;
    uint32_t salt, tileIndex, polyIndex;
    decodePolyRef(ref, salt, tileIndex, polyIndex);
    if (tileIndex >= static_cast<uint32_t>(m_maxTiles) || m_tiles[tileIndex].salt != salt ||
        m_tiles[tileIndex].header == nullptr)
        return nullptr;
    return &m_tiles[tileIndex];
}

const dtMeshTile* dtNavMesh::findTileAt(int x, int y, int layer) const
{
    if (m_posLookup == nullptr)
        return nullptr;
    for (const dtMeshTile* tile = m_posLookup[hashCell(x, y)]; tile != nullptr; tile = tile->next)
    {
        const dtTileHeader* h = tile->header;
        if (h != nullptr && h->x == x && h->y == y && h->layer == layer)
            return tile;
    }
    return nullptr;
}

int dtNavMesh::collectTilesAt(int x, int y, const dtMeshTile** out, int max) const
{
    if (m_posLookup == nullptr)
        return 0;
    int n = 0;
    // The walk stops without notice once max tiles are found.
    for (const dtMeshTile* tile = m_posLookup[hashCell(x, y)]; tile != nullptr && n < max; tile = tile->next)
    {
        const dtTileHeader* h = tile->header;
        if (h != nullptr && h->x == x && h->y == y)
            out[n++] = tile;
    }
    return n;
}

int dtNavMesh::collectNeighbourTiles(int x, int y, int side, const dtMeshTile** out, int max) const
{
    const int* offset = kSideOffsets[side & 7];
    return collectTilesAt(navmath::wrapAdd(x, offset[0]), navmath::wrapAdd(y, offset[1]), out, max);
}

NavStatus dtNavMesh::resolvePolyRef(dtPolyHandle ref, const dtMeshTile** outTile,
                                    const dtMeshPoly** outPoly) const
{
    if (ref == 0)
        return kNavFailure;
    uint32_t salt, tileIndex, polyIndex;
    decodePolyRef(ref, salt, tileIndex, polyIndex);
    if (m_tiles == nullptr || tileIndex >= static_cast<uint32_t>(m_maxTiles))
        return kNavFailure | kNavInvalidParam;
    const dtMeshTile* tile = &m_tiles[tileIndex];
    if (tile->salt != salt || tile->header == nullptr ||
        polyIndex >= static_cast<uint32_t>(tile->header->polyCount))
        return kNavFailure | kNavInvalidParam;
    *outTile = tile;
    *outPoly = &tile->polys[polyIndex];
    return kNavSuccess;
}

NavStatus dtNavMesh::resolvePolyRef(dtPolyHandle ref, dtMeshTile** outTile, dtMeshPoly** outPoly)
{
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    // On failure the const overload leaves both locals null, so unlike it this one overwrites the
    // caller's outputs with null.
    const NavStatus status = static_cast<const dtNavMesh*>(this)->resolvePolyRef(ref, &tile, &poly);
    *outTile = const_cast<dtMeshTile*>(tile);
    *outPoly = const_cast<dtMeshPoly*>(poly);
    return status;
}

void dtNavMesh::resolvePolyRefUnchecked(dtPolyHandle ref, const dtMeshTile** outTile,
                                        const dtMeshPoly** outPoly) const
{
    uint32_t salt, tileIndex, polyIndex;
    // The reference must belong to a tile that is still attached, since salt, range and header go
    // untested here.
    decodePolyRef(ref, salt, tileIndex, polyIndex);
    *outTile = &m_tiles[tileIndex];
    *outPoly = &m_tiles[tileIndex].polys[polyIndex];
}

bool dtNavMesh::isPolyRefValid(dtPolyHandle ref) const
{
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    return !NavStatusFailed(resolvePolyRef(ref, &tile, &poly));
}
