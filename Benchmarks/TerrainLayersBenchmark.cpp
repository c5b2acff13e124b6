// The splat and detail layers' hot paths beside their bare peers, as ratios: the base map of
// 512 x 512 pixels over 4 layers against the bare fixed-point blend of the same pixels (the
// texels and weights already at hand), and the mesh of an 8 x 8 cell patch with 16 grass
// quads per cell against the bare placement kernel (xorshift, ground height and normal,
// noise) of the same objects; the 513 x 513 terrain cull (selection, level rule, patch states)
// against a bare walk with the same distance tests, and a height patch's 289 vertices against
// the bare kernel that computes them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Math/PerlinNoise.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullVertexBuffers.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/DetailWindow.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Terrain/TerrainRenderer.h"

namespace
{
// steady_clock never steps backwards, so a difference taken here can't turn negative when the
// system clock is adjusted in the middle of a run.
double Seconds(std::chrono::steady_clock::time_point begin)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// The runtime may be started once per process, yet several benchmarks ask for it and the library
// can call a benchmark function repeatedly while it settles on an iteration count. The
// function-local static makes each call after the first a no-op.
void StartTerrainRuntime()
{
    static const bool started = []
    {
        // Static storage keeps this table valid after the lambda has returned.
        static constexpr const EngineSubsystem* kRows[] = {&kTerrainSubsystem, &kMeshesSubsystem,
                                                           &kSceneLightingSubsystem, &kPhysicsSubsystem,
                                                           &kShaderAssetsSubsystem};
        StartSceneRuntime(kRows);
        return true;
    }();
    (void)started;
}

// Each call makes a fresh terrain, so the caller may change its size, layers and details without
// disturbing other benchmarks. The world size of 1000 set here is repeated as a constant in
// BarePlacement and BM_BasemapRatio; change them together.
TerrainData& NewTerrain()
{
    auto* data = static_cast<TerrainData*>(
        CreateObjectOfClass(ClassID::TerrainData, 0, kMemTerrain, kCreateObjectDefault));
    data->Reset();
    data->GetHeightmap().SetResolution(129);
    data->GetHeightmap().SetSize(Vector3f(1000.0f, 50.0f, 1000.0f));
    std::vector<float> heights(129 * 129);
    // i % 129 is the position within a row and i / 129 the row. The values stay between 0.25 and
    // 0.75.
    for (size_t i = 0; i < heights.size(); ++i)
        heights[i] = 0.5f + 0.25f * std::sin(float(i % 129) * 0.1f) * std::cos(float(i / 129) * 0.07f);
    data->GetHeightmap().SetHeights(0, 0, 129, 129, heights.data(), false);
    return *data;
}

// A 256 x 256 RGBA32 layer with mip maps and some pattern.
Texture2D* LayerTexture(uint32_t seed)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    texture->InitTexture(256, 256, kTexFormatRGBA32, kTextureInitMipMaps, 1);
    auto* pixels = reinterpret_cast<uint32_t*>(texture->GetRawImageData());
    // The unsigned product wraps modulo 2^32, which is well defined, and gives neighbouring pixels
    // very different colours. The OR forces the top byte to 255 in every pixel.
    for (uint32_t i = 0; i < 256 * 256; ++i)
        pixels[i] = (i * 2654435761u + seed) | 0xFF000000u;
    // Must follow the pixel loop, because the smaller levels are derived from the level 0 pixels
    // just written.
    texture->RebuildMipMap();
    return texture;
}

