/*
 * These tests pin down the procedural path, in which particles are recomputed from recorded
 * emission batches instead of being stepped. They first fix which settings rule that path out,
 * then compare it with the stepped path, and then feed it batches written by hand. The culling
 * tests rely on it too: a system drops its particles when hidden and rebuilds them when seen
 * again. The bounds and module-step tests check boxes and single steps against values worked out
 * by hand. Tests that change the global fixed step or the player flag put it back, because later
 * tests read the same state.
 */
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Particles/Tests/ParticleModuleTestSupport.h"
#include "Runtime/Particles/Tests/System/ParticleSystemTestSupport.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// Three keys over [0, 1].
void SetThreeKeys(MinMaxCurve& curve, float a, float b, float c)
{
    curve.minMaxState = kMinMaxCurve;
    curve.scalar = 1.0f;
    auto& keys = curve.maxCurve.GetKeys();
    keys.clear();
    keys.push_back(Keyframe(0.0f, a));
    keys.push_back(Keyframe(0.5f, b));
    keys.push_back(Keyframe(1.0f, c));
    // The keys were edited through a reference, so the curve's caches are reset before the fast
    // form is rebuilt from them. Reversing the two calls or leaving one out could leave a curve
    // evaluating keys it no longer has.
    curve.maxCurve.ResetCaches();
    curve.fastReady = curve.BuildFast();
}

// Each lambda changes one aspect of an otherwise default system. The untouched system is checked
// first: if the defaults were already refused, each flip would pass without proving anything.
TEST(ProceduralSupport, EachConditionFlippedRefusesThePath)
{
    SceneBuilder builder;
    const std::vector<std::function<void(ParticleSystem&)>> flips = {
        [](ParticleSystem& s) { s.GetSettings().moveWithTransform = false; },
        [](ParticleSystem& s) { s.GetInitialModule().startLifetime.minMaxState = kMinMaxTwoScalars; },
        [](ParticleSystem& s) { s.GetInitialModule().startLifetime.minMaxState = kMinMaxTwoCurves; },
        [](ParticleSystem& s) { s.GetEmissionModule().type = kEmissionOverDistance; },
        [](ParticleSystem& s) { s.GetExternalForcesModule().SetEnabled(true); },
        [](ParticleSystem& s) { s.GetClampVelocityModule().SetEnabled(true); },
        [](ParticleSystem& s) { s.GetRotationBySpeedModule().SetEnabled(true); },
        [](ParticleSystem& s) { s.GetCollisionModule().SetEnabled(true); },
        [](ParticleSystem& s) { s.GetSubModule().SetEnabled(true); },
        [](ParticleSystem& s)
        {
            // This flip needs a curve that is refused for its shape, not for being a curve: the
            // next test shows that rotation with three keys is accepted. The loop appends twelve
            // keys, at 0, 0.1 and so on up to 1.1, to those the curve already holds.
            s.GetRotationModule().SetEnabled(true);
            s.GetRotationModule().curve.minMaxState = kMinMaxCurve;
            for (int k = 0; k < 12; ++k)
                s.GetRotationModule().curve.maxCurve.GetKeys().push_back(Keyframe(0.1f * k, 1.0f));
        },
        [](ParticleSystem& s)
        {
            s.GetVelocityModule().SetEnabled(true);
            s.GetVelocityModule().z.minMaxState = kMinMaxCurve;
            for (int k = 0; k < 12; ++k)
                s.GetVelocityModule().z.maxCurve.GetKeys().push_back(Keyframe(0.1f * k, 1.0f));
        },
        [](ParticleSystem& s)
        {
            // The force module alone does not rule the path out, since the next test runs it with
            // curves. Here it is the per-frame randomness that must.
            s.GetForceModule().SetEnabled(true);
            s.GetForceModule().randomizePerFrame = true;
        },
    };
    ParticleSystem& plain = AddStoppedSystem(builder, "plain");
    EXPECT_TRUE(plain.ComputeProceduralSupport());
    for (size_t k = 0; k < flips.size(); ++k)
    {
        // A fresh system for each flip keeps the changes from adding up, so a failure belongs to
        // the flip whose index is printed.
        ParticleSystem& system = AddStoppedSystem(builder, "system");
        flips[k](system);
        EXPECT_FALSE(system.ComputeProceduralSupport()) << k;
        EXPECT_FALSE(system.CanRunProcedurally()) << k;
    }

    // The render mode is checked through CanRunProcedurally on the system whose
    // ComputeProceduralSupport passed above. The renderer's settings can therefore refuse the path
    // even when the modules allow it.
    ParticleRendererSettings stretched;
    stretched.renderMode = ParticleRendererSettings::kStretched;
    plain.SetRendererSettings(stretched);
    EXPECT_FALSE(plain.CanRunProcedurally());
}

