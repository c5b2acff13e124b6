/*
 * Tests particle systems that emit from the births and deaths of another system's particles. A
 * parent gets hand-placed particles, its SubModule refers to target systems, and stepping the
 * parent produces events that add particles to those targets. In a direct UpdateOnce the new
 * particles are found in the target's staged store. With deferred events, PrepareUpdate sizes a
 * queue, UpdateStep fills it and FinishUpdate delivers it into the live store, so those three
 * calls must come in that order.
 */
#include <algorithm>
#include <cfloat>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Particles/Tests/System/ParticleSystemTestSupport.h"

namespace
{
// A parent whose particles come only from AddParticle, playing.
ParticleSystem& AddParent(SceneBuilder& builder, const char* name)
{
    ParticleSystem& parent = AddStoppedSystem(builder, name);
    // With its own emission and shape off, the parent holds just the particles a test adds, so
    // event counts and positions are known exactly.
    parent.GetEmissionModule().SetEnabled(false);
    parent.GetShapeModule().SetEnabled(false);
    parent.GetSubModule().SetEnabled(true);
    parent.Play();
    return parent;
}

// A target emitting `burst` particles at time 0 and `rate` per second, at rest, without a
// shape, living long.
ParticleSystem& AddTarget(SceneBuilder& builder, const char* name, int burst, float rate)
{
    ParticleSystem& target = AddStoppedSystem(builder, name);
    target.GetShapeModule().SetEnabled(false);
    EmissionModule& emission = target.GetEmissionModule();
    emission.rate.scalar = rate;
    emission.burstCount = burst > 0 ? 1 : 0;
    emission.burstTimes[0] = 0.0f;
    // The count is stored in 16 bits, so burst must lie between 0 and 65535.
    emission.burstCounts[0] = static_cast<uint16_t>(burst);
    emission.CheckConsistency();
    // Without speed the emitted particles stay where they were born, which lets the tests compare
    // positions exactly. The long lifetime keeps them from expiring before they are counted.
    target.GetInitialModule().startSpeed.scalar = 0.0f;
    target.GetInitialModule().startLifetime.scalar = 100.0f;
    return target;
}

// Adds both stores, because sub-emitted particles arrive as staged or live depending on how the
// parent was updated.
uint32_t CountAll(ParticleSystem& system)
{
    return system.GetStores().live.GetCount() + system.GetStores().staged.GetCount();
}

// Refers to the system by instance ID and not by pointer, so a reference to a destroyed object can
// be recognised when it is resolved.
PPtr<ParticleSystem> Ref(const ParticleSystem& system)
{
    return PPtr<ParticleSystem>(system.GetInstanceID());
}

TEST(SubEmitter, DeathBurstStartsAtEachDyingParent)
{
    SceneBuilder builder;
    ParticleSystem& parent = AddParent(builder, "parent");
    ParticleSystem& target = AddTarget(builder, "target", 10, 0.0f);
    parent.GetSubModule().subEmitterDeath = Ref(target);
    const Vector3f places[] = {{1.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, -3.0f}};
    // A lifetime of 0.01 s is shorter than the 0.02 s step, so the three particles die in the same
    // update and their bursts give 3 * 10 = 30.
    for (const Vector3f& p : places)
        AddTestParticle(parent, p, Vector3f(0.0f, 0.0f, 0.0f), 0.01f);
    parent.UpdateOnce(0.02f, false, false, 0);
    EXPECT_EQ(0u, parent.GetParticleCount());
    const ParticleArrays& staged = target.GetStores().staged;
    ASSERT_EQ(30u, staged.GetCount());
    for (const Vector3f& p : places)
        EXPECT_EQ(10, std::count(staged.positions.begin(), staged.positions.end(), p));
    // At rest: the target's own orientation (its particles head along +z).
    target.GetInitialModule().startSpeed.scalar = 1.0f;
    AddTestParticle(parent, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 0.01f);
    // This parent moves along +x at 4, but its burst has speed 1: it takes over the direction of
    // the parent and not its speed. Staged particles 30 to 39 belong to the resting parent and 40
    // to 49 to this one, as events keep the order in which the parents were added.
    AddTestParticle(parent, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(4.0f, 0.0f, 0.0f), 0.01f);
    parent.UpdateOnce(0.02f, false, false, 0);
    ASSERT_EQ(50u, staged.GetCount());
    for (uint32_t i = 30; i < 40; ++i)
        EXPECT_TRUE(CompareApproximately(Vector3f(0.0f, 0.0f, 1.0f), staged.velocities[i], 1e-5f));
    for (uint32_t i = 40; i < 50; ++i)
        EXPECT_TRUE(CompareApproximately(Vector3f(1.0f, 0.0f, 0.0f), staged.velocities[i], 1e-5f));
    // The targets never emit on their own.
    const ParticleSystemPlayState& state = target.GetPlayState();
    EXPECT_TRUE(state.isSubEmitter && state.emissionStopped && state.proceduralBlocked);
}

TEST(SubEmitter, BirthEmitsAlongThePathAtTheTargetsRate)
{
    SceneBuilder builder;
    ParticleSystem& parent = AddParent(builder, "parent");
    ParticleSystem& target = AddTarget(builder, "target", 0, 20.0f);
    parent.GetSubModule().subEmitterBirth = Ref(target);
    // An empty step comes first, so the particle added next has its whole 1 s ahead. The 60 steps
    // cover 1.2 s and outlast it.
    parent.UpdateOnce(0.02f, false, false, 0);
    AddTestParticle(parent, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), 1.0f);
    for (int i = 0; i < 60; ++i)
        parent.UpdateOnce(0.02f, false, false, 0);
    EXPECT_EQ(0u, parent.GetParticleCount());
    const ParticleArrays& staged = target.GetStores().staged;
    // One second at 20 per second gives 20 particles, with one either way for rounding. The parent
    // travels from x = 0 to x = 1 in that time, so the particles must lie on that stretch.
    EXPECT_GE(staged.GetCount(), 19u);
    EXPECT_LE(staged.GetCount(), 21u);
    for (const Vector3f& p : staged.positions)
        EXPECT_TRUE(p.x >= 0.0f && p.x <= 1.0f && p.y == 0.0f && p.z == 0.0f) << p.x;
}