// The bare blend: per pixel, four layers' texels at masked 16.16 positions, weighted.
uint64_t BareBlend(const std::vector<std::vector<ColorRGBA32>>& texels, const std::vector<int32_t>& widths,
                   const std::vector<int64_t>& dx, const std::vector<int64_t>& dz,
                   const std::vector<int64_t>& masks, const uint8_t* weights, int32_t alpha,
                   int32_t resolution, ColorRGBA32* out)
{
    const size_t n = texels.size();
    // Weight-map texels advanced per output pixel, in 16.16 fixed point. With alpha and resolution
    // both 512 the step is 65536, exactly one texel per pixel.
    const int64_t step = (int64_t(alpha) << 16) / resolution;
    // Room for four layers, so texels must not hold more than four entries.
    int64_t z[4] = {}, x[4] = {};
    for (int32_t row = 0; row < resolution; ++row)
    {
        // Weights are interleaved, n bytes per texel, so a row of the weight map is alpha * n
        // bytes long. The shift drops the fraction and picks the nearest lower row.
        const uint8_t* weightRow = weights + size_t((row * step) >> 16) * size_t(alpha) * n;
        for (size_t k = 0; k < n; ++k)
            x[k] = 0;
        for (int32_t column = 0; column < resolution; ++column)
        {
            const uint8_t* w = weightRow + size_t((column * step) >> 16) * n;
            uint32_t sum = 0;
            for (size_t k = 0; k < n; ++k)
            {
                // The integer parts of the two positions select a single texel, with no filtering.
                const uint32_t texel =
                    texels[k][size_t(z[k] >> 16) * size_t(widths[k]) + size_t(x[k] >> 16)].rgba;
                // The mask wraps the position to tile the texture, which works only when the width
                // is a power of two. For 256 texels the mask is 256 * 65536 - 1, so x >> 16 stays
                // within 0 to 255.
                x[k] = (x[k] + dx[k]) & masks[k];
                // Three channels are scaled and added while packed in one word. No channel carries
                // into the next as long as a pixel's weights total at most 256. A channel of 200
                // with weight 63 adds 12600 >> 8 = 49. The top byte of the sum stays 0.
                sum += (((texel & 0xFFu) * w[k]) >> 8) | ((((texel >> 8) & 0xFFu) * w[k]) >> 8) << 8 |
                       ((((texel >> 16) & 0xFFu) * w[k]) >> 8) << 16;
            }
            out[size_t(row) * size_t(resolution) + size_t(column)].rgba = sum;
        }
        for (size_t k = 0; k < n; ++k)
            z[k] = (z[k] + dz[k]) & masks[k];
    }
    // Returning a pixel gives the caller a value that depends on the blend, to feed into its
    // running sum.
    return out[0].rgba;
}

