/*
 * Turns shader text into a runtime form and keeps track of who owns that form. A shader either
 * owns its form or borrows the shared error form in g_ErrorForm, and DestroyParsedForm tells the
 * two apart by comparing pointers. Parse drops the old form, builds a new one and falls back to
 * the error form; CacheShadowPasses has to follow, because the cached passes belong to the form.
 * The static functions apply these steps to the loaded shaders after program failures, around a
 * device reset and at clean-up.
 */
#include "Runtime/Graphics/Shaders/Assets/Shader.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/Internal/MaterialRefresh.h"
#include "Runtime/Graphics/Shaders/Assets/ProgramFailures.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderBuilder.h"
#include "Runtime/Graphics/Shaders/CurrentShaderName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/ParseErrors.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// Main thread.
Shader* g_ErrorShader = nullptr;
// Starts as the error shader's own form and is then borrowed by other shaders. DestroyParsedForm
// skips it; DestroyErrorShaderForm is what deletes it.
ShaderKit::RuntimeShader* g_ErrorForm = nullptr;
void ClearMaterialPassData()
{
    ClearLoadedMaterialsPassData();
}

// Changes the shared form and the published error pass together. A null form, or one without
// sub-shaders or passes, publishes a null pass, so no pointer into a form about to be deleted
// remains there.
void SetErrorForm(ShaderKit::RuntimeShader* form)
{
    g_ErrorForm = form;
    const ShaderKit::Pass* pass = nullptr;
    if (form != nullptr && form->GetSubShaderCount() > 0)
    {
        const ShaderKit::SubShader& subShader = form->GetSubShader(form->GetActiveSubShaderIndex());
        if (subShader.GetPassCount() > 0)
            pass = subShader.GetPass(0);
    }
    ShaderKit::SetErrorShaderPass(pass);
}

void CollectLoadedShaders(dynamic_array<Shader*>& shaders)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::Shader, &objects, true);
    shaders.clear();
    for (Object* object : objects)
        shaders.push_back(static_cast<Shader*>(object));
}
} // namespace

Shader::Shader(MemoryLabel label) : TextAsset(label), m_Dependencies(label)
{
    // The shader system's globals exist before the first shader (made unless made).
    if (g_ErrorForm == nullptr)
        ShaderKit::CreateGlobalPropertySheet();
    // A new shader borrows the error form, or holds null while there is none;
    // PostLoadOnLoadingThread recognises an unparsed shader by this.
    m_ParsedForm = g_ErrorForm;
    CacheShadowPasses();
}

