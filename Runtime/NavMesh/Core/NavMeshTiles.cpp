/*
 * Adds tiles to the navigation mesh and removes them again. attachTile checks the caller's data
 * block, takes a slot from the free list, points the slot's sections into the block without
 * copying, then links the tile internally and to its neighbours. detachTile unlinks the tile while
 * the header inside the block can still be read, then returns the slot. A slot's next field serves
 * either the free list or a position bucket, so a slot is in one of them at a time.
 */
#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/NavMesh/Core/Internal/DynamicPool.h"
#include "Runtime/NavMesh/Core/Internal/NavMeshLinker.h"
#include "Runtime/NavMesh/Core/Internal/TileLayout.h"
#include "Runtime/NavMesh/Core/NavMesh.h"

namespace
{
template <typename T> T* sectionAt(unsigned char* data, int64_t offset)
{
    return reinterpret_cast<T*>(data + offset);
}

// Offsets are worked out from the header, so the block must have passed validateTileData first.
// The block is also written to, because its link chain is rebuilt here.
void setSections(dtMeshTile* tile, unsigned char* data)
{
    dtTileHeader* header = reinterpret_cast<dtTileHeader*>(data);
    const TileLayout at = tileLayoutOf(*header);
    tile->header = header;
    tile->verts = sectionAt<float>(data, at.verts);
    tile->polys = sectionAt<dtMeshPoly>(data, at.polys);
    tile->links = sectionAt<dtMeshLink>(data, at.links);
    tile->detailMeshes = sectionAt<dtDetailMesh>(data, at.detailMeshes);
    tile->detailVerts = sectionAt<float>(data, at.detailVerts);
    tile->detailTris = sectionAt<uint16_t>(data, at.detailTris);
    tile->bvTree = header->bvNodeCount > 0 ? sectionAt<dtBoundsNode>(data, at.bvTree) : nullptr;
    tile->offMeshCons = sectionAt<dtConnection>(data, at.offMeshCons);
    const int32_t linkCount = header->maxLinkCount;
    // All links start free, chained in index order: with maxLinkCount 3, 0 leads to 1, 1 to 2 and
    // 2 to kNullLink.
    for (int32_t i = 0; i < linkCount; ++i)
        tile->links[i].next = i + 1 < linkCount ? static_cast<uint32_t>(i + 1) : kNullLink;
    tile->linksFreeList = linkCount > 0 ? 0 : kNullLink;
}

// Takes ownership of polyFirstLink, which must hold at least polyCount entries. The array the
// record held before is released first.
void resetRecord(dtTileDynamicLinks& record, uint32_t* polyFirstLink, int32_t polyCount)
{
    FreeWithLabel(record.polyFirstLink, kMemNavigation);
    record.polyFirstLink = polyFirstLink;
    record.polyCount = polyCount;
    for (int32_t i = 0; i < polyCount; ++i)
        polyFirstLink[i] = kNullLink;
    dynamicpool::rechain(record.links);
    dynamicpool::rechain(record.connections);
    record.firstConnection = -1;
}
} // namespace

// Without lastRef, the head of the free list is handed out with the salt it already has. With
// lastRef, exactly the slot it names is taken, and the call fails when that slot is not on the
// free list.
NavStatus dtNavMesh::takeSlot(dtPolyHandle lastRef, dtMeshTile** outTile)
{
    if (lastRef == 0)
    {
        if (m_nextFree == nullptr)
            return kNavFailure | kNavOutOfMemory;
        *outTile = m_nextFree;
        m_nextFree = m_nextFree->next;
        (*outTile)->next = nullptr;
        return kNavSuccess;
    }
    uint32_t salt, tileIndex, polyIndex;
    decodePolyRef(lastRef, salt, tileIndex, polyIndex);
    if (tileIndex >= static_cast<uint32_t>(m_maxTiles))
        return kNavFailure | kNavOutOfMemory;
    dtMeshTile* wanted = &m_tiles[tileIndex];
    // at points to the link leading to a slot, so unhooking the head and unhooking a middle entry
    // are the same assignment.
    dtMeshTile** at = &m_nextFree;
    while (*at != nullptr && *at != wanted)
        at = &(*at)->next;
    if (*at == nullptr)
        return kNavFailure | kNavOutOfMemory;
    *at = wanted->next;
    wanted->next = nullptr;
    // A salt of 0 would let polygon 0 of slot 0 encode as reference 0.
    wanted->salt = salt != 0 ? salt : 1;
    *outTile = wanted;
    return kNavSuccess;
}

