// The script-facing GUI driven through real GUI passes: a script behaviour whose OnGUI runs a
// scenario of the C# fixtures (PassFixtures.cs), the GUI manager's layout, input and repaint
// passes on the null device, the built-in skin of the engine's resources file. Each test starts
// the object model and the managed runtime in a process of its own.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Player/InputEventQueue.h"
#include "Runtime/Scripting/IMGUIBindings/Tests/Passes/GUIPassTest.h"

namespace
{
std::vector<float> Values(const Rectf& r)
{
    return {r.x, r.y, r.width, r.height};
}

TEST_F(GUIPassTest, KeyDescriptionsParseIntoKeyEvents)
{
    // Type, modifiers, character, key code per description.
    const FixtureCase cases[] = {
        {"null: type", 4},
        {"null: modifiers", 0},
        {"null: character", 0},
        {"null: key", 0},
        {"empty: type", 4},
        {"empty: modifiers", 0},
        {"empty: character", 0},
        {"empty: key", 0},
        {"#a: type", 4},
        {"#a: shift", 1},
        {"#a: no character", 0},
        {"#a: key", 97},
        {"a: type", 4},
        {"a: modifiers", 0},
        {"a: character", 'a'},
        {"a: key", 97},
        {"A: type", 4},
        {"A: modifiers", 0},
        {"A: character", 'a'},
        {"A: key", 97},
        {"^: type", 4},
        {"^: control", 2},
        {"^: character", 0},
        {"^: key", 0},
        {"$a: type", 4},
        {"$a: modifiers", 0},
        {"$a: character", 0},
        {"$a: key", 0},
        {"#return: type", 4},
        {"#return: shift only", 1},
        {"#return: line feed", 10},
        {"#return: key", 13},
        {"&left: type", 4},
        {"&left: alt and 64", 68},
        {"&left: character", 0},
        {"&left: key", 276},
        {"&up: type", 4},
        {"&up: alt and 64", 68},
        {"&up: character", 0},
        {"&up: key", 273},
        {"&down: type", 4},
        {"&down: alt and 64", 68},
        {"&down: character", 0},
        {"&down: key", 274},
        {"&right: type", 4},
        {"&right: alt and 64", 68},
        {"&right: character", 0},
        {"&right: key", 275},
        {"#[enter]: type", 4},
        {"#[enter]: shift", 1},
        {"#[enter]: line feed", 10},
        {"#[enter]: key", 271},
        {"f15: type", 4},
        {"f15: 64", 64},
        {"f15: character", 0},
        {"f15: key", 296},
        {"key code name: type", 4},
        {"key code name: modifiers", 0},
        {"key code name: character", 0},
        {"key code name: key", 268},
        {"space: type", 4},
        {"space: modifiers", 0},
        {"space: character", 32},
        {"space: key", 32},
    };
    LogCapture log;
    ExpectFixtureCases(cases, Results("ParsedKeys"));
    const std::vector<std::string> expected = {"Unable to find key name that matches ''",
                                               "Unable to find key name that matches '$a'"};
    EXPECT_EQ(log.Texts(), expected);
}

// Lower-casing by a culture's rules would make "ınsert" of it and find no key.
TEST_F(GUIPassTest, KeyNamesLowerCaseTheSameUnderEveryCulture)
{
    LogCapture log;
    const FixtureCase cases[] = {{"modifiers: 64", 64}, {"character", 0}, {"key: insert", 277}};
    ExpectFixtureCases(cases, Results("ParsedKeysUnderTurkish"));
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(GUIPassTest, EventsKeepTheirModifierBitsRayAndValueEquality)
{
    const FixtureCase cases[] = {
        {"a new event's type", 11},
        {"shift kept the other bits", 0x55},
        {"control", 0x55},
        {"alt", 0x55},
        {"command", 0x55},
        {"bit 4", 0x55},
        {"bit 5", 0x55},
        {"ray origin x", 0},
        {"ray origin y", 1},
        {"ray origin z", 0},
        {"ray direction x", 0},
        {"ray direction y", 1},
        {"ray direction z", 0},
        {"an empty command name reads empty", 0},
        {"mouse events equal within the tolerance", 1},
        {"and hash alike", 1},
        {"key events equal", 1},
        {"and hash alike", 1},
        {"a key event's hash: key code times 37, or the modifiers", 1},
        {"copying a null event raises", 1},
        {"a copy is deep", 97},
    };
    ExpectFixtureCases(cases, Results("EventValues"));
}

TEST_F(GUIPassTest, EventsWithoutARecordAreRefusedAndTheQueuePopsInOrder)
{
    for (const int32_t clicks : {1, 2})
    {
        InputEvent event;
        event.type = kGUIMouseDown;
        event.clickCount = clicks;
        GetInputEventQueue().PushBack(event);
    }
    const FixtureCase cases[] = {
        {"Use without a record: GetRef", 1},
        {"first popped", 1},
        {"in queue order", 1},
        {"second popped", 1},
        {"", 2},
        {"an empty queue answers false", 0},
        {"and leaves the target", 2},
        {"even a target without a record", 0},
    };
    ExpectFixtureCases(cases, Results("RecordsAndTheQueue"));
}

TEST_F(GUIPassTest, ADisabledGUIReadsKeyEventsAsIgnoredUntilTheyAreUsed)
{
    Fixture("DisabledKeyEvents");
    Input(kGUIKeyDown, 0, 0, 'x', 'x');
    const FixtureCase cases[] = {
        {"type while disabled", 11}, {"raw type", 4},  {"is no key", 0},
        {"type once used", 12},      {"raw type", 12},
    };
    ExpectFixtureCases(cases, Results("Results"));
}

TEST_F(GUIPassTest, SkinsFindStylesByNameAndStylesShareTheirParts)
{
    LogCapture log;
    Fixture("Skins");
    Repaint(0, 0);
    const FixtureCase cases[] = {
        {"the built-in skin is current", 1},
        {"any letter case finds a slot", 1},
        {"a missing style is null", 1},
        {"the error style stretches in height", 1},
        {"red text", 1},
        {"", 0},
        {"", 0},
        {"", 1},
        {"a custom style takes the slot's name in lookups", 1},
        {"but not the slot", 1},
        {"normal read twice is one handle", 1},
        {"assigning keeps the handle", 1},
        {"and copies the values", 0.5},
        {"a later change of the source is not seen", 0.5},
        {"flash speed stored -1 reads the platform's 2", 2},
        {"stored 0 reads 0", 0},
        {"screen width: ceil(10.2 + 4)", 15},
        {"screen height", 9},
        {"wrapped text depends on the width", 1},
        {"not with the image alone", 0},
        {"nor with a fixed height", 0},
        {"empty text hashes to hint 0", 1},
    };
    ExpectFixtureCases(cases, Results("Results"));
    EXPECT_EQ(log.Count("Unable to find style 'nope' in skin 'GameSkin' Repaint"), 1);
}

TEST_F(GUIPassTest, CustomStylesStoredUnderTheOldFieldNameLoadIntoTheSkin)
{
    const int32_t skinID =
        GetPersistentManager().PathAndLocalIDToInstanceID(VEXEL_BUILTIN_RESOURCES_FOLDER "/old skin", 2);
    Object* skin = InstanceIDToObject(skinID);
    ASSERT_NE(skin, nullptr);
    const FixtureCase cases[] = {{"one custom style", 1}, {"found by name", 1}, {"with its values", 42}};
    ExpectFixtureCases(cases, Results("StoredCustomStyles", {Scripting::GetManagedWrapper(skin)}));
}

TEST_F(GUIPassTest, ADestroyedSkinFindsNoStyleAndSaysSo)
{
    LogCapture log;
    const FixtureCase cases[] = {{"alive: found", 1}, {"destroyed: null", 1}};
    ExpectFixtureCases(cases, Results("DestroyedSkin"));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"GUISkin is NULL"});
}

