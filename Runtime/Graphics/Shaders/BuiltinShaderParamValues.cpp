/*
 * Holds the fallback block of built-in parameter values and the pointer that switches between it
 * and a caller's block.
 */
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    // Touches vectors 8 to 15.
    for (int32_t light = 0; light < kBuiltinLightCount; ++light)
        vectors[kShaderVecLightPosition0 + light].x = 1.0f;
}

namespace
{
// Main thread.
BuiltinShaderParamValues g_OwnValues;
} // namespace

namespace BuiltinParamValuesInternal
{
// Starts non-null, so GetBuiltinParamValues can dereference it unchecked.
BuiltinShaderParamValues* g_CurrentValues = &g_OwnValues;
} // namespace BuiltinParamValuesInternal

void SetCurrentBuiltinParamValues(BuiltinShaderParamValues* values)
{
    BuiltinParamValuesInternal::g_CurrentValues = values != nullptr ? values : &g_OwnValues;
}
