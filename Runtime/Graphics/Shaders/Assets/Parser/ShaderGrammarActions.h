#pragma once

// What the grammar's actions (ShaderGrammar.y) do beyond setting one field: taking token
// texts (each released to the parse's string allocator once it is read), adding properties,
// passes and programs to the tree, closing blocks, and the sub-program parameters. Texts
// are taken by char pointer and released here; records passed by pointer are taken over.
// Numbers used as integers are truncated toward zero and saturate to the 32-bit range.
// Main thread, during a parse.

#include <cstdint>
#include <memory>

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserGlobals.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserShader.h"

namespace ShaderKit
{
// A float value on the parser's value stack (a plain record, as the stack's union needs):
// a number (name -1) or a property reference (value 0).
struct ParsedFloat
{
    float value;
    int32_t name;
};

using PropertyList = core::vector<ParserProperty, kMemShader>;
using TextList = core::vector<core::string, kMemShader>;
using PassList = core::vector<std::unique_ptr<ParserBasePass>, kMemShader>;
using TextureStageList = core::vector<TextureStage, kMemShader>;

// A "Combine" with two expressions reads the alpha of both sources of the second.
constexpr uint32_t kCombinerAlphaOfSources = 0x00040004;

// The parser's stacks, from the labelled allocator; null when there is no memory.
void* AllocateParserStack(size_t size);
void FreeParserStack(void* block);

core::string TakeText(char* text);
int32_t TakePropertyID(char* text);
ShaderTagID TakeTagID(char* text);
int32_t NumberToInt(float number);

inline FloatVal ToFloatVal(ParsedFloat value)
{
    return FloatVal{value.value, value.name};
}
inline ParsedFloat CodeValue(int32_t code)
{
    return ParsedFloat{static_cast<float>(code), -1};
}
ParsedFloat PropertyValue(char* text);
VectorVal* NewColor(ParsedFloat x, ParsedFloat y, ParsedFloat z, ParsedFloat w);
VectorVal* NewColorProperty(char* text);
VectorVal TakeColor(VectorVal* color);

// The shader record.
void SetShaderName(const char* text);
void StoreProperties(PropertyList* properties);
void AppendSubShader(ParserSubShader* subShader);
void SetFallback(char* text);
void SetFallbackOff();
void AddDependency(char* dependencyName, char* shaderName);
void SetCustomEditor(char* text);

// Properties: `value` is taken over.
void AddProperty(PropertyList& list, TextList* attributes, char* name, char* description,
                 ParserPropertyKind kind, Vector4f* value);
void AddTextureProperty(PropertyList& list, TextList* attributes, char* name, char* description,
                        int32_t dimension, char* defaultTexture, ParserTexEnv* options);

// Sub-shaders and passes, from the top state.
ParserSubShader* MakeSubShader(PassList* passes);
void BeginPass();
ParserBasePass* MakePass(TextureStageList* stages);
// Adds the entries of `list` whose keys `tags` lacks; frees the list.
void InsertTags(ShaderTagMap& tags, ShaderTagMap* list);
void AddValidatedBinding(ParserChannels& channels, char* source, int32_t input);

// Blocks: copy the block's fields from the block's state (the top) into the enclosing one,
// then pop the block's state.
void EndFogBlock(ParserState& outer, const ParserState& block);
void EndMaterialBlock(ParserState& outer, const ParserState& block);
void EndStencilBlock(ParserState& outer, const ParserState& block);
void SetBlend(ParserState& state, ParsedFloat source, ParsedFloat destination, ParsedFloat sourceAlpha,
              ParsedFloat destinationAlpha);

// Texture stages.
TextureStage* NewTextureStage();
int32_t MakeCombiner(int32_t firstSource, int32_t operation, int32_t secondSource, int32_t scale);

// Programs: a "Program" statement files its program under its kind in the pass's slots.
void StoreProgram(char* kindText, ParserProgram* program);
void AppendSubProgram(ParserProgram& program, ParserSubProgram* subProgram);
void BeginNamedSubProgram(const char* api);
// Null while the sub-program is skipped: the items below then only release their texts.
ParserSubProgram* NewSubProgram();
void SetSubProgramText(ParserSubProgram* subProgram, char* text);
void AddSubProgramBinding(ParserSubProgram* subProgram, char* source, int32_t input);
void SetSubProgramKeywords(ParserSubProgram* subProgram, TextList* names);
// A negative index or sampler is reported as "Shader program had errors" and the parameter
// left out; dimensions and rows are kept within 1 to 4.
void AddValueParam(ParserSubProgram* subProgram, ParserValueType type, float index, char* name,
                   float dimension);
void AddMatrixParam(ParserSubProgram* subProgram, float index, char* name, float rows);
void AddTextureParam(ParserSubProgram* subProgram, float index, char* name, int32_t dimension, float sampler);
// Index and sampler: the number of texture parameters before it.
void AddNextTextureParam(ParserSubProgram* subProgram, char* name, int32_t dimension);
void AddBufferParam(ParserSubProgram* subProgram, float index, char* name);
void AddConstantBuffer(ParserSubProgram* subProgram, char* name, float size);
void AddConstantBufferBind(ParserSubProgram* subProgram, char* name, float bindIndex);
} // namespace ShaderKit
