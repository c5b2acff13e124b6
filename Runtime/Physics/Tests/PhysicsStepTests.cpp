// The frame's steps over recording-kit bodies: the fixed step's write-back by depth, the
// collider message switch around it, the zero step, interpolation and extrapolation, and
// the fresh main scene after an emptied scene.

#include <algorithm>
#include <cmath>
#include <deque>

#include "Runtime/Core/Objects/GlobalCallbacks.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

namespace
{
// Bodies are assembled here by hand from a recording actor, a transform and an interpolation
// record, so a test can place an actor, run a step of the manager and see what reaches the
// transform.
class PhysicsStepTest : public PhysicsTest
{
protected:
    ~PhysicsStepTest() override
    {
        // The main scene lives on after the test. An actor left in it would turn up in later tests
        // and keep RecreatePhysicsScenesIfEmpty from replacing the scene.
        for (auto& body : bodies)
            RecordingKit::GetMainScene()->releaseActor(*body.actor);
    }

    // A body on a new game object below parent, filed under its depth.
    struct Body
    {
        PhysicsBody body;
        InterpolationRecord record;
        RecordingKit::RecordingActor* actor = nullptr;
    };
    // The depth is taken as given and not worked out from the parent, so tests can file unparented
    // bodies at whatever depth they need. The returned reference stays valid when more bodies are
    // added.
    Body& AddBody(const char* name, Transform* parent = nullptr, int32_t depth = 0)
    {
        GameObject& gameObject = scene.CreateGameObject(name, parent);
        bodies.emplace_back();
        Body& body = bodies.back();
        body.actor = &RecordingKit::GetMainScene()->AddActor(name, true);
        body.body.actor = body.actor;
        body.body.transform = gameObject.GetTransform();
        body.record.body = &body.body;
        manager->AddRigidbodyToDepthList(depth, body.body.depthNode);
        return body;
    }
    // The raycast collider class stands in for the colliders: what is asked is whether the message
    // handler would deliver a transform change to it at this moment.
    bool CollidersHearTransformChanges() const
    {
        return GetMessageHandler().SupportsMessage(ClassID::RaycastCollider, kOnTransformChanged.messageID);
    }

