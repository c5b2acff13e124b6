/*
 * Turns a parse tree into the objects a shader draws with, from the outside in: ParseShader checks
 * the tree, CreateRuntimeShader fills the default sheet and makes sub-shaders, and those make
 * passes, programs and variants. Property names used by render state and texture stages are
 * gathered on the way into a list kept by the sub-shader. The fallback's sub-shaders are appended
 * before ResolveDependencies runs, so they are validated along with the shader's own. New objects
 * are handed upward as raw pointers, and a null sub-shader or runtime form means that level was
 * given up. gCurrentShaderName is shared state that names the shader in console messages.
 */
#include "Runtime/Graphics/Shaders/Assets/ShaderBuilder.h"

#include <set>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderParser.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/CurrentShaderName.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/ParseErrors.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"

namespace ShaderKit
{
namespace
{
// The ordinary properties a pass reads.
using PassPropertySet = std::set<int32_t>;

// The set drops duplicates by itself, but the list has to be searched first so that a name appears
// in it once, in the order of first use. Ids 7, 9, 7 leave the list as 7, 9.
void RegisterPropertyID(dynamic_array<int32_t>& subShaderList, PassPropertySet& passSet, int32_t id)
{
    // The top two bits tag the device's built-in values.
    if (id == -1 || (static_cast<uint32_t>(id) & 0xC0000000u) != 0)
        return;
    passSet.insert(id);
    if (std::find(subShaderList.begin(), subShaderList.end(), id) == subShaderList.end())
        subShaderList.push_back(id);
}

void RegisterPropertyUse(dynamic_array<int32_t>& list, PassPropertySet& set, const FloatVal& value)
{
    // A literal value has the name -1, which RegisterPropertyID drops, so no test is needed here.
    RegisterPropertyID(list, set, value.name);
}

void RegisterPropertyUse(dynamic_array<int32_t>& list, PassPropertySet& set, const VectorVal& value)
{
    // A vector bound as a whole names one property, and its components are then not looked at.
    // Otherwise the components can have names of their own: names 12, -1, -1, 12 register 12 once.
    if (value.name != -1)
    {
        RegisterPropertyID(list, set, value.name);
        return;
    }
    for (const FloatVal* component : {&value.x, &value.y, &value.z, &value.w})
        RegisterPropertyID(list, set, component->name);
}

// Copies the parsed render state field by field, then registers the fields that can name a
// property. A new field that can be bound to a property needs both steps, or the sub-shader's list
// will lack its name.
void CopyStateValues(ShaderState& state, const ParserState& parsed, dynamic_array<int32_t>& list,
                     PassPropertySet& set)
{
    state.alphaTestReference = parsed.alphaTestReference;
    state.shininess = parsed.shininess;
    state.constantColor = parsed.constantColor;
    state.diffuse = parsed.diffuse;
    state.ambient = parsed.ambient;
    state.specular = parsed.specular;
    state.emission = parsed.emission;
    state.stencilReference = parsed.stencilReference;
    state.lighting = parsed.lighting;
    state.separateSpecular = parsed.separateSpecular;
    state.fogStart = parsed.fogStart;
    state.fogEnd = parsed.fogEnd;
    state.fogDensity = parsed.fogDensity;
    state.fogColor = parsed.fogColor;
    state.fogMode = parsed.fogMode;
    state.colorMaterial = parsed.colorMaterial;
    state.srcBlend = parsed.srcBlend;
    state.dstBlend = parsed.dstBlend;
    state.srcBlendAlpha = parsed.srcBlendAlpha;
    state.dstBlendAlpha = parsed.dstBlendAlpha;
    state.blendOp = parsed.blendOp;
    state.blendOpAlpha = parsed.blendOpAlpha;
    state.colorMask = parsed.colorMask;
    state.alphaTest = parsed.alphaTest;
    state.alphaToMask = parsed.alphaToMask;
    state.depthWrite = parsed.depthWrite;
    state.depthTest = parsed.depthTest;
    state.cull = parsed.cull;
    // The two depth bias values change names here: the factor becomes the slope-scaled part and
    // the units become the constant part.
    state.slopeDepthBias = parsed.depthBiasFactor;
    state.depthBias = parsed.depthBiasUnits;
    state.stencil = parsed.stencil;

    // Registration reads the copied state, so it has to follow the assignments above.
    RegisterPropertyUse(list, set, state.alphaTestReference);
    RegisterPropertyUse(list, set, state.shininess);
    for (const VectorVal* colour :
         {&state.constantColor, &state.diffuse, &state.ambient, &state.specular, &state.emission})
        RegisterPropertyUse(list, set, *colour);
    RegisterPropertyUse(list, set, state.stencilReference);
    RegisterPropertyUse(list, set, state.fogStart);
    RegisterPropertyUse(list, set, state.fogEnd);
    RegisterPropertyUse(list, set, state.fogDensity);
    RegisterPropertyUse(list, set, state.fogColor);
    // The state objects are requested last, when the state's fields hold their parsed values.
    // Without a global sheet this step is skipped.
    if (const PropertySheet* global = GetGlobalPropertySheet())
        state.GetStateObjects(0, *global);
}

// The map of written bindings. A binding whose source is unknown (-1) is left out: its input
// bit is set, but nothing can feed it.
VertexChannelMap MakeChannelMap(const ParserChannels& channels)
{
    VertexChannelMap map;
    // Input 0 is left to the second loop because several sources may feed it, while the inputs
    // from 1 up have one source apiece in the sources array. With boundInputs 0b1010, sources[1] =
    // 0 and sources[3] = -1, this loop makes the single binding of source 0 to input 1.
    for (int input = 1; input < kParserChannelInputCount; ++input)
    {
        if ((channels.boundInputs & (1u << input)) != 0 && channels.sources[input] >= 0)
            map.Bind(channels.sources[input], input);
    }
    // Bit n of usedSources binds source n to input 0, so 0b101 binds sources 0 and 2.
    for (int source = 0; source < 6; ++source)
    {
        if ((channels.usedSources & (1u << source)) != 0)
            map.Bind(source, 0);
    }
    return map;
}

// True as soon as a bit is set, even if the bound input's source is unknown. MakeChannelMap can
// therefore still return a map without bindings after this test has passed.
bool HasBindings(const ParserChannels& channels)
{
    return channels.boundInputs != 0 || channels.usedSources != 0;
}

// Declares the parsed variant's values, matrices, textures, buffers and constant buffers in the
// parameter set of each fog mode, and adds the names collected on the way to the pass's set.
void DeclareParameters(SubProgram& variant, const ParserSubProgram& parsed, PassPropertySet& passSet)
{
    PropertyNamesSet names;
    GfxDevice* device = GetGfxDevice();
    for (int fogMode = 0; fogMode < kProgramFogModeCount; ++fogMode)
    {
        GpuProgramParameters& parameters = variant.GetParameters(fogMode);
        // A fog mode may share the parameter set of mode 0. Filling it again would declare the
        // same parameters twice, so a shared set is skipped.
        if (fogMode > 0 && &parameters == &variant.GetParameters(0))
            continue;
        // The -1 here and for the matrices below places the parameter outside any constant buffer.
        // Parameters inside one pass the index returned by CreateConstantBuffer instead.
        for (const ParserValueParam& value : parsed.valueParams)
            parameters.AddVectorParam(value.name.c_str(), value.index, value.type, value.dimension, -1,
                                      &names);
        for (const ParserMatrixParam& matrix : parsed.matrixParams)
            parameters.AddMatrixParam(matrix.name.c_str(), matrix.index, matrix.rows, 4, -1, &names);
        for (const ParserTextureParam& texture : parsed.textureParams)
            parameters.AddTextureParam(texture.name.c_str(), texture.index, texture.samplerIndex,
                                       texture.dimension, &names);
        for (const ParserBufferParam& buffer : parsed.buffers)
            parameters.AddBufferParam(buffer.name.c_str(), buffer.index, &names);
        for (const ParserConstantBuffer& buffer : parsed.constantBuffers)
        {
            // Bind points are matched to buffers by name. A buffer without a match keeps binding
            // 0, and if a name is listed twice the last entry wins.
            int32_t binding = 0;
            for (const ParserConstantBufferBind& bind : parsed.constantBufferBinds)
            {
                if (bind.name == buffer.name)
                    binding = bind.bindIndex;
            }
            // The size is rounded up to a whole number of 16-byte registers: 20 becomes 35 / 16 *
            // 16 = 32, and 32 stays 32. The sum is done in 64 bits so that adding 15 cannot
            // overflow.
            const int32_t size = static_cast<int32_t>((static_cast<int64_t>(buffer.size) + 15) / 16 * 16);
            const int32_t index = parameters.CreateConstantBuffer(buffer.name.c_str(), size, binding);
            for (const ParserValueParam& value : buffer.valueParams)
                parameters.AddVectorParam(value.name.c_str(), value.index, value.type, value.dimension, index,
                                          &names);
            for (const ParserMatrixParam& matrix : buffer.matrixParams)
                parameters.AddMatrixParam(matrix.name.c_str(), matrix.index, matrix.rows, 4, index, &names);
            // The device keeps buffer sizes by name, not by fog mode, so telling it once during
            // mode 0 is enough. The rounded size is sent, to agree with the one given to
            // CreateConstantBuffer.
            if (fogMode == 0 && device != nullptr)
            {
                FastPropertyName name;
                name.Init(buffer.name.c_str());
                device->SetConstantBufferInfo(name.index, size);
            }
        }
    }
    passSet.insert(names.names.begin(), names.names.end());
}

// Makes one variant from its program text and returns it to the caller, who owns it. Property
// names registered while the program is constructed are added to the pass's set, as are those
// DeclareParameters finds.
SubProgram* CreateSubProgram(const ParserSubProgram& parsed, ParseErrors& errors, PassPropertySet& passSet)
{
    PropertyNamesSet registered;
    SubProgram* variant = VEXEL_NEW(SubProgram, kMemShader, parsed.text, &errors, &registered);
    passSet.insert(registered.names.begin(), registered.names.end());
    // Channels the program already has after construction take precedence. The bindings in the
    // parse tree are used when both masks are empty, and if the tree has none either, source 1 is
    // bound to input 0.
    if (variant->GetChannels().targetMask == 0 && variant->GetChannels().channelMask == 0)
    {
        VertexChannelMap channels;
        if (HasBindings(parsed.channels))
            channels = MakeChannelMap(parsed.channels);
        else
            channels.Bind(1, 0);
        variant->SetChannels(channels);
    }
    DeclareParameters(*variant, parsed, passSet);
    return variant;
}

// Builds the program of one stage by sorting its variants by keyword mask, then choosing for each
// mask the variants this device can run. The caller receives a reference that it must release.
Program* CreateProgram(const ParserProgram& parsed, int kind, int32_t programIndex, ParseErrors& errors,
                       PassPropertySet& passSet)
{
    static const ShaderKeyword shadowsNative = GetOrCreateShaderKeyword("SHADOWS_NATIVE");
    GfxDevice* device = GetGfxDevice();
    // With no device or the null renderer nothing is really compiled, so support cannot be asked
    // of a program. Such variants count as supported below, which keeps the shader's structure
    // whole.
    const bool nullDevice = device == nullptr || device->GetRenderer() == kGfxRendererNull;
    const bool nativeShadows = GetGraphicsCaps().hasNativeShadowMap;

    struct KeywordVariants
    {
        uint64_t keywords;
        core::vector<SubProgram*, kMemShader> supported;
        core::vector<SubProgram*, kMemShader> unsupported;
    };
    // One entry per distinct keyword mask, in the order the masks first appear. The search is
    // linear.
    core::vector<KeywordVariants, kMemShader> sets;
    size_t variantCount = 0;
    for (const std::unique_ptr<ParserSubProgram>& parsedVariant : parsed.subPrograms)
    {
        const uint64_t keywords = KeywordMask(parsedVariant->keywords);
        auto set = std::find_if(sets.begin(), sets.end(),
                                [&](const KeywordVariants& entry) { return entry.keywords == keywords; });
        if (set == sets.end())
        {
            sets.push_back({keywords, {}, {}});
            // push_back may move the storage, so the iterator is taken again from the new end.
            set = sets.end() - 1;
        }
        // A variant that needs native shadow maps is dropped before it is created if the device
        // has none, so it costs no compile. CanUseGpuProgram can reject a variant even under the
        // null renderer.
        const bool usesNativeShadows = parsedVariant->keywords.IsEnabled(shadowsNative);
        if (!(nullDevice || nativeShadows || !usesNativeShadows) || !CanUseGpuProgram(parsedVariant->text))
            continue;
        SubProgram* variant = CreateSubProgram(*parsedVariant, errors, passSet);
        // A variant whose program is missing counts as unsupported, just like one whose program
        // says so.
        const GpuProgram* program = variant->GetGpuProgram();
        (nullDevice || (program != nullptr && program->IsSupported()) ? set->supported : set->unsupported)
            .push_back(variant);
        ++variantCount;
    }
    // The count covers the unsupported variants too, some of which are deleted below, so it is an
    // upper bound on the number added.
    Program* program = VEXEL_NEW(Program, kMemShader, static_cast<int32_t>(variantCount), kind);
    program->SetGpuProgramID(programIndex);
    for (KeywordVariants& set : sets)
    {
        // Unsupported variants are used only when their mask has no supported one. The program
        // then still holds a variant for that mask.
        const auto& chosen = set.supported.empty() ? set.unsupported : set.supported;
        // The 64-bit mask is passed as its low and high words: 0x0000000500000003 becomes 3 and 5.
        for (SubProgram* variant : chosen)
            program->AddSubProgram(variant, static_cast<uint32_t>(set.keywords),
                                   static_cast<uint32_t>(set.keywords >> 32));
        // These variants were passed over and nothing else points to them, so they have to be
        // deleted here. If the mask had no supported variant, they were added to the program above
        // and must be left alone.
        if (!set.supported.empty())
        {
            for (SubProgram* variant : set.unsupported)
                VEXEL_DELETE(variant, kMemShader);
        }
    }
    return program;
}

// Makes an ordinary pass: state first, then the programs, then the texture stages. The list
// belongs to the sub-shader and collects names across its passes.
Pass* CreatePass(const ParserPass& parsed, ParseErrors& errors, dynamic_array<int32_t>& list)
{
    Pass* pass = VEXEL_NEW(Pass, kMemShader, kPassNormal);
    PassPropertySet set;
    CopyStateValues(pass->GetState(), parsed.state, list, set);
    // Without bindings in the text no map is set, which leaves Pass::ComputeChannels to derive one
    // from the lighting, the colour material and the texture stages.
    if (HasBindings(parsed.state.channels))
        pass->SetChannelMap(MakeChannelMap(parsed.state.channels));
    pass->GetTags() = parsed.state.tags;
    pass->SetName(parsed.state.name);
    for (int kind = 0; kind < kProgramKindCount; ++kind)
    {
        // A stage the text does not declare stays without a program. ValidatePass later decides
        // whether the device can do without it.
        if (parsed.programs[kind] == nullptr)
            continue;
        Program* program =
            CreateProgram(*parsed.programs[kind], kind, parsed.state.programIndex, errors, set);
        pass->SetProgram(kind, program);
        // Drops the reference CreateProgram returned, now that the pass has the program.
        program->Release();
    }
    for (const TextureStage& parsedStage : parsed.textureStages)
    {
        pass->GetTextureStages().push_back(parsedStage);
        // The reference is taken after the push_back and used within this turn of the loop, since
        // the next push_back may move the stages.
        const TextureStage& stage = pass->GetTextureStages().back();
        RegisterPropertyID(list, set, stage.textureName);
        RegisterPropertyID(list, set, stage.matrixName);
        // The colour is registered only if the stage declares one, so that an unused default adds
        // no names.
        if (stage.hasConstantColor)
            RegisterPropertyUse(list, set, stage.constantColor);
    }
    return pass;
}

Pass* CreateGrabPass(const ParserGrabPass& parsed)
{
    Pass* pass = VEXEL_NEW(Pass, kMemShader, kPassGrab);
    pass->SetName(parsed.name);
    pass->GetTags() = parsed.tags;
    // A pass without a texture name keeps the Pass class's default for it, and ApplyPass hands
    // that value to ApplyGrabPass.
    if (!parsed.textureName.empty())
    {
        FastPropertyName name;
        pass->SetGrabTextureName(name.Init(parsed.textureName.c_str()));
    }
    return pass;
}

// Whether the use-pass appended a pass.
bool ResolveUsePass(SubShader& subShader, const ParserUsePass& usePass, Shader::Dependencies& dependencies,
                    bool baked, ParseErrors& errors)
{
    const core::string& reference = usePass.reference;
    // The last slash splits the reference, because shader names contain slashes themselves:
    // "Effects/Glow/BASE" is the pass BASE of the shader "Effects/Glow". A reference without a
    // slash, or with one only at the start, has no shader part and is an error.
    const size_t slash = reference.rfind('/');
    if (slash == core::string::npos || slash == 0)
    {
        ReportError(errors, "UsePass: unable to separate shader/passname part in '" + reference + "'", -1,
                    false, false);
        return false;
    }
    // The whole shader part is compared: names of any length.
    const core::string_view shaderName = core::string_view(reference).substr(0, slash);
    // Both views point into the use-pass's string, so they are valid as long as the parse tree is.
    const core::string_view passName = core::string_view(reference).substr(slash + 1);
    // This look-up may build the other shader, and it is given the dependency record so that the
    // shader found can be noted there.
    Shader* found = FindNamedShader(shaderName, dependencies, baked);
    if (found == nullptr || found->GetParsedForm() == nullptr ||
        found->GetParsedForm()->GetSubShaderCount() == 0)
        return false;
    // Passes are searched for in the first sub-shader of the other shader alone. Several passes
    // may share the name, and all that are found are appended in order.
    dynamic_array<Pass*> passes(kMemTempAlloc);
    found->GetParsedForm()->GetSubShader(0).FindPassesByName(passName, passes);
    for (Pass* pass : passes)
    {
        // The pass is shared with the shader it came from, not copied. The extra reference keeps
        // it alive if that shader is destroyed first.
        pass->Retain();
        subShader.AddPass(pass);
    }
    return !passes.empty();
}

// Makes the passes in the order of the text. Returns null if a use-pass cannot be resolved, and
// the caller then leaves this sub-shader out and goes on with the next.
SubShader* CreateSubShader(const ParserSubShader& parsed, Shader::Dependencies& dependencies, bool baked,
                           ParseErrors& errors)
{
    SubShader* subShader = VEXEL_NEW(SubShader, kMemShader);
    for (const std::unique_ptr<ParserBasePass>& basePass : parsed.passes)
    {
        switch (basePass->GetKind())
        {
        case kPassGrab:
            subShader->AddPass(CreateGrabPass(static_cast<const ParserGrabPass&>(*basePass)));
            break;
        case kPassNormal:
            // The passes of this sub-shader write to the same list, so a property used by two of
            // them appears there once.
            subShader->AddPass(CreatePass(static_cast<const ParserPass&>(*basePass), errors,
                                          subShader->GetUsedProperties()));
            break;
        case kPassUse:
            if (!ResolveUsePass(*subShader, static_cast<const ParserUsePass&>(*basePass), dependencies, baked,
                                errors))
            {
                // One missing use-pass gives up the whole sub-shader, since drawing it with a pass
                // left out would give a wrong picture. The passes made so far go with it.
                VEXEL_DELETE(subShader, kMemShader);
                return nullptr;
            }
            break;
        }
    }
    subShader->GetTags() = parsed.tags;
    subShader->SetLOD(parsed.lod);
    return subShader;
}

void FillDefaultProperties(PropertySheet& sheet, const ParserShader& parsed)
{
    for (const ParserProperty& property : parsed.properties)
    {
        FastPropertyName name;
        name.Init(property.name.c_str());
        const float* value = property.defaultValue;
        switch (property.kind)
        {
        case kParserPropertyColor:
            // The name is marked as a colour before its value is set. The vector case stores its
            // four numbers without that mark, and this is the only difference between the two.
            sheet.AddColorProperty(name);
            sheet.SetVectorXYZW(name, value[0], value[1], value[2], value[3]);
            break;
        case kParserPropertyVector:
            sheet.SetVectorXYZW(name, value[0], value[1], value[2], value[3]);
            break;
        case kParserPropertyFloat:
        case kParserPropertyRange:
            // A range is stored like a float: its first number is the default value.
            sheet.SetFloat(name, value[0]);
            break;
        case kParserPropertyTexture:
        {
            // The declaration borrows the property's strings through raw pointers, so it must not
            // outlive the parse tree.
            TexEnvDeclaration declaration;
            declaration.matrixName = property.textureMatrixName.c_str();
            declaration.defaultTextureName = property.defaultTextureName.c_str();
            declaration.dimension = property.textureDimension;
            declaration.texGenMode = property.texGenMode;
            sheet.GetOrCreateTexEnv(name).texEnv->InitFromDeclaration(declaration);
            break;
        }
        }
    }
}

// Appends the fallback's sub-shaders after the shader's own, so the shader's own come first: two
// of its own and three from the fallback give five in that order. A fallback that is not found is
// logged, and the build goes on without it.
void ResolveFallback(RuntimeShader& runtime, Shader::Dependencies& dependencies, bool baked)
{
    if (runtime.GetFallbackName().empty())
        return;
    Shader* fallback = FindNamedShader(runtime.GetFallbackName(), dependencies, baked);
    if (fallback == nullptr || fallback->GetParsedForm() == nullptr)
    {
        LogPrintf("Shader '%s': fallback shader '%s' not found\n", gCurrentShaderName.c_str(),
                  runtime.GetFallbackName().c_str());
        return;
    }
    const RuntimeShader& form = *fallback->GetParsedForm();
    // Copies are added because validation and channel computation run against this shader's
    // default properties and must not change the fallback's own sub-shaders.
    for (int32_t i = 0; i < form.GetSubShaderCount(); ++i)
        runtime.AddSubShader(form.GetSubShader(i).CreateCopy());
}

// Looks up the declared dependencies, then removes the sub-shaders that fail validation and
// prepares those that remain. It expects the default sheet to be filled and the fallback to be
// appended already.
void ResolveDependencies(RuntimeShader& runtime, const ParserShader& parsed,
                         Shader::Dependencies& dependencies, bool baked)
{
    for (const auto& [dependencyName, shaderName] : parsed.dependencies)
    {
        // A missing dependency is only logged and does not stop the build.
        if (FindNamedShader(shaderName, dependencies, baked) == nullptr)
            LogPrintf("Shader '%s': dependency '%s' shader '%s' not found\n", gCurrentShaderName.c_str(),
                      dependencyName.c_str(), shaderName.c_str());
    }
    const PropertySheet& defaults = runtime.GetDefaultProperties();
    // Counting down keeps the indices still to be visited valid when one is removed: removing 1 of
    // 0, 1, 2 leaves 0 in place.
    for (int32_t i = runtime.GetSubShaderCount() - 1; i >= 0; --i)
    {
        if (!runtime.GetSubShader(i).Validate(defaults))
            runtime.RemoveSubShader(i);
    }
    // Runs as a second loop so that sub-shaders removed above add nothing to the runtime form's
    // state properties.
    for (int32_t i = 0; i < runtime.GetSubShaderCount(); ++i)
    {
        SubShader& subShader = runtime.GetSubShader(i);
        subShader.ComputeChannels(defaults);
        for (int32_t p = 0; p < subShader.GetUsablePassCount(); ++p)
            subShader.GetPass(p)->GetState().CollectStateProperties(defaults, runtime.GetStateProperties());
    }
}
// Reports a parse error naming the shader and the count when it declares more sub-shaders or
// passes than a shader may have.
bool IsWithinShaderBounds(const ParserShader& parsed, ParseErrors& errors)
{
    // Passes are summed over all sub-shaders, so two sub-shaders of 40 passes exceed the limit of
    // 64 together.
    size_t passes = 0;
    for (const std::unique_ptr<ParserSubShader>& subShader : parsed.subShaders)
        passes += subShader->passes.size();
    const size_t subShaders = parsed.subShaders.size();
    // A count equal to the limit is accepted. When both limits are exceeded, only the sub-shader
    // count is reported.
    if (subShaders > kMaxShaderSubShaders)
        ReportError(
            errors,
            Format("Parse error: shader '%s' has %zu sub-shaders, more than the %zu a shader may have",
                   parsed.name.c_str(), subShaders, kMaxShaderSubShaders),
            0, false, false);
    else if (passes > kMaxShaderPasses)
        ReportError(errors,
                    Format("Parse error: shader '%s' has %zu passes, more than the %zu a shader may have",
                           parsed.name.c_str(), passes, kMaxShaderPasses),
                    0, false, false);
    else
        return true;
    return false;
}
} // namespace

// Returns a new form that the caller owns. It is not null even if nothing survived validation, so
// the caller has to check the sub-shader count, as ParseShader does.
RuntimeShader* CreateRuntimeShader(const ParserShader& parsed, Shader::Dependencies& dependencies, bool baked,
                                   ParseErrors& errors, Shader*)
{
    // A baked build keeps the dependencies it was given, since the look-ups by name are told to
    // work from them.
    if (!baked)
        dependencies.clear();
    RuntimeShader* runtime = VEXEL_NEW(RuntimeShader, kMemShader);
    // The name the builder's messages give is the one this text declared; nested look-ups
    // restore it.
    const core::string shaderName = parsed.name;
    gCurrentShaderName = shaderName;
    // A shader naming itself as fallback would look itself up while being built. The error is
    // reported and the fallback name stays empty, which makes ResolveFallback return at once.
    if (!parsed.fallbackName.empty() && parsed.fallbackName == parsed.name)
        ReportError(errors, "can't fallback to the same shader name '" + parsed.name + "'", 0, true, false);
    else
        runtime->GetFallbackName() = parsed.fallbackName;
    for (const auto& [dependencyName, dependencyShader] : parsed.dependencies)
        runtime->AddDependency(dependencyName, dependencyShader);
    // The defaults have to be in place before ResolveDependencies, which validates sub-shaders and
    // computes channels against them.
    FillDefaultProperties(runtime->GetDefaultProperties(), parsed);
    for (const std::unique_ptr<ParserSubShader>& subShader : parsed.subShaders)
    {
        if (SubShader* made = CreateSubShader(*subShader, dependencies, baked, errors))
            runtime->AddSubShader(made);
    }
    ResolveFallback(*runtime, dependencies, baked);
    ResolveDependencies(*runtime, parsed, dependencies, baked);
    gCurrentShaderName = shaderName;
    return runtime;
}

// Runs the whole path from text to runtime form. On success the caller owns the result, and on
// failure any form that was built is deleted here.
RuntimeShader* ParseShader(const char* text, size_t length, Shader::Dependencies& dependencies, bool baked,
                           ParserShaderPtr& parsed, ParseErrors& errors, int32_t renderer, Shader* shader)
{
    errors.ClearTransient();
    // The tree is stored in the caller's pointer before the checks, so it can be available even
    // when null is returned.
    parsed = ParseShaderText(text, length, renderer, errors);
    // The null test has to come first, as the bounds check reads the tree. Checking the bounds
    // before building keeps an oversized text from compiling any programs.
    if (parsed == nullptr || !IsWithinShaderBounds(*parsed, errors) || errors.HasErrors())
        return nullptr;
    RuntimeShader* runtime = CreateRuntimeShader(*parsed, dependencies, baked, errors, shader);
    // Errors reported during the build do not reject the shader by themselves. One surviving
    // sub-shader is enough.
    if (runtime->GetSubShaderCount() > 0)
        return runtime;
    // A text that turned its fallback off accepts that nothing may run, so no error is reported
    // for it.
    if (!parsed->fallbackOff)
        ReportError(errors, "No subshaders can run on this graphics card", -1, true, false);
    VEXEL_DELETE(runtime, kMemShader);
    return nullptr;
}
} // namespace ShaderKit
