/*
 * Replaces, looks up and merges shader property values held as records that point by offset into
 * one shared float array. The replace calls first search by name: a record of the expected shape
 * is overwritten in place, a missing one is appended, and a mismatch leaves the block unchanged.
 * Colours pass through a gamma-to-linear conversion on the way in and the reverse on the way out
 * when the project is linear.
 */
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"

void MaterialPropertyBlock::GrowValues(size_t count)
{
    // The requested count wins when doubling falls short: with capacity 16, a count of 20 reserves
    // 32, but a count of 40 reserves 40.
    m_Values.reserve(std::max<size_t>(count, m_Values.capacity() * 2));
}

void MaterialPropertyBlock::AddColor(FastPropertyName name, const ColorRGBAf& color)
{
    const ColorRGBAf stored = IsLinearProject() ? GammaToLinearSpace(color) : color;
    const float values[4] = {stored.r, stored.g, stored.b, stored.a};
    AddProperty(name, values, 1, 4, 1);
}

PropertyBlockRecord* MaterialPropertyBlock::FindByName(FastPropertyName name)
{
    for (PropertyBlockRecord& record : m_Records)
        if (record.nameID == name.index)
            return &record;
    return nullptr;
}

PropertyBlockRecord* MaterialPropertyBlock::FindReplaceable(FastPropertyName name, int rows, int cols,
                                                            bool& mismatch)
{
    PropertyBlockRecord* record = FindByName(name);
    // Arrays never match, even with equal rows and columns, because the replace calls write a
    // single element.
    mismatch = record != nullptr && (record->rows != rows || record->cols != cols || record->arraySize != 1);
    if (mismatch)
    {
        ErrorString("The material property is different from already stored property.");
        // Null has two meanings here, so callers must test `mismatch` first; null without it means
        // the name is absent and may be appended.
        return nullptr;
    }
    return record;
}

void MaterialPropertyBlock::ReplaceOrAddTexture(FastPropertyName name, int dimension, TextureID id)
{
    bool mismatch;
    PropertyBlockRecord* record = FindReplaceable(name, 1, 1, mismatch);
    if (mismatch)
        return;
    if (record == nullptr)
    {
        AddTexture(name, dimension, id);
        return;
    }
    record->texDim = static_cast<uint8_t>(dimension);
    // Stores the ID's bits, not its numeric value, in the float word.
    m_Values[record->offset] = TextureIDWord(id);
}

void MaterialPropertyBlock::ReplaceOrAddVector(FastPropertyName name, const float values[4])
{
    bool mismatch;
    PropertyBlockRecord* record = FindReplaceable(name, 1, 4, mismatch);
    if (mismatch)
        return;
    if (record == nullptr)
        AddVector(name, values);
    else
        std::memcpy(m_Values.data() + record->offset, values, sizeof(float) * 4);
}

void MaterialPropertyBlock::ReplaceOrAddFloat(FastPropertyName name, float value)
{
    ReplacePropertyComponent(name, value, 1, 0);
}

void MaterialPropertyBlock::ReplacePropertyComponent(FastPropertyName name, float value, int cols, int index)
{
    if (index < 0 || index >= cols)
        return;
    bool mismatch;
    PropertyBlockRecord* record = FindReplaceable(name, 1, cols, mismatch);
    if (mismatch)
        return;
    if (record == nullptr)
    {
        // Append leaves its words uninitialized, so they are cleared before one is set. Setting
        // index 2 of 4 to 0.5 on a new name gives (0, 0, 0.5, 0).
        std::memset(Append(name, 1, cols, 1), 0, sizeof(float) * static_cast<size_t>(cols));
        record = &m_Records.back();
    }
    m_Values[record->offset + index] = value;
}

void MaterialPropertyBlock::ReplaceColorComponent(FastPropertyName name, float value, int cols, int index)
{
    // Index 3 is alpha, which is stored unconverted.
    if (index < 3 && IsLinearProject())
        value = GammaToLinearSpace(value);
    ReplacePropertyComponent(name, value, cols, index);
}

const float* MaterialPropertyBlock::Find(FastPropertyName name, int rows, int cols) const
{
    for (const PropertyBlockRecord& record : m_Records)
        if (record.nameID == name.index && record.rows == rows && record.cols == cols)
            return m_Values.data() + record.offset;
    return nullptr;
}

bool MaterialPropertyBlock::GetColor(FastPropertyName name, ColorRGBAf& out) const
{
    const float* values = GetVector(name);
    if (values == nullptr)
        return false;
    out = ColorRGBAf{values[0], values[1], values[2], values[3]};
    if (IsLinearProject())
        out = LinearToGammaSpace(out);
    return true;
}

TextureID MaterialPropertyBlock::GetTexture(FastPropertyName name) const
{
    // A nonzero `texDim` marks a texture record, so a plain float of the same name is passed over.
    for (const PropertyBlockRecord& record : m_Records)
        if (record.nameID == name.index && record.texDim != 0)
        {
            TextureID id;
            std::memcpy(&id, m_Values.data() + record.offset, sizeof(id));
            return id;
        }
    return 0;
}

void MaterialPropertyBlock::AppendRecordsOf(const MaterialPropertyBlock& from)
{
    const Values& values = from.GetValues();
    for (const PropertyBlockRecord& record : from.GetRecords())
    {
        FastPropertyName name;
        name.index = record.nameID;
        if (record.texDim != 0)
        {
            // AddProperty writes a `texDim` of 0, so textures go through AddTexture to stay
            // textures.
            TextureID id;
            std::memcpy(&id, values.data() + record.offset, sizeof(id));
            AddTexture(name, record.texDim, id);
        }
        else
            AddProperty(name, values.data() + record.offset, record.rows, record.cols, record.arraySize);
    }
}
