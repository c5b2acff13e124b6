/*
 * Keeps a renderer's cached bounds, lightmap index and own material properties ready for drawing.
 * The world box is refreshed only when asked for after a change, through the concrete renderer's
 * update. The property block is only pointed at: one method hashes its values, another lays them
 * over a material's sheet.
 */
#include "Runtime/Graphics/Scene/BaseRenderer.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"

namespace
{
constexpr uint32_t kCustomPropertiesHashSeed = 0x9747B28C;

// The words a record's value takes; 0 for a shape that is not applied to the sheet.
uint32_t ValueWordCount(const PropertyBlockRecord& record)
{
    // Textures and arrays count as 0 words, which makes ApplyCustomProperties skip them.
    if (record.texDim != 0 || record.arraySize != 1)
        return 0;
    if (record.rows == 1 && (record.cols == 1 || record.cols == 4))
        return record.cols;
    if (record.rows == 4 && record.cols == 4)
        return 16;
    return 0;
}
} // namespace

const AABB& BaseRenderer::GetWorldAABB()
{
    // One update serves both flags. They are cleared after it, so a flag set during the update is
    // cleared too.
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_TransformInfo.worldAABB;
}

void BaseRenderer::SetLightmapIndex(int32_t index)
{
    if (index == -1)
    {
        m_LightmapIndex = kNoLightmap;
        return;
    }
    // The unsigned cast catches negatives in the same test: -2 becomes 4294967294. An index of 255
    // passes but is the same byte as kNoLightmap, so it reads back as -1.
    if (static_cast<uint32_t>(index) > 255u)
    {
        ErrorString("Lightmap index must be less than 256");
        m_LightmapIndex = kNoLightmap;
        return;
    }
    m_LightmapIndex = static_cast<uint8_t>(index);
}

void BaseRenderer::UpdateCustomPropertiesHash()
{
    // The value array counts floats, while the hash takes bytes.
    m_CustomPropertiesHash =
        m_CustomProperties == nullptr
            ? 0
            : MurmurHash2A(m_CustomProperties->GetValues().data(),
                           m_CustomProperties->GetValues().size() * sizeof(float), kCustomPropertiesHashSeed);
}

void BaseRenderer::ApplyCustomProperties(ShaderKit::PropertySheet& materialProperties,
                                         std::span<const int32_t> usedPropertyNames) const
{
    if (m_CustomProperties == nullptr || m_CustomProperties->IsEmpty() || usedPropertyNames.empty())
        return;
    const MaterialPropertyBlock::Values& values = m_CustomProperties->GetValues();
    for (const PropertyBlockRecord& record : m_CustomProperties->GetRecords())
    {
        if (std::find(usedPropertyNames.begin(), usedPropertyNames.end(), record.nameID) ==
            usedPropertyNames.end())
            continue;
        const uint32_t words = ValueWordCount(record);
        // The sum is made in 64 bits so it cannot wrap for large offsets: offset 4 with 16 words
        // needs 20 values. Negative offsets are tested first, because -1 cast to unsigned plus 1
        // word would wrap to 0 and pass.
        if (words == 0 || record.offset < 0 || static_cast<uint64_t>(record.offset) + words > values.size())
            continue;
        FastPropertyName name;
        name.index = record.nameID;
        const float* value = values.data() + record.offset;
        // Zero was skipped above, so the last case is the 16 words of a matrix.
        if (words == 4)
            materialProperties.SetVector(name, Vector4f(value));
        else if (words == 1)
            materialProperties.SetFloat(name, *value);
        else
            materialProperties.SetValueArray(name, 16, value);
    }
}
