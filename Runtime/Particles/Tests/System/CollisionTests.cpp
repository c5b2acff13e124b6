/*
 * Steps whole particle systems and checks what collisions do to velocities, positions, particle
 * counts, events and messages. Plane collisions take their floor from a scene transform, while
 * world collisions send segments through IRaycast, where SpyRaycast answers with a single plane
 * and notes each batch. The last argument of UpdateOnce limits the rays of approximate collisions,
 * so passing 0 there leaves a step to the voxel cache. The message tests run full frames instead,
 * and read a message list and a hook that outlive a single scene, so MessageScene resets both.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Particles/Tests/System/ParticleSystemTestSupport.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"

namespace
{
constexpr float kStep = 0.02f;

// One infinite plane the segments strike, recording what it is asked.
class SpyRaycast final : public IRaycast
{
public:
    // The spy is the installed IRaycast for as long as it lives, and the slot is null afterwards.
    // Only one may exist at a time: a second would displace the first and empty the slot when it
    // goes. Tests declare it before the SceneBuilder, so it is destroyed after the systems that
    // may call it.
    SpyRaycast() { SetIRaycast(this); }
    ~SpyRaycast() override { SetIRaycast(nullptr); }

    // Hits are packed at the front of results, and segmentIndex leads each one back to its
    // segment. The caller must provide room for as many hits as there are segments.
    int32_t IntersectSegments(const dynamic_array<RaycastSegment>& segments, RaycastSegmentHit* results,
                              int32_t layerMask, bool staticOnly) override
    {
        calls.push_back(static_cast<int32_t>(segments.size()));
        lastStaticOnly = staticOnly;
        lastMask = layerMask;
        int32_t count = 0;
        for (size_t s = 0; s < segments.size(); ++s)
        {
            // With a unit normal, a and b are the signed distances of the two ends from the plane,
            // positive in front of it.
            const float a = Dot(normal, segments[s].start) + distance;
            const float b = Dot(normal, segments[s].end) + distance;
            // Only a segment that starts strictly in front and ends on or behind the plane is a
            // hit, so one that starts on the surface passes. The test also keeps a - b above zero
            // for the division below, and drops NaN distances.
            if (!(a > 0.0f && b <= 0.0f))
                continue;
            RaycastSegmentHit& hit = results[count++];
            hit.segmentIndex = static_cast<int32_t>(s);
            // From y = 0.01 to y = -0.01 over the default plane, a / (a - b) = 0.01 / 0.02 = 0.5,
            // which puts the point at y = 0.
            hit.hit.point = segments[s].start + (segments[s].end - segments[s].start) * (a / (a - b));
            hit.hit.normal = reportedNormal.has_value() ? *reportedNormal : normal;
            // Even segments report the first collider and odd ones the second, so two particles of
            // one batch can strike different colliders of the same body.
            hit.hit.colliderInstanceID = colliders[s % 2];
            hit.hit.bodyInstanceID = body;
        }
        return count;
    }
    bool Raycast(const Ray&, float, int32_t, RaycastHitRecord&) override { return false; }

    Vector3f normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    // When set, replaces the normal in the hits while the plane itself still decides what is
    // struck. This lets a test report a normal that does not fit the travel.
    std::optional<Vector3f> reportedNormal;
    int32_t colliders[2] = {7, 7};
    int32_t body = 7;
    // One entry per batch, holding its number of segments; the size of the vector is therefore the
    // number of calls.
    std::vector<int32_t> calls;
    bool lastStaticOnly = false;
    int32_t lastMask = 0;
};

// A playing system in world space whose particles come only from AddParticle.
ParticleSystem& AddColliding(SceneBuilder& builder, const char* name, int32_t type)
{
    ParticleSystem& system = AddStoppedSystem(builder, name);
    // Emission would add particles the tests do not count on, and the shape could move or turn the
    // ones they place.
    system.GetEmissionModule().SetEnabled(false);
    system.GetShapeModule().SetEnabled(false);
    system.GetSettings().moveWithTransform = false;
    CollisionModule& collision = system.GetCollisionModule();
    collision.SetEnabled(true);
    collision.type = type;
    system.Play();
    return system;
}

void AddParticle(ParticleSystem& system, const Vector3f& position, const Vector3f& velocity)
{
    AddTestParticle(system, position, velocity, 10.0f);
}

// A floor plane through the origin (its transform's up axis).
GameObject& AddFloor(SceneBuilder& builder, ParticleSystem& system)
{
    GameObject& floor = builder.CreateGameObject("floor");
    system.GetCollisionModule().planes[0] = PPtr<Transform>(floor.GetTransform()->GetInstanceID());
    return floor;
}

TEST(ParticleCollisionPlanes, ResponseTable)
{
    struct Case
    {
        const char* name;
        float dampen;
        float bounce;
        Vector3f position;
        Vector3f velocity;
        Vector3f expectedVelocity;
    };
    // At speed 1 a step covers 0.02, so a particle at 0.015 would end at -0.005, behind the floor.
    // Bounce scales the part of the velocity along the normal and dampen takes its share of the
    // result: -2 mirrors to 2, and a dampen of 0.5 leaves 1. The last case stays at the height of
    // the particle radius and must keep its sideways speed.
    const Case cases[] = {
        {"mirror", 0.0f, 1.0f, {0.0f, 0.015f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {"slide", 0.0f, 0.0f, {0.0f, 0.015f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {"dampen half", 0.5f, 1.0f, {0.0f, 0.015f, 0.0f}, {0.0f, -2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {"resting at the radius", 0.0f, 1.0f, {0.0f, 0.01f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SceneBuilder builder;
        ParticleSystem& system = AddColliding(builder, "system", kCollisionPlanes);
        AddFloor(builder, system);
        system.GetCollisionModule().dampen = c.dampen;
        system.GetCollisionModule().bounce = c.bounce;
        // Without gravity, a change of velocity can come only from the collision.
        system.GetInitialModule().gravityModifier = 0.0f;
        AddParticle(system, c.position, c.velocity);
        system.UpdateOnce(kStep, false, false, 0);
        ASSERT_EQ(1u, system.GetParticleCount()) << c.name;
        const ParticleArrays& store = system.GetParticles();
        EXPECT_TRUE(CompareApproximately(c.expectedVelocity, store.velocities[0], 1e-5f)) << c.name;
        // The particle must also be pushed out to its radius, not merely turned round while still
        // in the floor.
        EXPECT_GE(store.positions[0].y, 0.01f - 1e-6f) << c.name;
    }
}

TEST(ParticleCollisionPlanes, KillsAndTheirDeathSubEmitters)
{
    struct Case
    {
        const char* name;
        float minKillSpeed;
        float energyLoss;
    };
    // The striking particle has speed 1, below the limit of 2 in the first case; in the second a
    // single hit takes all its energy.
    for (const Case& c : {Case{"slower than minKillSpeed", 2.0f, 0.0f}, Case{"all energy lost", 0.0f, 1.0f}})
    {
        SceneBuilder builder;
        ParticleSystem& system = AddColliding(builder, "system", kCollisionPlanes);
        AddFloor(builder, system);
        system.GetCollisionModule().minKillSpeed = c.minKillSpeed;
        system.GetCollisionModule().energyLossOnCollision = c.energyLoss;
        ParticleSystem& target = AddStoppedSystem(builder, "target");
        EmissionModule& emission = target.GetEmissionModule();
        emission.rate.scalar = 0.0f;
        emission.burstCount = 1;
        emission.burstCounts[0] = 4;
        emission.CheckConsistency();
        system.GetSubModule().SetEnabled(true);
        system.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(target.GetInstanceID());
        AddParticle(system, Vector3f(0.0f, 0.015f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
        // A bystander far above the floor. It must survive, and its death would show as a second
        // burst.
        AddParticle(system, Vector3f(0.0f, 5.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
        system.UpdateOnce(kStep, false, false, 0);
        EXPECT_EQ(1u, system.GetParticleCount()) << c.name;
        // One death triggers one burst of 4. The new particles are counted in the staged store, as
        // the target itself is not stepped here.
        EXPECT_EQ(4u, target.GetStores().staged.GetCount()) << c.name;
    }
}

TEST(ParticleCollisionPlanes, RecordNoEventsAndReadBackClamped)
{
    SceneBuilder builder;
    ParticleSystem& system = AddColliding(builder, "system", kCollisionPlanes);
    AddFloor(builder, system);
    system.GetCollisionModule().collisionMessages = true;
    AddParticle(system, Vector3f(0.0f, 0.015f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
    system.UpdateOnce(kStep, false, false, 0);
    // The upward velocity proves that the particle did strike, so the empty event list below is
    // not just the result of a miss.
    EXPECT_GT(system.GetParticles().velocities[0].y, 0.0f);
    EXPECT_TRUE(system.GetParticles().usesCollisionEvents);
    EXPECT_TRUE(system.GetParticles().collisionEvents.Written().empty());

    CollisionModule& written = system.GetCollisionModule();
    // Values outside their ranges are set directly on the live module, which is then written out
    // with its system.
    written.dampen = 1.5f;
    written.bounce = -1.0f;
    written.particleRadius = 0.0f;
    written.voxelSize = -3.0f;
    ParticleSystem& read = AddStoppedSystem(builder, "read");
    const std::vector<uint8_t> bytes = WriteToBytes(system);
    // No CheckConsistency is called here, unlike in the shape tests: reading alone must bring the
    // values into range.
    ASSERT_EQ(bytes.size(), ReadFromBytes(read, bytes));
    const CollisionModule& back = read.GetCollisionModule();
    EXPECT_EQ(1.0f, back.dampen);
    EXPECT_EQ(0.0f, back.bounce);
    EXPECT_EQ(0.01f, back.particleRadius);
    // The voxel size comes back as written, so code that divides by it has to cope with zero and
    // negative values.
    EXPECT_EQ(-3.0f, back.voxelSize);
    EXPECT_TRUE(back.collisionMessages);
    EXPECT_EQ(system.GetCollisionModule().planes[0], back.planes[0]);
}

TEST(ParticleCollisionWorld, ExactRaysBounceAtTheSurface)
{
    SpyRaycast spy;
    SceneBuilder builder;
    ParticleSystem& system = AddColliding(builder, "system", kCollisionWorld);
    system.GetInitialModule().gravityModifier = 0.0f;
    system.GetCollisionModule().collisionMessages = true;
    AddParticle(system, Vector3f(0.0f, 0.01f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
    system.UpdateOnce(kStep, false, false, 1);
    // One particle makes one batch of one segment. Exact rays ask for moving colliders as well as
    // static ones, and the mask of -1 has all layer bits set.
    ASSERT_EQ(std::vector<int32_t>{1}, spy.calls);
    EXPECT_FALSE(spy.lastStaticOnly);
    EXPECT_EQ(-1, spy.lastMask);
    const ParticleArrays& store = system.GetParticles();
    // Mirrored out of the floor, the contact just above it.
    EXPECT_NEAR(0.01f, store.positions[0].y, 1e-4f);
    EXPECT_TRUE(CompareApproximately(Vector3f(0.0f, 1.0f, 0.0f), store.velocities[0], 1e-5f));
    ASSERT_EQ(1u, store.collisionEvents.Written().size());
    const CollisionEvent& event = store.collisionEvents.Written()[0];
    EXPECT_NEAR(0.0f, event.intersection.y, 1e-4f);
    // The event keeps the velocity from before the bounce, while the store already holds the
    // mirrored one.
    EXPECT_EQ(Vector3f(0.0f, -1.0f, 0.0f), event.velocity);
    EXPECT_EQ(7, event.colliderInstanceID);
}

// No spy is created, so no IRaycast is installed. The particle must then finish its free path,
// 0.01 - 0.02 = -0.01, through where the floor would be.
TEST(ParticleCollisionWorld, WithoutThePhysicsModuleParticlesPassThrough)
{
    SceneBuilder builder;
    ParticleSystem& system = AddColliding(builder, "system", kCollisionWorld);
    system.GetInitialModule().gravityModifier = 0.0f;
    AddParticle(system, Vector3f(0.0f, 0.01f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
    system.UpdateOnce(kStep, false, false, 1);
    EXPECT_NEAR(-0.01f, system.GetParticles().positions[0].y, 1e-6f);
}

TEST(ParticleCollisionWorld, ApproximateRaysKeepToTheBudgetAndTheCacheServesTheRest)
{
    SpyRaycast spy;
    SceneBuilder builder;
    ParticleSystem& system = AddColliding(builder, "system", kCollisionWorld);
    system.GetCollisionModule().quality = 1;
    system.GetInitialModule().gravityModifier = 0.0f;
    // All in cell (0, 0, 0), falling: one direction class.
    for (int i = 0; i < 1000; ++i)
        AddParticle(system, Vector3f(0.0004f * static_cast<float>(i), 0.015f, 0.2f),
                    Vector3f(0.0f, -1.0f, 0.0f));
    // Starts the ray cursor in the middle: with a budget of 100 the rays go to particles 300 to
    // 399, and the cursor stops at 400 for the next step.
    system.GetPlayState().nextRaycastParticle = 300;
    system.UpdateOnce(kStep, false, false, 100);
    ASSERT_EQ(std::vector<int32_t>{100}, spy.calls);
    EXPECT_TRUE(spy.lastStaticOnly);
    EXPECT_EQ(400, system.GetPlayState().nextRaycastParticle);
    // The hits share a cell and a direction class, so they all land in the same cache entry.
    EXPECT_EQ(1u, system.GetCollisionModule().GetVoxelCache().GetEntryCount());
    // 900 particles had no ray of their own, among them those before the cursor. All must bounce
    // in this same step, so the cache has to be filled before it is used.
    int bounced = 0;
    for (const Vector3f& v : system.GetParticles().velocities)
        bounced += v.y > 0.0f ? 1 : 0;
    EXPECT_EQ(1000, bounced);
}

TEST(ParticleCollisionWorld, CellAtTheOriginMovingAlongXIsCachedAndServed)
{
    SpyRaycast spy;
    // A wall at x = 0.4 that faces -x: the signed distance is 0.4 - x, so the particle at 0.1
    // starts 0.3 in front of it.
    spy.normal = Vector3f(-1.0f, 0.0f, 0.0f);
    spy.distance = 0.4f;
    SceneBuilder builder;
    ParticleSystem& system = AddColliding(builder, "system", kCollisionWorld);
    system.GetCollisionModule().quality = 1;
    system.GetInitialModule().gravityModifier = 0.0f;
    AddParticle(system, Vector3f(0.1f, 0.1f, 0.1f), Vector3f(1.0f, 0.0f, 0.0f));
    system.UpdateOnce(kStep, false, false, 1);
    ASSERT_EQ(std::vector<int32_t>{1}, spy.calls);
    // The particle moves only 0.02, yet the wall 0.3 away is cached. The segment sent for the
    // cache must therefore reach well beyond the step, or the spy would have reported nothing.
    EXPECT_EQ(1u, system.GetCollisionModule().GetVoxelCache().GetEntryCount());
    // Too far from the wall to cross it in this step.
    EXPECT_GT(system.GetParticles().velocities[0].x, 0.0f);
    // This step crosses the wall: from x = 0.39 (the same cell) to 0.41.
    system.GetStores().live.positions[0] = Vector3f(0.39f, 0.1f, 0.1f);
    system.UpdateOnce(kStep, false, false, 0);
    // With a budget of 0 there is no second batch, so the bounce checked next can only come from
    // the entry stored in the first step.
    EXPECT_EQ(1u, spy.calls.size());
    EXPECT_LT(system.GetParticles().velocities[0].x, 0.0f);
    EXPECT_LT(system.GetParticles().positions[0].x, 0.4f);
}

TEST(ParticleCollisionWorld, DegenerateInputsGiveNoResponse)
{
    struct Case
    {
        const char* name;
        int32_t quality;
        float voxelSize;
        Vector3f position;
        bool alongTheSurface;
        // After a step with a ray and one served by the cache.
        float velocityY;
    };
    // A normal at right angles to the travel gives no side to bounce to, and a voxel size of 0
    // gives no cell, so both leave the velocity at -1. The huge position is different: 3e38 / 0.5
    // exceeds the float range, but with the cell clamped the particle still bounces and ends at
    // +1.
    const Case cases[] = {
        {"normal across the travel", 0, 0.5f, {0.0f, 0.01f, 0.0f}, true, -1.0f},
        {"voxel size 0", 1, 0.0f, {0.0f, 0.01f, 0.0f}, false, -1.0f},
        {"huge position, clamped cell", 1, 0.5f, {3e38f, 0.01f, -3e38f}, false, 1.0f},
    };
    for (const Case& c : cases)
    {
        SpyRaycast spy;
        if (c.alongTheSurface)
            spy.reportedNormal = Vector3f(1.0f, 0.0f, 0.0f);
        SceneBuilder builder;
        ParticleSystem& system = AddColliding(builder, "system", kCollisionWorld);
        system.GetCollisionModule().quality = c.quality;
        system.GetCollisionModule().voxelSize = c.voxelSize;
        system.GetInitialModule().gravityModifier = 0.0f;
        AddParticle(system, c.position, Vector3f(0.0f, -1.0f, 0.0f));
        system.UpdateOnce(kStep, false, false, 1);
        // A particle that was not stopped is now at y = -0.01, behind the plane, and one that
        // bounced is moving away, so this step should not change the velocity again.
        system.UpdateOnce(kStep, false, false, 0);
        const ParticleArrays& store = system.GetParticles();
        ASSERT_EQ(1u, store.GetCount()) << c.name;
        EXPECT_NEAR(c.velocityY, store.velocities[0].y, 1e-5f) << c.name;
        // Overflow or a division by zero would show up here as infinity or NaN.
        EXPECT_TRUE(std::isfinite(store.positions[0].y)) << c.name;
    }
}

TEST(ParticleCollisionWorld, RotatedLocalSystemHitsTheSamePoints)
{
    SpyRaycast spy;
    spy.distance = 1.0f; // the floor at y = -1
    SceneBuilder builder;
    ParticleSystem& world = AddColliding(builder, "world", kCollisionWorld);
    ParticleSystem& local = AddColliding(builder, "local", kCollisionWorld);
    // From here on the particles are stored in the transform's frame, so the positions and
    // velocities given to AddParticle are local ones.
    local.GetSettings().moveWithTransform = true;
    Transform& transform = *local.GetGameObject().GetTransform();
    transform.SetPosition(Vector3f(2.0f, 3.0f, 0.0f));
    transform.SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), 3.14159265f / 2.0f));
    for (ParticleSystem* system : {&world, &local})
    {
        system->GetInitialModule().gravityModifier = 0.0f;
        system->GetCollisionModule().collisionMessages = true;
    }
    AddParticle(world, Vector3f(0.0f, -0.99f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
    // The same world point and velocity in the turned frame: world (x, y) is local (y - 3, 2 - x).
    AddParticle(local, Vector3f(-3.99f, 2.0f, 0.0f), Vector3f(-1.0f, 0.0f, 0.0f));
    for (ParticleSystem* system : {&world, &local})
        system->UpdateOnce(kStep, false, false, 1);
    const CollisionEvent& a = world.GetParticles().collisionEvents.Written()[0];
    ASSERT_EQ(1u, local.GetParticles().collisionEvents.Written().size());
    const CollisionEvent& b = local.GetParticles().collisionEvents.Written()[0];
    // Events must be in world space for both systems. If the local one recorded its own frame, its
    // intersection would be near (-4, 2, 0) and not (0, -1, 0).
    EXPECT_TRUE(CompareApproximately(a.intersection, b.intersection, 1e-4f));
    EXPECT_TRUE(CompareApproximately(a.normal, b.normal, 1e-4f));
    EXPECT_TRUE(CompareApproximately(a.velocity, b.velocity, 1e-4f));
}
} // namespace

namespace
{
struct MessageScene
{
    // One body with two colliders, so that messages per body can be told from messages per
    // collider. The initializer uses builder, which must therefore stay declared before body.
    MessageScene() : body(builder.CreateGameObject("body"))
    {
        rigidbody = &builder.AddTestComponent(body, kBodyStandInClassID);
        spy.colliders[0] = builder.AddTestComponent(body, kColliderStandInClassID).GetInstanceID();
        spy.colliders[1] = builder.AddTestComponent(body, kColliderStandInClassID).GetInstanceID();
        spy.body = rigidbody->GetInstanceID();
        // The message list is shared between scenes, and entries from an earlier one would break
        // the exact comparisons.
        ParticleCollisionMessages().clear();
    }
    // The hook may hold references to locals of the test. It is cleared before the members go, so
    // nothing can call it while builder is being destroyed.
    ~MessageScene() { ParticleCollisionHook() = nullptr; }

    // A system whose two particles strike the two colliders in the next frame.
    ParticleSystem& AddSender(const char* name)
    {
        ParticleSystem& system = AddColliding(builder, name, kCollisionWorld);
        builder.AddTestComponent(system.GetGameObject(), kBodyStandInClassID);
        system.GetCollisionModule().collisionMessages = true;
        system.GetInitialModule().gravityModifier = 0.0f;
        for (int i = 0; i < 2; ++i)
            AddParticle(system, Vector3f(static_cast<float>(i), 0.01f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
        return system;
    }

    RecordingJobQueue queue;
    SpyRaycast spy;
    SceneBuilder builder;
    GameObject& body;
    TestComponent* rigidbody = nullptr;
};

TEST(ParticleCollisionMessages, OnePairPerBodyAndEventsReadableForOneFrame)
{
    MessageScene scene;
    ParticleSystem& system = scene.AddSender("system");
    RunParticleFrame(kStep);
    // Two particles struck two colliders, but both belong to one body: a single message goes each
    // way, although both events stay readable.
    EXPECT_EQ((std::vector<std::string>{"system body", "body system"}), ParticleCollisionMessages());
    const CollisionEventBuffers& events = system.GetParticles().collisionEvents;
    ASSERT_EQ(2, events.GetReadableCount());
    uint8_t copies[2 * kScriptCollisionEventSize];
    // The result is the number of events copied, limited by the capacity given last. Asking with
    // the system's own object finds none, because events are looked up by the object that was
    // struck.
    EXPECT_EQ(2, events.CopyForGameObject(scene.body.GetInstanceID(), copies, 2));
    EXPECT_EQ(1, events.CopyForGameObject(scene.body.GetInstanceID(), copies, 1));
    EXPECT_EQ(0, events.CopyForGameObject(system.GetGameObject().GetInstanceID(), copies, 2));
    int32_t collider = 0;
    // Reads the collider ID at byte 36 of the first record. memcpy is used because a byte buffer
    // need not be aligned for an int32_t. Either collider will do, as the order of the events is
    // not part of the check.
    std::memcpy(&collider, copies + 36, sizeof(collider));
    EXPECT_TRUE(collider == scene.spy.colliders[0] || collider == scene.spy.colliders[1]);
    // Nothing struck in the next frame: the events are gone at its end.
    RunParticleFrame(kStep);
    EXPECT_EQ(0, events.GetReadableCount());
    EXPECT_EQ(2u, ParticleCollisionMessages().size());
}

TEST(ParticleCollisionMessages, HandlersMayStopEmitIntoOrDestroySystems)
{
    struct Case
    {
        const char* name;
        std::function<void(ParticleSystem& first, ParticleSystem& second)> act;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> both = {"first body", "body first", "second body", "body second"};
    // Stopping, emitting into or destroying the first system must not cost any messages of the
    // frame, its own included. Only destroying the second before its turn removes that system's
    // pair.
    const std::vector<Case> cases = {
        {"stop its own", [](ParticleSystem& first, ParticleSystem&) { first.Stop(); }, both},
        {"emit into its own and the next",
         [](ParticleSystem& first, ParticleSystem& second)
         {
             first.Emit(50);
             second.Emit(50);
         },
         both},
        {"destroy its own", [](ParticleSystem& first, ParticleSystem&) { DestroyObjectChecked(&first); },
         both},
        {"destroy the next",
         [](ParticleSystem&, ParticleSystem& second) { DestroyObjectChecked(&second); },
         {"first body", "body first"}},
    };
    for (const Case& c : cases)
    {
        MessageScene scene;
        ParticleSystem& first = scene.AddSender("first");
        ParticleSystem& second = scene.AddSender("second");
        bool acted = false;
        ParticleCollisionHook() = [&](GameObject& receiver)
        {
            // The order of this test matters: once a handler has destroyed first, the check of
            // acted must return before first is touched again. It also keeps act from running
            // twice, which would destroy the same system a second time.
            if (acted || &receiver != &first.GetGameObject())
                return;
            acted = true;
            c.act(first, second);
        };
        RunParticleFrame(kStep);
        EXPECT_TRUE(acted) << c.name;
        EXPECT_EQ(c.expected, ParticleCollisionMessages()) << c.name;
        // Another frame runs on what the handler left behind, such as stopped or destroyed systems
        // and newly emitted particles.
        RunParticleFrame(kStep);
    }
}
} // namespace
