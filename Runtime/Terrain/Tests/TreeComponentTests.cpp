/*
 * Checks that a tree about to be rendered passes the scene's wind to its mesh renderer as a
 * material property, turned into the tree's local space, and that a tree without a mesh renderer
 * copes with the same call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Graphics/Camera/WindZone.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"
#include "Runtime/Terrain/Tree.h"

namespace
{
TEST(TreeComponentTest, WindReachesTheRendererInLocalSpace)
{
    SceneBuilder scene;
    GameObject& zoneObject = scene.CreateGameObject("wind");
    auto& zone = scene.AddComponent<WindZone>(zoneObject, ClassID::WindZone);
    zone.SetMode(WindZone::kDirectional);
    zone.SetWindMain(2.0f);
    zone.SetWindTurbulence(0.5f);
    // With no pulse, the expected wind is just the main strength of 2 along the zone's forward
    // axis.
    zone.SetWindPulseMagnitude(0.0f);
    GameObject& treeObject = scene.CreateGameObject("tree");
    // A quarter turn about y: the zone's forward wind (+z) lies along the tree's x axis.
    treeObject.GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.5707964f));
    auto& renderer = scene.AddComponent<MeshRenderer>(treeObject, ClassID::MeshRenderer);
    scene.AddComponent<Tree>(treeObject, ClassID::Tree);
    MessageData none;
    // Sent through the game object rather than called on the tree, so the message routing is
    // tested as well.
    treeObject.SendMessageAny(kOnWillRenderObject, none);
    MaterialPropertyBlock block;
    renderer.GetCustomProperties(block);
    const float* wind = block.GetVector(InternPropertyName("_Wind"));
    ASSERT_NE(wind, nullptr);
    const Vector3f expected =
        treeObject.GetTransform()->InverseTransformDirection(Vector3f(0.0f, 0.0f, 2.0f));
    EXPECT_NEAR(wind[0], expected.x, 1e-5f);
    EXPECT_NEAR(wind[1], expected.y, 1e-5f);
    EXPECT_NEAR(wind[2], expected.z, 1e-5f);
    // Without the turn into local space x would be 0 and z would be 2. The absolute value leaves
    // the sign to the check against the expected vector.
    EXPECT_NEAR(std::fabs(wind[0]), 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(wind[3], 0.5f);
    EXPECT_NE(renderer.GetCustomPropertiesHash(), 0u);
}

TEST(TreeComponentTest, WithoutAMeshRendererNothingHappens)
{
    SceneBuilder scene;
    GameObject& treeObject = scene.CreateGameObject("tree");
    Tree& tree = scene.AddComponent<Tree>(treeObject, ClassID::Tree);
    // Called directly; the test passes if this returns without a renderer to write to.
    tree.OnWillRenderObject();
    EXPECT_EQ(tree.QueryMessageInterest(), 16u);
}
} // namespace