// No failure path frees or keeps data, so the block stays with the caller.
NavStatus dtNavMesh::attachTile(unsigned char* data, int dataSize, int flags, dtPolyHandle lastRef,
                                dtPolyHandle* outRef)
{
    if (m_tiles == nullptr || (reinterpret_cast<uintptr_t>(data) & 3) != 0)
        return kNavFailure | kNavInvalidParam;
    const NavStatus valid = validateTileData(data, dataSize, m_polyBits);
    if (NavStatusFailed(valid))
        return valid;
    const dtTileHeader* header = reinterpret_cast<const dtTileHeader*>(data);
    if (findTileAt(header->x, header->y, header->layer) != nullptr)
        return kNavFailure;
    // Allocated before a slot is taken, so running out of memory here leaves the mesh unchanged.
    // The extra entry keeps the size above zero: 0 polygons still ask for 4 bytes.
    const size_t firstLinkBytes = sizeof(uint32_t) * static_cast<size_t>(header->polyCount + 1);
    uint32_t* polyFirstLink = static_cast<uint32_t*>(
        AllocateWithLabelOptions(firstLinkBytes, kDefaultMemoryAlignment, kMemNavigation,
                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (polyFirstLink == nullptr)
        return kNavFailure | kNavOutOfMemory;
    dtMeshTile* tile = nullptr;
    const NavStatus slot = takeSlot(lastRef, &tile);
    if (NavStatusFailed(slot))
    {
        FreeWithLabel(polyFirstLink, kMemNavigation);
        return slot;
    }
    const uint32_t bucket = hashCell(header->x, header->y);
    tile->next = m_posLookup[bucket];
    m_posLookup[bucket] = tile;
    setSections(tile, data);
    tile->data = data;
    tile->dataSize = dataSize;
    tile->flags = flags;
    resetRecord(m_dynamicLinks[tileIndexOf(tile)], polyFirstLink, header->polyCount);

    NavMeshLinker::connectInternalLinks(*this, tile);
    NavMeshLinker::anchorOffMeshConnections(*this, tile);
    NavMeshLinker::linkToNeighbours(*this, tile);
    if (outRef != nullptr)
        *outRef = tileRefOf(tile);
    // The first tile replaces the old range instead of widening it. A tile at x 5 sets 5 to 5, and
    // a second at x 3 makes it 3 to 5.
    if (m_tileCount++ == 0)
    {
        m_minTileX = m_maxTileX = header->x;
        m_minTileY = m_maxTileY = header->y;
    }
    m_minTileX = header->x < m_minTileX ? header->x : m_minTileX;
    m_maxTileX = header->x > m_maxTileX ? header->x : m_maxTileX;
    m_minTileY = header->y < m_minTileY ? header->y : m_minTileY;
    m_maxTileY = header->y > m_maxTileY ? header->y : m_maxTileY;
    bumpRevision();
    return kNavSuccess;
}

void dtNavMesh::unlinkDynamicLinksFrom(dtMeshTile* tile)
{
    const dtTileHeader* header = tile->header;
    const dtMeshTile* found[kMaxTilesPerCell];
    for (int side = 0; side < 8; ++side)
    {
        const int n = collectNeighbourTiles(header->x, header->y, side, found, kMaxTilesPerCell);
        for (int i = 0; i < n; ++i)
        {
            // Seen from the neighbour, this tile lies on the opposite side, four steps round of
            // eight: side 1 gives 5, and side 6 gives 10 & 7 = 2.
            dtTileDynamicLinks& record = m_dynamicLinks[tileIndexOf(found[i])];
            for (int32_t p = 0; p < record.polyCount; ++p)
                dynamicpool::removeLinks(record, record.polyFirstLink[p], 0, (side + 4) & 7);
        }
    }
    dtTileDynamicLinks& own = m_dynamicLinks[tileIndexOf(tile)];
    FreeWithLabel(own.polyFirstLink, kMemNavigation);
    own.polyFirstLink = nullptr;
    own.polyCount = 0;
    own.firstConnection = -1;
    dynamicpool::rechain(own.links);
    dynamicpool::rechain(own.connections);
}

NavStatus dtNavMesh::detachTile(dtPolyHandle ref, unsigned char** outData, int* outDataSize)
{
    dtMeshTile* tile = const_cast<dtMeshTile*>(tileByRef(ref));
    if (tile == nullptr)
        return kNavFailure | kNavInvalidParam;
    unlinkDynamicLinksFrom(tile);
    const dtTileHeader* header = tile->header;
    dtMeshTile** at = &m_posLookup[hashCell(header->x, header->y)];
    // The loop has no end test: it relies on attachTile having put the tile in this bucket.
    while (*at != tile)
        at = &(*at)->next;
    *at = tile->next;

    NavMeshLinker::unlinkFromNeighbours(*this, tile);

    unsigned char* data = tile->data;
    const int dataSize = tile->dataSize;
    // Without kTileFreeData the block goes back to the caller through outData; with it, outData
    // gets null and outDataSize 0.
    if ((tile->flags & kTileFreeData) != 0)
    {
        FreeWithLabel(data, kMemNavigation);
        data = nullptr;
    }
    if (outData != nullptr)
        *outData = data;
    if (outDataSize != nullptr)
        *outDataSize = data != nullptr ? dataSize : 0;

    // Read before the slot is reset. The changed salt sets new references apart from those to the
    // removed tile. It wraps within m_saltBits and skips 0: with 4 bits, 15 + 1 masks to 0 and
    // becomes 1.
    uint32_t salt = (tile->salt + 1) & ((1u << m_saltBits) - 1);
    *tile = dtMeshTile{};
    tile->salt = salt == 0 ? 1 : salt;
    tile->next = m_nextFree;
    m_nextFree = tile;
    --m_tileCount;
    updateTileRange();
    bumpRevision();
    return kNavSuccess;
}
