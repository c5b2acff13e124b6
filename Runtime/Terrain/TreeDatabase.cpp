#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
// [0, 1]; NaN becomes 0.
float Clamp01(float value)
{
    return value > 0.0f ? std::min(value, 1.0f) : 0.0f;
}

bool IsValidPrototypeIndex(int32_t index, size_t count)
{
    return index >= 0 && size_t(index) < count;
}
} // namespace

void TreeDatabase::Prototype::SetBounds(const AABB& meshBounds)
{
    bounds = meshBounds;
    const Vector3f& c = meshBounds.m_Center;
    const Vector3f& e = meshBounds.m_Extent;
    treeHeight = 2.0f * e.y;
    treeVisibleHeight = c.y + e.y;
    treeWidth = 1.9f * std::max(std::max(std::fabs(c.x - e.x), std::fabs(c.x + e.x)),
                                std::max(std::fabs(c.z - e.z), std::fabs(c.z + e.z)));
    if (treeHeight != 0.0f)
        treeAspectRatio = treeWidth / treeHeight;
    else
        treeAspectRatio = treeWidth == 0.0f ? 0.0f : 1.0f;
}

void TreeDatabase::RefreshPrototypes()
{
    m_RuntimePrototypes.clear();
    m_RuntimePrototypes.resize_initialized(m_Prototypes.size());
    for (size_t i = 0; i < m_Prototypes.size(); ++i)
    {
        Prototype& runtime = m_RuntimePrototypes[i];
        runtime.prefab = m_Prototypes[i].prefab;
        runtime.bendFactor = m_Prototypes[i].bendFactor;
        if (dynamic_cast<GameObject*>(InstanceIDToObject(runtime.prefab.GetInstanceID())) == nullptr)
            ErrorStringObject(
                Format("A tree couldn't be loaded because the prefab is missing.\nPlease select any "
                       "instance of the %s asset in a scene and make it reference only tree prefabs "
                       "that exist.",
                       m_TerrainData.GetName()),
                m_TerrainData.GetInstanceID());
    }
    m_TerrainData.NotifyUsers(kTerrainChangedFlushEverything);
}

void TreeDatabase::SetTreePrototypes(const dynamic_array<TreePrototype>& prototypes)
{
    m_Prototypes = prototypes;
    ValidateTrees();
    RefreshPrototypes();
}

void TreeDatabase::SetTreeInstances(const dynamic_array<TreeInstance>& instances)
{
    m_Instances = instances;
    ValidateTrees();
    m_TerrainData.NotifyUsers(kTerrainChangedTreeInstances);
}

void TreeDatabase::ValidateTrees()
{
    std::set<int32_t> invalid;
    size_t kept = 0;
    for (size_t i = 0; i < m_Instances.size(); ++i)
    {
        TreeInstance tree = m_Instances[i];
        tree.position =
            Vector3f(Clamp01(tree.position.x), Clamp01(tree.position.y), Clamp01(tree.position.z));
        if (!IsValidPrototypeIndex(tree.index, m_Prototypes.size()))
        {
            invalid.insert(tree.index);
            continue;
        }
        m_Instances[kept++] = tree;
    }
    m_Instances.resize_initialized(kept);
    for (int32_t index : invalid)
        ErrorString(Format("Tree removed: invalid prototype index %d", index));
}

float TreeDatabase::GroundHeight(const Vector3f& position) const
{
    const Heightmap& heightmap = m_TerrainData.GetHeightmap();
    const float scale = heightmap.GetScale().y;
    return scale != 0.0f ? heightmap.GetInterpolatedHeight(position.x, position.z) / scale : 0.0f;
}

void TreeDatabase::RecalculateTreePositions()
{
    for (TreeInstance& tree : m_Instances)
        tree.position.y = GroundHeight(tree.position);
    ValidateTrees();
    m_TerrainData.NotifyUsers(kTerrainChangedTreeInstances);
}

bool TreeDatabase::AddTree(const TreeInstance& instance)
{
    if (!IsValidPrototypeIndex(instance.index, m_Prototypes.size()))
    {
        ErrorString(Format("Cannot add tree instance: invalid prototype index %d", instance.index));
        return false;
    }
    m_Instances.push_back(instance);
    m_Instances.back().position.y = GroundHeight(instance.position);
    ValidateTrees();
    m_TerrainData.NotifyUsers(kTerrainChangedTreeInstances);
    return true;
}

int32_t TreeDatabase::RemoveTrees(const Vector2f& position, float radius, int32_t prototypeIndex)
{
    size_t kept = 0;
    for (size_t i = 0; i < m_Instances.size(); ++i)
    {
        const TreeInstance& tree = m_Instances[i];
        const float dx = tree.position.x - position.x, dz = tree.position.z - position.y;
        const bool stays =
            (prototypeIndex != -1 && prototypeIndex != tree.index) || dx * dx + dz * dz > radius * radius;
        if (stays)
            m_Instances[kept++] = tree;
    }
    const int32_t removed = static_cast<int32_t>(m_Instances.size() - kept);
    if (removed == 0)
        return 0;
    m_Instances.resize_initialized(kept);
    ValidateTrees();
    m_TerrainData.NotifyUsers(kTerrainChangedTreeInstances);
    return removed;
}

void TreeDatabase::RemoveTreePrototype(int32_t)
{
    ErrorString("only implemented in editor");
}
