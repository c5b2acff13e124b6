#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"

namespace
{
// Main thread.
BuiltinShaderParamValues g_OwnValues;
} // namespace

namespace BuiltinParamValuesInternal
{
BuiltinShaderParamValues* g_CurrentValues = &g_OwnValues;
} // namespace BuiltinParamValuesInternal

void SetCurrentBuiltinParamValues(BuiltinShaderParamValues* values)
{
    BuiltinParamValuesInternal::g_CurrentValues = values != nullptr ? values : &g_OwnValues;
}
