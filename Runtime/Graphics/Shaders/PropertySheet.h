#pragma once

// A reference-counted set of shader property values keyed by FastPropertyName: floats,
// four-float vectors (colours among them), runs of floats (matrices), texture environments
// (TexEnv.h) and buffer handles. Materials, parsed shaders and the global sheet each own one.
// A texture property brings two companion vectors into the vector map, its name followed by
// "_ST" (scale and offset) and by "_TexelSize"; a companion whose name is a built-in vector
// is the device's built-in slot instead. When drawing, a name tagged as built-in reads the
// device's current built-in values; other names are looked up in the sheet, then in the
// global sheet, then answer a shared default. Maps order by the signed ID and keep element
// addresses stable, since environments and texture entries point at their companions. The
// count is atomic (ThreadSharedObject); the content is written on the main thread only.

#include <cstdint>

#include "Runtime/Core/Interfaces/GraphicsIdentifiers.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/Internal/PropertyMap.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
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

    // A texture property: its environment, which the sheet owns, and its two companion
    // vectors.
    struct TextureProperty
    {
        TexEnv* texEnv = nullptr;
        Vector4f* scaleOffsetValue = nullptr;
        Vector4f* texelSizeValue = nullptr;
    };

    PropertySheet() = default;
    // Copies every value; each texture property gets an environment of its own, registered
    // with the same texture and linked to this sheet's companions.
    PropertySheet(const PropertySheet& other);
    // Detaches every environment from its texture and frees it.
    ~PropertySheet() override;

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
    // Assigns a texture object (null clears) with its texel-size vector, then writes the
    // scale-offset vector. A texture of a dimension the property does not accept stays
    // assigned, with two errors logged: the environment's and one naming the property.
    void SetTextureWithScale(FastPropertyName name, TexEnvTexture* texture);
    // The same with the scale and offset set before the scale-offset vector is written.
    void SetTextureWithPlacement(FastPropertyName name, TexEnvTexture* texture, float scaleX, float scaleY,
                                 float offsetX, float offsetY);
    // Assigns a 2D texture known by its device ID only (0 clears) with its texel size, size and
    // UV scale.
    void SetTextureByID(FastPropertyName name, TextureID id, int32_t width, int32_t height, float texelSizeX,
                        float texelSizeY, float uvScaleX, float uvScaleY);
    // These set the environment's value and write the raw value into the scale-offset vector
    // (scale times the UV scale).
    void SetTextureOffset(FastPropertyName name, float x, float y);
    void SetTextureScale(FastPropertyName name, float x, float y);
    // `component`: 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    void SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value);
    void AddColorProperty(FastPropertyName name) { m_ColorProperties.insert(name); }
    bool IsColorProperty(FastPropertyName name) const { return m_ColorProperties.count(name) != 0; }

    // The sheet's own run and its count, or null. The pointer is valid only until the next
    // SetValueArray, which may move the storage: callers copy at once.
    const float* GetValueArray(FastPropertyName name, int32_t* count) const;
    // The sheet's own handle, 0 when none.
    int32_t GetBuffer(FastPropertyName name) const;
    // The sheet's own environment, null when none.
    TexEnv* GetTexEnv(FastPropertyName name) const;
    TextureProperty* FindTextureProperty(FastPropertyName name);
    // Creates an absent entry with a new environment (no texture, any dimension accepted) and
    // its companions.
    TextureProperty& GetOrCreateTexEnv(FastPropertyName name);
    // Links `entry`'s companions of `name` in this sheet and, given a source entry, copies
    // the source's scale-offset and texel-size values into them.
    void CloneTexEnvEntry(FastPropertyName name, TextureProperty& entry, const TextureProperty* source);
    bool HasProperty(FastPropertyName name) const;
    // Whether the sheet itself holds a float of that name.
    bool HasFloat(FastPropertyName name) const { return m_Floats.Find(name) != nullptr; }
    // The sheet's own value, null when absent (no global or built-in fallback).
    const float* FindFloat(FastPropertyName name) const { return m_Floats.Find(name); }
    const Vector4f* FindVector(FastPropertyName name) const { return m_Vectors.Find(name); }
    // The sheet's own values in signed-ID order.
    const PropertyMap<float>& GetFloats() const { return m_Floats; }
    const PropertyMap<Vector4f>& GetVectors() const { return m_Vectors; }
    const PropertyMap<TextureProperty>& GetTexEnvs() const { return m_TexEnvs; }
    int32_t GetMemorySize() const;

    // Lookups used when drawing; each reports where the value came from. A built-in vector
    // is found inline.
    float LookupFloat(FastPropertyName name, PropertySource* source) const
    {
        const uint32_t slot = BuiltinVectorSlot(name);
        if (slot < kBuiltinVectorCount)
        {
            *source = kPropertySourceBuiltin;
            return GetBuiltinParamValues().vectors[slot].x;
        }
        return LookupFloatInSheets(name, source);
    }
    const Vector4f& LookupVector(FastPropertyName name, PropertySource* source) const
    {
        const uint32_t slot = BuiltinVectorSlot(name);
        if (slot < kBuiltinVectorCount)
        {
            *source = kPropertySourceBuiltin;
            return GetBuiltinParamValues().vectors[slot];
        }
        return LookupVectorInSheets(name, source);
    }
    // A stored run serves when it holds at least `wanted` floats (any run serves a wanted
    // count above 16); *count is the smaller of the two. Built-ins and the default are
    // matrices, so their count is the smaller of `wanted` and 16. Valid as GetValueArray's.
    const float* LookupValueArray(FastPropertyName name, int32_t wanted, int32_t* count,
                                  PropertySource* source) const;
    // A handle of 0 does not serve.
    int32_t LookupBuffer(FastPropertyName name, PropertySource* source) const;
    // An environment serves when it has a texture and `requiredDimension` is 5 or its
    // dimension. A sheet's environment that does not serve is replaced by its declared
    // default texture's, when that serves. Nothing serving answers the default environment
    // of `requiredDimension`. The environment is writable: binding it caches the default
    // texture's ID.
    TexEnv& LookupTexEnv(FastPropertyName name, int32_t requiredDimension, PropertySource* source) const;
    // The dimension and tex-gen mode of the environment of `name` (the sheet's, the global
    // sheet's or a built-in), -1 and -1 when there is none.
    void LookupTexEnvDimensionAndTexGen(FastPropertyName name, int32_t* dimension, int32_t* texGenMode) const;

    // For each float and vector of `a`: (1 - t) a + t b, with b's value of that name or 0;
    // written into `destination`.
    static void Lerp(PropertySheet& destination, const PropertySheet& a, const PropertySheet& b, float t);

