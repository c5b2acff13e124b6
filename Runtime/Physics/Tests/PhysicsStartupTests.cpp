// The module's start-up over a working kit: its classes, interfaces, scenes and the kit
// parameters it sets.

#include <bit>
#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Physics/Internal/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

namespace
{
// Each row is the class ID, the name and the superclass ID, in the order of kPhysicsClasses. That
// order is not numeric: 183 stands before 160 and 163, which derive from it.
TEST(PhysicsStartup, RegistersTheModulesClassesInItsOrder)
{
    std::vector<std::string> dump;
    for (const PhysicsClass& physicsClass : kPhysicsClasses)
    {
        const ClassRecord* record = FindClassRecord(physicsClass.classID);
        // The record is read on the next line, so a class that was not registered has to end the
        // test here.
        ASSERT_NE(nullptr, record) << physicsClass.classID;
        dump.push_back(std::to_string(record->classID) + " " + record->name + " " +
                       std::to_string(GetSuperClassID(record->classID)) +
                       (record->isAbstract ? " abstract" : ""));
    }
    EXPECT_EQ((std::vector<std::string>{
                  "54 Rigidbody 2",         "55 PhysicsManager 6",        "56 Collider 2 abstract",
                  "57 Joint 2 abstract",    "59 HingeJoint 57",           "64 MeshCollider 56",
                  "65 BoxCollider 56",      "75 ConstantForce 8",         "134 PhysicMaterial 130",
                  "135 SphereCollider 56",  "136 CapsuleCollider 56",     "138 FixedJoint 57",
                  "140 RaycastCollider 56", "143 CharacterController 56", "144 CharacterJoint 57",
                  "145 SpringJoint 57",     "146 WheelCollider 56",       "153 ConfigurableJoint 57",
                  "183 Cloth 8 abstract",   "160 InteractiveCloth 183",   "161 ClothRenderer 25",
                  "163 SkinnedCloth 183",   "154 TerrainCollider 56",
              }),
              dump);
    // The manager, the material, the primitive, mesh, ray and wheel colliders and the character
    // controller are built; the abstract collider base makes no objects.
    for (int32_t classID : {ClassID::PhysicsManager, ClassID::PhysicMaterial, ClassID::BoxCollider,
                            ClassID::SphereCollider, ClassID::CapsuleCollider, ClassID::MeshCollider,
                            ClassID::RaycastCollider, ClassID::CharacterController, ClassID::WheelCollider})
        EXPECT_NE(nullptr, FindClassRecord(classID)->factory) << classID;
    // Asking for the abstract class must give null rather than an object.
    EXPECT_EQ(nullptr, CreateObjectOfClass(ClassID::Collider, 0, kMemBaseObject, kCreateObjectDefault));
}

TEST(PhysicsStartup, PublishesItsInterfacesAndMakesTheScenesQuietly)
{
    // The test environment captured this log while the object model started, so an empty one means
    // that start-up reported nothing.
    EXPECT_TRUE(PhysicsStartupLog().empty());
    ASSERT_NE(nullptr, GetIRaycast());
    ASSERT_NE(nullptr, GetIPhysics());
    RaycastHitRecord hit;
    // The ray starts at height 10 and points straight down, with all mask bits set. With nothing
    // in the scene to hit, the answer is false, which shows that the interface can be called
    // before any collider exists.
    EXPECT_FALSE(GetIRaycast()->Raycast(Ray{Vector3f(0, 10, 0), Vector3f(0, -1, 0)}, 100.0f, -1, hit));
    EXPECT_EQ(nullptr, GetIPhysics()->ConvertCollisionToScripting(nullptr));

    ASSERT_NE(nullptr, RecordingKit::GetSDK());
    EXPECT_EQ(0.0f, RecordingKit::GetSDK()->parameters[PhysKit::kStoredParameter98]);
    ASSERT_NE(nullptr, GetInactiveBodyScene());
    // Inactive bodies have a scene of their own, separate from the one that is simulated.
    ASSERT_NE(GetInactiveBodyScene(), GetMainScene());
    const RecordingKit::RecordingScene& scene = *RecordingKit::GetMainScene();
    EXPECT_EQ(-9.81f, scene.gravity.y);
    EXPECT_EQ(1.0f, scene.maxTimestep);
    EXPECT_EQ(8u, scene.maxIterations);
    EXPECT_EQ(PhysKit::kTimeStepVariable, scene.timeStepMethod);
    // Groups 0, 1, 2: no reports; touch start and end (6); also continued touch (14).
    EXPECT_EQ(0u, scene.actorGroupPairFlags[0][0]);
    EXPECT_EQ(6u, scene.actorGroupPairFlags[0][1]);
    EXPECT_EQ(14u, scene.actorGroupPairFlags[1][2]);
    EXPECT_EQ(14u, scene.actorGroupPairFlags[2][2]);
}

TEST(PhysicsStartup, EveryMainSceneHasTheTwoFrictionlessMaterials)
{
    RecordingKit::RecordingScene& scene = *RecordingKit::GetMainScene();
    // Indices 1 and 2 belong to these two materials, and index 0 to the default. The first has no
    // friction because its dynamic coefficient is zero and carries no flags; the second has
    // friction switched off by a flag.
    ASSERT_NE(nullptr, scene.MaterialAt(1));
    ASSERT_NE(nullptr, scene.MaterialAt(2));
    EXPECT_EQ(0.0f, scene.MaterialAt(1)->desc.dynamicFriction);
    EXPECT_EQ(0u, scene.MaterialAt(1)->desc.flags);
    EXPECT_EQ(uint32_t{PhysKit::kMaterialDisableFriction}, scene.MaterialAt(2)->desc.flags);
}

TEST(PhysicsStartup, TheClothPoolGrowsWithTheProcessors)
{
    // Zero or one processor gives a single scene. From two on the cases follow four per processor
    // with a ceiling of 32: 2 gives 8, 4 gives 16, 8 gives 32, and 12 gives 32 rather than 48.
    const struct
    {
        int32_t processors;
        int32_t scenes;
    } kCases[] = {{0, 1}, {1, 1}, {2, 8}, {4, 16}, {8, 32}, {12, 32}};
    for (const auto& c : kCases)
        EXPECT_EQ(c.scenes, ClothScenePoolSize(c.processors)) << c.processors;
}

// This one needs the fixture: its constructor resets a new manager, and that sends the settings to
// the kit again.
TEST_F(PhysicsTest, TheManagerSetsTheKitsSkinWidthAndContinuousCollision)
{
    const RecordingKit::RecordingSDK& sdk = *RecordingKit::GetSDK();
    // The skin width is the manager's minimum penetration, read back through the getter below. The
    // bits are compared so that no rounding slips through.
    EXPECT_EQ(0x3C23D70Au, std::bit_cast<uint32_t>(sdk.parameters[PhysKit::kSkinWidth]));
    EXPECT_EQ(1.0f, sdk.parameters[PhysKit::kContinuousCollisionDetection]);
    EXPECT_EQ(0.01f, sdk.parameters[PhysKit::kContinuousCollisionEpsilon]);
    EXPECT_EQ(0.01f, manager->GetMinPenetrationForPenalty());
    // Without a default material index 0 gets the built-in one.
    const PhysKit::MaterialDesc& fallback = RecordingKit::GetMainScene()->MaterialAt(0)->desc;
    EXPECT_EQ(0x3F19999Au, std::bit_cast<uint32_t>(fallback.dynamicFriction));
    EXPECT_EQ(0x3F19999Au, std::bit_cast<uint32_t>(fallback.staticFriction));
    EXPECT_EQ(0.0f, fallback.restitution);
}
} // namespace

