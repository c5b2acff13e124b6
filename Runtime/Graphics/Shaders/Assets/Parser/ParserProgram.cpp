/*
 * Fills one sub-program's lists while its text is read, appending so that the order of the calls
 * is kept. The calls depend on order: once AddConstantBuffer has run, value and matrix parameters
 * go to the newest buffer, so a buffer must be added before its parameters and the loose ones
 * before the first buffer.
 */
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserProgram.h"

#include <utility>

namespace ShaderKit
{
namespace
{
constexpr size_t kReservedValueParams = 8;
constexpr size_t kReservedMatrixParams = 4;
constexpr size_t kReservedTextureParams = 4;
} // namespace

ParserSubProgram::ParserSubProgram()
{
    // Only capacity, not a limit: longer lists still grow.
    valueParams.reserve(kReservedValueParams);
    matrixParams.reserve(kReservedMatrixParams);
    textureParams.reserve(kReservedTextureParams);
}

void ParserSubProgram::SetKeywords(const core::vector<core::string, kMemShader>& names)
{
    // Without the reset, keywords of an earlier call would stay enabled.
    keywords.Reset();
    for (const core::string& name : names)
        keywords.Enable(GetOrCreateShaderKeyword(name));
}

void ParserSubProgram::AddValueParam(ParserValueType type, int32_t index, int32_t dimension,
                                     core::string_view name)
{
    // `auto&` matters: a copy of the list would take the parameter and be lost.
    auto& list = constantBuffers.empty() ? valueParams : constantBuffers.back().valueParams;
    list.push_back(ParserValueParam{core::string(name), type, index, dimension});
}

void ParserSubProgram::AddMatrixParam(int32_t index, core::string_view name, int32_t rows)
{
    auto& list = constantBuffers.empty() ? matrixParams : constantBuffers.back().matrixParams;
    list.push_back(ParserMatrixParam{core::string(name), index, rows});
}

void ParserSubProgram::AddTextureParam(int32_t index, core::string_view name, int32_t dimension,
                                       int32_t samplerIndex)
{
    textureParams.push_back(ParserTextureParam{core::string(name), index, samplerIndex, dimension});
}

void ParserSubProgram::AddBuffer(int32_t index, core::string_view name)
{
    buffers.push_back(ParserBufferParam{core::string(name), index});
}

void ParserSubProgram::AddConstantBuffer(core::string_view name, int32_t size)
{
    // The new buffer starts with empty lists, which later AddValueParam and AddMatrixParam calls
    // fill through `back()`.
    ParserConstantBuffer buffer;
    buffer.name = name;
    buffer.size = size;
    constantBuffers.push_back(std::move(buffer));
}

void ParserSubProgram::AddConstantBufferBind(core::string_view name, int32_t bindIndex)
{
    constantBufferBinds.push_back(ParserConstantBufferBind{core::string(name), bindIndex});
}
} // namespace ShaderKit
