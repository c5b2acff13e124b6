/*
 * Tests the modules that change particle motion: force, wind, velocity, speed clamp and rotation.
 * Most tests set a module's curves to constants or simple ranges, run Update over a range of
 * particles in a small store and compare the arrays with values worked out by hand. Forces and
 * wind change the persistent velocity, the velocity module adds to a separate animated velocity,
 * and the clamp and rotation by speed work on the sum of both. Closed forms are checked too: they
 * compute the result from a particle's age without stepping. Two tests write a module to bytes and
 * check its limits after reading back.
 */
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Particles/ForceModules.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/RotationModules.h"
#include "Runtime/Particles/Tests/ParticleModuleTestSupport.h"
#include "Runtime/Particles/VelocityModule.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"

namespace
{
constexpr float kStep = 0.02f;

// Compares the axes one by one with an absolute tolerance, so a failure shows which component is
// off.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// gtest builds a new fixture for every test, so changes to settings, state or the store do not
// reach the next one.
struct ModuleFixture : testing::Test
{
    ParticleSystemSettings settings;
    ParticleSystemPlayState state;
    ParticleArrays store = MakeStore(1);
};

using ForceModuleTest = ModuleFixture;

TEST_F(ForceModuleTest, AddsForceTimesStep)
{
    ForceModule force;
    SetConstant(force.x, 0.0f);
    SetConstant(force.y, -9.81f);
    SetConstant(force.z, 0.0f);
    force.Update(settings, state, store, 0, 1, kStep);
    // -9.81 * 0.02 = -0.1962, starting from a particle at rest.
    ExpectNear(Vector3f(0.0f, -0.1962f, 0.0f), store.velocities[0]);
}

TEST_F(ForceModuleTest, RandomForceIsPerParticleUnlessDrawnPerFrame)
{
    for (const bool perFrame : {false, true})
    {
        ForceModule force;
        SetTwoConstants(force.x, -1.0f, 1.0f);
        SetConstant(force.y, 0.0f);
        SetConstant(force.z, 0.0f);
        force.randomizePerFrame = perFrame;
        ParticleArrays particles = MakeStore(1);
        std::set<float> seen;
        for (int step = 0; step < 10; ++step)
        {
            const float before = particles.velocities[0].x;
            force.Update(settings, state, particles, 0, 1, kStep);
            // Recovers the force from the change in velocity. The subtraction leaves small float
            // errors, so the value is rounded to four decimals before it goes into the set;
            // otherwise one constant force could count as several.
            const float x = (particles.velocities[0].x - before) / kStep;
            EXPECT_LE(std::fabs(x), 1.0f + 1e-4f);
            seen.insert(std::round(x * 1e4f));
        }
        // Drawn per frame, ten steps should give nearly ten values; eight leaves room for chance
        // matches after rounding. Drawn per particle, all ten steps must give the same one.
        if (perFrame)
            EXPECT_GE(seen.size(), 8u);
        else
            EXPECT_EQ(1u, seen.size());
    }
}

TEST_F(ForceModuleTest, ClosedFormOfAConstantForce)
{
    ForceModule force;
    SetConstant(force.x, 2.0f);
    SetConstant(force.y, 0.0f);
    SetConstant(force.z, 0.0f);
    // A start lifetime of 2 with 1 left makes the particle 1 s old, the time the closed form has
    // to cover.
    store.startLifetimes[0] = 2.0f;
    store.lifetimes[0] = 1.0f;
    force.ApplyClosedForm(settings, state, store);
    // One second of a force of 2: v = 2, p = 0.5 * 2 * 1^2.
    ExpectNear(Vector3f(2.0f, 0.0f, 0.0f), store.velocities[0]);
    ExpectNear(Vector3f(1.0f, 0.0f, 0.0f), store.positions[0]);
    Vector3f low;
    Vector3f high;
    Matrix4x4f identity;
    identity.SetIdentity();
    force.GetBounds(low, high, identity, 3.0f);
    ExpectNear(Vector3f(0.0f, 0.0f, 0.0f), low, 1e-4f);
    // The bounds cover the whole lifetime from the start: after 3 s a force of 2 has moved a
    // particle by 0.5 * 2 * 3^2 = 9.
    ExpectNear(Vector3f(9.0f, 0.0f, 0.0f), high, 1e-4f);
}

struct ClampCase
{
    float dampen;
    Vector3f expected;
};

// The total velocity is (3, 4, 0) with speed 5, and the limit is 2. Full dampening scales it to 2,
// giving (1.2, 1.6, 0). Half dampening removes half of the excess of 3, which leaves 3.5 and gives
// (2.1, 2.8, 0).
TEST_F(ModuleFixture, ClampLimitsTheMagnitudeWithDampening)
{
    for (const ClampCase& c :
         {ClampCase{1.0f, Vector3f(1.2f, 1.6f, 0.0f)}, ClampCase{0.5f, Vector3f(2.1f, 2.8f, 0.0f)}})
    {
        ClampVelocityModule clamp;
        SetConstant(clamp.magnitude, 2.0f);
        clamp.dampen = c.dampen;
        ParticleArrays particles = MakeStore(1);
        // The limit applies to the total; only the persistent part takes the correction.
        particles.velocities[0] = Vector3f(2.0f, 4.0f, 0.0f);
        particles.animatedVelocities[0] = Vector3f(1.0f, 0.0f, 0.0f);
        clamp.Update(settings, state, particles, 0, 1);
        ExpectNear(c.expected, particles.velocities[0] + particles.animatedVelocities[0]);
    }
}

TEST_F(ModuleFixture, ClampPerAxisLeavesSpeedsBelowTheLimit)
{
    ClampVelocityModule clamp;
    clamp.separateAxis = true;
    SetConstant(clamp.x, 1.0f);
    SetConstant(clamp.y, 100.0f);
    SetConstant(clamp.z, 100.0f);
    ParticleArrays particles = MakeStore(2);
    // The limit applies to the size of the component and keeps its sign: -3 becomes -1, while 0.5
    // lies below the limit of 1 and stays.
    particles.velocities[0] = Vector3f(-3.0f, 0.0f, 0.0f);
    particles.velocities[1] = Vector3f(0.5f, 0.0f, 0.0f);
    clamp.Update(settings, state, particles, 0, 2);
    EXPECT_FLOAT_EQ(-1.0f, particles.velocities[0].x);
    EXPECT_FLOAT_EQ(0.5f, particles.velocities[1].x);
}

TEST(ClampVelocityModule, DampenReadsBackWithinZeroAndOne)
{
    for (const float stored : {1.5f, -0.5f, std::nanf("")})
    {
        ClampVelocityModule clamp;
        clamp.dampen = stored;
        const std::vector<uint8_t> bytes = WriteToBytes(clamp);
        ClampVelocityModule read;
        ASSERT_EQ(bytes.size(), ReadFromBytes(read, bytes));
        read.CheckConsistency();
        // NaN compares false with everything, so it takes the same branch as -0.5 and is expected
        // to read back as 0.
        EXPECT_FLOAT_EQ(stored > 1.0f ? 1.0f : 0.0f, read.dampen);
    }
}

TEST_F(ModuleFixture, VelocityAddsToTheAnimatedVelocityInItsSpace)
{
    VelocityModule velocity;
    SetConstant(velocity.x, 0.0f);
    SetConstant(velocity.y, 2.0f);
    SetConstant(velocity.z, 0.0f);
    velocity.Update(settings, state, store, 0, 1);
    ExpectNear(Vector3f(0.0f, 2.0f, 0.0f), store.animatedVelocities[0]);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), store.velocities[0]);

    // A world-space system turned 90 degrees about z: world y stays world y; local y turns.
    settings.moveWithTransform = false;
    // (0, 0, h, h) holds the sine and cosine of 45 degrees, half the turn. It carries local +y to
    // -x, so (0, 2, 0) becomes (-2, 0, 0) when the module works in local space.
    const float h = std::sqrt(0.5f);
    state.localToWorld.SetTR(Vector3f(0.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, h, h));
    for (const bool world : {true, false})
    {
        // Update adds to the animated velocity, so a fresh store is needed to keep the first case
        // out of the second.
        ParticleArrays particles = MakeStore(1);
        velocity.inWorldSpace = world;
        velocity.Update(settings, state, particles, 0, 1);
        ExpectNear(world ? Vector3f(0.0f, 2.0f, 0.0f) : Vector3f(-2.0f, 0.0f, 0.0f),
                   particles.animatedVelocities[0]);
    }
}

