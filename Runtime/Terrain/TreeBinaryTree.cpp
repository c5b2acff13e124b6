/*
 * Builds and updates the spatial tree, with trees held as indices into the set's instances. Split
 * works from the top down: it computes a node's bounds and prototypes while the node still has its
 * trees, then passes the trees on to two children, so only leaves keep a list. Insertion walks
 * down by the same plane test and adds to one leaf. The mesh functions reset cached leaf meshes
 * and leave the destroying to the callback.
 */
#include "Runtime/Terrain/TreeBinaryTree.h"

#include <algorithm>

#include "Runtime/Terrain/TreeDatabase.h"

Vector3f TreeSet::WorldPosition(int32_t instance) const
{
    const Vector3f& p = instances[instance].position;
    return terrainPosition + Vector3f(terrainSize.x * p.x, terrainSize.y * p.y, terrainSize.z * p.z);
}

AABB TreeSet::WorldBox(int32_t instance) const
{
    const TreeInstance& tree = instances[instance];
    const Vector3f world = WorldPosition(instance);
    if (tree.index < 0 || tree.index >= prototypeCount)
        return AABB(world, Vector3f(0.0f, 0.0f, 0.0f));
    const AABB& box = prototypeBounds[tree.index];
    const float ws = tree.widthScale, hs = tree.heightScale;
    return AABB(world + Vector3f(ws * box.m_Center.x, hs * box.m_Center.y, ws * box.m_Center.z),
                Vector3f(ws * box.m_Extent.x, hs * box.m_Extent.y, ws * box.m_Extent.z));
}

namespace
{
void RecalculateBoundsAndPrototypes(TreeBinaryTree& node, const TreeSet& set)
{
    node.prototypes.clear();
    if (node.instances.empty())
        return;
    MinMaxAABB bounds(set.WorldPosition(node.instances[0]), set.WorldPosition(node.instances[0]));
    for (const int32_t i : node.instances)
    {
        const AABB box = set.WorldBox(i);
        bounds.Encapsulate(box.GetMin());
        bounds.Encapsulate(box.GetMax());
        // Indices are gathered as they are, without a range check, so the sorted, distinct list
        // can also hold one that names no prototype.
        node.prototypes.push_back(set.instances[i].index);
    }
    node.bounds = AABB(bounds);
    std::sort(node.prototypes.begin(), node.prototypes.end());
    node.prototypes.erase(std::unique(node.prototypes.begin(), node.prototypes.end()), node.prototypes.end());
}

void Split(TreeBinaryTree& node, const TreeSet& set, int32_t limit)
{
    RecalculateBoundsAndPrototypes(node, set);
    if (int32_t(node.instances.size()) <= limit)
        return;
    MinMaxAABB positions;
    for (const int32_t i : node.instances)
        positions.Encapsulate(set.WorldPosition(i));
    const Vector3f extent = positions.GetExtent(), centre = positions.GetCenter();
    // Trees that share one horizontal position cannot be parted by a vertical plane, so the node
    // stays a leaf however many it holds.
    if (extent.x < 1e-6f && extent.z < 1e-6f)
        return;
    node.planeNormal = extent.x > extent.z ? Vector3f(1.0f, 0.0f, 0.0f) : Vector3f(0.0f, 0.0f, 1.0f);
    // For positions from x 10 to 30 the centre is 20 and the distance -20: a tree at 25 gives 5
    // and goes to the positive child, one at exactly 20 gives 0 and goes to the negative.
    node.planeDistance = -Dot(node.planeNormal, centre);
    auto positive = std::make_unique<TreeBinaryTree>();
    auto negative = std::make_unique<TreeBinaryTree>();
    for (const int32_t i : node.instances)
        (node.PlaneSide(set.WorldPosition(i)) > 0.0f ? positive : negative)->instances.push_back(i);
    // If rounding puts all trees on one side, splitting again would never end. The node keeps its
    // list and has no children yet, so it still counts as a leaf.
    if (positive->instances.empty() || negative->instances.empty())
        return;
    node.instances.clear();
    node.instances.shrink_to_fit();
    Split(*positive, set, limit);
    Split(*negative, set, limit);
    node.positive = std::move(positive);
    node.negative = std::move(negative);
}
} // namespace

std::unique_ptr<TreeBinaryTree> BuildTreeBinaryTree(const TreeSet& set, int32_t leafLimit)
{
    if (set.instanceCount <= 0)
        return nullptr;
    auto root = std::make_unique<TreeBinaryTree>();
    root->instances.resize(size_t(set.instanceCount));
    for (int32_t i = 0; i < set.instanceCount; ++i)
        root->instances[size_t(i)] = i;
    Split(*root, set, leafLimit);
    return root;
}

bool InsertIntoTreeBinaryTree(TreeBinaryTree* root, const TreeSet& set, int32_t index,
                              void (*destroyLeafMesh)(Mesh*), int32_t leafLimit)
{
    if (root == nullptr)
        return false;
    const Vector3f position = set.WorldPosition(index);
    const AABB box = set.WorldBox(index);
    TreeBinaryTree* node = root;
    for (;;)
    {
        // Bounds grow on the way down, before the leaf is known to have room, so after a false
        // return they already include the new tree.
        MinMaxAABB merged(node->bounds);
        merged.Encapsulate(box.GetMin());
        merged.Encapsulate(box.GetMax());
        node->bounds = AABB(merged);
        if (node->IsLeaf())
            break;
        node = node->PlaneSide(position) > 0.0f ? node->positive.get() : node->negative.get();
    }
    // The new tree goes at the end of the list, out of order; -1 matches no octant, so the next
    // culling that draws this leaf sorts it again.
    node->lastOctant = -1;
    DropLeafMeshes(*node, destroyLeafMesh);
    // With the default limit of 500 a leaf refuses from 1000 trees on. An empty leaf accepts a
    // tree even when the limit is 0.
    if (!node->instances.empty() && int32_t(node->instances.size()) >= 2 * leafLimit)
        return false;
    node->instances.push_back(index);
    RecalculateBoundsAndPrototypes(*node, set);
    return true;
}

void DropLeafMeshes(TreeBinaryTree& node, void (*destroyLeafMesh)(Mesh*))
{
    // With a null callback the meshes are only forgotten, not destroyed.
    if (destroyLeafMesh != nullptr)
    {
        if (node.leafMesh != nullptr)
            destroyLeafMesh(node.leafMesh);
        for (Mesh* mesh : node.moreLeafMeshes)
            destroyLeafMesh(mesh);
    }
    node.leafMesh = nullptr;
    node.moreLeafMeshes.clear();
    node.visibleState = 0;
}

void ReleaseTreeLeafMeshes(TreeBinaryTree& node, void (*destroyLeafMesh)(Mesh*))
{
    DropLeafMeshes(node, destroyLeafMesh);
    if (node.positive)
        ReleaseTreeLeafMeshes(*node.positive, destroyLeafMesh);
    if (node.negative)
        ReleaseTreeLeafMeshes(*node.negative, destroyLeafMesh);
}
