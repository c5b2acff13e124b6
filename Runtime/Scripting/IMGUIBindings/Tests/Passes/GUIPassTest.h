#pragma once

// The fixture of the GUI pass tests: the object model and the managed runtime with the
// script API families, the built-in resources file (its skin, the dialog script), the GUI
// manager and the probe behaviour whose OnGUI runs a scenario of the C# fixtures; passes are
// run on the null device. The managed runtime starts once per process: one test per process.

#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/DrawRecords.h"
#include "Runtime/Scripting/IMGUIBindings/IMGUIBindings.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/ScriptGUIContent.h"
#include "Runtime/Scripting/IMGUIBindings/Tests/GUIProbeBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"
#include "Runtime/Scripting/ScriptClasses/ScriptObjects.h"
#include "Runtime/Serialize/PersistentManager.h"

// What the scripts' texture draws asked for.
inline std::vector<DrawTextureRecord>& DrawnTextures()
{
    static std::vector<DrawTextureRecord> drawn;
    return drawn;
}

inline const ScriptingClassCalls kGraphics("VexelEngine.Graphics");
inline const ScriptingInternalCall kRecordingGraphicsCalls[] = {
    kGraphics.Call(
        "DrawTexture", +[](const DrawTextureRecord* record) { DrawnTextures().push_back(*record); }),
};

// One draw of a style with explicit states (GUIStyle.Draw with hover, active, on and focus), as
// the script passes it.
struct RecordedStyleDraw
{
    const void* style;
    Rectf position;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};

inline std::vector<RecordedStyleDraw>& StyleDraws()
{
    static std::vector<RecordedStyleDraw> drawn;
    return drawn;
}

// A test that registers these as stand-ins sees the draws instead of drawing them.
inline const ScriptingClassCalls kGUIStyleCalls("VexelEngine.GUIStyle");
inline const ScriptingInternalCall kRecordingStyleDrawCalls[] = {
    kGUIStyleCalls.Call(
        "Internal_Draw",
        +[](ScriptingObjectPtr, const RecordedStyleDraw* draw) { StyleDraws().push_back(*draw); }),
};

// The text of a managed content as a stand-in receives it (ASCII in the tests).
inline std::string ContentText(ScriptingObjectPtr content)
{
    GUIContent converted;
    ConvertGUIContent(content, converted);
    std::string text;
    for (int32_t i = 0; i < converted.text.length(); ++i)
        text.push_back(static_cast<char>(converted.text.data()[i]));
    return text;
}

// The doubles of a fixture's result array.
inline std::vector<double> FixtureDoubles(ScriptingArrayPtr results)
{
    std::vector<double> values;
    for (size_t i = 0; i < GetScriptingArrayLength(results); ++i)
        values.push_back(*ScriptingArrayElementAddress<double>(results, i));
    return values;
}

inline int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

inline constexpr const EngineSubsystem* kGUIPassRows[] = {
    &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem, &kFontTestSubsystem, &kIMGUISubsystem};

class GUIPassTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime(kGUIPassRows);
        SetGfxDevice(&m_Device);
        CreateScreenManager();
        GetScreenManager()->SetWidthAndHeight(320.0f, 480.0f);
        CreatePathNamePersistentManager();
        GetPersistentManager().SetPathRemap("library/vexel default resources",
                                            VEXEL_BUILTIN_RESOURCES_FOLDER "/vexel default resources");
        CreateBuiltinResourceTables();
        GetBuiltinResourceTable().RegisterResources(&InstanceIDInResourceFile);
        RegisterScriptModules();
        AddScriptObjectInternalCalls();
        AddCoreScriptBindings();
        AddGraphicsScriptBindings();
        AddIMGUIScriptBindings();
        // Registered last, the recording body and a test's own stand-ins win over the
        // bindings' bodies.
        AddScriptingInternalCalls(kRecordingGraphicsCalls);
        AddStandInCalls();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
        CreateIMGUIManager();
        GetGUIPersistentState().hotControl = 0;

        AddGUIProbe(m_Scene);
    }

    void TearDown() override
    {
        DestroyIMGUIManager();
        DestroyBuiltinResourceTables();
    }

    virtual void AddStandInCalls() {}

    // A static method of a fixture class of the test scripts.
    static ScriptingObjectPtr CallFixture(const char* className, const char* method,
                                          std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", className);
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, className, method, arguments.empty() ? nullptr : arguments.data());
    }
    static ScriptingObjectPtr Fixture(const char* method, std::vector<void*> arguments = {})
    {
        return CallFixture("PassFixtures", method, std::move(arguments));
    }
    static ScriptingArrayPtr Results(const char* method, std::vector<void*> arguments = {})
    {
        return reinterpret_cast<ScriptingArrayPtr>(Fixture(method, std::move(arguments)));
    }

    // One input pass (the manager runs its layout pass first) and one repaint.
    static void Input(int32_t type, float x, float y, int32_t character = 0, int32_t keyCode = 0)
    {
        InputEvent event;
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        event.character = static_cast<uint16_t>(character);
        event.keyCode = static_cast<uint16_t>(keyCode);
        GetIMGUIManager()->DoGUI(event, 1);
    }
    static void Repaint(float x, float y)
    {
        InputEvent event;
        event.type = kGUIRepaint;
        event.mousePosition = Vector2f(x, y);
        GetIMGUIManager()->DoGUI(event, 0);
    }

    NullGfxDevice m_Device;
    SceneBuilder m_Scene;
};

// The pass fixture with an input manager, for the text controls: they read the input
// method's composition, which a test may set on it.
class GUIPassInputTest : public GUIPassTest
{
protected:
    void SetUp() override
    {
        GUIPassTest::SetUp();
        m_Input = static_cast<InputManager*>(
            CreateObjectOfClass(ClassID::InputManager, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Input, nullptr);
        SetManagerPtrInContext(kInputManagerIndex, m_Input);
    }
    void TearDown() override
    {
        SetManagerPtrInContext(kInputManagerIndex, nullptr);
        DeleteObject(m_Input);
        GUIPassTest::TearDown();
    }

    InputManager* m_Input = nullptr;
};