// Setup stays outside the loop; inside it the bare blend and the database are timed separately and
// their totals divided. The time the library itself reports covers both halves, so the ratio
// counter is the figure to read. A ratio of 1 means the database costs no more than the blend.
void BM_BasemapRatio(benchmark::State& state)
{
    StartTerrainRuntime();
    TerrainData& data = NewTerrain();
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.SetAlphamapResolution(512);
    splats.SetBaseMapResolution(512);
    std::vector<Texture2D*> textures;
    dynamic_array<SplatPrototype> layers(kMemTerrain);
    layers.resize_initialized(4);
    for (int k = 0; k < 4; ++k)
    {
        textures.push_back(LayerTexture(uint32_t(k) * 977u));
        layers[k].texture = PPtr<Texture2D>(textures.back()->GetInstanceID());
        // Tile sizes are 15, 25, 35 and 45, so the layers repeat at different rates. The repeat
        // count below uses the same formula and must follow any change here.
        layers[k].tileSize = Vector2f(15.0f + 10.0f * float(k), 15.0f + 10.0f * float(k));
    }
    splats.SetSplatPrototypes(layers);
    std::vector<float> map(512 * 512 * 4);
    // Each layer's weight is at most 63/255. Since 61 is 3 less than 64, pixel 10 gets 10, 7, 4
    // and 1 over 255. The four numerators total at most 234 (63 + 60 + 57 + 54), which keeps the
    // packed sum in BareBlend free of carries.
    for (size_t p = 0; p < 512 * 512; ++p)
        for (size_t k = 0; k < 4; ++k)
            map[p * 4 + k] = float((p + k * 61) % 64) / 255.0f;
    splats.SetAlphamaps(0, 0, 512, 512, map.data());

    // The bare blend's inputs: level 0 of each layer (the level the base map picks here) and
    // the weights as bytes.
    std::vector<std::vector<ColorRGBA32>> texels(4, std::vector<ColorRGBA32>(256 * 256));
    std::vector<int32_t> widths(4, 256);
    std::vector<int64_t> dx(4), dz(4), masks(4, int64_t(256) * 65536 - 1);
    for (int k = 0; k < 4; ++k)
    {
        textures[size_t(k)]->GetPixels32(0, texels[size_t(k)].data(), 256 * 256);
        // Repeats across the 1000-unit terrain, turned into 16.16 texels per output pixel. Layer 0
        // repeats 66.67 times, so it advances 66.67 * 256 / 512 = 33.33 texels per pixel, stored
        // as 2184533.
        const double reps = 1000.0 / (15.0 + 10.0 * k);
        dx[size_t(k)] = dz[size_t(k)] = int64_t(reps * 256 / 512 * 65536);
    }
    dynamic_array<uint8_t> weights(kMemTerrain);
    // Read after SetAlphamaps, so the bare blend works from the weights the database really holds.
    splats.GetAlphamapBytes(weights);
    std::vector<ColorRGBA32> bare(512 * 512);

    double databaseTime = 0.0, bareTime = 0.0;
    uint64_t sum = 0;
    for (auto _ : state)
    {
        auto begin = std::chrono::steady_clock::now();
        sum += BareBlend(texels, widths, dx, dz, masks, weights.data(), 512, 512, bare.data());
        bareTime += Seconds(begin);
        begin = std::chrono::steady_clock::now();
        splats.RecalculateBasemap(false);
        databaseTime += Seconds(begin);
    }
    benchmark::DoNotOptimize(sum);
    const double ratio = bareTime > 0.0 ? databaseTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "Base map 512^2 x 4 layers / bare fixed-point blend: %.3f\n", ratio);
    // The weight textures are found through splats, which is reached through data, so they are
    // deleted first and data last.
    for (PPtr<Texture2D>& alpha : splats.GetAlphaTextures())
        DeleteObject(InstanceIDToObject(alpha.GetInstanceID()));
    for (Texture2D* texture : textures)
        DeleteObject(texture);
    DeleteObject(&data);
}

// The bare placement of the patch's objects: seed per cell, three random floats, the ground
// height and normal (a grass quad stands on both) and the noise per object.
float BarePlacement(const Heightmap& heightmap, int32_t samples, int32_t patches, int32_t perCell,
                    float spread)
{
    // Detail cells along one side of the whole terrain: 8 patches of 8 cells give 64.
    const int32_t N = patches * samples;
    float sum = 0.0f;
    DetailRandom random;
    for (int32_t y = 0; y < samples; ++y)
        for (int32_t x = 0; x < samples; ++x)
        {
            // Seeding from the cell index makes a cell's objects repeat on every call, whatever
            // was placed before it. The cell x = 3, y = 2 gets seed 19. The index has no patch
            // offset, so this kernel stands for patch (0, 0).
            random.Seed(uint32_t((y * samples) + x));
            for (int32_t i = 0; i < perCell; ++i)
            {
                // The declarators are evaluated left to right, so the three draws keep a fixed
                // order. f3 takes no part in the position and is added to the sum so that its draw
                // is used.
                const float f1 = random.NextFloat(), f2 = random.NextFloat(), f3 = random.NextFloat();
                // Normalised terrain position: the cell's corner plus a random offset inside the
                // cell. With N = 64, x = 3 and f1 = 0.5 this gives 3.5 / 64, about 0.055.
                const float nx = float(x) / N + f1 / N, nz = float(y) / N + f2 / N;
                const float height = heightmap.GetInterpolatedHeight(nx, nz);
                const Vector3f normal = heightmap.GetInterpolatedNormal(nx, nz);
                const float noise = PerlinNoise2D(nx * 1000.0f * spread, nz * 1000.0f * spread);
                sum += height + noise + f3 + normal.y;
            }
        }
    return sum;
}

