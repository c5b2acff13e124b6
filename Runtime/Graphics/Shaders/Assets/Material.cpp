/*
 * Keeps a material's values twice: in the saved properties, which are serialized, and in a live
 * property sheet, made by the shader and overlaid with the saved values. Float, color and texture
 * setters update an existing saved entry first, then the sheet, then the state keys that depend on
 * the changed name. Applying a pass adds the material's keywords to the global set for the length
 * of the call and hands the sheet to the shader or its pass. The sheet is built on demand and
 * stays null while there is no parsed form to build it from.
 */
#include "Runtime/Graphics/Shaders/Assets/Material.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Shaders/Assets/Internal/MaterialRefresh.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderState.h"
#include "Runtime/Graphics/Shaders/Assets/SubShader.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
constexpr uint32_t kHiddenAndUnsaved = 13;
// The render-path slot of the pre-pass passes (bit 3 of the light-mode support flags).
constexpr int32_t kPrePassSlot = 3;

// Main thread.
PPtr<Material> g_DefaultDiffuseMaterial;
Material* g_InternalDefaultMaterial = nullptr;

// The class test guards the cast: the ID of an object of another class gives null, just like an
// unknown ID.
Material* ResolveMaterial(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Material)
               ? static_cast<Material*>(object)
               : nullptr;
}

// The objects are collected before the first action runs, so the actions work through a fixed
// list.
void ForEachLoadedMaterial(void (Material::*action)())
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::Material, &objects, false);
    for (Object* object : objects)
        (static_cast<Material*>(object)->*action)();
}

// The preparation of the state objects of a shader for the key of one material.
void PrepareStateObjects(Shader& shader, uint32_t key, const ShaderKit::PropertySheet& sheet)
{
    if (ShaderKit::RuntimeShader* form = shader.GetParsedForm())
        form->CreateStateObjectsForKey(key, sheet);
}

bool Contains(const dynamic_array<int32_t>& names, FastPropertyName name)
{
    return std::find(names.begin(), names.end(), name.index) != names.end();
}
} // namespace

// The two failures answer differently: an ID that is no material gives false, while a material
// without a shader or parsed form gives true.
bool MaterialLacksPrePassSubShader(int32_t instanceID)
{
    const Material* material = ResolveMaterial(instanceID);
    if (material == nullptr)
        return false;
    const Shader* shader = material->GetShader();
    const ShaderKit::RuntimeShader* form = shader != nullptr ? shader->GetParsedForm() : nullptr;
    return form == nullptr || form->GetRenderPathSlot(kPrePassSlot) < 0;
}

int32_t GetMaterialPassCount(int32_t instanceID)
{
    const Material* material = ResolveMaterial(instanceID);
    return material != nullptr ? material->GetPassCount() : 0;
}

// Uses the active sub-shader, or index 0 when there is no parsed form to ask for one.
void SetMaterialPass(int32_t instanceID, int32_t pass)
{
    if (Material* material = ResolveMaterial(instanceID))
        material->SetPass(pass, material->GetShader() != nullptr &&
                                        material->GetShader()->GetParsedForm() != nullptr
                                    ? material->GetShader()->GetActiveSubShaderIndex()
                                    : 0);
}

void ClearLoadedMaterialsPassData()
{
    ForEachLoadedMaterial(&Material::ClearCachedPassData);
}

void UpdateLoadedMaterialsStateHashes()
{
    ForEachLoadedMaterial(&Material::UpdateStateHashes);
}

Material::Material(MemoryLabel label) : NamedObject(label) {}

// Gives back counted references only: a sheet that someone else still holds outlives the material.
Material::~Material()
{
    ReleasePropertySheet();
    ClearCachedPassData();
}

IMPLEMENT_OBJECT_SERIALIZE(Material)

template <class TransferFunction> void Material::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(3);
    // These four are the whole stored state besides the base class's. The sheet, the keyword set
    // and the keys are derived from them, and PostLoad builds them again.
    TRANSFER(m_Shader);
    TRANSFER(m_ShaderKeywords);
    TRANSFER(m_CustomRenderQueue);
    TRANSFER(m_SavedProperties);
}

