// The free cloth over the Bullet kit: an attached cloth hangs below its box, results reach
// the receive buffers, gravity off keeps it in place, a paused cloth does not move.

#include <cmath>

#include "Runtime/Physics/Cloth/Tests/ClothTestSupport.h"
#include "Runtime/Physics/Tests/PhysicsWorldTestSupport.h"

namespace
{
class ClothWorldTest : public ClothTest
{
protected:
    void Steps(Vexel::Cloth& cloth, int count) { StepCloth(cloth, *manager, count); }
    static float LowestY(const Vexel::Cloth& cloth)
    {
        float lowest = 1e9f;
        for (uint32_t i = 0; i < cloth.GetSyncedVertexCount(); ++i)
            lowest = std::min(lowest, cloth.GetSimulationPositions()[i].y);
        return lowest;
    }
};

TEST_F(ClothWorldTest, AnAttachedClothHangsBelowItsBox)
{
    Vexel::InteractiveCloth& cloth = HangingCloth(true);
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    Steps(cloth, 120);
    EXPECT_EQ(256u, cloth.GetKitVertexCount());
    EXPECT_LT(LowestY(cloth), 1.4f);
    for (uint32_t i = 0; i < 256; ++i)
    {
        const Vector3f& p = cloth.GetSimulationPositions()[i];
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
        // The attached edge stays where it was.
        if (i < 16)
        {
            EXPECT_NEAR(2.0f, p.y, 1e-3f) << i;
        }
        EXPECT_GT(p.y, 0.8f) << i;
    }
    cloth.UpdateRenderBuffers();
    EXPECT_EQ(256u, cloth.GetRenderVertexCount());
}

TEST_F(ClothWorldTest, WithoutGravityOrWhilePausedTheClothStays)
{
    Vexel::InteractiveCloth& free = HangingCloth(false);
    free.SetUseGravity(false);
    Steps(free, 30);
    EXPECT_NEAR(2.0f, LowestY(free), 1e-3f);

    free.SetUseGravity(true);
    free.SetEnabled(false);
    Steps(free, 30);
    EXPECT_NEAR(2.0f, LowestY(free), 1e-3f);
    free.SetEnabled(true);
    Steps(free, 30);
    EXPECT_LT(LowestY(free), 1.8f);
}
} // namespace
