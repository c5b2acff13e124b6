#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"

namespace
{
void (*g_InstallExtraClasses)() = nullptr;

void InstallBindingTestClasses()
{
    InstallMonoManagerClass();
    if (g_InstallExtraClasses != nullptr)
        g_InstallExtraClasses();
}
} // namespace

void StartCoreBindingRuntime(void (*installExtraClasses)())
{
    g_InstallExtraClasses = installExtraClasses;
    StartSceneRuntime(&InstallBindingTestClasses);
    AddCoreScriptBindings();
    ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
}

ScriptingArrayPtr CallCoreBindingFixture(const char* className, const char* methodName, void** arguments)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("CoreBindingTests", className);
    EXPECT_NE(klass, nullptr) << className;
    return reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(klass, className, methodName, arguments));
}

std::vector<std::string> FixtureTexts(ScriptingArrayPtr results)
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < GetScriptingArrayLength(results); ++i)
        texts.emplace_back(
            ScriptingStringToStd(*ScriptingArrayElementAddress<ScriptingStringPtr>(results, i)).c_str());
    return texts;
}

void ExpectFixtureCases(std::span<const FixtureCase> cases, ScriptingArrayPtr results)
{
    ASSERT_EQ(cases.size(), GetScriptingArrayLength(results));
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const double actual = *ScriptingArrayElementAddress<double>(results, i);
        if (std::isnan(cases[i].expected))
            EXPECT_TRUE(std::isnan(actual)) << cases[i].call << " gave " << actual;
        else
            EXPECT_EQ(cases[i].expected, actual) << cases[i].call;
    }
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
