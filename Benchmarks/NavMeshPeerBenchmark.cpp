// The navigation benchmarks' peer: Debian's Detour (the system's tile library, never linked
// into the engine) attaching a 32 x 32 grid of the same 64-polygon tiles that
// NavMeshBenchmark's BM_AttachTileSet loads. A program of its own: the library's class names
// are the runtime's.

#include <benchmark/benchmark.h>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/NavMesh/Testing/TileSetBuilder.h"

namespace
{
constexpr int kPeerGrid = 32;
constexpr float kPeerCell = 0.125f, kPeerHeight = 0.1f;

// The peer's border code of an edge facing side 0 (+x), 2 (+z), 4 (-x) or 6 (-z).
uint16_t peerPortal(uint16_t nei)
{
    const uint16_t dirs[8] = {2, 0, 1, 0, 0, 0, 3, 0};
    return static_cast<uint16_t>(0x8000 | dirs[nei & 7]);
}

// The peer's data of one tile, from the same polygons and neighbours as ours.
std::vector<unsigned char> peerTile(const dtMeshParams& params, const TileSpec& tile)
{
    const std::vector<unsigned char> ours = BuildTileData(params, tile);
    const float bmin[3] = {params.origin[0] + tile.x * params.tileWidth, 0.0f,
                           params.origin[2] + tile.y * params.tileHeight};
    std::vector<unsigned short> verts, polys;
    for (const auto& v : tile.verts)
    {
        verts.push_back(static_cast<unsigned short>(std::lround((v[0] - bmin[0]) / kPeerCell)));
        verts.push_back(static_cast<unsigned short>(std::lround((v[1] - bmin[1]) / kPeerHeight)));
        verts.push_back(static_cast<unsigned short>(std::lround((v[2] - bmin[2]) / kPeerCell)));
    }
    const size_t polysAt = sizeof(dtTileHeader) + tile.verts.size() * 12;
    for (size_t i = 0; i < tile.polys.size(); ++i)
    {
        dtMeshPoly poly;
        std::memcpy(&poly, ours.data() + polysAt + i * sizeof(dtMeshPoly), sizeof(poly));
        for (int j = 0; j < 4; ++j)
            polys.push_back(poly.verts[j]);
        for (int j = 0; j < 4; ++j)
            polys.push_back(poly.neis[j] == 0              ? 0xFFFF
                            : (poly.neis[j] & 0x8000) != 0 ? peerPortal(poly.neis[j])
                                                           : static_cast<uint16_t>(poly.neis[j] - 1));
    }
    const std::vector<unsigned short> flags(tile.polys.size(), 1);
    const std::vector<unsigned char> areas(tile.polys.size(), 0);
    dtNavMeshCreateParams create{};
    create.verts = verts.data();
    create.vertCount = static_cast<int>(tile.verts.size());
    create.polys = polys.data();
    create.polyFlags = flags.data();
    create.polyAreas = areas.data();
    create.polyCount = static_cast<int>(tile.polys.size());
    create.nvp = 4;
    create.tileX = tile.x;
    create.tileY = tile.y;
    std::copy(bmin, bmin + 3, create.bmin);
    create.bmax[0] = bmin[0] + params.tileWidth;
    create.bmax[1] = 1.0f;
    create.bmax[2] = bmin[2] + params.tileHeight;
    create.walkableHeight = tile.walkableHeight;
    create.walkableRadius = tile.walkableRadius;
    create.walkableClimb = tile.walkableClimb;
    create.cs = kPeerCell;
    create.ch = kPeerHeight;
    create.buildBvTree = tile.bvTree;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&create, &data, &size))
        return {};
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

void BM_AttachTileSetPeer(benchmark::State& state)
{
    dtMeshParams params{};
    params.tileWidth = params.tileHeight = 10.0f;
    std::vector<std::vector<unsigned char>> tiles;
    for (int y = 0; y < kPeerGrid; ++y)
        for (int x = 0; x < kPeerGrid; ++x)
            tiles.push_back(peerTile(params, GridTile(params, x, y, 8, true)));
    dtNavMeshParams peerParams{};
    peerParams.tileWidth = peerParams.tileHeight = 10.0f;
    peerParams.maxTiles = kPeerGrid * kPeerGrid;
    peerParams.maxPolys = 64;
    int64_t bytes = 0;
    for (auto _ : state)
    {
        dtNavMesh* mesh = dtAllocNavMesh();
        mesh->init(&peerParams);
        for (std::vector<unsigned char>& tile : tiles)
            mesh->addTile(tile.data(), static_cast<int>(tile.size()), 0, 0, nullptr);
        dtFreeNavMesh(mesh);
    }
    for (const auto& tile : tiles)
        bytes += static_cast<int64_t>(tile.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_AttachTileSetPeer)->Unit(benchmark::kMillisecond);

} // namespace
