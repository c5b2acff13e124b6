// Trigger, contact and joint-break messages over the Bullet kit, heard by a listener
// component that logs "<receiver> <message>(<argument's game object>)".

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Joints/HingeJoint.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsWorldTestSupport.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/DelayedDestruction.h"

namespace
{
// Installed under a class this executable does not build otherwise.
constexpr int32_t kListenerClassID = ClassID::AudioSource;

// The log is a function-local static, built on first use and shared by all listeners. Entries
// stand in order of delivery across receivers, so a test can check who heard a message first by
// index.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

// Messages reach this component through the free functions registered below, not through virtual
// methods. They write the shared log and, for collisions, also fill the fields here, so a test can
// read the full record after the step has ended.
class ReportListener : public Component
{
public:
    ReportListener(MemoryLabel label, int32_t) : Component(label) {}
    int32_t GetClassID() const override { return kListenerClassID; }
    // Bit 0: continued touch wanted; bit 1: touch start and end.
    uint32_t QueryMessageInterest() override { return interest; }

    // The default of 2 asks for collision start and end but no stays; 3 adds the stays. Trigger
    // stays arrive with 2 as well, as the falling sphere test shows.
    uint32_t interest = 2;
    // Called with each collision record as it is received.
    std::function<void(ReportListener&, const char* message, const ContactRecord&)> onCollision;
    // The records received, as copies (receiver side included), and the normal of each
    // one's first point as its receiver sees it (towards the receiver).
    std::vector<ContactRecord> collisions;
    // Grows only for records that have at least one point, so it can be shorter than collisions
    // and an index into one need not match the other.
    std::vector<Vector3f> firstNormals;
};

// The cast is unchecked, so the argument must be a component or null. Null and a component without
// a game object both give "null" instead of a crash in the middle of message delivery.
const char* NameOf(Object* object)
{
    auto* component = static_cast<Component*>(object);
    return component != nullptr && component->GetGameObjectOrNull() != nullptr
               ? component->GetGameObject().GetName()
               : "null";
}

// The pointer in the message data is the other collider itself, not a contact record. That is why
// triggers and collisions need separate handlers.
void HearCollider(Object* receiver, int32_t messageID, MessageData& data)
{
    auto& listener = *static_cast<ReportListener*>(receiver);
    const char* message = GetMessageHandler().GetMessageName(messageID);
    Heard().push_back(std::string(listener.GetGameObject().GetName()) + " " + message + "(" +
                      NameOf(static_cast<Object*>(data.value.pointer)) + ")");
}

void HearCollision(Object* receiver, int32_t messageID, MessageData& data)
{
    auto& listener = *static_cast<ReportListener*>(receiver);
    const auto& record = *static_cast<const ContactRecord*>(data.value.pointer);
    const char* message = GetMessageHandler().GetMessageName(messageID);
    // The record is shared by both parties and receiverSide tells which one is being addressed. A
    // receiver on side 0 therefore logs collider 1, and one on side 1 logs collider 0.
    const int other = record.receiverSide == 0 ? 1 : 0;
    Heard().push_back(std::string(listener.GetGameObject().GetName()) + " " + message + "(" +
                      NameOf(record.colliders[other]) + ")");
    listener.collisions.push_back(record);
    // With a stored normal of (0, 1, 0), a receiver on side 0 keeps it and one on side 1 stores
    // (0, -1, 0). A record without points adds nothing, which also avoids reading points[0] when
    // it is not filled.
    if (record.pointCount > 0)
        listener.firstNormals.push_back(record.points[0].normal * (record.receiverSide == 0 ? 1.0f : -1.0f));
    // The hook runs last, after the log entry and the copy are in place, so whatever it does to
    // the listener's object cannot lose them.
    if (listener.onCollision)
        listener.onCollision(listener, message, record);
}

// Keeps the break value with its fraction, which the log entry drops. Nothing resets it between
// tests, so it means something only right after a break has been heard.
float g_LastBreakImpulse = 0.0f;

void HearJointBreak(Object* receiver, int32_t, MessageData& data)
{
    g_LastBreakImpulse = data.value.floatValue;
    auto& listener = *static_cast<ReportListener*>(receiver);
    // The value is cut to a whole number to keep the text comparable: 7.0 is logged as "7", and
    // 0.9 would be logged as "0".
    Heard().push_back(std::string(listener.GetGameObject().GetName()) + " OnJointBreak " +
                      std::to_string(static_cast<int>(data.value.floatValue)));
}

Object* CreateListener(MemoryLabel label, ObjectCreationMode)
{
    // The object is built in place in a labelled block, and the same label goes to the
    // constructor. The size used here has to agree with the one given in the class implementation
    // below.
    void* block = AllocateWithLabel(sizeof(ReportListener), label, 16, __FILE__, __LINE__);
    return new (block) ReportListener(label, kListenerClassID);
}

// The last argument of a registration states what the message carries, and it has to fit the
// handler: a collider pointer for HearCollider, a contact record for HearCollision, a float for
// HearJointBreak. A wrong pairing would make the handler read the wrong member or cast to the
// wrong type.
void RegisterListenerMessages()
{
    for (const MessageIdentifier* message : {&kOnTriggerEnter, &kOnTriggerStay, &kOnTriggerExit})
        RegisterMessageCallback(kListenerClassID, *message, &HearCollider, ClassID::Collider);
    for (const MessageIdentifier* message : {&kOnCollisionEnter, &kOnCollisionStay, &kOnCollisionExit})
        RegisterMessageCallback(kListenerClassID, *message, &HearCollision, kMessageParameterCollision);
    RegisterMessageCallback(kListenerClassID, kOnJointBreak, &HearJointBreak, kMessageParameterFloat);
}

// The lambda is called during static initialization, which hands the installer to the test support
// before a test body runs. The bool exists only to give that call an initializer to live in.
const bool g_ListenerInstalled = []
{
    AddPhysicsTestClasses(
        []
        {
            ClassImplementation implementation;
            implementation.factory = &CreateListener;
            implementation.size = static_cast<int32_t>(sizeof(ReportListener));
            implementation.init = &RegisterListenerMessages;
            InstallClassImplementation(kListenerClassID, implementation);
        });
    return true;
}();

// A kit joint that belongs to a component.
class FakeJoint final : public PhysKit::Joint
{
public:
    // The owner comes back through getUserData, which is how a break report finds its component.
    // It is held as a plain pointer and not owned; null stands for a joint that belongs to
    // nothing.
    explicit FakeJoint(void* owner) : m_Owner(owner) {}
    void* getUserData() const override { return m_Owner; }
    PhysKit::JointType getType() const override { return PhysKit::kJointD6; }
    PhysKit::JointState getState() const override { return PhysKit::kJointBroken; }
    void setBreakable(float, float) override {}

private:
    void* m_Owner;
};

class PhysicsReportTest : public PhysicsWorldTest
{
protected:
    // The log outlives a single test, so without this a test would start with the entries of the
    // one before it.
    PhysicsReportTest() { Heard().clear(); }