// A derived material's stored form starts with this one.
template void Material::Transfer(BinaryWriteTransfer& transfer);
template void Material::Transfer(BinaryReadTransfer& transfer);
template void Material::Transfer(PPtrRemapTransfer& transfer);
template void Material::Transfer(TypeTreeBuilder& transfer);

void Material::PostLoad(int32_t mode)
{
    NamedObject::PostLoad(mode);
    ReloadProperties();
}

void Material::Reset()
{
    NamedObject::Reset();
    m_CustomRenderQueue = -1;
    DiscardPropertySheet();
    m_SavedProperties.Clear();
    // Without a shader of its own or a default one there is nothing to build from, and the
    // material stays without a sheet until a later call asks for one.
    if (ResolveShader() != nullptr || Shader::GetDefault() != nullptr)
    {
        UpdateKeywordSet();
        BuildProperties();
    }
}

int32_t Material::GetExtraMemoryBytes() const
{
    return static_cast<int32_t>(sizeof(Material)) +
           (m_Properties != nullptr ? m_Properties->GetMemorySize() : 0);
}

// Reset comes before PostLoad because PostLoad builds the sheet from the saved properties, which
// Reset has to clear first.
Material* Material::CreateObject(int32_t mode, MemoryLabel label)
{
    Material* material =
        static_cast<Material*>(CreateObjectOfClass(ClassID::Material, 0, label, kCreateObjectDefault));
    if (material == nullptr)
        return nullptr;
    material->Reset();
    material->PostLoad(mode);
    return material;
}

Material* Material::CreateMaterial(Shader* shader, uint32_t hideFlags)
{
    Material* material = CreateObject(kCreatedFromCode, kMemShader);
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    if (shader != nullptr)
        material->SetName(shader->GetName());
    material->m_Shader = PPtr<Shader>(shader != nullptr ? shader->GetInstanceID() : 0);
    // CreateObject ran before the shader was assigned, so a sheet it built does not belong to
    // `shader` and is replaced here.
    material->BuildProperties();
    return material;
}

// Takes the name, shader and saved properties of `source`. Its keywords, its render queue and
// values that exist only in its sheet, such as matrices, are not carried over.
Material* Material::CreateMaterialCopy(const Material& source, uint32_t hideFlags)
{
    Material* material = CreateObject(kCreatedFromCode, kMemShader);
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    material->m_SavedProperties.MergeMissing(source.m_SavedProperties);
    material->BuildProperties();
    return material;
}

// Makes two objects with the same hide flags. The material refers to the shader by instance ID and
// its destructor does not destroy it, so the shader has to be disposed of separately.
Material* Material::CreateWithShaderText(const core::string& text, uint32_t hideFlags)
{
    Shader* shader =
        static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
    if (shader == nullptr)
        return nullptr;
    shader->Reset();
    shader->SetHideFlags(hideFlags);
    // The text has to be in place before PostLoad runs on the shader.
    shader->SetScript(text);
    shader->PostLoad(kCreatedFromCode);
    return CreateMaterial(shader, hideFlags);
}

// Copies nothing itself: the result is a new material that GetInstantiatedMaterial then fills from
// this one.
Material* Material::CreateInstanceCopy()
{
    return CreateObject(kCreatedFromCode, kMemShader);
}

