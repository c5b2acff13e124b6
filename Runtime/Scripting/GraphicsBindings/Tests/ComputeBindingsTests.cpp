// The compute shader's and compute buffer's script bindings called from scripts, on a null
// device that records the buffer uploads. Each test starts the object model with the shader
// asset classes and the managed runtime in a process of its own.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/ComputeBuffer.h"
#include "Runtime/Graphics/Shaders/Assets/ComputeShader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

namespace
{
// Runs static methods of the managed class Computes and checks two sides of each call: the text or
// object the script returns, and the native state left in the shader, the global property sheet,
// the buffer list or this recording device. The fixture installs the device, starts the scene
// runtime, adds the bindings and only then starts the managed runtime. Tests that need a shader
// take one from MakeShader and hand its wrapper to Call or CallObject. The recorder appends in
// call order, so a test can compare whole sequences, and an empty list shows that a refused call
// stopped before the device.
class UploadRecorder : public NullGfxDevice
{
public:
    void SetComputeBufferData(ComputeBufferID, const void*, size_t size) override { uploads.push_back(size); }
    void DestroyComputeBuffer(ComputeBufferID) override
    {
        // The thread has to be asked for here, inside the device call, because the test body
        // cannot find out afterwards who made it. Each release adds one entry, so the length
        // counts the released buffers.
        destroyedOnMainThread.push_back(Thread::IsMainThread());
    }
    void CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, uint32_t offset) override
    {
        counterOffsets.push_back(offset);
    }
    void DispatchComputeProgram(ComputeProgramHandle, int32_t, int32_t, int32_t) override { ++dispatches; }
    std::vector<size_t> uploads;
    std::vector<bool> destroyedOnMainThread;
    std::vector<uint32_t> counterOffsets;
    int dispatches = 0;
};

constexpr const EngineSubsystem* kComputeRows[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                                   &kShaderAssetsSubsystem, &kScriptingRuntimeSubsystem};

// Serves every name in these tests, not only those of kernels: resources, constant buffers,
// parameters and the global property "_B".
FastPropertyName KernelName(const char* text)
{
    FastPropertyName name;
    name.Init(text);
    return name;
}

ComputeShaderResource KernelResource(const char* name, int32_t bindPoint)
{
    ComputeShaderResource resource;
    resource.name = KernelName(name);
    resource.bindPoint = bindPoint;
    return resource;
}

class ComputeBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before anything starts, so the buffer calls of every test meet the recorder.
        // The device is a fixture member and so outlives the test body.
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kComputeRows);
        AddGraphicsScriptBindings();
        // A fatal failure in SetUp makes the test framework skip the test body, so no script is
        // called on a runtime that did not start.
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    // Values such as int32_t and bool are passed by address and must live until the call returns,
    // while managed objects are passed as the object pointer itself.
    ScriptingObjectPtr CallObject(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Computes");
        // Only an EXPECT can stand here: the ASSERT macros return without a value, which a
        // function with a result does not allow.
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "Computes", method, arguments.data());
    }
    // Abandons eight buffers and collects; how many were finalized.
    int32_t AbandonAndCollect()
    {
        int32_t count = 8;
        CallObject("Abandon", {&count});
        // The script returns a boxed integer, and unboxing gives the address of its value. The
        // count can be below eight, as a collector that scans stacks conservatively may keep an
        // object alive, so callers ask only for more than zero and compare against this number.
        return *static_cast<int32_t*>(ScriptingObjectUnbox(CallObject("CollectAbandoned")));
    }
    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        // Only for script methods that return a string, since the object is cast without a check.
        // The characters are copied into the result before the temporary string dies.
        return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(CallObject(method, arguments)))
            .c_str();
    }

    // Two kernels; kernel 1 reads the buffer "input" and the texture "result" and uses the
    // 16-byte constant buffer "Params" (a float "scale" at 12, "offset" at 4), and with
    // `twoBuffers` also "More" ("scale" and "offset" both at 0).
    ComputeShader& MakeShader(bool twoBuffers = false)
    {
        auto* shader = static_cast<ComputeShader*>(
            CreateObjectOfClass(ClassID::ComputeShader, 0, kMemShader, kCreateObjectDefault));
        // "First" stays without resources so that "Second" gets index 1; a binding that ignored
        // the kernel index would then show.
        ComputeShaderKernel first;
        first.name = KernelName("First");
        ComputeShaderKernel second;
        second.name = KernelName("Second");
        second.cbs.push_back(KernelResource("Params", 0));
        // Bind point 3 differs from the list position 0 on purpose: the tests read the bound
        // handle at inBuffers[0], the position in this list.
        second.inBuffers.push_back(KernelResource("input", 3));
        second.textures.push_back(KernelResource("result", 0));
        shader->GetKernels() = {first, second};
        ComputeShaderCB params;
        params.name = KernelName("Params");
        params.byteSize = 16;
        ComputeShaderParam scale;
        scale.name = KernelName("scale");
        scale.offset = 12;
        ComputeShaderParam offset;
        offset.name = KernelName("offset");
        // From 4, three 4-byte values end exactly at 16, the size of the buffer, and a fourth
        // would not fit. Two values end at 12, just before "scale".
        offset.offset = 4;
        params.params = {scale, offset};
        shader->GetConstantBuffers() = {params};
        if (twoBuffers)
        {
            ComputeShaderCB more;
            more.name = KernelName("More");
            more.byteSize = 16;
            // "Params" already holds its own copies of both records, so changing the locals here
            // affects "More" alone.
            scale.offset = 0;
            offset.offset = 0;
            more.params = {scale, offset};
            shader->GetConstantBuffers().push_back(more);
        }
        // Must follow the filling of the lists; the tests read constant data and kernel states
        // only after this call.
        shader->PostLoad(0);
        return *shader;
    }

    UploadRecorder m_Device;
};

