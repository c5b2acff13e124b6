#include "Runtime/Graphics/Shaders/PropertySheet.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"

namespace ShaderKit
{
namespace
{
const Vector4f kDefaultVector(0.0f, 0.0f, 0.0f, 0.0f);
constexpr int32_t kMatrixFloats = 16;

// The built-in slot a tagged name names in the table of `kind`, or -1 when the name has
// another kind or its index is outside that table: a tag never reads another table.
int32_t BuiltinSlot(FastPropertyName name, PropertyNameKind kind, int32_t tableCount)
{
    if (name.GetKind() != kind)
        return -1;
    const int32_t slot = name.GetBuiltinIndex();
    return slot < tableCount ? slot : -1;
}

const float* const kIdentity = Matrix4x4f::identity.m_Data;

// Answers a lookup's value and where it came from.
template <typename T> const T& Report(PropertySource* source, PropertySource from, const T& value)
{
    *source = from;
    return value;
}

template <typename Map> const typename Map::mapped_type* Find(const Map& map, FastPropertyName name)
{
    const typename Map::const_iterator found = map.find(name);
    return found != map.end() ? &found->second : nullptr;
}
} // namespace

void PropertySheet::SetVectorComponent(FastPropertyName name, int component, float value)
{
    Vector4f& vector = m_Vectors.try_emplace(name, kDefaultVector).first->second;
    (&vector.x)[component] = value;
}

void PropertySheet::SetValueArray(FastPropertyName name, int32_t count, const float* values)
{
    const auto [entry, inserted] = m_ValueArrays.try_emplace(name, ValueArray{0, 0});
    if (inserted || entry->second.count < count)
    {
        entry->second.offset = static_cast<int32_t>(m_FloatStorage.size());
        m_FloatStorage.resize_initialized(m_FloatStorage.size() + count);
    }
    entry->second.count = count;
    std::copy(values, values + count, m_FloatStorage.begin() + entry->second.offset);
}

const float* PropertySheet::GetValueArray(FastPropertyName name, int32_t* count) const
{
    const ValueArray* run = Find(m_ValueArrays, name);
    if (run == nullptr)
        return nullptr;
    *count = run->count;
    return m_FloatStorage.data() + run->offset;
}

int32_t PropertySheet::GetBuffer(FastPropertyName name) const
{
    const int32_t* handle = Find(m_Buffers, name);
    return handle != nullptr ? *handle : 0;
}

bool PropertySheet::HasProperty(FastPropertyName name) const
{
    return m_Floats.count(name) != 0 || m_Vectors.count(name) != 0 || m_ValueArrays.count(name) != 0 ||
           m_Buffers.count(name) != 0;
}

int32_t PropertySheet::GetMemorySize() const
{
    return static_cast<int32_t>(172 + 8 * (m_Floats.size() + m_ColorProperties.size() + m_Buffers.size()) +
                                20 * m_Vectors.size() + 12 * m_ValueArrays.size() + m_FloatStorage.size());
}

float PropertySheet::LookupFloat(FastPropertyName name, PropertySource* source) const
{
    if (name.index == -1)
        return Report(source, kPropertySourceInvalidName, 0.0f);
    if (name.IsBuiltin())
    {
        const int32_t slot = BuiltinSlot(name, kPropertyNameBuiltinVector, kBuiltinVectorCount);
        if (slot < 0)
            return Report(source, kPropertySourceDefault, 0.0f);
        return Report(source, kPropertySourceBuiltin, GetBuiltinParamValues().vectors[slot].x);
    }
    if (const float* value = Find(m_Floats, name))
        return Report(source, kPropertySourceSheet, *value);
    if (const PropertySheet* global = GetGlobalPropertySheet())
        if (const float* value = Find(global->m_Floats, name))
            return Report(source, kPropertySourceGlobal, *value);
    return Report(source, kPropertySourceDefault, 0.0f);
}

const Vector4f& PropertySheet::LookupVector(FastPropertyName name, PropertySource* source) const
{
    if (name.index == -1)
        return Report(source, kPropertySourceInvalidName, kDefaultVector);
    if (name.IsBuiltin())
    {
        const int32_t slot = BuiltinSlot(name, kPropertyNameBuiltinVector, kBuiltinVectorCount);
        if (slot < 0)
            return Report(source, kPropertySourceDefault, kDefaultVector);
        return Report(source, kPropertySourceBuiltin, GetBuiltinParamValues().vectors[slot]);
    }
    if (const Vector4f* value = Find(m_Vectors, name))
        return Report(source, kPropertySourceSheet, *value);
    if (const PropertySheet* global = GetGlobalPropertySheet())
        if (const Vector4f* value = Find(global->m_Vectors, name))
            return Report(source, kPropertySourceGlobal, *value);
    return Report(source, kPropertySourceDefault, kDefaultVector);
}

const float* PropertySheet::LookupValueArray(FastPropertyName name, int32_t wanted, int32_t* count,
                                             PropertySource* source) const
{
    const int32_t matrixCount = std::min(wanted, kMatrixFloats);
    if (name.index == -1)
    {
        *count = matrixCount;
        return Report(source, kPropertySourceInvalidName, kIdentity);
    }
    if (name.IsBuiltin())
    {
        const int32_t slot = BuiltinSlot(name, kPropertyNameBuiltinMatrix, kBuiltinMatrixCount);
        *count = matrixCount;
        if (slot < 0)
            return Report(source, kPropertySourceDefault, kIdentity);
        return Report(source, kPropertySourceBuiltin, GetBuiltinParamValues().matrices[slot].m_Data);
    }
    const auto serves = [wanted, count](const PropertySheet& sheet, FastPropertyName key) -> const float*
    {
        const ValueArray* run = Find(sheet.m_ValueArrays, key);
        if (run == nullptr || (wanted <= kMatrixFloats && run->count < wanted))
            return nullptr;
        *count = std::min(run->count, wanted);
        return sheet.m_FloatStorage.data() + run->offset;
    };
    if (const float* values = serves(*this, name))
        return Report(source, kPropertySourceSheet, values);
    if (const PropertySheet* global = GetGlobalPropertySheet())
        if (const float* values = serves(*global, name))
            return Report(source, kPropertySourceGlobal, values);
    *count = matrixCount;
    return Report(source, kPropertySourceDefault, kIdentity);
}

int32_t PropertySheet::LookupBuffer(FastPropertyName name, PropertySource* source) const
{
    if (name.index == -1)
        return Report(source, kPropertySourceInvalidName, 0);
    if (const int32_t handle = GetBuffer(name); handle != 0)
        return Report(source, kPropertySourceSheet, handle);
    if (const PropertySheet* global = GetGlobalPropertySheet())
        if (const int32_t handle = global->GetBuffer(name); handle != 0)
            return Report(source, kPropertySourceGlobal, handle);
    return Report(source, kPropertySourceDefault, 0);
}

void PropertySheet::Lerp(PropertySheet& destination, const PropertySheet& a, const PropertySheet& b, float t)
{
    for (const auto& [name, value] : a.m_Floats)
    {
        const float* other = Find(b.m_Floats, name);
        destination.SetFloat(name, (1.0f - t) * value + t * (other != nullptr ? *other : 0.0f));
    }
    for (const auto& [name, value] : a.m_Vectors)
    {
        const Vector4f* other = Find(b.m_Vectors, name);
        destination.SetVector(name, value * (1.0f - t) + (other != nullptr ? *other : kDefaultVector) * t);
    }
}
} // namespace ShaderKit
