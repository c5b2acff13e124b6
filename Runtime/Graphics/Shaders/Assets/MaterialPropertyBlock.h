#pragma once

// Shader property overrides that a renderer applies over its materials when it draws: a flat,
// append-only list of records over one array of value words. Adding a name already present
// adds a second record; lookups return the first record of the name and shape. Colours are
// stored in the project's working space: a linear project converts every colour added (there
// is no notion of colour properties here) and converts back when a colour is read.

#include <cstdint>

#include "Runtime/Core/Interfaces/GraphicsIdentifiers.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/PropertyBlockRecord.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ThreadSharedObject.h"

class MaterialPropertyBlock : public ThreadSharedObject
{
public:
    using Records = dynamic_array<PropertyBlockRecord>;
    using Values = dynamic_array<float>;

    MaterialPropertyBlock() = default;

    // Made with VEXEL_NEW under kMemShader; the last release frees it.
    void Release() { ReleaseWithLabel(kMemShader); }

    void AddProperty(FastPropertyName name, const float* values, int rows, int cols, int arraySize);
    void AddFloat(FastPropertyName name, float value);
    void AddVector(FastPropertyName name, const float values[4]);
    void AddColor(FastPropertyName name, const ColorRGBAf& color);
    void AddMatrix(FastPropertyName name, const float values[16]);
    // The texture's device ID goes into the record's single value word.
    void AddTexture(FastPropertyName name, int dimension, TextureID id);

    // One record per name: overwrite the first record of the name when it has the expected
    // shape, log a mismatch and change nothing when it has another, append when there is none.
    void ReplaceOrAddTexture(FastPropertyName name, int dimension, TextureID id);
    void ReplaceOrAddVector(FastPropertyName name, const float values[4]);
    void ReplaceOrAddFloat(FastPropertyName name, float value);
    // Sets component `index` of a 1 x `cols` record; a new record is zero elsewhere.
    void ReplacePropertyComponent(FastPropertyName name, float value, int cols, int index);
    // As ReplacePropertyComponent, converting red, green and blue in a linear project.
    void ReplaceColorComponent(FastPropertyName name, float value, int cols, int index);

    // The first record of the name and shape; null when none.
    const float* GetFloat(FastPropertyName name) const { return Find(name, 1, 1); }
    const float* GetVector(FastPropertyName name) const { return Find(name, 1, 4); }
    const float* GetMatrix(FastPropertyName name) const { return Find(name, 4, 4); }
    bool GetColor(FastPropertyName name, ColorRGBAf& out) const;
    // The ID of the first texture record of the name; 0 when none.
    TextureID GetTexture(FastPropertyName name) const;

    // Empties both arrays and keeps their storage for the next frame's values.
    void Clear();
    bool IsEmpty() const { return m_Records.empty(); }

    const Records& GetRecords() const { return m_Records; }
    const Values& GetValues() const { return m_Values; }

private:
    const float* Find(FastPropertyName name, int rows, int cols) const;
    // The first record of the name whatever its shape; null when none.
    PropertyBlockRecord* FindByName(FastPropertyName name);
    // The first record of the name when it has the shape (array size 1); logs the mismatch
    // error when the name has another shape and sets `mismatch`.
    PropertyBlockRecord* FindReplaceable(FastPropertyName name, int rows, int cols, bool& mismatch);
    PropertyBlockRecord& Append(FastPropertyName name, int rows, int cols, int arraySize);

    Records m_Records{kMemDynamicArray};
    Values m_Values{kMemDynamicArray};
};
