/*
 * Keeps a reference-counted list of passes and derives from tags the light-mode flags, shadow pass
 * indices and queue. ReadTags works on the passes as they stand when it runs, so later changes to
 * the list do not show in its results until it runs again. Validate drops passes that fail, and
 * decides whether the sub-shader survives. The list's size and the usable count are separate:
 * Validate lowers the second also for shadow passes that stay listed. Copies share the pass
 * objects, each copy with its own references.
 */
#include "Runtime/Graphics/Shaders/Assets/SubShader.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace ShaderKit
{
namespace
{
struct QueueName
{
    const char* name;
    int32_t base;
};
// Names are upper case to match the upper-cased tag text. None is a prefix of another, so their
// order does not matter.
constexpr QueueName kQueueNames[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000},
};

struct TagNames
{
    ShaderTagID queue = GetShaderTagID("QUEUE");
    ShaderTagID lightMode = GetShaderTagID("LIGHTMODE");
    ShaderTagID shadowSupport = GetShaderTagID("SHADOWSUPPORT");
    ShaderTagID forceNoShadowCasting = GetShaderTagID("ForceNoShadowCasting");
    ShaderTagID trueValue = GetShaderTagID("true");
    ShaderTagID shadowCaster = GetShaderTagID("SHADOWCASTER");
    ShaderTagID shadowCollector = GetShaderTagID("SHADOWCOLLECTOR");
    ShaderTagID vertexLMRGBM = GetShaderTagID("VertexLMRGBM");
};

// The ids are looked up on the first call, not during static initialisation, and reused
// afterwards.
const TagNames& Tags()
{
    static const TagNames names;
    return names;
}

} // namespace

