/*
 * Checks that the heightmap's physics copy follows its grid and that rays and bodies meet the same
 * surface the heightmap interpolates. A test shapes the grid through Map(), AddGround puts the
 * grid's height field into the physics scene as an actor, and rays or a ball are then compared
 * with the heightmap's own answers. The grid must be filled before AddGround, since an empty one
 * has no height field to give.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Physics/PhysKit.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"
#include "Runtime/Terrain/Tests/TerrainPhysicsSupport.h"

namespace
{
class HeightFieldTest : public TerrainPhysicsTest
{
protected:
    // A static actor with the heightmap's shape, its first sample at `position`.
    PhysKit::Actor& AddGround(const Vector3f& position)
    {
        PhysKit::ActorDesc desc;
        desc.shape.type = PhysKit::kShapeHeightField;
        desc.shape.heightField = Map().GetPhysicsHeightField();
        // A raw sample of 32766 stands for full height, so this is the world height of one raw
        // step.
        desc.shape.heightScale = Map().GetScale().y / 32766.0f;
        desc.shape.rowScale = Map().GetScale().x;
        desc.shape.columnScale = Map().GetScale().z;
        desc.shape.holeMaterial = 1;
        desc.shape.meshFlags = 1;
        desc.position = position;
        PhysKit::Actor* actor = GetMainScene()->createActor(desc);
        EXPECT_NE(actor, nullptr);
        m_Actors.push_back(actor);
        return *actor;
    }
};

TEST_F(HeightFieldTest, AnEmptyGridHasNoHeightField)
{
    // Physics must be present first; otherwise the null height fields below would prove nothing
    // about the empty grid.
    ASSERT_NE(GetIPhysics(), nullptr);
    ASSERT_NE(GetPhysicsSDK(), nullptr);
    EXPECT_EQ(Map().GetPhysicsHeightField(), nullptr);
    EXPECT_EQ(GetITerrainManager()->GetPhysicsHeightField(Map()), nullptr);
}

TEST_F(HeightFieldTest, EditedBlocksReachTheKit)
{
    Map().SetResolution(0);
    PhysKit::HeightField* field = GetITerrainManager()->GetPhysicsHeightField(Map());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getNbRows(), 33u);
    EXPECT_EQ(field->getNbColumns(), 33u);
    EXPECT_EQ(field->getSample(0, 0), 1u << 23);
    std::vector<float> block(4 * 3);
    // Twelve different heights, 1/16 to 12/16, so swapped rows and columns would show.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = float(i + 1) / 16.0f;
    Map().SetHeights(10, 20, 4, 3, block.data(), false);
    // The block covers x 10 to 13 and z 20 to 22; the loop also takes the ring of samples around
    // it, which must stay untouched.
    for (int32_t x = 9; x <= 14; ++x)
        for (int32_t z = 19; z <= 23; ++z)
            EXPECT_EQ(field->getSample(uint32_t(x), uint32_t(z)),
                      Heightmap::MakePhysicsSample(Map().GetRawHeight(x, z), 0))
                << x << " " << z;
    // The block's last sample. Without this, the loop would also pass if both copies had stayed at
    // zero.
    EXPECT_NE(Map().GetRawHeight(13, 22), 0);
    // A new grid reloads the same kit object.
    Map().SetResolution(65);
    EXPECT_EQ(Map().GetPhysicsHeightField(), field);
    EXPECT_EQ(field->getNbRows(), 65u);
}

TEST_F(HeightFieldTest, RaysDownHitTheInterpolatedSurface)
{
    std::mt19937 random(175);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    MakeRandomHills(Map(), random);
    // Away from the origin, so a shape that ignores the actor's position misses the expected
    // heights.
    const Vector3f p(3.0f, 2.0f, -7.0f);
    AddGround(p);
    const Vector3f size = Map().GetSize();
    for (int i = 0; i < 50; ++i)
    {
        const float x = p.x + unit(random) * size.x, z = p.z + unit(random) * size.z;
        PhysKit::RayHit hit;
        ASSERT_TRUE(RayDown(x, z, hit));
        const float u = (x - p.x) / size.x, v = (z - p.z) / size.z;
        EXPECT_NEAR(hit.point.y, p.y + Map().GetInterpolatedHeight(u, v), 1e-4f) << u << " " << v;
    }
}

TEST_F(HeightFieldTest, ASphereComesToRestOnTheSurface)
{
    MakeSlope(0.3f, 0.01f, 0.0f);
    const Vector3f p(-5.0f, 1.0f, 4.0f);
    AddGround(p);
    // A body as a rigid body component makes one: a dynamic actor, then its collider's shape.
    ExpectABallToRest(p, 8.0f);
}
} // namespace
