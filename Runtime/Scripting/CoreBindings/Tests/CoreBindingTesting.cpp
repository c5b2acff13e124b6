/*
 * Starts the managed runtime with the core script bindings, calls static fixture methods in it and
 * holds the test program's main. A test starts the runtime before its first fixture call, because
 * the class lookup goes through the manager which that start brings up.
 */
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"

void StartCoreBindingRuntime(EngineSubsystemRows rows)
{
    std::vector<const EngineSubsystem*> wanted = {&kScriptingRuntimeSubsystem};
    wanted.insert(wanted.end(), rows.begin(), rows.end());
    void (*const bindings[])() = {&AddCoreScriptBindings};
    // A failed assertion returns from this helper only; the calling test is marked as failed but
    // goes on.
    ASSERT_TRUE(StartScriptHost({.rows = wanted,
                                 .frameManagers = false,
                                 .bindings = bindings,
                                 .dataFolder = VEXEL_BINDING_TEST_DATA}));
}

ScriptingArrayPtr CallCoreBindingFixture(const char* className, const char* methodName, void** arguments)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("CoreBindingTests", className);
    EXPECT_NE(klass, nullptr) << className;
    // The managed result is taken to be an array without a check, so fixture methods must return
    // one.
    return reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(klass, className, methodName, arguments));
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
