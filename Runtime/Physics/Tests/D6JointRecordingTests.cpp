// The character and configurable joints over the recording kit: their descriptors, the
// live setters, the re-creations, the swapped sides and the serialized forms.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Physics/Joints/CharacterJoint.h"
#include "Runtime/Physics/Joints/ConfigurableJoint.h"
#include "Runtime/Physics/Tests/JointTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
using D6JointRecordingTest = JointRecordingTest;

// Compares anchor, axis and normal on both sides of two joint descriptors. The swap test uses it
// to show that a repeated setter left the frames as they were.
void ExpectFrames(const PhysKit::JointDesc& expected, const PhysKit::JointDesc& actual)
{
    for (int side = 0; side < 2; ++side)
    {
        ExpectNear(expected.localAnchor[side], actual.localAnchor[side]);
        ExpectNear(expected.localAxis[side], actual.localAxis[side]);
        ExpectNear(expected.localNormal[side], actual.localNormal[side]);
    }
}

TEST_F(D6JointRecordingTest, CharacterJointDescriptor)
{
    GameObject& object = Object("Arm", Vector3f(0, 0, 0));
    auto& joint = Add<CharacterJoint>(object, ClassID::CharacterJoint);
    // Has to hold before Kit(joint) is used, since the descriptor is read from the kit joint.
    ASSERT_NE(nullptr, joint.GetKitJoint());
    const PhysKit::D6JointDesc& desc = Kit(joint).d6;
    // A character joint does not let its bodies drift apart: the three linear axes are locked, and
    // the three angular ones move within limits.
    for (PhysKit::D6Motion motion : {desc.xMotion, desc.yMotion, desc.zMotion})
        EXPECT_EQ(PhysKit::kD6MotionLocked, motion);
    for (PhysKit::D6Motion motion : {desc.swing1Motion, desc.swing2Motion, desc.twistMotion})
        EXPECT_EQ(PhysKit::kD6MotionLimited, motion);
    // The defaults are kept in degrees and reach the kit in radians: -20 gives -0.349, 70 gives
    // 1.222 and 40 gives 0.698.
    EXPECT_FLOAT_EQ(-0.34906587f, desc.twistLimit.low.value);
    EXPECT_FLOAT_EQ(1.2217306f, desc.twistLimit.high.value);
    EXPECT_FLOAT_EQ(0.69813174f, desc.swing1Limit.value);
    EXPECT_EQ(0.0f, desc.swing2Limit.value);
    // The joint has a single rotation drive, which is copied into the swing, twist and slerp
    // slots, so the three must agree.
    for (const PhysKit::JointDriveDesc* drive : {&desc.swingDrive, &desc.twistDrive, &desc.slerpDrive})
    {
        EXPECT_EQ(0u, drive->driveType);
        EXPECT_EQ(50.0f, drive->spring);
        EXPECT_EQ(5.0f, drive->damping);
        EXPECT_EQ(20.0f, drive->forceLimit);
    }
    EXPECT_EQ(PhysKit::kD6SlerpDrive, desc.flags);

    // The live setters reload the descriptor: the twist pair exchanged, the drive's mode
    // never handed over.
    RecordingKit::Calls().clear();
    // The limits are set the wrong way round, low to 30 and then high to -10. The kit needs low
    // below high, so the descriptor takes the smaller of the two as its low side.
    joint.SetLowTwistLimit(SoftJointLimit{30, 0.5f, 2, 3});
    joint.SetHighTwistLimit(SoftJointLimit{-10, 0, 0, 0});
    EXPECT_FLOAT_EQ(JointDegreesToRadians(-10), Kit(joint).d6.twistLimit.low.value);
    EXPECT_FLOAT_EQ(JointDegreesToRadians(30), Kit(joint).d6.twistLimit.high.value);
    // Bounciness and spring travel with their limit. They were given with the 30, which now sits
    // on the high side, and so they must be found there too.
    EXPECT_EQ(0.5f, Kit(joint).d6.twistLimit.high.restitution);
    EXPECT_EQ(2.0f, Kit(joint).d6.twistLimit.high.spring);
    // The mode of 3 is dropped on the way to the kit, while the spring of 7 arrives. This is where
    // the character joint differs from the configurable one, whose drives do pass their mode.
    joint.SetRotationDrive(JointDrive{3, 7, 8, 9});
    EXPECT_EQ(0u, Kit(joint).d6.slerpDrive.driveType);
    EXPECT_EQ(7.0f, Kit(joint).d6.twistDrive.spring);
    joint.SetTargetAngularVelocity(Vector3f(1, 2, 3));
    // Three changes of limit or drive reload the descriptor, once each. The target velocity has a
    // kit call of its own and causes no reload.
    EXPECT_EQ((std::vector<std::string>{"loadFromDesc d6", "loadFromDesc d6", "loadFromDesc d6",
                                        "setDriveAngularVelocity 1 2 3"}),
              RecordingKit::Calls());
}