// Gives a renderer a material of its own. The copy remembers the renderer's ID, so passing it in
// again returns it unchanged: for renderer 42 the first call copies and stores 42, and the second
// finds 42 and returns the same material. Without a renderer the ID is 0, which matches no owner,
// so each such call makes a new copy.
Material* Material::GetInstantiatedMaterial(Material* material, const Object* renderer, bool suppressWarning)
{
    if (material == nullptr)
        material = GetDefaultDiffuseMaterial();
    if (material == nullptr)
        return nullptr;
    const int32_t rendererID = renderer != nullptr ? renderer->GetInstanceID() : 0;
    if (material->m_OwnerInstanceID == rendererID && rendererID != 0)
        return material;
    if (!suppressWarning && !IsPlayerRunning())
        ErrorStringObject(
            "Instantiating material due to calling renderer.material during edit mode. This will "
            "leak materials into the scene. You most likely want to use renderer.sharedMaterial "
            "instead.",
            rendererID);
    Material* copy = material->CreateInstanceCopy();
    if (copy == nullptr)
        return nullptr;
    copy->SetName((core::string(material->GetName()) + " (Instance)").c_str());
    copy->m_Shader = material->m_Shader;
    copy->m_OwnerInstanceID = rendererID;
    // Copying the sheet keeps values that have no saved entry, such as matrices and buffers, which
    // a rebuild from the saved properties would lose.
    if (material->m_Properties != nullptr)
        copy->TakeSheetCopy(*material->m_Properties);
    copy->m_CustomRenderQueue = material->m_CustomRenderQueue;
    copy->m_SavedProperties = material->m_SavedProperties;
    copy->m_ShaderKeywords = material->m_ShaderKeywords;
    copy->m_KeywordSet = material->m_KeywordSet;
    // The keys can be copied instead of computed because the shader, sheet and keywords they
    // derive from were copied above.
    copy->m_ShadowCollectorHash = material->m_ShadowCollectorHash;
    copy->m_ShadowCasterHash = material->m_ShadowCasterHash;
    copy->m_StateHash = material->m_StateHash;
    return copy;
}

// The material is held by instance ID and resolved on each call, so after it has been destroyed
// the next call makes a new one.
Material* Material::GetDefaultDiffuseMaterial()
{
    if (Material* existing = ResolveMaterial(g_DefaultDiffuseMaterial.GetInstanceID()))
        return existing;
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapper())
        shader = mapper->FindShader("Diffuse");
    if (shader == nullptr)
        shader = Shader::GetDefault();
    Material* material = CreateMaterial(shader, kHiddenAndUnsaved);
    g_DefaultDiffuseMaterial = PPtr<Material>(material != nullptr ? material->GetInstanceID() : 0);
    return material;
}

// Created on the first request with no shader assigned, then returned by every later call.
Material* Material::GetInternalDefaultMaterial()
{
    if (g_InternalDefaultMaterial == nullptr)
        g_InternalDefaultMaterial = CreateMaterial(nullptr, kHiddenAndUnsaved);
    return g_InternalDefaultMaterial;
}

// Stores the answer together with the instance ID and the count of destroyed shaders it was found
// under. If either has changed since, the cached pointer may be stale. A failed look-up is
// recorded in the same way, as null.
Shader* Material::LookUpShader() const
{
    const int32_t instanceID = m_Shader.GetInstanceID();
    Object* object = InstanceIDToObject(instanceID);
    m_ResolvedShader = object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Shader)
                           ? static_cast<Shader*>(object)
                           : nullptr;
    // Read after the look-up: loading the shader may have destroyed others.
    m_ResolvedShaderID = instanceID;
    m_ResolvedShaderDestroyedCount = Shader::GetDestroyedCount();
    return m_ResolvedShader;
}

void Material::SetShader(Shader* shader)
{
    // Null clears only the reference; the sheet, the saved values and the keys stay as they were.
    if (shader == nullptr)
    {
        m_Shader = PPtr<Shader>();
        return;
    }
    m_Shader = PPtr<Shader>(shader->GetInstanceID());
    // The saved values survive the change of shader and are applied to the new sheet. Values held
    // only by the old sheet are gone.
    BuildProperties();
    // The cached pass sheets were made under the previous shader and must not be used with the new
    // one.
    ClearCachedPassData();
}

