/*
 * Turns tile descriptions into the packed bytes of a tile set, so that meshes can be made without
 * a bake. BuildTileSet writes the set header and then, for each tile, a handle, a byte size and
 * the blob from BuildTileData. That function derives the cell bounds first, because border edges,
 * connection sides and the bounds tree all depend on them, then gathers each section in its own
 * vector. The header is filled from the finished vectors, so its counts match what is written.
 */
#include "Runtime/NavMesh/Testing/TileSetBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
struct Bounds
{
    float bmin[3], bmax[3];
};

// The x and z bounds come from the grid cell and y from the geometry: with origin 0 and tileWidth
// 10, tile.x 2 spans 20 to 30. The y range starts inverted so that the first point replaces both
// limits.
Bounds cellBounds(const dtMeshParams& params, const TileSpec& tile)
{
    Bounds b{};
    b.bmin[0] = params.origin[0] + tile.x * params.tileWidth;
    b.bmax[0] = b.bmin[0] + params.tileWidth;
    b.bmin[2] = params.origin[2] + tile.y * params.tileHeight;
    b.bmax[2] = b.bmin[2] + params.tileHeight;
    b.bmin[1] = 1e30f;
    b.bmax[1] = -1e30f;
    auto widen = [&](const std::array<float, 3>& v)
    {
        b.bmin[1] = std::min(b.bmin[1], v[1]);
        b.bmax[1] = std::max(b.bmax[1], v[1]);
    };
    for (const auto& v : tile.verts)
        widen(v);
    for (const auto& c : tile.connections)
        widen(c.start), widen(c.end);
    // Still inverted means there was no vertex or connection to widen it, so the height range
    // collapses to 0.
    if (b.bmin[1] > b.bmax[1])
        b.bmin[1] = b.bmax[1] = 0.0f;
    return b;
}

// An edge counts as a border edge when both of its ends lie within the tolerance of the same side.
// Sides are numbered 0 for +x, 2 for +z, 4 for -x and 6 for -z; the first match wins, and 0
// without the external bit means a wall.
uint16_t borderSide(const TileSpec& tile, const Bounds& b, const float* va, const float* vb)
{
    const float tol = tile.borderTolerance;
    auto near = [tol](float a, float bound) { return std::fabs(a - bound) <= tol; };
    if (near(va[0], b.bmax[0]) && near(vb[0], b.bmax[0]))
        return kExternalEdge | 0;
    if (near(va[2], b.bmax[2]) && near(vb[2], b.bmax[2]))
        return kExternalEdge | 2;
    if (near(va[0], b.bmin[0]) && near(vb[0], b.bmin[0]))
        return kExternalEdge | 4;
    if (near(va[2], b.bmin[2]) && near(vb[2], b.bmin[2]))
        return kExternalEdge | 6;
    return 0;
}

// Answers the index of the first other polygon sharing the edge, plus one, because 0 stands for no
// neighbour. Either direction matches: edge 3-4 here and edge 4-3 in polygon 2 give 3.
uint16_t neighbourOf(const TileSpec& tile, size_t self, uint16_t a, uint16_t b)
{
    for (size_t i = 0; i < tile.polys.size(); ++i)
    {
        const auto& v = tile.polys[i].verts;
        for (size_t j = 0; i != self && j < v.size(); ++j)
        {
            const uint16_t c = v[j], d = v[(j + 1) % v.size()];
            if ((c == a && d == b) || (c == b && d == a))
                return static_cast<uint16_t>(i + 1);
        }
    }
    return 0;
}

int classifySide(const Bounds& b, const std::array<float, 3>& end)
{
    // One bit per side passed: 1 for +x, 2 for +z, 4 for -x, 8 for -z. An end beyond both +x and
    // +z gives 3, which the table maps to side 1; an end inside the cell gives 0 and so 0xFF.
    const int bits = (end[0] >= b.bmax[0] ? 1 : 0) | (end[2] >= b.bmax[2] ? 2 : 0) |
                     (end[0] < b.bmin[0] ? 4 : 0) | (end[2] < b.bmin[2] ? 8 : 0);
    const int sides[16] = {0xFF, 0, 2, 1, 4, 0xFF, 3, 0xFF, 6, 7, 0xFF, 0xFF, 5, 0xFF, 0xFF, 0xFF};
    return sides[bits];
}