TEST(SubEmitter, BirthTargetEmitsOnlyBetweenItsDelayAndItsEnd)
{
    SceneBuilder builder;
    ParticleSystem& parent = AddParent(builder, "parent");
    ParticleSystem& target = AddTarget(builder, "target", 0, 20.0f);
    target.GetSettings().startDelay = 0.5f;
    target.GetSettings().lengthInSec = 1.0f;
    target.GetSettings().looping = false;
    parent.GetSubModule().subEmitterBirth = Ref(target);
    parent.UpdateOnce(0.02f, false, false, 0);
    AddTestParticle(parent, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 3.0f);
    // Steps of 1/64 s: every age is exact.
    const float dt = 1.0f / 64.0f;
    // Starting values that fail the checks below if nothing is ever emitted: first would not be
    // under 0.6 and last would not be over 1.4.
    float first = FLT_MAX;
    float last = -1.0f;
    for (int k = 0; k < 64 * 2; ++k)
    {
        const uint32_t before = CountAll(target);
        parent.UpdateOnce(dt, false, false, 0);
        if (CountAll(target) > before)
        {
            // k * dt is the parent's age at the start of the step. The delay ends at step 32 (0.5
            // s) and the 1 s cycle at step 96 (1.5 s). At 20 per second emissions are 0.05 s
            // apart, so the first and last must fall within 0.1 s of those limits.
            first = std::min(first, k * dt);
            last = std::max(last, k * dt);
        }
    }
    EXPECT_GE(first, 0.5f);
    EXPECT_LT(first, 0.6f);
    EXPECT_LT(last, 1.5f);
    EXPECT_GT(last, 1.4f);
    EXPECT_GE(CountAll(target), 19u);
    EXPECT_LE(CountAll(target), 21u);
}

TEST(SubEmitter, FullQueueDropsTheLaterEvents)
{
    SceneBuilder builder;
    ParticleSystem& parent = AddParent(builder, "parent");
    ParticleSystem& target = AddTarget(builder, "target", 10, 0.0f);
    parent.GetSubModule().subEmitterDeath = Ref(target);
    for (int i = 0; i < 5; ++i)
        AddTestParticle(parent, Vector3f(static_cast<float>(i), 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f),
                        0.01f);
    ParticleSystemPlayState& state = parent.GetPlayState();
    // Set before PrepareUpdate, so that the step records its events for FinishUpdate instead of
    // emitting at once.
    state.deferSubEmitterEvents = true;
    parent.PrepareUpdate(0.02f, false);
    EXPECT_GE(state.subEmitterEventCapacity, 5);
    // Lowered after PrepareUpdate has made room for all five deaths. Three events fit and two are
    // dropped, so delivery gives 3 * 10 = 30 particles.
    state.subEmitterEventCapacity = 3;
    parent.UpdateStep(0.02f, false, false, 0);
    ASSERT_EQ(3u, state.subEmitterEvents.size());
    // Nothing reaches the target before the finish step, then the live store at once.
    EXPECT_EQ(0u, CountAll(target));
    parent.FinishUpdate();
    EXPECT_EQ(30u, target.GetStores().live.GetCount());
    EXPECT_TRUE(state.subEmitterEvents.empty());
}

