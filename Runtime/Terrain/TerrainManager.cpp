#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Terrain/TerrainData.h"

PhysKit::HeightField* TerrainManager::GetPhysicsHeightField(Heightmap& heightmap)
{
    return heightmap.GetPhysicsHeightField();
}

int32_t TerrainManager::GetPhysicMaterialIndex(const Heightmap& heightmap)
{
    return heightmap.GetMaterialIndex();
}

Vector3f TerrainManager::GetTerrainSize(const Heightmap& heightmap)
{
    return heightmap.GetSize();
}

Heightmap* TerrainManager::GetHeightmap(Object* object)
{
    auto* terrainData = dynamic_cast<TerrainData*>(object);
    return terrainData != nullptr ? &terrainData->GetHeightmap() : nullptr;
}

void TerrainManager::AddTerrainCollider(Heightmap& heightmap, ListNode<TerrainCollider>& node)
{
    heightmap.AddCollider(node);
}

void TerrainManager::GetTreePlacements(Object* object, std::vector<TerrainTreePlacement>& trees)
{
    auto* terrainData = dynamic_cast<TerrainData*>(object);
    if (terrainData == nullptr)
        return;
    TreeDatabase& database = terrainData->GetTreeDatabase();
    const dynamic_array<TreePrototype>& prototypes = database.GetTreePrototypes();
    for (const TreeInstance& instance : database.GetInstances())
    {
        TerrainTreePlacement tree;
        if (instance.index >= 0 && size_t(instance.index) < prototypes.size())
            tree.prefabInstanceID = prototypes[size_t(instance.index)].prefab.GetInstanceID();
        tree.position = instance.position;
        tree.widthScale = instance.widthScale;
        tree.heightScale = instance.heightScale;
        trees.push_back(tree);
    }
}

bool TerrainManager::SampleHeight(Object* object, const Vector3f& terrainPosition,
                                  const Vector3f& worldPosition, float& height)
{
    auto* terrainData = dynamic_cast<TerrainData*>(object);
    if (terrainData == nullptr)
        return false;
    const Heightmap& heightmap = terrainData->GetHeightmap();
    if (heightmap.IsEmpty())
        return false;
    const Vector3f size = heightmap.GetSize();
    if (!(size.x > 0.0f) || !(size.z > 0.0f))
        return false;
    const float u = (worldPosition.x - terrainPosition.x) / size.x;
    const float v = (worldPosition.z - terrainPosition.z) / size.z;
    // NaN fails both comparisons and is refused with the positions off the terrain.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    height = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

void TerrainManager::CullAllTerrains(uint32_t)
{
    // No terrain instance renders yet: the enabled terrains have nothing to cull.
}

void TerrainManager::SetLightmapIndexOnAllTerrains(int32_t) {}

void TerrainManager::AddTerrain(TerrainInstance* terrain)
{
    if (std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), terrain) == m_ActiveTerrains.end())
        m_ActiveTerrains.push_back(terrain);
    m_ActiveTerrain = terrain;
}

void TerrainManager::RemoveTerrain(TerrainInstance* terrain)
{
    const auto found = std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), terrain);
    if (found != m_ActiveTerrains.end())
        m_ActiveTerrains.erase(found);
    if (m_ActiveTerrain == terrain)
        m_ActiveTerrain = nullptr;
}

void TerrainManager::CollectCameraTreeData(const SceneNode*& nodes, const AABB*& bounds, int32_t& count)
{
    nodes = nullptr;
    bounds = nullptr;
    count = 0;
}

void CreateTerrainManager()
{
    SetITerrainManager(new TerrainManager());
}

void DestroyTerrainManager()
{
    delete GetITerrainManager();
    SetITerrainManager(nullptr);
}