// Copies the value's raw bytes with no alignment padding between values, so T must be trivially
// copyable and its size decides the field's width.
template <typename T> void append(std::vector<unsigned char>& out, const T& value)
{
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

struct BvItem
{
    uint16_t bmin[3], bmax[3];
    int i;
};

// Writes a node, then its left and right subtrees, depth first. A leaf stores its polygon index,
// an inner node the negated node count of its subtree: two polygons make three nodes and a root of
// -3. The range must not be empty, or the recursion would not end.
void subdivide(std::vector<BvItem>& items, int lo, int hi, std::vector<dtBoundsNode>& nodes)
{
    const size_t at = nodes.size();
    nodes.push_back({});
    dtBoundsNode& node = nodes[at];
    for (int a = 0; a < 3; ++a)
    {
        node.bmin[a] = 0xFFFF;
        node.bmax[a] = 0;
        for (int k = lo; k < hi; ++k)
        {
            node.bmin[a] = std::min(node.bmin[a], items[k].bmin[a]);
            node.bmax[a] = std::max(node.bmax[a], items[k].bmax[a]);
        }
    }
    if (hi - lo == 1)
    {
        nodes[at].i = items[lo].i;
        return;
    }
    // Splits along the wider of x and z, with x on a tie; height is not considered. Comparing min
    // plus max orders the boxes by centre without halving.
    const int axis = (node.bmax[0] - node.bmin[0]) >= (node.bmax[2] - node.bmin[2]) ? 0 : 2;
    std::sort(items.begin() + lo, items.begin() + hi,
              [axis](const BvItem& p, const BvItem& q)
              { return p.bmin[axis] + p.bmax[axis] < q.bmin[axis] + q.bmax[axis]; });
    const int mid = lo + (hi - lo) / 2;
    subdivide(items, lo, mid, nodes);
    subdivide(items, mid, hi, nodes);
    // Indexed afresh because the recursive calls grow the vector and may move its storage, which
    // leaves the node reference unusable.
    nodes[at].i = -static_cast<int>(nodes.size() - at);
}

constexpr float kQuantFactor = 20.0f;

std::vector<dtBoundsNode> buildTree(const TileSpec& tile, const Bounds& b)
{
    std::vector<BvItem> items;
    for (size_t i = 0; i < tile.polys.size(); ++i)
    {
        BvItem item{{0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0}, static_cast<int>(i)};
        for (uint16_t v : tile.polys[i].verts)
            for (int a = 0; a < 3; ++a)
            {
                // Minimums round down and maximums up, so the box does not shrink: 1.23 above bmin
                // becomes 24.6, stored as 24 and 25. Values below bmin clamp to 0.
                const float rel = (tile.verts[v][a] - b.bmin[a]) * kQuantFactor;
                item.bmin[a] = std::min(item.bmin[a], static_cast<uint16_t>(std::max(0.0f, std::floor(rel))));
                item.bmax[a] = std::max(item.bmax[a], static_cast<uint16_t>(std::max(0.0f, std::ceil(rel))));
            }
        items.push_back(item);
    }
    std::vector<dtBoundsNode> nodes;
    if (!items.empty())
        subdivide(items, 0, static_cast<int>(items.size()), nodes);
    return nodes;
}
} // namespace

dtPolyHandle TileRefFor(const dtMeshParams& params, uint32_t salt, uint32_t index)
{
    const int tileBits = dtReferenceBits(params.maxTiles), polyBits = dtReferenceBits(params.maxPolys);
    // The low polygon bits stay 0. With 4 tile bits and 8 polygon bits, salt 1 and index 2 give
    // 4096 + 512 = 4608.
    return (salt << (tileBits + polyBits)) | (index << polyBits);
}

