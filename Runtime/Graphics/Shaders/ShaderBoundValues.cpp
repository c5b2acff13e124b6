/*
 * Wraps the raw name in a FastPropertyName for the sheet's drawing lookups, so built-ins, the
 * global sheet and the default answer too.
 */
#include "Runtime/Graphics/Shaders/ShaderBoundValues.h"

#include "Runtime/Graphics/Shaders/PropertySheet.h"

namespace ShaderKit
{
float FloatVal::Lookup(const PropertySheet& sheet) const
{
    PropertySource source;
    return sheet.LookupFloat(FastPropertyName{name}, &source);
}

Vector4f VectorVal::Lookup(const PropertySheet& sheet) const
{
    PropertySource source;
    return sheet.LookupVector(FastPropertyName{name}, &source);
}
} // namespace ShaderKit