TEST_F(GUIPassTest, EachCallbackBeginsWithTheDefaultSkinAndEndsOnItsOwnersCache)
{
    Fixture("Utility");
    Repaint(0, 0);
    Repaint(0, 0);
    const FixtureCase cases[] = {
        {"the default skin again", 1},
        {"changed cleared", 0},
        {"null installs the default", 1},
        {"another cache selected", 0},
        {"the owner's again", 1},
        {"nothing laid out", 0},
        {"ExitGUI wrapped", 1},
        {"ExitGUI", 1},
        {"another error", 0},
        {"no error", 0},
        {"back to GUI x", 7},
        {"back to GUI y", 9},
        {"rotating by 0 keeps the matrix", 1},
    };
    ExpectFixtureCases(cases, Results("Results"));
}

TEST_F(GUIPassTest, AnExitedCallbackIsNotReportedAndAFailingOneIs)
{
    {
        LogCapture log;
        Fixture("ExitsEarly");
        Repaint(0, 0);
        EXPECT_TRUE(log.Texts().empty());
        const FixtureCase cases[] = {{"the layout pass ran", 8}, {"the repaint ran", 7}};
        ExpectFixtureCases(cases, Results("Results"));
    }
    LogCapture log;
    Fixture("Throws");
    Repaint(0, 0);
    EXPECT_EQ(log.Count("InvalidOperationException: a failing callback"), 2) << "layout and repaint";
    Results("Results");
}