std::vector<unsigned char> BuildTileData(const dtMeshParams& params, const TileSpec& tile)
{
    const Bounds b = cellBounds(params, tile);
    std::vector<std::array<float, 3>> verts = tile.verts;
    std::vector<dtMeshPoly> polys;
    int edgeCount = 0;
    for (size_t i = 0; i < tile.polys.size(); ++i)
    {
        const auto& spec = tile.polys[i];
        dtMeshPoly poly{};
        poly.vertCount = static_cast<uint8_t>(spec.verts.size());
        poly.flags = spec.flags;
        poly.areaAndType = spec.area & 0x3F;
        for (size_t j = 0; j < spec.verts.size(); ++j)
        {
            const uint16_t a = spec.verts[j], c = spec.verts[(j + 1) % spec.verts.size()];
            poly.verts[j] = a;
            // A shared edge takes precedence; the border is tried only when no polygon of this
            // tile lies across the edge.
            poly.neis[j] = neighbourOf(tile, i, a, c);
            if (poly.neis[j] == 0)
                poly.neis[j] = borderSide(tile, b, tile.verts[a].data(), tile.verts[c].data());
        }
        edgeCount += poly.vertCount;
        polys.push_back(poly);
    }
    std::vector<dtConnection> cons;
    // Connection polygons follow all ground polygons, which is why offMeshBase below equals
    // tile.polys.size(). Their two end points are likewise appended behind the tile's own
    // vertices.
    for (const auto& c : tile.connections)
    {
        dtMeshPoly poly{};
        poly.vertCount = 2;
        poly.verts[0] = static_cast<uint16_t>(verts.size());
        poly.verts[1] = static_cast<uint16_t>(verts.size() + 1);
        // Only the first two slots hold vertices here, so slot 5 is free to carry the link kind.
        poly.verts[5] = c.linkKind;
        poly.flags = 1u << c.area;
        poly.areaAndType = static_cast<uint8_t>((c.area & 0x3F) | (kPolyTypeOffMeshConnection << 6));
        verts.push_back(c.start);
        verts.push_back(c.end);
        dtConnection con{};
        std::copy(c.start.begin(), c.start.end(), con.pos);
        std::copy(c.end.begin(), c.end.end(), con.pos + 3);
        con.rad = c.rad;
        con.costOverride = -1.0f;
        con.poly = static_cast<uint16_t>(polys.size());
        con.flags = c.bidirectional ? kConnectionBidirectional : 0;
        // A side of 0 or more in the spec is taken as given; a negative one is worked out from the
        // end point.
        con.side = static_cast<uint8_t>(c.side >= 0 ? c.side : classifySide(b, c.end));
        con.userId = c.userId;
        polys.push_back(poly);
        cons.push_back(con);
    }
    std::vector<dtDetailMesh> details;
    std::vector<uint16_t> tris;
    if (tile.detailTriangles)
        for (const auto& spec : tile.polys)
        {
            const auto n = static_cast<uint16_t>(spec.verts.size());
            // The fan reuses the polygon's own corners and adds no vertices: a quad gives (0,1,2)
            // and (0,2,3). Each triangle takes four values, hence the division by 4 for the first
            // triangle's index.
            details.push_back({0, static_cast<uint32_t>(tris.size() / 4), 0, static_cast<uint16_t>(n - 2)});
            for (uint16_t t = 1; t + 1 < n; ++t)
                tris.insert(tris.end(), {0, t, static_cast<uint16_t>(t + 1), 0});
        }
    const std::vector<dtBoundsNode> tree = tile.bvTree ? buildTree(tile, b) : std::vector<dtBoundsNode>{};

    dtTileHeader h{};
    h.magic = kTileMagic;
    h.version = kTileVersion;
    h.x = tile.x;
    h.y = tile.y;
    h.layer = tile.layer;
    h.polyCount = static_cast<int32_t>(polys.size());
    h.vertCount = static_cast<int32_t>(verts.size());
    // Unless the spec sets it, room is four links per ground edge and four per connection: two
    // quads and one connection give 36.
    h.maxLinkCount =
        tile.maxLinkCount >= 0 ? tile.maxLinkCount : edgeCount * 4 + static_cast<int32_t>(cons.size()) * 4;
    h.detailMeshCount = static_cast<int32_t>(details.size());
    h.detailTriCount = static_cast<int32_t>(tris.size() / 4);
    h.bvNodeCount = static_cast<int32_t>(tree.size());
    h.offMeshConCount = static_cast<int32_t>(cons.size());
    h.offMeshBase = static_cast<int32_t>(tile.polys.size());
    h.flags = tile.heightMesh ? kTileHeightMesh : 0;
    h.walkableHeight = tile.walkableHeight;
    h.walkableRadius = tile.walkableRadius;
    h.walkableClimb = tile.walkableClimb;
    std::copy(b.bmin, b.bmin + 3, h.bmin);
    std::copy(b.bmax, b.bmax + 3, h.bmax);
    h.bvQuantFactor = kQuantFactor;

    std::vector<unsigned char> out;
    append(out, h);
    for (const auto& v : verts)
        append(out, v);
    for (const auto& p : polys)
        append(out, p);
    // The link section is left as zero bytes of full size, so the sections behind it start at the
    // offsets the header's counts imply.
    out.resize(out.size() + sizeof(dtMeshLink) * static_cast<size_t>(h.maxLinkCount));
    for (const auto& d : details)
        append(out, d);
    for (uint16_t t : tris)
        append(out, t);
    for (const auto& node : tree)
        append(out, node);
    for (const auto& con : cons)
        append(out, con);
    return out;
}

std::vector<unsigned char> BuildTileSet(const TileSetSpec& set)
{
    std::vector<unsigned char> out;
    append(out, kTileSetMagic);
    append(out, kTileSetVersion);
    // The cast fixes the count at four bytes, since append writes whatever size its argument has.
    append(out, static_cast<int32_t>(set.tiles.size()));
    append(out, set.params);
    for (size_t i = 0; i < set.tiles.size(); ++i)
    {
        const std::vector<unsigned char> data = BuildTileData(set.params, set.tiles[i]);
        // Without a stored handle, tile i gets salt 1 and slot i.
        const dtPolyHandle ref = set.tiles[i].storedRef != 0
                                     ? set.tiles[i].storedRef
                                     : TileRefFor(set.params, 1, static_cast<uint32_t>(i));
        append(out, ref);
        append(out, static_cast<int32_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}
