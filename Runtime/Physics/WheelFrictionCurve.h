#pragma once

// A tire friction curve of the wheel collider: the force rises to the extremum value at the
// extremum slip, falls to the asymptote value at the asymptote slip and stays there; the
// stiffness factor scales it. The script side has the same five floats in the same order.

#include "Runtime/Physics/PhysKit.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct WheelFrictionCurve
{
    DECLARE_SERIALIZE(WheelFrictionCurve)
    float extremumSlip = 1.0f;
    float extremumValue = 20000.0f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 10000.0f;
    float stiffnessFactor = 1.0f;

    bool operator==(const WheelFrictionCurve& other) const
    {
        return extremumSlip == other.extremumSlip && extremumValue == other.extremumValue &&
               asymptoteSlip == other.asymptoteSlip && asymptoteValue == other.asymptoteValue &&
               stiffnessFactor == other.stiffnessFactor;
    }
    PhysKit::TireFunctionDesc ToKit() const
    {
        PhysKit::TireFunctionDesc function;
        function.extremumSlip = extremumSlip;
        function.extremumValue = extremumValue;
        function.asymptoteSlip = asymptoteSlip;
        function.asymptoteValue = asymptoteValue;
        function.stiffnessFactor = stiffnessFactor;
        return function;
    }
};

static_assert(sizeof(WheelFrictionCurve) == 20);

template <class TransferFunction> void WheelFrictionCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(extremumSlip, "extremumSlip", 0x800);
    transfer.Transfer(extremumValue, "extremumValue", 0x800);
    transfer.Transfer(asymptoteSlip, "asymptoteSlip", 0x800);
    transfer.Transfer(asymptoteValue, "asymptoteValue", 0x800);
    transfer.Transfer(stiffnessFactor, "stiffnessFactor", 0x800);
}