Shader::~Shader()
{
    s_DestroyedCount.fetch_add(1, std::memory_order_relaxed);
    DestroyParsedForm();
    // Only the pointer to the shader is dropped, so GetDefault looks it up again; the shared form
    // stays alive for its borrowers.
    if (g_ErrorShader == this)
        g_ErrorShader = nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(Shader)

template <class TransferFunction> void Shader::Transfer(TransferFunction& transfer)
{
    TextAsset::Transfer(transfer);
    TRANSFER(m_Dependencies);
    if constexpr (TransferFunction::IsWriting())
    {
        // A local stands in for the member, so writing stores true while the shader in memory
        // keeps its own flag. Once read back, its look-ups search the stored dependencies instead
        // of the script mapper.
        bool baked = true;
        transfer.Transfer(baked, "m_ShaderIsBaked");
    }
    else
    {
        TRANSFER(m_ShaderIsBaked);
    }
    transfer.Align();
}

// Leaves the form null instead of falling back to the error form; callers that want the fallback
// assign it afterwards. The shadow passes are cleared too, as they point into the form.
void Shader::DestroyParsedForm()
{
    if (m_ParsedForm != nullptr && m_ParsedForm != g_ErrorForm)
        VEXEL_DELETE(m_ParsedForm, kMemShader);
    m_ParsedForm = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
}

void Shader::PostLoad(int32_t mode)
{
    TextAsset::PostLoad(mode);
    Parse(GetScript().data(), GetScript().size());
    CacheShadowPasses();
}

void Shader::PostLoadOnLoadingThread()
{
    // Equality means the shader has no form of its own, and also holds when both are null, before
    // an error form exists. Parsing is left to EnsureShaderParsed; a shader with its own form is
    // untouched.
    if (m_ParsedForm == g_ErrorForm)
    {
        m_ParsedForm = nullptr;
        m_ShadowCasterPass = nullptr;
        m_ShadowCollectorPass = nullptr;
        m_ParsePending = true;
    }
}

bool Shader::SetScript(const core::string& text)
{
    AssignScript(text);
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    Parse(GetScript().data(), GetScript().size());
    CacheShadowPasses();
    return IsSupported();
}

void Shader::Parse(const char* text, size_t length)
{
    // Has to be cleared, or the next look-up would parse the shader again.
    m_ParsePending = false;
    // The build may look this shader up (a cycle of fallbacks, a use-pass of itself): the
    // old form is gone before it starts, and the shader reads as not found meanwhile.
    DestroyParsedForm();
    m_BeingBuilt = true;
    ParseErrors errors;
    ShaderKit::ParserShaderPtr parsed;
    GfxDevice* device = GetGfxDevice();
    // Without a device the text is still parsed, for the null renderer.
    const int32_t renderer = device != nullptr ? device->GetRenderer() : kGfxRendererNull;
    ShaderKit::RuntimeShader* form =
        ShaderKit::ParseShader(text, length, m_Dependencies, m_ShaderIsBaked, parsed, errors, renderer, this);
    parsed.reset();
    m_BeingBuilt = false;
    m_ParsedForm = form;
    // Taken even when the build failed, so the warnings below can name the shader. Look-ups during
    // the build must have restored the global by now.
    m_Name = gCurrentShaderName;

    // Without fixed-function hardware, a sub-shader that needs a default pass borrows the error
    // form's first pass. Both forms need a sub-shader, since the active index is used to fetch
    // one. While the error shader itself is first parsed there is no error form, so this is
    // skipped.
    if (!GetGraphicsCaps().hasFixedFunction && form != nullptr && g_ErrorForm != nullptr &&
        form->GetSubShaderCount() > 0 && g_ErrorForm->GetSubShaderCount() > 0)
    {
        ShaderKit::SubShader& subShader = form->GetSubShader(form->GetActiveSubShaderIndex());
        const ShaderKit::SubShader& errorSubShader =
            g_ErrorForm->GetSubShader(g_ErrorForm->GetActiveSubShaderIndex());
        if (subShader.NeedsDefaultPass() && errorSubShader.GetPassCount() > 0)
        {
            LogPrintf("WARNING: Shader ");
            LogPrintf("Unsupported: '%s' - Inserting default pass.\n", m_Name.c_str());
            subShader.InsertPassAtFront(errorSubShader.GetPass(0));
        }
    }
    if (form == nullptr)
    {
        LogPrintf("WARNING: Shader ");
        LogPrintf("Unsupported: '%s' - Setting to default shader.\n", m_Name.c_str());
        // Null when no error form exists yet, so users of the form still have to check for null.
        m_ParsedForm = g_ErrorForm;
    }
}

void Shader::CacheShadowPasses()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    if (m_ParsedForm == nullptr)
        return;
    // Tags are read before the two searches, which go by light mode.
    ShaderKit::ReadShaderTags(*m_ParsedForm);
    m_ShadowCasterPass = FindPassByLightMode(ShaderKit::kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassByLightMode(ShaderKit::kLightModeShadowCollector);
}

// The pass belongs to the parsed form, so the pointer is good only until the form is destroyed or
// replaced.
ShaderKit::Pass* Shader::FindPassByLightMode(int32_t lightMode) const
{
    if (m_ParsedForm == nullptr)
        return nullptr;
    for (int32_t i = 0; i < m_ParsedForm->GetSubShaderCount(); ++i)
    {
        const ShaderKit::SubShader& subShader = m_ParsedForm->GetSubShader(i);
        const int32_t index = subShader.FindPassByLightMode(lightMode);
        if (index >= 0)
            return subShader.GetPass(index);
    }
    return nullptr;
}

bool Shader::IsSupported() const
{
    // A failed parse leaves exactly g_ErrorForm here, null included, so it yields false with or
    // without a loaded error shader.
    return m_ParsedForm != g_ErrorForm;
}

ShaderKit::PropertySheet* Shader::MakeProperties() const
{
    return m_ParsedForm != nullptr ? m_ParsedForm->CreateDefaultPropertySheet() : nullptr;
}

const VertexChannelMap* Shader::SetPass(int32_t subShader, int32_t pass, uint32_t key,
                                        const ShaderKit::PropertySheet& sheet)
{
    // Indices are checked here, so an out-of-range sub-shader or pass yields null and no state is
    // applied.
    if (m_ParsedForm == nullptr || subShader < 0 || subShader >= m_ParsedForm->GetSubShaderCount())
        return nullptr;
    ShaderKit::SubShader& chosen = m_ParsedForm->GetSubShader(subShader);
    if (pass < 0 || pass >= chosen.GetPassCount())
        return nullptr;
    return chosen.GetPass(pass)->ApplyPass(key, sheet, m_ParsedForm);
}

int32_t Shader::GetActiveSubShaderIndex() const
{
    // Without a form the answer is 0, which is not a usable index then: SetPass still returns null
    // for it.
    return m_ParsedForm != nullptr ? m_ParsedForm->GetActiveSubShaderIndex() : 0;
}

int32_t Shader::FindSubShaderWithTag(int32_t tagName, int32_t value) const
{
    if (m_ParsedForm == nullptr)
        return -1;
    for (int32_t i = 0; i < m_ParsedForm->GetSubShaderCount(); ++i)
    {
        if (m_ParsedForm->GetSubShader(i).GetTag(tagName) == value)
            return i;
    }
    return -1;
}

Shader* Shader::FindDependency(const char* dependencyName)
{
    if (m_ParsedForm == nullptr)
        return nullptr;
    const core::string* shaderName = m_ParsedForm->FindDependencyShaderName(dependencyName);
    if (shaderName == nullptr || shaderName->empty())
        return nullptr;
    // Unless the shader is baked, a shader found here is added to m_Dependencies, so asking can
    // lengthen the list.
    return ShaderKit::FindNamedShader(*shaderName, m_Dependencies, m_ShaderIsBaked);
}

void Shader::SetMaximumLOD(int32_t lod)
{
    if (m_ParsedForm != nullptr)
        m_ParsedForm->SetMaximumLOD(lod);
}

int32_t Shader::GetMaximumLOD() const
{
    return m_ParsedForm != nullptr ? m_ParsedForm->GetMaximumLOD() : -1;
}

void Shader::ReleaseDeviceResources()
{
    // The shared form is left out, so releasing one failed shader does not take resources from the
    // others that draw with it.
    if (m_ParsedForm != nullptr && m_ParsedForm != g_ErrorForm)
        m_ParsedForm->ReleaseDeviceResources();
}

Shader* Shader::GetDefault()
{
    if (g_ErrorShader != nullptr)
        return g_ErrorShader;
    Object* found = GetBuiltinResourceTable().GetResource(ClassID::Shader, "Internal-ErrorShader.shader");
    if (found == nullptr)
        return nullptr;
    g_ErrorShader = static_cast<Shader*>(found);
    // The error shader may itself have been left pending by the loading thread, and its form is
    // needed right below.
    if (g_ErrorShader->m_ParsePending)
    {
        g_ErrorShader->Parse(g_ErrorShader->GetScript().data(), g_ErrorShader->GetScript().size());
        g_ErrorShader->CacheShadowPasses();
    }
    // From here on the form is shared. An error form that already exists is kept, because other
    // shaders may hold its pointer.
    if (g_ErrorShader->m_ParsedForm != nullptr && g_ErrorForm == nullptr)
        SetErrorForm(g_ErrorShader->m_ParsedForm);
    return g_ErrorShader;
}

ShaderKit::RuntimeShader* Shader::GetErrorForm()
{
    return g_ErrorForm;
}

void Shader::ReplaceFailedShadersWithErrorShader()
{
    const dynamic_array<const ShaderKit::RuntimeShader*>& failures = ShaderKit::GetProgramFailures();
    if (failures.empty())
        return;
    dynamic_array<Shader*> shaders(kMemTempAlloc);
    CollectLoadedShaders(shaders);
    for (Shader* shader : shaders)
    {
        if (shader->m_ParsedForm == nullptr || shader->m_ParsedForm == g_ErrorForm)
            continue;
        for (const ShaderKit::RuntimeShader* failed : failures)
        {
            // Failures are matched by address, so a form on the list that no loaded shader holds
            // changes nothing.
            if (failed == shader->m_ParsedForm)
            {
                shader->DestroyParsedForm();
                shader->m_ParsedForm = g_ErrorForm;
                break;
            }
        }
    }
    // Cleared after the loop, since the list now points to forms that were just deleted.
    ShaderKit::ClearProgramFailures();
    ClearMaterialPassData();
}

void Shader::UnloadAllShaders(dynamic_array<Shader*>& shaders)
{
    CollectLoadedShaders(shaders);
    for (Shader* shader : shaders)
    {
        // Shaders on the error form are not marked pending, yet they stay in the list, so
        // ReloadShaders gives their text another try.
        if (shader->m_ParsedForm != g_ErrorForm)
        {
            shader->DestroyParsedForm();
            shader->m_ParsePending = true;
        }
    }
    ClearMaterialPassData();
}

void Shader::ReloadShaders(const dynamic_array<Shader*>& shaders)
{
    for (Shader* shader : shaders)
    {
        // Parsing the error shader again would give it a new form while g_ErrorForm and its
        // borrowers kept the old one.
        if (shader == g_ErrorShader)
            continue;
        shader->Parse(shader->GetScript().data(), shader->GetScript().size());
        shader->CacheShadowPasses();
    }
    UpdateLoadedMaterialsStateHashes();
}

void Shader::ReloadAllShaders()
{
    dynamic_array<Shader*> shaders(kMemTempAlloc);
    UnloadAllShaders(shaders);
    ReloadShaders(shaders);
}

void Shader::UnloadAllParsedShaders() {}

void Shader::DestroyErrorShaderForm()
{
    if (g_ErrorForm == nullptr)
        return;
    // Kept locally because SetErrorForm clears the global. Each loaded shader holding this form,
    // the error shader included, is set to null before the delete; otherwise its destructor would
    // take the dangling pointer for a form of its own and delete it again.
    ShaderKit::RuntimeShader* form = g_ErrorForm;
    SetErrorForm(nullptr);
    dynamic_array<Shader*> shaders(kMemTempAlloc);
    CollectLoadedShaders(shaders);
    for (Shader* shader : shaders)
    {
        if (shader->m_ParsedForm == form)
        {
            shader->m_ParsedForm = nullptr;
            shader->m_ShadowCasterPass = nullptr;
            shader->m_ShadowCollectorPass = nullptr;
        }
    }
    VEXEL_DELETE(form, kMemShader);
    ShaderKit::ClearProgramFailures();
}
