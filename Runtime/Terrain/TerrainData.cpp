/*
 * Ties the splat, tree and detail databases and the heightmap into one asset, and broadcasts
 * changes to the game objects using it. Users are held as instance IDs, so one that no longer
 * resolves is skipped instead of being reached through a dangling pointer. PostLoad finishes a
 * load, and does less when PostLoadOnLoadingThread has already prepared the base map.
 */
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjectFlags.h"

#include <vector>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"

namespace
{
int32_t InstanceIDOf(const GameObject* gameObject)
{
    return gameObject != nullptr ? gameObject->GetInstanceID() : 0;
}
} // namespace

// The detail database is handed the tree database, so the header must keep declaring the tree
// database first: members are constructed in declaration order.
TerrainData::TerrainData(MemoryLabel label)
    : NamedObject(label), m_SplatDatabase(*this), m_TreeDatabase(*this),
      m_DetailDatabase(*this, m_TreeDatabase), m_Heightmap(this)
{
}

TerrainData::~TerrainData()
{
    // Sent while the members still exist, before their destructors run.
    NotifyUsers(kTerrainChangedWillBeDestroyed);
    m_Users.clear();
    // The members go in reverse order: the heightmap (and its physics height field) first.
}

void TerrainData::NotifyUsers(int32_t flags)
{
    // A copy: a receiver may add or remove users (disabling its terrain) while it is told.
    const std::vector<int32_t> users(m_Users.begin(), m_Users.end());
    for (int32_t id : users)
    {
        auto* gameObject = dynamic_cast<GameObject*>(InstanceIDToObject(id));
        if (gameObject == nullptr)
            continue;
        MessageData data;
        data.type = kMessageParameterInt;
        data.value.intValue = flags;
        gameObject->SendMessageAny(kOnTerrainChanged, data);
    }
}

bool TerrainData::AddUser(GameObject* gameObject)
{
    return m_Users.insert(InstanceIDOf(gameObject)).second;
}

int32_t TerrainData::RemoveUser(GameObject* gameObject)
{
    // The set holds an ID at most once, so this is 0 or 1.
    return static_cast<int32_t>(m_Users.erase(InstanceIDOf(gameObject)));
}

bool TerrainData::HasUser(GameObject* gameObject) const
{
    return m_Users.count(InstanceIDOf(gameObject)) != 0;
}

void TerrainData::PostLoad(int32_t mode)
{
    NamedObject::PostLoad(mode);
    // Read on the loading thread: its hook already built the base map.
    const bool threaded = (mode & kTerrainLoadedOnLoadingThread) != 0;
    m_SplatDatabase.PostLoad(mode);
    m_DetailDatabase.SetPrototypesDirty();
    if (threaded)
        m_DetailDatabase.UpdateDetailPrototypesIfDirty();
    m_TreeDatabase.RefreshPrototypes();
    NotifyUsers(kTerrainChangedFlushEverything);
    m_Heightmap.PostLoad();
    if (threaded)
        m_SplatDatabase.UploadBasemap();
    else
        m_SplatDatabase.RecalculateBasemapIfDirty();
}

void TerrainData::PostLoadOnLoadingThread()
{
    // Passing false leaves the upload out; PostLoad does it later through UploadBasemap.
    m_SplatDatabase.RecalculateBasemap(false);
    m_DetailDatabase.SetPrototypesDirty();
    m_DetailDatabase.SetupPreloadedAtlas();
}

void TerrainData::CheckConsistency()
{
    NamedObject::CheckConsistency();
    m_TreeDatabase.ValidateTrees();
}