int32_t Material::GetPassCount() const
{
    const Shader* shader = GetShader();
    const ShaderKit::RuntimeShader* form = shader != nullptr ? shader->GetParsedForm() : nullptr;
    // The count of sub-shaders is tested first because without any there is no active one to
    // index.
    if (form == nullptr || form->GetSubShaderCount() == 0)
        return 0;
    return form->GetSubShader(form->GetActiveSubShaderIndex()).GetPassCount();
}

core::string Material::GetTag(const char* tag, bool activeOnly, const core::string& defaultValue) const
{
    const Shader* shader = ResolveShader();
    const ShaderKit::RuntimeShader* form = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (form == nullptr)
        return defaultValue;
    const ShaderTagID value = form->GetTag(ShaderKit::GetShaderTagID(tag), activeOnly);
    // A negative value means the tag was not found, which gives the caller's default just as a
    // missing parsed form does.
    return value >= 0 ? ShaderKit::GetShaderTagName(value) : defaultValue;
}

// Variant selection sees the global keywords together with the material's: with A set globally and
// B on the material, the shader is applied under A and B, and afterwards only A is set again. The
// single exit matters, since a return between the merge and the restore would leak B into later
// draws.
const VertexChannelMap* Material::SetPass(int32_t pass, int32_t subShader)
{
    ShaderKeywordSet& global = GlobalShaderKeywordSet();
    const ShaderKeywordSet saved = global;
    global |= m_KeywordSet;
    const VertexChannelMap* channels = nullptr;
    Shader* shader = GetShader();
    if (shader != nullptr && EnsurePropertySheet() != nullptr)
    {
        // A setter has run since the pass data was cached, so those sheets hold old values and
        // have to go before the shader is applied.
        if (m_PropertiesChanged)
            ClearCachedPassData();
        channels = shader->SetPass(subShader, pass, m_StateHash, *m_Properties);
    }
    global = saved;
    return channels;
}

const VertexChannelMap* Material::SetPassWithShader(int32_t pass, Shader* shader, int32_t subShader)
{
    if (shader == nullptr)
        return nullptr;
    // Only the material's own shader goes through SetPass. Another shader leaves the pass cache
    // and the changed flag alone, so a pending change is still seen by the next SetPass.
    if (shader == GetShader())
        return SetPass(pass, subShader);
    ShaderKeywordSet& global = GlobalShaderKeywordSet();
    const ShaderKeywordSet saved = global;
    global |= m_KeywordSet;
    const VertexChannelMap* channels = nullptr;
    if (EnsurePropertySheet() != nullptr)
        channels = shader->SetPass(subShader, pass, m_StateHash, *m_Properties);
    global = saved;
    return channels;
}

namespace
{
// Applies one pass under the merged keywords and restores the global set as SetPass does. A
// missing pass returns null before the global set is touched.
const VertexChannelMap* ApplyShadowPass(ShaderKit::Pass* pass, Shader& shader,
                                        const ShaderKeywordSet& keywords, uint32_t key,
                                        const ShaderKit::PropertySheet& sheet)
{
    if (pass == nullptr)
        return nullptr;
    ShaderKeywordSet& global = GlobalShaderKeywordSet();
    const ShaderKeywordSet saved = global;
    global |= keywords;
    const VertexChannelMap* channels = pass->ApplyPass(key, sheet, shader.GetParsedForm());
    global = saved;
    return channels;
}
} // namespace

// The pass comes from `shader`, while the values, keywords and state key are this material's. Null
// means that no pass was applied or that it gave no channel map.
const VertexChannelMap* Material::SetShadowCasterPassWithShader(Shader* shader, int32_t subShader)
{
    if (shader == nullptr || EnsurePropertySheet() == nullptr)
        return nullptr;
    return ApplyShadowPass(shader->GetShadowCasterPass(subShader), *shader, m_KeywordSet, m_StateHash,
                           *m_Properties);
}

const VertexChannelMap* Material::SetShadowCollectorPassWithShader(Shader* shader, int32_t subShader)
{
    if (shader == nullptr || EnsurePropertySheet() == nullptr)
        return nullptr;
    return ApplyShadowPass(shader->GetShadowCollectorPass(subShader), *shader, m_KeywordSet, m_StateHash,
                           *m_Properties);
}

