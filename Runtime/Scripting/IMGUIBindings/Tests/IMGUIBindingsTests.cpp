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
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Platform/SystemCopyBuffer.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/IMGUIBindings/IMGUIBindings.h"
#include "Runtime/Scripting/PlayerBindings/Internal/NativeRecordCalls.h"

namespace
{
// Calls static methods of managed fixture classes and compares the numbers and strings they
// return, and some of the native state they leave, with expected tables. IMGUIBindingTest starts
// the runtime and turns a method name into a managed call; its tests look at style records alone.
// ScriptGUITest adds the global GUI state, and its tests wrap a managed call in a ScriptGUIPass
// when it needs a current event and a clip region. What one pass leaves in the global state and in
// the fixture's control list is there for the next, so the order of calls within a test matters.
constexpr const EngineSubsystem* kIMGUIBindingsTestsRows[] = {&kScriptingRuntimeSubsystem};

// Has no TearDown: the runtime that SetUp starts lasts until the test's process ends.
class IMGUIBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime(kIMGUIBindingsTestsRows);
        AddCoreScriptBindings();
        AddIMGUIScriptBindings();
        // A fatal failure here makes googletest skip the test body, so no test runs managed calls
        // on a runtime that failed to start.
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    // Arguments follow the runtime's invoke convention: an object is passed as its own pointer, as
    // in {style}, and a value type as the address of its storage, as in {&x, &y}. That storage
    // must outlive the call.
    static ScriptingObjectPtr Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "StyleFixtures");
        EXPECT_NE(klass, nullptr);
        // An empty vector's data() need not be null, so a call without arguments passes null
        // explicitly.
        return CallStaticMethod(klass, "StyleFixtures", method,
                                arguments.empty() ? nullptr : arguments.data());
    }
    // The cast is unchecked, so use this only for fixture methods that return an array.
    static ScriptingArrayPtr Results(const char* method, std::vector<void*> arguments = {})
    {
        return reinterpret_cast<ScriptingArrayPtr>(Call(method, std::move(arguments)));
    }
};

TEST_F(IMGUIBindingTest, OffsetsMeasureGrowAndShrinkRectangles)
{
    // With 3 and 4 as the horizontal offsets and 1 and 2 as the vertical ones, the sums are 7 and
    // 3. The Add rows are what a rectangle (10, 20, 30, 40) gives: x 10 - 3 = 7, y 20 - 1 = 19,
    // width 30 + 7 = 37, height 40 + 3 = 43.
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
    // Truth values are reported as 1 and 0. Fractions such as 50.5 and 0.25 are exact in a float,
    // so they survive widening to double unchanged. Padding 6 and margin 9 differ on purpose: if
    // the two shared storage, one of the rows would fail.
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
    // Text colours 1 and 0 can both hold only if the copy has its own state record instead of
    // pointing at the source's.
    const FixtureCase cases[] = {
        {"copy's font size", 12},
        {"copy's text colour", 1},
        {"source's font size kept", 12},
        {"source's text colour kept", 0},
    };
    ExpectFixtureCases(cases, Results("CopiesAreIndependent"));
}

TEST_F(IMGUIBindingTest, TheDrawingArgumentRecordsStartWithTheStylePointer)
{
    // The sizes assume 8-byte pointers. In the first record the pointer takes 8 bytes and the
    // rectangle's four floats 16, which leaves 8 of the 32 for the flags and their padding. A
    // field added on one side only would shift the layout that native code reads.
    const FixtureCase cases[] = {
        {"draw: rectangle after the pointer", 1},
        {"draw: rectangle and four flags", 32},
        {"selection: rectangle after the pointer", 1},
        {"selection: rectangle, two positions, two colours, five flags, padded to the pointer", 80},
    };
    ExpectFixtureCases(cases, Results("ArgumentRecords"));
}

// A background that is not a 2D texture reads as null; a null background stores 0.
TEST_F(IMGUIBindingTest, BackgroundsResolveOnlyToTextures)
{
    ScriptingObjectPtr style = Call("NewStyle");
    ASSERT_NE(style, nullptr);
    // Refers to the record behind the managed style, so what is written here is what the script's
    // getter reads.
    GUIStyle& native = *NativeRecordField<GUIStyle>(style);
    SceneBuilder scene;
    GameObject& notATexture = scene.CreateGameObject("plain");
    // Set natively to get an ID that belongs to a live object of the wrong type.
    native.normal.background = notATexture.GetInstanceID();
    const FixtureCase notTexture[] = {{"a game object's ID reads as null", 1}};
    ExpectFixtureCases(notTexture, Results("BackgroundIsNull", {style}));
    const FixtureCase cases[] = {{"null read back", 1}};
    ExpectFixtureCases(cases, Results("NullBackgroundStoresNothing", {style}));
    // The field held the game object's ID before the script stored null, so 0 shows that the store
    // reached the record.
    EXPECT_EQ(native.normal.background, 0);
}

