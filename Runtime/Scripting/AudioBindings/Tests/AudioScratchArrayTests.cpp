// The audio manager's script scratch arrays over a running managed runtime: their sizes, the
// visible length of a request, growth past the capacity and their release with the system.
// Each test runs in a process of its own (the runtime starts once per process).

#include <algorithm>
#include <cstddef>

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

// Named: the suite builds in unity files beside the binding tests.
namespace scratch_array_tests
{
constexpr const EngineSubsystem* kRows[] = {&kAudioSubsystem, &kPlayerManagersSubsystem,
                                            &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem};

class AudioScratchArrayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            StartScriptHost({.rows = kRows, .frameManagers = false, .dataFolder = VEXEL_BINDING_TEST_DATA}));
        manager = static_cast<AudioManager*>(
            CreateObjectOfClass(ClassID::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
        manager->Reset();
        manager->SetExtraInitFlags(vexel::kit::kInitPullMode);
        SetManagerPtrInContext(kAudioManagerIndex, manager);
        ASSERT_TRUE(manager->InitializeAudioSystem());
    }

    // DSP length x the larger of the kit's output and input channel counts.
    size_t ExpectedFilterLength() const
    {
        unsigned int length = 0;
        int count = 0;
        int outputs = 0;
        int inputs = 0;
        EXPECT_EQ(manager->GetSystem()->getDSPBufferSize(&length, &count), vexel::kit::kOk);
        EXPECT_EQ(
            manager->GetSystem()->getSoftwareFormat(nullptr, nullptr, &outputs, &inputs, nullptr, nullptr),
            vexel::kit::kOk);
        return size_t(length) * size_t(std::max(outputs, inputs));
    }

    static void Fill(ScriptingArrayPtr array, size_t count, float base)
    {
        for (size_t i = 0; i < count; ++i)
            *ScriptingArrayElementAddress<float>(array, i) = base + float(i);
    }
    static bool Holds(ScriptingArrayPtr array, size_t count, float base)
    {
        for (size_t i = 0; i < count; ++i)
            if (*ScriptingArrayElementAddress<float>(array, i) != base + float(i))
                return false;
        return true;
    }

    AudioManager* manager = nullptr;
};

TEST_F(AudioScratchArrayTest, RequestsWithinTheCapacityShareOneArrayWithTheirOwnLength)
{
    LogCapture log;
    ScriptingArrayPtr clip = manager->GetClipScratchArray(16);
    ASSERT_NE(clip, nullptr);
    // The first request of either makes both.
    EXPECT_EQ(manager->GetClipScratchCapacity(), 4096u);
    const size_t filterLength = ExpectedFilterLength();
    ASSERT_GT(filterLength, 0u);
    EXPECT_EQ(manager->GetFilterScratchCapacity(), filterLength);

    ScriptingArrayPtr filter = manager->GetFilterScratchArray(filterLength);
    ASSERT_NE(filter, nullptr);
    EXPECT_NE(filter, clip);

    struct Case
    {
        bool clip;
        size_t length;
    };
    const Case cases[] = {
        {true, 0}, {true, 1}, {true, 1000}, {true, 4096}, {false, 0}, {false, 2}, {false, filterLength},
    };
    for (const Case& c : cases)
    {
        ScriptingArrayPtr got =
            c.clip ? manager->GetClipScratchArray(c.length) : manager->GetFilterScratchArray(c.length);
        EXPECT_EQ(got, c.clip ? clip : filter) << c.clip << " " << c.length;
        EXPECT_EQ(GetScriptingArrayLength(got), c.length) << c.clip << " " << c.length;
    }
    EXPECT_EQ(manager->GetClipScratchCapacity(), 4096u);
    EXPECT_EQ(manager->GetFilterScratchCapacity(), filterLength);
    EXPECT_TRUE(log.Empty());
}

TEST_F(AudioScratchArrayTest, ArraysStayPinnedAcrossCollections)
{
    ScriptingArrayPtr clip = manager->GetClipScratchArray(4096);
    ASSERT_NE(clip, nullptr);
    Fill(clip, 4096, 3.0f);
    CollectManagedHeap();
    CollectManagedHeap();
    EXPECT_EQ(manager->GetClipScratchArray(4096), clip);
    EXPECT_TRUE(Holds(clip, 4096, 3.0f));
}

TEST_F(AudioScratchArrayTest, RequestAboveTheCapacityGrowsIntoANewPinnedArray)
{
    struct Case
    {
        bool clip;
        size_t extra;
    };
    // A read callback may ask for more than 4,096 floats; a filter for more than one block.
    const Case cases[] = {{true, 1}, {true, 10000}, {false, 1}, {false, 3 * 4096}};
    for (const Case& c : cases)
    {
        auto request = [&](size_t n)
        { return c.clip ? manager->GetClipScratchArray(n) : manager->GetFilterScratchArray(n); };
        auto capacity = [&]
        { return c.clip ? manager->GetClipScratchCapacity() : manager->GetFilterScratchCapacity(); };
        ScriptingArrayPtr before = request(1);
        ASSERT_NE(before, nullptr);
        const size_t wanted = capacity() + c.extra;

        ScriptingArrayPtr grown = request(wanted);
        ASSERT_NE(grown, nullptr);
        EXPECT_NE(grown, before) << c.clip << " " << c.extra;
        EXPECT_EQ(GetScriptingArrayLength(grown), wanted);
        EXPECT_EQ(capacity(), wanted);

        // Every element shown exists and the new array is the one kept pinned.
        Fill(grown, wanted, 7.0f);
        CollectManagedHeap();
        EXPECT_EQ(request(wanted), grown);
        EXPECT_TRUE(Holds(grown, wanted, 7.0f)) << c.clip << " " << c.extra;
        EXPECT_EQ(request(5), grown);
        EXPECT_EQ(GetScriptingArrayLength(grown), 5u);
    }
}

TEST_F(AudioScratchArrayTest, ClosingTheSystemFreesBothAndTheNextRequestMakesANewPair)
{
    ASSERT_NE(manager->GetClipScratchArray(5000), nullptr);
    ASSERT_NE(manager->GetFilterScratchArray(1), nullptr);
    EXPECT_EQ(manager->GetClipScratchCapacity(), 5000u);

    manager->CloseAudioSystem();
    EXPECT_EQ(manager->GetClipScratchCapacity(), 0u);
    EXPECT_EQ(manager->GetFilterScratchCapacity(), 0u);
    CollectManagedHeap();

    ASSERT_TRUE(manager->InitializeAudioSystem());
    ScriptingArrayPtr filter = manager->GetFilterScratchArray(8);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(GetScriptingArrayLength(filter), 8u);
    // A fresh pair at the base sizes, the grown capacity forgotten.
    EXPECT_EQ(manager->GetClipScratchCapacity(), 4096u);
    EXPECT_EQ(manager->GetFilterScratchCapacity(), ExpectedFilterLength());
}
} // namespace scratch_array_tests
