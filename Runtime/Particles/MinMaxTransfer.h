#pragma once

// How the particle properties are named in type trees and laid out in streams:
//
//   MinMaxCurve     scalar (float), maxCurve, minCurve ("AnimationCurve"),
//                   minMaxState ("SInt16"), then the 4-byte alignment point
//   MinMaxGradient  maxGradient, minGradient ("GradientNEW"), minColor, maxColor (32-bit
//                   "ColorRGBA"), minMaxState ("SInt16"), then the alignment point
//
// Reading a curve compiles its fast forms; they are used only when both compile. Neither
// holds references: the remapper visits nothing.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Serialize/AnimationCurveTransfer.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/GradientTransfer.h"
#include "Runtime/Serialize/SerializeTraits.h"

VEXEL_VALUE_SERIALIZE_TRAITS(MinMaxCurve, "MinMaxCurve", 4 + 12 + 12 + 4)
{
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(data.scalar, "scalar");
    transfer.Transfer(data.maxCurve, "maxCurve");
    transfer.Transfer(data.minCurve, "minCurve");
    transfer.Transfer(data.minMaxState, "minMaxState");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        data.fastReady = data.BuildFast();
}

VEXEL_VALUE_SERIALIZE_TRAITS(MinMaxGradient, "MinMaxGradient", 68 + 68 + 4 + 4 + 4)
{
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(data.maxGradient, "maxGradient");
    transfer.Transfer(data.minGradient, "minGradient");
    transfer.Transfer(data.minColor, "minColor");
    transfer.Transfer(data.maxColor, "maxColor");
    transfer.Transfer(data.minMaxState, "minMaxState");
    transfer.Align();
}
