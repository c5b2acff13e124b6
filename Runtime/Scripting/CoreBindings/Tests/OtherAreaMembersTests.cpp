// The core script module's members of other engine areas: the GUI's control-state cache, the
// text element lists' enumerator, AnimationInfo's clip, NetworkPlayer's two-number
// constructor and the static-batching entry.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
using Texts = std::vector<std::string>;

Texts OtherAreaFixture(const char* method, void** arguments = nullptr)
{
    return FixtureTexts(CallCoreBindingFixture("OtherAreaCases", method, arguments));
}

std::vector<int32_t> g_ClipLookups;

const ScriptingClassCalls kAnimationInfo("VexelEngine.AnimationInfo");
const ScriptingInternalCall kRecordingClipLookup[] = {
    kAnimationInfo.Call("ClipInstanceToScriptingObject",
                        [](int32_t instanceID) -> ScriptingObjectPtr
                        {
                            g_ClipLookups.push_back(instanceID);
                            return nullptr;
                        }),
};
} // namespace

TEST(GUIControlStateCache, OneStateOfExactlyTheAskedTypePerControl)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(OtherAreaFixture("ControlStates"),
              (Texts{"True SliderState", "True DerivedSliderState",
                     // Found as the base type it derives from; another type is not.
                     "DerivedSliderState", "null", "KeyNotFoundException",
                     // A type without a parameterless constructor replaces nothing.
                     "MissingMethodException", "True", "MissingMethodException", "KeyNotFoundException"}));
}

TEST(TextElementListEnumerator, StepsThroughTheCountReadAtEachStep)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(OtherAreaFixture("Enumerators"),
              (Texts{"[]", "[0,10,20]", "True False False", "False", "True:10 True:20 False",
                     "IndexOutOfRangeException", "NotSupportedException", "UILineInfo"}));
}

TEST(AnimationInfo, AClipIsAskedForOnlyByANonZeroIDAndIsNullWhenItIsNoClip)
{
    StartCoreBindingRuntime();
    int32_t unknown = 424242;
    void* arguments[] = {&unknown};
    EXPECT_EQ(OtherAreaFixture("AnimationInfos", arguments), (Texts{"True 0.25", "True 0.75"}));
    // An object that is there but no clip.
    int32_t manager = GetMonoManager().GetInstanceID();
    arguments[0] = &manager;
    EXPECT_EQ(OtherAreaFixture("AnimationInfos", arguments), (Texts{"True 0.25", "True 0.75"}));
}

TEST(AnimationInfo, ClipIDZeroMakesNoNativeCall)
{
    StartCoreBindingRuntime();
    // Registered after the core's table, so it is the one the runtime binds.
    AddScriptingInternalCalls(kRecordingClipLookup);
    int32_t clip = 17;
    void* arguments[] = {&clip};
    OtherAreaFixture("AnimationInfos", arguments);
    EXPECT_EQ(g_ClipLookups, (std::vector<int32_t>{17}));
}

TEST(NetworkPlayer, TheTwoNumberConstructorLogsAndRefersToPlayerZero)
{
    StartCoreBindingRuntime();
    LogCapture log;
    EXPECT_EQ(OtherAreaFixture("NetworkPlayers"), (Texts{"0 0"}));
    EXPECT_EQ(log.Texts(),
              (Texts{"A NetworkPlayer cannot be made from an address and a port; it refers to player 0."}));
}

// What its CombineRoot batches is checked with the graphics bindings, whose host has meshes.
TEST(StaticBatchingCombiner, TheConstructorDoesNothing)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(OtherAreaFixture("StaticBatching"), (Texts{"True"}));
}
