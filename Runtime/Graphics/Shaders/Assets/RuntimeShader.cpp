/*
 * Owns a shader's sub-shaders and works out which one is active and which one each render path
 * uses. Those choices are stored as positions in the sub-shader list and computed only by
 * ReadShaderTags, so it has to run after sub-shaders are added or removed and before the choices
 * are used. The constructor and destructor keep each live shader in a process-wide linked list,
 * through which a change of the global maximum LOD reaches the shaders that follow it.
 */
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"

#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"

namespace ShaderKit
{
namespace
{
// Main thread.
int32_t g_GlobalMaximumLOD = std::numeric_limits<int32_t>::max();
RuntimeShader* g_FirstLiveShader = nullptr;

// The render paths after the lightmapped vertex-lit one never take a sub-shader that comes
// after one an earlier path chose.
constexpr int kUnfilteredSlot = 1;
} // namespace

RuntimeShader::RuntimeShader() : m_DefaultProperties(VEXEL_NEW(PropertySheet, kMemShader))
{
    // Insertion at the head needs no walk of the list. The render-path slots stay at -1 until
    // ReadShaderTags first runs.
    m_NextLive = g_FirstLiveShader;
    if (m_NextLive != nullptr)
        m_NextLive->m_PreviousLive = this;
    g_FirstLiveShader = this;
}

RuntimeShader::~RuntimeShader()
{
    // A shader without a previous link is the head, so the head itself must move on or it would
    // point at a destroyed shader.
    if (m_PreviousLive != nullptr)
        m_PreviousLive->m_NextLive = m_NextLive;
    else
        g_FirstLiveShader = m_NextLive;
    if (m_NextLive != nullptr)
        m_NextLive->m_PreviousLive = m_PreviousLive;
    m_DefaultProperties->ReleaseWithLabel(kMemShader);
    for (SubShader* subShader : m_SubShaders)
        VEXEL_DELETE(subShader, kMemShader);
}

void RuntimeShader::SetMaximumLOD(int32_t lod)
{
    if (lod == m_MaximumLOD)
        return;
    m_MaximumLOD = lod;
    ReadShaderTags(*this);
}

ShaderTagID RuntimeShader::GetTag(ShaderTagID name, bool activeOnly) const
{
    if (activeOnly)
        return m_SubShaders.empty() ? -1 : m_SubShaders[m_ActiveSubShader]->GetTag(name);
    for (const SubShader* subShader : m_SubShaders)
    {
        const ShaderTagID value = subShader->GetTag(name);
        if (value != -1)
            return value;
    }
    return -1;
}

int32_t RuntimeShader::GetSubShaderRenderQueue(int32_t index) const
{
    const int32_t queue = m_SubShaders[index]->GetQueueFromTags();
    return queue != -1 ? queue : m_RenderQueue;
}

const core::string* RuntimeShader::FindDependencyShaderName(core::string_view name) const
{
    for (const auto& [dependency, shaderName] : m_Dependencies)
    {
        if (dependency == name)
            return &shaderName;
    }
    return nullptr;
}

void RuntimeShader::RemoveSubShader(int32_t index)
{
    VEXEL_DELETE(m_SubShaders[index], kMemShader);
    // Later sub-shaders move down by one: after index 1 is removed, the former index 2 is found at
    // 1.
    m_SubShaders.erase(m_SubShaders.begin() + index);
}

void RuntimeShader::AddDependency(core::string_view dependency, core::string_view shaderName)
{
    m_Dependencies.emplace_back(core::string(dependency), core::string(shaderName));
}

PropertySheet* RuntimeShader::CreateDefaultPropertySheet() const
{
    return VEXEL_NEW(PropertySheet, kMemShader, *m_DefaultProperties);
}

void RuntimeShader::CreateStateObjectsForKey(uint32_t key, const PropertySheet& sheet)
{
    for (SubShader* subShader : m_SubShaders)
    {
        for (int32_t i = 0; i < subShader->GetUsablePassCount(); ++i)
            subShader->GetPass(i)->GetState().GetStateObjects(key, sheet);
    }
}

void RuntimeShader::ReleaseDeviceResources()
{
    for (SubShader* subShader : m_SubShaders)
        subShader->ReleaseDeviceResources();
}

void ReadShaderTags(RuntimeShader& shader)
{
    static const ShaderTagID queueTag = GetShaderTagID("QUEUE");
    static const ShaderTagID ignoreProjectorTag = GetShaderTagID("IGNOREPROJECTOR");
    static const ShaderTagID trueValue = GetShaderTagID("true");

    for (SubShader* subShader : shader.m_SubShaders)
        subShader->ReadTags();
    // A shader's own limit replaces the global one even when it is higher: with 600 here and 300
    // globally, a sub-shader of LOD 500 still qualifies.
    const int32_t maximumLOD = shader.m_MaximumLOD != -1 ? shader.m_MaximumLOD : g_GlobalMaximumLOD;

    shader.m_ActiveSubShader = -1;
    for (int32_t slot = 0; slot < kRenderPathSlotCount; ++slot)
    {
        int32_t& chosen = shader.m_RenderPathSlots[slot];
        chosen = -1;
        for (int32_t i = 0; i < shader.GetSubShaderCount(); ++i)
        {
            const SubShader& subShader = *shader.m_SubShaders[i];
            if (subShader.GetLOD() > maximumLOD)
                continue;
            // The first sub-shader within the limit becomes active whether or not it supports this
            // slot's light mode, so this stands before the mask test.
            if (shader.m_ActiveSubShader == -1)
                shader.m_ActiveSubShader = i;
            if ((subShader.GetLightModeSupport() & (1u << slot)) != 0)
            {
                chosen = i;
                break;
            }
        }
        if (slot == kUnfilteredSlot || chosen == -1)
            continue;
        // A slot gives up its choice when an earlier slot settled on a lower index. If slot 0
        // chose sub-shader 0 and slot 2 finds sub-shader 1, slot 2 goes back to -1; slot 1 in the
        // same position would keep its 1.
        for (int32_t earlier = 0; earlier < slot; ++earlier)
        {
            const int32_t other = shader.m_RenderPathSlots[earlier];
            if (other != -1 && other < chosen)
            {
                chosen = -1;
                break;
            }
        }
    }
    // With no sub-shader within the limit, the first one serves. An empty list also ends up with
    // 0, so the emptiness test below must come before the index is used.
    if (shader.m_ActiveSubShader == -1)
        shader.m_ActiveSubShader = 0;

    // Reset before the early return and the tag lookup, so that a queue or flag from a previous
    // read does not outlive its tag.
    shader.m_RenderQueue = kDefaultRenderQueue;
    shader.m_IgnoreProjector = false;
    if (shader.m_SubShaders.empty())
        return;
    const SubShader& active = *shader.m_SubShaders[shader.m_ActiveSubShader];
    const ShaderTagID queue = active.GetTag(queueTag);
    if (queue != -1)
    {
        const core::string text = GetShaderTagName(queue);
        if (!ParseQueueTag(text, shader.m_RenderQueue))
            ErrorString(core::string("Undefined Queue: '") + text + "'");
    }
    shader.m_IgnoreProjector = active.GetTag(ignoreProjectorTag) == trueValue;
}

void SetGlobalMaximumLOD(int32_t lod)
{
    if (lod == g_GlobalMaximumLOD)
        return;
    g_GlobalMaximumLOD = lod;
    for (RuntimeShader* shader = g_FirstLiveShader; shader != nullptr; shader = shader->m_NextLive)
    {
        if (shader->GetMaximumLOD() == -1)
            ReadShaderTags(*shader);
    }
}

int32_t GetGlobalMaximumLOD()
{
    return g_GlobalMaximumLOD;
}
} // namespace ShaderKit
