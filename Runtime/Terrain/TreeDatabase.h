#pragma once

// The tree prototypes and placed trees of a TerrainData, with the run-time data derived from
// each prototype. Instances keep normalised positions (x, z across the terrain, y the height
// over the height scale); validation keeps them in [0, 1] and drops those whose prototype
// index is out of range. Changes reach the terrain's users (8 after a prototype refresh, 2
// after any instance change). Main thread.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/PPtr.h"

class GameObject;
class Material;
class Mesh;
class TerrainData;

struct TreePrototype
{
    PPtr<GameObject> prefab;
    float bendFactor = 1.0f;

    DECLARE_SERIALIZE(TreePrototype)
};

struct TreeInstance
{
    Vector3f position;
    float widthScale = 0.0f;
    float heightScale = 0.0f;
    ColorRGBA32 color;
    ColorRGBA32 lightmapColor;
    int32_t index = 0;
    // Run time only: the squared horizontal distance to the camera, written by the culling.
    float temporaryDistance = 0.0f;

    DECLARE_SERIALIZE(TreeInstance)
};
static_assert(sizeof(TreeInstance) == 36);
static_assert(offsetof(TreeInstance, index) == 28);

class TreeDatabase
{
public:
    // What the renderers need of one prototype. It owns its material copies (hide flags 13):
    // replacing one deletes the previous copy, and so does its destruction.
    struct Prototype
    {
        static constexpr uint32_t kMaterialCopyHideFlags = 13;

        Prototype() = default;
        ~Prototype();
        Prototype(const Prototype&) = delete;
        Prototype& operator=(const Prototype&) = delete;

        PPtr<GameObject> prefab;
        PPtr<Mesh> mesh;
        // 0.5 / the material's _Cutoff, 1 without one.
        std::vector<float> inverseAlphaCutoff;
        std::vector<Material*> materials;
        // _Color, white without one.
        std::vector<ColorRGBAf> materialColors;
        // Copies drawn as imposters, on the shader's "BillboardShader" dependency.
        std::vector<Material*> imposterMaterials;
        float treeHeight = 0.0f;
        float treeVisibleHeight = 0.0f;
        float treeWidth = 0.0f;
        float treeAspectRatio = 0.0f;
        AABB bounds;
        float bendFactor = 1.0f;

        // From the prefab: its mesh, copies of its renderer's materials and the metrics of the
        // mesh bounds. A missing prefab, mesh, renderer or material logs and leaves the
        // prototype without materials.
        void Set(const TreePrototype& source, float bend, TerrainData& terrainData);
        // Colour, cut-off and the two copies of material i; false when its shader has no
        // "BillboardShader" (the imposter copy keeps the material's shader). An index outside
        // the vectors answers true.
        bool SetMaterial(size_t i, Material& material);
        // Height, visible height, width and aspect ratio from the mesh's local bounds. A flat
        // mesh has aspect ratio 0 when it is also without width, else 1.
        void SetBounds(const AABB& meshBounds);
    };

    explicit TreeDatabase(TerrainData& terrainData) : m_TerrainData(terrainData) {}
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    void RefreshPrototypes();
    void SetTreePrototypes(const dynamic_array<TreePrototype>& prototypes);
    void SetTreeInstances(const dynamic_array<TreeInstance>& instances);
    void ValidateTrees();
    void RecalculateTreePositions();
    bool AddTree(const TreeInstance& instance);
    // position is normalised (x, z); prototype index -1 matches every tree.
    int32_t RemoveTrees(const Vector2f& position, float radius, int32_t prototypeIndex);
    void RemoveTreePrototype(int32_t index);

    dynamic_array<TreePrototype>& GetTreePrototypes() { return m_Prototypes; }
    dynamic_array<TreeInstance>& GetInstances() { return m_Instances; }
    const std::vector<Prototype>& GetRuntimePrototypes() const { return m_RuntimePrototypes; }
    TerrainData& GetTerrainData() { return m_TerrainData; }

private:
    float GroundHeight(const Vector3f& position) const;

    TerrainData& m_TerrainData;
    dynamic_array<TreePrototype> m_Prototypes{kMemTerrain};
    dynamic_array<TreeInstance> m_Instances{kMemTerrain};
    std::vector<Prototype> m_RuntimePrototypes;
};