// Two systems with the same settings and seed are advanced by 3 s, one by replay and one by
// stepping, and then compared particle by particle. Curves on velocity, force and rotation
// together with gravity make the closed form cover several integrals at once.
TEST(ProceduralPath, AgreesWithTheSteppedPath)
{
    GravityPhysics physics(Vector3f(0.0f, -1.0f, 0.0f));
    SceneBuilder builder;
    ParticleSystem* systems[2];
    for (ParticleSystem*& system : systems)
    {
        system = &AddStoppedSystem(builder, "system");
        // Both systems need the same seed, or particle i of one would have nothing to do with
        // particle i of the other.
        system->GetSettings().randomSeed = 1234;
        InitialModule& initial = system->GetInitialModule();
        SetConstant(initial.startLifetime, 4.0f);
        SetConstant(initial.startSpeed, 5.0f);
        initial.gravityModifier = 1.0f;
        system->GetEmissionModule().rate.scalar = 20.0f;
        ShapeModule& shape = system->GetShapeModule();
        shape.type = kShapeCone;
        VelocityModule& velocity = system->GetVelocityModule();
        velocity.SetEnabled(true);
        SetThreeKeys(velocity.x, 0.0f, 1.0f, 0.5f);
        SetThreeKeys(velocity.y, 0.5f, 0.0f, 0.5f);
        SetThreeKeys(velocity.z, 1.0f, 2.0f, 0.0f);
        ForceModule& force = system->GetForceModule();
        force.SetEnabled(true);
        SetThreeKeys(force.x, 1.0f, 0.0f, 1.0f);
        SetThreeKeys(force.y, 0.0f, 2.0f, 0.0f);
        SetThreeKeys(force.z, -1.0f, 0.0f, 1.0f);
        RotationModule& rotation = system->GetRotationModule();
        rotation.SetEnabled(true);
        SetThreeKeys(rotation.curve, 1.0f, 3.0f, 2.0f);
        // This stops the test early if the curves above are not supported, because the comparison
        // below means something only when the first system can really be replayed.
        ASSERT_TRUE(system->ComputeProceduralSupport());
        // The modules take their seeds from the settings here, so these calls have to follow the
        // assignment of randomSeed and come before Play.
        initial.ResetSeed(system->GetSettings());
        shape.ResetSeed(system->GetSettings());
        system->Play();
    }
    // The stepped path integrates to first order in the step: a fine fixed step keeps its
    // own error well below the tolerance the comparison allows.
    TimeManager& time = GetTimeManager();
    // The fixed step is global. It is restored right after the two updates and before the first
    // ASSERT, since a failing ASSERT returns at once and would leave 0.001 s behind for later
    // tests.
    const float fixedStep = time.GetFixedDeltaTime();
    time.SetFixedTimestep(0.001f);
    // The third argument is the only difference between the two calls: true lets the first system
    // replay, false makes the second one step through the 3 s.
    systems[0]->UpdateOnce(3.0f, true, true, 0);
    systems[1]->UpdateOnce(3.0f, true, false, 0);
    time.SetFixedTimestep(fixedStep);
    const ParticleArrays& replayed = systems[0]->GetParticles();
    const ParticleArrays& stepped = systems[1]->GetParticles();
    // At 20 particles a second for 3 s about 60 are born, and with a lifetime of 4 s none has died
    // yet. The lower bound keeps the loop below from passing on an empty store.
    ASSERT_GT(stepped.GetCount(), 50u);
    ASSERT_EQ(stepped.GetCount(), replayed.GetCount());
    for (uint32_t i = 0; i < stepped.GetCount(); ++i)
    {
        // The store keeps the remaining lifetime, so the age is the start lifetime minus what is
        // left.
        const float age = stepped.startLifetimes[i] - stepped.lifetimes[i];
        // The stepped lifetime is 3000 float subtractions: its rounding, not the replay's.
        EXPECT_NEAR(age, replayed.startLifetimes[i] - replayed.lifetimes[i], 1e-3f) << i;
        // The tolerance grows with the distance from the origin: a particle 10 units out may
        // differ by about 0.01. The small added term keeps the bound above zero for a particle at
        // the origin.
        const float travelled = Magnitude(stepped.positions[i]) + 1e-3f;
        EXPECT_LE(Magnitude(stepped.positions[i] - replayed.positions[i]), 1e-3f * travelled)
            << i << " age " << age;
    }
}

