/*
 * Sorts the trees around a camera into near trees, single billboards and whole leaves drawn from
 * cached quads. CullTrees marks last frame's leaves, walks the tree from far to near, and then
 * reports the marked leaves that were not reached as released. Leaves wholly past the fade are
 * taken as a unit and the rest are sorted tree by tree, which also stores each tree's squared
 * distance. FilterNearTrees relies on those distances, so it has to run after CullTrees.
 */
#include "Runtime/Terrain/TreeCulling.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Terrain/TreeDatabase.h"

// With billboards from 50, trees to 2000 and a fade of 5, the fade ends at 55 (3025 squared); with
// trees only to 52 it is cut to 2. Without imposters both limits equal the billboard distance, so
// no tree falls between them and none becomes a billboard.
TreeDistances ComputeTreeDistances(float billboardDistance, float treeDistance, float crossFadeLength,
                                   bool imposterEnabled)
{
    TreeDistances d;
    float fade = 0.0f;
    if (imposterEnabled)
    {
        d.start = std::min(billboardDistance, treeDistance);
        fade = crossFadeLength < 0.0f ? 0.0f : std::min(crossFadeLength, treeDistance - d.start);
    }
    else
    {
        treeDistance = billboardDistance;
        d.start = billboardDistance;
    }
    d.crossFadeLength = fade;
    d.sqrTreeDistance = treeDistance * treeDistance;
    d.sqrFadeEndDistance = (d.start + fade) * (d.start + fade);
    return d;
}

// Height is ignored, and a point over or under the box has distance 0. For a centre of 10 and an
// extent of 2, a point at 15 is 3 away on that axis.
float SqrHorizontalDistanceToBox(const Vector3f& point, const AABB& box)
{
    const float dx = std::max(0.0f, std::fabs(point.x - box.m_Center.x) - box.m_Extent.x);
    const float dz = std::max(0.0f, std::fabs(point.z - box.m_Center.z) - box.m_Extent.z);
    return dx * dx + dz * dz;
}

// Numbers a 3 by 3 grid around the box: x adds 0 to 2 from low to high, z adds 0, 3 or 6 from high
// to low. A camera past both maxima gets 2, and 4 means it is over the box.
int32_t TreeLeafOctant(const Vector3f& camera, const AABB& box)
{
    const Vector3f lo = box.GetMin(), hi = box.GetMax();
    const int32_t xpart = camera.x > hi.x ? 2 : camera.x > lo.x ? 1 : 0;
    const int32_t zpart = camera.z > hi.z ? 0 : camera.z > lo.z ? 3 : 6;
    return xpart + zpart;
}

namespace
{
// Indexed by TreeLeafOctant's result, so the order must follow its numbering; each entry points
// from the leaf towards the camera.
const Vector3f kOctantDirections[9] = {{-1, 0, 1}, {0, 0, 1},   {1, 0, 1},  {-1, 0, 0}, {0, 0, 0},
                                       {1, 0, 0},  {-1, 0, -1}, {0, 0, -1}, {1, 0, -1}};

struct Walk
{
    const TreeSet& set;
    TreeInstance* instances;
    const TreeDistances& d;
    const TreeCullView& view;
    TreeCullResult& result;

    void Leaf(TreeBinaryTree& node, float d2)
    {
        if (d2 > d.sqrFadeEndDistance)
        {
            if (!IntersectAABBFrustum(node.bounds, view.planes))
                return;
            node.octant = TreeLeafOctant(view.position, node.bounds);
            if (node.visibleState == 0)
            {
                // Resetting this makes a new leaf count as reordered too, even if the camera is in
                // the same octant as when it was last drawn.
                node.lastOctant = -1;
                result.newLeaves.push_back(&node);
            }
            node.visibleState = 1;
            result.visibleLeaves.push_back(&node);
            if (node.octant == node.lastOctant)
                return;
            node.lastOctant = node.octant;
            if (node.octant != 4)
            {
                const Vector3f dir = kOctantDirections[node.octant];
                const TreeInstance* trees = instances;
                // Ascending order along the direction to the camera puts the farthest trees first:
                // for octant 5, with the camera on the high x side, low x comes first.
                std::stable_sort(node.instances.begin(), node.instances.end(),
                                 [&](int32_t a, int32_t b)
                                 { return Dot(dir, trees[a].position) < Dot(dir, trees[b].position); });
            }
            result.reorderedLeaves.push_back(&node);
            return;
        }
        for (const int32_t i : node.instances)
        {
            const float t2 = SqrHorizontalDistance(view.position, set.WorldPosition(i));
            instances[i].temporaryDistance = t2;
            if (t2 >= d.sqrTreeDistance)
                continue;
            if (t2 < d.sqrFadeEndDistance)
                result.nearTrees.push_back(i);
            else if (IntersectAABBFrustum(set.WorldBox(i), view.planes))
                result.billboards.push_back(i);
            else
                result.nearTrees.push_back(i);
        }
    }

    void Visit(TreeBinaryTree& node)
    {
        const float d2 = SqrHorizontalDistanceToBox(view.position, node.bounds);
        if (d2 > d.sqrTreeDistance)
            return;
        if (node.IsLeaf())
        {
            Leaf(node, d2);
            return;
        }
        // The side away from the camera is visited first, so leaves are listed from back to front.
        if (node.PlaneSide(view.position) > 0.0f)
        {
            Visit(*node.negative);
            Visit(*node.positive);
        }
        else
        {
            Visit(*node.positive);
            Visit(*node.negative);
        }
    }
};
} // namespace

void CullTrees(TreeBinaryTree& root, const TreeSet& set, TreeInstance* instances,
               const TreeDistances& distances, const TreeCullView& view,
               const std::vector<TreeBinaryTree*>& previous, TreeCullResult& result)
{
    // A leaf whose meshes were dropped since has state 0 and is passed over, so it is not reported
    // as released.
    for (TreeBinaryTree* leaf : previous)
        if (leaf->visibleState == 1)
            leaf->visibleState = -1;
    // The previous list is read again after the walk, so it must not be one of the lists cleared
    // here.
    result.nearTrees.clear();
    result.billboards.clear();
    result.visibleLeaves.clear();
    result.newLeaves.clear();
    result.reorderedLeaves.clear();
    result.releasedLeaves.clear();
    Walk{set, instances, distances, view, result}.Visit(root);
    for (TreeBinaryTree* leaf : previous)
        if (leaf->visibleState == -1)
        {
            leaf->visibleState = 0;
            result.releasedLeaves.push_back(leaf);
        }
    // Far billboards come first, and the stable sort keeps the walk's order for equal distances.
    std::stable_sort(result.billboards.begin(), result.billboards.end(),
                     [instances](int32_t a, int32_t b)
                     { return instances[a].temporaryDistance > instances[b].temporaryDistance; });
}

void FilterNearTrees(std::vector<int32_t>& nearTrees, const TreeInstance* instances, float sqrFadeEndDistance)
{
    nearTrees.erase(std::remove_if(nearTrees.begin(), nearTrees.end(),
                                   [&](int32_t i)
                                   { return !(instances[i].temporaryDistance < sqrFadeEndDistance); }),
                    nearTrees.end());
}
