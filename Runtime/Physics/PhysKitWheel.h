#pragma once

// The kit's wheel: the descriptor of a wheel shape, its tire force functions, its contact
// and the wheel part of the shape. PhysKit.h includes this.

#include <cmath>
#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"

namespace PhysKit
{
// A tire force function of slip: rising linearly to the extremum, falling to the asymptote,
// flat beyond; the value times the stiffness factor times the wheel's load is the force.
struct TireFunctionDesc
{
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;

    // 0 < extremum slip < asymptote slip, both values above 0, stiffness at least 0.
    bool isValid() const
    {
        return extremumSlip > 0.0f && extremumSlip < asymptoteSlip && extremumValue > 0.0f &&
               asymptoteValue > 0.0f && stiffnessFactor >= 0.0f && std::isfinite(asymptoteSlip) &&
               std::isfinite(extremumValue) && std::isfinite(asymptoteValue) &&
               std::isfinite(stiffnessFactor);
    }
    // The function at a slip (odd: the sign of the slip).
    float evaluate(float slip) const;
};

// Wheel flag bits: the slips are velocities, not ratios.
enum WheelFlag : uint32_t
{
    kWheelLateralSlipVelocity = 2,
    kWheelLongitudalSlipVelocity = 4,
};

// A wheel shape's state (its radius is ShapeDesc::dimensions.x).
struct WheelDesc
{
    float suspensionTravel = 1.0f;
    float spring = 0.0f;
    float damper = 0.0f;
    // The rest position of the spring, 0 (fully out) to 1 (fully in) of the travel.
    float targetValue = 0.0f;
    TireFunctionDesc longitudalTireForceFunction;
    TireFunctionDesc lateralTireForceFunction;
    float inverseWheelMass = 1.0f;
    uint32_t wheelFlags = 0;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    // Radians about the shape's Y.
    float steerAngle = 0.0f;

    bool isValid() const;
};

class Shape;

// The last step's ground contact of a wheel.
struct WheelContactData
{
    Vector3f contactPoint = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f contactNormal = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f longitudalDirection = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f lateralDirection = Vector3f(0.0f, 0.0f, 0.0f);
    float contactForce = 0.0f;
    float longitudalSlip = 0.0f;
    float lateralSlip = 0.0f;
    float longitudalImpulse = 0.0f;
    float lateralImpulse = 0.0f;
    uint16_t otherShapeMaterialIndex = 0;
    float contactPosition = 0.0f;
};

// The wheel part of a kit wheel shape (Shape::getWheel); the setters take effect at the next step.
class WheelShape
{
public:
    virtual void setSuspensionTravel(float travel) = 0;
    virtual float getSuspensionTravel() const = 0;
    virtual void setSuspension(float spring, float damper, float targetValue) = 0;
    virtual void setLongitudalTireForceFunction(const TireFunctionDesc& function) = 0;
    virtual void setLateralTireForceFunction(const TireFunctionDesc& function) = 0;
    virtual void setInverseWheelMass(float inverseMass) = 0;
    virtual float getInverseWheelMass() const = 0;
    virtual void setMotorTorque(float torque) = 0;
    virtual float getMotorTorque() const = 0;
    virtual void setBrakeTorque(float torque) = 0;
    virtual float getBrakeTorque() const = 0;
    virtual void setSteerAngle(float radians) = 0;
    virtual float getSteerAngle() const = 0;
    // Radians per second about the axle.
    virtual float getAxleSpeed() const = 0;
    // The shape the wheel stands on, with the contact; null (data untouched) when airborne.
    virtual Shape* getContact(WheelContactData& data) const = 0;

protected:
    ~WheelShape() = default;
};

inline bool WheelDesc::isValid() const
{
    return std::isfinite(suspensionTravel) && suspensionTravel >= 0.0f && std::isfinite(inverseWheelMass) &&
           inverseWheelMass > 0.0f && std::isfinite(motorTorque) && std::isfinite(brakeTorque) &&
           brakeTorque >= 0.0f && std::isfinite(steerAngle) && spring >= 0.0f && damper >= 0.0f &&
           longitudalTireForceFunction.isValid() && lateralTireForceFunction.isValid();
}

inline float TireFunctionDesc::evaluate(float slip) const
{
    const float magnitude = std::fabs(slip);
    float value = asymptoteValue;
    if (magnitude < extremumSlip)
        value = extremumValue * magnitude / extremumSlip;
    else if (magnitude < asymptoteSlip)
        value = extremumValue + (asymptoteValue - extremumValue) * (magnitude - extremumSlip) /
                                    (asymptoteSlip - extremumSlip);
    return (slip < 0.0f ? -value : value) * stiffnessFactor;
}
} // namespace PhysKit
