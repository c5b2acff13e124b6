// Particle world collision over the physics module on Bullet: a static floor bounces exact
// rays at its surface; the approximate quality casts only its budget of rays (seen by a spy
// in front of the module's raycast), ignores dynamic colliders and serves the rest from its
// cache.

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/Tests/PhysicsWorldTestSupport.h"

namespace
{
constexpr float kStep = 0.02f;

// Counts the segments of each batch and hands it on.
class CountingRaycast final : public IRaycast
{
public:
    CountingRaycast() : m_Inner(GetIRaycast()) { SetIRaycast(this); }
    ~CountingRaycast() override { SetIRaycast(m_Inner); }

    int32_t IntersectSegments(const dynamic_array<RaycastSegment>& segments, RaycastSegmentHit* results,
                              int32_t layerMask, bool staticOnly) override
    {
        batches.push_back(static_cast<int32_t>(segments.size()));
        return m_Inner->IntersectSegments(segments, results, layerMask, staticOnly);
    }
    bool Raycast(const Ray& ray, float maxDistance, int32_t layerMask, RaycastHitRecord& hit) override
    {
        return m_Inner->Raycast(ray, maxDistance, layerMask, hit);
    }

    std::vector<int32_t> batches;

private:
    IRaycast* m_Inner;
};

class ParticleWorldCollisionTest : public PhysicsWorldTest
{
protected:
    ParticleSystem& AddSystem(int32_t quality)
    {
        GameObject& gameObject = scene.CreateGameObject("particles");
        auto& system = scene.AddComponent<ParticleSystem>(gameObject, ClassID::ParticleSystem);
        system.Stop();
        system.Clear(false);
        system.GetEmissionModule().SetEnabled(false);
        system.GetSettings().moveWithTransform = false;
        CollisionModule& collision = system.GetCollisionModule();
        collision.SetEnabled(true);
        collision.type = kCollisionWorld;
        collision.quality = quality;
        collision.collisionMessages = true;
        system.Play();
        return system;
    }
    static void Add(ParticleSystem& system, const Vector3f& position)
    {
        SystemParticleRecord record{};
        record.position = position;
        // Fast enough to start each step's ray well clear of the kit's shape margin (a ray
        // starting within about 0.04 of a box's face misses it).
        record.velocity = Vector3f(0.0f, -10.0f, 0.0f);
        record.size = 0.1f;
        record.lifetime = 100.0f;
        record.startLifetime = 100.0f;
        system.EmitParticle(record);
    }
    // A floor whose top is y = 0.
    GameObject& Floor(bool dynamic)
    {
        GameObject& floor = Object("floor", Vector3f(0.0f, -0.5f, 0.0f));
        Box(floor, Vector3f(100.0f, 1.0f, 100.0f));
        if (dynamic)
            Body(floor).SetIsKinematic(true);
        Steps(1);
        return floor;
    }
};

TEST_F(ParticleWorldCollisionTest, ExactRaysBounceAtTheFloor)
{
    Floor(false);
    ParticleSystem& system = AddSystem(0);
    Add(system, Vector3f(0.0f, 0.1f, 0.0f));
    system.UpdateOnce(kStep, false, false, 1);
    const ParticleArrays& store = system.GetParticles();
    ASSERT_EQ(1u, store.collisionEvents.Written().size());
    EXPECT_NEAR(0.0f, store.collisionEvents.Written()[0].intersection.y, 1e-4f);
    EXPECT_NEAR(10.0f, store.velocities[0].y, 1e-4f);
}

TEST_F(ParticleWorldCollisionTest, ApproximateRaysKeepToTheBudget)
{
    Floor(false);
    ParticleSystem& system = AddSystem(1);
    for (int i = 0; i < 1000; ++i)
        Add(system, Vector3f(0.0004f * static_cast<float>(i), 0.15f, 0.2f));
    CountingRaycast spy;
    system.UpdateOnce(kStep, false, false, 100);
    EXPECT_EQ(std::vector<int32_t>{100}, spy.batches);
    EXPECT_EQ(100, system.GetPlayState().nextRaycastParticle);
    EXPECT_EQ(1u, system.GetCollisionModule().GetVoxelCache().GetEntryCount());
    int bounced = 0;
    for (const Vector3f& v : system.GetParticles().velocities)
        bounced += v.y > 0.0f ? 1 : 0;
    EXPECT_EQ(1000, bounced);
}

TEST_F(ParticleWorldCollisionTest, OnlyExactRaysSeeADynamicCollider)
{
    Floor(true);
    for (int32_t quality : {1, 0})
    {
        ParticleSystem& system = AddSystem(quality);
        Add(system, Vector3f(0.0f, 0.15f, 0.0f));
        system.UpdateOnce(kStep, false, false, 1);
        EXPECT_EQ(quality == 0, system.GetParticles().velocities[0].y > 0.0f) << quality;
    }
}
} // namespace
