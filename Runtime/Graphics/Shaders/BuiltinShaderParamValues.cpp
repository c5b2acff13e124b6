#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    for (int32_t light = 0; light < kBuiltinLightCount; ++light)
        vectors[kShaderVecLightPosition0 + light].x = 1.0f;
}

namespace
{
// Main thread.
BuiltinShaderParamValues g_OwnValues;
BuiltinShaderParamValues* g_CurrentValues = &g_OwnValues;
} // namespace

BuiltinShaderParamValues& GetBuiltinParamValues()
{
    return *g_CurrentValues;
}

void SetCurrentBuiltinParamValues(BuiltinShaderParamValues* values)
{
    g_CurrentValues = values != nullptr ? values : &g_OwnValues;
}