// Both sides handle the same load: 64 cells with 16 objects each, 1024 objects in all. The
// terrain, texture and prototypes are prepared before the loop, so just the mesh build and the
// bare kernel are timed.
void BM_PatchMeshRatio(benchmark::State& state)
{
    StartTerrainRuntime();
    TerrainData& data = NewTerrain();
    DetailDatabase& details = data.GetDetailDatabase();
    // 64 cells per side in patches of 8 make 8 patches per side, the figures BarePlacement is
    // given below.
    details.SetDetailResolution(64, 8);
    Texture2D* texture = LayerTexture(5);
    dynamic_array<DetailPrototype> prototypes(kMemTerrain);
    prototypes.resize_initialized(1);
    prototypes[0].prototypeTexture = PPtr<Texture2D>(texture->GetInstanceID());
    prototypes[0].renderMode = kDetailMeshGrass;
    details.SetDetailPrototypes(prototypes);
    const std::vector<int32_t> counts(8 * 8, 16);
    // Fills the 8 x 8 cells from the origin, exactly the patch (0, 0) that is built in the loop.
    details.SetLayers(0, 0, 8, 8, 0, counts.data());
    const Vector3f size = data.GetHeightmap().GetSize();

    double meshTime = 0.0, bareTime = 0.0;
    float sum = 0.0f;
    for (auto _ : state)
    {
        auto begin = std::chrono::steady_clock::now();
        sum += BarePlacement(data.GetHeightmap(), 8, 8, 16, prototypes[0].noiseSpread);
        bareTime += Seconds(begin);
        begin = std::chrono::steady_clock::now();
        Mesh* mesh = details.BuildPatchMesh(0, 0, size, 0, kDetailMeshGrass, 1.0f);
        meshTime += Seconds(begin);
        // The mesh may be null, so the count is guarded. Reading it and deleting the mesh both
        // happen after the clock has been read, and each iteration releases its own mesh.
        sum += float(mesh != nullptr ? mesh->GetVertexCount() : 0);
        DeleteObject(mesh);
    }
    benchmark::DoNotOptimize(sum);
    const double ratio = bareTime > 0.0 ? meshTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "BuildPatchMesh 8x8 cells x 16, mode 2 / bare placement kernel: %.3f\n", ratio);
    DeleteObject(texture);
    DeleteObject(&data);
}

// A 513 x 513 terrain of rolling hills, made once.
TerrainData& HillsTerrain()
{
    // Shared by the cull and height patch benchmarks and kept until the process ends, so neither
    // may delete or alter it. The runtime is started inside the initialiser, which is why those
    // two don't start it themselves.
    static TerrainData* data = []
    {
        StartTerrainRuntime();
        auto* terrain = static_cast<TerrainData*>(
            CreateObjectOfClass(ClassID::TerrainData, 0, kMemTerrain, kCreateObjectDefault));
        terrain->Reset();
        terrain->GetHeightmap().SetResolution(513);
        terrain->GetHeightmap().SetSize(Vector3f(2000.0f, 200.0f, 2000.0f));
        std::vector<float> heights(513 * 513);
        for (size_t i = 0; i < heights.size(); ++i)
            heights[i] = 0.5f + 0.25f * std::sin(float(i % 513) * 0.05f) * std::cos(float(i / 513) * 0.03f);
        terrain->GetHeightmap().SetHeights(0, 0, 513, 513, heights.data(), false);
        return terrain;
    }();
    return *data;
}

