// VexelEngine.Material: creation from shader text, a shader or another material; its shader,
// property values, keywords, render queue and passes. `this` is converted before anything
// that owns memory is made, so a raise for a dead material leaves nothing behind. A
// successful SetPass records the pass in CurrentPassState for the scripts' immediate draws.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Camera/QualityPassFilter.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"
#include "Runtime/Graphics/Shaders/Assets/SubShader.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/CurrentPassState.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ScriptMatrix.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ShaderPropertyNames.h"

namespace
{
constexpr auto kMaterialOf = &ScriptingObjectOfClassOrRaise<Material>;
constexpr uint32_t kPassOptionsMask = 0xFFFFu;

// Whether the active quality level offers every option pass `pass` of sub-shader 0 needs.
bool PassAllowedByQuality(const Material& material, int32_t pass)
{
    const Shader* shader = material.GetShader();
    const ShaderKit::RuntimeShader* form = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (form == nullptr || form->GetSubShaderCount() == 0)
        return true;
    const ShaderKit::SubShader& subShader = form->GetSubShader(0);
    if (pass >= subShader.GetPassCount())
        return true;
    return CheckPassOptionsAllowedByQuality(subShader.GetPass(pass)->GetLightModeAndOptions() &
                                            kPassOptionsMask);
}

// A negative pass is refused like one past the end: no pass list is indexed with it.
MonoBoolean SetPass(ScriptingObjectPtr self, int32_t pass)
{
    Material& material = *kMaterialOf(self);
    const int32_t passCount = material.GetPassCount();
    if (pass < 0 || pass >= passCount)
    {
        ErrorString(
            Format("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.",
                   pass, material.GetName(), passCount));
        return 0;
    }
    if (!PassAllowedByQuality(material, pass))
        return 0;
    CurrentPassState& state = GetCurrentPassState();
    const Shader* shader = material.GetShader();
    state.shaderInstanceID = shader != nullptr ? shader->GetInstanceID() : 0;
    state.channels = material.SetPass(pass);
    return state.channels != nullptr;
}

void Lerp(ScriptingObjectPtr self, ScriptingObjectPtr start, ScriptingObjectPtr end, float t)
{
    Material& from = *kMaterialOf(start);
    Material& to = *kMaterialOf(end);
    Material& material = *kMaterialOf(self);
    material.Lerp(from, to, t < 0.0f ? 0.0f : std::min(1.0f, t));
}

void CopyPropertiesFromMaterial(ScriptingObjectPtr self, ScriptingObjectPtr source)
{
    if (ScriptingObjectToNative<Material>(source) == nullptr)
    {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    Material& material = *kMaterialOf(self);
    material.CopyPropertiesFromMaterial(*kMaterialOf(source));
}

ScriptingStringPtr GetTag(ScriptingObjectPtr self, ScriptingStringPtr tag, MonoBoolean searchFallbacks,
                          ScriptingStringPtr defaultValue)
{
    const Material& material = *kMaterialOf(self);
    const core::string name = ScriptingStringToStd(tag);
    return NewScriptingStringFromStd(
        material.GetTag(name.c_str(), searchFallbacks == 0, ScriptingStringToStd(defaultValue)));
}

ScriptingArrayPtr GetShaderKeywords(ScriptingObjectPtr self)
{
    return NewScriptingStringArray(kMaterialOf(self)->GetShaderKeywords());
}

void SetShaderKeywords(ScriptingObjectPtr self, ScriptingArrayPtr names)
{
    Material& material = *kMaterialOf(self);
    const size_t count = names != nullptr ? GetScriptingArrayLength(names) : 0;
    Material::Keywords keywords;
    keywords.reserve(count);
    for (size_t i = 0; i < count; ++i)
        keywords.push_back(ScriptingStringToStd(
            reinterpret_cast<ScriptingStringPtr>(ScriptingArrayGetObjectElement(names, i))));
    material.SetShaderKeywords(keywords);
}

void BindNewMaterial(ScriptingObjectPtr self, Material* material)
{
    if (material != nullptr)
        Scripting::BindManagedWrapper(self, *material);
}

const ScriptingClassCalls kMaterial("VexelEngine.Material");

const ScriptingInternalCall kMaterialCalls[] = {
    kMaterial.Call("get_shader",
                   [](ScriptingObjectPtr self) { return Scripting::GetManagedWrapper(kMaterialOf(self)->GetShader()); }),
    kMaterial.Call("set_shader",
                   [](ScriptingObjectPtr self, ScriptingObjectPtr shader)
                   {
                       Material& material = *kMaterialOf(self);
                       material.SetShader(ScriptingObjectToNative<Shader>(shader));
                   }),
    kMaterial.Call("INTERNAL_CALL_SetColor", [](ScriptingObjectPtr self, int32_t nameID, const ColorRGBAf& color)
                   { kMaterialOf(self)->SetColor(PropertyIDFromScript(nameID), color); }),
    kMaterial.Call("GetColor", [](ScriptingObjectPtr self, int32_t nameID)
                   { return kMaterialOf(self)->GetColor(PropertyIDFromScript(nameID)); }),
    kMaterial.Call("SetTexture",
                   [](ScriptingObjectPtr self, int32_t nameID, ScriptingObjectPtr texture)
                   {
                       Material& material = *kMaterialOf(self);
                       material.SetTexture(PropertyIDFromScript(nameID), ScriptingObjectToNative<Texture>(texture));
                   }),
    kMaterial.Call("GetTexture",
                   [](ScriptingObjectPtr self, int32_t nameID) {
                       return Scripting::GetManagedWrapper(kMaterialOf(self)->GetTexture(PropertyIDFromScript(nameID)));
                   }),
    kMaterial.Call("Internal_GetTextureOffset",
                   [](ScriptingObjectPtr self, ScriptingStringPtr name, Vector2f* offset)
                   {
                       Material& material = *kMaterialOf(self);
                       *offset = material.GetTextureOffset(ScriptingStringToPropertyID(name));
                   }),
    kMaterial.Call("Internal_GetTextureScale",
                   [](ScriptingObjectPtr self, ScriptingStringPtr name, Vector2f* scale)
                   {
                       Material& material = *kMaterialOf(self);
                       *scale = material.GetTextureScale(ScriptingStringToPropertyID(name));
                   }),
    kMaterial.Call("INTERNAL_CALL_SetTextureOffset",
                   [](ScriptingObjectPtr self, ScriptingStringPtr name, const Vector2f& offset)
                   {
                       Material& material = *kMaterialOf(self);
                       material.SetTextureOffset(ScriptingStringToPropertyID(name), offset);
                   }),
    kMaterial.Call("INTERNAL_CALL_SetTextureScale",
                   [](ScriptingObjectPtr self, ScriptingStringPtr name, const Vector2f& scale)
                   {
                       Material& material = *kMaterialOf(self);
                       material.SetTextureScale(ScriptingStringToPropertyID(name), scale);
                   }),
    kMaterial.Call("INTERNAL_CALL_SetMatrix", [](ScriptingObjectPtr self, int32_t nameID, const ScriptMatrix& matrix)
                   { kMaterialOf(self)->SetMatrix(PropertyIDFromScript(nameID), matrix.values); }),
    kMaterial.Call("GetMatrix",
                   [](ScriptingObjectPtr self, int32_t nameID)
                   {
                       Material& material = *kMaterialOf(self);
                       ScriptMatrix matrix;
                       material.GetMatrix(PropertyIDFromScript(nameID), matrix.values);
                       return matrix;
                   }),
    kMaterial.Call("SetFloat", [](ScriptingObjectPtr self, int32_t nameID, float value)
                   { kMaterialOf(self)->SetFloat(PropertyIDFromScript(nameID), value); }),
    kMaterial.Call("GetFloat", [](ScriptingObjectPtr self, int32_t nameID)
                   { return kMaterialOf(self)->GetFloat(PropertyIDFromScript(nameID)); }),
    kMaterial.Call("HasProperty", [](ScriptingObjectPtr self, int32_t nameID) -> MonoBoolean
                   { return kMaterialOf(self)->HasProperty(PropertyIDFromScript(nameID)); }),
    kMaterial.Call("GetTag", &GetTag),
    kMaterial.Call("Lerp", &Lerp),
    kMaterial.Call("get_passCount", ScriptingGetter<kMaterialOf, &Material::GetPassCount>),
    kMaterial.Call("SetPass", &SetPass),
    kMaterial.Call("get_renderQueue", ScriptingGetter<kMaterialOf, &Material::GetRenderQueue>),
    kMaterial.Call("set_renderQueue",
                   [](ScriptingObjectPtr self, int32_t queue)
                   {
                       Material& material = *kMaterialOf(self);
                       if (material.GetCustomRenderQueue() != queue)
                           material.SetCustomRenderQueue(queue);
                   }),
    kMaterial.Call("Internal_CreateWithString",
                   [](ScriptingObjectPtr self, ScriptingStringPtr contents)
                   { BindNewMaterial(self, Material::CreateWithShaderText(ScriptingStringToStd(contents), 0)); }),
    kMaterial.Call("Internal_CreateWithShader",
                   [](ScriptingObjectPtr self, ScriptingObjectPtr shader) {
                       BindNewMaterial(self, Material::CreateMaterial(ScriptingObjectOfClassOrRaise<Shader>(shader), 0));
                   }),
    kMaterial.Call("Internal_CreateWithMaterial",
                   [](ScriptingObjectPtr self, ScriptingObjectPtr source)
                   { BindNewMaterial(self, Material::CreateMaterialCopy(*kMaterialOf(source), 0)); }),
    kMaterial.Call("CopyPropertiesFromMaterial", &CopyPropertiesFromMaterial),
    kMaterial.Call("EnableKeyword",
                   [](ScriptingObjectPtr self, ScriptingStringPtr keyword)
                   {
                       Material& material = *kMaterialOf(self);
                       material.EnableKeyword(ScriptingStringToStd(keyword));
                   }),
    kMaterial.Call("DisableKeyword",
                   [](ScriptingObjectPtr self, ScriptingStringPtr keyword)
                   {
                       Material& material = *kMaterialOf(self);
                       material.DisableKeyword(ScriptingStringToStd(keyword));
                   }),
    kMaterial.Call("get_shaderKeywords", &GetShaderKeywords),
    kMaterial.Call("set_shaderKeywords", &SetShaderKeywords),
};
} // namespace

void AddMaterialInternalCalls()
{
    AddScriptingInternalCalls(kMaterialCalls);
}
