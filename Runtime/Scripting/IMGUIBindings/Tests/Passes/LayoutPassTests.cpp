// The automatic-layout controls of the script GUI through real GUI passes: the options, the
// entries of spaces and toolbars, areas at fixed rectangles, and what text fields are
// measured with.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Scripting/CoreBindings/Testing/ScriptedKeyboard.h"
#include "Runtime/Scripting/IMGUIBindings/Tests/Passes/GUIPassTest.h"

namespace
{
// The recorder below is a plain function with no object to keep its results in, so the texts live
// in a function-local static. It outlasts a single test, so a run has to clear it before it
// counts.
std::vector<std::string>& LabelTexts()
{
    static std::vector<std::string> texts;
    return texts;
}

// Takes the place of the internal label call and keeps nothing but the text, in call order. The
// order matters because the overlay tests tell the layout pass from the repaint by index.
void RecordLabel(const Rectf*, ScriptingObjectPtr content, const void*)
{
    LabelTexts().push_back(ContentText(content));
}

const ScriptingClassCalls kGUICalls("VexelEngine.GUI");
const ScriptingClassCalls kApplicationCalls("VexelEngine.Application");
// Answering 1 for get_isPlaying lets the overlay run in a test, and recording the label call makes
// its output readable from C++.
const ScriptingInternalCall kOverlayStandIns[] = {
    kGUICalls.Call("INTERNAL_CALL_DoLabel", &RecordLabel),
    kApplicationCalls.Call("get_isPlaying", [] { return MonoBoolean(1); }),
};

class LayoutPassTest : public GUIPassInputTest
{
protected:
    void AddStandInCalls() override { AddScriptingInternalCalls(kOverlayStandIns); }

    // The scenario has to be set before the repaint, because the GUI pass is what fills the
    // results that are read last.
    static ScriptingArrayPtr InRepaint(const char* scenario)
    {
        CallFixture("LayoutControlFixtures", scenario);
        Repaint(0, 0);
        return Recorded();
    }
    // The fixture call hands back a plain object pointer and this cast is unchecked, so the
    // fixture's Results method must return an array.
    static ScriptingArrayPtr Recorded()
    {
        return reinterpret_cast<ScriptingArrayPtr>(CallFixture("LayoutControlFixtures", "Results"));
    }

    ScriptedKeyboard m_Keyboard;

