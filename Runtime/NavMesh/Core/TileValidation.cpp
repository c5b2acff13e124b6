/*
 * Decides whether a block of bytes can be used as a navigation tile, by checking its header,
 * counts, size and the indices stored in its records. The order carries the checks: non-negative
 * counts make the computed layout meaningful, the layout's end is compared with the data size, and
 * only then are records read at the layout's offsets. Each record check relies on those before it
 * and the first failure ends the validation.
 */
#include <cstring>

#include "Runtime/NavMesh/Core/Internal/TileLayout.h"

namespace
{
constexpr NavStatus kInvalid = kNavFailure | kNavInvalidParam;

// Copies the record out instead of casting the pointer, so the data needs no particular alignment.
// There is no range check here; the caller must have compared the layout with the data size.
template <typename T> T recordAt(const unsigned char* data, int64_t offset, int64_t index)
{
    T record;
    std::memcpy(&record, data + offset + index * static_cast<int64_t>(sizeof(T)), sizeof(T));
    return record;
}

bool countsValid(const dtTileHeader& h, int polyBits)
{
    const int32_t counts[] = {h.polyCount,       h.vertCount,       h.maxLinkCount,
                              h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                              h.bvNodeCount,     h.offMeshConCount, h.offMeshBase};
    for (int32_t count : counts)
        if (count < 0)
            return false;
    // Vertex indices are 16 bits wide, hence the cap on vertCount below. The sums are done in 64
    // bits, so large counts cannot wrap around and pass.
    if (h.polyCount > 0x7FFF || static_cast<int64_t>(h.polyCount) > (int64_t{1} << polyBits))
        return false;
    return static_cast<int64_t>(h.offMeshBase) + h.offMeshConCount <= h.polyCount && h.vertCount <= 0xFFFF;
}

bool polyValid(const dtTileHeader& h, const dtMeshPoly& poly)
{
    if (poly.vertCount > kMaxPolyVerts || poly.type() > kPolyTypeOffMeshConnection)
        return false;
    if (poly.type() == kPolyTypeOffMeshConnection && poly.vertCount < 2)
        return false;
    for (int j = 0; j < poly.vertCount; ++j)
    {
        if (poly.verts[j] >= h.vertCount)
            return false;
        // An external edge keeps a side from 0 to 7 in its low 15 bits. Otherwise the bound is
        // inclusive: with 10 polygons, 0 to 10 pass.
        const uint16_t nei = poly.neis[j];
        if ((nei & kExternalEdge) != 0 ? (nei & 0x7FFF) > 7 : nei > h.polyCount)
            return false;
    }
    return true;
}

bool detailValid(const dtTileHeader& h, const unsigned char* data, const TileLayout& at, int index,
                 const dtMeshPoly& poly)
{
    const auto mesh = recordAt<dtDetailMesh>(data, at.detailMeshes, index);
    if (int64_t{mesh.vertBase} + mesh.vertCount > h.detailVertCount ||
        int64_t{mesh.triBase} + mesh.triCount > h.detailTriCount)
        return false;
    for (int t = 0; t < mesh.triCount; ++t)
    {
        uint16_t tri[kDetailTriWords];
        std::memcpy(tri, data + at.detailTris + (int64_t{mesh.triBase} + t) * 8, sizeof(tri));
        // An index below poly.vertCount means a corner of the polygon, a higher one a detail
        // vertex. With 6 corners and vertBase 10, index 8 is detail vertex 10 + 8 - 6 = 12.
        for (int k = 0; k < 3; ++k)
            if (tri[k] >= poly.vertCount &&
                int64_t{mesh.vertBase} + tri[k] - poly.vertCount >= h.detailVertCount)
                return false;
    }
    return true;
}

bool treeValid(const dtTileHeader& h, const unsigned char* data, const TileLayout& at)
{
    for (int n = 0; n < h.bvNodeCount; ++n)
    {
        const int32_t i = recordAt<dtBoundsNode>(data, at.bvTree, n).i;
        // A value from 0 up is a polygon index. A negative one is a jump forward by its magnitude
        // and may land one past the last node: node 3 with -4 leads to 7, allowed with 7 nodes.
        // INT32_MIN is refused because its magnitude does not fit 32 bits.
        if (i >= 0 ? i >= h.polyCount : (i == INT32_MIN || int64_t{n} - i > h.bvNodeCount))
            return false;
    }
    return true;
}

bool connectionsValid(const dtTileHeader& h, const unsigned char* data, const TileLayout& at)
{
    for (int k = 0; k < h.offMeshConCount; ++k)
    {
        const auto con = recordAt<dtConnection>(data, at.offMeshCons, k);
        if (con.poly >= h.polyCount || (con.side > 7 && con.side != kInsideTile))
            return false;
        // Reads the polygon by con.poly, so the range check above must come first.
        if (recordAt<dtMeshPoly>(data, at.polys, con.poly).type() != kPolyTypeOffMeshConnection)
            return false;
    }
    return true;
}
} // namespace

// The sections follow one another without padding, each starting where the one before ends: 100
// vertices put polys 1200 bytes after verts. Counts are widened before multiplying, and must not
// be negative or sections would overlap.
TileLayout tileLayoutOf(const dtTileHeader& h)
{
    TileLayout at{};
    at.verts = sizeof(dtTileHeader);
    at.polys = at.verts + int64_t{h.vertCount} * 12;
    at.links = at.polys + int64_t{h.polyCount} * static_cast<int64_t>(sizeof(dtMeshPoly));
    at.detailMeshes = at.links + int64_t{h.maxLinkCount} * static_cast<int64_t>(sizeof(dtMeshLink));
    at.detailVerts =
        at.detailMeshes + int64_t{h.detailMeshCount} * static_cast<int64_t>(sizeof(dtDetailMesh));
    at.detailTris = at.detailVerts + int64_t{h.detailVertCount} * 12;
    at.bvTree = at.detailTris + int64_t{h.detailTriCount} * 8;
    at.offMeshCons = at.bvTree + int64_t{h.bvNodeCount} * static_cast<int64_t>(sizeof(dtBoundsNode));
    at.end = at.offMeshCons + int64_t{h.offMeshConCount} * static_cast<int64_t>(sizeof(dtConnection));
    return at;
}

NavStatus validateTileData(const unsigned char* data, int64_t dataSize, int polyBits)
{
    if (data == nullptr || dataSize < static_cast<int64_t>(sizeof(dtTileHeader)))
        return kInvalid;
    dtTileHeader h;
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != kTileMagic)
        return kNavFailure | kNavWrongMagic;
    if (h.version != kTileVersion)
        return kNavFailure | kNavWrongVersion;
    if (!countsValid(h, polyBits))
        return kInvalid;
    const TileLayout at = tileLayoutOf(h);
    // Bytes beyond the last section are accepted; too few are not.
    if (at.end > dataSize)
        return kInvalid;
    for (int i = 0; i < h.polyCount; ++i)
    {
        const auto poly = recordAt<dtMeshPoly>(data, at.polys, i);
        if (!polyValid(h, poly))
            return kInvalid;
        // Runs after polyValid because it relies on the polygon's vertCount. Polygons from
        // detailMeshCount on have no detail record to check.
        if (i < h.detailMeshCount && !detailValid(h, data, at, i, poly))
            return kInvalid;
    }
    if (!treeValid(h, data, at) || !connectionsValid(h, data, at))
        return kInvalid;
    return kNavSuccess;
}