TEST_F(GUIPassTest, AContentWithoutTextAsksForTheIDOfHintZero)
{
    Fixture("ContentHints");
    Input(kGUIMouseDown, 0, 0);
    const FixtureCase cases[] = {
        {"null text: the ID of hint 0", 1},
        {"empty text: hint 0", 1},
        {"text: its own hint", 1},
    };
    ExpectFixtureCases(cases, Results("Results"));
}

TEST_F(GUIPassTest, AButtonClicksOnlyForAPressAndReleaseInside)
{
    Fixture("Buttons");
    Input(kGUIMouseDown, 20, 20);
    Input(kGUIMouseUp, 200, 200);
    Input(kGUIMouseDown, 20, 20);
    Input(kGUIMouseUp, 30, 25);
    const FixtureCase cases[] = {
        {"released outside: no click", 0},
        {"nor changed", 0},
        {"released inside: a click", 1},
        {"and changed", 1},
    };
    ExpectFixtureCases(cases, Results("Results"));
}

TEST_F(GUIPassTest, SpaceClicksAFocusedButtonAndTabNeverFocusesOne)
{
    Fixture("KeyboardButton");
    Input(kGUIKeyDown, 0, 0, '\t', 9);
    EXPECT_EQ(GetIMGUIState()->keyboardControl, 0);
    Input(kGUIMouseDown, 20, 20);
    Input(kGUIMouseUp, 200, 200);
    Input(kGUIKeyDown, 0, 0, ' ', 32);
    Input(kGUIKeyDown, 0, 0, 'x', 'x');
    const FixtureCase cases[] = {
        {"Tab: no click", 0}, {"nor focus", 0},         {"Space: a click", 1},
        {"focused", 1},       {"another key: none", 0}, {"focused", 1},
    };
    ExpectFixtureCases(cases, Results("Results"));
}

TEST_F(GUIPassTest, ARepeatButtonHoldsWhileTheMouseStaysOverIt)
{
    Fixture("RepeatButtons");
    Input(kGUIMouseDown, 20, 20);
    Repaint(20, 20);
    Repaint(25, 20);
    Repaint(200, 200);
    Input(kGUIMouseUp, 20, 20);
    const FixtureCase cases[] = {
        {"held over it", 1},
        {"still", 1},
        {"left", 0},
        {"the release over it", 1},
    };
    ExpectFixtureCases(cases, Results("Results"));
}

// On a monotonic clock the tests replace, never the local time.
TEST_F(GUIPassTest, AHeldScrollButtonStepsAfterTheFirstDelayThenAtTheRepeatDelay)
{
    const FixtureCase cases[] = {
        {"100 ms after the press", 0},
        {"249 ms", 0},
        {"250 ms", 1},
        {"10 ms later", 0},
        {"29 ms later", 0},
        {"31 ms later", 1},
        {"long after", 1},
    };
    ExpectFixtureCases(cases, Results("ScrollRepeatSteps"));
}

TEST_F(GUIPassTest, TexturesScaleIntoTheirRectangleAndANullOneIsReported)
{
    Object* object = CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault);
    auto& wide = static_cast<Texture2D&>(*object);
    wide.Reset();
    ASSERT_TRUE(wide.InitTexture(64, 32, kTexFormatRGBA32, 0, 1));
    m_Scene.Adopt(wide);
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(&wide);
    LogCapture log;
    DrawnTextures().clear();
    Fixture("DrawTextures", {wrapper});
    Repaint(0, 0);
    ASSERT_EQ(DrawnTextures().size(), 3u);
    struct Expected
    {
        Rectf screen;
        Rectf source;
    };
    const Expected expected[] = {
        {{0, 25, 100, 50}, {0, 0, 1, 1}},
        {{0, 0, 100, 100}, {0.25f, 0, 0.5f, 1}},
        {{0, 0, 100, 100}, {0, 0, 1, 1}},
    };
    for (size_t i = 0; i < 3; ++i)
    {
        const DrawTextureRecord& drawn = DrawnTextures()[i];
        EXPECT_EQ(Values(drawn.screenRect), Values(expected[i].screen)) << i;
        EXPECT_EQ(Values(drawn.sourceRect), Values(expected[i].source)) << i;
        EXPECT_EQ(drawn.texture, wrapper) << i;
        EXPECT_EQ(drawn.color.rgba, 0xffffffffu) << i;
        EXPECT_EQ(drawn.leftBorder + drawn.rightBorder + drawn.topBorder + drawn.bottomBorder, 0) << i;
    }
    EXPECT_EQ(log.Count("null texture passed to GUI.DrawTexture"), 1);
    const FixtureCase cases[] = {
        {"no rectangles for another mode", 0}, {"outputs zeroed", 0}, {"", 0}, {"", 0}, {"", 0},
    };
    ExpectFixtureCases(cases, Results("Results"));
}