    // The UI kit's overlay, which runs only while playing, over the stand-ins.
    static void RunOverlay(int32_t lines, bool showHovered)
    {
        // Arguments are passed to the fixture by address, so the flag is first stored in a local
        // of the script's boolean type that lives until the call returns.
        MonoBoolean hovered = showHovered ? 1 : 0;
        CallFixture("LayoutControlFixtures", "DebugOverlay", {&lines, &hovered});
        // Cleared after the setup call and right before the repaint, so the counts in the tests
        // cover this one pass and nothing left by an earlier run.
        LabelTexts().clear();
        Repaint(0, 0);
    }
};

TEST_F(LayoutPassTest, TheOptionFactoriesMakeTheirKindsAndValues)
{
    // Each row pairs a description with an expected number. Yes-or-no checks are written as 1 or
    // 0, and labels may repeat, so the position of a row says which result it belongs to.
    const FixtureCase cases[] = {
        {"Width: FixedWidth", 0},
        {"holding the float 100", 1},
        {"ExpandWidth: StretchWidth", 6},
        {"holding the int 0", 1},
    };
    ExpectFixtureCases(cases, InRepaint("Options"));
}

TEST_F(LayoutPassTest, SpacesFollowTheirGroupsDirectionAndAFlexibleOneStretches10000)
{
    // A space of 10 fixes min and max to 10 along its group's direction and leaves 0 across it:
    // width in the horizontal group, height in the vertical one.
    const FixtureCase cases[] = {
        {"horizontal: min width", 10},
        {"max width", 10},
        {"min height", 0},
        {"max height", 0},
        {"flexible stretch", 10000},
        {"vertical: min width", 0},
        {"max width", 0},
        {"min height", 10},
        {"max height", 10},
        {"the space style", 1},
    };
    ExpectFixtureCases(cases, InRepaint("Spaces"));
}

TEST_F(LayoutPassTest, AToolbarAsksForItsWidestButtonTimesTheCountAndTheMargins)
{
    // Three buttons as wide as the widest make 3 x 60 = 180, and four margins of 4 add 16, giving
    // 196. Min and max are equal, so the toolbar neither shrinks nor stretches.
    const FixtureCase cases[] = {
        {"min width: 60 x 3 + 4 x 4", 196},
        {"max width", 196},
        {"min height: the tallest", 22},
        {"max height", 22},
    };
    ExpectFixtureCases(cases, InRepaint("Toolbar"));
}

TEST_F(LayoutPassTest, AnAreaIsExactlyItsRectangleAndItsContentsAreRelativeToIt)
{
    // The area's position appears twice: first as its rectangle, then as the screen position of
    // its local origin. Both give 100 and 50, which shows that coordinates inside start at the
    // area's corner.
    const FixtureCase cases[] = {
        {"x", 100},
        {"y", 50},
        {"width, whatever the contents ask", 200},
        {"height", 80},
        {"the button relative to the area", 1},
        {"its origin on the screen: x", 100},
        {"y", 50},
    };
    ExpectFixtureCases(cases, InRepaint("Area"));
}

TEST_F(LayoutPassTest, APasswordFieldIsMeasuredInTheSkinsTextFieldStyle)
{
    const FixtureCase cases[] = {{"the size of a plain field of the text", 1}};
    ExpectFixtureCases(cases, InRepaint("PasswordMeasure"));
}

TEST_F(LayoutPassTest, EndAreaInAUsedEventPopsNothing)
{
    CallFixture("LayoutControlFixtures", "EndAreaInAUsedEvent");
    // Created after the setup call and before the events, so the final check covers exactly what
    // the press and the repaint log.
    LogCapture log;
    Input(kGUIMouseDown, 40, 20);
    Repaint(0, 0);
    // The first two rows come from the mouse press, the last two from the repaint, so the order of
    // the two events above must match this table.
    const FixtureCase cases[] = {
        {"the press was used", 1},
        {"nothing popped", 0},
        {"the repaint is not used", 0},
        {"it closes the area", 1},
    };
    ExpectFixtureCases(cases, Recorded());
    EXPECT_TRUE(log.Texts().empty()) << testing::PrintToString(log.Texts());
}

TEST_F(LayoutPassTest, ACompositionWidensOnlyTheFocusedFieldsMeasure)
{
    // The first repaint records the widths of both fields without a composition as entries 0 and
    // 1. The press at (5, 5) then focuses the first field, and the second repaint records entries
    // 2 and 3 with "WW" being composed.
    CallFixture("LayoutControlFixtures", "ComposingField");
    Repaint(0, 0);
    Input(kGUIMouseDown, 5, 5);
    m_Input->SetCompositionString("WW");
    Repaint(0, 0);
    const std::vector<double> widths = FixtureDoubles(Recorded());
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_GT(widths[2], widths[0]) << "the focused field is measured with the composition";
    EXPECT_EQ(widths[3], widths[1]) << "the other field is not";
    // Both fields start out equally wide, so the difference found above comes from the composition
    // and not from the fields themselves.
    EXPECT_EQ(widths[1], widths[0]);
}
TEST_F(LayoutPassTest, TheUIKitsDebugOverlayLaysItsLinesOutOneUnderTheOther)
{
    RunOverlay(21, false);
    const FixtureCase cases[] = {{"one entry per line", 21}, {"each below the one before", 1}};
    ExpectFixtureCases(cases, Recorded());
    // The layout pass and the repaint each draw every line.
    ASSERT_EQ(LabelTexts().size(), 42u);
    EXPECT_EQ(LabelTexts()[21], "line 2");
    EXPECT_EQ(LabelTexts().back(), "line 22");
}

TEST_F(LayoutPassTest, TheUIKitsDebugOverlayShowsTheHoveredPathOnlyWhenAsked)
{
    RunOverlay(0, false);
    EXPECT_TRUE(LabelTexts().empty());
    CallFixture("LayoutControlFixtures", "Results");
    RunOverlay(0, true);
    // One label drawn in the layout pass and again in the repaint gives two entries. With no lines
    // requested, nothing else can add to the count.
    ASSERT_EQ(LabelTexts().size(), 2u) << testing::PrintToString(LabelTexts());
    EXPECT_EQ(LabelTexts().back(), "Hovered: Root/Button");
}
} // namespace
