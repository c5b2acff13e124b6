/*
 * Evaluates a colour property directly from its gradients, or from baked tables through integer
 * arithmetic. Bake fills the tables, and EvaluateBaked samples both at one quantized time before
 * blending.
 */
#include "Runtime/Particles/MinMaxGradient.h"

#include <algorithm>

#include "Runtime/Core/Math/FloatConversion.h"

ColorRGBA32 MinMaxGradient::Evaluate(float t, uint32_t r8) const
{
    switch (minMaxState)
    {
    case kMinMaxGradient:
        return maxGradient.Evaluate(t);
    case kMinMaxTwoColors:
        // A byte stops just short of the far end: blending 0 to 255 with r8 = 255 gives 254.
        return Lerp8(minColor, maxColor, r8);
    case kMinMaxTwoGradients:
        return Lerp8(minGradient.Evaluate(t), maxGradient.Evaluate(t), r8);
    default:
        return maxColor;
    }
}

// The tables hold gradients only; minColor and maxColor are not in them.
void MinMaxGradient::Bake(BakedMinMaxGradient& tables) const
{
    maxGradient.Bake(tables.max);
    // Outside the two-gradient mode the blend of a table with itself is the max gradient.
    if (minMaxState == kMinMaxTwoGradients)
        minGradient.Bake(tables.min);
    else
        tables.min = tables.max;
}

ColorRGBA32 EvaluateBakedGradient(const BakedGradient& table, uint32_t time)
{
    const uint32_t count = std::min<uint32_t>(table.count, BakedGradient::kMaxEntries);
    if (count < 2)
        return {0xFFFFFFFFu};
    // Key times must ascend, both for this clamp and for the search below.
    time = std::clamp(time, table.times[0], table.times[count - 1]);
    uint32_t key = 1;
    // With times 0, 100 and 200, time 100 stays in the first segment and 101 moves to the second.
    while (key + 1 < count && table.times[key] < time)
        ++key;
    const uint32_t fraction = ((time - table.times[key - 1]) * table.inverseSteps[key - 1]) >> 16;
    return Lerp8(ColorRGBA32{table.colors[key - 1]}, ColorRGBA32{table.colors[key]}, fraction);
}

ColorRGBA32 MinMaxGradient::EvaluateBaked(const BakedMinMaxGradient& tables, float t, uint32_t r8)
{
    // Clamped to 0..1 (NaN as 0), on the tables' time scale.
    const uint32_t time = QuantizeUnitFloat(t, 65535.0f);
    return Lerp8(EvaluateBakedGradient(tables.min, time), EvaluateBakedGradient(tables.max, time), r8);
}
