#pragma once

// Which form each tree takes for one camera: the horizontal distances of the bands, and the
// walk over the spatial tree that sorts trees into mesh trees, individual billboards (far to
// near) and whole leaves drawn as one cached billboard mesh, with the leaves' quad order kept
// per camera octant. No device work: the caller makes, fills and releases the leaf meshes.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Terrain/TreeBinaryTree.h"

struct TreeDistances
{
    float start = 0.0f;
    float crossFadeLength = 0.0f;
    float sqrTreeDistance = 0.0f;
    float sqrFadeEndDistance = 0.0f;
};

// Without imposters (no render textures) trees end at the billboard distance and none is a
// billboard.
TreeDistances ComputeTreeDistances(float billboardDistance, float treeDistance, float crossFadeLength,
                                   bool imposterEnabled);

struct TreeCullView
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Plane planes[6];
};

struct TreeCullResult
{
    // Instances, in walk order; invisible trees beyond the band are removed by FilterNearTrees.
    std::vector<int32_t> nearTrees;
    // Sorted by temporaryDistance, largest first.
    std::vector<int32_t> billboards;
    std::vector<TreeBinaryTree*> visibleLeaves;
    // Leaves that had no mesh: the caller makes one from their trees.
    std::vector<TreeBinaryTree*> newLeaves;
    // Leaves whose order changed: the caller rewrites their indices.
    std::vector<TreeBinaryTree*> reorderedLeaves;
    // Leaves drawn last frame and not this one: the caller releases their mesh (state 0 set).
    std::vector<TreeBinaryTree*> releasedLeaves;
};

// instances' temporaryDistance is written for the trees of near leaves. `previous` holds the
// leaves drawn last frame (the result's visibleLeaves of that frame).
void CullTrees(TreeBinaryTree& root, const TreeSet& set, TreeInstance* instances,
               const TreeDistances& distances, const TreeCullView& view,
               const std::vector<TreeBinaryTree*>& previous, TreeCullResult& result);

// 0..8 from the camera's horizontal place against the box; 4 is inside.
int32_t TreeLeafOctant(const Vector3f& camera, const AABB& box);

// Keeps, in order, the near trees closer than the end of the cross-fade band.
void FilterNearTrees(std::vector<int32_t>& nearTrees, const TreeInstance* instances,
                     float sqrFadeEndDistance);

inline float SqrHorizontalDistance(const Vector3f& a, const Vector3f& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}
float SqrHorizontalDistanceToBox(const Vector3f& point, const AABB& box);
