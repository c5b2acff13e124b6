// The recording shape's wheel part: it keeps the values in the descriptor and logs each call.

#include <sstream>

#include "Runtime/Physics/Testing/RecordingPhysKit.h"

namespace RecordingKit
{
namespace
{
// Each setter stores its arguments in desc.wheel, then adds one line to the shared list behind
// Calls(), so a test can check both the resulting state and the order of calls. The two helpers
// turn the arguments into the text after the call's name. getContact runs the other way: it hands
// back a contact that was stored in the shape beforehand.
std::string Numbers(std::initializer_list<float> values)
{
    std::ostringstream text;
    // The space goes before each number, so setSuspension with 1, 2 and 3 logs "setSuspension 1 2
    // 3". The stream keeps its default six significant digits, so 0.70710677 is logged as
    // 0.707107.
    for (float value : values)
        text << ' ' << value;
    return text.str();
}

std::string TireNumbers(const PhysKit::TireFunctionDesc& f)
{
    // Expected log lines depend on this order: both extremum numbers, both asymptote numbers, then
    // the stiffness.
    return Numbers({f.extremumSlip, f.extremumValue, f.asymptoteSlip, f.asymptoteValue, f.stiffnessFactor});
}
} // namespace

void RecordingShape::setSuspensionTravel(float travel)
{
    desc.wheel.suspensionTravel = travel;
    Calls().push_back("setSuspensionTravel" + Numbers({travel}));
}

void RecordingShape::setSuspension(float spring, float damper, float targetValue)
{
    desc.wheel.spring = spring;
    desc.wheel.damper = damper;
    desc.wheel.targetValue = targetValue;
    Calls().push_back("setSuspension" + Numbers({spring, damper, targetValue}));
}

void RecordingShape::setLongitudalTireForceFunction(const PhysKit::TireFunctionDesc& function)
{
    desc.wheel.longitudalTireForceFunction = function;
    Calls().push_back("setLongitudalTireForceFunction" + TireNumbers(function));
}

void RecordingShape::setLateralTireForceFunction(const PhysKit::TireFunctionDesc& function)
{
    desc.wheel.lateralTireForceFunction = function;
    Calls().push_back("setLateralTireForceFunction" + TireNumbers(function));
}

void RecordingShape::setInverseWheelMass(float inverseMass)
{
    desc.wheel.inverseWheelMass = inverseMass;
    Calls().push_back("setInverseWheelMass" + Numbers({inverseMass}));
}

void RecordingShape::setMotorTorque(float torque)
{
    desc.wheel.motorTorque = torque;
    Calls().push_back("setMotorTorque" + Numbers({torque}));
}

void RecordingShape::setBrakeTorque(float torque)
{
    desc.wheel.brakeTorque = torque;
    Calls().push_back("setBrakeTorque" + Numbers({torque}));
}

void RecordingShape::setSteerAngle(float radians)
{
    desc.wheel.steerAngle = radians;
    Calls().push_back("setSteerAngle" + Numbers({radians}));
}

PhysKit::Shape* RecordingShape::getContact(PhysKit::WheelContactData& data) const
{
    // Without a contact shape the caller's data stays untouched and the answer is null, so data
    // has meaning only after a non-null result.
    if (contactShape != nullptr)
        data = contact;
    return contactShape;
}
} // namespace RecordingKit
