// The joints over the recording kit, where the descriptors they hand over and the kit calls
// they make can be read: frames, the connected anchor, break limits, the lifecycle, the
// hinge and spring mappings, the serialized forms and the refusals.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joints/FixedJoint.h"
#include "Runtime/Physics/Joints/HingeJoint.h"
#include "Runtime/Physics/Joints/SpringJoint.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/JointTestSupport.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

namespace
{
// The descriptor test counts this text in the log, so it has to change together with the message
// the hinge itself logs.
constexpr const char* kHingeLimitError =
    "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";

uint32_t Bits(float value)
{
    // Copying the bytes is the defined way to see a float's representation; reading it through a
    // uint32_t pointer would break the aliasing rules. The bits tell the largest finite float,
    // 0x7F7FFFFF, from infinity, 0x7F800000, exactly.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

TEST_F(JointRecordingTest, AZeroAxisActsAsXAndAZeroAnchorStillGivesAnOrthogonalNormal)
{
    GameObject& object = Object("Door", Vector3f(0, 0, 0));
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    // The zero axis stays as stored, so the getter returns it unchanged. The replacement by x
    // happens on the way into the descriptor.
    hinge.SetAxis(Vector3f(0, 0, 0));
    EXPECT_EQ(Vector3f(0, 0, 0), hinge.GetAxis());
    const PhysKit::RevoluteJointDesc& desc = Kit(hinge).revolute;
    for (int side = 0; side < 2; ++side)
    {
        ExpectNear(Vector3f(1, 0, 0), desc.localAxis[side]);
        // Both checks on the normal are needed: a zero normal would pass the dot product, and a
        // unit normal along the axis would pass the length.
        EXPECT_NEAR(0.0f, Dot(desc.localAxis[side], desc.localNormal[side]), 1e-6f);
        EXPECT_NEAR(1.0f, Magnitude(desc.localNormal[side]), 1e-5f);
    }
}

TEST_F(JointRecordingTest, TheConnectedAnchorIsRecomputedWhileAutoConfigured)
{
    GameObject& object = Object("Arm", Vector3f(1, 2, 3));
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    hinge.SetAnchor(Vector3f(0, 1, 0));
    // Without connected body: the world anchor, which side 1 holds.
    ExpectNear(Vector3f(1, 3, 3), hinge.GetConnectedAnchor());
    ExpectNear(Vector3f(1, 3, 3), Kit(hinge).revolute.localAnchor[1]);

    // The anchor's world point is (1, 2, 3) + (0, 1, 0) = (1, 3, 3). Seen from this body at (1, 5,
    // 3) it is (0, -2, 0), which replaces the (7, 7, 7) set below.
    GameObject& other = Object("Frame", Vector3f(1, 5, 3));
    hinge.SetConnectedBody(Ref(other));
    hinge.SetConnectedAnchor(Vector3f(7, 7, 7));
    // A live joint recomputes it from the anchor at once.
    ExpectNear(Vector3f(0, -2, 0), hinge.GetConnectedAnchor());
    ExpectNear(Vector3f(0, -2, 0), Kit(hinge).revolute.localAnchor[1]);
    ExpectNear(Vector3f(0, 1, 0), Kit(hinge).revolute.localAnchor[0]);

    // Off: the value set lasts.
    hinge.SetAutoConfigureConnectedAnchor(false);
    // Chosen to differ from the (0, -2, 0) that a recompute would give, so reading it back proves
    // that the automatic value no longer overwrites it.
    hinge.SetConnectedAnchor(Vector3f(0, -1, 0));
    ExpectNear(Vector3f(0, -1, 0), hinge.GetConnectedAnchor());
    ExpectNear(Vector3f(0, -1, 0), Kit(hinge).revolute.localAnchor[1]);
}

TEST_F(JointRecordingTest, BreakLimitsReachTheKitAsTheLargestFloatAndLiveAsSetBreakable)
{
    GameObject& object = Object("Link", Vector3f(0, 0, 0));
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    EXPECT_TRUE(std::isinf(hinge.GetBreakForce()));
    // The getter keeps infinity while the kit gets the largest finite float. Comparing bits makes
    // sure that no infinity slips through to the descriptor.
    EXPECT_EQ(0x7F7FFFFFu, Bits(Kit(hinge).revolute.maxForce));
    EXPECT_EQ(0x7F7FFFFFu, Bits(Kit(hinge).revolute.maxTorque));
    // The kit joint carries its component as an ::Object pointer. The cast compares that base
    // address, which need not equal the address of the HingeJoint itself.
    EXPECT_EQ(static_cast<::Object*>(&hinge), Kit(hinge).revolute.userData);
    RecordingKit::Calls().clear();
    hinge.SetBreakForce(50.0f);
    hinge.SetBreakTorque(7.0f);
    // Each setter sends force and torque together. The first call therefore carries the still
    // unlimited torque as 3.40282e+38, and the second repeats the force of 50 set just before.
    EXPECT_EQ((std::vector<std::string>{"setBreakable 50 3.40282e+38", "setBreakable 50 7"}),
              RecordingKit::Calls());
}

TEST_F(JointRecordingTest, TheSameConnectedBodyUpdatesInPlaceAndANewOneRecreates)
{
    GameObject& object = Object("Link", Vector3f(0, 0, 0));
    GameObject& first = Object("First", Vector3f(0, 1, 0));
    GameObject& second = Object("Second", Vector3f(0, 2, 0));
    auto& fixed = Add<FixedJoint>(object, ClassID::FixedJoint);
    fixed.SetConnectedBody(Ref(first));
    // Taken after the first connection, because connecting a new body replaces the kit joint. The
    // pointer then shows whether setting the same body again kept that joint.
    const PhysKit::Joint* kitJoint = fixed.GetKitJoint();
    RecordingKit::Calls().clear();
    fixed.SetConnectedBody(Ref(first));
    EXPECT_EQ(kitJoint, fixed.GetKitJoint());
    EXPECT_EQ(1u, CountCalls("loadFromDesc d6"));
    EXPECT_EQ(0u, CountCalls("releaseJoint"));
    RecordingKit::Calls().clear();
    fixed.SetConnectedBody(Ref(second));
    // The filter also lets loadFromDesc through, so the exact list proves three things: the old
    // joint goes first, one new joint follows, and no in-place update is mixed in.
    EXPECT_EQ((std::vector<std::string>{"releaseJoint", "createJoint d6"}),
              CallsStartingWith({"releaseJoint", "createJoint", "loadFromDesc"}));
    // Slot 1 holds the connected body's actor and slot 0 the joint's own. Swapping them would also
    // swap which side each local anchor belongs to.
    EXPECT_EQ(BodyOf(second).GetActor(), Kit(fixed).d6.actor[1]);
    EXPECT_EQ(BodyOf(object).GetActor(), Kit(fixed).d6.actor[0]);
}

TEST_F(JointRecordingTest, ResetPutsTheAnchorAtTheTopOfTheLocalBounds)
{
    ScopedHookOverride<ColliderFittingHooks> hooks;
    GameObject& object = Object("Crate", Vector3f(0, 0, 0));
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    EXPECT_EQ(Vector3f(0, 0, 0), hinge.GetAnchor());
    // The hook stands in for real colliders. The box has its centre at y 0.5 and a half height of
    // 1.5, so its top is at 0.5 + 1.5 = 2. The off-centre x and z show that Reset takes the height
    // alone and leaves the anchor at (0, 2, 0).
    hooks.Entries().getLocalBounds = [](GameObject&, AABB& bounds)
    {
        bounds = AABB(Vector3f(1, 0.5f, 2), Vector3f(3, 1.5f, 1));
        return true;
    };
    hinge.SetAxis(Vector3f(0, 0, 1));
    hinge.SetConnectedAnchor(Vector3f(1, 1, 1));
    hinge.SetAutoConfigureConnectedAnchor(false);
    hinge.SetBreakForce(9.0f);
    hinge.Reset();
    EXPECT_EQ(Vector3f(0, 2, 0), hinge.GetAnchor());
    // On a body at the origin a recompute from the new anchor would give (0, 2, 0). Zero here
    // shows that Reset stores the default and turns auto-configuration back on without recomputing
    // the point.
    EXPECT_EQ(Vector3f(0, 0, 0), hinge.GetConnectedAnchor());
    EXPECT_EQ(Vector3f(1, 0, 0), hinge.GetAxis());
    EXPECT_TRUE(hinge.GetAutoConfigureConnectedAnchor());
    // Reset leaves the break force alone, unlike the frame values above.
    EXPECT_EQ(9.0f, hinge.GetBreakForce());
}

TEST_F(JointRecordingTest, DeactivationReleasesActivationBuildsAndInactiveSettersOnlyStore)
{
    GameObject& object = Object("Gate", Vector3f(0, 0, 0));
    GameObject& other = Object("Post", Vector3f(0, 1, 0));
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    auto& spring = Add<SpringJoint>(object, ClassID::SpringJoint);
    ASSERT_NE(nullptr, hinge.GetKitJoint());
    RecordingKit::Calls().clear();
    object.Deactivate();
    EXPECT_EQ(nullptr, hinge.GetKitJoint());
    EXPECT_EQ(nullptr, spring.GetKitJoint());
    EXPECT_EQ(2u, CountCalls("releaseJoint"));

    // Clearing after the two releases makes the empty list below cover exactly the setters:
    // without a kit joint they may store values but must not reach the kit.
    RecordingKit::Calls().clear();
    hinge.SetAxis(Vector3f(0, 1, 0));
    hinge.SetAnchor(Vector3f(0, 2, 0));
    // Auto-configuration is still on here, but with no kit joint nothing recomputes the point, so
    // the value survives until the next line switches the automatic off.
    hinge.SetConnectedAnchor(Vector3f(0, 3, 0));
    hinge.SetAutoConfigureConnectedAnchor(false);
    hinge.SetEnableCollision(true);
    hinge.SetConnectedBody(Ref(other));
    hinge.SetBreakForce(1.0f);
    hinge.SetBreakTorque(2.0f);
    hinge.SetLimits(JointLimits{-10, 0, 0, 10, 0, 0});
    hinge.SetMotor(JointMotor{90, 5, 0});
    hinge.SetSpring(JointSpring{1, 2, 3});
    hinge.SetUseLimits(true);
    hinge.SetUseMotor(true);
    hinge.SetUseSpring(true);
    spring.SetSpring(5.0f);
    spring.SetDamper(1.0f);
    spring.SetMinDistance(1.0f);
    spring.SetMaxDistance(2.0f);
    EXPECT_TRUE(RecordingKit::Calls().empty());
    // Without a kit joint there is nothing to measure, and both readings fall back to zero.
    EXPECT_EQ(0.0f, hinge.GetAngle());
    EXPECT_EQ(0.0f, hinge.GetVelocity());

    object.Activate();
    ASSERT_NE(nullptr, hinge.GetKitJoint());
    const PhysKit::RevoluteJointDesc& desc = Kit(hinge).revolute;
    // All the values stored while inactive have to arrive through the one descriptor built on
    // activation. 7 is limits, motor and spring enabled together.
    EXPECT_EQ(7u, desc.flags);
    EXPECT_EQ(1.0f, desc.maxForce);
    EXPECT_EQ(2.0f, desc.maxTorque);
    EXPECT_EQ(PhysKit::kJointCollisionEnabled | PhysKit::kJointVisualization, desc.jointFlags);
    EXPECT_EQ(BodyOf(other).GetActor(), desc.actor[1]);
    // The stored point is used as it is. Had it been recomputed, the anchor (0, 2, 0) seen from
    // the post at (0, 1, 0) would have given (0, 1, 0).
    ExpectNear(Vector3f(0, 3, 0), desc.localAnchor[1]);
    ASSERT_NE(nullptr, spring.GetKitJoint());
    EXPECT_EQ(5.0f, Kit(spring).distance.spring.spring);
    EXPECT_EQ(2.0f, Kit(spring).distance.maxDistance);
}

TEST_F(JointRecordingTest, HingeDescriptorTable)
{
    GameObject& object = Object("Hinge", Vector3f(0, 0, 0));
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    // The blocks below share this hinge, its state and this pointer. That works as long as each
    // step updates the kit joint in place; a step that replaces the joint, such as connecting
    // another body, would need to fetch the pointer again.
    RecordingKit::RecordingJoint* kit = &Kit(hinge);
    {
        SCOPED_TRACE("limit min -400");
        LogCapture log;
        // The initializer's order is min, its bounce, an unused zero, then the same for max. -400
        // is clamped to -360 degrees, or -6.2831855 radians, for the kit alone; the getter still
        // returns -400, and the one bad limit logs one error.
        hinge.SetLimits(JointLimits{-400, 0, 0, 20, 0, 0});
        EXPECT_EQ(1, log.Count(kHingeLimitError));
        EXPECT_FLOAT_EQ(-6.2831855f, kit->revolute.limit.low.value);
        EXPECT_EQ(-400.0f, hinge.GetLimits().min);
    }
    {
        SCOPED_TRACE("limits (30, -30): bounces travel with their limits");
        // The kit needs low below high, so the pair is swapped in the descriptor: low becomes -30
        // with bounce 0.2 and high becomes 30 with bounce 0.1. The stored limits keep the order
        // they were given in.
        hinge.SetLimits(JointLimits{30, 0.1f, 0, -30, 0.2f, 0});
        EXPECT_FLOAT_EQ(JointDegreesToRadians(-30), kit->revolute.limit.low.value);
        EXPECT_FLOAT_EQ(0.2f, kit->revolute.limit.low.restitution);
        EXPECT_FLOAT_EQ(JointDegreesToRadians(30), kit->revolute.limit.high.value);
        EXPECT_FLOAT_EQ(0.1f, kit->revolute.limit.high.restitution);
        EXPECT_EQ(30.0f, hinge.GetLimits().min);
    }
    {
        SCOPED_TRACE("limits set on a live hinge re-send the motor");
        hinge.SetMotor(JointMotor{180, 4, 1});
        RecordingKit::Calls().clear();
        hinge.SetLimits(JointLimits{-45, 0, 0, 45, 0, 0});
        // The order counts: limits first, then the motor with its stored values. Degrees become
        // radians on the way, 45 to 0.785398 and 180 per second to 3.14159, while force and free
        // spin pass unchanged.
        EXPECT_EQ((std::vector<std::string>{"setLimits -0.785398 0.785398", "setMotor 3.14159 4 1"}),
                  RecordingKit::Calls());
    }
    {
        SCOPED_TRACE("useMotor changes only bit 2");
        // The flags are written straight into the kit, with 8 as an extra bit the hinge did not
        // set. Going from 13 to 15 and back shows that the setter edits the kit's current flags
        // instead of rebuilding them from its own fields.
        kit->revolute.flags = PhysKit::kRevoluteLimitEnabled | PhysKit::kRevoluteSpringEnabled | 8u;
        hinge.SetUseMotor(true);
        EXPECT_EQ(15u, kit->revolute.flags);
        hinge.SetUseMotor(false);
        EXPECT_EQ(13u, kit->revolute.flags);
    }
    {
        SCOPED_TRACE("spring in radians, angle and velocity in degrees");
        hinge.SetSpring(JointSpring{10, 1, 90});
        EXPECT_FLOAT_EQ(JointDegreesToRadians(90), kit->revolute.spring.targetValue);
        // The recording kit returns whatever is put here, so the conversion can be checked alone:
        // pi radians read as 180 degrees, and minus half pi per second as -90.
        kit->angle = 3.1415927f;
        kit->velocity = -3.1415927f / 2.0f;
        EXPECT_FLOAT_EQ(180.0f, hinge.GetAngle());
        EXPECT_FLOAT_EQ(-90.0f, hinge.GetVelocity());
    }
    {
        SCOPED_TRACE("a creation converts the limits too, logging each time");
        LogCapture log;
        hinge.SetLimits(JointLimits{-500, 0, 0, 500, 0, 0});
        hinge.Create();
        // Both limits are out of range, so each conversion logs twice: two errors from SetLimits
        // and two from Create.
        EXPECT_EQ(4, log.Count(kHingeLimitError));
        EXPECT_FLOAT_EQ(6.2831855f, kit->revolute.limit.high.value);
    }
}

TEST_F(JointRecordingTest, SpringJointDefaultsAndItsOrderedDistances)
{
    GameObject& object = Object("Bob", Vector3f(0, 0, 0));
    auto& spring = Add<SpringJoint>(object, ClassID::SpringJoint);
    EXPECT_EQ(0.0f, spring.GetMinDistance());
    EXPECT_EQ(0.5f, spring.GetMaxDistance());
    EXPECT_EQ(2.0f, spring.GetSpring());
    EXPECT_EQ(0.2f, spring.GetDamper());
    const PhysKit::DistanceJointDesc& desc = Kit(spring).distance;
    EXPECT_EQ(7u, desc.flags);
    EXPECT_EQ(0.5f, desc.maxDistance);
    // A minimum of 3 above the default maximum of 0.5 is allowed. The descriptor gets the pair in
    // order, so after the next line the kit sees 1 and 3 although the joint still stores minimum 3
    // and maximum 1.
    spring.SetMinDistance(3.0f);
    spring.SetMaxDistance(1.0f);
    EXPECT_EQ(1.0f, Kit(spring).distance.minDistance);
    EXPECT_EQ(3.0f, Kit(spring).distance.maxDistance);
    EXPECT_EQ(3.0f, spring.GetMinDistance());
    spring.SetDamper(0.7f);
    EXPECT_EQ(0.7f, Kit(spring).distance.spring.damper);
    // The flags stay as the kit had them.
    Kit(spring).distance.flags = PhysKit::kDistanceMaxEnabled;
    // A descriptor built afresh would bring back the default flags of 7 seen above, so the single
    // flag surviving shows that the update starts from the kit's current state.
    spring.SetSpring(4.0f);
    EXPECT_EQ(4.0f, Kit(spring).distance.spring.spring);
    EXPECT_EQ(static_cast<uint32_t>(PhysKit::kDistanceMaxEnabled), Kit(spring).distance.flags);
}

TEST_F(JointRecordingTest, FixedJointLocksAllSixMotions)
{
    GameObject& object = Object("Weld", Vector3f(0, 0, 0));
    auto& fixed = Add<FixedJoint>(object, ClassID::FixedJoint);
    const PhysKit::D6JointDesc& desc = Kit(fixed).d6;
    for (PhysKit::D6Motion motion :
         {desc.xMotion, desc.yMotion, desc.zMotion, desc.swing1Motion, desc.swing2Motion, desc.twistMotion})
        EXPECT_EQ(PhysKit::kD6MotionLocked, motion);
    // The exact list below then shows that a changed collision setting costs one in-place update,
    // with no release or new creation.
    RecordingKit::Calls().clear();
    fixed.SetEnableCollision(true);
    EXPECT_EQ((std::vector<std::string>{"loadFromDesc d6"}), RecordingKit::Calls());
    EXPECT_EQ(3u, Kit(fixed).d6.jointFlags);
}

TEST_F(JointRecordingTest, SerializedFormsOfTheThreeJoints)
{
    GameObject& object = Object("Forms", Vector3f(0, 0, 0));
    // Vectors carry their flags down to their floats, and an aligned field the alignment bit.
    const std::vector<std::string> head = {
        "PPtr<GameObject> m_GameObject 65601 int m_FileID 65601 int m_PathID 65601",
        "PPtr<Rigidbody> m_ConnectedBody 2048 int m_FileID 2049 int m_PathID 2049",
    };
    const std::string vector = " 2099200 float x 2099200 float y 2099200 float z 2099200";
    // The three joints share these first and last rows and put their own fields between them. The
    // rows are compared in order, so a renamed, moved or reflagged field fails here, as it would
    // change the stored form.
    const std::vector<std::string> tail = {"float m_BreakForce 0", "float m_BreakTorque 0",
                                           "bool m_EnableCollision 0"};
    // The first list is taken by value, so head stays intact for the next joint and calls can be
    // nested to put a joint's own rows in the middle.
    auto join = [](std::vector<std::string> rows, const std::vector<std::string>& more)
    {
        rows.insert(rows.end(), more.begin(), more.end());
        return rows;
    };
    auto& fixed = Add<FixedJoint>(object, ClassID::FixedJoint);
    EXPECT_EQ(join(head, tail), TreeRows(fixed));
    auto& spring = Add<SpringJoint>(object, ClassID::SpringJoint);
    // The spring has an anchor but no axis row. The flag 18432 is 16384 + 2048, the bit the
    // hinge's use switches carry alone plus the one the plain floats carry.
    EXPECT_EQ(
        join(join(head, {"Vector3f m_Anchor" + vector, "bool m_AutoConfigureConnectedAnchor 18432",
                         "Vector3f m_ConnectedAnchor" + vector, "float m_Spring 2048", "float m_Damper 2048",
                         "float m_MinDistance 2048", "float m_MaxDistance 2048"}),
             tail),
        TreeRows(spring));
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    // The stored order of the limits is min, max and then the bounces, unlike the in-memory order
    // of the initializers, and the members those leave at zero are not stored at all.
    EXPECT_EQ(
        join(join(head,
                  {"Vector3f m_Anchor" + vector, "Vector3f m_Axis" + vector,
                   "bool m_AutoConfigureConnectedAnchor 18432", "Vector3f m_ConnectedAnchor" + vector,
                   "bool m_UseSpring 16384",
                   "JointSpring m_Spring 0 float spring 2048 float damper 2048 float targetPosition 2048",
                   "bool m_UseMotor 16384",
                   "JointMotor m_Motor 0 float targetVelocity 2048 float force 0 int freeSpin 256",
                   "bool m_UseLimits 16384",
                   "JointLimits m_Limits 0 float min 2048 float max 2048 float minBounce 2048 float "
                   "maxBounce 2048"}),
             tail),
        TreeRows(hinge));
}

TEST_F(JointRecordingTest, StoredValuesSurviveABinaryRoundTrip)
{
    // Both objects are inactive, so no kit joint exists and no recompute can change the values
    // between setting and writing them.
    GameObject& object = Object("Trip", Vector3f(0, 0, 0), false);
    GameObject& other = Object("Other", Vector3f(0, 1, 0), false);
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    hinge.SetConnectedBody(Ref(other));
    hinge.SetAnchor(Vector3f(1, 2, 3));
    hinge.SetAxis(Vector3f(0, 0, 1));
    hinge.SetAutoConfigureConnectedAnchor(false);
    hinge.SetConnectedAnchor(Vector3f(4, 5, 6));
    // The numbers differ from field to field, so two fields swapped in the transfer would show.
    // The motor switch and break torque stay at their defaults to check that false and infinity
    // survive too.
    hinge.SetLimits(JointLimits{-20, 0.25f, 0, 40, 0.5f, 0});
    hinge.SetMotor(JointMotor{12, 3, 1});
    hinge.SetSpring(JointSpring{7, 8, 9});
    hinge.SetUseLimits(true);
    hinge.SetUseSpring(true);
    hinge.SetBreakForce(100.0f);
    hinge.SetEnableCollision(true);
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(hinge, bytes, kNoTransferInstructionFlags);
    auto& copy = Add<HingeJoint>(object, ClassID::HingeJoint);
    ReadObjectFromMemory(copy, bytes, kNoTransferInstructionFlags);
    EXPECT_EQ(hinge.GetConnectedBody().GetInstanceID(), copy.GetConnectedBody().GetInstanceID());
    EXPECT_EQ(Vector3f(1, 2, 3), copy.GetAnchor());
    EXPECT_EQ(Vector3f(0, 0, 1), copy.GetAxis());
    EXPECT_FALSE(copy.GetAutoConfigureConnectedAnchor());
    EXPECT_EQ(Vector3f(4, 5, 6), copy.GetConnectedAnchor());
    EXPECT_EQ(0.25f, copy.GetLimits().minBounce);
    EXPECT_EQ(40.0f, copy.GetLimits().max);
    EXPECT_EQ(0.5f, copy.GetLimits().maxBounce);
    EXPECT_EQ(1, copy.GetMotor().freeSpin);
    EXPECT_EQ(9.0f, copy.GetSpring().targetPosition);
    EXPECT_TRUE(copy.GetUseLimits());
    EXPECT_FALSE(copy.GetUseMotor());
    EXPECT_TRUE(copy.GetUseSpring());
    EXPECT_EQ(100.0f, copy.GetBreakForce());
    EXPECT_TRUE(std::isinf(copy.GetBreakTorque()));
    EXPECT_TRUE(copy.GetEnableCollision());

    // The fixed joint stores no frame: after loading its anchor and axis are as made.
    auto& fixed = Add<FixedJoint>(object, ClassID::FixedJoint);
    fixed.SetAnchor(Vector3f(1, 1, 1));
    fixed.SetBreakTorque(5.0f);
    WriteObjectToMemory(fixed, bytes, kNoTransferInstructionFlags);
    auto& fixedCopy = Add<FixedJoint>(object, ClassID::FixedJoint);
    ReadObjectFromMemory(fixedCopy, bytes, kNoTransferInstructionFlags);
    EXPECT_EQ(Vector3f(0, 0, 0), fixedCopy.GetAnchor());
    EXPECT_EQ(5.0f, fixedCopy.GetBreakTorque());

    auto& spring = Add<SpringJoint>(object, ClassID::SpringJoint);
    // The axis is not among the spring's stored rows, so the copy must come back with the default
    // x axis, while the distance and damper below do travel.
    spring.SetAxis(Vector3f(0, 1, 0));
    spring.SetMinDistance(0.25f);
    spring.SetDamper(3.0f);
    WriteObjectToMemory(spring, bytes, kNoTransferInstructionFlags);
    auto& springCopy = Add<SpringJoint>(object, ClassID::SpringJoint);
    ReadObjectFromMemory(springCopy, bytes, kNoTransferInstructionFlags);
    EXPECT_EQ(Vector3f(1, 0, 0), springCopy.GetAxis());
    EXPECT_EQ(0.25f, springCopy.GetMinDistance());
    EXPECT_EQ(3.0f, springCopy.GetDamper());
}

TEST_F(JointRecordingTest, AJointWithoutItsOwnBodyMakesNoKitJointAndRetries)
{
    // Made directly in the scene because the objects from the fixture's helper come with a
    // Rigidbody, which this test has to do without.
    GameObject& object = scene.CreateGameObject("Loose", nullptr, false);
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    object.Activate();
    {
        LogCapture log;
        // Activation ran before the capture began, so the single message belongs to this call. A
        // failed creation leaves the hinge without a kit joint but free to try again once a body
        // exists.
        hinge.Create();
        EXPECT_EQ(1u, log.Messages().size());
        EXPECT_EQ(nullptr, hinge.GetKitJoint());
        EXPECT_EQ(0u, CountCalls("createJoint revolute"));
    }
    scene.AddComponent<Rigidbody>(object, ClassID::Rigidbody);
    hinge.Create();
    EXPECT_NE(nullptr, hinge.GetKitJoint());
}

TEST_F(JointRecordingTest, AJointConnectedToItsOwnBodyIsRefusedAndKeepsTheReference)
{
    GameObject& object = Object("Self", Vector3f(0, 0, 0));
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    LogCapture log;
    // The hinge was live against the world until here. The new connection drops that joint and the
    // kit refuses the next one, so the scene ends with no joints, yet the setter keeps the
    // reference; CheckConsistency is what clears it.
    hinge.SetConnectedBody(Ref(object));
    EXPECT_EQ(nullptr, hinge.GetKitJoint());
    EXPECT_EQ(1u, CountCalls("createJoint refused"));
    EXPECT_EQ(1u, log.Messages().size());
    EXPECT_EQ(BodyOf(object).GetInstanceID(), hinge.GetConnectedBody().GetInstanceID());
    EXPECT_EQ(0u, RecordingKit::GetMainScene()->getNbJoints());
    // Loaded data that names the own body is cleared.
    hinge.CheckConsistency();
    EXPECT_EQ(0, hinge.GetConnectedBody().GetInstanceID());
}

TEST_F(JointRecordingTest, AnInactiveConnectedBodyLeavesTheWorldHoldingItsPoint)
{
    GameObject& object = Object("Swing", Vector3f(0, 0, 0), false);
    GameObject& other = Object("Asleep", Vector3f(0, 3, 0), false);
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    hinge.SetAnchor(Vector3f(0, 1, 0));
    hinge.SetAxis(Vector3f(0, 0, 1));
    hinge.SetConnectedBody(Ref(other));
    object.Activate();
    const PhysKit::RevoluteJointDesc& desc = Kit(hinge).revolute;
    // The inactive body offers no actor, so side 1 is the world and its anchor and axis must be in
    // world space: (0, 1, 0) for the point. The getter reports the same point from the body at (0,
    // 3, 0), which is (0, -2, 0).
    EXPECT_EQ(nullptr, desc.actor[1]);
    ExpectNear(Vector3f(0, 1, 0), desc.localAnchor[1]);
    ExpectNear(Vector3f(0, 0, 1), desc.localAxis[1]);
    // Stored in the connected body's space all the same.
    ExpectNear(Vector3f(0, -2, 0), hinge.GetConnectedAnchor());
}

TEST_F(JointRecordingTest, TheBreakReportLetsGoOfTheKitJointWithoutReleasingIt)
{
    GameObject& object = Object("Snap", Vector3f(0, 0, 0));
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    // Kept aside because the hinge forgets its pointer during the report. It must do so without
    // calling releaseJoint, since the kit is still in the middle of reporting that very joint.
    PhysKit::Joint* kitJoint = hinge.GetKitJoint();
    RecordingKit::Calls().clear();
    ASSERT_TRUE(GetMainScene()->getUserNotify()->onJointBreak(3.0f, *kitJoint));
    EXPECT_EQ(nullptr, hinge.GetKitJoint());
    EXPECT_EQ(0u, CountCalls("releaseJoint"));
    manager->ProcessReports();
}
} // namespace
