// VexelEngine.AnimationCurve called from scripts: keys, key editing, wrap modes, the index
// and missing-curve errors, the factories. Each test runs in a process of its own.

#include <string>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"

namespace
{
constexpr const EngineSubsystem* kCurveTestRows[] = {&kPlayerManagersSubsystem, &kScriptingRuntimeSubsystem};

std::string CurveText(const char* methodName)
{
    void (*const bindings[])() = {&AddPlayerScriptBindings};
    EXPECT_TRUE(StartScriptHost({.rows = kCurveTestRows,
                                 .frameManagers = false,
                                 .bindings = bindings,
                                 .dataFolder = VEXEL_BINDING_TEST_DATA}));
    ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Curves");
    EXPECT_NE(klass, nullptr);
    ScriptingObjectPtr result = CallStaticMethod(klass, "Curves", methodName, nullptr);
    return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(result)).c_str();
}
} // namespace

TEST(AnimationCurveBinding, WrapModesReadBackAsScriptCodes)
{
    EXPECT_EQ("8/8 2/2 4/4 8/8 8/8 8/8", CurveText("WrapModes"));
}

TEST(AnimationCurveBinding, KeysAreStoredInTimeOrderAndNullClearsThem)
{
    EXPECT_EQ("0:0 | (0,0,0,0) (1,10,0,0) (2,20,0,0) | 0,1,2 | 3 | 0", CurveText("KeysInTimeOrder"));
}

TEST(AnimationCurveBinding, AddMoveAndRemoveKeys)
{
    // The smoothed key (1, 1) between (0, 0) and (2, 4) takes the average slope 2 and its
    // neighbours are smoothed against it; a taken time answers -1 and changes nothing.
    EXPECT_EQ("1 -1 3 -1 | (0,0,1,1) (1,1,2,2) (2,4,3,3) (3,3,7,8) | 2 | "
              "(1,1,2,2) (2,4,3,3) (2.5,6,1,1) (3,3,7,8) | (2,4,3,3) (2.5,6,1,1) (3,3,7,8)",
              CurveText("Editing"));
}

TEST(AnimationCurveBinding, SmoothTangentsWithoutBiasAveragesTheSlopes)
{
    EXPECT_EQ("1.5,1.5", CurveText("Smooth"));
}

TEST(AnimationCurveBinding, KeyIndicesOutsideTheCurveRaiseWithTheCallsName)
{
    const std::string perIndex = "IndexOutOfRangeException MoveKey|IndexOutOfRangeException RemoveKey|"
                                 "IndexOutOfRangeException GetKey|IndexOutOfRangeException SmoothTangents|";
    EXPECT_EQ(perIndex + perIndex + "2", CurveText("IndexErrors"));
}

TEST(AnimationCurveBinding, EveryCallWithoutTheNativeCurveRaisesGetRef)
{
    const std::string getRef = "NullReferenceException GetRef|";
    EXPECT_EQ(getRef + getRef + getRef + getRef + getRef + getRef + "IndexOutOfRangeException RemoveKey|" +
                  getRef + "NullReferenceException GetRef",
              CurveText("WithoutNativeCurve"));
}

TEST(AnimationCurveBinding, LinearAndEaseInOutFactories)
{
    // Equal times give an infinite slope: the curve steps and stays finite on both sides.
    EXPECT_EQ("(0,0,0,2) (2,4,2,0) | (0,1,0,0) (2,3,0,0) | Infinity 2 5 5", CurveText("Factories"));
}
