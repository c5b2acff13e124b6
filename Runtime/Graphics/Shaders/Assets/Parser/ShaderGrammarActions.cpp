/*
 * Carries out the grammar's steps by building tree nodes from token texts and values on the
 * parser's stack and hanging them on the result held in the parser globals. Settings gather in the
 * top state of the parser's state stack, and closing a sub-shader or pass reads them from there.
 * Programs travel through the globals' per-kind slots: starting a pass empties them, each stored
 * program fills one, and finishing the pass moves them into it. A skip flag, also in the globals,
 * is set from a sub-program's API list and decides whether the next sub-program is built or stays
 * null, until that one is appended.
 */
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderGrammarActions.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderParser.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderScanner.h"
#include "Runtime/Graphics/Shaders/CurrentShaderName.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ParseErrors.h"

namespace ShaderKit
{
namespace
{
// The default combiners of a stage: the texture, and the texture's alpha.
constexpr uint32_t kDefaultColorCombiner = 0x01010000;
// Packed as in MakeCombiner: scale 1, first source 5, operation 0, second source 4. Source 5 is
// the texture (1) plus the 4 that selects alpha.
constexpr uint32_t kDefaultAlphaCombiner = 0x01050004;

// The position is the kind and also the slot in the globals' programs. Slot 0 means "no kind", so
// its null must never reach strcmp.
const char* const kProgramKindNames[kProgramKindCount] = {nullptr, "vp", "fp", "gp", "hp", "dp"};

// Needs a parse in progress, since the error set is dereferenced without a test. The line is where
// the scanner stands now, which can lie past the statement at fault. Reporting does not stop the
// parse.
void ReportProgramError(const core::string& message)
{
    ReportError(*GetParserGlobals().errors, message, GetScannerLine(), false, false);
}

// The comparison is exact: "vp" gives 1, while "VP" gives 0, the value for an unknown kind.
int32_t ProgramKindOf(const char* text)
{
    for (int kind = 1; kind < kProgramKindCount; ++kind)
    {
        if (std::strcmp(text, kProgramKindNames[kind]) == 0)
            return kind;
    }
    return 0;
}

// A parameter index or sampler number; false, reported, when negative.
bool ParameterIndex(float number, int32_t& index)
{
    // Truncation comes before the sign test, so -0.5 becomes 0 and passes while -1 fails. The
    // index is written even on failure, so callers use it only after true.
    index = NumberToInt(number);
    if (index >= 0)
        return true;
    ReportProgramError("Shader program had errors");
    return false;
}

int32_t ComponentCount(float number)
{
    // 2.9 gives 2, 0 gives 1 and 7 gives 4; nothing is reported when the number is moved into
    // range.
    return std::clamp(NumberToInt(number), 1, 4);
}
} // namespace

void* AllocateParserStack(size_t size)
{
    return VEXEL_MALLOC_NULL(kMemShader, size);
}

void FreeParserStack(void* block)
{
    VEXEL_FREE(kMemShader, block);
}

core::string TakeText(char* text)
{
    // The copy has to be made first, because the text belongs to the allocator again once it is
    // released.
    core::string copy(text);
    ReleaseParserText(text);
    return copy;
}

int32_t TakePropertyID(char* text)
{
    FastPropertyName property;
    property.Init(text);
    ReleaseParserText(text);
    return property.index;
}

ShaderTagID TakeTagID(char* text)
{
    const ShaderTagID id = GetShaderTagID(text);
    ReleaseParserText(text);
    return id;
}

int32_t NumberToInt(float number)
{
    return DoubleToIntSaturated(number);
}

ParsedFloat PropertyValue(char* text)
{
    return ParsedFloat{0.0f, TakePropertyID(text)};
}

VectorVal* NewColor(ParsedFloat x, ParsedFloat y, ParsedFloat z, ParsedFloat w)
{
    // The last -1 says that the color as a whole names no property; each component still keeps its
    // own reference.
    return new VectorVal{ToFloatVal(x), ToFloatVal(y), ToFloatVal(z), ToFloatVal(w), -1};
}

VectorVal* NewColorProperty(char* text)
{
    VectorVal* color = new VectorVal;
    color->name = TakePropertyID(text);
    return color;
}

VectorVal TakeColor(VectorVal* color)
{
    // Copied out before the delete, so this ends the life of a record from NewColor or
    // NewColorProperty, and the pointer must not be used again.
    const VectorVal value = *color;
    delete color;
    return value;
}

void SetShaderName(const char* text)
{
    // The global copy outlives the tree, so the name is still there when the parse fails and the
    // result is dropped. Unlike the Take functions, this leaves the text for the caller to
    // release.
    gCurrentShaderName = text;
    GetParserGlobals().result->name = text;
}

void StoreProperties(PropertyList* properties)
{
    if (properties != nullptr)
        GetParserGlobals().result->properties = std::move(*properties);
}

void AppendSubShader(ParserSubShader* subShader)
{
    GetParserGlobals().result->subShaders.emplace_back(subShader);
}

void SetFallback(char* text)
{
    GetParserGlobals().result->fallbackName = TakeText(text);
}

void SetFallbackOff()
{
    GetParserGlobals().result->fallbackOff = true;
}

void AddDependency(char* dependencyName, char* shaderName)
{
    core::string dependency = TakeText(dependencyName);
    GetParserGlobals().result->dependencies.emplace_back(std::move(dependency), TakeText(shaderName));
}

void SetCustomEditor(char* text)
{
    GetParserGlobals().result->customEditorName = TakeText(text);
}

void AddProperty(PropertyList& list, TextList* attributes, char* name, char* description,
                 ParserPropertyKind kind, Vector4f* value)
{
    // The name and description are read here as plain characters, so both are released only at the
    // end. The reference holds only until the list grows again.
    ParserProperty& property = list.emplace_back(name, description, kind, *attributes);
    std::copy_n(value->GetPtr(), 4, property.defaultValue);
    delete value;
    delete attributes;
    ReleaseParserText(description);
    ReleaseParserText(name);
}

void AddTextureProperty(PropertyList& list, TextList* attributes, char* name, char* description,
                        int32_t dimension, char* defaultTexture, ParserTexEnv* options)
{
    ParserProperty& property = list.emplace_back(name, description, kParserPropertyTexture, *attributes);
    property.defaultTextureName = TakeText(defaultTexture);
    property.textureDimension = dimension;
    // Without options the matrix name and generation mode stay as the new record set them.
    if (options != nullptr)
    {
        property.textureMatrixName = std::move(options->matrixName);
        property.texGenMode = options->texGenMode;
        delete options;
    }
    delete attributes;
    ReleaseParserText(description);
    ReleaseParserText(name);
}

ParserSubShader* MakeSubShader(PassList* passes)
{
    // Tags and level of detail come from the top state, so this must run before the sub-shader's
    // state is popped.
    const ParserState& state = GetParserStateStack().Top();
    ParserSubShader* subShader = new ParserSubShader;
    subShader->tags = state.tags;
    subShader->lod = state.lod;
    subShader->passes = std::move(*passes);
    delete passes;
    return subShader;
}

void BeginPass()
{
    PushParserState();
    // The slots are shared by the whole parse; a program left by a statement outside a pass would
    // otherwise end up in this one.
    for (std::unique_ptr<ParserProgram>& program : GetParserGlobals().programs)
        program.reset();
}

ParserBasePass* MakePass(TextureStageList* stages)
{
    // Built from the top state, which is not popped here, so the pass's state must still be on
    // top.
    ParserPass* pass = new ParserPass(GetParserStateStack().Top());
    for (int kind = 0; kind < kProgramKindCount; ++kind)
        pass->programs[kind] = std::move(GetParserGlobals().programs[kind]);
    pass->textureStages = std::move(*stages);
    delete stages;
    return pass;
}

void InsertTags(ShaderTagMap& tags, ShaderTagMap* list)
{
    tags.insert(list->begin(), list->end());
    delete list;
}

void AddValidatedBinding(ParserChannels& channels, char* source, int32_t input)
{
    channels.Add(VertexChannelFromName(source), input, true, *GetParserGlobals().errors);
    ReleaseParserText(source);
}

void EndFogBlock(ParserState& outer, const ParserState& block)
{
    // `block` is the very state that the pop removes, so the fields must be read first. The same
    // order holds for the material and stencil blocks.
    outer.fogStart = block.fogStart;
    outer.fogEnd = block.fogEnd;
    outer.fogDensity = block.fogDensity;
    outer.fogColor = block.fogColor;
    outer.fogMode = block.fogMode;
    PopParserState();
}

void EndMaterialBlock(ParserState& outer, const ParserState& block)
{
    // All five fields are copied whether or not the block set them; one it left alone takes the
    // value its state held.
    outer.diffuse = block.diffuse;
    outer.ambient = block.ambient;
    outer.specular = block.specular;
    outer.emission = block.emission;
    outer.shininess = block.shininess;
    PopParserState();
}

void EndStencilBlock(ParserState& outer, const ParserState& block)
{
    outer.stencil = block.stencil;
    outer.stencilReference = block.stencilReference;
    PopParserState();
}

void SetBlend(ParserState& state, ParsedFloat source, ParsedFloat destination, ParsedFloat sourceAlpha,
              ParsedFloat destinationAlpha)
{
    state.srcBlend = ToFloatVal(source);
    state.dstBlend = ToFloatVal(destination);
    state.srcBlendAlpha = ToFloatVal(sourceAlpha);
    state.dstBlendAlpha = ToFloatVal(destinationAlpha);
}

TextureStage* NewTextureStage()
{
    TextureStage* stage = new TextureStage;
    stage->combiners[0] = kDefaultColorCombiner;
    stage->combiners[1] = kDefaultAlphaCombiner;
    return stage;
}

int32_t MakeCombiner(int32_t firstSource, int32_t operation, int32_t secondSource, int32_t scale)
{
    // One byte per field: scale 1, first source 5, operation 0 and second source 4 give
    // 0x01050004. Nothing is masked, so a source or operation outside 0 to 255 would spill into
    // its neighbours.
    return scale << 24 | firstSource << 16 | operation << 8 | secondSource;
}

void StoreProgram(char* kindText, ParserProgram* program)
{
    // Owned from the start, so a program of unknown kind is freed on return.
    std::unique_ptr<ParserProgram> owned(program);
    const int32_t kind = ProgramKindOf(kindText);
    if (kind == 0)
    {
        ReportProgramError("Shader program had errors");
    }
    else
    {
        std::unique_ptr<ParserProgram>& slot = GetParserGlobals().programs[kind];
        // A duplicate is reported but still stored: the later program replaces the earlier one,
        // which is freed by the move. The kind text is used in the message, hence its release at
        // the very end.
        if (slot != nullptr)
            ReportProgramError(Format("Shader program of type '%s' already exists", kindText));
        slot = std::move(owned);
    }
    ReleaseParserText(kindText);
}

void AppendSubProgram(ParserProgram& program, ParserSubProgram* subProgram)
{
    // Cleared even for a skipped sub-program; otherwise a following one without an API list would
    // be skipped too.
    GetParserGlobals().skipSubProgram = false;
    if (subProgram != nullptr)
        program.subPrograms.emplace_back(subProgram);
}

void BeginNamedSubProgram(const char* api)
{
    // Must run before NewSubProgram, which reads the flag. For renderer 2 ("d3d11"), the list
    // "opengl d3d9" sets it and "d3d9 d3d11" clears it.
    GetParserGlobals().skipSubProgram = IsShaderAPINotInList(GetParserGlobals().rendererID, api);
}

ParserSubProgram* NewSubProgram()
{
    return GetParserGlobals().skipSubProgram ? nullptr : new ParserSubProgram;
}

void SetSubProgramText(ParserSubProgram* subProgram, char* text)
{
    if (subProgram != nullptr)
        subProgram->text = text;
    ReleaseParserText(text);
}

void AddSubProgramBinding(ParserSubProgram* subProgram, char* source, int32_t input)
{
    if (subProgram != nullptr)
        subProgram->channels.Add(VertexChannelFromName(source), input, false, *GetParserGlobals().errors);
    ReleaseParserText(source);
}

void SetSubProgramKeywords(ParserSubProgram* subProgram, TextList* names)
{
    if (subProgram != nullptr)
        subProgram->SetKeywords(*names);
    delete names;
}

void AddValueParam(ParserSubProgram* subProgram, ParserValueType type, float index, char* name,
                   float dimension)
{
    int32_t parameterIndex = 0;
    // The null test comes first, so a bad index in a skipped sub-program is not reported.
    if (subProgram != nullptr && ParameterIndex(index, parameterIndex))
        subProgram->AddValueParam(type, parameterIndex, ComponentCount(dimension), name);
    ReleaseParserText(name);
}

void AddMatrixParam(ParserSubProgram* subProgram, float index, char* name, float rows)
{
    int32_t parameterIndex = 0;
    if (subProgram != nullptr && ParameterIndex(index, parameterIndex))
        subProgram->AddMatrixParam(parameterIndex, name, ComponentCount(rows));
    ReleaseParserText(name);
}

void AddTextureParam(ParserSubProgram* subProgram, float index, char* name, int32_t dimension, float sampler)
{
    int32_t parameterIndex = 0;
    int32_t samplerIndex = 0;
    // The checks stop at the first failure: with index and sampler both negative, one error is
    // reported, not two.
    if (subProgram != nullptr && ParameterIndex(index, parameterIndex) &&
        ParameterIndex(sampler, samplerIndex))
        subProgram->AddTextureParam(parameterIndex, name, dimension, samplerIndex);
    ReleaseParserText(name);
}

void AddNextTextureParam(ParserSubProgram* subProgram, char* name, int32_t dimension)
{
    if (subProgram != nullptr)
    {
        // Taken before the parameter is added: after three textures the next gets index 3 and
        // sampler 3. Textures added with explicit numbers count as well.
        const int32_t index = static_cast<int32_t>(subProgram->textureParams.size());
        subProgram->AddTextureParam(index, name, dimension, index);
    }
    ReleaseParserText(name);
}

void AddBufferParam(ParserSubProgram* subProgram, float index, char* name)
{
    int32_t parameterIndex = 0;
    if (subProgram != nullptr && ParameterIndex(index, parameterIndex))
        subProgram->AddBuffer(parameterIndex, name);
    ReleaseParserText(name);
}

void AddConstantBuffer(ParserSubProgram* subProgram, char* name, float size)
{
    if (subProgram != nullptr)
        subProgram->AddConstantBuffer(name, NumberToInt(size));
    ReleaseParserText(name);
}

void AddConstantBufferBind(ParserSubProgram* subProgram, char* name, float bindIndex)
{
    int32_t index = 0;
    // A rejected index drops just this binding; the name is still released below and the parse
    // goes on.
    if (subProgram != nullptr && ParameterIndex(bindIndex, index))
        subProgram->AddConstantBufferBind(name, index);
    ReleaseParserText(name);
}
} // namespace ShaderKit
