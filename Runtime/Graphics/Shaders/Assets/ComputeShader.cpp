/*
 * Turns the loaded kernel and constant-buffer descriptions into device programs, bind tables and
 * one CPU block of constant values. PostLoad drops the old resources and builds new ones. After
 * that SetValueParam writes into the CPU block, SetTextureParam and SetBufferParam write into the
 * tables of one kernel, and Dispatch hands the values and inputs to the device before it runs the
 * program. The tables are indexed like the serialized lists, so a change to those lists needs the
 * resources destroyed and created again.
 */
#include "Runtime/Graphics/Shaders/Assets/ComputeShader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr int kMax = ComputeKernelState::kMaxEntries;

// The entries of a kernel list that fit its table; logs when some do not.
int FittingCount(size_t count, const char* shader, const ComputeShaderKernel& kernel, const char* kind)
{
    if (count <= static_cast<size_t>(kMax))
        return static_cast<int>(count);
    ErrorString(
        Format("Compute shader '%s': kernel '%s' uses %zu %s, more than %d; the extra ones are ignored",
               shader, kernel.name.GetName(), count, kind, kMax));
    // The result bounds the loops that fill the fixed arrays, so a kernel with 18 textures gets
    // the first 16 and the arrays are not overrun.
    return kMax;
}

// Returns the index of the first match, or -1. `count` is passed apart from the list because the
// run-time table may hold fewer entries than the list; it must not exceed the list's size.
template <class Resources> int FindResource(const Resources& list, int count, FastPropertyName name)
{
    for (int i = 0; i < count; ++i)
    {
        if (list[i].name == name)
            return i;
    }
    return -1;
}
} // namespace

template <class TransferFunction> void ComputeShaderResource::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(bindPoint);
}

template <class TransferFunction> void ComputeShaderBuiltinSampler::Transfer(TransferFunction& transfer)
{
    TRANSFER(sampler);
    TRANSFER(bindPoint);
}

template <class TransferFunction> void ComputeShaderKernel::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(cbs);
    TRANSFER(textures);
    TRANSFER(builtinSamplers);
    TRANSFER(inBuffers);
    TRANSFER(outBuffers);
    TRANSFER(code);
}

template <class TransferFunction> void ComputeShaderParam::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(type);
    TRANSFER(offset);
    TRANSFER(arraySize);
    TRANSFER(rowCount);
    TRANSFER(colCount);
}

template <class TransferFunction> void ComputeShaderCB::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(byteSize);
    TRANSFER(params);
}

ComputeShader::ComputeShader(MemoryLabel label) : NamedObject(label) {}

ComputeShader::~ComputeShader()
{
    DestroyGpuResources();
}

IMPLEMENT_OBJECT_SERIALIZE(ComputeShader)

template <class TransferFunction> void ComputeShader::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Kernels, "kernels");
    transfer.Transfer(m_ConstantBuffers, "constantBuffers");
}

void ComputeShader::PostLoad(int32_t mode)
{
    NamedObject::PostLoad(mode);
    // Must come before the create step, which overwrites the programs and handles without
    // releasing them.
    DestroyGpuResources();
    CreateGpuResources();
}

