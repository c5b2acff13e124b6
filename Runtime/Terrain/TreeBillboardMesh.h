#pragma once

// The camera-facing quads of far trees: four vertices per tree, all at the tree's position,
// the quad's offsets carried in the texture coordinates for the billboard shader to apply.
// One mesh holds at most kMaxBillboardsPerMesh trees so its indices stay 16-bit.

#include <cstdint>

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Terrain/TreeBinaryTree.h"

class Mesh;

inline constexpr int32_t kMaxBillboardsPerMesh = 16383;

// Per prototype: the metrics of Tree database prototypes and the atlas strip (x offset, y
// offset, width, height). Missing entries give zero-sized quads.
struct TreeBillboardSource
{
    const TreeSet* set = nullptr;
    const float* treeHeight = nullptr;
    const float* treeWidth = nullptr;
    const float* treeVisibleHeight = nullptr;
    const Vector4f* areas = nullptr;
    int32_t areaCount = 0;
};

// Refills the mesh from trees[0 .. count) (count is cut to kMaxBillboardsPerMesh); sub-mesh
// 0 gets six indices per tree when withIndices is set, else none.
void BuildTreeBillboardMesh(Mesh& mesh, const TreeBillboardSource& source, const int32_t* trees,
                            int32_t count, bool withIndices);
// Rewrites sub-mesh 0 as 6 indices per tree in the list's order: 4k, 4k+1, 4k+2, 4k+2, 4k+1,
// 4k+3 for k below count (at most kMaxBillboardsPerMesh).
void WriteTreeBillboardIndices(Mesh& mesh, int32_t count);
// How many meshes a list of count billboards needs.
inline int32_t TreeBillboardChunkCount(int32_t count)
{
    return count <= 0 ? 0 : (count + kMaxBillboardsPerMesh - 1) / kMaxBillboardsPerMesh;
}