TEST(PhysicsStartup, HeightFieldsAreMadeAndReleasedByTheKit)
{
    // No fixture clears the call log for this test, and the whole log is compared at the end.
    RecordingKit::Calls().clear();
    // Samples lie row by row: with three columns, row 1, column 2 is element 1 * 3 + 2 = 5, which
    // holds 6.
    const uint32_t samples[6] = {1, 2, 3, 4, 5, 6};
    PhysKit::HeightFieldDesc desc;
    desc.nbRows = 2;
    desc.nbColumns = 3;
    desc.samples = samples;
    PhysKit::HeightField* field = GetIPhysics()->CreateHeightField(desc);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getSample(1, 2), 6u);
    const uint32_t block[2] = {9, 8};
    // The block is one row by two columns. From column 1 it covers columns 1 and 2 and fits; from
    // column 2 it would need a column 3, which the field does not have, so the next call is
    // refused.
    EXPECT_TRUE(field->modifySamples(1, 1, 1, 2, 8, block));
    EXPECT_FALSE(field->modifySamples(1, 2, 1, 2, 8, block));
    EXPECT_EQ(field->getSample(1, 1), 9u);
    GetIPhysics()->ReleaseHeightField(field);
    // Releasing null does nothing: the log below has one release, not two. The refused
    // modifySamples, by contrast, is recorded.
    GetIPhysics()->ReleaseHeightField(nullptr);
    EXPECT_EQ(
        RecordingKit::Calls(),
        (std::vector<std::string>{"createHeightField 2 3", "loadFromDesc 2 3", "modifySamples 1 1 1 2 8",
                                  "modifySamples 1 2 1 2 8", "releaseHeightField"}));
}