// Searches the stored kernels, not the run-time tables. When the layout was refused an index can
// still come back, but GetKernelCount is 0 then, so the setters and Dispatch ignore it.
int32_t ComputeShader::FindKernel(FastPropertyName name) const
{
    for (size_t i = 0; i < m_Kernels.size(); ++i)
    {
        if (m_Kernels[i].name == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool ComputeShader::CheckConstantBuffers() const
{
    // Too many buffers is only logged: the first 16 are still checked and used. A negative size or
    // offset, or too large a total, refuses the whole layout.
    if (m_ConstantBuffers.size() > static_cast<size_t>(kMaxConstantBuffers))
        ErrorString(
            Format("Compute shader '%s' has %zu constant buffers, more than %d; the extra ones are ignored",
                   GetName(), m_ConstantBuffers.size(), kMaxConstantBuffers));
    // In 64 bits, because two buffers of 1500000000 bytes each already exceed an int32.
    int64_t total = 0;
    const size_t count = std::min(m_ConstantBuffers.size(), static_cast<size_t>(kMaxConstantBuffers));
    for (size_t i = 0; i < count; ++i)
    {
        const ComputeShaderCB& buffer = m_ConstantBuffers[i];
        bool sound = buffer.byteSize >= 0;
        // Only negative offsets are refused here; one past the end of its buffer is caught when
        // SetValueParam writes.
        for (const ComputeShaderParam& param : buffer.params)
            sound = sound && param.offset >= 0;
        if (!sound)
        {
            ErrorString(
                Format("Compute shader '%s': constant buffer '%s' has a negative size or parameter offset",
                       GetName(), buffer.name.GetName()));
            return false;
        }
        total += buffer.byteSize;
    }
    if (total > std::numeric_limits<int32_t>::max())
    {
        ErrorString(
            Format("Compute shader '%s': its constant buffers take more than 2147483647 bytes", GetName()));
        return false;
    }
    return true;
}

// Builds the tables of one kernel. m_CBCount must be set before the call, as it bounds the search
// for constant buffers.
void ComputeShader::FillKernelState(const ComputeShaderKernel& kernel, ComputeKernelState& state) const
{
    const char* shader = GetName();
    state = ComputeKernelState();
    if (GfxDevice* device = GetGfxDevice())
        state.program = device->CreateComputeProgram(kernel.code.data(), kernel.code.size());
    // -1 stands for "not used", since 0 can be a real bind point.
    for (int32_t& bindPoint : state.cbBindPoints)
        bindPoint = -1;
    const int cbCount = FittingCount(kernel.cbs.size(), shader, kernel, "constant buffers");
    for (int j = 0; j < cbCount; ++j)
    {
        // Goes from the kernel's own list to the shader's buffer index by name. A kernel that
        // lists only the shader's buffer 2, at bind point 0, gets cbBindPoints[2] = 0 and -1
        // elsewhere. A name the shader does not have is skipped.
        const int l = FindResource(m_ConstantBuffers, m_CBCount, kernel.cbs[j].name);
        if (l >= 0)
            state.cbBindPoints[l] = kernel.cbs[j].bindPoint;
    }
    state.textureCount = FittingCount(kernel.textures.size(), shader, kernel, "textures");
    for (int j = 0; j < state.textureCount; ++j)
    {
        state.textureBindPoints[j] = kernel.textures[j].bindPoint;
        state.textures[j] = 0;
    }
    state.samplerCount = FittingCount(kernel.builtinSamplers.size(), shader, kernel, "samplers");
    for (int j = 0; j < state.samplerCount; ++j)
    {
        const ComputeShaderBuiltinSampler& sampler = kernel.builtinSamplers[j];
        // Bind point 3 with sampler value 2 packs to 0x00020003. The shift is done unsigned, so a
        // large sampler value does not overflow a signed int.
        state.samplers[j] = static_cast<int32_t>(static_cast<uint32_t>(sampler.bindPoint) |
                                                 (static_cast<uint32_t>(sampler.sampler) << 16));
    }
    state.inCount = FittingCount(kernel.inBuffers.size(), shader, kernel, "input buffers");
    for (int j = 0; j < state.inCount; ++j)
    {
        state.inBindPoints[j] = kernel.inBuffers[j].bindPoint;
        state.inBuffers[j] = 0;
    }
    state.outCount = FittingCount(kernel.outBuffers.size(), shader, kernel, "outputs");
    for (int j = 0; j < state.outCount; ++j)
    {
        // Each output starts as a buffer: a nonnegative bind point leaves the top bit,
        // kOutputIsTexture, clear until a texture is set.
        state.outBindPoints[j] = static_cast<uint32_t>(kernel.outBuffers[j].bindPoint);
        state.outBuffers[j] = 0;
        state.outTextures[j] = 0;
    }
}

void ComputeShader::CreateGpuResources()
{
    // A layout the tables cannot hold safely gets no device resources at all: no kernel can
    // be dispatched and no value is written.
    if (!CheckConstantBuffers())
        return;
    // Set before the kernels are filled, because FillKernelState looks up constant buffers within
    // this count.
    m_CBCount =
        static_cast<int32_t>(std::min(m_ConstantBuffers.size(), static_cast<size_t>(kMaxConstantBuffers)));
    m_KernelStates.resize_initialized(m_Kernels.size());
    for (size_t i = 0; i < m_Kernels.size(); ++i)
        FillKernelState(m_Kernels[i], m_KernelStates[i]);

    uint32_t total = 0;
    m_DirtyMask = 0;
    for (int32_t i = 0; i < m_CBCount; ++i)
    {
        // Each buffer starts where the one before it ends, without padding: sizes 64, 16 and 32
        // give offsets 0, 64 and 80 and a total of 112. CheckConstantBuffers has already kept the
        // total within an int32.
        m_CBOffsets[i] = total;
        m_CBSizes[i] = static_cast<uint32_t>(m_ConstantBuffers[i].byteSize);
        total += m_CBSizes[i];
    }
    // Parameters that are not set before a dispatch read as zero.
    m_CBData.resize_initialized(total, 0);
    if (GfxDevice* device = GetGfxDevice())
        device->CreateComputeConstantBuffers(m_CBCount, m_CBSizes, m_CBHandles);
}

void ComputeShader::DestroyGpuResources()
{
    // Nothing was created or all is released already, so repeated calls do no harm.
    if (m_KernelStates.empty() && m_CBCount == 0)
        return;
    if (GfxDevice* device = GetGfxDevice())
    {
        for (ComputeKernelState& state : m_KernelStates)
            device->DestroyComputeProgram(state.program);
        device->DestroyComputeConstantBuffers(m_CBCount, m_CBHandles);
    }
    // With no kernel states GetKernelCount is 0, which turns the texture and buffer setters and
    // Dispatch into no-ops until the next create. The counts are cleared only now because the
    // device calls above need them.
    m_KernelStates.clear();
    m_CBData.clear();
    m_CBCount = 0;
    m_DirtyMask = 0;
}

void ComputeShader::SetValueParam(FastPropertyName name, int32_t byteCount, const void* bytes)
{
    if (byteCount < 0 || bytes == nullptr)
        return;
    for (int32_t i = 0; i < m_CBCount; ++i)
    {
        // Widened for the range check: in a 64-byte buffer 16 bytes at offset 48 end at 64 and
        // fit, while 20 bytes do not.
        const int64_t size = m_CBSizes[i];
        for (const ComputeShaderParam& param : m_ConstantBuffers[i].params)
        {
            if (param.name != name)
                continue;
            // In 64 bits: an offset near the int32 limit must not wrap past the check.
            if (param.offset < 0 || param.offset >= size || int64_t{param.offset} + byteCount > size)
                return;
            // One bit per constant buffer; with at most 16 buffers the shift stays inside the
            // 32-bit mask.
            m_DirtyMask |= 1u << i;
            std::memcpy(m_CBData.data() + m_CBOffsets[i] + param.offset, bytes,
                        static_cast<size_t>(byteCount));
        }
    }
}

void ComputeShader::SetTextureParam(int32_t kernel, FastPropertyName name, TextureID texture)
{
    if (kernel < 0 || kernel >= GetKernelCount())
        return;
    const ComputeShaderKernel& source = m_Kernels[kernel];
    ComputeKernelState& state = m_KernelStates[kernel];
    // Searches only the entries that have a table slot, so the index found is valid in both the
    // kernel's list and its state. The name is looked up among inputs and outputs independently,
    // and a name in both sets both.
    const int input = FindResource(source.textures, state.textureCount, name);
    if (input >= 0)
        state.textures[input] = texture;
    const int output = FindResource(source.outBuffers, state.outCount, name);
    if (output >= 0)
    {
        state.outTextures[output] = texture;
        state.outBindPoints[output] |= ComputeKernelState::kOutputIsTexture;
    }
}

void ComputeShader::SetBufferParam(int32_t kernel, FastPropertyName name, ComputeBufferID buffer)
{
    if (kernel < 0 || kernel >= GetKernelCount())
        return;
    const ComputeShaderKernel& source = m_Kernels[kernel];
    ComputeKernelState& state = m_KernelStates[kernel];
    const int input = FindResource(source.inBuffers, state.inCount, name);
    if (input >= 0)
        state.inBuffers[input] = buffer;
    const int output = FindResource(source.outBuffers, state.outCount, name);
    if (output >= 0)
    {
        state.outBuffers[output] = buffer;
        // Clears only the flag and keeps the bind point: 0x80000003 becomes 3. A texture ID set
        // earlier stays in outTextures, so the flag is what tells which of the two is bound.
        state.outBindPoints[output] &= ~ComputeKernelState::kOutputIsTexture;
    }
}

// Missing platform support is logged; a bad kernel index or no device returns silently. The
// constant data and the inputs go to the device first, because the program is started right after.
void ComputeShader::Dispatch(int32_t kernel, int32_t x, int32_t y, int32_t z)
{
    if (!GetGraphicsCaps().hasComputeShaders)
    {
        ErrorString("Platform does not support compute shaders");
        return;
    }
    if (kernel < 0 || kernel >= GetKernelCount())
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const ComputeKernelState& state = m_KernelStates[kernel];
    device->UpdateComputeConstantBuffers(m_CBCount, m_CBHandles, m_CBData.data(), m_CBData.size());
    device->UpdateComputeResources(state.textureCount, state.textures, state.inCount, state.inBuffers);
    device->DispatchComputeProgram(state.program, x, y, z);
    for (int32_t i = 0; i < m_CBCount; ++i)
    {
        // Only buffers this kernel binds lose their dirty bit: with mask 0b101 and a kernel that
        // uses buffer 0 alone, 0b100 remains.
        if (state.cbBindPoints[i] >= 0)
            m_DirtyMask &= ~(1u << i);
    }
}
