#include "Runtime/GfxDevice/GLES/UniformCache.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslUniforms.h"
#include "Runtime/GfxDevice/GLES/UniformBufferSet.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// One slot holds the widest value a location takes: four 32-bit floats or ints, whatever
// the pointer size.
constexpr size_t kSlotBytes = 16;
static_assert(kSlotBytes == 4 * sizeof(float) && kSlotBytes == 4 * sizeof(GLint));

void SendVector(bool isInteger, GLint location, const void* values, int dimension)
{
    const GLFunctions& gl = GL();
    if (isInteger)
    {
        const auto* ints = static_cast<const GLint*>(values);
        switch (dimension)
        {
        case 1:
            gl.glUniform1iv(location, 1, ints);
            break;
        case 2:
            gl.glUniform2iv(location, 1, ints);
            break;
        case 3:
            gl.glUniform3iv(location, 1, ints);
            break;
        default:
            gl.glUniform4iv(location, 1, ints);
            break;
        }
        return;
    }
    const auto* floats = static_cast<const GLfloat*>(values);
    switch (dimension)
    {
    case 1:
        gl.glUniform1fv(location, 1, floats);
        break;
    case 2:
        gl.glUniform2fv(location, 1, floats);
        break;
    case 3:
        gl.glUniform3fv(location, 1, floats);
        break;
    default:
        gl.glUniform4fv(location, 1, floats);
        break;
    }
}

void SendMatrix(GLint location, int rowCount, const float* matrix)
{
    if (rowCount == 3)
    {
        const float upperLeft[9] = {matrix[0], matrix[1], matrix[2], matrix[4], matrix[5],
                                    matrix[6], matrix[8], matrix[9], matrix[10]};
        GL().glUniformMatrix3fv(location, 1, GL_FALSE, upperLeft);
    }
    else
        GL().glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
}

// Bytes a parameter takes in the values buffer.
int32_t ValueBytes(const GpuProgramParameters::ValueParameter& param)
{
    return param.rowCount == 1 ? kVectorParamBytes : kMatrixParamBytes;
}
// A parameter of a uniform block into the device's copy of the block: vectors at their
// offset, matrices column by column at the block's stride.
void WriteBlockValue(UniformBufferSet& blocks, int32_t entry, int32_t matrixStride,
                     const GpuProgramParameters::ValueParameter& param, const uint8_t* values)
{
    if (param.rowCount == 1)
    {
        blocks.SetValue(entry, param.index, values, size_t(param.columnCount) * sizeof(float));
        return;
    }
    float matrix[kMatrixParamFloats];
    std::memcpy(matrix, values + sizeof(int32_t), sizeof(matrix));
    blocks.SetMatrix(entry, param.index, matrix, param.rowCount, matrixStride);
}
} // namespace

UniformCache::~UniformCache()
{
    Free();
}

void UniformCache::Allocate(int32_t slotCount)
{
    Free();
    if (slotCount <= 0)
        return;
    m_Slots = static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemShader, slotCount * kSlotBytes, kSlotBytes));
    std::memset(m_Slots, 0xFF, slotCount * kSlotBytes);
    m_SlotCount = slotCount;
}

void UniformCache::Free()
{
    VEXEL_FREE(kMemShader, m_Slots);
    m_Slots = nullptr;
    m_SlotCount = 0;
}

void UniformCache::SetUniformByDimension(bool isInteger, GLint location, const void* values, int dimension)
{
    if (location < 0)
        return;
    const size_t bytes = sizeof(float) * static_cast<size_t>(std::clamp(dimension, 1, 4));
    if (location < m_SlotCount)
    {
        uint8_t* slot = m_Slots + static_cast<size_t>(location) * kSlotBytes;
        if (std::memcmp(slot, values, bytes) == 0)
            return;
        std::memcpy(slot, values, bytes);
    }
    SendVector(isInteger, location, values, dimension);
}

void AllocateUniformCache(UniformCache& cache, const GpuProgramParameters& params, GLint fogParamsLocation,
                          GLint fogColorLocation)
{
    GLint highest = std::max(fogParamsLocation, fogColorLocation);
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams())
    {
        if (param.rowCount == 1 && param.arraySize == 1)
            highest = std::max(highest, param.index);
    }
    cache.Allocate(highest + 1);
}

const uint8_t* SetBuiltinUniforms(UniformCache& cache, const GpuProgramParameters& params,
                                  const uint8_t* values, const GLint* locations)
{
    const dynamic_array<GpuProgramParameters::ValueParameter>& valueParams = params.GetValueParams();
    for (size_t i = 0; i < valueParams.size(); ++i)
    {
        const GpuProgramParameters::ValueParameter& param = valueParams[i];
        const GLint location = locations != nullptr ? locations[i] : param.index;
        if (param.rowCount == 1)
            cache.SetUniformByDimension(param.type != kGlslValueFloat, location, values, param.columnCount);
        else if (location >= 0)
        {
            float matrix[kMatrixParamFloats];
            std::memcpy(matrix, values + sizeof(int32_t), sizeof(matrix));
            SendMatrix(location, param.rowCount, matrix);
        }
        values += ValueBytes(param);
    }
    DeviceStateGLES* state = GetCurrentDeviceStateGLES();
    UniformBufferSet* blocks = state != nullptr ? state->uniformBuffers : nullptr;
    if (blocks != nullptr)
        blocks->ResetBindings();
    for (const GpuProgramParameters::ConstantBuffer& buffer : params.GetConstantBuffers())
    {
        int32_t entry = -1;
        if (blocks != nullptr)
        {
            entry = blocks->Find(buffer.name, buffer.binding, buffer.size);
            if (entry < 0 && blocks->GetOrCreate(buffer.name, buffer.size) >= 0)
                entry = blocks->Find(buffer.name, buffer.binding, buffer.size);
        }
        for (const GpuProgramParameters::ValueParameter& param : buffer.valueParams)
        {
            if (entry >= 0)
                WriteBlockValue(*blocks, entry, buffer.matrixStride, param, values);
            values += ValueBytes(param);
        }
    }
    return values;
}

void UseProgram(GLuint program)
{
    DeviceStateGLES* state = GetCurrentDeviceStateGLES();
    if (state != nullptr && state->activeProgram == program)
    {
        if (!GetGraphicsCaps().gles.rebindProgramOnEveryUse)
            return;
        GL().glUseProgram(0);
    }
    GL().glUseProgram(program);
    if (state != nullptr)
        state->activeProgram = program;
}