TEST_F(ModuleFixture, VelocityClosedFormAndBounds)
{
    VelocityModule velocity;
    SetConstant(velocity.x, 1.0f);
    SetConstant(velocity.y, 0.0f);
    SetConstant(velocity.z, 0.0f);
    store.startLifetimes[0] = 2.0f;
    store.lifetimes[0] = 1.0f;
    // The particle is 2 - 1 = 1 s old, so a speed of 1 moves it by 1. The closed form also fills
    // in the animated velocity, as a step would.
    velocity.ApplyClosedForm(settings, state, store);
    ExpectNear(Vector3f(1.0f, 0.0f, 0.0f), store.positions[0]);
    ExpectNear(Vector3f(1.0f, 0.0f, 0.0f), store.animatedVelocities[0]);
    Vector3f low;
    Vector3f high;
    velocity.GetBounds(low, high, state.localToWorld, 3.0f);
    ExpectNear(Vector3f(0.0f, 0.0f, 0.0f), low, 1e-4f);
    ExpectNear(Vector3f(3.0f, 0.0f, 0.0f), high, 1e-4f);
}

TEST_F(ModuleFixture, VelocityRandomPairKeepsOneValuePerParticle)
{
    VelocityModule velocity;
    SetTwoConstants(velocity.x, -1.0f, 1.0f);
    SetConstant(velocity.y, 0.0f);
    SetConstant(velocity.z, 0.0f);
    ParticleArrays particles = MakeStore(16);
    velocity.Update(settings, state, particles, 0, 16);
    std::set<float> values;
    for (uint32_t i = 0; i < 16; ++i)
    {
        EXPECT_LE(std::fabs(particles.animatedVelocities[i].x), 1.0f);
        values.insert(particles.animatedVelocities[i].x);
        // Changes the age between the two updates: the random value must depend on the particle
        // and not on how old it is.
        SetAge(particles, i, 0.7f);
    }
    EXPECT_GT(values.size(), 8u);
    const float before = particles.animatedVelocities[0].x;
    velocity.Update(settings, state, particles, 0, 1);
    // The animated velocity is not cleared in between, so the second update adds the same value
    // again and doubles it. A new draw would give another sum.
    EXPECT_FLOAT_EQ(2.0f * before, particles.animatedVelocities[0].x);
}

