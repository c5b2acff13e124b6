#pragma once

// Where a program's parameter values come from when they are gathered before a draw: a
// pass's own values with the global sheet and the device's built-ins behind them. Each
// lookup reports the source it answered from (PropertySheet.h's PropertySource).
// PropertySheetValueSource serves a property sheet. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Shaders/TexEnvData.h"

class GpuProgramValueSource
{
public:
    virtual float LookupFloat(FastPropertyName name, PropertySource* source) const = 0;
    virtual const Vector4f& LookupVector(FastPropertyName name, PropertySource* source) const = 0;
    // At least `wanted` floats when found; *count says how many the run holds.
    virtual const float* LookupValueArray(FastPropertyName name, int32_t wanted, int32_t* count,
                                          PropertySource* source) const = 0;
    virtual int32_t LookupBuffer(FastPropertyName name, PropertySource* source) const = 0;
    // The resolved texture slot bound to a texture property that accepts `dimension`
    // (TexEnv.h's TextureDimension); null when none is bound anywhere. The slot is valid until
    // the next lookup: callers copy it at once.
    virtual const TexEnvData* LookupTexEnv(FastPropertyName name, int32_t dimension,
                                           PropertySource* source) const = 0;

protected:
    ~GpuProgramValueSource() = default;
};

// A property sheet's drawing lookups. A texture property resolves through the sheets' texture
// environments (the sheet's own, its declared default, the global sheet's, the device's default
// of the dimension); it is unresolved only when that chain ends in no texture at all.
class PropertySheetValueSource final : public GpuProgramValueSource
{
public:
    explicit PropertySheetValueSource(const ShaderKit::PropertySheet& sheet) : m_Sheet(sheet) {}

    float LookupFloat(FastPropertyName name, PropertySource* source) const override
    {
        return m_Sheet.LookupFloat(name, source);
    }
    const Vector4f& LookupVector(FastPropertyName name, PropertySource* source) const override
    {
        return m_Sheet.LookupVector(name, source);
    }
    const float* LookupValueArray(FastPropertyName name, int32_t wanted, int32_t* count,
                                  PropertySource* source) const override
    {
        return m_Sheet.LookupValueArray(name, wanted, count, source);
    }
    int32_t LookupBuffer(FastPropertyName name, PropertySource* source) const override
    {
        return m_Sheet.LookupBuffer(name, source);
    }
    const TexEnvData* LookupTexEnv(FastPropertyName name, int32_t dimension,
                                   PropertySource* source) const override
    {
        TexEnv& environment = m_Sheet.LookupTexEnv(name, dimension, source);
        environment.PrepareBinding(name, FastPropertyName{}, m_Sheet, m_Binding);
        if (*source == kPropertySourceDefault && m_Binding.textureID == 0)
            return nullptr;
        return &m_Binding;
    }

private:
    const ShaderKit::PropertySheet& m_Sheet;
    // The last lookup's slot.
    mutable TexEnvData m_Binding;
};