// Can still return null after trying to build, so callers test the result before they use
// m_Properties.
ShaderKit::PropertySheet* Material::EnsurePropertySheet()
{
    if (m_Properties == nullptr)
        BuildProperties();
    return m_Properties;
}

// Without a sheet the answer is false, whatever the property, so callers make sure of the sheet
// first. Vectors the sheet does not mark as colors are passed through unconverted.
bool Material::ConvertsColor(FastPropertyName name) const
{
    return m_Properties != nullptr && m_Properties->IsColorProperty(name) && IsLinearProject();
}

void Material::SetFloat(FastPropertyName name, float value)
{
    // Only an existing saved entry is updated. A name without one lives in the sheet alone: it is
    // not serialized and is lost when the sheet is rebuilt. Writing the saved value first also
    // keeps it when no sheet can be built.
    if (auto saved = m_SavedProperties.m_Floats.find(name); saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    if (EnsurePropertySheet() == nullptr)
        return;
    // Tells the next SetPass to drop the pass sheets cached from the earlier values.
    m_PropertiesChanged = true;
    m_Properties->SetFloat(name, value);
    // Has to follow the write, because the keys are computed from the values in the sheet.
    UpdateStateHashesForProperty(name);
}

float Material::GetFloat(FastPropertyName name)
{
    if (EnsurePropertySheet() == nullptr)
        return 0.0f;
    const float* value = m_Properties->FindFloat(name);
    return value != nullptr ? *value : 0.0f;
}

void Material::SetColor(FastPropertyName name, const ColorRGBAf& color)
{
    // The saved color stays as the caller gave it; only the live value below is converted to
    // linear. Saving the converted color would convert it a second time when the sheet is rebuilt.
    if (auto saved = m_SavedProperties.m_Colors.find(name); saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    if (EnsurePropertySheet() == nullptr)
        return;
    m_PropertiesChanged = true;
    const ColorRGBAf live = ConvertsColor(name) ? GammaToLinearSpace(color) : color;
    m_Properties->SetVectorXYZW(name, live.r, live.g, live.b, live.a);
    UpdateStateHashesForProperty(name);
}

void Material::SetColorComponent(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    // Indexing from `r` relies on the four channels lying next to each other in the order r, g, b,
    // a; the range test above keeps it inside the color.
    if (auto saved = m_SavedProperties.m_Colors.find(name); saved != m_SavedProperties.m_Colors.end())
        (&saved->second.r)[component] = value;
    if (EnsurePropertySheet() == nullptr)
        return;
    m_PropertiesChanged = true;
    // Alpha, component 3, is never converted; components 0 to 2 are when the property is a color
    // in a linear project.
    m_Properties->SetVectorComponent(
        name, component, component < 3 && ConvertsColor(name) ? GammaToLinearSpace(value) : value);
    UpdateStateHashesForProperty(name);
}

// Reads the live value and reverses the conversion made by SetColor, so a caller gets back what it
// set, apart from rounding. An unknown name gives zero in all four channels.
ColorRGBAf Material::GetColor(FastPropertyName name)
{
    if (EnsurePropertySheet() == nullptr)
        return ColorRGBAf{0.0f, 0.0f, 0.0f, 0.0f};
    const Vector4f* value = m_Properties->FindVector(name);
    if (value == nullptr)
        return ColorRGBAf{0.0f, 0.0f, 0.0f, 0.0f};
    const ColorRGBAf color{value->x, value->y, value->z, value->w};
    return ConvertsColor(name) ? LinearToGammaSpace(color) : color;
}

// Matrices are not written to the saved properties, so one lasts only as long as the sheet:
// SetShader and ReloadProperties drop it.
void Material::SetMatrix(FastPropertyName name, const float values[16])
{
    if (EnsurePropertySheet() == nullptr)
        return;
    m_PropertiesChanged = true;
    m_Properties->SetValueArray(name, 16, values);
    UpdateStateHashesForProperty(name);
}

void Material::GetMatrix(FastPropertyName name, float out[16])
{
    int32_t count = 0;
    const float* values =
        EnsurePropertySheet() != nullptr ? m_Properties->GetValueArray(name, &count) : nullptr;
    // Anything but exactly 16 values, a missing sheet or an unknown name gives the identity, so
    // `out` is always filled.
    std::memcpy(out, values != nullptr && count == 16 ? values : Matrix4x4f::identity.GetPtr(),
                16 * sizeof(float));
}

void Material::SetTexture(FastPropertyName name, Texture* texture)
{
    if (auto saved = m_SavedProperties.m_TexEnvs.find(name); saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = PPtr<Texture>(texture != nullptr ? texture->GetInstanceID() : 0);
    // Without a resolved shader and its parsed form only the saved entry has changed; the texture
    // reaches the sheet when one is built from the saved properties.
    const Shader* shader = ResolveShader();
    if (shader == nullptr || shader->GetParsedForm() == nullptr || EnsurePropertySheet() == nullptr)
        return;
    m_PropertiesChanged = true;
    m_Properties->SetTextureWithScale(name, texture);
    UpdateStateHashesForProperty(name);
}

// Answers from the saved properties, not the sheet, so a name without a saved entry gives null.
Texture* Material::GetTexture(FastPropertyName name) const
{
    const auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved != m_SavedProperties.m_TexEnvs.end() ? ResolveTexture(saved->second.m_Texture) : nullptr;
}

void Material::SetTextureOffset(FastPropertyName name, const Vector2f& offset)
{
    if (auto saved = m_SavedProperties.m_TexEnvs.find(name); saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Offset = offset;
    if (EnsurePropertySheet() == nullptr)
        return;
    m_PropertiesChanged = true;
    m_Properties->SetTextureOffset(name, offset.x, offset.y);
    UpdateStateHashesForProperty(name);
}

void Material::SetTextureScale(FastPropertyName name, const Vector2f& scale)
{
    if (auto saved = m_SavedProperties.m_TexEnvs.find(name); saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Scale = scale;
    if (EnsurePropertySheet() == nullptr)
        return;
    m_PropertiesChanged = true;
    m_Properties->SetTextureScale(name, scale.x, scale.y);
    UpdateStateHashesForProperty(name);
}

// Components 0 and 1 are the scale's x and y, 2 and 3 the offset's. Component 3, for example, is
// not below 2, so it selects the offset, and being odd it selects y.
void Material::SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    if (auto saved = m_SavedProperties.m_TexEnvs.find(name); saved != m_SavedProperties.m_TexEnvs.end())
    {
        Vector2f& pair = component < 2 ? saved->second.m_Scale : saved->second.m_Offset;
        (component % 2 == 0 ? pair.x : pair.y) = value;
    }
    if (EnsurePropertySheet() == nullptr)
        return;
    m_PropertiesChanged = true;
    m_Properties->SetTextureScaleOffsetComponent(name, component, value);
    UpdateStateHashesForProperty(name);
}

// The live sheet is asked first, then the saved entry, which also serves a material that has no
// sheet. A name unknown to both has offset zero.
Vector2f Material::GetTextureOffset(FastPropertyName name)
{
    if (EnsurePropertySheet() != nullptr)
    {
        if (const TexEnv* environment = m_Properties->GetTexEnv(name))
            return environment->GetOffset();
    }
    const auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Offset : Vector2f(0.0f, 0.0f);
}

// Falls back in the same order as GetTextureOffset, but ends at a scale of one, which leaves
// texture coordinates unchanged.
Vector2f Material::GetTextureScale(FastPropertyName name)
{
    if (EnsurePropertySheet() != nullptr)
    {
        if (const TexEnv* environment = m_Properties->GetTexEnv(name))
            return environment->GetScale();
    }
    const auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Scale : Vector2f(1.0f, 1.0f);
}

// A buffer goes to the sheet alone, so like a matrix it is lost on a rebuild. The state keys are
// not recomputed for it.
void Material::SetBuffer(FastPropertyName name, int32_t handle)
{
    if (EnsurePropertySheet() == nullptr)
        return;
    m_PropertiesChanged = true;
    m_Properties->SetBuffer(name, handle);
}

bool Material::HasProperty(FastPropertyName name)
{
    return EnsurePropertySheet() != nullptr && m_Properties->HasProperty(name);
}

// The material gets a sheet of its own, so later setters here do not change `source`.
void Material::TakeSheetCopy(const ShaderKit::PropertySheet& source)
{
    // Copied before the own sheet is released: `source` may be that sheet.
    ShaderKit::PropertySheet* copy = VEXEL_NEW(ShaderKit::PropertySheet, kMemShader, source);
    ReleasePropertySheet();
    m_Properties = copy;
}

// Takes values only: the shader, keywords and render queue stay this material's. If `other` cannot
// supply a sheet, the present one is kept.
void Material::CopyPropertiesFromMaterial(Material& other)
{
    if (&other != this)
        m_SavedProperties = other.m_SavedProperties;
    if (const ShaderKit::PropertySheet* sheet = other.EnsurePropertySheet())
        TakeSheetCopy(*sheet);
    m_PropertiesChanged = true;
    if (ResolveShader() == nullptr)
        Shader::GetDefault();
    // Any value may have changed, so all keys are recomputed instead of those of a single
    // property.
    UpdateStateHashes();
}

// Blends into the live sheet and leaves the saved properties alone, so a rebuild of the sheet
// discards the result. `t` is clamped: 1.5 gives the values of `b`.
void Material::Lerp(Material& a, Material& b, float t)
{
    const ShaderKit::PropertySheet* from = a.EnsurePropertySheet();
    const ShaderKit::PropertySheet* to = b.EnsurePropertySheet();
    if (from == nullptr || to == nullptr || EnsurePropertySheet() == nullptr)
        return;
    ShaderKit::PropertySheet::Lerp(*m_Properties, *from, *to, std::clamp(t, 0.0f, 1.0f));
    m_PropertiesChanged = true;
}

void Material::SetShaderKeywords(const Keywords& keywords)
{
    m_ShaderKeywords = keywords;
    // The set comes before the keys, since both shadow keys are computed from it.
    UpdateKeywordSet();
    UpdateStateHashes();
}

void Material::EnableKeyword(const core::string& keyword)
{
    // A keyword already listed changes nothing, which avoids a duplicate entry and a needless
    // recomputation of the keys.
    if (std::find(m_ShaderKeywords.begin(), m_ShaderKeywords.end(), keyword) != m_ShaderKeywords.end())
        return;
    m_ShaderKeywords.push_back(keyword);
    UpdateKeywordSet();
    UpdateStateHashes();
}

void Material::DisableKeyword(const core::string& keyword)
{
    const auto found = std::find(m_ShaderKeywords.begin(), m_ShaderKeywords.end(), keyword);
    if (found == m_ShaderKeywords.end())
        return;
    m_ShaderKeywords.erase(found);
    UpdateKeywordSet();
    UpdateStateHashes();
}

// Rebuilds the set from the names instead of switching single bits, so it always matches the list;
// an empty list gives an empty set.
void Material::UpdateKeywordSet()
{
    m_KeywordSet.Reset();
    for (const core::string& keyword : m_ShaderKeywords)
        m_KeywordSet.Enable(GetOrCreateShaderKeyword(keyword));
}

// The old sheet is released first, so a failure on the way leaves the material without a sheet,
// not with one of another shader. The keys are then left as they were.
void Material::BuildProperties()
{
    ReleasePropertySheet();
    Shader* shader = GetShader();
    if (shader == nullptr || shader->GetParsedForm() == nullptr)
        return;
    m_Properties = shader->MakeProperties();
    if (m_Properties == nullptr)
        return;
    // Has to read the sheet while it still holds the shader's own defaults, before the saved
    // values are applied over them.
    m_SavedProperties.FillFromDefaults(*m_Properties);
    m_SavedProperties.ApplyToSheet(*m_Properties, IsLinearProject());
    UpdateStateHashes();
}

// The keyword set is refreshed first because BuildProperties ends by computing keys from it. Saved
// values return in the new sheet; those set only in the old one do not.
void Material::ReloadProperties()
{
    UpdateKeywordSet();
    DiscardPropertySheet();
    BuildProperties();
}

void Material::DiscardPropertySheet()
{
    ReleasePropertySheet();
}

void Material::ReleasePropertySheet()
{
    if (m_Properties != nullptr)
        m_Properties->ReleaseWithLabel(kMemShader);
    // Cleared so that EnsurePropertySheet builds a new sheet instead of returning the one just
    // given up.
    m_Properties = nullptr;
}

// Each entry holds one reference, which ClearCachedPassData gives back, so a sheet cached twice is
// also released twice.
void Material::CachePassSheet(ShaderKit::PropertySheet& sheet)
{
    sheet.AddRef();
    m_PassCache.push_back(&sheet);
}

void Material::ClearCachedPassData()
{
    for (ShaderKit::PropertySheet* sheet : m_PassCache)
        sheet->ReleaseWithLabel(kMemShader);
    m_PassCache.clear();
    // With the cache empty, no cached sheet can be older than the last property change.
    m_PropertiesChanged = false;
}

void Material::UpdateStateHashes()
{
    // The keys start at zero so that a missing shader, sheet or shadow pass leaves 0 and not the
    // key of an earlier state.
    m_ShadowCollectorHash = m_ShadowCasterHash = m_StateHash = 0;
    Shader* shader = ResolveShader();
    if (shader == nullptr || shader->GetParsedForm() == nullptr || m_Properties == nullptr)
        return;
    if (const ShaderKit::Pass* caster = shader->GetShadowCasterPass(-1))
        m_ShadowCasterHash = caster->ComputeProgramKey(m_KeywordSet, *m_Properties);
    if (const ShaderKit::Pass* collector = shader->GetShadowCollectorPass(-1))
        m_ShadowCollectorHash = collector->ComputeProgramKey(m_KeywordSet, *m_Properties);
    m_StateHash = ShaderKit::ComputeStateKey(shader->GetParsedForm()->GetStateProperties(), *m_Properties);
    // The state objects are prepared as soon as the key is known, ahead of the SetPass that will
    // use it.
    PrepareStateObjects(*shader, m_StateHash, *m_Properties);
}

// The cheaper update after a single setter: each key is recomputed only if its pass or the
// shader's states read `name`. A property read by the collector alone leaves the caster and state
// keys untouched. This relies on ReadsProperty and the state names covering everything the keys
// depend on; a property missing there would leave an old key in use.
void Material::UpdateStateHashesForProperty(FastPropertyName name)
{
    Shader* shader = ResolveShader();
    if (shader == nullptr || shader->GetParsedForm() == nullptr || m_Properties == nullptr)
        return;
    const ShaderKit::Pass* caster = shader->GetShadowCasterPass(-1);
    if (caster != nullptr && caster->ReadsProperty(name.index))
        m_ShadowCasterHash = caster->ComputeProgramKey(m_KeywordSet, *m_Properties);
    const ShaderKit::Pass* collector = shader->GetShadowCollectorPass(-1);
    if (collector != nullptr && collector->ReadsProperty(name.index))
        m_ShadowCollectorHash = collector->ComputeProgramKey(m_KeywordSet, *m_Properties);
    const dynamic_array<int32_t>& stateNames = shader->GetParsedForm()->GetStateProperties();
    if (Contains(stateNames, name))
    {
        m_StateHash = ShaderKit::ComputeStateKey(stateNames, *m_Properties);
        PrepareStateObjects(*shader, m_StateHash, *m_Properties);
    }
}