// The batch is written into the play state by hand, so the expected ages depend on its fields
// alone. Particle k is age + (k + carry) * spacing old: 0.3025 s for the first and 0.3425 s for
// the fifth.
TEST(ProceduralPath, ReplaysContinuousParticlesAtTheirSpacing)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    SetConstant(system.GetInitialModule().startLifetime, 5.0f);
    system.GetShapeModule().SetEnabled(false);
    EmissionBatch batch;
    batch.time = 1.0f;
    batch.age = 0.3f;
    batch.carry = 0.25f;
    batch.spacing = 0.01f;
    batch.count = 5;
    batch.continuousCount = 5;
    system.GetPlayState().batches.push_back(batch);
    system.ReplayEmissionBatches();
    const ParticleArrays& store = system.GetParticles();
    ASSERT_EQ(5u, store.GetCount());
    for (uint32_t k = 0; k < 5; ++k)
        EXPECT_NEAR(0.3f + (k + 0.25f) * 0.01f, store.startLifetimes[k] - store.lifetimes[k], 1e-5f) << k;

    // A batch with nobody left alive is dropped.
    system.GetPlayState().batches[0].age = 10.0f;
    // The youngest particle would now be 10.0025 s old against a lifetime of 5 s. The count of
    // zero also shows that a replay rebuilds the store and does not add to the five particles of
    // the first call.
    system.ReplayEmissionBatches();
    EXPECT_EQ(0u, system.GetParticleCount());
    EXPECT_TRUE(system.GetPlayState().batches.empty());
}

// The cap counts particles across batches. With room for 7, the first batch takes 4, the second is
// cut from 4 to 3, and the third finds no room and leaves no entry.
TEST(ProceduralPath, RecordedBatchesStopAtTheCap)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    system.GetInitialModule().maxNumParticles = 7;
    system.RecordEmissionBatch(0.02f, 4, 4, 0.1f);
    system.RecordEmissionBatch(0.02f, 4, 4, 0.2f);
    system.RecordEmissionBatch(0.02f, 4, 4, 0.3f);
    const auto& batches = system.GetPlayState().batches;
    ASSERT_EQ(2u, batches.size());
    EXPECT_EQ(3, batches[1].count);
}

// Marks the player as running for the length of one test. The destructor body runs before the
// members are destroyed, so the flag is already false again when the builder goes away.
struct CullFixture : testing::Test
{
    CullFixture() { SetPlayerRunning(true); }
    ~CullFixture() override { SetPlayerRunning(false); }

    SceneBuilder builder;
};

