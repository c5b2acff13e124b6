// The terrain collider over the Bullet kit: rays onto its height field, a body resting on it,
// and the tree capsules as solid shapes.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysKit.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/TerrainCollider.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"
#include "Runtime/Terrain/Tests/TerrainPhysicsSupport.h"

namespace
{
// Checks the terrain collider by what the physics scene answers: rays cast down, a ball left to
// settle and the shape that each ray reports. The tests shape the height map or add trees first
// and call AddCollider afterwards, because assigning the terrain data builds the kit shapes from
// what the data holds then. Hits are compared with the map's own interpolated height, offset by
// the terrain's position.
class TerrainColliderBulletTest : public TerrainPhysicsTest
{
protected:
    TerrainCollider& AddCollider(const Vector3f& position)
    {
        GameObject& object = m_Scene.CreateGameObject("Terrain");
        object.GetTransform()->SetPosition(position);
        auto& collider = m_Scene.AddComponent<TerrainCollider>(object, ClassID::TerrainCollider);
        collider.SetTerrainData(PPtr<TerrainData>(m_Data.GetInstanceID()));
        return collider;
    }
    SceneBuilder m_Scene;
};

TEST_F(TerrainColliderBulletTest, RaysHitTheInterpolatedSurfaceAtItsTextureCoordinate)
{
    // The fixed seed gives the same hills and ray positions on each run with a given standard
    // library, so a failing index can be reproduced.
    std::mt19937 random(1751);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    MakeRandomHills(Map(), random);
    const Vector3f p(3.0f, 2.0f, -7.0f);
    TerrainCollider& collider = AddCollider(p);
    ASSERT_NE(collider.GetShape(), nullptr);
    const Vector3f size = Map().GetSize();
    for (int i = 0; i < 50; ++i)
    {
        const float x = p.x + unit(random) * size.x, z = p.z + unit(random) * size.z;
        PhysKit::RayHit hit;
        ASSERT_TRUE(RayDown(x, z, hit)) << i;
        EXPECT_EQ(hit.shape, collider.GetShape()) << i;
        // Undoes the terrain's offset and size, giving the 0 to 1 coordinates that the height
        // lookup and the collider's texture coordinate share.
        const float u = (x - p.x) / size.x, v = (z - p.z) / size.z;
        EXPECT_NEAR(hit.point.y, p.y + Map().GetInterpolatedHeight(u, v), 1e-4f) << u << " " << v;
        const Vector2f uv = collider.GetHitTextureCoordinate(hit.point);
        EXPECT_NEAR(uv.x, u, 1e-5f) << i;
        EXPECT_NEAR(uv.y, v, 1e-5f) << i;
    }

    // A moved terrain takes its height field along.
    collider.GetGameObject().GetTransform()->SetPosition(p + Vector3f(0.0f, 5.0f, 0.0f));
    PhysKit::RayHit hit;
    // Offsets of 64 and 96 stand for u = v = 0.5, so this relies on a map 128 wide and 192 deep.
    ASSERT_TRUE(RayDown(p.x + 64.0f, p.z + 96.0f, hit));
    EXPECT_NEAR(hit.point.y, p.y + 5.0f + Map().GetInterpolatedHeight(0.5f, 0.5f), 1e-4f);
}

TEST_F(TerrainColliderBulletTest, ASphereComesToRestOnTheCollider)
{
    MakeSlope(0.2f, 0.0f, 0.02f);
    const Vector3f p(4.0f, -1.0f, 2.0f);
    ASSERT_NE(AddCollider(p).GetShape(), nullptr);
    ExpectABallToRest(p, 12.0f);
}

TEST_F(TerrainColliderBulletTest, TreeCapsulesStandWhereTheTreesAre)
{
    Map().SetResolution(0);
    Map().SetSize(Vector3f(32.0f, 10.0f, 32.0f));
    GameObject& prefab = m_Scene.CreateGameObject("Pine", nullptr, false);
    auto& capsule = m_Scene.AddComponent<CapsuleCollider>(prefab, ClassID::CapsuleCollider);
    capsule.SetRadius(0.5f);
    capsule.SetHeight(4.0f);
    // A height of 4 centred at 2 spans 0 to 4, which puts the capsule's foot on the tree's
    // position.
    capsule.SetCenter(Vector3f(0.0f, 2.0f, 0.0f));
    TreePrototype prototype;
    prototype.prefab = PPtr<GameObject>(prefab.GetInstanceID());
    m_Data.GetTreeDatabase().GetTreePrototypes().push_back(prototype);
    TreeInstance tree;
    // Tree positions are fractions of the terrain size: 0.25 * 32 = 8 and 0.5 * 32 = 16, where the
    // first ray goes down.
    tree.position = Vector3f(0.25f, 0.0f, 0.5f);
    tree.widthScale = 1.0f;
    tree.heightScale = 1.0f;
    m_Data.GetTreeDatabase().GetInstances().push_back(tree);

    TerrainCollider& collider = AddCollider(Vector3f(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(collider.GetTreeShapes().size(), 1u);
    // A ray down onto the tree meets the top of its capsule, 4 above the ground.
    PhysKit::RayHit hit;
    ASSERT_TRUE(RayDown(8.0f, 16.0f, hit));
    EXPECT_EQ(hit.shape, collider.GetTreeShapes()[0]);
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
    // Two units from the trunk is beyond the 0.5 radius, so the ray passes the capsule and meets
    // the height field.
    ASSERT_TRUE(RayDown(10.0f, 16.0f, hit));
    EXPECT_EQ(hit.shape, collider.GetShape());
}
} // namespace
