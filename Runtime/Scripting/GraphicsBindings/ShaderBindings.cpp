// VexelEngine.Shader: finding shaders, the global keywords, the global property sheet and
// the maximum LODs. The global calls write the one global sheet every draw falls back to;
// colours go there unchanged (no colour-space conversion), unlike a material's.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Camera/ShaderWarmup.h"
#include "Runtime/Graphics/Shaders/Assets/ComputeBuffer.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ComputeBufferOfScript.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ScriptMatrix.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ShaderPropertyNames.h"

namespace
{
constexpr auto kShaderOf = &ScriptingObjectOfClassOrRaise<Shader>;

ScriptingObjectPtr FindShader(ScriptingStringPtr name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    if (mapper == nullptr)
        return nullptr;
    return Scripting::GetManagedWrapper(mapper->FindShader(ScriptingStringToStd(name)));
}

ScriptingObjectPtr FindBuiltinShader(ScriptingStringPtr name)
{
    const core::string fileName = ScriptingStringToStd(name);
    return Scripting::GetManagedWrapper(
        GetBuiltinResourceTable().GetResource(ClassID::Shader, fileName.c_str()));
}

// A full keyword registry answers kInvalidShaderKeyword, which the set ignores: the mask
// is left as it was rather than a wrapped-around bit being switched.
void SwitchGlobalKeyword(ScriptingStringPtr name, bool enable)
{
    const ShaderKeyword keyword = GetOrCreateShaderKeyword(ScriptingStringToStd(name));
    if (enable)
        GlobalShaderKeywordSet().Enable(keyword);
    else
        GlobalShaderKeywordSet().Disable(keyword);
}

ShaderKit::PropertySheet* GlobalSheet()
{
    return ShaderKit::GetGlobalPropertySheet();
}

// The global sheet's environment of the named texture, null when it holds no such texture.
TexEnv* GlobalTexEnv(FastPropertyName name)
{
    ShaderKit::PropertySheet* sheet = GlobalSheet();
    return sheet != nullptr ? sheet->GetTexEnv(name) : nullptr;
}

void SetGlobalTextureMatrixName(ScriptingStringPtr propertyName, ScriptingStringPtr matrixName)
{
    const core::string property = ScriptingStringToStd(propertyName);
    const core::string matrix = ScriptingStringToStd(matrixName);
    if (property.empty())
    {
        ErrorString("SetGlobalTextureMatrixName: Invalid empty propertyName");
        return;
    }
    if (matrix.empty())
    {
        ErrorString("SetGlobalTextureMatrixName: Invalid empty matrixName");
        return;
    }
    FastPropertyName propertyID;
    propertyID.Init(property.c_str());
    if (TexEnv* texEnv = GlobalTexEnv(propertyID))
    {
        FastPropertyName matrixID;
        matrixID.Init(matrix.c_str());
        texEnv->SetMatrixName(matrixID);
    }
}

const ScriptingClassCalls kShader("VexelEngine.Shader");

const ScriptingInternalCall kShaderCalls[] = {
    kShader.Call("Find", &FindShader),
    kShader.Call("FindBuiltin", &FindBuiltinShader),
    kShader.Call("get_isSupported", ScriptingGetter<kShaderOf, &Shader::IsSupported>),
    kShader.Call("EnableKeyword", [](ScriptingStringPtr name) { SwitchGlobalKeyword(name, true); }),
    kShader.Call("DisableKeyword", [](ScriptingStringPtr name) { SwitchGlobalKeyword(name, false); }),
    kShader.Call("get_maximumLOD", ScriptingGetter<kShaderOf, &Shader::GetMaximumLOD>),
    kShader.Call("set_maximumLOD", ScriptingSetter<kShaderOf, &Shader::SetMaximumLOD>),
    kShader.Call("get_globalMaximumLOD", [] { return ShaderKit::GetGlobalMaximumLOD(); }),
    kShader.Call("set_globalMaximumLOD", [](int32_t lod) { ShaderKit::SetGlobalMaximumLOD(lod); }),
    kShader.Call("get_renderQueue", ScriptingGetter<kShaderOf, &Shader::GetRenderQueue>),
    kShader.Call("INTERNAL_CALL_SetGlobalColor",
                 [](int32_t nameID, const ColorRGBAf& color)
                 {
                     if (ShaderKit::PropertySheet* sheet = GlobalSheet())
                         sheet->SetVectorXYZW(PropertyIDFromScript(nameID), color.r, color.g, color.b,
                                              color.a);
                 }),
    kShader.Call("SetGlobalFloat",
                 [](int32_t nameID, float value)
                 {
                     if (ShaderKit::PropertySheet* sheet = GlobalSheet())
                         sheet->SetFloat(PropertyIDFromScript(nameID), value);
                 }),
    kShader.Call("SetGlobalTexture",
                 [](int32_t nameID, ScriptingObjectPtr texture)
                 {
                     if (ShaderKit::PropertySheet* sheet = GlobalSheet())
                         sheet->SetTextureWithScale(PropertyIDFromScript(nameID),
                                                    ScriptingObjectToNative<Texture>(texture));
                 }),
    kShader.Call("INTERNAL_CALL_SetGlobalMatrix",
                 [](int32_t nameID, const ScriptMatrix& matrix)
                 {
                     if (ShaderKit::PropertySheet* sheet = GlobalSheet())
                         sheet->SetValueArray(PropertyIDFromScript(nameID), 16, matrix.values);
                 }),
    kShader.Call("SetGlobalTexGenMode",
                 [](ScriptingStringPtr name, int32_t mode)
                 {
                     if (TexEnv* texEnv = GlobalTexEnv(ScriptingStringToPropertyID(name)))
                         texEnv->SetTexGenMode(mode);
                 }),
    kShader.Call("SetGlobalTextureMatrixName", &SetGlobalTextureMatrixName),
    // A missing managed or native buffer stores no buffer (handle 0) under the name.
    kShader.Call("SetGlobalBuffer",
                 [](ScriptingStringPtr name, ScriptingObjectPtr buffer)
                 {
                     const ComputeBuffer* native = FindScriptComputeBuffer(buffer);
                     if (ShaderKit::PropertySheet* sheet = GlobalSheet())
                         sheet->SetBuffer(ScriptingStringToPropertyID(name),
                                          native != nullptr ? native->GetHandle() : 0);
                 }),
    kShader.Call("PropertyToID",
                 [](ScriptingStringPtr name) { return ScriptingStringToPropertyID(name).index; }),
    kShader.Call("WarmupAllShaders", [] { WarmupAllShaders(); }),
};
} // namespace

void AddShaderInternalCalls()
{
    AddScriptingInternalCalls(kShaderCalls);
}
