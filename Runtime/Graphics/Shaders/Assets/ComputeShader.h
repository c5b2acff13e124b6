#pragma once

// The asset of precompiled compute kernels: per kernel its code and the bind points of the
// constant buffers, textures, samplers and buffers it uses, plus the layout of the shader's
// constant buffers. Loading creates one device program per kernel and a zeroed CPU copy of
// every constant buffer; values, textures and buffers are set by name and reach the device
// when a kernel is dispatched. Bound textures and buffers are plain IDs: the shader does not
// keep their objects alive. Main thread only.

#include <cstdint>

#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/SavedPropertySheet.h"
#include "Runtime/Serialize/ObjectTransfer.h"

struct ComputeShaderResource
{
    DECLARE_SERIALIZE(ComputeShaderResource)
    FastPropertyName name;
    int32_t bindPoint = 0;
};

struct ComputeShaderBuiltinSampler
{
    DECLARE_SERIALIZE(ComputeShaderBuiltinSampler)
    int32_t sampler = 0;
    int32_t bindPoint = 0;
};

struct ComputeShaderKernel
{
    DECLARE_SERIALIZE(ComputeShaderKernel)
    using Resources = core::vector<ComputeShaderResource, kMemShader>;
    FastPropertyName name;
    Resources cbs;
    Resources textures;
    core::vector<ComputeShaderBuiltinSampler, kMemShader> builtinSamplers;
    Resources inBuffers;
    // Writable outputs: buffers or textures.
    Resources outBuffers;
    dynamic_array<uint8_t> code{kMemShader};
};

struct ComputeShaderParam
{
    DECLARE_SERIALIZE(ComputeShaderParam)
    FastPropertyName name;
    int32_t type = 0;
    // In bytes from the start of its buffer.
    int32_t offset = 0;
    int32_t arraySize = 0;
    int32_t rowCount = 0;
    int32_t colCount = 0;
};

struct ComputeShaderCB
{
    DECLARE_SERIALIZE(ComputeShaderCB)
    FastPropertyName name;
    int32_t byteSize = 0;
    core::vector<ComputeShaderParam, kMemShader> params;
};

// The run-time tables of one kernel, indexed like the kernel's lists.
struct ComputeKernelState
{
    static constexpr int kMaxEntries = 16;
    // Marks an output bind point where a texture (not a buffer) is bound.
    static constexpr uint32_t kOutputIsTexture = 0x80000000u;

    ComputeProgramHandle program = 0;
    // By the shader's constant-buffer index; -1 when the kernel does not use the buffer.
    int32_t cbBindPoints[kMaxEntries];
    int32_t textureBindPoints[kMaxEntries];
    TextureID textures[kMaxEntries];
    // The bind point in the low 16 bits, the sampler value above.
    int32_t samplers[kMaxEntries];
    int32_t inBindPoints[kMaxEntries];
    ComputeBufferID inBuffers[kMaxEntries];
    uint32_t outBindPoints[kMaxEntries];
    ComputeBufferID outBuffers[kMaxEntries];
    TextureID outTextures[kMaxEntries];
    int32_t textureCount = 0;
    int32_t samplerCount = 0;
    int32_t inCount = 0;
    int32_t outCount = 0;
};

class ComputeShader : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::ComputeShader;
    static constexpr int kMaxConstantBuffers = ComputeKernelState::kMaxEntries;
    using Kernels = core::vector<ComputeShaderKernel, kMemShader>;
    using ConstantBuffers = core::vector<ComputeShaderCB, kMemShader>;

    explicit ComputeShader(MemoryLabel label);
    ~ComputeShader() override;

    // The named object's fields, "kernels", "constantBuffers".
    DECLARE_OBJECT_SERIALIZE(ComputeShader)
    int32_t GetClassID() const override { return kClassID; }
    // Every load recreates the device resources.
    void PostLoad(int32_t mode) override;

    // The first kernel of the name; -1 when none.
    int32_t FindKernel(FastPropertyName name) const;
    // Copies `bytes` into every constant-buffer parameter of the name, marking its buffer dirty;
    // stops at the first parameter the value does not fit.
    void SetValueParam(FastPropertyName name, int32_t byteCount, const void* bytes);
    void SetTextureParam(int32_t kernel, FastPropertyName name, TextureID texture);
    void SetBufferParam(int32_t kernel, FastPropertyName name, ComputeBufferID buffer);
    void Dispatch(int32_t kernel, int32_t x, int32_t y, int32_t z);

    void CreateGpuResources();
    void DestroyGpuResources();

    Kernels& GetKernels() { return m_Kernels; }
    ConstantBuffers& GetConstantBuffers() { return m_ConstantBuffers; }
    int32_t GetKernelCount() const { return static_cast<int32_t>(m_KernelStates.size()); }
    const ComputeKernelState& GetKernelState(int32_t kernel) const { return m_KernelStates[kernel]; }
    uint32_t GetDirtyMask() const { return m_DirtyMask; }
    const uint8_t* GetConstantData() const { return m_CBData.data(); }

private:
    // Whether the stored constant buffers fit the tables and their sizes and offsets are sound;
    // logs what it refuses.
    bool CheckConstantBuffers() const;
    void FillKernelState(const ComputeShaderKernel& kernel, ComputeKernelState& state) const;

    Kernels m_Kernels;
    ConstantBuffers m_ConstantBuffers;

    dynamic_array<ComputeKernelState> m_KernelStates{kMemShader};
    // Every constant buffer back to back.
    dynamic_array<uint8_t> m_CBData{kMemShader};
    uint32_t m_DirtyMask = 0;
    int32_t m_CBCount = 0;
    uint32_t m_CBOffsets[kMaxConstantBuffers] = {};
    uint32_t m_CBSizes[kMaxConstantBuffers] = {};
    ConstantBufferHandle m_CBHandles[kMaxConstantBuffers] = {};
};
