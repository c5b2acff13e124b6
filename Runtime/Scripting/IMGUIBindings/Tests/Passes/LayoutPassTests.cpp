// The automatic-layout controls of the script GUI through real GUI passes: the options, the
// entries of spaces and toolbars, areas at fixed rectangles, and what text fields are
// measured with.

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Scripting/CoreBindings/Testing/ScriptedKeyboard.h"
#include "Runtime/Scripting/IMGUIBindings/Tests/Passes/GUIPassTest.h"

namespace
{
class LayoutPassTest : public GUIPassTest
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

    static ScriptingArrayPtr InRepaint(const char* scenario)
    {
        CallFixture("LayoutControlFixtures", scenario);
        Repaint(0, 0);
        return Recorded();
    }
    static ScriptingArrayPtr Recorded()
    {
        return reinterpret_cast<ScriptingArrayPtr>(CallFixture("LayoutControlFixtures", "Results"));
    }

    ScriptedKeyboard m_Keyboard;
    InputManager* m_Input = nullptr;
};

TEST_F(LayoutPassTest, TheOptionFactoriesMakeTheirKindsAndValues)
{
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

TEST_F(LayoutPassTest, ACompositionWidensOnlyTheFocusedFieldsMeasure)
{
    CallFixture("LayoutControlFixtures", "ComposingField");
    Repaint(0, 0);
    Input(kGUIMouseDown, 5, 5);
    m_Input->SetCompositionString("WW");
    Repaint(0, 0);
    const std::vector<double> widths = FixtureDoubles(Recorded());
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_GT(widths[2], widths[0]) << "the focused field is measured with the composition";
    EXPECT_EQ(widths[3], widths[1]) << "the other field is not";
    EXPECT_EQ(widths[1], widths[0]);
}
TEST_F(LayoutPassTest, TheUIKitsDebugOverlayLaysItsLinesOutOneUnderTheOther)
{
    CallFixture("LayoutControlFixtures", "DebugOverlay");
    Repaint(0, 0);
    const std::vector<double> values = FixtureDoubles(Recorded());
    ASSERT_EQ(values.size(), 13u);
    EXPECT_EQ(values[0], 3) << "one entry per line";
    for (size_t line = 0; line < 3; ++line)
    {
        const double* rect = &values[1 + line * 4];
        EXPECT_GT(rect[2], 0) << "line " << line << " has a width";
        EXPECT_GT(rect[3], 0) << "and a height";
        if (line > 0)
            EXPECT_GE(rect[1], rect[1 - 4] + rect[3 - 4]) << "line " << line << " below the one before";
    }
}
} // namespace