// The same distance tests over the same nodes with nothing else: the floor of a selection.
int32_t BareSelect(std::vector<QuadTreeNode>& nodes, const TerrainRenderer& renderer, int32_t index,
                   const Vector3f& camera, float scale)
{
    QuadTreeNode& node = nodes[size_t(index)];
    // Squared distance from the camera to the node's box, built axis by axis. An axis on which the
    // camera lies within the box adds nothing. With centre 100, extent 16 and camera 130 the
    // excess is 14 and adds 196; a camera inside the box gets 0.
    float d2 = 0.0f;
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        const float excess =
            std::fabs(camera[axis] - node.worldBounds.m_Center[axis]) - node.worldBounds.m_Extent[axis];
        if (excess > 0.0f)
            d2 += excess * excess;
    }
    // error * scale is the distance beyond which the node is detailed enough. Comparing squares
    // avoids a square root. Level 0 has no children, so it ends the descent at any distance.
    const float e = node.error * scale;
    if (d2 > e * e || node.level == 0)
    {
        // State 2 marks a node that is drawn, state 1 one that is split into its children.
        node.state = 2;
        return 1;
    }
    node.state = 1;
    int32_t drawn = 0;
    // The low bit of c picks the child's column and the high bit its row, in coordinates doubled
    // for the finer level. Child c = 2 of node (3, 5) is (6, 11), one level down.
    for (int32_t c = 0; c < 4; ++c)
        drawn +=
            BareSelect(nodes, renderer,
                       renderer.GetNodeIndex(node.x * 2 + (c & 1), node.y * 2 + (c >> 1), node.level - 1),
                       camera, scale);
    return drawn;
}

void BM_TerrainCullRatio(benchmark::State& state)
{
    TerrainData& data = HillsTerrain();
    TerrainRenderer renderer(PPtr<TerrainData>(data.GetInstanceID()), Vector3f(0.0f, 0.0f, 0.0f), -1);
    // A copy, so the states written by BareSelect don't disturb the renderer's own nodes.
    std::vector<QuadTreeNode> bare = renderer.GetNodes();
    TerrainLODView view;
    view.position = Vector3f(700.0f, 150.0f, 900.0f);
    view.viewportHeight = 1136.0f;
    // One untimed pass in the same order as the loop: select, even out the levels, then update the
    // patches. Work needed just for a first pass with this view thus stays out of the ratio.
    renderer.SelectLOD(view, 0, 5.0f, 1000.0f);
    renderer.EnforceLevelDifference();
    renderer.UpdatePatches();
    // Read after SelectLOD has been given the view, so the bare walk tests with the scale of the
    // renderer's current selection.
    const float scale = renderer.GetDistanceScale();
    double cullTime = 0.0, bareTime = 0.0;
    int32_t sum = 0;
    for (auto _ : state)
    {
        auto begin = std::chrono::steady_clock::now();
        // The walk starts from the last node in the array, the root, and descends from there.
        sum += BareSelect(bare, renderer, int32_t(bare.size()) - 1, view.position, scale);
        bareTime += Seconds(begin);
        begin = std::chrono::steady_clock::now();
        renderer.SelectLOD(view, 0, 5.0f, 1000.0f);
        renderer.EnforceLevelDifference();
        renderer.UpdatePatches();
        cullTime += Seconds(begin);
        sum += int32_t(renderer.GetQueuedDraws().size());
    }
    benchmark::DoNotOptimize(sum);
    const double ratio = bareTime > 0.0 ? cullTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    state.counters["buffersMade"] = double(renderer.GetCreatedVBOCount());
    std::fprintf(stderr, "513^2 terrain cull (select, level rule, patch states) / bare distance walk: %.3f\n",
                 ratio);
}