TEST_F(ModuleFixture, SpecialisedVelocityLoopsGiveTheValuesOfEvaluate)
{
    VelocityModule velocity;
    for (MinMaxCurve* curve : {&velocity.x, &velocity.y, &velocity.z})
    {
        curve->minMaxState = kMinMaxTwoCurves;
        auto& keys = curve->maxCurve.GetKeys();
        keys.clear();
        keys.push_back(Keyframe(0.0f, 1.0f));
        keys.push_back(Keyframe(0.4f, 3.0f));
        keys.push_back(Keyframe(1.0f, -1.0f));
        // The keys were edited directly, so cached data from the old ones has to go before the
        // fast form is built. The assertion makes sure the fast form exists; without it the test
        // would not reach the specialised loops.
        curve->maxCurve.ResetCaches();
        curve->fastReady = curve->BuildFast();
        ASSERT_TRUE(curve->fastReady);
    }
    ParticleArrays particles = MakeStore(64);
    for (uint32_t i = 0; i < 64; ++i)
        SetAge(particles, i, static_cast<float>(i) / 64.0f);
    velocity.Update(settings, state, particles, 0, 64);
    for (uint32_t i = 0; i < 64; ++i)
    {
        const float t = particles.NormalizedAge(i);
        // Repeats the module's own draw: the particle's seed with this constant gives three
        // numbers, one for each axis. A different constant on either side would give other values.
        const Vector3f r = ParticleRandom3(particles.randomSeeds[i], 0xe0fbd834u);
        const Vector3f expected(velocity.x.Evaluate(t, r.x), velocity.y.Evaluate(t, r.y),
                                velocity.z.Evaluate(t, r.z));
        // Compared exactly, without a tolerance: the specialised loops must give the same floats
        // as Evaluate.
        EXPECT_EQ(expected, particles.animatedVelocities[i]) << i;
    }
}

TEST_F(ModuleFixture, RotationModulesAddUpWithinAStep)
{
    // The array for rotational speeds is optional and must be switched on before a module can
    // write to it.
    store.EnableRotationalSpeeds();
    RotationModule rotation;
    SetConstant(rotation.curve, 2.0f);
    rotation.Update(settings, state, store, 0, 1);
    EXPECT_FLOAT_EQ(2.0f, store.rotationalSpeeds[0]);
    RotationBySpeedModule bySpeed;
    SetConstant(bySpeed.curve, 3.0f);
    bySpeed.Update(settings, state, store, 0, 1);
    // Modules add to the speed instead of replacing it: 2 + 3 = 5.
    EXPECT_FLOAT_EQ(5.0f, store.rotationalSpeeds[0]);
}

TEST_F(ModuleFixture, RotationBySpeedFollowsTheRemappedSpeed)
{
    RotationBySpeedModule bySpeed;
    bySpeed.range = Vector2f(0.0f, 10.0f);
    SetLinear(bySpeed.curve, 0.0f, 6.0f);
    ParticleArrays particles = MakeStore(2);
    particles.EnableRotationalSpeeds();
    particles.velocities[0] = Vector3f(0.0f, 3.0f, 0.0f);
    particles.animatedVelocities[0] = Vector3f(0.0f, 0.0f, 4.0f);
    particles.velocities[1] = Vector3f(20.0f, 0.0f, 0.0f);
    bySpeed.Update(settings, state, particles, 0, 2);
    // The speed comes from both velocities together: (0, 3, 4) has length 5, halfway through the
    // range of 0 to 10, and the curve from 0 to 6 gives 3 there. A speed of 20 is held at the end
    // of the range and gives 6.
    EXPECT_NEAR(3.0f, particles.rotationalSpeeds[0], 1e-5f);
    EXPECT_NEAR(6.0f, particles.rotationalSpeeds[1], 1e-5f);
}