TEST_F(D6JointRecordingTest, CharacterLimitsAreClampedByTheConsistencyCheck)
{
    // Created inactive, so the limits are set and checked on the component alone, without a kit
    // joint.
    GameObject& object = Object("Clamp", Vector3f(0, 0, 0), false);
    auto& joint = Add<CharacterJoint>(object, ClassID::CharacterJoint);
    // Comparisons with NaN are false, so a plain range test would let it through. The check has to
    // handle it separately, and here it becomes 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    joint.SetLowTwistLimit(SoftJointLimit{-200, 0, 0, 0});
    joint.SetHighTwistLimit(SoftJointLimit{250, 0, 0, 0});
    joint.SetSwing1Limit(SoftJointLimit{-5, 0, 0, 0});
    joint.SetSwing2Limit(SoftJointLimit{nan, 0, 0, 0});
    // After the check a twist limit lies within -180 to 180, so -200 and 250 end at the bounds. A
    // swing limit cannot be negative, so -5 becomes 0.
    joint.CheckConsistency();
    EXPECT_EQ(-180.0f, joint.GetLowTwistLimit().limit);
    EXPECT_EQ(180.0f, joint.GetHighTwistLimit().limit);
    EXPECT_EQ(0.0f, joint.GetSwing1Limit().limit);
    EXPECT_EQ(0.0f, joint.GetSwing2Limit().limit);
}

TEST_F(D6JointRecordingTest, CharacterTargetRotationNeedsAKitJoint)
{
    GameObject& object = Object("Target", Vector3f(0, 0, 0));
    auto& joint = Add<CharacterJoint>(object, ClassID::CharacterJoint);
    // A zero quaternion has no direction and cannot be normalized, so identity takes its place.
    joint.SetTargetRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), joint.GetTargetRotation());
    // Other values are normalized before they are stored: a length of 2 becomes 1.
    joint.SetTargetRotation(Quaternionf(0, 0, 2, 0));
    EXPECT_EQ(Quaternionf(0, 0, 1, 0), joint.GetTargetRotation());
    // With the body unturned and the frame the world's, the kit takes the inverse target.
    EXPECT_NEAR(-1.0f, Kit(joint).d6.driveOrientation.z, 1e-5f);

    object.Deactivate();
    ASSERT_EQ(nullptr, joint.GetKitJoint());
    // Without a kit joint the setter leaves the stored target alone, so the earlier value is still
    // read back. Code that sets a target before activation loses it; the configurable joint keeps
    // its target in that state.
    joint.SetTargetRotation(Quaternionf(1, 0, 0, 0));
    EXPECT_EQ(Quaternionf(0, 0, 1, 0), joint.GetTargetRotation());
}