// 289 vertices straight from the samples: position, a Sobel normal, uv.
float BareHeightPatch(const Heightmap& map, int32_t x, int32_t z, int32_t level, float* out)
{
    const int16_t* samples = map.GetRawHeights().data();
    // Samples between neighbouring vertices: 1 at level 0, doubling with each level.
    const int32_t size = map.GetWidth(), step = 1 << level;
    const Vector3f scale = map.GetScale();
    const float toHeight = scale.y / 32766.0f, inverse = 1.0f / float(size - 1);
    const auto h = [&](int32_t i, int32_t j)
    {
        // Outside the grid the border sample is repeated, so the normals on the edge can read a
        // neighbour on every side.
        i = std::clamp(i, 0, size - 1), j = std::clamp(j, 0, size - 1);
        return float(samples[i * size + j]) * toHeight;
    };
    float sum = 0.0f;
    for (int32_t i = 0; i < 17; ++i)
        for (int32_t j = 0; j < 17; ++j, out += 8)
        {
            // A patch spans 16 steps but has 17 vertices per side, so neighbours share their
            // border samples. At level 0 patch 1 covers samples 16 to 32 and patch 31 covers 496
            // to 512.
            const int32_t sx = std::min(x * 16 * step + i * step, size - 1),
                          sz = std::min(z * 16 * step + j * step, size - 1);
            // Sobel difference with weights 1, 2, 1 on each side. The weights total 4 and the two
            // sides lie 2 samples apart, so dx is 8 times the slope. The neighbours are one sample
            // away at every level, not one step.
            const float dx = (h(sx + 1, sz - 1) + 2.0f * h(sx + 1, sz) + h(sx + 1, sz + 1) -
                              h(sx - 1, sz - 1) - 2.0f * h(sx - 1, sz) - h(sx - 1, sz + 1)) /
                             scale.x;
            const float dz = (h(sx - 1, sz + 1) + 2.0f * h(sx, sz + 1) + h(sx + 1, sz + 1) -
                              h(sx - 1, sz - 1) - 2.0f * h(sx, sz - 1) - h(sx + 1, sz - 1)) /
                             scale.z;
            // The slopes are 8 times too large, so the upward part is 8 as well, hence 64 under
            // the root. A slope of 1 along x gives dx = 8 and the normal (-0.707, 0.707, 0). The
            // length is at least 8, so the divisions can't hit zero.
            const float length = std::sqrt(dx * dx + 64.0f + dz * dz);
            // Eight floats per vertex: position, normal, then uv. The out pointer advances by 8 in
            // the inner loop, so the buffer must hold 289 * 8 floats.
            out[0] = float(sx) * scale.x, out[1] = h(sx, sz), out[2] = float(sz) * scale.z;
            out[3] = -dx / length, out[4] = 8.0f / length, out[5] = -dz / length;
            out[6] = float(sx) * inverse, out[7] = float(sz) * inverse;
            sum += out[1];
        }
    return sum;
}

void BM_HeightPatchMeshRatio(benchmark::State& state)
{
    const Heightmap& map = HillsTerrain().GetHeightmap();
    NullVBO vbo;
    std::vector<float> bare(289 * 8);
    double meshTime = 0.0, bareTime = 0.0;
    float sum = 0.0f;
    int32_t patch = 0;
    for (auto _ : state)
    {
        // Each iteration takes another patch of the 32 x 32 at level 0 (512 / 16 = 32), so the
        // ratio averages over the terrain. Patch 33 is x = 1, z = 1, and patch 1024 starts again
        // at (0, 0).
        const int32_t x = patch % 32, z = (patch / 32) % 32;
        ++patch;
        auto begin = std::chrono::steady_clock::now();
        sum += BareHeightPatch(map, x, z, 0, bare.data());
        bareTime += Seconds(begin);
        begin = std::chrono::steady_clock::now();
        AABB bounds;
        int32_t count = 0;
        map.UpdatePatchMesh(vbo, x, z, 0, bounds, count);
        meshTime += Seconds(begin);
        // Both sides leave a result in the sum, so neither is computed for nothing.
        sum += bounds.m_Center.y;
    }
    benchmark::DoNotOptimize(sum);
    const double ratio = bareTime > 0.0 ? meshTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "UpdatePatchMesh (289 vertices to the buffer) / bare patch kernel: %.3f\n", ratio);
}
} // namespace

