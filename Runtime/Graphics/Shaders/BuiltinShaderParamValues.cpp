#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"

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