TEST_F(D6JointRecordingTest, ConfigurableJointDescriptor)
{
    GameObject& object = Object("Config", Vector3f(0, 0, 0));
    auto& joint = Add<ConfigurableJoint>(object, ClassID::ConfigurableJoint);
    ASSERT_NE(nullptr, joint.GetKitJoint());
    const PhysKit::D6JointDesc& desc = Kit(joint).d6;
    // A new configurable joint restrains nothing: its six axes are free until a motion is set.
    for (PhysKit::D6Motion motion :
         {desc.xMotion, desc.yMotion, desc.zMotion, desc.swing1Motion, desc.swing2Motion, desc.twistMotion})
        EXPECT_EQ(PhysKit::kD6MotionFree, motion);
    for (const PhysKit::JointDriveDesc* drive :
         {&desc.xDrive, &desc.yDrive, &desc.zDrive, &desc.swingDrive, &desc.twistDrive, &desc.slerpDrive})
    {
        EXPECT_EQ(0u, drive->driveType);
        // The largest finite float, which in effect leaves the force unlimited.
        EXPECT_EQ(3.4028235e38f, drive->forceLimit);
    }
    EXPECT_EQ(0, desc.projectionMode);
    EXPECT_FLOAT_EQ(0.1f, desc.projectionDistance);
    // The component keeps 5 degrees and its getter returns 5, while the kit receives 5 * pi / 180
    // = 0.0873.
    EXPECT_FLOAT_EQ(0.08726647f, desc.projectionAngle);
    EXPECT_EQ(5.0f, joint.GetProjectionAngle());
    EXPECT_EQ(0u, desc.flags);

    // One setter and the effect it should have on the descriptor. Both members are plain function
    // pointers, which works because the lambdas below capture nothing.
    struct Case
    {
        const char* name;
        void (*set)(ConfigurableJoint&);
        bool (*check)(const PhysKit::D6JointDesc&);
    };
    // The cases run in order on one joint. Mode 0 comes after mode 5, so its check for empty flags
    // has a set flag to clear.
    const Case cases[] = {
        {"rotationDriveMode 5 selects the slerp drive",
         [](ConfigurableJoint& j) { j.SetRotationDriveMode(5); },
         [](const PhysKit::D6JointDesc& d) { return d.flags == PhysKit::kD6SlerpDrive; }},
        {"rotationDriveMode 0 clears the flags", [](ConfigurableJoint& j) { j.SetRotationDriveMode(0); },
         [](const PhysKit::D6JointDesc& d) { return d.flags == 0u; }},
        {"a motion", [](ConfigurableJoint& j) { j.SetMotion(ConfigurableJoint::kMotionY, 1); },
         [](const PhysKit::D6JointDesc& d) { return d.yMotion == PhysKit::kD6MotionLimited; }},
        {"the linear limit unconverted",
         [](ConfigurableJoint& j) {
             // A linear limit is a distance, so 2 stays 2. The angular limits are converted.
             j.SetLimit(ConfigurableJoint::kLinearLimit, SoftJointLimit{2, 0, 0, 0});
         },
         [](const PhysKit::D6JointDesc& d) { return d.linearLimit.value == 2.0f; }},
        {"the angular Y limit in radians",
         [](ConfigurableJoint& j) {
             // 90 degrees becomes 1.5707964, and the joint's angular Y axis is the kit's first
             // swing axis.
             j.SetLimit(ConfigurableJoint::kAngularYLimit, SoftJointLimit{90, 0, 0, 0});
         },
         [](const PhysKit::D6JointDesc& d) { return std::fabs(d.swing1Limit.value - 1.5707964f) < 1e-6f; }},
        {"the angular YZ drive is the swing drive",
         [](ConfigurableJoint& j) {
             j.SetDrive(ConfigurableJoint::kAngularYZDrive, JointDrive{1, 4, 5, 6});
         },
         [](const PhysKit::D6JointDesc& d) {
             // The fields of JointDrive are mode, spring, damper and maximum force in that order,
             // so {1, 4, 5, 6} gives type 1, spring 4 and limit 6.
             return d.swingDrive.driveType == 1u && d.swingDrive.spring == 4.0f &&
                    d.swingDrive.forceLimit == 6.0f;
         }},
        {"projection mode passed unchanged", [](ConfigurableJoint& j) { j.SetProjectionMode(7); },
         [](const PhysKit::D6JointDesc& d) { return d.projectionMode == 7; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared in each round, so the comparison below shows that one setter causes one reload
        // and does not release or create the joint.
        RecordingKit::Calls().clear();
        c.set(joint);
        EXPECT_TRUE(c.check(Kit(joint).d6));
        EXPECT_EQ((std::vector<std::string>{"loadFromDesc d6"}), RecordingKit::Calls());
    }

    RecordingKit::Calls().clear();
    // Drive targets can change often, so they go to the kit through direct calls, without a reload
    // of the descriptor.
    joint.SetTargetPosition(Vector3f(1, 2, 3));
    // The quaternion of length 2 reaches the kit as it was given. The character joint would have
    // normalized it first.
    joint.SetTargetRotation(Quaternionf(0, 0, 0, 2));
    joint.SetTargetVelocity(Vector3f(4, 5, 6));
    joint.SetTargetAngularVelocity(Vector3f(7, 8, 9));
    EXPECT_EQ((std::vector<std::string>{"setDrivePosition 1 2 3", "setDriveOrientation 0 0 0 2",
                                        "setDriveLinearVelocity 4 5 6", "setDriveAngularVelocity 7 8 9"}),
              RecordingKit::Calls());
}

TEST_F(D6JointRecordingTest, WorldSpaceAndSwapRecreateOnAnActiveJointOnly)
{
    for (bool swap : {false, true})
    {
        SCOPED_TRACE(swap ? "swapBodies" : "configuredInWorldSpace");
        // One lambda covers both properties, since they follow the same rule: which bodies and
        // frames the joint is built from cannot be changed on a live kit joint.
        auto set = [swap](ConfigurableJoint& joint, bool value)
        { swap ? joint.SetSwapBodies(value) : joint.SetConfiguredInWorldSpace(value); };
        GameObject& active = Object("Active", Vector3f(0, 0, 0));
        auto& live = Add<ConfigurableJoint>(active, ClassID::ConfigurableJoint);
        RecordingKit::Calls().clear();
        set(live, false);
        // The old joint is released before its replacement is made, so two joints never act on the
        // same bodies at once. A reload of the descriptor is not enough here.
        EXPECT_EQ((std::vector<std::string>{"releaseJoint", "createJoint d6"}), RecordingKit::Calls());

        GameObject& inactive = Object("Inactive", Vector3f(0, 0, 0), false);
        auto& stored = Add<ConfigurableJoint>(inactive, ClassID::ConfigurableJoint);
        RecordingKit::Calls().clear();
        set(stored, true);
        // On an inactive object the value is stored for the joint that activation will build, and
        // the kit hears nothing.
        EXPECT_TRUE(RecordingKit::Calls().empty());
        EXPECT_TRUE(swap ? stored.GetSwapBodies() : stored.GetConfiguredInWorldSpace());
    }
}

TEST_F(D6JointRecordingTest, WorldSpaceAxesIgnoreTheBodysRotation)
{
    GameObject& object = Object("World", Vector3f(1, 2, 3));
    // A turn of 45 degrees about y, since 0.3827 and 0.9239 are the sine and cosine of 22.5. If
    // the axis were read in body space, z would come out near (0.707, 0, 0.707).
    object.GetTransform()->SetRotation(Quaternionf(0, 0.38268343f, 0, 0.9238795f));
    auto& joint = Add<ConfigurableJoint>(object, ClassID::ConfigurableJoint);
    // Neither vector is ready for use: the axis has length 2, and the secondary axis leans towards
    // it.
    joint.SetAxis(Vector3f(0, 0, 2));
    joint.SetSecondaryAxis(Vector3f(0, 1, 1));
    joint.SetConfiguredInWorldSpace(true);
    Vector3f anchor, axis, normal;
    joint.GetWorldAnchorAndFrame(anchor, axis, normal);
    // The axis is scaled to length 1. The part of (0, 1, 1) along it is then removed, which leaves
    // (0, 1, 0) as a normal at right angles.
    ExpectNear(Vector3f(0, 0, 1), axis);
    ExpectNear(Vector3f(0, 1, 0), normal);
    // Side 1 is the world: the world frame itself.
    ExpectNear(Vector3f(0, 0, 1), Kit(joint).d6.localAxis[1]);
    ExpectNear(Vector3f(0, 1, 0), Kit(joint).d6.localNormal[1]);
}

TEST_F(D6JointRecordingTest, SwappedBodiesPutTheOwnBodyOnSideOne)
{
    GameObject& object = Object("Own", Vector3f(0, 0, 0));
    GameObject& other = Object("Other", Vector3f(0, 2, 0));
    auto& joint = Add<ConfigurableJoint>(object, ClassID::ConfigurableJoint);
    // With the own body at the origin the anchor is at world (0, 1, 0). Seen from the other body
    // at y = 2 the same point is 1 - 2 = -1.
    joint.SetAnchor(Vector3f(0, 1, 0));
    joint.SetConnectedBody(Ref(other));
    joint.SetSwapBodies(true);
    // Taken after the swap, because the swap builds a new kit joint. It is a reference into that
    // joint and shows later changes to it.
    const PhysKit::D6JointDesc& desc = Kit(joint).d6;
    EXPECT_EQ(BodyOf(object).GetActor(), desc.actor[1]);
    EXPECT_EQ(BodyOf(other).GetActor(), desc.actor[0]);
    ExpectNear(Vector3f(0, 1, 0), desc.localAnchor[1]);
    ExpectNear(Vector3f(0, -1, 0), desc.localAnchor[0]);

    // The same body again: the kit joint and its frames stay.
    const PhysKit::Joint* before = joint.GetKitJoint();
    // A copy, not another reference, so that there is something unchanged to compare the live
    // descriptor with.
    const PhysKit::D6JointDesc frames = desc;
    RecordingKit::Calls().clear();
    joint.SetConnectedBody(Ref(other));
    // The pointer and the count of releases together show that setting the same body again was not
    // treated as a change.
    EXPECT_EQ(before, joint.GetKitJoint());
    EXPECT_EQ(0u, CountCalls("releaseJoint"));
    ExpectFrames(frames, Kit(joint).d6);

    // A frame update keeps the sides.
    joint.SetAnchor(Vector3f(0, 0.5f, 0));
    // The new anchor belongs to the own body and so lands on side 1. The other side follows as 0.5
    // - 2 = -1.5. If the update forgot the swap, the two values would trade places.
    ExpectNear(Vector3f(0, 0.5f, 0), Kit(joint).d6.localAnchor[1]);
    ExpectNear(Vector3f(0, -1.5f, 0), Kit(joint).d6.localAnchor[0]);
}

TEST_F(D6JointRecordingTest, SerializedFormsAndRoundTrips)
{
    // Inactive, so the components that are added and read back below work on stored values without
    // building kit joints.
    GameObject& object = Object("Forms", Vector3f(0, 0, 0), false);
    // The expected rows are a type, a name and a number, followed by the same for the child
    // fields. The vectors of the shared joint part and those of the two joint types carry
    // different numbers, hence two strings.
    const std::string vector = " 2099200 float x 2099200 float y 2099200 float z 2099200";
    const std::string compact = " 2097152 float x 2097152 float y 2097152 float z 2097152";
    const std::string soft = " 0 float limit 2048 float bounciness 2048 float spring 2048 float damper 2048";
    const std::string drive =
        " 0 int mode 2048 float positionSpring 2048 float positionDamper 2048 float maximumForce 2048";
    // The rows that both joints share, which come before their own fields; those in tail come
    // after them. The order is part of the serialized form, so a field that is moved or renamed
    // fails the comparison.
    const std::vector<std::string> head = {
        "PPtr<GameObject> m_GameObject 65601 int m_FileID 65601 int m_PathID 65601",
        "PPtr<Rigidbody> m_ConnectedBody 2048 int m_FileID 2049 int m_PathID 2049",
        "Vector3f m_Anchor" + vector,
        "Vector3f m_Axis" + vector,
        "bool m_AutoConfigureConnectedAnchor 18432",
        "Vector3f m_ConnectedAnchor" + vector,
    };
    const std::vector<std::string> tail = {"float m_BreakForce 0", "float m_BreakTorque 0",
                                           "bool m_EnableCollision 0"};
    // Wraps a joint's own rows in the shared ones, so each comparison below covers the complete
    // tree of that type.
    auto rows = [&](const std::vector<std::string>& own)
    {
        std::vector<std::string> all = head;
        all.insert(all.end(), own.begin(), own.end());
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    auto& character = Add<CharacterJoint>(object, ClassID::CharacterJoint);
    EXPECT_EQ(rows({"Vector3f m_SwingAxis" + compact, "SoftJointLimit m_LowTwistLimit" + soft,
                    "SoftJointLimit m_HighTwistLimit" + soft, "SoftJointLimit m_Swing1Limit" + soft,
                    "SoftJointLimit m_Swing2Limit" + soft}),
              TreeRows(character));
    auto& configurable = Add<ConfigurableJoint>(object, ClassID::ConfigurableJoint);
    EXPECT_EQ(rows({"Vector3f m_SecondaryAxis" + compact,
                    "int m_XMotion 0",
                    "int m_YMotion 0",
                    "int m_ZMotion 0",
                    "int m_AngularXMotion 0",
                    "int m_AngularYMotion 0",
                    "int m_AngularZMotion 0",
                    "SoftJointLimit m_LinearLimit" + soft,
                    "SoftJointLimit m_LowAngularXLimit" + soft,
                    "SoftJointLimit m_HighAngularXLimit" + soft,
                    "SoftJointLimit m_AngularYLimit" + soft,
                    "SoftJointLimit m_AngularZLimit" + soft,
                    "Vector3f m_TargetPosition" + compact,
                    "Vector3f m_TargetVelocity" + compact,
                    "JointDrive m_XDrive" + drive,
                    "JointDrive m_YDrive" + drive,
                    "JointDrive m_ZDrive" + drive,
                    "Quaternionf m_TargetRotation 2097152 float x 2097152 float y 2097152 float z 2097152 "
                    "float w 2097152",
                    "Vector3f m_TargetAngularVelocity" + compact,
                    "int m_RotationDriveMode 0",
                    "JointDrive m_AngularXDrive" + drive,
                    "JointDrive m_AngularYZDrive" + drive,
                    "JointDrive m_SlerpDrive" + drive,
                    "int m_ProjectionMode 0",
                    "float m_ProjectionDistance 0",
                    "float m_ProjectionAngle 0",
                    "bool m_ConfiguredInWorldSpace 0",
                    "bool m_SwapBodies 16384"}),
              TreeRows(configurable));
    // TreeRows shows no version, so the tree is generated once more to check it. The drives have
    // to report version 2, the number by which a reader can tell their layout from another.
    TypeTreeNode tree;
    GenerateTypeTree(configurable, tree, kNoTransferInstructionFlags);
    for (const TypeTreeNode& child : tree.children)
        if (std::string(child.typeName.c_str()) == "JointDrive")
            EXPECT_EQ(2, child.version);

    // Values unlike those of a new joint are set before writing. Had the copy not read them, it
    // would show its own defaults and the checks would fail.
    character.SetSwingAxis(Vector3f(0, 0, 1));
    character.SetSwing2Limit(SoftJointLimit{15, 0.25f, 3, 4});
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(character, bytes, kNoTransferInstructionFlags);
    // The copy is a second joint on the same object, filled from the bytes and not by assignment,
    // so what it holds has passed through the serialized form.
    auto& characterCopy = Add<CharacterJoint>(object, ClassID::CharacterJoint);
    ReadObjectFromMemory(characterCopy, bytes, kNoTransferInstructionFlags);
    EXPECT_EQ(Vector3f(0, 0, 1), characterCopy.GetSwingAxis());
    EXPECT_EQ(15.0f, characterCopy.GetSwing2Limit().limit);
    EXPECT_EQ(4.0f, characterCopy.GetSwing2Limit().damper);

    configurable.SetMotion(ConfigurableJoint::kMotionAngularZ, 0);
    configurable.SetLimit(ConfigurableJoint::kHighAngularXLimit, SoftJointLimit{33, 0.5f, 0, 0});
    configurable.SetDrive(ConfigurableJoint::kSlerpDrive, JointDrive{2, 1, 2, 3});
    // No kit joint exists here, yet the configurable joint keeps the target and writes it out.
    configurable.SetTargetRotation(Quaternionf(0, 1, 0, 0));
    configurable.SetProjectionAngle(12.0f);
    configurable.SetSwapBodies(true);
    WriteObjectToMemory(configurable, bytes, kNoTransferInstructionFlags);
    auto& configurableCopy = Add<ConfigurableJoint>(object, ClassID::ConfigurableJoint);
    ReadObjectFromMemory(configurableCopy, bytes, kNoTransferInstructionFlags);
    EXPECT_EQ(0, configurableCopy.GetMotion(ConfigurableJoint::kMotionAngularZ));
    // Limits are stored in degrees, as they were set; the change to radians happens only when a
    // descriptor is filled.
    EXPECT_EQ(33.0f, configurableCopy.GetLimit(ConfigurableJoint::kHighAngularXLimit).limit);
    // The mode is kept in the serialized drive next to the force.
    EXPECT_EQ(2, configurableCopy.GetDrive(ConfigurableJoint::kSlerpDrive).mode);
    EXPECT_EQ(3.0f, configurableCopy.GetDrive(ConfigurableJoint::kSlerpDrive).maximumForce);
    EXPECT_EQ(Quaternionf(0, 1, 0, 0), configurableCopy.GetTargetRotation());
    EXPECT_EQ(12.0f, configurableCopy.GetProjectionAngle());
    EXPECT_TRUE(configurableCopy.GetSwapBodies());
}
} // namespace