    SceneBuilder scene;
    // A deque leaves its elements in place when it grows at the end. The record points at its own
    // body and the manager's list at the depth node, so elements that moved would leave both
    // dangling.
    std::deque<Body> bodies;
};

TEST_F(PhysicsStepTest, TheFixedStepSimulatesOneFixedStepAndWritesParentsFirst)
{
    // The bodies are added deepest first, so a write-back in order of addition would fail. Depth
    // alone has to give A, B, C.
    Body& grandchild = AddBody("C", nullptr, 2);
    Body& parent = AddBody("A", nullptr, 0);
    Body& child = AddBody("B", nullptr, 1);
    Body& asleep = AddBody("D", nullptr, 0);
    // A sleeping body is not written back, which is why no read of D appears in the expected
    // calls.
    asleep.actor->sleeping = true;
    parent.actor->position = Vector3f(1, 2, 3);
    child.actor->position = Vector3f(4, 5, 6);
    grandchild.actor->position = Vector3f(7, 8, 9);

    manager->FixedUpdate();
    // The poses are read only after fetchResults, when the step's outcome is available. Parents go
    // first because moving a parent's transform afterwards would carry an already placed child
    // along with it.
    EXPECT_EQ((std::vector<std::string>{"flushCaches", "simulate 0.02", "flushStream", "fetchResults",
                                        "getGlobalPosition A", "getGlobalPosition B", "getGlobalPosition C"}),
              RecordingKit::Calls());
    EXPECT_EQ(Vector3f(1, 2, 3), parent.body.transform->GetPosition());
    EXPECT_EQ(Vector3f(7, 8, 9), grandchild.body.transform->GetPosition());
}

TEST_F(PhysicsStepTest, ABodyTooDeepIsWrittenWithTheDeepestOnes)
{
    // 62 is the deepest level used here for ordering; the body asked for at 70 draws the warning.
    Body& deepest = AddBody("deep", nullptr, 63 - 1);
    LogCapture capture;
    AddBody("too deep", nullptr, 70);
    EXPECT_EQ((std::vector<std::string>{
                  "Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"}),
              capture.Texts());
    // This body is added after the one that is too deep, yet it is written before it.
    AddBody("last", nullptr, 63 - 1);
    (void)deepest;
    // Only the calls of the step below should count.
    RecordingKit::Calls().clear();
    manager->FixedUpdate();
    const std::vector<std::string>& calls = RecordingKit::Calls();
    // The step's own kit calls come first, so the three pose reads are the last entries of the
    // log.
    EXPECT_EQ((std::vector<std::string>{"getGlobalPosition deep", "getGlobalPosition last",
                                        "getGlobalPosition too deep"}),
              std::vector<std::string>(calls.end() - 3, calls.end()));
}

TEST_F(PhysicsStepTest, CollidersAreDeafToTransformChangesOnlyWhileTheManagerWrites)
{
    Body& body = AddBody("A");
    // With 1 a body is interpolated; the extrapolation test uses 2.
    body.body.interpolation = 1;
    manager->AddToInterpolationList(body.record);
    std::vector<bool> heard;
    // The hook runs whenever the actor's pose is read, so it samples the message switch in the
    // middle of the manager's work, where a check after the call would come too late.
    body.actor->onRead = [&](const RecordingKit::RecordingActor&)
    { heard.push_back(CollidersHearTransformChanges()); };
    EXPECT_TRUE(CollidersHearTransformChanges());
    manager->FixedUpdate();
    manager->UpdateInterpolation();
    EXPECT_TRUE(CollidersHearTransformChanges());
    // Read before the write-back (previous pose), during it, and during the interpolation.
    EXPECT_EQ((std::vector<bool>{true, false, false}), heard);
}

TEST_F(PhysicsStepTest, TheZeroStepSimulatesNoTime)
{
    manager->StepZeroTime();
    // Besides the zero duration, the order differs from the fixed step: here simulate comes before
    // flushCaches.
    EXPECT_EQ((std::vector<std::string>{"simulate 0", "flushCaches", "flushStream", "fetchResults"}),
              RecordingKit::Calls());
}

TEST_F(PhysicsStepTest, InterpolationBlendsThePreviousAndTheCurrentPose)
{
    Body& body = AddBody("A");
    body.body.interpolation = 1;
    manager->AddToInterpolationList(body.record);
    body.record.previousPosition = Vector3f(0, 0, 0);
    body.actor->position = Vector3f(2, 4, 0);
    const struct
    {
        // The blend is the time since the fixed step divided by its length of 0.02, kept between 0
        // and 1. So 0.01 gives one half and the midpoint (1, 2, 0), 0.05 stops at the current
        // pose, and -0.01 stays at the previous one.
        double sinceFixedStep;
        Vector3f shown;
    } kCases[] = {{0.01, Vector3f(1, 2, 0)}, {0.05, Vector3f(2, 4, 0)}, {-0.01, Vector3f(0, 0, 0)}};
    for (const auto& c : kCases)
    {
        time->SetTime(c.sinceFixedStep);
        manager->UpdateInterpolation();
        EXPECT_TRUE(CompareApproximately(c.shown, body.body.transform->GetPosition(), 1e-4f))
            << c.sinceFixedStep;
    }
    // A record marked to be skipped writes nothing, so the transform keeps the (0, 0, 0) of the
    // last case although the actor has moved.
    body.record.skip = 1;
    body.actor->position = Vector3f(9, 9, 9);
    manager->UpdateInterpolation();
    EXPECT_EQ(Vector3f(0, 0, 0), body.body.transform->GetPosition());
}

TEST_F(PhysicsStepTest, ExtrapolationMovesAndTurnsByTheVelocities)
{
    Body& body = AddBody("A");
    body.body.interpolation = 2;
    manager->AddToInterpolationList(body.record);
    body.actor->position = Vector3f(1, 0, 0);
    body.actor->linearVelocity = Vector3f(0, 2, 0);
    body.actor->angularVelocity = Vector3f(0, 3.1415927f, 0);
    // Half a second at speed 2 moves the body up by 1, from (1, 0, 0) to (1, 1, 0). The time is
    // far beyond one fixed step, so extrapolation is not cut off there as the blend is.
    time->SetTime(0.5);
    manager->UpdateInterpolation();
    EXPECT_TRUE(CompareApproximately(Vector3f(1, 1, 0), body.body.transform->GetPosition(), 1e-5f));
    // Half a second at pi radians per second turns by pi / 2. A quaternion holds half the angle,
    // hence the sine and cosine of pi / 4.
    const Quaternionf quarterTurn(0.0f, std::sin(3.1415927f / 4), 0.0f, std::cos(3.1415927f / 4));
    const Quaternionf shown = body.body.transform->GetRotation();
    EXPECT_NEAR(quarterTurn.y, shown.y, 1e-5f);
    EXPECT_NEAR(quarterTurn.w, shown.w, 1e-5f);
}

TEST_F(PhysicsStepTest, AnEmptiedSceneGetsAFreshMainSceneAndKeepsItsMaterials)
{
    PhysicMaterial* material = CreateForTest<PhysicMaterial>(ClassID::PhysicMaterial);
    material->Reset();
    material->SetName("Rubber");
    material->PostLoad(kPostLoadCreatedFromCode);
    material->SetBounciness(0.8f);
    // Kept for comparison: only the main scene is replaced, and this pointer must be the same
    // afterwards.
    PhysKit::Scene* inactive = GetInactiveBodyScene();

    const auto releasedScenes = []
    {
        const std::vector<std::string>& calls = RecordingKit::Calls();
        return std::count(calls.begin(), calls.end(), "releaseScene");
    };
    // A scene with a body alive keeps its kit scene.
    RecordingKit::RecordingActor& alive = RecordingKit::GetMainScene()->AddActor("alive", true);
    RecreatePhysicsScenesIfEmpty();
    EXPECT_EQ(0, releasedScenes());
    RecordingKit::GetMainScene()->releaseActor(alive);

    // The global callback leads to the same replacement as the direct call above, now that no body
    // is left.
    GetGlobalCallbacks().events[kGlobalCallbackLevelObjectsDestroyed].Invoke();
    EXPECT_EQ(1, releasedScenes());
    EXPECT_EQ(inactive, GetInactiveBodyScene());
    // The material must have a counterpart in the new scene, with the bounciness set before the
    // change, and gravity must have been carried over too.
    ASSERT_NE(nullptr, material->GetKitMaterial());
    EXPECT_EQ(0.8f, RecordingKit::GetMainScene()->MaterialAt(material->GetMaterialIndex())->desc.restitution);
    EXPECT_EQ(-9.81f, RecordingKit::GetMainScene()->gravity.y);
    DeleteObject(material);
}

TEST_F(PhysicsStepTest, AMaterialTheNewSceneRefusesFallsBackToTheDefault)
{
    PhysicMaterial* material = CreateForTest<PhysicMaterial>(ClassID::PhysicMaterial);
    material->Reset();
    material->SetName("Glass");
    material->PostLoad(kPostLoadCreatedFromCode);
    // The material already exists in the present scene. Refusal is switched on in the SDK so that
    // it meets the scene about to be made.
    RecordingKit::GetSDK()->refuseMaterials = true;
    LogCapture capture;
    RecreatePhysicsScenesIfEmpty();
    // The main scene is now the new one and refuses as well. Both switches go back, since SDK and
    // scene serve the tests that follow.
    RecordingKit::GetSDK()->refuseMaterials = false;
    RecordingKit::GetMainScene()->refuseMaterials = false;
    EXPECT_EQ((std::vector<std::string>{"Invalid physics material Glass"}), capture.Texts());
    // Index 0 is the scene's default material, so anything using this index still finds a valid
    // one.
    EXPECT_EQ(0, material->GetMaterialIndex());
    EXPECT_EQ(nullptr, material->GetKitMaterial());
    // With no kit material behind it, the setter must still get through.
    material->SetBounciness(0.5f);
    DeleteObject(material);
}
} // namespace
