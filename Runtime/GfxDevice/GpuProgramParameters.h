#pragma once

// The parameters a GPU program exposes (value, texture and buffer parameters, constant
// buffers, and where it expects the per-object built-ins), and PrepareValues, which gathers
// their values into one buffer before a draw. Layout of that buffer, parameter by parameter:
// the main value list, then each constant buffer's list (a scalar or vector takes 16 bytes,
// a scalar as (value, 0, 0, 0); a matrix a 32-bit float count then 16 floats, 68 bytes),
// then each texture parameter as an 80-byte TexEnvData, then each buffer parameter as its
// 32-bit handle (never a pointer, so the layout is the same on every target). valuesSize
// is the sum. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/BuiltinShaderParamIndices.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"

class GpuProgramValueSource;

constexpr int32_t kVectorParamBytes = 16;
constexpr int32_t kMatrixParamFloats = 16;
constexpr int32_t kMatrixParamBytes = 4 + kMatrixParamFloats * 4;
constexpr int32_t kTextureParamBytes = 80;
constexpr int32_t kBufferParamBytes = 4;

// The ordinary property names a shader's programs read and the value bytes they need,
// collected while its programs' parameters are added.
struct PropertyNamesSet
{
    core::set<int32_t, kMemShader> names;
    int32_t valueBytes = 0;
};

// The values PrepareValues took from outside the pass's own sheet, so a recorded command
// list can look them up again by name later (the global sheet's runs move, so only the
// source kind is kept, never an address).
struct GpuProgramValueRecording
{
    struct Entry
    {
        int32_t name;
        PropertySource source;
        // Of the value in the buffer, from the buffer's base.
        int32_t offset;
    };
    dynamic_array<Entry> entries{kMemShader};
};

class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        int32_t name;
        // Uniform location or register.
        int32_t index;
        int32_t arraySize;
        // As the program compiler reports it.
        int32_t type;
        uint8_t rowCount;
        uint8_t columnCount;
    };
    struct TextureParameter
    {
        int32_t name;
        int32_t index;
        // -1 when the API has none.
        int32_t samplerUnit;
        int32_t dimension;
    };
    struct BufferParameter
    {
        int32_t name;
        int32_t index;
    };
    struct ConstantBuffer
    {
        int32_t name;
        dynamic_array<ValueParameter> valueParams{kMemDynamicArray};
        int32_t size = 0;
        int32_t binding = 0;
        // Bytes from one column of a matrix in the buffer to the next.
        int32_t matrixStride = kVectorParamBytes;
    };
    // Location code: the constant-buffer index (as signed 16 bits, -1 for the main list) in
    // the low half, the parameter's index in its list in the high half.
    struct NameEntry
    {
        int32_t name;
        int32_t location;
    };
    enum Status : int32_t
    {
        kStatusNew = 0,
        kStatusChanged = 1,
        kStatusReady = 2,
    };

    // A vector (dimension 1-4) or, when it names the per-object scale vector, only its place
    // in builtinIndices. constantBuffer -1 for the main list, else an index CreateConstantBuffer
    // gave. `names`, when given, collects ordinary names.
    void AddVectorParam(const char* name, int32_t index, int32_t type, int32_t dimension,
                        int32_t constantBuffer, PropertyNamesSet* names);
    // A matrix, or only its place in builtinIndices for a per-object matrix.
    void AddMatrixParam(const char* name, int32_t index, int32_t rowCount, int32_t columnCount,
                        int32_t constantBuffer, PropertyNamesSet* names);
    void AddTextureParam(const char* name, int32_t index, int32_t samplerUnit, int32_t dimension,
                         PropertyNamesSet* names);
    void AddBufferParam(const char* name, int32_t index, PropertyNamesSet* names);
    // For a further program linked from the same text (another fog mode's), whose uniforms
    // may lie elsewhere: when `name` is a per-object built-in of the main list, it is now
    // expected at `index` (true); any other name changes nothing (false).
    bool RelocateBuiltinParam(const char* name, int32_t index, int32_t rowCount, int32_t columnCount);
    // Its index among the constant buffers.
    int32_t CreateConstantBuffer(const char* name, int32_t size, int32_t binding,
                                 int32_t matrixStride = kVectorParamBytes);

    // Builds the sorted name table when parameters changed since.
    void MakeReady();
    // The first parameter of that name in the (ready) name table; *constantBuffer, when
    // given, gets its buffer index or -1.
    const ValueParameter* FindParam(int32_t name, int32_t* constantBuffer) const;
    const TextureParameter* FindTextureParam(int32_t name, int32_t dimension) const;

    // Writes valuesSize bytes of values at `start` and returns the address after them. The
    // buffer runs from `base` to `end`; a buffer too small is an engine fault: asserted, and
    // nothing is written (start is returned). Values from outside the pass's own values are
    // noted in `recording` when given (offsets from `base`); a texture bound nowhere sets
    // *hasUnresolved.
    uint8_t* PrepareValues(const GpuProgramValueSource& values, uint8_t* base, uint8_t* start,
                           const uint8_t* end, GpuProgramValueRecording* recording, bool* hasUnresolved);

    const dynamic_array<ValueParameter>& GetValueParams() const { return m_ValueParams; }
    const dynamic_array<NameEntry>& GetNameTable() const { return m_NameTable; }
    const core::vector<TextureParameter, kMemDynamicArray>& GetTextureParams() const
    {
        return m_TextureParams;
    }
    const dynamic_array<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const core::vector<ConstantBuffer, kMemDynamicArray>& GetConstantBuffers() const
    {
        return m_ConstantBuffers;
    }
    const BuiltinShaderParamIndices& GetBuiltinIndices() const { return m_BuiltinIndices; }
    int32_t GetValuesSize() const { return m_ValuesSize; }
    Status GetStatus() const { return m_Status; }

private:
    dynamic_array<ValueParameter>& ListOf(int32_t constantBuffer);
    void AddValueParam(const ValueParameter& param, int32_t constantBuffer, int32_t bytes,
                       PropertyNamesSet* names);

    dynamic_array<ValueParameter> m_ValueParams{kMemDynamicArray};
    dynamic_array<NameEntry> m_NameTable{kMemDynamicArray};
    core::vector<TextureParameter, kMemDynamicArray> m_TextureParams;
    dynamic_array<BufferParameter> m_BufferParams{kMemDynamicArray};
    core::vector<ConstantBuffer, kMemDynamicArray> m_ConstantBuffers;
    BuiltinShaderParamIndices m_BuiltinIndices;
    int32_t m_ValuesSize = 0;
    Status m_Status = kStatusNew;
};
