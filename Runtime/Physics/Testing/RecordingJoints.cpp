// The recording kit's joints: each keeps the descriptor of its kind and logs the calls.

#include <algorithm>
#include <sstream>

#include "Runtime/Physics/Testing/RecordingPhysKit.h"

namespace RecordingKit
{
namespace
{
// Default stream format, so 0.1f is logged as "0.1" where std::to_string would give "0.100000".
std::string JointNumber(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

void RecordJointCall(const std::string& call)
{
    Calls().push_back(call);
}

// Any type other than the first two is named "d6", the same fallback that common() and createJoint
// use; a new kind needs a case in each of them.
const char* JointKindName(PhysKit::JointType type)
{
    switch (type)
    {
    case PhysKit::kJointRevolute:
        return "revolute";
    case PhysKit::kJointDistance:
        return "distance";
    default:
        return "d6";
    }
}

// Casts to the descriptor class that getType names, so that the check of that class runs for
// revolute and distance joints; the rest are checked through the base reference.
bool IsAcceptableJoint(const PhysKit::JointDesc& desc)
{
    switch (desc.getType())
    {
    case PhysKit::kJointRevolute:
        return static_cast<const PhysKit::RevoluteJointDesc&>(desc).isValid();
    case PhysKit::kJointDistance:
        return static_cast<const PhysKit::DistanceJointDesc&>(desc).isValid();
    default:
        return desc.isValid();
    }
}

// Sends the text to the SDK's output stream with code 1; without an SDK or a stream it does
// nothing.
void ReportJointRefusal(const char* what)
{
    RecordingSDK* sdk = GetSDK();
    if (sdk != nullptr && sdk->output != nullptr)
        sdk->output->reportError(1, what, __FILE__, __LINE__);
}

// Loads a descriptor the kit accepts; a refused one is reported and changes nothing.
template <class Desc> void Load(Desc& kept, const Desc& desc)
{
    // Logged before the check, so a refused load leaves its line as well.
    RecordJointCall(std::string("loadFromDesc ") + JointKindName(desc.getType()));
    if (!desc.isValid())
    {
        ReportJointRefusal("Joint descriptor is invalid.");
        return;
    }
    // Replaces the whole descriptor, including what the single setters changed since the last
    // load.
    kept = desc;
}

void RecordBreakable(PhysKit::JointDesc& desc, float maxForce, float maxTorque)
{
    desc.maxForce = maxForce;
    desc.maxTorque = maxTorque;
    RecordJointCall("setBreakable " + JointNumber(maxForce) + " " + JointNumber(maxTorque));
}
} // namespace

// A recording joint has a descriptor member for each kind, but only the one matching its type is
// in use. This picks it, so that code such as UnbindJoints can reach the actors without knowing
// the kind.
PhysKit::JointDesc& RecordingJoint::common()
{
    switch (joint().getType())
    {
    case PhysKit::kJointRevolute:
        return revolute;
    case PhysKit::kJointDistance:
        return distance;
    default:
        return d6;
    }
}

// The joint must come from this kit, as the static_casts are not checked. What is neither revolute
// nor distance is taken to be a D6 joint.
RecordingJoint& AsRecording(PhysKit::Joint& joint)
{
    if (PhysKit::RevoluteJoint* revolute = joint.isRevoluteJoint())
        return static_cast<RecordingRevoluteJoint&>(*revolute);
    if (PhysKit::DistanceJoint* distance = joint.isDistanceJoint())
        return static_cast<RecordingDistanceJoint&>(*distance);
    return static_cast<RecordingD6Joint&>(*joint.isD6Joint());
}

void RecordingRevoluteJoint::setBreakable(float maxForce, float maxTorque)
{
    RecordBreakable(revolute, maxForce, maxTorque);
}

void RecordingRevoluteJoint::loadFromDesc(const PhysKit::RevoluteJointDesc& desc)
{
    Load(revolute, desc);
}

// Replaces only this part of the descriptor and, unlike loadFromDesc, runs no validity check. The
// log shows the two limit values; the rest of the pair is found in revolute.limit.
void RecordingRevoluteJoint::setLimits(const PhysKit::JointLimitPairDesc& limits)
{
    revolute.limit = limits;
    RecordJointCall("setLimits " + JointNumber(limits.low.value) + " " + JointNumber(limits.high.value));
}

void RecordingRevoluteJoint::setMotor(const PhysKit::MotorDesc& motor)
{
    revolute.motor = motor;
    RecordJointCall("setMotor " + JointNumber(motor.velTarget) + " " + JointNumber(motor.maxForce) + " " +
                    std::to_string(motor.freeSpin ? 1 : 0));
}

void RecordingRevoluteJoint::setSpring(const PhysKit::SpringDesc& spring)
{
    revolute.spring = spring;
    RecordJointCall("setSpring " + JointNumber(spring.spring) + " " + JointNumber(spring.damper) + " " +
                    JointNumber(spring.targetValue));
}

void RecordingRevoluteJoint::setFlags(uint32_t flags)
{
    revolute.flags = flags;
    RecordJointCall("setFlags " + std::to_string(flags));
}

void RecordingDistanceJoint::setBreakable(float maxForce, float maxTorque)
{
    RecordBreakable(distance, maxForce, maxTorque);
}

void RecordingDistanceJoint::loadFromDesc(const PhysKit::DistanceJointDesc& desc)
{
    Load(distance, desc);
}

void RecordingD6Joint::setBreakable(float maxForce, float maxTorque)
{
    RecordBreakable(d6, maxForce, maxTorque);
}

void RecordingD6Joint::loadFromDesc(const PhysKit::D6JointDesc& desc)
{
    Load(d6, desc);
}

namespace
{
// Puts a space before each value, so callers append the result directly to the call's name: 1, 0,
// 2.5 gives " 1 0 2.5". The values must lie next to each other in memory.
std::string JointVector(const float* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += " " + JointNumber(values[i]);
    return text;
}
} // namespace

void RecordingD6Joint::setDrivePosition(const Vector3f& position)
{
    d6.drivePosition = position;
    RecordJointCall("setDrivePosition" + JointVector(&position.x, 3));
}

// Logs four floats starting at x, in the order in which the quaternion stores them.
void RecordingD6Joint::setDriveOrientation(const Quaternionf& orientation)
{
    d6.driveOrientation = orientation;
    RecordJointCall("setDriveOrientation" + JointVector(&orientation.x, 4));
}

void RecordingD6Joint::setDriveLinearVelocity(const Vector3f& velocity)
{
    d6.driveLinearVelocity = velocity;
    RecordJointCall("setDriveLinearVelocity" + JointVector(&velocity.x, 3));
}

void RecordingD6Joint::setDriveAngularVelocity(const Vector3f& velocity)
{
    d6.driveAngularVelocity = velocity;
    RecordJointCall("setDriveAngularVelocity" + JointVector(&velocity.x, 3));
}

// The attempt is logged before the check, so a refused D6 joint leaves two lines, "createJoint d6"
// and "createJoint refused", and adds nothing to the scene.
PhysKit::Joint* RecordingScene::createJoint(const PhysKit::JointDesc& desc)
{
    RecordJointCall(std::string("createJoint ") + JointKindName(desc.getType()));
    if (!IsAcceptableJoint(desc))
    {
        RecordJointCall("createJoint refused");
        ReportJointRefusal("Joint descriptor is invalid.");
        return nullptr;
    }
    // The class made and the member filled must belong to the same kind, because common() later
    // chooses the member by the joint's type.
    std::unique_ptr<RecordingJoint> made;
    switch (desc.getType())
    {
    case PhysKit::kJointRevolute:
        made = std::make_unique<RecordingRevoluteJoint>();
        made->revolute = static_cast<const PhysKit::RevoluteJointDesc&>(desc);
        break;
    case PhysKit::kJointDistance:
        made = std::make_unique<RecordingDistanceJoint>();
        made->distance = static_cast<const PhysKit::DistanceJointDesc&>(desc);
        break;
    default:
        made = std::make_unique<RecordingD6Joint>();
        made->d6 = static_cast<const PhysKit::D6JointDesc&>(desc);
        break;
    }
    joints.push_back(std::move(made));
    // Callers get the kit's interface while the scene keeps the object; the pointer holds until
    // releaseJoint or the scene's end.
    return &joints.back()->joint();
}

void RecordingScene::releaseJoint(PhysKit::Joint& joint)
{
    RecordJointCall("releaseJoint");
    // The list holds RecordingJoint objects, so the interface is converted back before addresses
    // are compared. This asks the joint for its kind and must happen while it still exists.
    RecordingJoint* released = &AsRecording(joint);
    joints.erase(
        std::remove_if(joints.begin(), joints.end(), [&](const auto& j) { return j.get() == released; }),
        joints.end());
}

// Called by releaseActor so that no joint keeps a pointer to a destroyed actor. The joint itself
// stays in the scene, marked unbound, until releaseJoint.
void RecordingScene::UnbindJoints(const PhysKit::Actor& actor)
{
    for (const auto& joint : joints)
    {
        PhysKit::JointDesc& desc = joint->common();
        // Taken by reference to the pointer, so that clearing it changes the descriptor. Both
        // sides are tested; an empty side never matches.
        for (PhysKit::Actor*& side : desc.actor)
            if (side == &actor)
            {
                side = nullptr;
                joint->state = PhysKit::kJointUnbound;
            }
    }
}
} // namespace RecordingKit