TEST(SubEmitter, QueuedEventOfAVanishedSlotIsSkipped)
{
    SceneBuilder builder;
    ParticleSystem& parent = AddParent(builder, "parent");
    ParticleSystem& target = AddTarget(builder, "target", 10, 0.0f);
    parent.GetSubModule().subEmitterDeath = Ref(target);
    AddTestParticle(parent, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 0.01f);
    parent.GetPlayState().deferSubEmitterEvents = true;
    parent.PrepareUpdate(0.02f, false);
    parent.UpdateStep(0.02f, false, false, 0);
    ASSERT_EQ(1u, parent.GetPlayState().subEmitterEvents.size());
    // The event is already queued when its reference is cleared. FinishUpdate must find no target
    // for it and go on without emitting.
    parent.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>();
    parent.FinishUpdate();
    EXPECT_EQ(0u, CountAll(target));
}

TEST(SubEmitter, DeliveryKeepsToTheTargetsCap)
{
    struct Case
    {
        int32_t cap;
        uint32_t expected;
    };
    // Two deaths ask for 20 particles. A cap of 15 cuts the second burst to 5, a negative cap
    // leaves no room at all and 100 does not limit anything.
    for (const Case& c : {Case{-5, 0u}, Case{15, 15u}, Case{100, 20u}})
    {
        SceneBuilder builder;
        ParticleSystem& parent = AddParent(builder, "parent");
        ParticleSystem& target = AddTarget(builder, "target", 10, 0.0f);
        target.GetInitialModule().maxNumParticles = c.cap;
        parent.GetSubModule().subEmitterDeath = Ref(target);
        AddTestParticle(parent, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 0.01f);
        AddTestParticle(parent, Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 0.01f);
        parent.UpdateOnce(0.02f, false, false, 0);
        EXPECT_EQ(c.expected, CountAll(target)) << c.cap;
    }
}

TEST(SubModule, ListsArePackedAndResolvedAtEveryCall)
{
    SceneBuilder builder;
    ParticleSystem& parent = AddParent(builder, "parent");
    ParticleSystem& a = AddTarget(builder, "a", 1, 0.0f);
    ParticleSystem& b = AddTarget(builder, "b", 1, 0.0f);
    ParticleSystem& c = AddTarget(builder, "c", 1, 0.0f);
    SubModule& sub = parent.GetSubModule();
    sub.subEmitterBirth1 = Ref(a);
    sub.subEmitterCollision = Ref(b);
    sub.subEmitterDeath1 = Ref(c);
    ParticleSystem* all[SubModule::kMaxSubEmitters];
    ASSERT_EQ(3, sub.GetAllSubEmitters(all));
    // The list runs birth, collision, death with no gaps, although a and c sit in the second slot
    // of their kind. Entries past the count are set to null.
    EXPECT_EQ((std::vector<ParticleSystem*>{&a, &b, &c, nullptr, nullptr, nullptr}),
              std::vector<ParticleSystem*>(all, all + SubModule::kMaxSubEmitters));
    ParticleSystem* births[SubModule::kPerKind];
    ASSERT_EQ(1, sub.GetBirthSubEmitters(births));
    EXPECT_EQ(&a, births[0]);
    EXPECT_EQ(0, sub.CountSubEmitters(7));
    parent.PrepareUpdate(0.02f, false);
    // One accumulator for the one birth target; collision and death targets add none.
    EXPECT_EQ(1, parent.GetParticles().numEmitAccumulators);
    parent.FinishUpdate();

    // Anything but a particle system is no reference.
    sub.subEmitterDeath = PPtr<ParticleSystem>(c.GetGameObject().GetInstanceID());
    EXPECT_EQ(1, sub.CountSubEmitters(kSubEmitterDeath));
    // A destroyed target is left out; the other of its kind moves to 0.
    sub.subEmitterDeath = Ref(a);
    DestroyObjectChecked(&a);
    ParticleSystem* deaths[SubModule::kPerKind];
    ASSERT_EQ(1, sub.GetDeathSubEmitters(deaths));
    EXPECT_EQ(&c, deaths[0]);
    // The first birth target and the first death target were both a, so b and c remain. The
    // reference a must not be used after the destruction.
    EXPECT_EQ(2, sub.GetAllSubEmitters(all));
}

TEST(SubModule, LifetimeQueryEndsOnCycles)
{
    SceneBuilder builder;
    ParticleSystem& a = AddParent(builder, "a");
    ParticleSystem& b = AddParent(builder, "b");
    a.GetInitialModule().startLifetime.scalar = 2.0f;
    b.GetInitialModule().startLifetime.scalar = 3.0f;
    a.GetSubModule().subEmitterBirth = Ref(b);
    b.GetSubModule().subEmitterDeath = Ref(a);
    // The query leaves out the system's own lifetime and stops when it comes back to a system
    // already on its way: a gives b's 3 s and b gives a's 2 s, not a sum of 5.
    EXPECT_FLOAT_EQ(3.0f, a.MaxSubEmitterLifetime());
    EXPECT_FLOAT_EQ(2.0f, b.MaxSubEmitterLifetime());
    // Itself: skipped.
    a.GetSubModule().subEmitterBirth = Ref(a);
    EXPECT_FLOAT_EQ(0.0f, a.MaxSubEmitterLifetime());
}
} // namespace
