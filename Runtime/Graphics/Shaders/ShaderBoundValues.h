#pragma once

// Values of render state that are either constants or bound to a shader property, resolved
// against a property sheet when drawn: pass render state keeps them, and the fixed-function
// state bridges of the textures hand them to the device. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector4.h"

namespace ShaderKit
{
class PropertySheet;

// A float constant (name -1) or the float property `name` (the constant then unused).
struct FloatVal
{
    float value = 0.0f;
    int32_t name = -1;

    static FloatVal Property(int32_t propertyName) { return FloatVal{0.0f, propertyName}; }
    float Resolve(const PropertySheet& sheet) const { return name == -1 ? value : Lookup(sheet); }

private:
    float Lookup(const PropertySheet& sheet) const;
};

// Four components, or, when `name` is set, one vector property.
struct VectorVal
{
    FloatVal x, y, z, w;
    int32_t name = -1;

    static VectorVal Constant(float cx, float cy, float cz, float cw)
    {
        return VectorVal{{cx}, {cy}, {cz}, {cw}, -1};
    }
    Vector4f Resolve(const PropertySheet& sheet) const
    {
        if (name != -1)
            return Lookup(sheet);
        return Vector4f(x.Resolve(sheet), y.Resolve(sheet), z.Resolve(sheet), w.Resolve(sheet));
    }

private:
    Vector4f Lookup(const PropertySheet& sheet) const;
};
} // namespace ShaderKit
