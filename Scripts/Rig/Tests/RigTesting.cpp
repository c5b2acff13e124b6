/*
 * Calls static methods of managed fixture classes and checks the arrays they return against tables
 * of expected values. Each check starts the runtime first, then makes one fixture call and
 * compares its whole array. As the runtime starts once per process, main registers the environment
 * for one test per process.
 */
#include "Scripts/Rig/Tests/RigTesting.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"

namespace
{
constexpr const EngineSubsystem* kRigTestingRows[] = {&kScriptingRuntimeSubsystem};
} // namespace

void StartRigRuntime()
{
    ASSERT_TRUE(StartScriptHost(
        {.rows = kRigTestingRows, .frameManagers = false, .dataFolder = VEXEL_RIG_TEST_DATA}));
}

ScriptingArrayPtr CallRigFixture(const char* className, const char* methodName)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("RigTests", className);
    // Non-fatal because gtest's ASSERT macros return without a value and so fit only void
    // functions.
    EXPECT_NE(klass, nullptr) << className;
    return reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(klass, className, methodName, nullptr));
}

void ExpectRigFixtureCases(const char* className, const char* methodName, std::span<const FixtureCase> cases)
{
    // A failed ASSERT leaves only the function it stands in; the wrapper makes this one return
    // too, before any fixture is called.
    ASSERT_NO_FATAL_FAILURE(StartRigRuntime());
    ExpectFixtureCases(cases, CallRigFixture(className, methodName));
}

void ExpectRigFixtureNearCases(const char* className, const char* methodName, std::span<const NearCase> cases)
{
    ASSERT_NO_FATAL_FAILURE(StartRigRuntime());
    const ScriptingArrayPtr results = CallRigFixture(className, methodName);
    // Must come before the loop, which indexes both the results and the cases by i.
    ASSERT_EQ(GetScriptingArrayLength(results), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(cases[i].expected, *ScriptingArrayElementAddress<double>(results, i), cases[i].tolerance)
            << cases[i].call;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