TEST_F(ComputeBindingTest, AMissingBufferRaisesGetRefAndANullArrayTheRuntimesOwnException)
{
    ComputeShader& shader = MakeShader();
    const std::string getRef = "NullReferenceException 'GetRef'";
    // The element type of a null array is asked for before any internal call.
    const std::string runtime =
        "NullReferenceException 'Object reference not set to an instance of an object'";
    // Eight outcomes joined by bars, in the order of the script's calls; only the last one
    // succeeds.
    EXPECT_EQ(Call("Refusals", {Scripting::GetManagedWrapper(&shader)}),
              getRef + "|" + getRef + "|" + runtime + "|" + runtime + "|" + getRef + "|" + getRef +
                  "|NullReferenceException ''|ok");
    // Handle 0 means that nothing is bound, so the refused calls left the slot of "input" alone.
    EXPECT_EQ(shader.GetKernelState(1).inBuffers[0], 0);
    EXPECT_TRUE(ComputeBuffer::GetAllBuffers().empty());
}

TEST_F(ComputeBindingTest, ABufferTakesWholeElementsUpToItsSizeAndDisposingFreesIt)
{
    EXPECT_EQ(Call("Uploads"), "10 12");
    // Sizes in bytes: 120 is 10 elements of 12, the full buffer, and 96 is eight whole elements.
    EXPECT_EQ(m_Device.uploads, (std::vector<size_t>{96, 120}));
    EXPECT_TRUE(ComputeBuffer::GetAllBuffers().empty());
}

// The finalizer runs on the runtime's finalizer thread, which does not own the GL context:
// the buffer is released on the main thread, at its next buffer call or next frame.
TEST_F(ComputeBindingTest, AFinalizedBufferIsReleasedOnTheMainThreadByTheNextFrame)
{
    ASSERT_TRUE(CreateScriptFrameManagers(false));
    const int32_t finalized = AbandonAndCollect();
    // Without this, a run that finalized nothing would pass the last comparison with two empty
    // lists.
    ASSERT_GT(finalized, 0);
    EXPECT_TRUE(m_Device.destroyedOnMainThread.empty());
    PumpScriptFrame();
    // The parentheses matter: they build `finalized` entries that are all true, where braces would
    // list the elements themselves.
    EXPECT_EQ(m_Device.destroyedOnMainThread, std::vector<bool>(finalized, true));
}

TEST_F(ComputeBindingTest, AFinalizedBufferIsReleasedOnTheMainThreadByTheNextBufferCall)
{
    const int32_t finalized = AbandonAndCollect();
    ASSERT_GT(finalized, 0);
    EXPECT_TRUE(m_Device.destroyedOnMainThread.empty());
    // The call's own buffer is disposed at once, after the finalized ones.
    EXPECT_EQ(Call("Uploads"), "10 12");
    // The extra entry is the buffer that "Uploads" makes and disposes itself: with five finalized,
    // six releases are expected.
    EXPECT_EQ(m_Device.destroyedOnMainThread, std::vector<bool>(finalized + 1, true));
}

TEST_F(ComputeBindingTest, ParametersAndBuffersReachTheKernelsByName)
{
    ComputeShader& shader = MakeShader();
    int32_t count = 1;
    int32_t stride = 4;
    ScriptingObjectPtr buffer = CallObject("NewBuffer", {&count, &stride});
    // The native pointer is the first field of the managed object, right behind the header. The
    // header size is in bytes, hence the step through char*.
    auto* native = *reinterpret_cast<ComputeBuffer**>(reinterpret_cast<char*>(buffer) +
                                                      g_ScriptingLayout.objectHeaderSize);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(Call("Parameters", {Scripting::GetManagedWrapper(&shader), buffer}), "1 -1");
    float scale = 0;
    int32_t offsets[2] = {};
    std::memcpy(&scale, shader.GetConstantData() + 12, 4);
    // Eight bytes from 4 cover the two integers at 4 and 8 and stop before "scale" at 12, so an
    // overlap of the two parameters would show.
    std::memcpy(offsets, shader.GetConstantData() + 4, 8);
    EXPECT_EQ(scale, 2.5f);
    EXPECT_EQ(offsets[0], 7);
    EXPECT_EQ(offsets[1], 8);
    // One bit for each constant buffer: bit 0 is "Params".
    EXPECT_EQ(shader.GetDirtyMask(), 1u);
    EXPECT_EQ(shader.GetKernelState(1).inBuffers[0], native->GetHandle());
    // Gives the comparison above its meaning, since two zero handles would be equal too.
    EXPECT_NE(native->GetHandle(), 0);
}

