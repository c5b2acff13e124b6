/*
 * Collects the parameters of a GPU program and packs their current values into one contiguous
 * buffer. Adding a parameter grows the expected byte total, while per-object built-ins are
 * diverted to their own index table and take no space. MakeReady sorts the value lists by name and
 * builds the lookup table, which fixes the order in which PrepareValues writes. The sizes added
 * during registration must match the bytes the writing code advances by, because the one capacity
 * check relies on that total.
 */
#include "Runtime/GfxDevice/GpuProgramParameters.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GpuProgramValueSource.h"
#include "Runtime/Graphics/Shaders/TexEnvData.h"

namespace
{
constexpr int32_t kMainList = -1;

// Buffer 1 with index 3 gives 0x00030001, and the main list with index 2 gives 0x0002FFFF. The
// cast to 16 unsigned bits keeps the sign bits of -1 from overwriting the index in the high half.
int32_t LocationCode(int32_t constantBuffer, size_t index)
{
    return static_cast<int32_t>((static_cast<uint32_t>(index) << 16) |
                                static_cast<uint16_t>(static_cast<int16_t>(constantBuffer)));
}

// The signed 16-bit cast turns 0xFFFF back into -1, the main list.
int32_t ConstantBufferOf(int32_t location)
{
    return static_cast<int16_t>(location & 0xFFFF);
}

// The shift is unsigned so that an index of 0x8000 or more does not come back negative.
size_t ParamIndexOf(int32_t location)
{
    return static_cast<uint32_t>(location) >> 16;
}

// A name's bytes count once per set: a second program reading the same name adds nothing. Names of
// a kind other than ordinary are left out, and an index of -1 is let through without asking for
// its kind.
void AddToNames(PropertyNamesSet* names, FastPropertyName name, int32_t bytes)
{
    if (names == nullptr || (name.index != -1 && name.GetKind() != kPropertyNameOrdinary))
        return;
    if (names->names.insert(name.index).second)
        names->valueBytes += bytes;
}

// Orders by property index, not by the text of the name.
bool ByName(const GpuProgramParameters::ValueParameter& a, const GpuProgramParameters::ValueParameter& b)
{
    return a.name < b.name;
}

// Values from the pass's own sheet are not recorded. The offset is measured from the buffer's
// base, not from where this program's values start.
void Record(GpuProgramValueRecording* recording, int32_t name, PropertySource source, const uint8_t* base,
            const uint8_t* at)
{
    if (recording != nullptr && source != kPropertySourceSheet)
        recording->entries.push_back({name, source, static_cast<int32_t>(at - base)});
}

// Writes one list in its current order and returns the address after it, so that the next list can
// continue there. Nothing here checks for space; PrepareValues does that before the first write.
uint8_t* WriteValues(const dynamic_array<GpuProgramParameters::ValueParameter>& params,
                     const GpuProgramValueSource& values, const uint8_t* base, uint8_t* out,
                     GpuProgramValueRecording* recording)
{
    for (const GpuProgramParameters::ValueParameter& param : params)
    {
        const FastPropertyName name{param.name};
        PropertySource source = kPropertySourceSheet;
        if (param.rowCount == 1 && param.arraySize <= 1)
        {
            if (param.columnCount == 1)
            {
                const float vector[4] = {values.LookupFloat(name, &source), 0.0f, 0.0f, 0.0f};
                std::memcpy(out, vector, kVectorParamBytes);
            }
            else
                std::memcpy(out, &values.LookupVector(name, &source), kVectorParamBytes);
            Record(recording, param.name, source, base, out);
            out += kVectorParamBytes;
            continue;
        }
        // Asks for at least 16 floats even for a smaller matrix: a 3x3 one needs 9 but still
        // requests 16.
        const int32_t wanted =
            std::max(param.rowCount * param.arraySize * param.columnCount, kMatrixParamFloats);
        int32_t found = 0;
        const float* floats = values.LookupValueArray(name, wanted, &found, &source);
        // The recorded offset is that of the float count, four bytes before the first float.
        Record(recording, param.name, source, base, out);
        // Every matrix takes the same 16 floats, so the layout never depends on the sheet.
        const int32_t count = kMatrixParamFloats;
        std::memcpy(out, &count, sizeof(count));
        uint8_t* matrix = out + sizeof(count);
        // A missing or short value is padded with zeros: with 12 floats found, 48 bytes are copied
        // and the last 16 cleared. Without this, bytes left in the buffer from earlier use would
        // reach the program.
        const int32_t copied = floats != nullptr ? std::clamp(found, 0, kMatrixParamFloats) : 0;
        if (copied == kMatrixParamFloats)
            std::memcpy(matrix, floats, sizeof(float) * kMatrixParamFloats);
        else
        {
            if (copied > 0)
                std::memcpy(matrix, floats, sizeof(float) * copied);
            std::memset(matrix + sizeof(float) * copied, 0, sizeof(float) * (kMatrixParamFloats - copied));
        }
        out += kMatrixParamBytes;
    }
    return out;
}
} // namespace

