#pragma once

// The terrain asset: the height grid, the splat layers, the trees and the detail layers, and
// the set of game objects using it, which hear of every change as "OnTerrainChanged" with the
// flags below, in ascending instance-ID order. Main thread, apart from the loading-thread hook.

#include <cstdint>
#include <set>

#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Physics/TerrainDataReference.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TreeDatabase.h"

class GameObject;

enum TerrainChangedFlags : int32_t
{
    kTerrainChangedHeightmap = 1,
    kTerrainChangedTreeInstances = 2,
    kTerrainChangedDelayedHeightmap = 4,
    kTerrainChangedFlushEverything = 8,
    kTerrainChangedRemoveDirtyDetails = 16,
    kTerrainChangedWillBeDestroyed = 256,
};

class TerrainData final : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::TerrainData;

    explicit TerrainData(MemoryLabel label);
    ~TerrainData() override;

    DECLARE_OBJECT_SERIALIZE(TerrainData)
    int32_t GetClassID() const override { return kClassID; }
    void PostLoad(int32_t mode) override;
    void PostLoadOnLoadingThread() override;
    void CheckConsistency() override;

    void NotifyUsers(int32_t flags);
    // The game object's instance ID (0 for none) joins the set; whether it was new.
    bool AddUser(GameObject* gameObject);
    int32_t RemoveUser(GameObject* gameObject);
    bool HasUser(GameObject* gameObject) const;

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

private:
    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<int32_t> m_Users;
};
