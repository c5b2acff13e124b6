// VexelEngine.Mathf: the members with native bodies. Integers cross as 32-bit values and are
// unsigned inside the power-of-two kernels.

#include <cstdint>

#include <mono/metadata/object.h>

#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Math/PerlinNoise.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
const ScriptingClassCalls kMathf("VexelEngine.Mathf");

const ScriptingInternalCall kMathfCalls[] = {
    kMathf.Call("ClosestPowerOfTwo", [](int32_t value)
                { return static_cast<int32_t>(ClosestPowerOfTwo(static_cast<uint32_t>(value))); }),
    kMathf.Call("GammaToLinearSpace", [](float value) { return GammaToLinearSpace(value); }),
    kMathf.Call("LinearToGammaSpace", [](float value) { return LinearToGammaSpace(value); }),
    kMathf.Call("IsPowerOfTwo",
                [](int32_t value) -> MonoBoolean
                { return IsPowerOfTwo(static_cast<uint32_t>(value)) ? 1 : 0; }),
    kMathf.Call("NextPowerOfTwo", [](int32_t value)
                { return static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(value))); }),
    // The raw noise lies roughly within -1 to 1; scripts get it mapped to about 0 to 1.
    kMathf.Call("PerlinNoise", [](float x, float y) { return (PerlinNoise2D(x, y) + 0.69f) / 1.483f; }),
};
} // namespace

void AddMathfInternalCalls()
{
    AddScriptingInternalCalls(kMathfCalls);
}