// Does no range check, so the index must be validated first, as both public callers do.
dynamic_array<GpuProgramParameters::ValueParameter>& GpuProgramParameters::ListOf(int32_t constantBuffer)
{
    if (constantBuffer == kMainList)
        return m_ValueParams;
    return m_ConstantBuffers[constantBuffer].valueParams;
}

// The byte count passed in must be what WriteValues uses for this parameter. The status change
// makes the next MakeReady sort again, since the new entry sits unsorted at the end of its list.
void GpuProgramParameters::AddValueParam(const ValueParameter& param, int32_t constantBuffer, int32_t bytes,
                                         PropertyNamesSet* names)
{
    ListOf(constantBuffer).push_back(param);
    m_ValuesSize += bytes;
    m_Status = kStatusChanged;
    AddToNames(names, FastPropertyName{param.name}, bytes);
}

void GpuProgramParameters::AddVectorParam(const char* name, int32_t index, int32_t type, int32_t dimension,
                                          int32_t constantBuffer, PropertyNamesSet* names)
{
    if (constantBuffer < kMainList || constantBuffer >= static_cast<int32_t>(m_ConstantBuffers.size()))
    {
        AssertString("AddVectorParam: no such constant buffer");
        return;
    }
    // The built-in table identifies a constant buffer by its property name index, not by its
    // position in the list.
    const int32_t bufferID = constantBuffer == kMainList ? -1 : m_ConstantBuffers[constantBuffer].name;
    // A recognised built-in ends here: it joins no list, adds no bytes and is not put into the
    // names.
    if (m_BuiltinIndices.CheckVectorParam(name, index, dimension, bufferID))
        return;
    FastPropertyName property;
    property.Init(name);
    AddValueParam({property.index, index, 1, type, 1, static_cast<uint8_t>(dimension)}, constantBuffer,
                  kVectorParamBytes, names);
}

void GpuProgramParameters::AddMatrixParam(const char* name, int32_t index, int32_t rowCount,
                                          int32_t columnCount, int32_t constantBuffer,
                                          PropertyNamesSet* names)
{
    if (constantBuffer < kMainList || constantBuffer >= static_cast<int32_t>(m_ConstantBuffers.size()))
    {
        AssertString("AddMatrixParam: no such constant buffer");
        return;
    }
    const int32_t bufferID = constantBuffer == kMainList ? -1 : m_ConstantBuffers[constantBuffer].name;
    if (m_BuiltinIndices.CheckMatrixParam(name, index, rowCount, columnCount, bufferID))
        return;
    FastPropertyName property;
    property.Init(name);
    // The type is stored as 0, as this method is given none.
    AddValueParam(
        {property.index, index, 1, 0, static_cast<uint8_t>(rowCount), static_cast<uint8_t>(columnCount)},
        constantBuffer, kMatrixParamBytes, names);
}

bool GpuProgramParameters::RelocateBuiltinParam(const char* name, int32_t index, int32_t rowCount,
                                                int32_t columnCount)
{
    // A single row is treated as a vector and anything else as a matrix. The -1 restricts the
    // check to built-ins outside constant buffers.
    return rowCount == 1 ? m_BuiltinIndices.CheckVectorParam(name, index, columnCount, -1)
                         : m_BuiltinIndices.CheckMatrixParam(name, index, rowCount, columnCount, -1);
}

void GpuProgramParameters::AddTextureParam(const char* name, int32_t index, int32_t samplerUnit,
                                           int32_t dimension, PropertyNamesSet* names)
{
    FastPropertyName property;
    property.Init(name);
    // The status stays as it is because textures are not part of the name table; they are written
    // in the order they were added.
    m_TextureParams.push_back({property.index, index, samplerUnit, dimension});
    m_ValuesSize += kTextureParamBytes;
    AddToNames(names, property, kTextureParamBytes);
}

void GpuProgramParameters::AddBufferParam(const char* name, int32_t index, PropertyNamesSet* names)
{
    FastPropertyName property;
    property.Init(name);
    m_BufferParams.push_back({property.index, index});
    m_ValuesSize += kBufferParamBytes;
    AddToNames(names, property, kBufferParamBytes);
}

// Buffers are only appended, so a returned index stays valid, and a repeated name makes a second
// buffer.
int32_t GpuProgramParameters::CreateConstantBuffer(const char* name, int32_t size, int32_t binding,
                                                   int32_t matrixStride)
{
    FastPropertyName property;
    property.Init(name);
    ConstantBuffer& buffer = m_ConstantBuffers.emplace_back();
    buffer.name = property.index;
    buffer.size = size;
    buffer.binding = binding;
    buffer.matrixStride = matrixStride;
    return static_cast<int32_t>(m_ConstantBuffers.size() - 1);
}