// Matches a name as a prefix, then reads what follows as a number: "Geometry+1" becomes
// "GEOMETRY+1", leaves "+1" and gives 2000 + 1 = 2001; "Overlay-10" gives 3990.
bool ParseQueueTag(core::string_view text, int32_t& queue)
{
    const core::string upper = ToUpperASCIICopy(text);
    for (const QueueName& name : kQueueNames)
    {
        const core::string_view prefix = name.name;
        if (upper.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (upper.size() == prefix.size())
        {
            queue = name.base;
            return true;
        }
        // Points into `upper`, which therefore has to outlive the number parsing.
        const char* rest = upper.c_str() + prefix.size();
        char* end = nullptr;
        const long long offset = std::strtoll(rest, &end, 10);
        // No number after the name, as in "GeometryX": no other name can match either, so the call
        // ends in false.
        if (end == rest)
            continue;
        // Added in 64 bits and clamped before narrowing: "Geometry+3000000000" sums to 3000002000
        // and gives 2147483647 instead of wrapping negative.
        queue = static_cast<int32_t>(std::clamp<long long>(
            name.base + offset, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        return true;
    }
    return false;
}

SubShader::~SubShader()
{
    for (Pass* pass : m_Passes)
        pass->Release();
}

SubShader* SubShader::CreateCopy() const
{
    SubShader* copy = VEXEL_NEW(SubShader, kMemShader);
    for (Pass* pass : m_Passes)
    {
        // The destructor of each sub-shader releases its passes, so the copy needs a reference of
        // its own.
        pass->Retain();
        copy->m_Passes.push_back(pass);
    }
    // Starts from the full list, not from the source's usable count, because Validate only ever
    // lowers this number.
    copy->m_UsablePassCount = GetPassCount();
    copy->m_Tags = m_Tags;
    copy->m_ChannelMask = m_ChannelMask;
    copy->m_LOD = m_LOD;
    copy->m_CastsShadows = m_CastsShadows;
    copy->m_ShadowCasterPass = m_ShadowCasterPass;
    copy->m_ShadowCollectorPass = m_ShadowCollectorPass;
    return copy;
}

void SubShader::AddPass(Pass* pass)
{
    m_Passes.push_back(pass);
    ++m_UsablePassCount;
}

// Existing passes move up by one, so an index taken before the call names a different pass after
// it.
void SubShader::InsertPassAtFront(Pass* pass)
{
    pass->Retain();
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_UsablePassCount;
}

// `index` must be valid. Later passes move down by one, which is why Validate does not advance
// after calling this.
void SubShader::RemovePass(int32_t index)
{
    m_Passes[index]->Release();
    m_Passes.erase(m_Passes.begin() + index);
    --m_UsablePassCount;
}

ShaderTagID SubShader::GetTag(ShaderTagID name) const
{
    const auto found = m_Tags.find(name);
    return found != m_Tags.end() ? found->second : -1;
}

// The flags gathered in the loop are cleared first because the passes only add bits to them.
void SubShader::ReadTags()
{
    const TagNames& tags = Tags();
    m_LightModeSupport = 0;
    m_ForwardAddWantsShadows = false;
    bool hasAlwaysPass = false;
    for (Pass* pass : m_Passes)
    {
        switch (ReadPassTags(*pass))
        {
        case kLightModeVertex:
            m_LightModeSupport |= kSupportsVertex;
            break;
        case kLightModeVertexLM:
        case kLightModeVertexLMRGBM:
            m_LightModeSupport |= kSupportsVertexLightmap;
            break;
        case kLightModePrepassBase:
        case kLightModePrepassFinal:
            m_LightModeSupport |= kSupportsPrepass;
            break;
        case kLightModeForwardBase:
            m_LightModeSupport |= kSupportsForward;
            break;
        case kLightModeAlways:
            hasAlwaysPass = true;
            break;
        case kLightModeForwardAdd:
        {
            m_HasForwardAdd = true;
            // The tag's presence is enough, whatever its value; failing that, one program with
            // shadow keywords in the pass also counts.
            bool shadows = pass->GetTag(tags.shadowSupport) != -1;
            for (int kind = 0; kind < kProgramKindCount; ++kind)
            {
                const Program* program = pass->GetState().GetProgram(kind);
                shadows |= program != nullptr && program->UsesShadowKeywords();
            }
            m_ForwardAddWantsShadows |= shadows;
            break;
        }
        default:
            break;
        }
    }
    // An "always" pass counts only when no other pass set a flag: alone it yields 1 | 4 = 5, but
    // beside a prepass pass the result stays 8.
    if (m_LightModeSupport == 0 && hasAlwaysPass)
        m_LightModeSupport = kSupportsVertex | kSupportsForward;
    m_ShadowCasterPass = FindPassByLightMode(kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassByLightMode(kLightModeShadowCollector);
    if (GetTag(tags.forceNoShadowCasting) == tags.trueValue)
        m_CastsShadows = false;
    // ParseQueueTag leaves its output alone on failure, so an unknown queue name ends as -1, just
    // like a missing tag.
    m_QueueFromTags = -1;
    const ShaderTagID queue = GetTag(tags.queue);
    if (queue != -1)
    {
        const core::string text = GetShaderTagName(queue);
        if (!ParseQueueTag(text, m_QueueFromTags))
            ErrorString(core::string("Undefined Queue: '") + text + "'");
    }
}

int32_t SubShader::FindPassByLightMode(int32_t lightMode) const
{
    const ShaderTagID value = GetShaderTagID(GetLightModeName(lightMode));
    for (int32_t i = 0; i < m_UsablePassCount; ++i)
    {
        if (m_Passes[i]->GetTag(Tags().lightMode) == value)
            return i;
    }
    return -1;
}

// Appends matches without clearing `found` or retaining them, and searches the whole list, not
// just the usable passes.
void SubShader::FindPassesByName(core::string_view name, dynamic_array<Pass*>& found) const
{
    for (Pass* pass : m_Passes)
    {
        if (pass->GetName() == name)
            found.push_back(pass);
    }
}

// Returns true when nothing had to go, or when what is left is only shadow passes; the second case
// also asks for a default pass. `i` advances only when the current pass stays in the list.
bool SubShader::Validate(const PropertySheet& defaults)
{
    const TagNames& tags = Tags();
    const bool fixedFunction = GetGraphicsCaps().hasFixedFunction;
    bool removed = false;
    for (int32_t i = 0; i < GetPassCount();)
    {
        Pass& pass = *m_Passes[i];
        if (ValidatePass(pass, defaults))
        {
            ++i;
            continue;
        }
        // A failing shadow pass stays in the list and leaves `removed` unset, so by itself it does
        // not fail the sub-shader.
        if (pass.IsShadowPass(tags.lightMode, tags.shadowCaster, tags.shadowCollector))
        {
            --m_UsablePassCount;
            ++i;
            continue;
        }
        if (fixedFunction)
        {
            // With fixed function, one failing pass rejects the whole sub-shader, unless it is the
            // VertexLMRGBM variant, which is dropped without setting `removed`.
            if (pass.GetTag(tags.lightMode) != tags.vertexLMRGBM)
                return false;
            RemovePass(i);
            continue;
        }
        // Logged before the removal, since releasing the reference may end the pass whose name is
        // printed.
        LogUnsupportedShader("Unsupported: '%s' - Pass '%s' removed.\n", pass.GetName().c_str());
        RemovePass(i);
        removed = true;
    }
    if (!removed)
        return true;
    // Has to come before the shadow check, because all_of is true for an empty list.
    if (m_Passes.empty())
    {
        LogUnsupportedShader("Unsupported: '%s' - All passes removed\n");
        return false;
    }
    const bool onlyShadowPasses =
        std::all_of(m_Passes.begin(), m_Passes.end(),
                    [&](const Pass* pass)
                    { return pass->IsShadowPass(tags.lightMode, tags.shadowCaster, tags.shadowCollector); });
    if (onlyShadowPasses)
    {
        m_NeedsDefaultPass = true;
        return true;
    }
    LogUnsupportedShader("Unsupported: '%s' - Has unsupported passes\n");
    return false;
}

void SubShader::ComputeChannels(const PropertySheet& sheet)
{
    // Rebuilt from zero, so channels needed only by a pass that has since been removed drop out.
    m_ChannelMask = 0;
    for (Pass* pass : m_Passes)
        m_ChannelMask |= pass->GetChannels(sheet);
}

// Passes are shared with copies made by CreateCopy, so their resources go for those copies too.
void SubShader::ReleaseDeviceResources()
{
    for (Pass* pass : m_Passes)
        pass->ReleaseDeviceResources();
}
} // namespace ShaderKit
