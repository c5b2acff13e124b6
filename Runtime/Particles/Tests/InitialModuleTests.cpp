/*
 * Checks how a module gives particles their starting values, turns gravity into velocity, picks
 * its seed and survives a write and read. The tests change a few fields of a default module, make
 * one call against a small ParticleArrays store and read the arrays back. Gravity comes from a
 * process-wide physics interface, so a GravityPhysics object has to be alive during the call; its
 * destructor clears the interface again for later tests.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Particles/InitialModule.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ShapeModule.h"
#include "Runtime/Particles/Tests/ParticleModuleTestSupport.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"

namespace
{
// Writes to the first key of both curves, so they must already hold one. With the scalar at 1 the
// results run from low to high unscaled.
void SetTwoScalars(MinMaxCurve& curve, float low, float high)
{
    curve.minMaxState = kMinMaxTwoScalars;
    curve.scalar = 1.0f;
    curve.minCurve.GetKeys()[0].value = low;
    curve.maxCurve.GetKeys()[0].value = high;
}

TEST(InitialModule, ReadBackClampsAndAlwaysStoresEnabled)
{
    InitialModule module;
    module.SetEnabled(false);
    module.startLifetime.scalar = 0.01f;
    module.startSize.scalar = -2.0f;
    module.maxNumParticles = -5;
    const std::vector<uint8_t> bytes = WriteToBytes(module);
    ASSERT_FALSE(bytes.empty());
    // The flag is written as 1 although the module was disabled above.
    EXPECT_EQ(1, bytes[0]);

    InitialModule read;
    read.SetEnabled(false);
    ASSERT_EQ(bytes.size(), ReadFromBytes(read, bytes));
    // After this call the values are within limits: lifetime 0.01 becomes 0.05, size -2 becomes 0
    // and the count -5 becomes 0.
    read.CheckConsistency();
    EXPECT_TRUE(read.GetEnabled());
    EXPECT_EQ(0.05f, read.startLifetime.scalar);
    EXPECT_EQ(0.0f, read.startSize.scalar);
    EXPECT_EQ(0, read.maxNumParticles);

    read.startLifetime.scalar = 3e5f;
    read.CheckConsistency();
    EXPECT_EQ(100000.0f, read.startLifetime.scalar);
}

TEST(InitialModule, SizeAndLifetimeShareOneDraw)
{
    ParticleSystemSettings settings;
    InitialModule module;
    SetTwoScalars(module.startSize, 1.0f, 3.0f);
    SetTwoScalars(module.startLifetime, 2.0f, 4.0f);
    ParticleArrays store;
    store.Resize(200);
    Matrix4x4f identity;
    identity.SetIdentity();
    module.Start(settings, store, identity, 0, 0.0f);
    for (uint32_t i = 0; i < store.GetCount(); ++i)
    {
        // Undoing both ranges must give the same random number: a draw of 0.25 makes size 1.5 and
        // lifetime 2.5, and both sides come to 0.25.
        EXPECT_NEAR((store.sizes[i] - 1.0f) / 2.0f, (store.lifetimes[i] - 2.0f) / 2.0f, 1e-6f) << i;
        EXPECT_EQ(store.lifetimes[i], store.startLifetimes[i]);
    }
}

TEST(InitialModule, StartPlacesParticlesAtTheMatrixFacingItsZAxis)
{
    ParticleSystemSettings settings;
    InitialModule module;
    ParticleArrays store;
    store.EnableAxisOfRotation();
    store.Resize(3);
    Matrix4x4f M;
    // A quarter turn about x takes the z axis (0, 0, 1) to (0, -1, 0), the direction the velocity
    // check expects.
    M.SetTR(Vector3f(1.0f, 2.0f, 3.0f),
            AxisAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), std::acos(-1.0f) / 2));
    module.Start(settings, store, M, 1, 0.0f);
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), store.positions[2]);
    EXPECT_NEAR(-1.0f, store.velocities[2].y, 1e-6f);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), store.axesOfRotation[1]);
    EXPECT_NE(store.randomSeeds[1], store.randomSeeds[2]);
}

TEST(InitialModule, GravityTurnsIntoTheLocalSpaceOfTheSystem)
{
    const GravityPhysics physics(Vector3f(0.0f, -9.81f, 0.0f));
    ParticleSystemSettings settings;
    ParticleSystemPlayState state;
    state.localToWorld.SetTR(Vector3f(5.0f, 0.0f, 0.0f),
                             AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), std::acos(-1.0f) / 2));
    Matrix4x4f::InvertAffine(state.localToWorld, state.worldToLocal);
    InitialModule module;
    module.gravityModifier = 1.0f;

    // The inverse of a quarter turn about z takes (0, -9.81, 0) to (-9.81, 0, 0). The offset of 5
    // must not show, since gravity is a direction.
    const Vector3f local = module.GetGravity(settings, state);
    EXPECT_NEAR(-9.81f, local.x, 1e-5f);
    EXPECT_NEAR(0.0f, local.y, 1e-5f);
    settings.moveWithTransform = false;
    EXPECT_EQ(Vector3f(0.0f, -9.81f, 0.0f), module.GetGravity(settings, state));

    ParticleArrays store;
    store.Resize(1);
    store.velocities[0] = Vector3f(0.0f, 0.0f, 0.0f);
    store.animatedVelocities[0] = Vector3f(1.0f, 1.0f, 1.0f);
    // moveWithTransform is still off, so half a second adds -9.81 * 0.5 = -4.905 along world y.
    // The animated velocity is reset to zero.
    module.Update(settings, state, store, 0, 1, 0.5f);
    EXPECT_FLOAT_EQ(-4.905f, store.velocities[0].y);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), store.animatedVelocities[0]);
}

TEST(InitialModule, NoPhysicsModuleNoGravity)
{
    ParticleSystemSettings settings;
    ParticleSystemPlayState state;
    InitialModule module;
    module.gravityModifier = 1.0f;
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), module.GetGravity(settings, state));
}

// The seed counter is process-wide: a fresh process shows the first values it hands out.
TEST(InitialModuleDeathTest, ZeroSeedTakesConsecutiveCounterValuesInitialFirst)
{
    // The threadsafe style starts the test binary anew for the child, so other tests haven't
    // advanced its counter. A plain fork would inherit the current value.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ParticleSystemSettings settings;
            InitialModule initial;
            ShapeModule shape;
            initial.ResetSeed(settings);
            shape.ResetSeed(settings);
            std::exit(initial.random.GetSeed() == 4920u && shape.random.GetSeed() == 4921u ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    ParticleSystemSettings settings;
    // A nonzero seed is taken as it is, without the counter.
    settings.randomSeed = 1234;
    InitialModule initial;
    initial.ResetSeed(settings);
    EXPECT_EQ(1234u, initial.random.GetSeed());
}
} // namespace