TEST_F(IMGUIBindingTest, IndexesOutsideTheRecordAndMissingRecordsAreRefused)
{
    // Compared as a whole, so the order and number of attempts in the script must match. The fifth
    // entry is the one attempt that reports no exception.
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
        "NullReferenceException: Object reference not set to an instance of an object",
    };
    EXPECT_EQ(FixtureTexts(Results("Refusals")), expected);
}
// One GUI callback run inside the region (0, 0, 100, 100) with an event of this type.
struct ScriptGUIPass
{
    // The clip calls take the state's current event, not the local one, so SetCurrentEvent has to
    // come first. The region is pushed before BeginOnGUI, so the callback starts inside it.
    ScriptGUIPass(ObjectGUIState& list, int32_t type, Vector2f mouse)
    {
        IMGUIState& state = *GetIMGUIState();
        InputEvent event;
        event.type = type;
        event.mousePosition = mouse;
        state.SetCurrentEvent(event);
        state.clip.BeginFrame(state.GetCurrentEvent());
        state.clip.Push(state.GetCurrentEvent(), Rectf{0.0f, 0.0f, 100.0f, 100.0f}, Vector2f(0.0f, 0.0f),
                        Vector2f(0.0f, 0.0f), false);
        state.BeginOnGUI(list);
    }
    // Undoes the constructor in reverse: the callback ends while its region is still pushed, and
    // the clip frame closes last. Managed GUI calls must therefore happen within the object's
    // scope.
    ~ScriptGUIPass()
    {
        IMGUIState& state = *GetIMGUIState();
        state.EndOnGUI();
        state.clip.Pop(state.GetCurrentEvent());
        state.clip.EndFrame(state.GetCurrentEvent());
    }
};

// Leaves opening a pass to each test, since the measuring and copy buffer calls are made without
// one.
class ScriptGUITest : public IMGUIBindingTest
{
protected:
    void SetUp() override
    {
        IMGUIBindingTest::SetUp();
        CreateIMGUIState();
        // Zero means that no control holds the mouse, so a nonzero value after a press comes from
        // that press.
        GetGUIPersistentState().hotControl = 0;
    }
    void TearDown() override { DestroyIMGUIState(); }

    static ScriptingObjectPtr Controls(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "ControlFixtures");
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "ControlFixtures", method,
                                arguments.empty() ? nullptr : arguments.data());
    }
    // Runs one complete pass for each call. It returns the first number of the script's result, or
    // -1 when no array came back, which matches neither the 0 nor the 1 that the test expects.
    double Button(int32_t type, float x, float y)
    {
        ScriptGUIPass pass(list, type, Vector2f(x, y));
        ScriptingArrayPtr results = reinterpret_cast<ScriptingArrayPtr>(Controls("Button", {&x, &y}));
        return results != nullptr ? *ScriptingArrayElementAddress<double>(results, 0) : -1.0;
    }
    // Lives as long as the test, so the release pass begins with the same list as the press pass
    // before it.
    ObjectGUIState list;
};

TEST_F(ScriptGUITest, AScriptButtonClicksOnPressAndReleaseInsideOnly)
{
    EXPECT_EQ(Button(kGUIMouseDown, 20, 20), 0.0);
    EXPECT_NE(GetGUIPersistentState().hotControl, 0);
    // Released within the region but off the button: no click is reported, yet the hot control
    // must be freed or the next press would start from a stale one.
    EXPECT_EQ(Button(kGUIMouseUp, 80, 80), 0.0);
    EXPECT_EQ(GetGUIPersistentState().hotControl, 0);
    EXPECT_EQ(Button(kGUIMouseDown, 20, 20), 0.0);
    // The release point differs from the press point (20, 20); being inside the button is enough
    // for a click.
    EXPECT_EQ(Button(kGUIMouseUp, 25, 15), 1.0);
    EXPECT_EQ(GetIMGUIState()->changed, 1);
}

TEST_F(ScriptGUITest, AScriptLabelSetsItsTooltipAndNullContentsAreReported)
{
    {
        ScriptGUIPass pass(list, kGUIRepaint, Vector2f(20, 20));
        Controls("TipLabel");
        const UTF16String* tip = GetIMGUIState()->GetTooltip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->length(), 3);
    }
    // Created after the first pass, so the count below covers only the messages of the second.
    LogCapture log;
    {
        ScriptGUIPass pass(list, kGUIRepaint, Vector2f(20, 20));
        Controls("NullContents");
        // The tip set in the first pass must not carry over into this one.
        EXPECT_EQ(GetIMGUIState()->GetTooltip(), nullptr);
    }
    EXPECT_EQ(log.Count("GUIContent is null. Use GUIContent.none."), 3);
}

