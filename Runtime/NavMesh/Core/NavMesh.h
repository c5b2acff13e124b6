#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/NavMesh/Core/NavMeshTypes.h"
#include "Runtime/NavMesh/Core/NavStatus.h"

// One slot of the tile table. The section pointers point into data; flags bit 0 says the
// mesh owns data and frees it on detach.
struct dtMeshTile
{
    uint32_t salt;
    uint32_t linksFreeList;
    dtTileHeader* header;
    dtMeshPoly* polys;
    float* verts;
    dtMeshLink* links;
    dtDetailMesh* detailMeshes;
    float* detailVerts;
    uint16_t* detailTris;
    dtBoundsNode* bvTree;
    dtConnection* offMeshCons;
    unsigned char* data;
    int32_t dataSize;
    int32_t flags;
    dtMeshTile* next;
};

constexpr int32_t kTileFreeData = 1;

// A connection added at run time; it lives in its start tile's connection pool.
struct dtDynamicConnection
{
    dtConnection con;
    uint32_t firstLink;
    float snappedStart[3];
    float snappedEnd[3];
    uint16_t linkKind;
    uint32_t flags;
    uint8_t area;
    int32_t next;
};

// A pool of records chained through their next field; grows to 4 entries, then doubles.
template <typename T> struct dtDynamicPool
{
    int32_t freeHead = -1;
    int32_t capacity = 0;
    T* entries = nullptr;
};

// The run-time links and connections of one tile slot, beside the tile's own data so that
// a detach drops them with it.
struct dtTileDynamicLinks
{
    int32_t polyCount = 0;
    uint32_t* polyFirstLink = nullptr;
    dtDynamicPool<dtMeshLink> links;
    dtDynamicPool<dtDynamicConnection> connections;
    int32_t firstConnection = -1;
};

// Receives the polygons a box query finds, in batches of at most kQueryBatchSize.
class dtQueryCallback
{
public:
    virtual ~dtQueryCallback() = default;
    virtual void process(const dtMeshTile* tile, const dtPolyHandle* refs, dtMeshPoly** polys, int count) = 0;
};

constexpr int kQueryBatchSize = 32;

// The revision after a change: it never takes the value 0, which users keep for "none seen".
inline uint32_t dtNextRevision(uint32_t revision)
{
    return revision == 0xFFFFFFFFu ? 1u : revision + 1;
}
constexpr int kMaxTilesPerCell = 32;

// The run-time navigation mesh: a grid of tiles of convex polygons, linked inside tiles and
// across borders, addressed by 32-bit references. Main thread only.
class dtNavMesh
{
public:
    dtNavMesh();
    ~dtNavMesh();
    dtNavMesh(const dtNavMesh&) = delete;
    dtNavMesh& operator=(const dtNavMesh&) = delete;

    NavStatus initGrid(const dtMeshParams& params, int maxTiles);
    NavStatus initWithTileSet(const unsigned char* blob, size_t blobSize);
    NavStatus restoreTileFromSet(const unsigned char* blob, size_t blobSize, int tileIndex);

    NavStatus attachTile(unsigned char* data, int dataSize, int flags, dtPolyHandle lastRef,
                         dtPolyHandle* outRef);
    NavStatus detachTile(dtPolyHandle ref, unsigned char** outData, int* outDataSize);

    // Tiles and references.
    int maxTiles() const { return m_maxTiles; }
    int tileCount() const { return m_tileCount; }
    const dtMeshParams& params() const { return m_params; }
    int saltBits() const { return m_saltBits; }
    int tileBits() const { return m_tileBits; }
    int polyBits() const { return m_polyBits; }
    int tileLookupSize() const { return m_tileLookupSize; }
    uint32_t revision() const { return m_revision; }

    const dtMeshTile* tileAt(int index) const { return &m_tiles[index]; }
    dtMeshTile* tileAt(int index) { return &m_tiles[index]; }
    dtPolyHandle tileRefOf(const dtMeshTile* tile) const;
    dtPolyHandle polyRefBaseOf(const dtMeshTile* tile) const { return tileRefOf(tile); }
    const dtMeshTile* findTileAt(int x, int y, int layer) const;
    int collectTilesAt(int x, int y, const dtMeshTile** out, int max) const;
    int collectNeighbourTiles(int x, int y, int side, const dtMeshTile** out, int max) const;
    const dtMeshTile* tileByRef(dtPolyHandle ref) const;