private:
    // The ID less the vector tag: below kBuiltinVectorCount exactly when the name is a
    // built-in vector, so that tag and table bound are one unsigned comparison.
    static uint32_t BuiltinVectorSlot(FastPropertyName name)
    {
        return static_cast<uint32_t>(name.index) -
               (uint32_t{kPropertyNameBuiltinVector} << kPropertyNameKindShift);
    }
    // The lookups of every name but a built-in vector.
    float LookupFloatInSheets(FastPropertyName name, PropertySource* source) const;
    const Vector4f& LookupVectorInSheets(FastPropertyName name, PropertySource* source) const;
    // Points the entry's null companions at the built-in vector slot of the companion name,
    // else at this sheet's vector of that name, inserted with its default when absent.
    void EnsureTextureCompanions(FastPropertyName name, TextureProperty& entry);
    // The companion of a texture property, ending in "_ST" or "_TexelSize".
    Vector4f* CompanionVector(FastPropertyName name, const char* suffix, const Vector4f& initial);

    PropertyMap<float> m_Floats;
    PropertyMap<Vector4f> m_Vectors;
    PropertyMap<ValueArray> m_ValueArrays;
    dynamic_array<float> m_FloatStorage{kMemDynamicArray};
    PropertyMap<TextureProperty> m_TexEnvs;
    core::set<FastPropertyName, kMemShader> m_ColorProperties;
    PropertyMap<int32_t> m_Buffers;
};
} // namespace ShaderKit
