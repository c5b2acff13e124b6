#pragma once

// The spatial tree over a terrain's placed trees: leaves of at most a limit of trees, split
// by vertical planes through the middle of the trees' positions along their wider horizontal
// axis. Each node's bounds hold the world boxes of its trees; a leaf keeps its trees in the
// order its cached billboard quads are drawn. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Vector3.h"

class Mesh;
struct TreeInstance;

// What the tree needs of a database: the instances, the prototype bounds and the terrain's
// place in the world. Instances naming no prototype get a point box.
struct TreeSet
{
    const TreeInstance* instances = nullptr;
    int32_t instanceCount = 0;
    const AABB* prototypeBounds = nullptr;
    int32_t prototypeCount = 0;
    Vector3f terrainPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f terrainSize = Vector3f(0.0f, 0.0f, 0.0f);

    Vector3f WorldPosition(int32_t instance) const;
    AABB WorldBox(int32_t instance) const;
};

struct TreeBinaryTree
{
    static constexpr int32_t kLeafLimit = 500;

    std::vector<int32_t> instances;
    AABB bounds;
    Mesh* leafMesh = nullptr;
    // A leaf of more trees than one mesh may index (trees at one point are never split): its
    // quads past the first mesh's, a mesh per further chunk.
    std::vector<Mesh*> moreLeafMeshes;
    int32_t lastOctant = -1;
    int32_t octant = -1;
    // 0 no leaf mesh, 1 drawn this frame, -1 drawn last frame (released unless drawn again).
    int32_t visibleState = 0;
    Vector3f planeNormal = Vector3f(0.0f, 0.0f, 0.0f);
    float planeDistance = 0.0f;
    std::vector<int32_t> prototypes;
    std::unique_ptr<TreeBinaryTree> positive;
    std::unique_ptr<TreeBinaryTree> negative;

    bool IsLeaf() const { return positive == nullptr; }
    float PlaneSide(const Vector3f& point) const { return Dot(planeNormal, point) + planeDistance; }
};

// Every instance of the set, in order; none when the set is empty.
std::unique_ptr<TreeBinaryTree> BuildTreeBinaryTree(const TreeSet& set,
                                                    int32_t leafLimit = TreeBinaryTree::kLeafLimit);
// Adds instance `index` to the leaf its position falls in; false when there is no root or
// that leaf already holds twice the limit (the caller rebuilds). The leaf's cached order is
// dropped: destroyLeafMesh runs on its mesh, if any.
bool InsertIntoTreeBinaryTree(TreeBinaryTree* root, const TreeSet& set, int32_t index,
                              void (*destroyLeafMesh)(Mesh*), int32_t leafLimit = TreeBinaryTree::kLeafLimit);
// Runs destroyLeafMesh on the node's leaf meshes and forgets them (visible state 0).
void DropLeafMeshes(TreeBinaryTree& node, void (*destroyLeafMesh)(Mesh*));
// Runs destroyLeafMesh on every leaf mesh left in the tree.
void ReleaseTreeLeafMeshes(TreeBinaryTree& node, void (*destroyLeafMesh)(Mesh*));
