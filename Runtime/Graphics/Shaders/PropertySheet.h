#pragma once

// A reference-counted set of shader property values keyed by FastPropertyName: floats,
// four-float vectors (colours among them), runs of floats (matrices) and buffer handles.
// Materials, parsed shaders and the global sheet each own one. When drawing, a name tagged
// as built-in reads the device's current built-in values; other names are looked up in the
// sheet, then in the global sheet, then answer a shared default. Maps order by the signed
// ID and keep element addresses stable. The count is atomic (ThreadSharedObject); the
// content is written on the main thread only.

#include <cstdint>

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ThreadSharedObject.h"

// Where a lookup found its value.
enum PropertySource
{
    kPropertySourceSheet = 0,
    kPropertySourceGlobal = 1,
    kPropertySourceBuiltin = 2,
    kPropertySourceInvalidName = 3,
    kPropertySourceDefault = 4
};

namespace ShaderKit
{
class PropertySheet : public ThreadSharedObject
{
public:
    // A run of floats in the sheet's float storage.
    struct ValueArray
    {
        int32_t offset;
        int32_t count;
    };

    PropertySheet() = default;
    PropertySheet(const PropertySheet& other) = default;

    // Each inserts the name when absent, else overwrites.
    void SetFloat(FastPropertyName name, float value) { m_Floats[name] = value; }
    void SetVector(FastPropertyName name, const Vector4f& value) { m_Vectors[name] = value; }
    void SetVectorXYZW(FastPropertyName name, float x, float y, float z, float w)
    {
        m_Vectors[name] = Vector4f(x, y, z, w);
    }
    // An absent name starts as (0, 0, 0, 0). `component` is 0 to 3.
    void SetVectorComponent(FastPropertyName name, int component, float value);
    // Stores `count` floats: in the name's run when it is long enough, else in a new run at
    // the end of the storage (the old one is not reclaimed).
    void SetValueArray(FastPropertyName name, int32_t count, const float* values);
    void SetBuffer(FastPropertyName name, int32_t handle) { m_Buffers[name] = handle; }
    void AddColorProperty(FastPropertyName name) { m_ColorProperties.insert(name); }
    bool IsColorProperty(FastPropertyName name) const { return m_ColorProperties.count(name) != 0; }

    // The sheet's own run and its count, or null. The pointer is valid only until the next
    // SetValueArray, which may move the storage: callers copy at once.
    const float* GetValueArray(FastPropertyName name, int32_t* count) const;
    // The sheet's own handle, 0 when none.
    int32_t GetBuffer(FastPropertyName name) const;
    bool HasProperty(FastPropertyName name) const;
    int32_t GetMemorySize() const;

    // Lookups used when drawing; each reports where the value came from.
    float LookupFloat(FastPropertyName name, PropertySource* source) const;
    const Vector4f& LookupVector(FastPropertyName name, PropertySource* source) const;
    // A stored run serves when it holds at least `wanted` floats (any run serves a wanted
    // count above 16); *count is the smaller of the two. Built-ins and the default are
    // matrices, so their count is the smaller of `wanted` and 16. Valid as GetValueArray's.
    const float* LookupValueArray(FastPropertyName name, int32_t wanted, int32_t* count,
                                  PropertySource* source) const;
    // A handle of 0 does not serve.
    int32_t LookupBuffer(FastPropertyName name, PropertySource* source) const;

    // For each float and vector of `a`: (1 - t) a + t b, with b's value of that name or 0;
    // written into `destination`.
    static void Lerp(PropertySheet& destination, const PropertySheet& a, const PropertySheet& b, float t);

private:
    core::map<FastPropertyName, float, kMemShader> m_Floats;
    core::map<FastPropertyName, Vector4f, kMemShader> m_Vectors;
    core::map<FastPropertyName, ValueArray, kMemShader> m_ValueArrays;
    dynamic_array<float> m_FloatStorage{kMemDynamicArray};
    core::set<FastPropertyName, kMemShader> m_ColorProperties;
    core::map<FastPropertyName, int32_t, kMemShader> m_Buffers;
};
} // namespace ShaderKit
