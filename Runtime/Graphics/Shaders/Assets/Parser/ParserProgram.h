#pragma once

// The GPU programs of a parsed pass: per program kind one `ParserProgram`, the compiled
// variants (`ParserSubProgram`) written for this renderer in text order, each with its
// program text, channel bindings, keyword set and the parameters it reads. Main thread.

#include <cstdint>
#include <memory>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserChannels.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

namespace ShaderKit
{
enum ParserValueType : int32_t
{
    kParserValueFloat = 0,
    kParserValueInt = 1,
    kParserValueBool = 2,
};

struct ParserValueParam
{
    core::string name;
    ParserValueType type = kParserValueFloat;
    int32_t index = 0;
    // 1 to 4 components.
    int32_t dimension = 1;
};

struct ParserMatrixParam
{
    core::string name;
    int32_t index = 0;
    // 1 to 4 rows.
    int32_t rows = 4;
};

struct ParserTextureParam
{
    core::string name;
    int32_t index = 0;
    int32_t samplerIndex = 0;
    // A TextureDimension code.
    int32_t dimension = 0;
};

struct ParserBufferParam
{
    core::string name;
    int32_t index = 0;
};

struct ParserConstantBuffer
{
    core::string name;
    core::vector<ParserMatrixParam, kMemShader> matrixParams;
    core::vector<ParserValueParam, kMemShader> valueParams;
    // In bytes.
    int32_t size = 0;
};

struct ParserConstantBufferBind
{
    core::string name;
    int32_t bindIndex = 0;
};

struct ParserSubProgram
{
    ParserSubProgram();

    // Replaces the keyword set with the keywords named (a name the full registry cannot
    // take sets nothing).
    void SetKeywords(const core::vector<core::string, kMemShader>& names);
    // Value and matrix parameters go into the last constant buffer declared, when there is
    // one, else into the sub-program's own lists.
    void AddValueParam(ParserValueType type, int32_t index, int32_t dimension, core::string_view name);
    void AddMatrixParam(int32_t index, core::string_view name, int32_t rows);
    void AddTextureParam(int32_t index, core::string_view name, int32_t dimension, int32_t samplerIndex);
    void AddBuffer(int32_t index, core::string_view name);
    void AddConstantBuffer(core::string_view name, int32_t size);
    void AddConstantBufferBind(core::string_view name, int32_t bindIndex);

    core::string text;
    // As written, not validated.
    ParserChannels channels;
    ShaderKeywordSet keywords;
    core::vector<ParserValueParam, kMemShader> valueParams;
    core::vector<ParserMatrixParam, kMemShader> matrixParams;
    core::vector<ParserTextureParam, kMemShader> textureParams;
    core::vector<ParserBufferParam, kMemShader> buffers;
    core::vector<ParserConstantBuffer, kMemShader> constantBuffers;
    core::vector<ParserConstantBufferBind, kMemShader> constantBufferBinds;
};

struct ParserProgram
{
    core::vector<std::unique_ptr<ParserSubProgram>, kMemShader> subPrograms;
};
} // namespace ShaderKit
