/*
 * Runs ComputeShader and ComputeBuffer against a fake device that records calls instead of
 * computing. The fixture installs that device, turns compute support on and creates an empty
 * shader; a test then fills in kernels and constant buffers, and PostLoad turns them into device
 * programs and buffers. Expectations compare the shader's own state, such as its dirty mask and
 * kernel bindings, with what reached the fake. PostLoad must come before a kernel's state is read,
 * while edits to the kernel lists belong before PostLoad.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/ComputeBuffer.h"
#include "Runtime/Graphics/Shaders/Assets/ComputeShader.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/MaterialTestSupport.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
// A device with compute: programs are 1-based indices of a table, and every call is recorded.
class ComputeFake : public NullGfxDevice
{
public:
    ComputeProgramHandle CreateComputeProgram(const uint8_t* code, size_t size) override
    {
        programs.emplace_back(code, code + size);
        // The size after the insertion is the handle, so the first program is 1 and 0 stays free
        // to mean none. Entries are never erased, so handles are not reused.
        return programs.size();
    }
    void DestroyComputeProgram(ComputeProgramHandle& program) override
    {
        // Recorded before the caller's handle is cleared; the other way round the list would hold
        // only zeros.
        destroyed.push_back(program);
        program = 0;
    }
    void CreateComputeConstantBuffers(int32_t count, const uint32_t*, ConstantBufferHandle* handles) override
    {
        for (int32_t i = 0; i < count; ++i)
            handles[i] = ++bufferSets;
    }
    void DestroyComputeConstantBuffers(int32_t count, ConstantBufferHandle* handles) override
    {
        for (int32_t i = 0; i < count; ++i)
            destroyedBuffers.push_back(handles[i]);
    }
    void UpdateComputeConstantBuffers(int32_t, const ConstantBufferHandle*, const uint8_t* data,
                                      size_t size) override
    {
        // Keeps the latest upload only, and its size shows how much of the constant data was sent.
        uploaded.assign(data, data + size);
    }
    void DispatchComputeProgram(ComputeProgramHandle program, int32_t, int32_t, int32_t) override
    {
        dispatched.push_back(program);
    }
    void SetComputeBufferData(ComputeBufferID, const void*, size_t size) override
    {
        dataSizes.push_back(size);
    }
    void CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, uint32_t) override { ++copies; }

    std::vector<std::vector<uint8_t>> programs;
    std::vector<ComputeProgramHandle> destroyed;
    ConstantBufferHandle bufferSets = 0;
    std::vector<ConstantBufferHandle> destroyedBuffers;
    std::vector<uint8_t> uploaded;
    std::vector<ComputeProgramHandle> dispatched;
    std::vector<size_t> dataSizes;
    int copies = 0;
};

// Stands for a named resource that a kernel binds at `bindPoint`.
ComputeShaderResource Resource(const char* name, int32_t bindPoint)
{
    ComputeShaderResource resource;
    resource.name = Name(name);
    resource.bindPoint = bindPoint;
    return resource;
}

class ComputeShaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The caps are global, so they are saved here and put back in TearDown to keep the change
        // out of other tests.
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().hasComputeShaders = true;
        SetGfxDevice(&m_Device);
        m_Shader = static_cast<ComputeShader*>(
            CreateObjectOfClass(ClassID::ComputeShader, 0, kMemShader, kCreateObjectDefault));
    }
    void TearDown() override
    {
        // The shader goes first, while the fake is still the current device, so its release calls
        // have somewhere to land.
        DeleteObject(m_Shader);
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
    }

    // Two kernels; the one 16-byte constant buffer "Params" (a float at 12, a vector at 8) is
    // used by kernel 1 only, whose "result" is both a texture and an output.
    void FillTwoKernels()
    {
        ComputeShaderKernel first;
        first.name = Name("First");
        const uint8_t firstCode[] = {1, 2, 3};
        first.code.assign(firstCode, firstCode + 3);
        ComputeShaderKernel second;
        second.name = Name("Second");
        // Bind point 2 differs from the buffer's index 0 in the shader, so a mix-up of the two
        // would show.
        second.cbs.push_back(Resource("Params", 2));
        second.textures.push_back(Resource("result", 0));
        second.outBuffers.push_back(Resource("result", 1));
        second.inBuffers.push_back(Resource("input", 3));
        second.builtinSamplers.push_back({5, 7});
        second.code.push_back(4);
        // Assignment replaces the earlier kernels, as line-up for a test that calls this
        // repeatedly; the constant buffers below are replaced the same way.
        m_Shader->GetKernels() = {first, second};

        ComputeShaderCB params;
        params.name = Name("Params");
        params.byteSize = 16;
        ComputeShaderParam scale;
        scale.name = Name("scale");
        scale.offset = 12;
        ComputeShaderParam offset;
        offset.name = Name("offset");
        offset.offset = 8;
        // Listed out of offset order, 12 before 8, so a parameter has to be found by name and
        // placed by its own offset.
        params.params = {scale, offset};
        m_Shader->GetConstantBuffers() = {params};
    }

    ComputeFake m_Device;
    GraphicsCaps m_SavedCaps;
    ComputeShader* m_Shader = nullptr;
};
} // namespace

TEST_F(ComputeShaderTest, DispatchingAKernelCleansOnlyTheBuffersItBinds)
{
    FillTwoKernels();
    m_Shader->PostLoad(0);
    ASSERT_EQ(m_Shader->GetKernelCount(), 2);
    EXPECT_EQ(m_Shader->GetKernelState(1).cbBindPoints[0], 2);
    // -1 marks a constant buffer the kernel does not use.
    EXPECT_EQ(m_Shader->GetKernelState(0).cbBindPoints[0], -1);
    // Built from the pair {5, 7}: the second number fills the low 16 bits and the first the bits
    // above, 7 + 5 x 65536 = 327687.
    EXPECT_EQ(m_Shader->GetKernelState(1).samplers[0], 7 | (5 << 16));
    EXPECT_EQ(m_Device.programs[0], (std::vector<uint8_t>{1, 2, 3}));

    const float value = 2.5f;
    m_Shader->SetValueParam(Name("scale"), 4, &value);
    // Bit 0 stands for the first constant buffer, changed here but not yet uploaded.
    EXPECT_EQ(m_Shader->GetDirtyMask(), 1u);
    float stored;
    std::memcpy(&stored, m_Shader->GetConstantData() + 12, 4);
    EXPECT_EQ(stored, 2.5f);

    m_Shader->Dispatch(0, 1, 1, 1);
    // Kernel 0 does not bind "Params", so its dispatch must leave the change pending; clearing the
    // bit here would lose the value for kernel 1.
    EXPECT_EQ(m_Shader->GetDirtyMask(), 1u);
    m_Shader->Dispatch(1, 1, 1, 1);
    EXPECT_EQ(m_Shader->GetDirtyMask(), 0u);
    // Handles are 1-based, so kernels 0 and 1 appear as 1 and 2.
    EXPECT_EQ(m_Device.dispatched, (std::vector<ComputeProgramHandle>{1, 2}));
    // The whole 16-byte buffer is sent, although only 4 bytes changed.
    ASSERT_EQ(m_Device.uploaded.size(), 16u);
    // Out of range: nothing reaches the device.
    m_Shader->Dispatch(2, 1, 1, 1);
    m_Shader->Dispatch(-1, 1, 1, 1);
    EXPECT_EQ(m_Device.dispatched.size(), 2u);
}

TEST_F(ComputeShaderTest, WithoutComputeSupportDispatchOnlyLogs)
{
    FillTwoKernels();
    m_Shader->PostLoad(0);
    // Turned off after PostLoad, so the programs exist and only the check at dispatch time can
    // stop the call.
    GetGraphicsCaps().hasComputeShaders = false;
    const float value = 1.0f;
    m_Shader->SetValueParam(Name("scale"), 4, &value);
    LogCapture log;
    m_Shader->Dispatch(1, 1, 1, 1);
    EXPECT_EQ(log.Count("Platform does not support compute shaders"), 1);
    // The pending change survives the refused dispatch.
    EXPECT_EQ(m_Shader->GetDirtyMask(), 1u);
    EXPECT_TRUE(m_Device.dispatched.empty());
}

TEST_F(ComputeShaderTest, AValueThatDoesNotFitItsBufferWritesNothing)
{
    FillTwoKernels();
    m_Shader->GetConstantBuffers()[0].params[1].offset = 8;
    m_Shader->PostLoad(0);
    const float vector[4] = {1, 2, 3, 4};
    // 16 bytes at offset 8 would end at 24, past the 16-byte buffer. The value is refused whole,
    // not cut to the 8 bytes that fit.
    m_Shader->SetValueParam(Name("offset"), 16, vector);
    EXPECT_EQ(m_Shader->GetDirtyMask(), 0u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m_Shader->GetConstantData()[i], 0) << i;
    // Near the int32 limit the end must not wrap below the size.
    m_Shader->SetValueParam(Name("offset"), 0x7FFFFFFC, vector);
    // 8 + 2147483644 is 2147483652; in 32 bits that wraps to -2147483644, which would pass a plain
    // "end <= 16" test.
    EXPECT_EQ(m_Shader->GetDirtyMask(), 0u);
}

TEST_F(ComputeShaderTest, ATextureThenABufferOnAnOutputSetsThenClearsItsTextureMark)
{
    FillTwoKernels();
    m_Shader->PostLoad(0);
    // Kernel 1 lists "result" as a texture at 0 and an output at 1, so one call has to fill both
    // slots.
    m_Shader->SetTextureParam(1, Name("result"), 42);
    // Held as a reference, so the expectations further down see what later calls change.
    const ComputeKernelState& state = m_Shader->GetKernelState(1);
    EXPECT_EQ(state.textures[0], 42);
    EXPECT_EQ(state.outTextures[0], 42);
    // The bind point and the texture mark share one value, so setting the mark must leave the 1
    // intact.
    EXPECT_EQ(state.outBindPoints[0], 1u | ComputeKernelState::kOutputIsTexture);
    m_Shader->SetBufferParam(1, Name("result"), 9);
    EXPECT_EQ(state.outBuffers[0], 9);
    EXPECT_EQ(state.outBindPoints[0], 1u);
    m_Shader->SetBufferParam(1, Name("input"), 11);
    EXPECT_EQ(state.inBuffers[0], 11);
    // Out of range and unknown names change nothing.
    m_Shader->SetTextureParam(5, Name("result"), 1);
    m_Shader->SetBufferParam(-1, Name("result"), 1);
    // The kernel index is valid here and only the name is unknown, which separates this case from
    // the two before it.
    m_Shader->SetTextureParam(1, Name("absent"), 1);
    EXPECT_EQ(state.textures[0], 42);
    EXPECT_EQ(state.outBuffers[0], 9);
}

TEST_F(ComputeShaderTest, FindKernelAndReloading)
{
    FillTwoKernels();
    // Searching by name works on the stored kernels, before PostLoad has made any programs.
    EXPECT_EQ(m_Shader->FindKernel(Name("Second")), 1);
    EXPECT_EQ(m_Shader->FindKernel(Name("Absent")), -1);
    m_Shader->PostLoad(0);
    m_Shader->PostLoad(0);
    // The first set is gone before the second is made.
    EXPECT_EQ(m_Device.destroyed, (std::vector<ComputeProgramHandle>{1, 2}));
    EXPECT_EQ(m_Device.destroyedBuffers, (std::vector<ConstantBufferHandle>{1}));
    // The fake has already given out 1 and 2, so the reloaded first kernel gets 3.
    EXPECT_EQ(m_Shader->GetKernelState(0).program, 3u);
}

TEST_F(ComputeShaderTest, StoredFormRoundTripsByteForByte)
{
    FillTwoKernels();
    m_Shader->SetName("Blur");
    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteObjectToMemory(*m_Shader, written, 0);
    // "m_Name" "Blur", then 2 kernels, the first named "First" with empty lists and 3 code
    // bytes padded to 4.
    const int32_t head[] = {4, 0x72756C42, 2, 5};
    // Stops the test on short output, which the memcmp below would read past.
    ASSERT_GE(written.size(), sizeof(head));
    EXPECT_EQ(std::memcmp(written.data(), head, sizeof(head)), 0);

    // Starts empty, so whatever it writes later can only have come from the bytes it read.
    ComputeShader* again = static_cast<ComputeShader*>(
        CreateObjectOfClass(ClassID::ComputeShader, 0, kMemShader, kCreateObjectDefault));
    ReadObjectFromMemory(*again, written, 0);
    ASSERT_EQ(again->GetKernels().size(), 2u);
    EXPECT_EQ(again->GetKernels()[1].outBuffers[0].bindPoint, 1);
    EXPECT_EQ(again->GetConstantBuffers()[0].params[0].offset, 12);
    dynamic_array<uint8_t> rewritten(kMemTempAlloc);
    // Writing the object that was read and comparing all bytes also covers fields without an
    // expectation of their own, since a value lost in reading would alter the second output.
    WriteObjectToMemory(*again, rewritten, 0);
    EXPECT_EQ(std::vector<uint8_t>(rewritten.begin(), rewritten.end()),
              std::vector<uint8_t>(written.begin(), written.end()));
    DeleteObject(again);
}

TEST_F(ComputeShaderTest, OverfullKernelListsAndBufferTablesKeepTheFirstSixteen)
{
    FillTwoKernels();
    ComputeShaderKernel& kernel = m_Shader->GetKernels()[0];
    for (int i = 0; i < 20; ++i)
        kernel.textures.push_back(Resource(("t" + std::to_string(i)).c_str(), i));
    ComputeShader::ConstantBuffers& buffers = m_Shader->GetConstantBuffers();
    // With "Params" already there, 17 more make 18, two over the limit.
    for (int i = 0; i < 17; ++i)
    {
        ComputeShaderCB extra;
        extra.name = Name(("cb" + std::to_string(i)).c_str());
        extra.byteSize = 4;
        buffers.push_back(extra);
    }
    m_Shader->SetName("Blur");
    LogCapture log;
    m_Shader->PostLoad(0);
    EXPECT_EQ(
        log.Count("Compute shader 'Blur': kernel 'First' uses 20 textures, more than 16; the extra ones are "
                  "ignored"),
        1);
    EXPECT_EQ(
        log.Count("Compute shader 'Blur' has 18 constant buffers, more than 16; the extra ones are ignored"),
        1);
    EXPECT_EQ(m_Shader->GetKernelState(0).textureCount, 16);
    // Texture i has bind point i, so 15 in the last slot shows that the first sixteen were kept in
    // order.
    EXPECT_EQ(m_Shader->GetKernelState(0).textureBindPoints[15], 15);
    // The ignored names find nothing.
    m_Shader->SetTextureParam(0, Name("t19"), 5);
    // All sixteen kept slots are checked, since a value for a dropped texture could otherwise land
    // in one that belongs to another.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m_Shader->GetKernelState(0).textures[i], 0);
}

TEST_F(ComputeShaderTest, UnsoundBufferLayoutsGetNoDeviceResources)
{
    // A `secondSize` of 0 means no second buffer. In the last case each size is valid alone, but
    // together they make 2147483632 + 32 = 2147483664, more than an int32 holds.
    const struct
    {
        int32_t byteSize, offset, secondSize;
        const char* message;
    } cases[] = {
        {-16, 0, 0,
         "Compute shader 'Blur': constant buffer 'Params' has a negative size or parameter offset"},
        {16, -4, 0,
         "Compute shader 'Blur': constant buffer 'Params' has a negative size or parameter offset"},
        {0x7FFFFFF0, 0, 0x20, "Compute shader 'Blur': its constant buffers take more than 2147483647 bytes"},
    };
    for (const auto& c : cases)
    {
        // Refills both lists on each pass, so a changed size or extra buffer does not carry over
        // to the next case.
        FillTwoKernels();
        m_Shader->SetName("Blur");
        ComputeShader::ConstantBuffers& buffers = m_Shader->GetConstantBuffers();
        buffers[0].byteSize = c.byteSize;
        buffers[0].params[0].offset = c.offset;
        if (c.secondSize != 0)
        {
            ComputeShaderCB second;
            second.name = Name("More");
            second.byteSize = c.secondSize;
            buffers.push_back(second);
        }
        LogCapture log;
        m_Shader->PostLoad(0);
        EXPECT_EQ(log.Count(c.message), 1) << c.byteSize;
        // A rejected layout leaves no usable kernels, so the calls below must find nothing to set
        // or run.
        EXPECT_EQ(m_Shader->GetKernelCount(), 0);
        const float value = 1.0f;
        m_Shader->SetValueParam(Name("scale"), 4, &value);
        m_Shader->Dispatch(1, 1, 1, 1);
        EXPECT_EQ(m_Shader->GetDirtyMask(), 0u);
        EXPECT_TRUE(m_Device.dispatched.empty());
    }
}

TEST_F(ComputeShaderTest, BuffersMoveWholeElementsWithinTheirSize)
{
    // Ten elements of 12 bytes make 120 in all.
    ComputeBuffer buffer(10, 12, 0);
    EXPECT_NE(buffer.GetHandle(), 0);
    std::vector<uint8_t> bytes(200);
    buffer.SetData(bytes.data(), 100);
    buffer.SetData(bytes.data(), 200);
    buffer.SetData(nullptr, 200);
    buffer.SetData(bytes.data(), 0);
    // 100 bytes hold 8 whole elements, hence 96; 200 is cut to the buffer's 120. The null pointer
    // and the zero size never reach the device, so there are two entries, not four.
    EXPECT_EQ(m_Device.dataSizes, (std::vector<size_t>{96, 120}));
    // count x stride beyond 32 bits.
    const ComputeBuffer huge(0x40000000, 16, 0);
    // 0x40000000 x 16 is 2^34, whose low 32 bits are all zero; a 32-bit product would allow no
    // transfer at all.
    EXPECT_EQ(huge.TransferSize(size_t{1} << 34), size_t{1} << 34);
    const ComputeBuffer noStride(10, 0, 0);
    // Without a stride there is no whole element to move, so the answer is 0 for a request of 100.
    EXPECT_EQ(noStride.TransferSize(100), 0u);
}

TEST_F(ComputeShaderTest, CopyCountNeedsACounterSourceAndBuffersAreListed)
{
    // The list is shared by all buffers, so the count is taken first and the check at the end
    // looks only at the difference.
    const size_t before = []
    {
        size_t count = 0;
        for (auto* node = ComputeBuffer::GetAllBuffers().begin();
             node != ComputeBuffer::GetAllBuffers().end(); node = node->GetNext())
            ++count;
        return count;
    }();
    ComputeBuffer plain(4, 4, 0);
    // The third argument is what separates this buffer from `plain`, and it makes this one
    // acceptable as a counter source.
    ComputeBuffer counted(4, 4, 2);
    ComputeBuffer destination(4, 4, 0);
    // A source without a counter and then a missing destination: each call has one fault, so each
    // check is exercised alone.
    ComputeBuffer::CopyCount(&plain, &destination, 0);
    ComputeBuffer::CopyCount(&counted, nullptr, 0);
    EXPECT_EQ(m_Device.copies, 0);
    ComputeBuffer::CopyCount(&counted, &destination, 0);
    EXPECT_EQ(m_Device.copies, 1);
    size_t count = 0;
    for (auto* node = ComputeBuffer::GetAllBuffers().begin(); node != ComputeBuffer::GetAllBuffers().end();
         node = node->GetNext())
        ++count;
    // The three buffers above listed themselves on construction; the copies add none.
    EXPECT_EQ(count, before + 3);
}