// Parks a looping system, lets the clock run while it is hidden, and checks that it resumes at the
// time it would have reached had it kept playing.
TEST_F(CullFixture, AParkedSystemCatchesUpWhenSeen)
{
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    system.GetSettings().lengthInSec = 3.0f;
    SetConstant(system.GetInitialModule().startLifetime, 2.0f);
    ParticleRendererSettings renderer;
    renderer.inScene = true;
    system.SetRendererSettings(renderer);
    system.Play();
    RunParticleFrame(0.1f);
    ParticleSystemPlayState& state = system.GetPlayState();
    // Writing the play state by hand places the system 1.5 s into its fifth cycle, 4 * 3 + 1.5 =
    // 13.5 s after its start, without running that many frames.
    state.loopCount = 4;
    state.time = 1.5f;
    // Parking drops the particles and takes the system off the update list, so from here until it
    // is seen again only the clock moves.
    system.RendererBecameInvisible();
    EXPECT_TRUE(state.culled);
    EXPECT_EQ(0u, system.GetParticleCount());
    EXPECT_FALSE(system.IsInUpdateList());

    AdvanceFrameClock(10.0f);
    system.RendererBecameVisible();
    EXPECT_FALSE(state.culled);
    EXPECT_TRUE(state.playing);
    EXPECT_TRUE(system.IsInUpdateList());
    // 10 + 4 * 3 + 1.5 = 23.5 s from the start: 2.5 s into the eighth cycle.
    EXPECT_NEAR(2.5f, state.time, 0.03f);
    // No frame has run since the system became visible, so these particles come from the catch-up
    // itself.
    EXPECT_GT(system.GetParticleCount(), 0u);
}

// Case 0 simulates in world space and case 1 draws its lifetime between two constants. Both rule
// out the procedural path, so a parked system could not be rebuilt later and has to keep updating
// while hidden.
TEST_F(CullFixture, WorldSpaceOrRandomLifetimeSystemsAreNeverParked)
{
    for (int k = 0; k < 2; ++k)
    {
        ParticleSystem& system = AddStoppedSystem(builder, "system");
        if (k == 0)
            system.GetSettings().moveWithTransform = false;
        else
            SetTwoConstants(system.GetInitialModule().startLifetime, 1.0f, 2.0f);
        // The settings were changed directly, so the support is worked out again before the
        // renderer reports the system invisible.
        system.ComputeProceduralSupport();
        ParticleRendererSettings renderer;
        renderer.inScene = true;
        system.SetRendererSettings(renderer);
        system.Play();
        system.RendererBecameInvisible();
        EXPECT_FALSE(system.GetPlayState().culled) << k;
        EXPECT_TRUE(system.IsInUpdateList()) << k;
    }
}

// The box follows from the settings: at speed 5 for 2 s a particle gets 10 units along +z, and a
// margin of 0.71 for size 1 is added on each side. That makes z run from -0.71 to 10.71, although
// the three particles have not moved yet.
TEST(ParticleBounds, ProceduralBoxFromTheSettings)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    SetConstant(system.GetInitialModule().startLifetime, 2.0f);
    SetConstant(system.GetInitialModule().startSpeed, 5.0f);
    SetConstant(system.GetInitialModule().startSize, 1.0f);
    system.GetShapeModule().SetEnabled(false);
    system.Emit(3);
    system.UpdateBounds();
    const ParticleSystemPlayState& state = system.GetPlayState();
    const float m = 0.71f;
    EXPECT_EQ(Vector3f(-m, -m, -m), state.boundsMin);
    EXPECT_EQ(Vector3f(m, m, 10.0f + m), state.boundsMax);

    // Without particles the box collapses to zero, and no margin is added around the origin.
    system.Clear(false);
    system.UpdateBounds();
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), state.boundsMin);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), state.boundsMax);
}