TEST_F(ModuleFixture, RotationNeedsTheSpeedArrayButNotForItsClosedForm)
{
    RotationModule rotation;
    SetConstant(rotation.curve, 2.0f);
    // Without the array Update has nowhere to write and must not switch it on by itself.
    rotation.Update(settings, state, store, 0, 1);
    EXPECT_FALSE(store.usesRotationalSpeed);
    store.startLifetimes[0] = 3.0f;
    store.lifetimes[0] = 1.5f;
    rotation.ApplyClosedForm(state, store);
    // The closed form writes the angle directly and needs no speed array: an age of 3 - 1.5 = 1.5
    // s at a speed of 2 turns the particle by 3.
    EXPECT_NEAR(3.0f, store.rotations[0], 1e-5f);
}

TEST(RotationBySpeedModule, RangeReadsBackAtLeastAThousandthWide)
{
    RotationBySpeedModule module;
    // An inverted range. The lower end is kept and the upper one is raised to 4 + 0.001, so a
    // remap that divides by the width does not divide by zero.
    module.range = Vector2f(4.0f, 2.0f);
    const std::vector<uint8_t> bytes = WriteToBytes(module);
    RotationBySpeedModule read;
    ASSERT_EQ(bytes.size(), ReadFromBytes(read, bytes));
    read.CheckConsistency();
    EXPECT_FLOAT_EQ(4.0f, read.range.x);
    EXPECT_FLOAT_EQ(4.001f, read.range.y);
}

struct WindCase
{
    const char* name;
    Vector3f position;
    // The part of the full wind strength that reaches the particle. The values fit 1 - (distance /
    // radius)^2: at 5 of 10 that is 0.75, on the radius 0, and beyond it 0 rather than a negative
    // pull.
    float expectedShare;
};

TEST_F(ModuleFixture, WindZones)
{
    ExternalForcesModule wind;
    wind.multiplier = 0.5f;
    WindZoneSnapshot directional;
    directional.direction = Vector3f(1.0f, 0.0f, 0.0f);
    directional.strength = 2.0f;
    state.windZones.push_back(directional);
    wind.Update(settings, state, store, 0, 1, kStep);
    // Multiplier 0.5 times strength 2 is an acceleration of 1, so one step adds kStep along the
    // wind.
    ExpectNear(Vector3f(kStep, 0.0f, 0.0f), store.velocities[0]);

    // Removes the directional zone, whose push would otherwise be added to that of the sphere.
    state.windZones.resize_uninitialized(0);
    WindZoneSnapshot spherical;
    spherical.mode = 1;
    spherical.radius = 10.0f;
    spherical.strength = 2.0f;
    state.windZones.push_back(spherical);
    // The bounds must overlap the sphere, or the zone is left out before a particle is looked at.
    state.boundsMin = Vector3f(-20.0f, -20.0f, -20.0f);
    state.boundsMax = Vector3f(20.0f, 20.0f, 20.0f);
    for (const WindCase& c : {WindCase{"half the radius", Vector3f(5.0f, 0.0f, 0.0f), 0.75f},
                              WindCase{"on the radius", Vector3f(0.0f, 10.0f, 0.0f), 0.0f},
                              WindCase{"beyond", Vector3f(0.0f, 0.0f, 12.0f), 0.0f}})
    {
        ParticleArrays particles = MakeStore(1);
        particles.positions[0] = c.position;
        wind.Update(settings, state, particles, 0, 1, kStep);
        // The push points from the particle back to the origin. The factor 1.0f is multiplier
        // times strength again, 0.5 * 2.
        ExpectNear(-Normalize(c.position) * (c.expectedShare * 1.0f * kStep), particles.velocities[0]);
    }

    // A sphere that misses the bounds is skipped whole, whatever the particles' positions.
    state.boundsMin = Vector3f(30.0f, 30.0f, 30.0f);
    state.boundsMax = Vector3f(40.0f, 40.0f, 40.0f);
    ParticleArrays inside = MakeStore(1);
    // The same position got a share of 0.75 above, so a velocity of zero here can only come from
    // the bounds.
    inside.positions[0] = Vector3f(5.0f, 0.0f, 0.0f);
    wind.Update(settings, state, inside, 0, 1, kStep);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), inside.velocities[0]);
}
} // namespace
