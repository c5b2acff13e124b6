// Reads mutated tile sets: the first byte picks a fixture set (or, with its top bit, takes
// the rest of the input as the whole set), the following byte triples overwrite one byte
// of it each (two bytes of offset, one of value). A set that loads is then restored slot by
// slot, queried, given a run-time connection and taken apart tile by tile. No input may
// read outside its bytes or trap.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/NavMesh/Core/NavMesh.h"
#include "Runtime/NavMesh/Testing/TileSetBuilder.h"

namespace
{
struct Setup
{
    Setup()
    {
        RunInitCallbacks();
        TileSetSpec specs[] = {Quad1(), Strip3(), Grid2x2(), HalfEdge(0.0f, false), Bridge(), Link(true)};
        specs[2].tiles[0].bvTree = true;
        for (const TileSetSpec& spec : specs)
            sets.push_back(BuildTileSet(spec));
    }
    std::vector<std::vector<unsigned char>> sets;
};

struct CountQuery : dtQueryCallback
{
    void process(const dtMeshTile*, const dtPolyHandle*, dtMeshPoly**, int count) override { found += count; }
    int found = 0;
};

std::vector<unsigned char> mutatedSet(const Setup& setup, const uint8_t* data, size_t size)
{
    if ((data[0] & 0x80) != 0)
        return std::vector<unsigned char>(data + 1, data + size);
    std::vector<unsigned char> set = setup.sets[data[0] % setup.sets.size()];
    for (size_t i = 1; i + 3 <= size; i += 3)
        set[(data[i] | (data[i + 1] << 8)) % set.size()] = data[i + 2];
    return set;
}

void use(dtNavMesh& mesh, const std::vector<unsigned char>& set)
{
    for (int i = 0; i < mesh.maxTiles(); ++i)
        mesh.restoreTileFromSet(set.data(), set.size(), i);
    const float center[3] = {5.0f, 0.0f, 5.0f}, ext[3] = {20.0f, 20.0f, 20.0f};
    CountQuery query;
    mesh.queryPolygonsInBox(center, ext, query);
    const float start[3] = {2.0f, 0.0f, 2.0f}, end[3] = {12.0f, 0.0f, 2.0f};
    const dtPolyHandle con = mesh.addDynamicConnection(start, end, 1, true, 0);
    mesh.setConnectionCostOverride(con, 2.0f);
    for (int i = 0; i < mesh.maxTiles(); ++i)
        if (mesh.tileAt(i)->header != nullptr)
            mesh.detachTile(mesh.tileRefOf(mesh.tileAt(i)), nullptr, nullptr);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size == 0)
        return 0;
    const std::vector<unsigned char> set = mutatedSet(setup, data, size);
    dtNavMesh mesh;
    if (!NavStatusFailed(mesh.initWithTileSet(set.data(), set.size())))
        use(mesh, set);
    return 0;
}
