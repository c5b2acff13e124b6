/*
 * Checks the world and local boxes computed for game objects with different mixes of mesh filter,
 * renderer and active state, and what a Pipeline component stores. The bounds tests build objects
 * through the fixture's SceneBuilder, ask for a box and compare it by centre and extent. The
 * expected world box is worked out by hand from the fixture's mesh box, position and scale, so
 * these have to change together. The Pipeline test uses none of this and builds its own scene.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Meshes/GameObjectBounds.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/Pipeline.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"

namespace
{
void ExpectBox(const AABB& box, const Vector3f& center, const Vector3f& extent)
{
    // The axis goes into the failure message, so a mismatch tells which of x, y and z is off.
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(box.m_Center[axis], center[axis], 1e-5f) << axis;
        EXPECT_NEAR(box.m_Extent[axis], extent[axis], 1e-5f) << axis;
    }
}

class GameObjectBoundsTest : public testing::Test
{
protected:
    // An object at (10, 0, 0) scaled (2, 1, 1) with a filter whose mesh box is centre
    // (1, 0, 0), extents (0.5, 1, 2), and a MeshRenderer when asked.
    GameObject& FilteredObject(bool active, bool withRenderer, bool rendererEnabled)
    {
        Mesh* mesh = NewMesh();
        builder.Adopt(*mesh);
        // The box is set directly, so the mesh needs no vertices.
        mesh->SetBounds(kMeshBox);
        GameObject& gameObject = builder.CreateGameObject("bounded", nullptr, active);
        gameObject.GetTransform()->SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
        gameObject.GetTransform()->SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
        builder.AddComponent<MeshFilter>(gameObject, ClassID::MeshFilter).SetMesh(mesh);
        // Without a renderer, `rendererEnabled` has no effect.
        if (withRenderer)
            builder.AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer).SetEnabled(rendererEnabled);
        return gameObject;
    }

    const AABB kMeshBox{Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.5f, 1.0f, 2.0f)};
    // The mesh centre x of 1 is scaled by 2 and moved by 10, giving 12. The extent x of 0.5
    // doubles to 1, while y and z keep their size.
    const Vector3f kWorldCenter{12.0f, 0.0f, 0.0f};
    const Vector3f kWorldExtent{1.0f, 1.0f, 2.0f};
    SceneBuilder builder;
};

TEST_F(GameObjectBoundsTest, FilteredObjectsGiveTheMeshBoxWhateverTheRenderer)
{
    struct Case
    {
        const char* name;
        bool active, withRenderer, rendererEnabled;
    };
    // All four cases expect the same boxes: the filter's mesh decides, even on an inactive object
    // or with its renderer disabled or absent.
    for (const Case& c :
         {Case{"enabled renderer", true, true, true}, Case{"disabled renderer", true, true, false},
          Case{"inactive object", false, true, true}, Case{"filter only", true, false, false}})
    {
        SCOPED_TRACE(c.name);
        GameObject& gameObject = FilteredObject(c.active, c.withRenderer, c.rendererEnabled);
        AABB world;
        EXPECT_TRUE(GetGameObjectWorldBounds(gameObject, world));
        ExpectBox(world, kWorldCenter, kWorldExtent);
        AABB local;
        EXPECT_TRUE(GetGameObjectLocalBounds(gameObject, local));
        // The local box leaves out the object's position and scale, so it equals the mesh box.
        ExpectBox(local, kMeshBox.m_Center, kMeshBox.m_Extent);
    }
}

TEST_F(GameObjectBoundsTest, ARendererWithoutMeshOrAnObjectWithNothingGivesTheZeroBox)
{
    GameObject& empty = builder.CreateGameObject("empty");
    GameObject& inactive = builder.CreateGameObject("inactive", nullptr, false);
    builder.AddComponent<MeshRenderer>(inactive, ClassID::MeshRenderer);
    for (GameObject* gameObject : {&empty, &inactive})
    {
        // Starting from a box of ones shows that the call writes zeros even though it returns
        // false.
        AABB world(Vector3f::one, Vector3f::one);
        EXPECT_FALSE(GetGameObjectWorldBoundsZeroed(*gameObject, world));
        ExpectBox(world, Vector3f::zero, Vector3f::zero);
        AABB local(Vector3f::one, Vector3f::one);
        EXPECT_FALSE(GetGameObjectLocalBounds(*gameObject, local));
        ExpectBox(local, Vector3f::zero, Vector3f::zero);
    }
}

TEST_F(GameObjectBoundsTest, AnEnabledRendererWithoutMeshGivesItsOwnEmptyBox)
{
    GameObject& gameObject = builder.CreateGameObject("meshless");
    gameObject.GetTransform()->SetLocalPosition(Vector3f(3.0f, 0.0f, 0.0f));
    builder.AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer);
    AABB world;
    // Here the active object's renderer gives a box and the call succeeds, unlike the inactive
    // object above. The box has no size and sits at the object's position.
    EXPECT_TRUE(GetGameObjectWorldBounds(gameObject, world));
    ExpectBox(world, Vector3f(3.0f, 0.0f, 0.0f), Vector3f::zero);
}

TEST(PipelineTest, StoresOnlyTheComponentPartAndLoadsEmpty)
{
    SceneBuilder builder;
    auto& pipeline = builder.AddComponent<Pipeline>(builder.CreateGameObject("old"), ClassID::Pipeline);
    TypeTreeNode tree;
    GenerateTypeTree(pipeline, tree, 0);
    EXPECT_STREQ(tree.fieldName.c_str(), "Base");
    EXPECT_STREQ(tree.typeName.c_str(), "Pipeline");
    // The link to the game object is the single stored field; the component adds none of its own.
    ASSERT_EQ(tree.children.size(), 1u);
    EXPECT_STREQ(tree.children.front().fieldName.c_str(), "m_GameObject");

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(pipeline, bytes, 0);
    // The bytes are read into a second component on another object, so the load does not run on
    // the one that wrote them.
    auto& copy = builder.AddComponent<Pipeline>(builder.CreateGameObject("copy"), ClassID::Pipeline);
    ReadObjectFromMemory(copy, bytes, 0);
    EXPECT_EQ(copy.GetClassID(), 17);
}
} // namespace
