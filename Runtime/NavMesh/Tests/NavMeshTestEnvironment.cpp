/*
 * Prepares the process for the navigation tests and supplies their assets. A global environment
 * starts the scene runtime and puts a layer table in the manager context before the first test,
 * and stops the runtime after the last. That table is shared, so the fixture resets it before each
 * test. The asset helpers create objects through the class registry and so need the runtime
 * running.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/NavMesh/NavigationModule.h"
#include "Runtime/NavMesh/Tests/NavMeshTestSupport.h"

namespace
{
constexpr const EngineSubsystem* kNavigationTestRows[] = {&kNavMeshSubsystem};

class NavigationEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartSceneRuntime(kNavigationTestRows);
        Object* layers = CreateObjectOfClass(ClassID::NavMeshLayers, 0, kMemNavigation, kCreateObjectDefault);
        ASSERT_NE(layers, nullptr);
        SetManagerPtrInContext(kNavMeshLayersIndex, layers);
    }
    void TearDown() override { StopSceneRuntime(); }
};

// Registered during static initialization, before the tests run. GoogleTest owns the environment
// from here on and deletes it.
const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new NavigationEnvironment);
} // namespace

NavMesh& NewNavMesh(const std::vector<unsigned char>& meshData)
{
    Object* object = CreateObjectOfClass(ClassID::NavMesh, 0, kMemNavigation, kCreateObjectDefault);
    NavMesh& mesh = *static_cast<NavMesh*>(object);
    mesh.GetMeshData().assign(meshData.begin(), meshData.end());
    return mesh;
}

NavMesh& CreatedNavMesh(const TileSetSpec& set)
{
    NavMesh& mesh = NewNavMesh(BuildTileSet(set));
    mesh.Create();
    return mesh;
}

void DestroyNavMesh(NavMesh& mesh)
{
    DeleteObject(&mesh);
}

dtQueryFilter AllLayers()
{
    dtQueryFilter filter;
    for (float& cost : filter.areaCost)
        cost = 1.0f;
    filter.includeFlags = 0xFFFFFFFFu;
    return filter;
}

void NavMeshAssetTest::SetUp()
{
    layers().Reset();
}

void NavMeshAssetTest::TearDown()
{
    // A manager installed by a test must not stay reachable once that test's objects are gone.
    SetNavMeshManager(nullptr);
}

NavMeshLayers& NavMeshAssetTest::layers()
{
    return *GetNavMeshLayers();
}
