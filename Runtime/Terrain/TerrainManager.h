#pragma once

// The one ITerrainManager: the enabled terrains in the order of enabling, the active (most
// recently enabled) one, and the heightmap queries of physics and navigation. Created by the
// class initialisation of TerrainData and published as the module interface; destroyed by its
// class clean-up. Main thread.

#include <vector>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"

class Camera;
class IntermediateRenderers;
class TerrainInstance;

// What one cull of the terrains reads of its camera.
struct TerrainCullView
{
    int32_t cameraInstanceID = 0;
    uint32_t cullingMask = 0;
    TerrainLODView lod;
    int32_t frame = 0;
    // Where the patch renderers are queued.
    IntermediateRenderers* list = nullptr;
    // The camera trees and details are drawn for; without one, `trees` and `details` stand
    // in (tests).
    Camera* camera = nullptr;
    const TreeFrameView* trees = nullptr;
    const DetailFrameView* details = nullptr;
};

class TerrainManager final : public ITerrainManager
{
public:
    PhysKit::HeightField* GetPhysicsHeightField(Heightmap& heightmap) override;
    int32_t GetPhysicMaterialIndex(const Heightmap& heightmap) override;
    Vector3f GetTerrainSize(const Heightmap& heightmap) override;
    bool SampleHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                      float& height) override;
    // The render manager's current camera through CullTerrains.
    void CullAllTerrains(uint32_t cullingMask) override;
    // Every selection first, then every neighbour link, then every level constraint, then
    // each terrain's drawing: patches of one frame meet across the seams.
    void CullTerrains(const TerrainCullView& view);
    void SetLightmapIndexOnAllTerrains(int32_t lightmapIndex) override;
    void AddTerrain(TerrainInstance* terrain) override;
    void RemoveTerrain(TerrainInstance* terrain) override;
    TerrainInstance* GetActiveTerrain() override { return m_ActiveTerrain; }
    const std::vector<TerrainInstance*>& GetActiveTerrains() override { return m_ActiveTerrains; }
    // Device loss: every patch buffer of every camera's renderer deleted; the patches rebuild
    // when next drawn, so the reload has nothing to do.
    void UnloadTerrainsFromGfxDevice() override;
    void ReloadTerrainsToGfxDevice() override;
    void CollectCameraTreeData(const SceneNode*& nodes, const AABB*& bounds, int32_t& count) override;
    Heightmap* GetHeightmap(Object* terrainData) override;
    void AddTerrainCollider(Heightmap& heightmap, ListNode<TerrainCollider>& node) override;
    // A tree whose prototype index is out of range gets prefab 0, which builds nothing.
    void GetTreePlacements(Object* terrainData, std::vector<TerrainTreePlacement>& trees) override;

private:
    void DrawTrees(TerrainInstance& terrain, TreeRenderer& trees, const TerrainCullView& view);
    std::vector<TerrainInstance*> m_ActiveTerrains;
    // The near trees' render nodes of the last cull, for the camera's culling input.
    std::vector<SceneNode> m_TreeNodes;
    std::vector<AABB> m_TreeBounds;
    TerrainInstance* m_ActiveTerrain = nullptr;
};

// The class initialisation and clean-up of TerrainData: create and publish the manager,
// destroy it and clear the slot.
void CreateTerrainManager();
void DestroyTerrainManager();
