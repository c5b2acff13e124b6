// The style, style state and rectangle offset script API called from scripts over their
// native records. Each test starts the object model and the managed runtime in a process of
// its own.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/IMGUIBindings/IMGUIBindings.h"
#include "Runtime/Scripting/PlayerBindings/Internal/NativeRecordCalls.h"

namespace
{
class IMGUIBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime(&InstallMonoManagerClass);
        AddCoreScriptBindings();
        AddIMGUIScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    static ScriptingObjectPtr Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "StyleFixtures");
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "StyleFixtures", method,
                                arguments.empty() ? nullptr : arguments.data());
    }
    static ScriptingArrayPtr Results(const char* method, std::vector<void*> arguments = {})
    {
        return reinterpret_cast<ScriptingArrayPtr>(Call(method, std::move(arguments)));
    }
};

TEST_F(IMGUIBindingTest, OffsetsMeasureGrowAndShrinkRectangles)
{
    const FixtureCase cases[] = {
        {"horizontal of (3, 4, 1, 2)", 7},
        {"vertical", 3},
        {"Add x", 7},
        {"Add y", 19},
        {"Add width", 37},
        {"Add height", 43},
        {"Remove gives it back", 1},
        {"left set negative", -5},
    };
    ExpectFixtureCases(cases, Results("OffsetArithmetic"));
}

TEST_F(IMGUIBindingTest, StyleFieldsStatesAndOffsetsRoundTrip)
{
    const FixtureCase cases[] = {
        {"richText default", 1},
        {"stretchWidth default", 1},
        {"stretchHeight default", 0},
        {"text colour alpha default", 1},
        {"no background", 1},
        {"name", 1},
        {"fontSize", 14},
        {"wordWrap", 1},
        {"alignment", 4},
        {"clipping", 1},
        {"imagePosition", 2},
        {"fixedWidth", 50.5},
        {"contentOffset x", 2},
        {"contentOffset y", -3},
        {"padding through its view", 6},
        {"margin assigned", 9},
        {"padding untouched by the margin", 6},
        {"hover text colour", 0.25},
        {"state assigned by copy", 1},
        {"later change of the source state not seen", 1},
        {"font null", 1},
    };
    ExpectFixtureCases(cases, Results("FieldsRoundTrip"));
}

TEST_F(IMGUIBindingTest, ACopiedStyleIsIndependentOfItsSource)
{
    const FixtureCase cases[] = {
        {"copy's font size", 12},
        {"copy's text colour", 1},
        {"source's font size kept", 12},
        {"source's text colour kept", 0},
    };
    ExpectFixtureCases(cases, Results("CopiesAreIndependent"));
}

// A background that is not a 2D texture reads as null; a null background stores 0.
TEST_F(IMGUIBindingTest, BackgroundsResolveOnlyToTextures)
{
    ScriptingObjectPtr style = Call("NewStyle");
    ASSERT_NE(style, nullptr);
    GUIStyle& native = *NativeRecordField<GUIStyle>(style);
    SceneBuilder scene;
    GameObject& notATexture = scene.CreateGameObject("plain");
    native.normal.background = notATexture.GetInstanceID();
    const FixtureCase notTexture[] = {{"a game object's ID reads as null", 1}};
    ExpectFixtureCases(notTexture, Results("BackgroundIsNull", {style}));
    const FixtureCase cases[] = {{"null read back", 1}};
    ExpectFixtureCases(cases, Results("NullBackgroundStoresNothing", {style}));
    EXPECT_EQ(native.normal.background, 0);
}

TEST_F(IMGUIBindingTest, IndexesOutsideTheRecordAndMissingRecordsAreRefused)
{
    const std::vector<std::string> expected = {
        "ArgumentOutOfRangeException",
        "ArgumentOutOfRangeException",
        "ArgumentOutOfRangeException",
        "ArgumentOutOfRangeException",
        "none",
        "NullReferenceException: GetRef",
        "NullReferenceException: GetRef",
        "NullReferenceException: GetRef",
        "NullReferenceException: GetRef",
    };
    EXPECT_EQ(FixtureTexts(Results("Refusals")), expected);
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