// A steady camera's detail draw over 128 x 128 patches (2000 units, distance 80, every cell
// holding a mode-2 object) against a bare scan of the same window: the empty test, then per
// mode the distance and frustum tests on boxes kept in a flat array.
void BM_DetailDrawRatio(benchmark::State& state)
{
    StartTerrainRuntime();
    TerrainData& data = NewTerrain();
    // Replaces the 1000-unit size from NewTerrain before any details are set or drawn.
    data.GetHeightmap().SetSize(Vector3f(2000.0f, 50.0f, 2000.0f));
    DetailDatabase& details = data.GetDetailDatabase();
    Texture2D* texture = LayerTexture(5);
    dynamic_array<DetailPrototype> prototypes(kMemTerrain);
    prototypes.resize_initialized(1);
    prototypes[0].prototypeTexture = PPtr<Texture2D>(texture->GetInstanceID());
    prototypes[0].renderMode = 2;
    details.SetDetailPrototypes(prototypes);
    // 1024 cells in patches of 8 give the 128 patches per side, each 2000 / 128 = 15.625 units
    // wide.
    details.SetDetailResolution(1024, 8);
    const std::vector<int32_t> counts(size_t(1024) * 1024, 1);
    details.SetLayers(0, 0, 1024, 1024, 0, counts.data());
    DetailRenderer renderer(PPtr<TerrainData>(data.GetInstanceID()), Vector3f(0.0f, 0.0f, 0.0f), -1);
    DetailFrameView view;
    view.position = Vector3f(1000.0f, 30.0f, 1000.0f);
    // Every plane gets the same value, so the frustum is a half-space.
    for (Plane& plane : view.planes)
        plane = Plane(Vector3f(0.0f, 0.0f, 1.0f), -990.0f); // looking along +z from z = 990
    // This untimed draw comes first because the boxes below are taken from the patch meshes the
    // renderer holds afterwards. It also leaves the loop to measure a camera that has not moved.
    renderer.Render(view, 80.0f, 0, 1.0f, true);

    const int32_t P = details.GetPatchCount();
    const Vector3f size = data.GetHeightmap().GetSize();
    // Two boxes per patch, for modes 1 and 2, at (x + z * P) * 2 + mode - 1. The scan below uses
    // the same layout with its mode counted from 0. A patch without a mesh keeps its default box.
    std::vector<AABB> boxes(size_t(P) * size_t(P) * 2);
    for (int32_t mode = 1; mode < 3; ++mode)
        for (const auto& [key, record] : renderer.GetPatches(mode))
            if (record.mesh != nullptr)
                boxes[size_t(key) * 2 + size_t(mode - 1)] = record.mesh->GetLocalAABB();
    double drawTime = 0.0, bareTime = 0.0;
    size_t sink = 0;
    for (auto _ : state)
    {
        auto begin = std::chrono::steady_clock::now();
        // The window is recomputed each time as part of the bare cost. A distance of 80 is about
        // 5.1 patches, so around the camera's patch 64 the scan touches a small part of the grid.
        // Its bounds are inclusive.
        const DetailWindow window = ComputeDetailWindow(P, view.position, size, 80.0f);
        for (int32_t z = window.minZ; z <= window.maxZ; ++z)
            for (int32_t x = window.minX; x <= window.maxX; ++x)
            {
                if (details.IsPatchEmpty(x, z))
                    continue;
                for (size_t mode = 0; mode < 2; ++mode)
                {
                    const AABB& box = boxes[(size_t(x) + size_t(z) * size_t(P)) * 2 + mode];
                    // 6400 is 80 squared and must change with the draw distance. The distance test
                    // comes first, so the frustum test is skipped for boxes out of range.
                    if (SqrDistancePointAABB(view.position, box) <= 6400.0f &&
                        IntersectAABBFrustum(box, view.planes))
                        ++sink;
                }
            }
        bareTime += Seconds(begin);
        begin = std::chrono::steady_clock::now();
        renderer.Render(view, 80.0f, 0, 1.0f, true);
        drawTime += Seconds(begin);
        // Taken after the clock has been read, so counting the queue isn't charged to the draw.
        sink += renderer.GetQueued(2).size();
    }
    benchmark::DoNotOptimize(sink);
    const double ratio = bareTime > 0.0 ? drawTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "steady detail draw of 128^2 patches / bare window scan: %.3f (goal <= 2)\n", ratio);
}

// The unit affects how the library prints the time per iteration; the ratio counter has no unit
// and is the same in either.
BENCHMARK(BM_BasemapRatio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatchMeshRatio)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TerrainCullRatio)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeightPatchMeshRatio)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetailDrawRatio)->Unit(benchmark::kMicrosecond);
