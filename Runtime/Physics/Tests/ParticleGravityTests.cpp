// The particles' gravity over the Bullet kit: the module answers the manager's gravity, which
// the particle systems' initial module scales.

#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Particles/InitialModule.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

namespace
{
using ParticleGravityTest = PhysicsTest;

TEST_F(ParticleGravityTest, ParticlesFallWithTheWorldsGravity)
{
    manager->SetGravity(Vector3f(0.0f, -3.0f, 1.0f));
    ASSERT_NE(nullptr, GetIPhysics());
    EXPECT_EQ(Vector3f(0.0f, -3.0f, 1.0f), GetIPhysics()->GetGravity());

    ParticleSystemSettings settings;
    settings.moveWithTransform = false;
    const ParticleSystemPlayState state;
    InitialModule initial;
    initial.gravityModifier = 2.0f;
    EXPECT_EQ(Vector3f(0.0f, -6.0f, 2.0f), initial.GetGravity(settings, state));
}
} // namespace
