#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"

namespace
{
float TextureIDWord(TextureID id)
{
    float word;
    std::memcpy(&word, &id, sizeof(word));
    return word;
}
static_assert(sizeof(TextureID) == sizeof(float));
} // namespace

PropertyBlockRecord& MaterialPropertyBlock::Append(FastPropertyName name, int rows, int cols, int arraySize)
{
    PropertyBlockRecord& record = m_Records.emplace_back();
    record.nameID = name.index;
    record.rows = static_cast<uint8_t>(rows);
    record.cols = static_cast<uint8_t>(cols);
    record.texDim = 0;
    record.arraySize = arraySize;
    record.offset = static_cast<int32_t>(m_Values.size());
    // Doubling, so that a block rebuilt every frame stops allocating after the first.
    const size_t count = m_Values.size() + static_cast<size_t>(rows * cols * arraySize);
    if (count > m_Values.capacity())
        m_Values.reserve(std::max<size_t>(count, m_Values.capacity() * 2));
    m_Values.resize_uninitialized(count);
    return record;
}

void MaterialPropertyBlock::AddProperty(FastPropertyName name, const float* values, int rows, int cols,
                                        int arraySize)
{
    // The values may be this block's own (a record copied under another name): keep their
    // index across the growth.
    const bool own = values >= m_Values.data() && values < m_Values.data() + m_Values.size();
    const size_t ownIndex = own ? static_cast<size_t>(values - m_Values.data()) : 0;
    const PropertyBlockRecord& record = Append(name, rows, cols, arraySize);
    std::memcpy(m_Values.data() + record.offset, own ? m_Values.data() + ownIndex : values,
                sizeof(float) * static_cast<size_t>(rows * cols * arraySize));
}

void MaterialPropertyBlock::AddFloat(FastPropertyName name, float value)
{
    AddProperty(name, &value, 1, 1, 1);
}

void MaterialPropertyBlock::AddVector(FastPropertyName name, const float values[4])
{
    AddProperty(name, values, 1, 4, 1);
}

void MaterialPropertyBlock::AddColor(FastPropertyName name, const ColorRGBAf& color)
{
    const ColorRGBAf stored = IsLinearProject() ? GammaToLinearSpace(color) : color;
    const float values[4] = {stored.r, stored.g, stored.b, stored.a};
    AddProperty(name, values, 1, 4, 1);
}

void MaterialPropertyBlock::AddMatrix(FastPropertyName name, const float values[16])
{
    AddProperty(name, values, 4, 4, 1);
}

void MaterialPropertyBlock::AddTexture(FastPropertyName name, int dimension, TextureID id)
{
    const float word = TextureIDWord(id);
    AddProperty(name, &word, 1, 1, 1);
    m_Records.back().texDim = static_cast<uint8_t>(dimension);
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
    mismatch = record != nullptr && (record->rows != rows || record->cols != cols || record->arraySize != 1);
    if (mismatch)
    {
        ErrorString("The material property is different from already stored property.");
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
        record = &Append(name, 1, cols, 1);
        std::memset(m_Values.data() + record->offset, 0, sizeof(float) * static_cast<size_t>(cols));
    }
    m_Values[record->offset + index] = value;
}

void MaterialPropertyBlock::ReplaceColorComponent(FastPropertyName name, float value, int cols, int index)
{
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
    for (const PropertyBlockRecord& record : m_Records)
        if (record.nameID == name.index && record.texDim != 0)
        {
            TextureID id;
            std::memcpy(&id, m_Values.data() + record.offset, sizeof(id));
            return id;
        }
    return 0;
}

void MaterialPropertyBlock::Clear()
{
    m_Records.resize_uninitialized(0);
    m_Values.resize_uninitialized(0);
}