    dtPolyHandle encodePolyRef(uint32_t salt, uint32_t tileIndex, uint32_t polyIndex) const;
    void decodePolyRef(dtPolyHandle ref, uint32_t& salt, uint32_t& tileIndex, uint32_t& polyIndex) const;
    NavStatus resolvePolyRef(dtPolyHandle ref, const dtMeshTile** outTile, const dtMeshPoly** outPoly) const;
    NavStatus resolvePolyRef(dtPolyHandle ref, dtMeshTile** outTile, dtMeshPoly** outPoly);
    void resolvePolyRefUnchecked(dtPolyHandle ref, const dtMeshTile** outTile,
                                 const dtMeshPoly** outPoly) const;
    bool isPolyRefValid(dtPolyHandle ref) const;

    // Box queries.
    NavStatus queryPolygonsInBox(const float* center, const float* halfExtents,
                                 dtQueryCallback& callback) const;
    NavStatus queryTilePolygons(const dtMeshTile* tile, const float* center, const float* halfExtents,
                                dtQueryCallback& callback) const;
    dtPolyHandle findNearestPolyInTile(const dtMeshTile* tile, const float* center, const float* halfExtents,
                                       float* nearest) const;
    void closestPointInTilePoly(const dtMeshTile* tile, const dtMeshPoly* poly, const float* pos,
                                float* out) const;

    // Static off-mesh connections.
    bool offMeshConnectionByRef(dtPolyHandle ref, const dtConnection** outCon,
                                const dtMeshPoly** outPoly) const;
    bool offMeshConnectionByRef(dtPolyHandle ref, dtConnection** outCon, dtMeshPoly** outPoly);
    dtPolyHandle staticConnectionRef(int tileIndex, int k) const;
    int connectionIndex(dtPolyHandle ref) const;
    NavStatus offMeshConnectionEndPoints(dtPolyHandle prevRef, dtPolyHandle ref, float* outStart,
                                         float* outEnd) const;
    NavStatus setConnectionUserId(dtPolyHandle ref, uint32_t id);
    NavStatus setConnectionActive(dtPolyHandle ref, int active);
    NavStatus setConnectionCostOverride(dtPolyHandle ref, float cost);
    NavStatus connectionUserId(dtPolyHandle ref, uint32_t* outId) const;
    bool connectionInfo(dtPolyHandle ref, uint32_t* outUserId, uint16_t* outLinkKind, bool* outActive) const;

    // Dynamic off-mesh connections.
    dtPolyHandle addDynamicConnection(const float* start, const float* end, uint32_t userId,
                                      bool bidirectional, int area);
    void removeDynamicConnection(dtPolyHandle ref);
    const dtDynamicConnection* dynamicConnectionByRef(dtPolyHandle ref) const;
    dtDynamicConnection* dynamicConnectionByRef(dtPolyHandle ref);
    bool isDynamicConnectionReachableFrom(dtPolyHandle fromRef, dtPolyHandle conRef) const;
    void resetDynamicLinks();
    uint32_t firstDynamicLink(const dtMeshTile* tile, dtPolyHandle ref) const;
    uint32_t nextDynamicLink(const dtMeshTile* tile, uint32_t link) const;
    const dtMeshLink& dynamicLink(const dtMeshTile* tile, uint32_t link) const;

private:
    friend struct NavMeshLinker;

    int tileIndexOf(const dtMeshTile* tile) const { return static_cast<int>(tile - m_tiles); }
    uint32_t hashCell(int x, int y) const;
    void releaseAll();
    void bumpRevision();
    void updateTileRange();
    void unlinkDynamicLinksFrom(dtMeshTile* tile);
    NavStatus takeSlot(dtPolyHandle lastRef, dtMeshTile** outTile);
    bool findStoredEntry(const unsigned char* blob, size_t blobSize, int entry, dtPolyHandle* ref,
                         const unsigned char** data, int* dataSize) const;
    void classifyEnd(const dtMeshTile* startTile, const float* end, uint8_t* side,
                     const dtMeshTile** endTile) const;

    dtTileDynamicLinks* m_dynamicLinks;
    dtMeshParams m_params;
    int m_maxTiles;
    int m_tileLookupSize;
    uint32_t m_tileLookupMask;
    int m_tileCount;
    dtMeshTile** m_posLookup;
    dtMeshTile* m_nextFree;
    dtMeshTile* m_tiles;
    int m_saltBits;
    int m_tileBits;
    int m_polyBits;
    uint32_t m_revision;
    // Grid cells spanned by the attached tiles; box queries clamp their cell range to them.
    int m_minTileX, m_maxTileX, m_minTileY, m_maxTileY;
    // Slot -> index of the stored entry whose reference names it, from the loaded set.
    int* m_storedEntryOfSlot;
};