TEST_F(ComputeBindingTest, AGlobalBufferIsItsDeviceHandleAndZeroOnceDisposed)
{
    // Made if this host's start-up does not (released at shutdown).
    ShaderKit::CreateGlobalPropertySheet();
    int32_t count = 1;
    int32_t stride = 4;
    ScriptingObjectPtr buffer = CallObject("NewBuffer", {&count, &stride});
    auto* native = *reinterpret_cast<ComputeBuffer**>(reinterpret_cast<char*>(buffer) +
                                                      g_ScriptingLayout.objectHeaderSize);
    ASSERT_NE(native, nullptr);
    // Read before the second script call, which disposes the buffer; `native` must not be used
    // after that.
    const ComputeBufferID handle = native->GetHandle();
    bool dispose = false;
    CallObject("SetGlobalBuffer", {buffer, &dispose});
    const FastPropertyName name = KernelName("_B");
    EXPECT_EQ(ShaderKit::GetGlobalPropertySheet()->GetBuffer(name), handle);
    EXPECT_NE(handle, 0);
    dispose = true;
    CallObject("SetGlobalBuffer", {buffer, &dispose});
    // Setting a disposed buffer overwrites the old handle with 0 instead of leaving a stale one
    // under the name.
    EXPECT_EQ(ShaderKit::GetGlobalPropertySheet()->GetBuffer(name), 0);
}

float FloatAt(const ComputeShader& shader, size_t offset)
{
    float value = 0;
    std::memcpy(&value, shader.GetConstantData() + offset, 4);
    return value;
}

TEST_F(ComputeBindingTest, AParameterIsWrittenToEveryBufferUntilOneItDoesNotFit)
{
    ComputeShader& shader = MakeShader(true);
    ScriptingObjectPtr self = Scripting::GetManagedWrapper(&shader);
    // "offset" overflows the first buffer: neither buffer is written.
    CallObject("SetFloatsPastTheEnd", {self});
    EXPECT_EQ(shader.GetDirtyMask(), 0u);
    // The two 16-byte buffers lie one after the other: "Params" fills bytes 0 to 15 and "More" 16
    // to 31.
    for (size_t byte = 0; byte < 32; ++byte)
        EXPECT_EQ(shader.GetConstantData()[byte], 0) << byte;
    CallObject("SetScale", {self});
    EXPECT_EQ(FloatAt(shader, 12), 2.5f);
    // "More" starts at 16 and has "scale" at its offset 0.
    EXPECT_EQ(FloatAt(shader, 16), 2.5f);
    // Bits 0 and 1 are both set, 1 + 2 = 3, as both buffers were written.
    EXPECT_EQ(shader.GetDirtyMask(), 3u);
}

TEST_F(ComputeBindingTest, DispatchWithoutComputeSupportLogsEveryCallAndDispatchesNothing)
{
    // The OpenGL ES devices report no compute shaders.
    ASSERT_FALSE(GetGraphicsCaps().hasComputeShaders);
    ComputeShader& shader = MakeShader();
    LogCapture log;
    CallObject("DispatchTwice", {Scripting::GetManagedWrapper(&shader)});
    // The same text twice shows that the message is not limited to the first call.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Platform does not support compute shaders",
                                                     "Platform does not support compute shaders"}));
    EXPECT_EQ(m_Device.dispatches, 0);
}

TEST_F(ComputeBindingTest, ADestroyedTextureRaisesAndBindsNothing)
{
    ComputeShader& shader = MakeShader();
    Object* texture = CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault);
    // The wrapper is taken while the texture still lives; after the deletion it is a managed
    // object without a native one.
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(texture);
    DeleteObject(texture);
    EXPECT_EQ(Call("SetTexture", {Scripting::GetManagedWrapper(&shader), wrapper}),
              "NullReferenceException ''");
    EXPECT_EQ(shader.GetKernelState(1).textures[0], TextureID());
}

TEST_F(ComputeBindingTest, ACounterIsCopiedOnlyFromACounterBufferToAWholeWordInside)
{
    CallObject("CopyCounts");
    // The exact list also shows that no other copy reached the device. Both offsets are multiples
    // of four.
    EXPECT_EQ(m_Device.counterOffsets, (std::vector<uint32_t>{12, 0}));
    EXPECT_TRUE(ComputeBuffer::GetAllBuffers().empty());
}

TEST_F(ComputeBindingTest, ABufferWithoutElementsOrStrideHasNoNativeBuffer)
{
    const std::string refused = "NullReferenceException 'GetRef'|NullReferenceException 'GetRef'|ok;";
    // Four buffers are tried, and each gives the same three outcomes: two calls that raise and one
    // that succeeds.
    EXPECT_EQ(Call("EmptyBuffers"), refused + refused + refused + refused);
    EXPECT_TRUE(ComputeBuffer::GetAllBuffers().empty());
    EXPECT_TRUE(m_Device.uploads.empty());
}
} // namespace
