#pragma once

// The navigation asset tests' process: the scene runtime with the navigation module, a
// layer table in the manager context (reset before each test), assets made from tile sets,
// and a stand-in navigation manager that records the calls it gets.

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/Testing/TileSetBuilder.h"
#include "Runtime/Serialize/TypeTree.h"

class RecordingNavMeshManager final : public NavMeshManager
{
public:
    void OnNavMeshDestroyed(const dtNavMesh* mesh) override { destroyed.push_back(mesh); }
    void SetAreaCost(int layer, float cost) override { costs.emplace_back(layer, cost); }

    std::vector<const dtNavMesh*> destroyed;
    std::vector<std::pair<int, float>> costs;
};

// One row per node, in visiting order: "depth type name [byteSize] metaflags".
inline std::vector<std::string> DescribeTree(const TypeTreeNode& node, bool withSize, int depth = 0)
{
    std::string row =
        std::to_string(depth) + " " + node.typeName.c_str() + " " + node.fieldName.c_str() + " ";
    if (withSize)
        row += std::to_string(node.byteSize) + " ";
    std::vector<std::string> rows{row + std::to_string(node.metaFlags)};
    for (const TypeTreeNode& child : node.children)
    {
        const std::vector<std::string> below = DescribeTree(child, withSize, depth + 1);
        rows.insert(rows.end(), below.begin(), below.end());
    }
    return rows;
}

inline const TypeTreeNode& ChildAt(const TypeTreeNode& node, int index)
{
    return *std::next(node.children.begin(), index);
}

// A NavMesh asset with the given stored tile set, not yet created.
NavMesh& NewNavMesh(const std::vector<unsigned char>& meshData = {});
// The same, created.
NavMesh& CreatedNavMesh(const TileSetSpec& set);
void DestroyNavMesh(NavMesh& mesh);

// Every layer, every include bit.
dtQueryFilter AllLayers();

class NavMeshAssetTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    NavMeshLayers& layers();
};