    SphereCollider& Sphere(GameObject& object, float radius)
    {
        auto& sphere = scene.AddComponent<SphereCollider>(object, ClassID::SphereCollider);
        sphere.SetRadius(radius);
        return sphere;
    }
    // The component arrives with its default interest, so the wanted value is set first and the
    // object is told to gather interest afterwards. Changing the field later without
    // UpdateMessageInterest would leave the object with the old answer.
    ReportListener& Listen(GameObject& object, uint32_t interest = 2)
    {
        auto& listener = scene.AddComponent<ReportListener>(object, kListenerClassID);
        listener.interest = interest;
        object.UpdateMessageInterest();
        return listener;
    }
    static size_t Count(const std::string& heard)
    {
        // Compares whole entries, so the receiver, the message and the argument must all match.
        return static_cast<size_t>(std::count(Heard().begin(), Heard().end(), heard));
    }
};

TEST_F(PhysicsReportTest, ASphereFallingThroughATriggerEntersStaysAndLeavesOnce)
{
    GameObject& box = Object("Box", Vector3f(0, 0, 0));
    Box(box, Vector3f(1, 1, 1), true);
    Listen(box);
    GameObject& ball = Object("Sphere", Vector3f(0, 1.2f, 0));
    Sphere(ball, 0.25f);
    Rigidbody& body = Body(ball);
    Listen(ball);
    body.SetUseGravity(false);
    body.SetVelocity(Vector3f(0, -5, 0));
    Steps(40);

    // Six is the least a full pass can give: enter, stay and exit for two listeners. The assertion
    // also protects the indexed reads that follow.
    ASSERT_GE(Heard().size(), 6u);
    EXPECT_EQ("Box OnTriggerEnter(Sphere)", Heard()[0]);
    EXPECT_EQ("Sphere OnTriggerEnter(Box)", Heard()[1]);
    EXPECT_EQ("Box OnTriggerStay(Sphere)", Heard()[2]);
    EXPECT_EQ("Sphere OnTriggerStay(Box)", Heard()[3]);
    EXPECT_EQ(1u, Count("Box OnTriggerEnter(Sphere)"));
    EXPECT_EQ(1u, Count("Box OnTriggerExit(Sphere)"));
    EXPECT_EQ(1u, Count("Sphere OnTriggerExit(Box)"));
    EXPECT_EQ("Sphere OnTriggerExit(Box)", Heard().back());
    // 1.5 units of overlap at 0.1 a step: enter, a stay each step, leave.
    EXPECT_EQ(Count("Box OnTriggerStay(Sphere)"), Count("Sphere OnTriggerStay(Box)"));
    // 1.5 / 0.1 gives about 15 steps of overlap; asking for 10 leaves room for how the first and
    // last steps are counted.
    EXPECT_GE(Count("Box OnTriggerStay(Sphere)"), 10u);
    EXPECT_TRUE(body.GetVelocity().y < -4.9f) << "a trigger pushes nothing";
}

// The body has no collider of its own, so what its object hears comes from the children. Both
// children lie inside the wall from the start: it reaches from -2 to 2, and they cover -1.5 to
// -0.5 and 0.5 to 1.5. One step is therefore enough.
TEST_F(PhysicsReportTest, TriggerChildrenOfABodyAlsoReachTheBodysObject)
{
    GameObject& wall = Object("Wall", Vector3f(0, 0, 0));
    Box(wall, Vector3f(4, 4, 4));
    Listen(wall);
    GameObject& root = Object("Body", Vector3f(0, 0, 0));
    Rigidbody& body = Body(root);
    body.SetUseGravity(false);
    Listen(root);
    for (const char* name : {"Left", "Right"})
    {
        GameObject& child = Object(name, Vector3f(name[0] == 'L' ? -1.0f : 1.0f, 0, 0), root.GetTransform());
        Box(child, Vector3f(1, 1, 1), true);
        Listen(child);
    }
    Steps(1);
    for (const char* name : {"Left", "Right"})
    {
        SCOPED_TRACE(name);
        const std::string trigger(name);
        EXPECT_EQ(1u, Count(trigger + " OnTriggerEnter(Wall)"));
        EXPECT_EQ(1u, Count("Wall OnTriggerEnter(" + trigger + ")"));
    }
    // One message per child trigger, not one per body: the two overlaps are not merged even though
    // they involve the same wall and the same body.
    EXPECT_EQ(2u, Count("Body OnTriggerEnter(Wall)"));
}

TEST_F(PhysicsReportTest, ABodyOnTheGroundEntersOnceAndStaysOnlyWhenItAsks)
{
    for (const uint32_t interest : {2u, 3u})
    {
        SCOPED_TRACE(interest);
        Heard().clear();
        // Declared inside the loop, so the builder's lifetime ends with each case and the next one
        // starts with a new one.
        SceneBuilder local;
        GameObject& ground = local.CreateGameObject("Ground");
        // The cases sit at x = 40 and x = 60, and the ground is 10 wide, so the two setups cannot
        // touch.
        ground.GetTransform()->SetPosition(Vector3f(interest * 20.0f, -0.5f, 0));
        auto& groundBox = local.AddComponent<BoxCollider>(ground, ClassID::BoxCollider);
        groundBox.SetSize(Vector3f(10, 1, 10));
        GameObject& crate = local.CreateGameObject("Crate");
        crate.GetTransform()->SetPosition(Vector3f(interest * 20.0f, 0.51f, 0));
        local.AddComponent<BoxCollider>(crate, ClassID::BoxCollider);
        local.AddComponent<Rigidbody>(crate, ClassID::Rigidbody);
        auto& listener = local.AddComponent<ReportListener>(crate, kListenerClassID);
        listener.interest = interest;
        crate.UpdateMessageInterest();
        Steps(30);
        EXPECT_EQ(1u, Count("Crate OnCollisionEnter(Ground)"));
        EXPECT_EQ(0u, Count("Crate OnCollisionExit(Ground)"));
        const size_t stays = Count("Crate OnCollisionStay(Ground)");
        if (interest == 2u)
        {
            EXPECT_EQ(0u, stays);
            continue;
        }
        // Enter, then a stay in every later step.
        ASSERT_FALSE(Heard().empty());
        EXPECT_EQ("Crate OnCollisionEnter(Ground)", Heard()[0]);
        // With one enter at the front, the remaining entries must all be stays. A second enter, an
        // exit or any other message would make the numbers differ.
        EXPECT_EQ(Heard().size() - 1, stays);
        EXPECT_GE(stays, 20u);
    }
}

// Both parties listen to the same contact, which makes it possible to compare their two copies of
// the record side by side.
TEST_F(PhysicsReportTest, TheTwoPartiesSeeEachOtherFromOppositeSides)
{
    GameObject& ground = Object("Ground", Vector3f(0, -0.5f, 0));
    BoxCollider& groundBox = Box(ground, Vector3f(10, 1, 10));
    ReportListener& groundListener = Listen(ground);
    // Sliding along x as it lands.
    GameObject& crate = Object("Crate", Vector3f(0, 0.51f, 0));
    BoxCollider& crateBox = Box(crate, Vector3f(1, 1, 1));
    Rigidbody& body = Body(crate);
    body.SetVelocity(Vector3f(3, 0, 0));
    ReportListener& crateListener = Listen(crate);
    // Stops at the first collision, so the velocity in the record is that of the landing. The
    // limit of 20 steps keeps a missing report from looping forever; the assertions below then
    // fail instead.
    for (int i = 0; i < 20 && crateListener.collisions.empty(); ++i)
        Steps(1);
    ASSERT_EQ(1u, crateListener.collisions.size());
    ASSERT_EQ(1u, groundListener.collisions.size());
    const ContactRecord& seenByCrate = crateListener.collisions[0];
    const ContactRecord& seenByGround = groundListener.collisions[0];
    const int crateSide = seenByCrate.receiverSide;
    const int groundSide = seenByGround.receiverSide;
    // Both copies describe the pair in the same party order and differ in receiverSide. That is
    // why the ground's side can be used as an index into the crate's copy.
    EXPECT_NE(crateSide, groundSide);
    EXPECT_EQ(&body, seenByCrate.bodies[crateSide]);
    EXPECT_EQ(nullptr, seenByCrate.bodies[groundSide]) << "the ground has no rigid body";
    EXPECT_EQ(&groundBox, seenByCrate.colliders[groundSide]);
    EXPECT_EQ(&crateBox, seenByCrate.colliders[crateSide]);
    // Party 0's velocity minus party 1's: the sliding crate's, seen from its side.
    const float crateVelocity =
        crateSide == 0 ? seenByCrate.relativeVelocity.x : -seenByCrate.relativeVelocity.x;
    // If the crate is party 1, the record holds about -3 and the changed sign gives about 3. The
    // bound of 1 leaves room for friction.
    EXPECT_GT(crateVelocity, 1.0f);
    // Stored normals point towards party 0; each receiver sees them pointing at itself.
    ASSERT_EQ(1u, crateListener.firstNormals.size());
    ASSERT_EQ(1u, groundListener.firstNormals.size());
    // The crate lies above the ground, so the normal towards the crate is +y and the one towards
    // the ground is -y, whichever of them is party 0.
    EXPECT_NEAR(1.0f, crateListener.firstNormals[0].y, 1e-4f);
    EXPECT_NEAR(-1.0f, groundListener.firstNormals[0].y, 1e-4f);
}

TEST_F(PhysicsReportTest, ImmediateDestructionIsRefusedInOnCollisionEnterAndDeferredWorks)
{
    GameObject& ground = Object("Ground", Vector3f(0, -0.5f, 0));
    Box(ground, Vector3f(10, 1, 10));
    GameObject& crate = Object("Crate", Vector3f(0, 0.51f, 0));
    Box(crate, Vector3f(1, 1, 1));
    Body(crate);
    ReportListener& listener = Listen(crate);
    // The delayed destruction needs a manager to wait in, so the test installs its own and runs it
    // by hand. This lets it look at the crate both before and after the delayed call.
    auto* calls = CreateForTest<DelayedCallManager>(ClassID::DelayedCallManager);
    SetManagerPtrInContext(kDelayedCallManagerIndex, calls);
    std::vector<std::string> refusals;
    const int32_t crateID = crate.GetInstanceID();
    listener.onCollision = [&](ReportListener& self, const char*, const ContactRecord&)
    {
        LogCapture capture;
        // The refused call leaves the object alive, which is why self can still be used for the
        // delayed request two lines below. The capture is read straight after it, so it holds the
        // texts of this call alone.
        DestroyObjectChecked(&self.GetGameObject());
        refusals = capture.Texts();
        DestroyObjectDelayed(&self.GetGameObject(), 0.0f);
    };
    Steps(5);
    ASSERT_EQ(1u, refusals.size());
    EXPECT_EQ("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
              "event callbacks or OnValidate. You must use Destroy instead.",
              refusals[0]);
    EXPECT_NE(nullptr, FindObjectInInstanceIDMap(crateID)) << "still there until the delayed call runs";
    // The ban must end with message delivery; if it stayed on, later immediate destruction outside
    // callbacks would be refused too.
    EXPECT_FALSE(GetDisallowDestroyImmediate());
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(nullptr, FindObjectInInstanceIDMap(crateID));
    // The context lets go of the manager before it is deleted, so no dangling pointer is left
    // behind for later tests.
    SetManagerPtrInContext(kDelayedCallManagerIndex, nullptr);
    DeleteObject(calls);
}

// The mover starts with its box at x from 9.5 to 10.5, clear of the zone, which ends at 1. The
// first call thus shows that a zero step without overlap stays silent, and the second that the
// moved transform is picked up although no time passes.
TEST_F(PhysicsReportTest, AZeroTimeStepReportsAKinematicBoxMovedIntoATrigger)
{
    GameObject& zone = Object("Zone", Vector3f(0, 0, 0));
    Box(zone, Vector3f(2, 2, 2), true);
    Listen(zone);
    GameObject& mover = Object("Mover", Vector3f(10, 0, 0));
    Box(mover, Vector3f(1, 1, 1));
    Body(mover).SetIsKinematic(true);
    manager->StepZeroTime();
    EXPECT_TRUE(Heard().empty());
    mover.GetTransform()->SetPosition(Vector3f(0, 0, 0));
    manager->StepZeroTime();
    // Comparing the whole log also rules out a stay in the same step as the enter.
    EXPECT_EQ(std::vector<std::string>{"Zone OnTriggerEnter(Mover)"}, Heard());
}

TEST_F(PhysicsReportTest, ABrokenJointIsDestroyedAndHeardOnlyWhenActive)
{
    for (const bool active : {false, true})
    {
        SCOPED_TRACE(active);
        Heard().clear();
        GameObject& object = Object(active ? "Active" : "Inactive", Vector3f(0, 0, 0));
        ReportListener& listener = Listen(object);
        // Any component stands in for a joint here.
        auto& joint = scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
        const int32_t jointID = joint.GetInstanceID();
        // Deactivated before the break is reported, so the object is already inactive when the
        // report is processed.
        if (!active)
            object.Deactivate();
        FakeJoint kitJoint(&joint);
        // The kit's notification only records the break; ProcessReports does the rest later. The
        // fake joint has to pass its component as user data for the record to get an instance ID.
        ASSERT_TRUE(GetMainScene()->getUserNotify()->onJointBreak(7.0f, kitJoint));
        manager->ProcessReports();
        // Holds in both cases: being inactive suppresses the message but not the destruction of
        // the joint component.
        EXPECT_EQ(nullptr, FindObjectInInstanceIDMap(jointID));
        EXPECT_NE(nullptr, FindObjectInInstanceIDMap(listener.GetInstanceID()));
        if (active)
            EXPECT_EQ((std::vector<std::string>{"Active OnJointBreak 7"}), Heard());
        else
            EXPECT_TRUE(Heard().empty());
    }
    // A joint without owner is recorded and resolves to nothing.
    FakeJoint ownerless(nullptr);
    GetMainScene()->getUserNotify()->onJointBreak(1.0f, ownerless);
    ASSERT_EQ(1u, GetJointBreakRecords().size());
    // Without an owner the record gets ID 0, and processing must drop such a record without
    // failing.
    EXPECT_EQ(0, GetJointBreakRecords()[0].jointInstanceID);
    manager->ProcessReports();
    EXPECT_TRUE(GetJointBreakRecords().empty());
}

TEST_F(PhysicsReportTest, AHeavyBodyBreaksAWeakJointInItsFirstStepAndKeepsItsBody)
{
    for (const float breakForce : {50.0f, 200.0f})
    {
        SCOPED_TRACE(breakForce);
        Heard().clear();
        // 10 kg hanging from the world: about 98 N on the joint.
        GameObject& object = Object(breakForce < 100.0f ? "Weak" : "Strong", Vector3f(0, 0, 0));
        Box(object, Vector3f(0.5f, 0.5f, 0.5f));
        Body(object).SetMass(10.0f);
        Listen(object);
        auto& joint = scene.AddComponent<HingeJoint>(object, ClassID::HingeJoint);
        // The anchor is straight above the body, so gravity has no lever arm around it and an
        // unbroken joint keeps the body at rest.
        joint.SetAnchor(Vector3f(0, 1, 0));
        joint.SetBreakForce(breakForce);
        const int32_t jointID = joint.GetInstanceID();
        float heardImpulse = 0.0f;
        Steps(1);
        if (breakForce < 100.0f)
        {
            ASSERT_EQ(1u, Heard().size());
            // rfind with position 0 is a "starts with" test: the text in front is fixed, while the
            // impulse behind it depends on the solver.
            EXPECT_EQ(0u, Heard()[0].rfind("Weak OnJointBreak ", 0));
            EXPECT_EQ(nullptr, FindObjectInInstanceIDMap(jointID));
            EXPECT_NE(nullptr, object.QueryComponent<Rigidbody>());
            // Zero is expected because the weak case runs first, before the strong joint has been
            // created.
            EXPECT_EQ(0u, GetMainScene()->getNbJoints());
            heardImpulse = g_LastBreakImpulse;
            // About the 98 N over the step.
            EXPECT_GT(heardImpulse, 0.0f);
        }
        else
        {
            // Further steps show that the strong joint holds under lasting load and not just in
            // the first step.
            Steps(20);
            EXPECT_TRUE(Heard().empty());
            EXPECT_NE(nullptr, FindObjectInInstanceIDMap(jointID));
            EXPECT_NEAR(0.0f, object.GetTransform()->GetPosition().y, 0.01f);
        }
        // Both cases are built at the origin, so the finished object is taken out before the next
        // one is placed in the same spot.
        object.Deactivate();
    }
}

// Without gravity the ball stays at the centre of the zone, so the overlap lasts until the trigger
// component is destroyed.
TEST_F(PhysicsReportTest, ATriggerDestroyedWhileOverlappingLeavesWithoutExit)
{
    GameObject& zone = Object("Zone", Vector3f(0, 0, 0));
    BoxCollider& trigger = Box(zone, Vector3f(2, 2, 2), true);
    GameObject& ball = Object("Ball", Vector3f(0, 0, 0));
    Sphere(ball, 0.5f);
    Body(ball).SetUseGravity(false);
    Listen(ball);
    Steps(2);
    EXPECT_EQ(1u, Count("Ball OnTriggerEnter(Zone)"));
    DestroyObjectChecked(&trigger);
    // Cleared after the destruction, so the check below covers just the three steps that follow
    // it.
    Heard().clear();
    Steps(3);
    EXPECT_TRUE(Heard().empty());
}
// The wall covers y from -3 to -1, the body's box -0.5 to 0.5 and the sensor -2.5 to -1.5. At
// speed 5 the sensor meets the wall when the body is at x = 2 and leaves it at x = 4.
TEST_F(PhysicsReportTest, ATriggerChildOfASolidBodyPushesNothing)
{
    // The body's own box passes above the wall; its trigger child sweeps through it.
    GameObject& wall = Object("Wall", Vector3f(3, -2, 0));
    Box(wall, Vector3f(1, 2, 4));
    GameObject& root = Object("Body", Vector3f(0, 0, 0));
    Box(root, Vector3f(1, 1, 1));
    Rigidbody& body = Body(root);
    body.SetUseGravity(false);
    body.SetVelocity(Vector3f(5, 0, 0));
    Listen(root);
    GameObject& child = Object("Sensor", Vector3f(0, -2, 0), root.GetTransform());
    Box(child, Vector3f(1, 1, 1), true);
    Steps(50);
    EXPECT_EQ(1u, Count("Body OnTriggerEnter(Wall)"));
    EXPECT_EQ(1u, Count("Body OnTriggerExit(Wall)"));
    EXPECT_NEAR(5.0f, body.GetVelocity().x, 1e-3f);
    EXPECT_NEAR(0.0f, body.GetVelocity().y, 1e-3f);
    // A push on the sensor would act two units below the body's centre and turn it around z, so
    // the spin is checked along with the speed.
    EXPECT_NEAR(0.0f, body.GetAngularVelocity().z, 1e-3f);
}

// If the child were filtered by the body's layer 0, both results would turn around: it would land
// on the floor of layer 0 and fall past the one of layer 9. That is what makes the two cases
// enough.
TEST_F(PhysicsReportTest, EachShapeOfABodyCollidesByItsOwnLayer)
{
    // A body with its own box on layer 0 and a child box on layer 8, above a floor under the
    // child only; the layers of the floor decide whether the child lands.
    const struct
    {
        uint32_t floorLayer;
        bool lands;
    } cases[] = {{0, false}, {9, true}};
    manager->IgnoreLayerCollision(8, 0, true);
    manager->IgnoreLayerCollision(9, 0, true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.floorLayer);
        const float x = static_cast<float>(c.floorLayer) * 20.0f;
        GameObject& floor = Object("Floor", Vector3f(x + 3, -1.5f, 0));
        floor.SetLayer(c.floorLayer);
        Box(floor, Vector3f(2, 1, 2));
        GameObject& root = Object("Body", Vector3f(x, 0, 0));
        Box(root, Vector3f(1, 1, 1));
        Rigidbody& body = Body(root);
        body.SetConstraints(0x70);
        // Uses the same x + 3 as the floor, so the child is right above it. The floor covers x + 2
        // to x + 4, which the body's own box, ending at x + 0.5, does not reach.
        GameObject& child = Object("Foot", Vector3f(x + 3, 0, 0), root.GetTransform());
        child.SetLayer(8);
        Box(child, Vector3f(1, 1, 1));
        Steps(50);
        // The child's underside starts at -0.5 and the floor's top is at -1, so landing stops the
        // body near y = -0.5. A body that misses the floor falls several units in 50 steps, far
        // below -0.6.
        EXPECT_EQ(c.lands, root.GetTransform()->GetPosition().y > -0.6f)
            << root.GetTransform()->GetPosition().y;
    }
    // The layer pairs are set on the manager, not on the objects, so they are put back for
    // whatever runs after this test.
    manager->IgnoreLayerCollision(8, 0, false);
    manager->IgnoreLayerCollision(9, 0, false);
}
} // namespace
