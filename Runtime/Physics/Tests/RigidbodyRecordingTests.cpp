// The rigid body over the recording kit, where the kit calls and the actor's state can be
// read: the setters' wake-ups, rebuilds and flags, root motion, and ConstantForce's pushes.

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

namespace
{
// Drives bodies over a kit that logs its calls as text and leaves the actor's state open to
// reading, so a test can check both what was called and what came of it. Tests set up objects
// through the scene builder, clear the call log, act, and then compare the log or the actor's
// fields. The log is shared by all bodies, so the clearing has to come after set-up and right
// before the act, or set-up calls would be counted. The root motion and constant force fixtures
// build on the same helpers.
class RecordingBodyTest : public PhysicsTest
{
protected:
    Rigidbody& AddBody(const char* name = "Body", bool active = true)
    {
        GameObject& object = scene.CreateGameObject(name, nullptr, active);
        return scene.AddComponent<Rigidbody>(object, ClassID::Rigidbody);
    }
    static RecordingKit::RecordingActor& ActorOf(const Rigidbody& body)
    {
        // The body must have an actor here: once ReleaseActor has run, GetActor returns null and
        // this would dereference it.
        return *static_cast<RecordingKit::RecordingActor*>(body.GetActor());
    }
    static size_t CountCalls(const std::string& call)
    {
        const auto& calls = RecordingKit::Calls();
        // Entries are compared as whole strings, arguments included, so "updateMassFromShapes 0 3"
        // doesn't match the same call made with another mass.
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }

    SceneBuilder scene;
};

TEST_F(RecordingBodyTest, SettersWakeRebuildAndFlagAsTheyShould)
{
    // Each row is one scenario on a body of its own: prepare sets the starting state, act makes
    // the single change under test, and check judges the result. The lambdas capture nothing, as
    // conversion to a plain function pointer demands; they can still use ActorOf and CountCalls
    // because both are static.
    const struct
    {
        const char* name;
        void (*prepare)(Rigidbody&);
        void (*act)(Rigidbody&);
        bool (*check)(const Rigidbody&, const RecordingKit::RecordingActor&);
    } cases[] = {
        {"releasing frozen rotations wakes", [](Rigidbody& b) { b.SetConstraints(0x70); },
         [](Rigidbody& b) { b.SetConstraints(0); },
         [](const Rigidbody&, const RecordingKit::RecordingActor& a) { return a.wakeCounter == 0.4f; }},
        {"freezing does not wake", [](Rigidbody& b) { b.SetConstraints(0); },
         [](Rigidbody& b) { b.SetConstraints(0x70); },
         [](const Rigidbody& b, const RecordingKit::RecordingActor& a)
         { return a.wakeCounter < 0.0f && b.GetConstraints() == 0x70; }},
        {"gravity off leaves a sleeper asleep", [](Rigidbody& b) { ActorOf(b).sleeping = true; },
         [](Rigidbody& b) { b.SetUseGravity(false); },
         [](const Rigidbody& b, const RecordingKit::RecordingActor& a)
         { return a.sleeping && !b.GetUseGravity(); }},
        {"gravity on wakes a sleeper", [](Rigidbody& b) { ActorOf(b).sleeping = true; },
         [](Rigidbody& b) { b.SetUseGravity(true); },
         [](const Rigidbody&, const RecordingKit::RecordingActor& a)
         { return !a.sleeping && a.wakeCounter == 0.4f; }},
        {"centre of mass kept by a later mass", [](Rigidbody& b) { b.SetCenterOfMass(Vector3f(0, 1, 0)); },
         [](Rigidbody& b) { b.SetMass(3.0f); },
         [](const Rigidbody& b, const RecordingKit::RecordingActor& a)
         {
             // A centre of mass set by hand must outlive a change of mass. The new mass goes to
             // the actor, but without the update from shapes, which would work out the centre
             // anew.
             return a.bodyDesc.mass == 3.0f && b.GetCenterOfMass() == Vector3f(0, 1, 0) &&
                    CountCalls("updateMassFromShapes 0 3") == 0;
         }},
        {"cone friction on clears flag 32", [](Rigidbody& b) { ActorOf(b).actorFlags = 32; },
         [](Rigidbody& b) { b.SetUseConeFriction(true); },
         [](const Rigidbody&, const RecordingKit::RecordingActor& a) { return (a.actorFlags & 32) == 0; }},
        {"cone friction off raises flag 32", [](Rigidbody&) {},
         [](Rigidbody& b) { b.SetUseConeFriction(false); },
         [](const Rigidbody&, const RecordingKit::RecordingActor& a) { return (a.actorFlags & 32) != 0; }},
        {"a kinematic body takes no force", [](Rigidbody& b) { b.SetIsKinematic(true); },
         [](Rigidbody& b)
         {
             // All three kinds of push are tried in one act; the check then wants a log with no
             // entry whatever, so a single one getting through fails the row.
             b.AddForce(Vector3f(1, 0, 0), 0);
             b.AddRelativeTorque(Vector3f(1, 0, 0), 0);
             b.AddForceAtPosition(Vector3f(1, 0, 0), Vector3f(0, 0, 0), 0);
         },
         [](const Rigidbody&, const RecordingKit::RecordingActor&) { return RecordingKit::Calls().empty(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rigidbody& body = AddBody(c.name);
        c.prepare(body);
        // A negative counter stands for "not woken": waking writes 0.4, so a value still below
        // zero proves that the act left it alone. It is set after prepare, since a setter used
        // there may itself wake the body.
        ActorOf(body).wakeCounter = -1.0f;
        RecordingKit::Calls().clear();
        c.act(body);
        EXPECT_TRUE(c.check(body, ActorOf(body)));
    }
}

TEST_F(RecordingBodyTest, OnlyANewCollisionModeRebuildsTheShapes)
{
    Rigidbody& body = AddBody();
    GameObject& object = body.GetGameObject();
    scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
    GameObject& child = scene.CreateGameObject("Child", object);
    scene.AddComponent<BoxCollider>(child, ClassID::BoxCollider);
    // The mode is brought to 1 before the log is cleared, so the next call repeats a value already
    // in place and must cost nothing.
    body.SetCollisionDetectionMode(1);
    RecordingKit::Calls().clear();
    body.SetCollisionDetectionMode(1);
    EXPECT_EQ(0u, CountCalls("createShape"));
    body.SetCollisionDetectionMode(2);
    // One collider sits on the body's own object and one on the child, and going from mode 1 to 2
    // releases and creates each of them once.
    EXPECT_EQ(2u, CountCalls("releaseShape"));
    EXPECT_EQ(2u, CountCalls("createShape"));
}

TEST_F(RecordingBodyTest, InterpolationOfAnInactiveBodyWaitsForActivation)
{
    Rigidbody& body = AddBody("Body", false);
    body.SetInterpolation(1);
    // The setting is accepted while the object is inactive, but no record exists until activation
    // makes one.
    EXPECT_EQ(nullptr, body.GetInterpolationRecord());
    body.GetGameObject().Activate();
    EXPECT_NE(nullptr, body.GetInterpolationRecord());
}

TEST_F(RecordingBodyTest, ReleasingTheActorReattachesEveryColliderBeyondTheStackList)
{
    // The second count goes six past kCollidersOnStack, so an implementation that gathered only as
    // many colliders as that list holds would leave six behind.
    for (const int count : {3, static_cast<int>(Rigidbody::kCollidersOnStack) + 6})
    {
        SCOPED_TRACE(count);
        Rigidbody& body = AddBody();
        std::vector<BoxCollider*> boxes;
        for (int i = 0; i < count; ++i)
        {
            GameObject& child = scene.CreateGameObject("Child", body.GetGameObject());
            boxes.push_back(&scene.AddComponent<BoxCollider>(child, ClassID::BoxCollider));
        }
        // At the start all the boxes are shapes of the body's single actor.
        ASSERT_EQ(static_cast<uint32_t>(count), body.GetActor()->getNbShapes());
        RecordingKit::Calls().clear();
        body.ReleaseActor(true);
        EXPECT_EQ(nullptr, body.GetActor());
        // Off the body, each box needs an actor of its own, hence one createActor per collider: 3
        // for the first count.
        EXPECT_EQ(static_cast<size_t>(count), CountCalls("createActor"));
        for (BoxCollider* box : boxes)
        {
            // A collider skipped during the release would show up here, with no shape or still
            // tied to the body.
            ASSERT_NE(nullptr, box->GetShape());
            EXPECT_EQ(nullptr, box->GetAttachedRigidbody());
        }
    }
}

// Delivers animator movement to a body as a message. The record travels by pointer, so the body's
// answer, the handled field, can be read from the same record once the message has been sent.
class RootMotionTest : public RecordingBodyTest
{
protected:
    static AnimatorMoveRecord Record(const Vector3f& delta, float gravityWeight)
    {
        AnimatorMoveRecord record;
        record.deltaPosition = delta;
        // The turn about Y differs from the body's starting orientation, so a rotation that was
        // never applied can't pass for one that was.
        record.rotation = AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.5f);
        record.gravityWeight = gravityWeight;
        return record;
    }
    static void Send(Rigidbody& body, AnimatorMoveRecord& record)
    {
        MessageData data;
        data.type = kMessageParameterRootMotion;
        // Only the address is passed on, so the record has to stay alive for the whole send, and
        // changes made by the receiver land in the caller's variable.
        data.value.pointer = &record;
        body.GetGameObject().SendMessageAny(kOnAnimatorMoveBuiltin, data);
    }
};

TEST_F(RootMotionTest, AKinematicBodyIsPlacedAtItsPositionPlusTheDelta)
{
    Rigidbody& body = AddBody();
    body.SetIsKinematic(true);
    // The position is written straight into the actor, which leaves the transform at its old
    // place; the result below therefore shows that the delta is added to the actor's position.
    ActorOf(body).position = Vector3f(1, 2, 3);
    AnimatorMoveRecord record = Record(Vector3f(0.5f, 0, -1), 0.25f);
    Send(body, record);
    // (1, 2, 3) + (0.5, 0, -1) = (1.5, 2, 2). The gravity weight of 0.25 has no part in the
    // kinematic case.
    EXPECT_EQ(Vector3f(1.5f, 2, 2), ActorOf(body).position);
    EXPECT_NEAR(record.rotation.y, ActorOf(body).orientation.y, 1e-6f);
    EXPECT_EQ(1, record.handled);
}

TEST_F(RootMotionTest, ADynamicBodyGetsTheVelocityAndKeepsPartOfGravity)
{
    Rigidbody& body = AddBody();
    // A falling speed is given beforehand so that the blend has an old Y velocity to keep a share
    // of.
    ActorOf(body).linearVelocity = Vector3f(0, -4, 0);
    RecordingKit::Calls().clear();
    AnimatorMoveRecord record = Record(Vector3f(0, 0.02f, 0.04f), 0.25f);
    Send(body, record);
    // -(1 - 0.25) x (0, -9.81, 0), force mode 0, waking; the velocity and rotation are set.
    EXPECT_EQ((std::vector<std::string>{"addForce -0 7.3575 -0 0 wake"}), RecordingKit::Calls());
    // The body stands unrotated: y = 0.25 x -4 + 0.75 x (0.02 / dt); z = 0.04 / dt.
    const float inverseDelta = time->GetInvDeltaTime();
    const Vector3f velocity = ActorOf(body).linearVelocity;
    EXPECT_NEAR(0.0f, velocity.x, 1e-6f);
    // The weight is the share of the old fall that is kept, and the rest comes from the animation.
    // With a dt of 0.02 this would be -1 + 0.75 x 1 = -0.25, and z would be 2.
    EXPECT_NEAR(-1.0f + 0.75f * 0.02f * inverseDelta, velocity.y, 1e-4f);
    EXPECT_NEAR(0.04f * inverseDelta, velocity.z, 1e-4f);
    EXPECT_NEAR(record.rotation.y, ActorOf(body).orientation.y, 1e-6f);
    EXPECT_EQ(1, record.handled);
}

TEST_F(RootMotionTest, AHandledRecordOrABodyWithoutActorDoesNothing)
{
    Rigidbody& body = AddBody();
    ActorOf(body).position = Vector3f(1, 2, 3);
    AnimatorMoveRecord handled = Record(Vector3f(1, 1, 1), 0.0f);
    handled.handled = 1;
    RecordingKit::Calls().clear();
    Send(body, handled);
    EXPECT_TRUE(RecordingKit::Calls().empty());
    // Setting a velocity leaves no entry in the log, as the dynamic case shows, so the empty log
    // alone would not prove that the body was left alone.
    EXPECT_EQ(Vector3f(0, 0, 0), ActorOf(body).linearVelocity);

    body.ReleaseActor(false);
    AnimatorMoveRecord record = Record(Vector3f(1, 1, 1), 0.0f);
    // The handler is called directly here. Without an actor it returns with the record still
    // unhandled, so the caller can tell that the movement was not applied.
    body.OnAnimatorMoveBuiltin(record);
    EXPECT_EQ(0, record.handled);
}

// Steps the fixed behaviour manager by hand, without running a simulation, so that the log holds
// what the component pushes in each step.
class ConstantForceTest : public RecordingBodyTest
{
protected:
    ConstantForce& AddForce(GameObject& object)
    {
        return scene.AddComponent<ConstantForce>(object, ClassID::ConstantForce);
    }
    static std::vector<std::string> PushesOf(const std::vector<std::string>& calls)
    {
        std::vector<std::string> pushes;
        for (const std::string& call : calls)
        {
            // A search limited to position 0 is a prefix test: it keeps addForce, addLocalForce,
            // addTorque and addLocalTorque and drops entries that merely contain "add" further on.
            if (call.rfind("add", 0) == 0)
                pushes.push_back(call);
        }
        return pushes;
    }
};

TEST_F(ConstantForceTest, PushesTheBodyFourTimesEveryStepZeroVectorsToo)
{
    Rigidbody& body = AddBody();
    ConstantForce& force = AddForce(body.GetGameObject());
    force.SetForce(Vector3f(1, 0, 0));
    force.SetRelativeTorque(Vector3f(0, 0, 3));
    RecordingKit::Calls().clear();
    GetFixedBehaviourManager().Update();
    GetFixedBehaviourManager().Update();
    // The order is part of the expectation: world force, local force, world torque, local torque.
    // Each entry lists x, y, z, the force mode and the waking. The two vectors left unset are
    // pushed as zeros, which still wakes the body.
    const std::vector<std::string> step = {"addForce 1 0 0 0 wake", "addLocalForce 0 0 0 0 wake",
                                           "addTorque 0 0 0 0 wake", "addLocalTorque 0 0 3 0 wake"};
    std::vector<std::string> twice = step;
    twice.insert(twice.end(), step.begin(), step.end());
    EXPECT_EQ(twice, PushesOf(RecordingKit::Calls()));

    // A change acts at the next step.
    force.SetRelativeForce(Vector3f(0, 2, 0));
    RecordingKit::Calls().clear();
    GetFixedBehaviourManager().Update();
    // Index 1 is the local force, second of the four pushes. Unlike the index operator, at throws
    // when there are fewer entries, so a missing push fails the test cleanly.
    EXPECT_EQ("addLocalForce 0 2 0 0 wake", PushesOf(RecordingKit::Calls()).at(1));

    body.SetIsKinematic(true);
    RecordingKit::Calls().clear();
    GetFixedBehaviourManager().Update();
    // The vectors are still set; it is the kinematic body that lets none of the pushes through to
    // the kit.
    EXPECT_TRUE(PushesOf(RecordingKit::Calls()).empty());
}

TEST_F(ConstantForceTest, WithoutABodyItLogsEveryStepAndFindsALaterOne)
{
    GameObject& object = scene.CreateGameObject("Lonely");
    AddForce(object);
    {
        // The block ends this capture before the next one begins, so the two messages here can't
        // be counted in the later check for silence.
        LogCapture capture;
        GetFixedBehaviourManager().Update();
        GetFixedBehaviourManager().Update();
        // Two steps give two messages: the complaint is repeated for as long as the body is
        // missing, not given once.
        ASSERT_EQ(2u, capture.Texts().size());
        EXPECT_EQ("ConstantForce requires a Rigidbody component, but non is present.", capture.Texts()[0]);
        EXPECT_EQ(capture.Texts()[0], capture.Texts()[1]);
    }
    // Nothing tells the force about the new body; it has to find it by itself at the next step.
    scene.AddComponent<Rigidbody>(object, ClassID::Rigidbody);
    RecordingKit::Calls().clear();
    LogCapture capture;
    GetFixedBehaviourManager().Update();
    EXPECT_TRUE(capture.Texts().empty());
    EXPECT_EQ(4u, PushesOf(RecordingKit::Calls()).size());
}

TEST_F(ConstantForceTest, StoresItsFourVectorsAfterTheBehaviour)
{
    GameObject& object = scene.CreateGameObject("Pushed");
    ConstantForce& force = AddForce(object);
    TypeTreeNode tree;
    GenerateTypeTree(force, tree, kNoTransferInstructionFlags);
    EXPECT_EQ("Base", std::string(tree.fieldName.c_str()));
    EXPECT_EQ("ConstantForce", std::string(tree.typeName.c_str()));
    std::vector<std::string> rows;
    for (const TypeTreeNode& child : tree.children)
    {
        // A row reads "type name flags", followed by the type and name of each nested field, so a
        // changed name, order, flag or vector layout shows up as a plain text difference.
        std::string row = std::string(child.typeName.c_str()) + " " + child.fieldName.c_str() + " " +
                          std::to_string(child.metaFlags);
        for (const TypeTreeNode& field : child.children)
            row += std::string(" ") + field.typeName.c_str() + " " + field.fieldName.c_str();
        rows.push_back(row);
    }
    // The enabled flag is included as the last field before the vectors, which pins down where the
    // component's own data starts.
    const std::vector<std::string> expected = {
        "UInt8 m_Enabled 16641",
        "Vector3f m_Force 0 float x float y float z",
        "Vector3f m_RelativeForce 0 float x float y float z",
        "Vector3f m_Torque 0 float x float y float z",
        "Vector3f m_RelativeTorque 0 float x float y float z",
    };
    // Without enough rows, the subtraction below would form an iterator before the beginning of
    // the vector, which is undefined behaviour.
    ASSERT_GE(rows.size(), expected.size());
    // Just the tail is compared, so fields stored ahead of the enabled flag may change without
    // breaking this test.
    EXPECT_EQ(expected, std::vector<std::string>(rows.end() - expected.size(), rows.end()));
}
} // namespace
