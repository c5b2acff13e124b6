#include "Runtime/Graphics/Scene/BaseRenderer.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"

namespace
{
constexpr uint32_t kCustomPropertiesHashSeed = 0x9747B28C;

// The words an entry's value takes; 0 for a shape that is not applied.
uint32_t ValueWordCount(const CustomPropertyBlock::Entry& entry)
{
    if (entry.type == CustomPropertyBlock::kFloatOrVector && (entry.columns == 1 || entry.columns == 4))
        return entry.columns;
    if (entry.type == CustomPropertyBlock::kMatrix && entry.columns == 4)
        return 16;
    return 0;
}
} // namespace

const AABB& BaseRenderer::GetWorldAABB()
{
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
    m_CustomPropertiesHash =
        m_CustomProperties == nullptr
            ? 0
            : MurmurHash2A(m_CustomProperties->values.data(),
                           m_CustomProperties->values.size() * sizeof(float), kCustomPropertiesHashSeed);
}

void BaseRenderer::ApplyCustomProperties(ShaderKit::PropertySheet& materialProperties,
                                         std::span<const int32_t> usedPropertyNames) const
{
    if (m_CustomProperties == nullptr || m_CustomProperties->entries.empty() || usedPropertyNames.empty())
        return;
    const dynamic_array<float>& values = m_CustomProperties->values;
    for (const CustomPropertyBlock::Entry& entry : m_CustomProperties->entries)
    {
        if (std::find(usedPropertyNames.begin(), usedPropertyNames.end(), entry.nameID) ==
            usedPropertyNames.end())
            continue;
        const uint32_t words = ValueWordCount(entry);
        // A block put together from script data must not make the read run past its values.
        if (words == 0 || static_cast<uint64_t>(entry.offset) + words > values.size())
            continue;
        FastPropertyName name;
        name.index = entry.nameID;
        const float* value = values.data() + entry.offset;
        if (words == 4)
            materialProperties.SetVector(name, Vector4f(value));
        else if (words == 1)
            materialProperties.SetFloat(name, *value);
        else
            materialProperties.SetValueArray(name, 16, value);
    }
}
