#pragma once

// The terrain module's interface.
// The core reaches the module only through this interface; a missing module leaves it null.
// Slots a caller may do without answer neutral values by default, so that fakes implement only
// the slots they exercise.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector3.h"

class AABB;
class Heightmap;
class Object;
class TerrainCollider;
class TerrainInstance;
struct SceneNode;
template <class T> class ListNode;
namespace PhysKit
{
class HeightField;
} // namespace PhysKit

// One placed tree as a terrain collider builds its capsule from it: the prefab of the tree's
// prototype (0 when the prototype index is out of range), the normalised position and the scales.
struct TerrainTreePlacement
{
    int32_t prefabInstanceID = 0;
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    float widthScale = 0.0f;
    float heightScale = 0.0f;
};

class ITerrainManager
{
public:
    virtual ~ITerrainManager() = 0;

    // The heightmap's physics height field, made on first use; null without one.
    virtual PhysKit::HeightField* GetPhysicsHeightField(Heightmap& heightmap)
    {
        (void)heightmap;
        return nullptr;
    }
    // The physics material index of the heightmap's default physic material, 0 when none.
    virtual int32_t GetPhysicMaterialIndex(const Heightmap& heightmap)
    {
        (void)heightmap;
        return 0;
    }
    // The world size of the heightmap: (scale.x * (width - 1), scale.y, scale.z * (height - 1)).
    virtual Vector3f GetTerrainSize(const Heightmap& heightmap)
    {
        (void)heightmap;
        return Vector3f(0.0f, 0.0f, 0.0f);
    }
    // Whether the world position lies over the terrain data (an object of another class
    // answers false); height receives the world height there, the terrain's position included.
    virtual bool SampleHeight(Object* terrainData, const Vector3f& terrainPosition,
                              const Vector3f& worldPosition, float& height)
    {
        (void)terrainData, (void)terrainPosition, (void)worldPosition, (void)height;
        return false;
    }
    // Culls every terrain for the camera being culled; called only with a culling mask that
    // is not 0.
    virtual void CullAllTerrains(uint32_t cullingMask) = 0;
    virtual void SetLightmapIndexOnAllTerrains(int32_t lightmapIndex) { (void)lightmapIndex; }
    // Lists the terrain once and makes it the active one.
    virtual void AddTerrain(TerrainInstance* terrain) { (void)terrain; }
    // Unlists it; when it was the active one there is none after.
    virtual void RemoveTerrain(TerrainInstance* terrain) { (void)terrain; }
    virtual TerrainInstance* GetActiveTerrain() { return nullptr; }
    virtual const std::vector<TerrainInstance*>& GetActiveTerrains()
    {
        static const std::vector<TerrainInstance*> none;
        return none;
    }
    // Device loss and restore; safe at any time on the main thread.
    virtual void UnloadTerrainsFromGfxDevice() {}
    virtual void ReloadTerrainsToGfxDevice() {}
    // The terrain nodes of the camera's cull (the fifth node set): parallel node and bounds
    // arrays that stay valid until the next cull.
    virtual void CollectCameraTreeData(const SceneNode*& nodes, const AABB*& bounds, int32_t& count) = 0;

    // What a terrain collider (3D physics, below this module) needs of its terrain data beyond
    // the heightmap queries above. The heightmap of a terrain data; null for null or an object
    // of another class.
    virtual Heightmap* GetHeightmap(Object* terrainData)
    {
        (void)terrainData;
        return nullptr;
    }
    // Moves the collider's node into the heightmap's collider list: the heightmap recreates
    // every listed collider after its grid changes and cleans them before it goes.
    virtual void AddTerrainCollider(Heightmap& heightmap, ListNode<TerrainCollider>& node)
    {
        (void)heightmap, (void)node;
    }
    // The terrain data's trees in instance order; nothing for an object of another class.
    virtual void GetTreePlacements(Object* terrainData, std::vector<TerrainTreePlacement>& trees)
    {
        (void)terrainData, (void)trees;
    }
};

inline ITerrainManager::~ITerrainManager() = default;

// Null until the terrain module stores its implementation, and again after it stores null.
ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* implementation);