void GpuProgramParameters::MakeReady()
{
    // A new object has no value parameters and thus an empty table, and a ready one is already
    // sorted, so neither needs work.
    if (m_Status != kStatusChanged)
    {
        m_Status = kStatusReady;
        return;
    }
    m_NameTable.clear();
    // Each list is sorted before its location codes are made, because a code holds the position
    // after sorting. Main-list names 7 and 3 become 3 and 7, with codes 0x0000FFFF and 0x0001FFFF.
    // Pointers into the lists taken earlier may then refer to other parameters.
    std::stable_sort(m_ValueParams.begin(), m_ValueParams.end(), ByName);
    for (size_t i = 0; i < m_ValueParams.size(); ++i)
        m_NameTable.push_back({m_ValueParams[i].name, LocationCode(kMainList, i)});
    for (size_t buffer = 0; buffer < m_ConstantBuffers.size(); ++buffer)
    {
        dynamic_array<ValueParameter>& params = m_ConstantBuffers[buffer].valueParams;
        std::stable_sort(params.begin(), params.end(), ByName);
        for (size_t i = 0; i < params.size(); ++i)
            m_NameTable.push_back({params[i].name, LocationCode(static_cast<int32_t>(buffer), i)});
    }
    // Being stable, this keeps equal names in the order they were pushed, so FindParam prefers the
    // main list, then the lowest buffer index.
    std::stable_sort(m_NameTable.begin(), m_NameTable.end(),
                     [](const NameEntry& a, const NameEntry& b) { return a.name < b.name; });
    m_Status = kStatusReady;
}

// Parameters added since the last MakeReady are not found. The returned pointer refers into the
// list itself and should not be held across further additions or sorting.
const GpuProgramParameters::ValueParameter* GpuProgramParameters::FindParam(int32_t name,
                                                                            int32_t* constantBuffer) const
{
    for (const NameEntry& entry : m_NameTable)
    {
        if (entry.name != name)
            continue;
        const int32_t buffer = ConstantBufferOf(entry.location);
        if (constantBuffer != nullptr)
            *constantBuffer = buffer;
        const dynamic_array<ValueParameter>& list =
            buffer == kMainList ? m_ValueParams : m_ConstantBuffers[buffer].valueParams;
        return &list[ParamIndexOf(entry.location)];
    }
    return nullptr;
}

// Both name and dimension must match, so the same name may be registered once per dimension.
const GpuProgramParameters::TextureParameter* GpuProgramParameters::FindTextureParam(int32_t name,
                                                                                     int32_t dimension) const
{
    for (const TextureParameter& param : m_TextureParams)
    {
        if (param.name == name && param.dimension == dimension)
            return &param;
    }
    return nullptr;
}

uint8_t* GpuProgramParameters::PrepareValues(const GpuProgramValueSource& values, uint8_t* base,
                                             uint8_t* start, const uint8_t* end,
                                             GpuProgramValueRecording* recording, bool* hasUnresolved)
{
    // This single check covers all the writes below. One vector, one matrix, one texture and one
    // buffer need 16 + 68 + 80 + 4 = 168 bytes, placed at offsets 0, 16, 84 and 164 from the
    // start.
    if (end - start < m_ValuesSize)
    {
        AssertString("PrepareValues: the value buffer is smaller than the program's values");
        return start;
    }
    // Must come before any write, since sorting changes the order, and so the offsets, of the
    // values.
    if (m_Status != kStatusReady)
        MakeReady();
    uint8_t* out = WriteValues(m_ValueParams, values, base, start, recording);
    for (const ConstantBuffer& buffer : m_ConstantBuffers)
        out = WriteValues(buffer.valueParams, values, base, out, recording);
    for (const TextureParameter& param : m_TextureParams)
    {
        PropertySource source = kPropertySourceSheet;
        const TexEnvData* found = values.LookupTexEnv(FastPropertyName{param.name}, param.dimension, &source);
        TexEnvData data;
        if (found != nullptr)
            data = *found;
        else
        {
            // An unresolved texture still fills its 80 bytes with default data that carries the
            // name, so later offsets hold. The flag is only ever set here, so the caller has to
            // clear it beforehand.
            data.propertyName = param.name;
            *hasUnresolved = true;
        }
        Record(recording, param.name, source, base, out);
        // Copied bytewise because a preceding 68-byte matrix can leave the address unaligned for
        // the structure.
        std::memcpy(out, &data, kTextureParamBytes);
        out += kTextureParamBytes;
    }
    for (const BufferParameter& param : m_BufferParams)
    {
        PropertySource source = kPropertySourceSheet;
        const int32_t handle = values.LookupBuffer(FastPropertyName{param.name}, &source);
        Record(recording, param.name, source, base, out);
        std::memcpy(out, &handle, kBufferParamBytes);
        out += kBufferParamBytes;
    }
    return out;
}
