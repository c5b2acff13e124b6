/*
 * Gives the procedural texture tests their surroundings and a few helpers. The scene runtime and
 * the built-in resource tables are started once for the whole test program, while the graphics
 * device and the Substance system are swapped in for each test and put back afterwards. A test
 * calls StartSystem before using the system, since SetUp does not create one. Without a worker,
 * DrainWorker then does both the worker's and the main thread's share of the work.
 */
#include "Runtime/Graphics/Textures/Substance/Tests/SubstanceTestSupport.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Loading/LoadingClasses.h"

namespace
{
class SubstanceTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        static constexpr const EngineSubsystem* kRows[] = {&kLoadingSubsystem, &kSubstanceSubsystem};
        StartSceneRuntime(kRows);
        // Materials ask for the default shader, which is a built-in resource (none here).
        CreateBuiltinResourceTables();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, so the tables are gone before the runtime they were created
        // under stops.
        DestroyBuiltinResourceTables();
        StopSceneRuntime();
    }
};

// The initialiser registers the environment before main runs the tests. GoogleTest takes ownership
// of the object, so it must not be deleted here.
const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new SubstanceTestEnvironment);
} // namespace

// Gives the bit pattern as a decimal number: 0.5f is 0x3F000000, so the result is "1056964608".
std::string FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return std::to_string(bits);
}

std::vector<uint8_t> RenderWithStandInKit(const std::string& package, uint32_t uid)
{
    const SubstanceKitFunctions& kit = *GetSubstanceStandInKit();
    SubstanceContext* context = nullptr;
    kit.contextInit(&context, nullptr, kSubstanceRendererVersion, 0);
    // The callbacks are set before the handle is created, so its memory already comes from them.
    // The plus sign turns the lambda into a plain function pointer, which the cast needs.
    kit.contextSetCallback(context, kSubstanceCallbackMalloc,
                           reinterpret_cast<void*>(+[](size_t size, size_t alignment) -> void* {
                               // The size is rounded up to a multiple of the alignment, as
                               // aligned_alloc expects: 100 bytes at alignment 16 become 112.
                               return std::aligned_alloc(alignment,
                                                         (size + alignment - 1) / alignment * alignment);
                           }));
    kit.contextSetCallback(context, kSubstanceCallbackFree, reinterpret_cast<void*>(&std::free));
    std::vector<uint8_t> bytes;
    SubstanceHandle* handle = nullptr;
    if (kit.handleInit(&handle, context, package.data(), package.size(), nullptr) == 0)
    {
        kit.handlePushOutputs(handle, kSubstanceOutputsByUID, &uid, 1);
        SubstanceTexture output{};
        if (kit.handleStart(handle, 0) == 0 &&
            kit.handleGetOutputs(handle, kSubstanceOutputsByUID, uid, 1, &output) == 0)
        {
            // PVRTC at 4 bits per pixel takes half a byte each, so 32 by 32 pixels are 512 bytes.
            // Other formats are read as 4 bytes per pixel, 4096 for the same size.
            const size_t size = output.pixelFormat == kSubstancePixelFormatPVRTC4
                                    ? size_t(output.width) * output.height / 2
                                    : size_t(output.width) * output.height * 4;
            const auto* pixels = static_cast<const uint8_t*>(output.buffer);
            bytes.assign(pixels, pixels + size);
            // The caller owns the returned buffer. It came from the allocation callback above, so
            // std::free is its match.
            std::free(output.buffer);
        }
        kit.handleRelease(handle);
    }
    kit.contextRelease(context);
    return bytes;
}

void SubstanceTest::SetUp()
{
    // Remembered so that TearDown can give the engine its own system back.
    m_EngineSystem = GetSubstanceSystem();
    SetGfxDevice(&device);
    device.SetRecordingCalls(true);
}

void SubstanceTest::StartSystem(bool standInKit, bool worker)
{
    system =
        std::make_unique<SubstanceSystem>(standInKit ? *GetSubstanceStandInKit() : kit.Functions(), worker);
    SetSubstanceSystem(system.get());
}

void SubstanceTest::TearDown()
{
    // A worker still held at the latch, for instance after a failed ASSERT, would block the steps
    // below. The objects go next, while the system they unregister from still exists.
    kit.OpenLatch();
    DeleteProceduralTestObjects();
    system.reset();
    SetSubstanceSystem(m_EngineSystem);
    SetGfxDevice(nullptr);
}

void SubstanceTest::DrainWorker()
{
    // The limit keeps a system that never becomes idle from hanging the test. Reaching it is not
    // reported here, so the caller's own checks have to notice.
    for (int pass = 0; pass < 1000 && !system->IsIdle(); ++pass)
    {
        system->ProcessNextRequest();
        system->Update(false);
    }
}

std::vector<std::string> SubstanceTest::DeviceCalls(const std::string& name) const
{
    std::vector<std::string> calls;
    // The added parenthesis makes the whole name match: "Draw" finds "Draw(" but not
    // "DrawIndexed(".
    for (const core::string& call : device.GetRecordedCalls())
        if (call.rfind((name + "(").c_str(), 0) == 0)
            calls.emplace_back(call.c_str());
    return calls;
}
