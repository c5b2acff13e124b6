// Reads a terrain asset from the input bytes (the heightmap's grid and arrays, the splat,
// detail and tree records), runs its load-time check and post-load, then samples it across
// and past its extent, reads its alpha maps and detail layers and builds a patch mesh of each
// mode. Whatever the counts and sizes, nothing may read or write outside the arrays.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainModule.h"

namespace
{
// Handed to StartSceneRuntime; the target calls GetITerrainManager() further down, so the terrain
// subsystem has to be among the rows.
constexpr const EngineSubsystem* kTerrainFuzzRows[] = {&kTerrainSubsystem};

// Drops the message and reads none of its arguments, so damaged input can log on run after run
// without flooding the output.
int Quiet(int, const char*, va_list)
{
    return 0;
}

// The work sits in the constructor so that a function-local static can run it once per process.
struct Setup
{
    Setup()
    {
        StartSceneRuntime(kTerrainFuzzRows);
        // Hooked in after the start-up, so anything logged while the runtime starts is still
        // printed.
        SetLogPrintHook(&Quiet);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Later inputs reuse the runtime made for the first one, which is why the function deletes the
    // objects it created before it returns.
    static Setup setup;
    auto* terrain = static_cast<TerrainData*>(
        CreateObjectOfClass(ClassID::TerrainData, 0, kMemTerrain, kCreateObjectDefault));
    dynamic_array<uint8_t> bytes(kMemTerrain);
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    terrain->VirtualTransferRead(transfer);
    transfer.GetCachedReader().End();
    // The fields hold whatever the input said, so the check has to come before PostLoad and before
    // the sampling below.
    terrain->CheckConsistency();
    terrain->PostLoad(0);
    Heightmap& heightmap = terrain->GetHeightmap();
    float height = 0.0f;
    // Steps of 0.125 are exact in binary: 13 values, the last exactly 1.25, while 1 - u runs the
    // other way from 1.25 to -0.25.
    for (float u = -0.25f; u <= 1.25f; u += 0.125f)
    {
        height += heightmap.GetInterpolatedHeight(u, 1.0f - u);
        height += heightmap.GetSteepness(u, u);
        GetITerrainManager()->SampleHeight(terrain, Vector3f(), Vector3f(u * 100.0f, 0.0f, u * 50.0f),
                                           height);
    }
    std::vector<int32_t> recomputed;
    heightmap.RecomputeInvalidPatches(recomputed);
    if (heightmap.GetLevels() > 0)
        (void)heightmap.GetPatchBounds(0, 0, heightmap.GetLevels());

    SplatDatabase& splats = terrain->GetSplatDatabase();
    // One float per layer for each of the 16 pixels, so the buffer grows with the layer count read
    // from the input.
    std::vector<float> weights(size_t(4 * 4) * size_t(splats.GetDepth()));
    // Two columns before the right edge and two rows before the first: the 4 x 4 block crosses two
    // borders at once.
    splats.GetAlphamaps(splats.GetAlphamapResolution() - 2, -2, 4, 4, weights.data());
    dynamic_array<uint8_t> bytes2(kMemTerrain);
    splats.GetAlphamapBytes(bytes2);

    DetailDatabase& details = terrain->GetDetailDatabase();
    details.UpdateDetailPrototypesIfDirty();
    const int32_t resolution = details.GetResolution();
    std::vector<int32_t> layer(16, 0);
    details.GetLayer(resolution - 2, -2, 4, 4, 0, layer.data());
    height += float(details.GetSupportedLayers(-3, -3, resolution + 6, resolution + 6, nullptr));
    for (int32_t mode = 0; mode < 3; ++mode)
        if (Mesh* mesh = details.BuildPatchMesh(0, 0, heightmap.GetSize(), 0, mode, 1.0f))
        {
            height += float(mesh->GetVertexCount());
            DeleteObject(mesh);
        }
    // The list of alpha textures lives in the terrain's splat database, so they are deleted while
    // the terrain still exists.
    for (PPtr<Texture2D>& alpha : splats.GetAlphaTextures())
        DeleteObject(InstanceIDToObject(alpha.GetInstanceID()));
    DeleteObject(terrain);
    return height == 12345.0f ? 1 : 0;
}
