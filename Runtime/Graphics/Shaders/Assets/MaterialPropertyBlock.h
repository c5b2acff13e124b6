#pragma once

// Shader property overrides that a renderer applies over its materials when it draws: a flat,
// append-only list of records over one array of value words. Adding a name already present
// adds a second record; lookups return the first record of the name and shape. Colours are
// stored in the project's working space: a linear project converts every colour added (there
// is no notion of colour properties here) and converts back when a colour is read.

#include <cstdint>
#include <cstring>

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

    // The adds are in this header: a renderer rebuilds its block every frame, and only
    // growing the arrays leaves the caller's code.
    void AddProperty(FastPropertyName name, const float* values, int rows, int cols, int arraySize)
    {
        // The values may be this block's own (a record copied under another name): keep
        // their index across the growth.
        const bool own = values >= m_Values.data() && values < m_Values.data() + m_Values.size();
        const size_t ownIndex = own ? static_cast<size_t>(values - m_Values.data()) : 0;
        float* destination = Append(name, rows, cols, arraySize);
        std::memcpy(destination, own ? m_Values.data() + ownIndex : values,
                    sizeof(float) * static_cast<size_t>(rows * cols * arraySize));
    }
    void AddFloat(FastPropertyName name, float value) { AddProperty(name, &value, 1, 1, 1); }
    void AddVector(FastPropertyName name, const float values[4]) { AddProperty(name, values, 1, 4, 1); }
    void AddColor(FastPropertyName name, const ColorRGBAf& color);
    void AddMatrix(FastPropertyName name, const float values[16]) { AddProperty(name, values, 4, 4, 1); }
    // The texture's device ID goes into the record's single value word.
    void AddTexture(FastPropertyName name, int dimension, TextureID id)
    {
        const float word = TextureIDWord(id);
        AddProperty(name, &word, 1, 1, 1);
        m_Records.back().texDim = static_cast<uint8_t>(dimension);
    }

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
    void Clear()
    {
        m_Records.resize_uninitialized(0);
        m_Values.resize_uninitialized(0);
    }
    bool IsEmpty() const { return m_Records.empty(); }
    // Appends every record of `from`, with its values.
    void AppendRecordsOf(const MaterialPropertyBlock& from);

    const Records& GetRecords() const { return m_Records; }
    const Values& GetValues() const { return m_Values; }

private:
    static float TextureIDWord(TextureID id)
    {
        static_assert(sizeof(TextureID) == sizeof(float));
        float word;
        std::memcpy(&word, &id, sizeof(word));
        return word;
    }
    const float* Find(FastPropertyName name, int rows, int cols) const;
    // The first record of the name whatever its shape; null when none.
    PropertyBlockRecord* FindByName(FastPropertyName name);
    // The first record of the name when it has the shape (array size 1); logs the mismatch
    // error when the name has another shape and sets `mismatch`.
    PropertyBlockRecord* FindReplaceable(FastPropertyName name, int rows, int cols, bool& mismatch);
    // Appends a record and room for its values; returns where the values go. The values
    // grow first and the record is written whole last, so that no size is read back after a
    // store that might alias it.
    float* Append(FastPropertyName name, int rows, int cols, int arraySize)
    {
        const size_t offset = m_Values.size();
        const size_t count = offset + static_cast<size_t>(rows * cols * arraySize);
        if (count > m_Values.capacity())
            GrowValues(count);
        m_Values.resize_uninitialized(count);
        float* values = m_Values.data() + offset;
        m_Records.emplace_back(PropertyBlockRecord{name.index, static_cast<uint8_t>(rows),
                                                   static_cast<uint8_t>(cols), 0, arraySize,
                                                   static_cast<int32_t>(offset)});
        return values;
    }
    // Doubling, so that a block rebuilt every frame stops allocating after the first.
    void GrowValues(size_t count);

    Records m_Records{kMemDynamicArray};
    Values m_Values{kMemDynamicArray};
};