TEST_F(GUIPassTest, AGroupWithoutContentOrStyleClipsButNeverTakesTheMouse)
{
    Fixture("Groups");
    Input(kGUIMouseDown, 30, 40);
    const FixtureCase cases[] = {
        {"layout", 8},
        {"origin x", 20},
        {"origin y", 30},
        {"mouse free", 0},
        {"a styled group takes it", 1},
        {"mouse down", 0},
        {"origin x", 20},
        {"origin y", 30},
        {"mouse free", 0},
        {"a styled group takes it", 1},
    };
    ExpectFixtureCases(cases, Results("Results"));
}

TEST_F(GUIPassTest, ControlsOutsideAGUICallbackRaiseTheArgumentError)
{
    const FixtureCase cases[] = {{"Button", 1}, {"Box", 1}, {"skin", 1}, {"GetContentRect", 1}};
    ExpectFixtureCases(cases, Results("OutsideOnGUI"));
}

// Fixed names: the same numbers in every run, distinct from each other and the button's.
TEST_F(GUIPassTest, TheControlHintsAreDistinctAndStable)
{
    std::vector<int32_t> hints;
    for (const double hint : FixtureDoubles(Results("Hints")))
        hints.push_back(static_cast<int32_t>(hint));
    ASSERT_EQ(hints.size(), 7u);
    for (size_t i = 0; i < hints.size(); ++i)
    {
        EXPECT_NE(hints[i], 2001146706) << i;
        for (size_t j = i + 1; j < hints.size(); ++j)
            EXPECT_NE(hints[i], hints[j]) << i << " " << j;
    }
    const std::vector<int32_t> stable = {1064347025,  -1387692175, -993520965, -575942523,
                                         -1882405521, -1639301507, -855606223};
    EXPECT_EQ(hints, stable);
}

TEST_F(GUIPassTest, TheLayoutEngineMeasuresAndPlacesItsGroups)
{
    const FixtureCase cases[] = {
        {"vertical: children's min width 80 + 8 - 4 - 4", 80},
        {"transparent: the children's margin", 4},
        {"and min width", 80},
        {"horizontal: 10 + 2 + 0 + 20 + 2 + 4 - 2", 36},
        {"t = 0.5: first", 20},
        {"second", 20},
        {"stretching first at 100", 80},
        {"second", 20},
        {"2.5 rounds to 2", 2},
        {"x 1 + 2.5 = 3.5 rounds to 4", 4},
        {"MaxWidth 10 then MinWidth 20: min", 20},
        {"max", 20},
        {"MinWidth 20 then MaxWidth 10: min", 10},
        {"max", 10},
        {"a transparent group's stretch: its child and its style", 2},
        {"computed again: taken twice", 4},
        {"no children: the padding's width", 8},
        {"and height", 18},
        {"the space style is one object", 1},
    };
    ExpectFixtureCases(cases, Results("LayoutNumbers"));
}

TEST_F(GUIPassTest, LayoutRequestsGetTheirPlacedRectanglesAfterTheLayoutEvent)
{
    Fixture("LayoutRequests");
    Repaint(0, 0);
    Input(kGUIMouseDown, 0, 0);
    const FixtureCase cases[] = {
        {"layout: the dummy x", 0},
        {"y", 0},
        {"width", 1},
        {"height", 1},
        {"repaint: x", 0},
        {"y", 0},
        {"width", 40},
        {"height", 20},
        {"an extra request raises", 1},
        {"layout again", 0},
        {"", 0},
        {"", 1},
        {"", 1},
        {"used: the dummy", 0},
        {"", 0},
        {"", 1},
        {"", 1},
    };
    ExpectFixtureCases(cases, Results("Results"));
}

TEST_F(GUIPassTest, TheSecurityHelperFormatsBytesAndFindsNoHelper)
{
    const FixtureCase cases[] = {
        {"null", 0},       {"empty", 0},          {"seven bytes", 0},   {"twelve as eight", 1},
        {"hex digits", 1}, {"missing helper", 1}, {"also for null", 1}, {"no assembly", 1},
        {"no type", 1},    {"found", 1},          {"query 1", 0},       {"query 2", 0},
        {"query 3", 0},    {"query 4", 1},        {"query 5", 1},
    };
    ExpectFixtureCases(cases, Results("Security"));
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
