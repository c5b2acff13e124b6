// The stitched patch patterns. Every piece is written once in the frame of the left edge (or
// the left-top corner) and mapped to the other edges and corners; a mapping that mirrors the
// patch turns the winding over, so each triangle is re-wound to the inner grid's orientation
// (negative area in the (X, Z) plane) after mapping.

#include "Runtime/Terrain/TerrainPatchIndices.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Meshes/Mesh.h"

namespace
{
constexpr int32_t kPatchLast = kTerrainPatchVertices - 1;

struct PatchVertex
{
    int32_t x, z;
};

// (a, b) in the left edge's frame: a is the distance from the edge, b the position along it.
PatchVertex MapEdge(int32_t edge, int32_t a, int32_t b)
{
    switch (edge)
    {
    case 0:
        return {a, b};
    case 1:
        return {kPatchLast - a, b};
    case 2:
        return {b, kPatchLast - a};
    default:
        return {b, a};
    }
}

// A vertex of the left-top corner mapped to corner c (left-top, right-top, left-bottom,
// right-bottom).
PatchVertex MapCorner(int32_t corner, PatchVertex v)
{
    if (corner & 1)
        v.x = kPatchLast - v.x;
    if (corner & 2)
        v.z = kPatchLast - v.z;
    return v;
}

void AddTriangle(dynamic_array<uint32_t>& out, PatchVertex a, PatchVertex b, PatchVertex c)
{
    const int32_t area = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
    if (area > 0)
        std::swap(b, c);
    out.push_back(uint32_t(kTerrainPatchVertices * a.x + a.z));
    out.push_back(uint32_t(kTerrainPatchVertices * b.x + b.z));
    out.push_back(uint32_t(kTerrainPatchVertices * c.x + c.z));
}

void AddStitchedEdge(dynamic_array<uint32_t>& out, int32_t edge)
{
    for (int32_t k = 0; k < 6; ++k)
    {
        const int32_t b = 2 + 2 * k;
        AddTriangle(out, MapEdge(edge, 1, b), MapEdge(edge, 0, b), MapEdge(edge, 1, b + 1));
        AddTriangle(out, MapEdge(edge, 0, b), MapEdge(edge, 0, b + 2), MapEdge(edge, 1, b + 1));
        AddTriangle(out, MapEdge(edge, 0, b + 2), MapEdge(edge, 1, b + 2), MapEdge(edge, 1, b + 1));
    }
}

using PatchTriangle = PatchVertex[3];

// The left-top corner's pieces: both edges stitched, only the left, only the top.
constexpr PatchTriangle kCornerBoth[] = {{{0, 14}, {1, 15}, {1, 14}},
                                         {{1, 15}, {2, 16}, {2, 15}},
                                         {{0, 16}, {1, 15}, {0, 14}},
                                         {{2, 16}, {1, 15}, {0, 16}}};
constexpr PatchTriangle kCornerSide[] = {
    {{1, 15}, {1, 14}, {0, 14}}, {{0, 16}, {1, 15}, {0, 14}}, {{1, 15}, {0, 16}, {1, 16}}};
constexpr PatchTriangle kCornerTop[] = {
    {{0, 16}, {1, 15}, {0, 15}}, {{1, 15}, {2, 16}, {2, 15}}, {{2, 16}, {1, 15}, {0, 16}}};

template <size_t N>
void AddCorner(dynamic_array<uint32_t>& out, int32_t corner, const PatchTriangle (&piece)[N])
{
    for (const PatchTriangle& t : piece)
        AddTriangle(out, MapCorner(corner, t[0]), MapCorner(corner, t[1]), MapCorner(corner, t[2]));
}

struct PatchIndexSlot
{
    bool built = false;
    dynamic_array<uint16_t> indices{kMemTerrain};
};

PatchIndexSlot g_Slots[kTerrainPatchEdgeMasks];
} // namespace

void BuildPatchTriangleList(int32_t edgeMask, dynamic_array<uint32_t>& triangles)
{
    triangles.clear();
    const bool stitched[4] = {!(edgeMask & kTerrainEdgeLeft), !(edgeMask & kTerrainEdgeRight),
                              !(edgeMask & kTerrainEdgeTop), !(edgeMask & kTerrainEdgeBottom)};
    for (int32_t edge = 0; edge < 4; ++edge)
        if (stitched[edge])
            AddStitchedEdge(triangles, edge);
    // Corner c meets the side edge (left or right) and the end edge (top or bottom).
    for (int32_t corner = 0; corner < 4; ++corner)
    {
        const bool side = stitched[(corner & 1) ? 1 : 0];
        const bool end = stitched[(corner & 2) ? 3 : 2];
        if (side && end)
            AddCorner(triangles, corner, kCornerBoth);
        else if (side)
            AddCorner(triangles, corner, kCornerSide);
        else if (end)
            AddCorner(triangles, corner, kCornerTop);
    }
    const int32_t x0 = stitched[0] ? 1 : 0, x1 = stitched[1] ? kPatchLast - 1 : kPatchLast;
    const int32_t z0 = stitched[3] ? 1 : 0, z1 = stitched[2] ? kPatchLast - 1 : kPatchLast;
    for (int32_t z = z0; z < z1; ++z)
        for (int32_t x = x0; x < x1; ++x)
        {
            const uint32_t v = uint32_t(kTerrainPatchVertices * x + z);
            const uint32_t cell[6] = {v, v + 1, v + 18, v, v + 18, v + 17};
            for (uint32_t i : cell)
                triangles.push_back(i);
        }
}

const uint16_t* GetPatchIndices(int32_t edgeMask, uint32_t& count)
{
    count = 0;
    if (edgeMask < 0 || edgeMask >= kTerrainPatchEdgeMasks)
        return nullptr;
    PatchIndexSlot& slot = g_Slots[edgeMask];
    if (!slot.built)
    {
        slot.built = true;
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        BuildPatchTriangleList(edgeMask, triangles);
        dynamic_array<uint32_t> strip(kMemTempAlloc);
        if (!Mesh::BuildTriangleStrip(triangles.data(), uint32_t(triangles.size()), strip))
            ErrorString(
                Format("Terrain patch pattern %d is not one strip; such patches draw nothing", edgeMask));
        else
            for (uint32_t i : strip)
                slot.indices.push_back(uint16_t(i));
    }
    count = uint32_t(slot.indices.size());
    return count != 0 ? slot.indices.data() : nullptr;
}
