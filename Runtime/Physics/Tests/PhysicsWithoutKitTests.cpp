// A start-up whose kit gives no SDK object: logged once, and the module runs without 3D
// physics, every entry answering its neutral value.

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

namespace
{
TEST(PhysicsWithoutKit, StartUpLogsThatPhysicsCouldNotLoad)
{
    // Comparing the whole log shows that the failure is reported once and nothing else is logged.
    EXPECT_EQ((std::vector<std::string>{"Couldn't load physics"}), PhysicsStartupLog());
    EXPECT_EQ(nullptr, GetPhysicsSDK());
    EXPECT_EQ(nullptr, GetMainScene());
    EXPECT_EQ(nullptr, GetInactiveBodyScene());
    // The interfaces are published even without the kit, so callers get an object to ask rather
    // than null.
    EXPECT_NE(nullptr, GetIRaycast());
    EXPECT_NE(nullptr, GetIPhysics());
}

// The fixture's constructor has already reset a manager without an SDK, so reaching the first line
// is part of the test.
TEST_F(PhysicsTest, EveryEntryAnswersItsNeutralValue)
{
    // Without the kit this getter answers 1, not the 0.01 it gives over a working one.
    EXPECT_EQ(1.0f, manager->GetMinPenetrationForPenalty());
    EXPECT_EQ(2.0f, manager->GetBounceThreshold());
    EXPECT_FLOAT_EQ(0.15f, manager->GetSleepVelocity());
    EXPECT_FLOAT_EQ(0.14f, manager->GetSleepAngularVelocity());
    EXPECT_EQ(7.0f, manager->GetMaxAngularVelocity());
    // Set values are kept for the getters.
    manager->SetBounceThreshold(3.0f);
    EXPECT_EQ(3.0f, manager->GetBounceThreshold());
    manager->SetSolverIterationCount(50);
    // Unlike the bounce threshold, the iteration count does not take the new value and stays at
    // its default of 6.
    EXPECT_EQ(6, manager->GetSolverIterationCount());
    manager->SetGravity(Vector3f(0, -1, 0));
    EXPECT_EQ(Vector3f(0, -1, 0), manager->GetGravity());
    EXPECT_FALSE(manager->GetIgnoreLayerCollision(1, 2));
    EXPECT_EQ(nullptr, manager->GetClothScene());

    // Nothing is checked after these calls; they have to return without a scene to work on.
    manager->Reset();
    manager->PostLoad(kPostLoadCreatedFromCode);
    PhysicsFixedUpdate();
    PhysicsStepZeroTime();
    PhysicsRestoreInterpolatedPoses();
    PhysicsUpdateInterpolation();
    PhysicsStepCloth();
    RecreatePhysicsScenesIfEmpty();

    PhysicMaterial* material = CreateForTest<PhysicMaterial>(ClassID::PhysicMaterial);
    material->Reset();
    material->PostLoad(kPostLoadCreatedFromCode);
    // -1 means no index at all, unlike the 0 of a material that fell back to a scene's default.
    EXPECT_EQ(-1, material->GetMaterialIndex());
    EXPECT_EQ(nullptr, material->GetKitMaterial());
    material->SetBounciness(0.5f);
    // The material keeps its own bounciness, so the value survives without a kit material.
    EXPECT_EQ(0.5f, material->GetBounciness());
    DeleteObject(material);
}
} // namespace
