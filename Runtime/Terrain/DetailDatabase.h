#pragma once

// The detail (grass) layers of a TerrainData: a density grid of patches (each S x S cells, a
// byte per cell and local layer), the prototypes with the geometry and atlas built from them,
// and the mesh of one patch for one render mode. It also stores the tree database's instances
// and prototypes. Main thread, except SetupPreloadedAtlas on the loading thread.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/PPtr.h"

class GameObject;
class Mesh;
class Texture2D;
class TerrainData;
class TreeDatabase;

struct DetailPatch
{
    AABB bounds;
    bool dirty = false;
    dynamic_array<uint8_t> layerIndices{kMemTerrain};
    dynamic_array<uint8_t> numberOfObjects{kMemTerrain};

    DECLARE_SERIALIZE(DetailPatch)
};

struct DetailPrototype
{
    PPtr<GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;
    float bendFactor = 1.0f;
    ColorRGBAf healthyColor = {67.0f / 255.0f, 249.0f / 255.0f, 42.0f / 255.0f, 1.0f};
    ColorRGBAf dryColor = {205.0f / 255.0f, 188.0f / 255.0f, 26.0f / 255.0f, 1.0f};
    float lightmapFactor = 1.0f;
    int32_t renderMode = 2;
    int32_t usePrototypeMesh = 0;

    // Built by RefreshPrototypes: one object's geometry, uvs already in the atlas.
    dynamic_array<Vector3f> vertices{kMemTerrain};
    dynamic_array<Vector3f> normals{kMemTerrain};
    dynamic_array<Vector2f> uvs{kMemTerrain};
    dynamic_array<ColorRGBA32> colors{kMemTerrain};
    dynamic_array<uint16_t> triangles{kMemTerrain};

    DECLARE_SERIALIZE(DetailPrototype)
};

enum DetailRenderMode : int32_t
{
    kDetailBillboard = 0,
    kDetailMeshLit = 1,
    kDetailMeshGrass = 2,
};

// The seeded generator of the detail placement (xorshift-128).
struct DetailRandom
{
    uint32_t x = 0, y = 0, z = 0, w = 0;

    void Seed(uint32_t seed);
    uint32_t Next();
    // In [0, 1].
    float NextFloat();
};

// The ordered-dither count: objects of a cell of `count` at `density`, by the cell's place
// in its patch.
int32_t DitheredObjectCount(int32_t count, float density, int32_t x, int32_t y);

class DetailDatabase
{
public:
    static constexpr int32_t kMaxVertices = 50000;

    DetailDatabase(TerrainData& terrainData, TreeDatabase& treeDatabase)
        : m_TerrainData(terrainData), m_TreeDatabase(treeDatabase)
    {
    }
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    dynamic_array<DetailPatch>& GetPatches() { return m_Patches; }
    dynamic_array<DetailPrototype>& GetDetailPrototypes() { return m_DetailPrototypes; }
    dynamic_array<PPtr<Texture2D>>& GetPreloadTextureAtlasData() { return m_PreloadTextureAtlasData; }
    void SetPrototypesDirty() { m_PrototypesDirty = true; }
    bool ArePrototypesDirty() const { return m_PrototypesDirty; }

    // Patches per side = detailResolution / resolutionPerPatch in 0..10000, cells per patch
    // side clamped to 8..1000 (8 for a non-positive one); every count is discarded.
    void SetDetailResolution(int32_t detailResolution, int32_t resolutionPerPatch);
    int32_t GetPatchCount() const { return m_PatchCount; }
    int32_t GetPatchSamples() const { return m_PatchSamples; }
    int32_t GetResolution() const { return m_PatchCount * m_PatchSamples; }
    void ResetDirtyDetails();
    // Region operations over cells (xBase, yBase) .. (+ totalWidth, + totalHeight); maps are
    // row-major, totalWidth long. Cells outside the grid are neither read nor written.
    int32_t GetSupportedLayers(int32_t xBase, int32_t yBase, int32_t totalWidth, int32_t totalHeight,
                               int32_t* layers) const;
    void GetLayer(int32_t xBase, int32_t yBase, int32_t totalWidth, int32_t totalHeight, int32_t layer,
                  int32_t* map) const;
    void SetLayers(int32_t xBase, int32_t yBase, int32_t totalWidth, int32_t totalHeight, int32_t layer,
                   const int32_t* map);

    void SetDetailPrototypes(const dynamic_array<DetailPrototype>& prototypes);
    void RefreshPrototypes();
    void UpdateDetailPrototypesIfDirty();
    void SetupPreloadedAtlas();
    // After reading: a patch list that disagrees with the resolution leaves no patches, a
    // patch whose counts disagree with its layers is emptied; each logged.
    void CheckStoredPatches();
    void RemoveDetailPrototype(int32_t index);
    bool IsPatchEmpty(int32_t x, int32_t y) const;
    bool IsPatchDirty(int32_t x, int32_t y) const;
    // The patch's objects of one render mode merged in a new mesh owned by the caller; null
    // when none stands there.
    Mesh* BuildPatchMesh(int32_t x, int32_t y, const Vector3f& terrainSize, int32_t lightmapIndex,
                         int32_t renderMode, float density);

    Texture2D* GetAtlasTexture() const { return m_Atlas; }
    ColorRGBAf GetWavingGrassTint() const { return m_WavingGrassTint; }
    void SetWavingGrassTint(const ColorRGBAf& tint) { m_WavingGrassTint = tint; }
    float GetWavingGrassStrength() const { return m_WavingGrassStrength; }
    void SetWavingGrassStrength(float value) { m_WavingGrassStrength = value; }
    float GetWavingGrassAmount() const { return m_WavingGrassAmount; }
    void SetWavingGrassAmount(float value) { m_WavingGrassAmount = value; }
    float GetWavingGrassSpeed() const { return m_WavingGrassSpeed; }
    void SetWavingGrassSpeed(float value) { m_WavingGrassSpeed = value; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "DetailDatabase"; }

private:
    struct PatchRange
    {
        int32_t x0, x1, y0, y1;
    };
    PatchRange RegionPatches(int32_t xBase, int32_t yBase, int32_t totalWidth, int32_t totalHeight) const;
    void RefreshPrototypeGeometry(DetailPrototype& prototype, Texture2D*& texture) const;
    void RemapUVs(const Rectf* rects, size_t count);
    int32_t ContextID() const;

    TerrainData& m_TerrainData;
    TreeDatabase& m_TreeDatabase;
    dynamic_array<DetailPatch> m_Patches{kMemTerrain};
    dynamic_array<DetailPrototype> m_DetailPrototypes{kMemTerrain};
    int32_t m_PatchCount = 0;
    int32_t m_PatchSamples = 8;
    dynamic_array<Vector3f> m_RandomRotations{kMemTerrain};
    Texture2D* m_Atlas = nullptr;
    ColorRGBAf m_WavingGrassTint{0.7f, 0.6f, 0.5f, 0.0f};
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    DetailRandom m_Random;
    dynamic_array<PPtr<Texture2D>> m_PreloadTextureAtlasData{kMemTerrain};
    dynamic_array<Rectf> m_AtlasRects{kMemTerrain};
    bool m_PrototypesDirty = true;
};
