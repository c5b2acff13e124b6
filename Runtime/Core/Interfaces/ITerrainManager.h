#pragma once

// The terrain module's interface.
// The core reaches the module only through this interface; a missing module leaves it null.

#include <cstdint>

class AABB;
struct SceneNode;

class ITerrainManager
{
public:
    virtual ~ITerrainManager() = 0;

    // Culls every terrain for the camera being culled; called only with a culling mask that
    // is not 0.
    virtual void CullAllTerrains(uint32_t cullingMask) = 0;
    // The terrain nodes of the camera's cull (the fifth node set): parallel node and bounds
    // arrays that stay valid until the next cull.
    virtual void CollectTerrainNodes(const SceneNode*& nodes, const AABB*& bounds, int32_t& count) = 0;
};

inline ITerrainManager::~ITerrainManager() = default;

// Null until the terrain module stores its implementation, and again after it stores null.
ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* implementation);