TEST_F(ScriptGUITest, FixedSizesAnswerTheMeasuringCalls)
{
    // A fixed width of 50 leaves no range to stretch in, so minimum and maximum are both 50.
    const FixtureCase cases[] = {
        {"CalcSize width", 50}, {"CalcSize height", 12}, {"CalcHeight", 12},
        {"min width", 50},      {"max width", 50},
    };
    ExpectFixtureCases(cases, reinterpret_cast<ScriptingArrayPtr>(Controls("SizesWithFixedDimensions")));
}
TEST_F(ScriptGUITest, GUIStateAndControlIDsRoundTripFromScripts)
{
    ScriptGUIPass pass(list, kGUIRepaint, Vector2f(0, 0));
    const FixtureCase cases[] = {
        {"color r", 0.5},
        {"color a", 0.25},
        {"background g", 0},
        {"content b", 1},
        {"enabled off", 0},
        {"changed", 1},
        {"depth", 7},
        {"keyboard control", 12},
        {"hot control", 5},
        {"permanent IDs consecutive", 1},
        {"a new control's ID follows them", 1},
    };
    ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "UtilityFixtures");
    ExpectFixtureCases(cases, reinterpret_cast<ScriptingArrayPtr>(
                                  CallStaticMethod(klass, "UtilityFixtures", "StateRoundTrips", nullptr)));
    // Read natively while the pass is still open, to show that the script's value reached the GUI
    // state itself.
    EXPECT_EQ(GetIMGUIState()->keyboardControl, 12);
}

TEST_F(ScriptGUITest, TheTooltipFallsBackToTheKeyboardOneAndTheMouseOneStaysNull)
{
    ScriptGUIPass pass(list, kGUIRepaint, Vector2f(0, 0));
    ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "UtilityFixtures");
    // Only the keyboard tip is set, so the general read falls back to it while the mouse read
    // gives null.
    GetIMGUIState()->SetKeyboardTooltip(UTF16String("keys"));
    ScriptingObjectPtr read = CallStaticMethod(klass, "UtilityFixtures", "ReadTooltips", nullptr);
    EXPECT_EQ(ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(read)), "keys|null");
    // The first two entries repeat the answer of ReadTooltips, so that call must leave the tips as
    // they were.
    const std::vector<std::string> expected = {"keys", "null", "both", "both"};
    EXPECT_EQ(FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(
                  CallStaticMethod(klass, "UtilityFixtures", "Tooltips", nullptr))),
              expected);
}

TEST_F(ScriptGUITest, TheCopyBufferStartsEmptyAndKeepsWhatIsSet)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "UtilityFixtures");
    // The last two bytes are one accented letter in UTF-8, which checks the conversion to the
    // managed UTF-16 string and back.
    const std::vector<std::string> expected = {"[]", "copied text \xc3\xa9"};
    EXPECT_EQ(FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(
                  CallStaticMethod(klass, "UtilityFixtures", "CopyBuffer", nullptr))),
              expected);
    EXPECT_EQ(GetSystemCopyBuffer(), "copied text \xc3\xa9");
}
TEST_F(ScriptGUITest, TheClipStackMapsPointsBothWaysAndRefusesAFlatMatrix)
{
    ScriptGUIPass pass(list, kGUIRepaint, Vector2f(0, 0));
    LogCapture log;
    ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "UtilityFixtures");
    // The region is pushed at (10, 20) with scroll x -5, inside a test region at (0, 0) that adds
    // no offset. Point (30, 30) becomes (25, 10) locally, and the way back gives 25 + 10 - 5 = 30
    // and 10 + 20 = 30. The final 100 is the width of the region pushed by ScriptGUIPass, so the
    // script must pop what it pushes.
    const FixtureCase cases[] = {
        {"enabled inside the pass", 1},
        {"top x as pushed", 10},
        {"top width", 50},
        {"visible x is minus the scroll", 5},
        {"visible width", 50},
        {"local x: 30 - 10 - (-5)", 25},
        {"local y: 30 - 20", 10},
        {"back x", 30},
        {"back y", 30},
        {"rectangle x", 15},
        {"rectangle y", 25},
        {"rectangle width kept", 5},
        {"flat matrix refused", 1},
        {"popped back to the test's region", 100},
    };
    ExpectFixtureCases(cases, reinterpret_cast<ScriptingArrayPtr>(
                                  CallStaticMethod(klass, "UtilityFixtures", "ClipStack", nullptr)));
    // The text has to match the logged message letter for letter, and the flat matrix must be
    // reported exactly once.
    EXPECT_EQ(
        log.Count("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did "
                  "you scale by 0 on Z-axis?"),
        1);
}
} // namespace

int main(int argc, char** argv)
{
    // Runs first because it takes googletest's own flags out of the argument list.
    testing::InitGoogleTest(&argc, argv);
    // Googletest takes ownership of the environment and deletes it, so it must come from new and
    // be added before the tests run.
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
