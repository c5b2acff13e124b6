#pragma once

// The joints' serialized value records. The script side has the same fields in the same
// order and widths, so records are copied whole between the two.

#include <cstdint>

#include "Runtime/Serialize/SerializeTraits.h"

// A spring and damper towards a target (degrees for a hinge).
struct JointSpring
{
    DECLARE_SERIALIZE(JointSpring)
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
};

// A target speed (degrees per second), the force to reach it with, and free spin (a bool).
struct JointMotor
{
    DECLARE_SERIALIZE(JointMotor)
    float targetVelocity = 0.0f;
    float force = 0.0f;
    int32_t freeSpin = 0;
};

// Angle limits (degrees) with their bounces, laid out like the kit's pair of limits; the
// hardness values are neither streamed nor reachable from scripts and stay 0.
struct JointLimits
{
    DECLARE_SERIALIZE(JointLimits)
    float min = 0.0f;
    float minBounce = 0.0f;
    float minHardness = 0.0f;
    float max = 0.0f;
    float maxBounce = 0.0f;
    float maxHardness = 0.0f;
};

template <class TransferFunction> void JointSpring::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(spring, "spring", 0x800);
    transfer.Transfer(damper, "damper", 0x800);
    transfer.Transfer(targetPosition, "targetPosition", 0x800);
}

template <class TransferFunction> void JointMotor::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(targetVelocity, "targetVelocity", 0x800);
    transfer.Transfer(force, "force", 0);
    transfer.Transfer(freeSpin, "freeSpin", 0x100);
}

// Streamed min, max, minBounce, maxBounce: not the record's order.
template <class TransferFunction> void JointLimits::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(min, "min", 0x800);
    transfer.Transfer(max, "max", 0x800);
    transfer.Transfer(minBounce, "minBounce", 0x800);
    transfer.Transfer(maxBounce, "maxBounce", 0x800);
}