TEST(ParticleBounds, StretchedParticlesAddTheirTails)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    SetConstant(system.GetInitialModule().startSize, 1.0f);
    ParticleRendererSettings renderer;
    renderer.renderMode = ParticleRendererSettings::kStretched;
    renderer.velocityScale = 0.5f;
    renderer.lengthScale = 2.0f;
    system.SetRendererSettings(renderer);
    system.GetShapeModule().SetEnabled(false);
    system.Emit(1);
    // The particle is overwritten in the live store so that the box depends on known numbers and
    // not on what the emission drew.
    ParticleArrays& store = system.GetStores().live;
    store.positions[0] = Vector3f(0.0f, 0.0f, 0.0f);
    store.velocities[0] = Vector3f(0.0f, 0.0f, 4.0f);
    store.sizes[0] = 1.0f;
    // The job reads the renderer's settings as the last preparation copied them.
    system.PrepareUpdate(0.0f, false);
    system.UpdateBounds();
    const ParticleSystemPlayState& state = system.GetPlayState();
    // Tail: -v * (0.5 + 2 * 1 / 4) = (0, 0, -4).
    const float m = 0.71f;
    EXPECT_EQ(Vector3f(-m, -m, -4.0f - m), state.boundsMin);
    EXPECT_EQ(Vector3f(m, m, m), state.boundsMax);

    // The new scale is set but PrepareUpdate is not called, so the box must stay as it was. Had
    // the value been picked up, the tail would be 4 * (0.5 + 100 / 4) = 102 units long instead of
    // 4.
    renderer.lengthScale = 100.0f;
    system.SetRendererSettings(renderer);
    system.UpdateBounds();
    EXPECT_EQ(-4.0f - m, state.boundsMin.z);
}
} // namespace

namespace
{
// One particle moving along +z at speed 1, born with a long life.
ParticleSystem& SystemWithOneParticle(SceneBuilder& builder)
{
    // Emission is switched off so that the particle from Emit stays the only one and index 0 keeps
    // meaning it. With the shape off as well, its start velocity is plain +z, which the velocity
    // test compares exactly.
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    SetConstant(system.GetInitialModule().startLifetime, 100.0f);
    SetConstant(system.GetInitialModule().startSpeed, 1.0f);
    system.GetShapeModule().SetEnabled(false);
    system.GetEmissionModule().SetEnabled(false);
    system.Play();
    system.Emit(1);
    return system;
}

// The module's velocity moves the particle during a step but must not be written into the stored
// velocity. Five steps of 0.02 s at speed 2 give y = 0.2.
TEST(ModuleSteps, VelocityOverLifetimeNeverAccumulates)
{
    SceneBuilder builder;
    ParticleSystem& system = SystemWithOneParticle(builder);
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.SetEnabled(true);
    SetConstant(velocity.x, 0.0f);
    SetConstant(velocity.y, 2.0f);
    SetConstant(velocity.z, 0.0f);
    for (int k = 0; k < 5; ++k)
        system.UpdateOnce(0.02f, false, false, 0);
    EXPECT_NEAR(0.2f, system.GetParticles().positions[0].y, 1e-5f);
    velocity.SetEnabled(false);
    for (int k = 0; k < 5; ++k)
        system.UpdateOnce(0.02f, false, false, 0);
    // With the module off, y stays at 0.2 over five more steps. Had the 2 units per second leaked
    // into the stored velocity, y would have gone on to 0.4.
    EXPECT_NEAR(0.2f, system.GetParticles().positions[0].y, 1e-5f);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), system.GetParticles().velocities[0]);
}

TEST(ModuleSteps, RotationTurnsBySpeedTimesStep)
{
    SceneBuilder builder;
    ParticleSystem& system = SystemWithOneParticle(builder);
    RotationModule& rotation = system.GetRotationModule();
    rotation.SetEnabled(true);
    SetConstant(rotation.curve, 2.0f);
    // Steps of exactly 0.5 s: the fixed step.
    TimeManager& time = GetTimeManager();
    const float fixedStep = time.GetFixedDeltaTime();
    // One update of 0.5 s is now a single step, which turns the particle by 2 * 0.5 = 1. The
    // checks in the loop are EXPECTs, which do not return, so the step is restored even when one
    // fails.
    time.SetFixedTimestep(0.5f);
    const float start = system.GetParticles().rotations[0];
    for (int k = 1; k <= 3; ++k)
    {
        system.UpdateOnce(0.5f, true, false, 0);
        EXPECT_NEAR(start + 1.0f * k, system.GetParticles().rotations[0], 1e-5f) << k;
    }
    time.SetFixedTimestep(fixedStep);
}
} // namespace
