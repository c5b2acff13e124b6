// Toolbars and selection grids of the script GUI through real GUI passes: where the buttons
// lie, what a press and a release select, how the buttons are drawn.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Scripting/IMGUIBindings/Tests/Passes/GUIPassTest.h"

namespace
{
class ButtonGridPassTest : public GUIPassTest
{
protected:
    void AddStandInCalls() override { AddScriptingInternalCalls(kRecordingStyleDrawCalls); }

    static void Toolbar(int32_t selected, int32_t margin)
    {
        CallFixture("GridFixtures", "Toolbar", {&selected, &margin});
    }
    static void Grid(int32_t selected, int32_t columns)
    {
        CallFixture("GridFixtures", "Grid", {&selected, &columns});
    }
    static ScriptingArrayPtr Recorded()
    {
        return reinterpret_cast<ScriptingArrayPtr>(CallFixture("GridFixtures", "Results"));
    }
};

TEST_F(ButtonGridPassTest, AToolbarSplitsItsWidthAndDrawsTheSelectedButtonLastAndOn)
{
    Toolbar(0, 0);
    StyleDraws().clear();
    Repaint(-50, -50);
    struct Expected
    {
        float x;
        int32_t on;
    };
    // Relative to the toolbar: it draws inside a clip of its own.
    const Expected expected[] = {{100, 0}, {200, 0}, {0, 1}};
    ASSERT_EQ(StyleDraws().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(StyleDraws()[i].position.x, expected[i].x) << i;
        EXPECT_EQ(StyleDraws()[i].position.width, 100) << i;
        EXPECT_EQ(StyleDraws()[i].on, expected[i].on) << i;
    }
}

TEST_F(ButtonGridPassTest, TheReleaseSelectsTheButtonUnderTheMouseOrTheNearestOne)
{
    struct Case
    {
        const char* what;
        int32_t selected;
        int32_t margin;
        float press;
        float release;
        double expected;
        double changed;
    };
    const Case table[] = {
        {"pressed on the first, released over the third", 0, 0, 50, 250, 2, 1},
        // Margins of 10: cells 0..93 and 103..197; pressed and released in the gap.
        {"released in the gap: the nearest", 0, 10, 97, 101, 1, 1},
        // Farther than any button is near: nothing is picked.
        {"released out of reach: kept, not changed", 1, 0, 50, 5000, 1, 0},
    };
    for (const Case& c : table)
    {
        Toolbar(c.selected, c.margin);
        Input(kGUIMouseDown, c.press, 15);
        Input(kGUIMouseUp, c.release, 15);
        const FixtureCase cases[] = {{c.what, c.expected}, {"changed", c.changed}};
        ExpectFixtureCases(cases, Recorded());
    }
}

TEST_F(ButtonGridPassTest, FiveContentsInTwoColumnsMakeThreeRows)
{
    const FixtureCase cases[] = {
        {"cells", 5}, {"the fifth: x", 0}, {"y: the third row", 60}, {"the fourth: x", 100}};
    ExpectFixtureCases(cases, reinterpret_cast<ScriptingArrayPtr>(CallFixture("GridFixtures", "GridCells")));
}

TEST_F(ButtonGridPassTest, AGridWithoutColumnsWarnsAndDrawsNothing)
{
    LogCapture log;
    Grid(1, 0);
    StyleDraws().clear();
    Repaint(0, 0);
    EXPECT_TRUE(StyleDraws().empty());
    ASSERT_FALSE(log.Texts().empty());
    for (const std::string& text : log.Texts())
        EXPECT_EQ(
            text,
            "You are trying to create a SelectionGrid with zero or less elements to be displayed in the "
            "horizontal direction. Set xCount to a positive value.");
}

TEST_F(ButtonGridPassTest, AHeldGridOfADisabledGUIShowsOnlyTheSelectedButtonActive)
{
    Grid(4, 2);
    Input(kGUIMouseDown, 50, 15);
    bool enabled = false;
    CallFixture("GridFixtures", "SetEnabled", {&enabled});
    StyleDraws().clear();
    Repaint(50, 15);
    ASSERT_EQ(StyleDraws().size(), 5u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(StyleDraws()[i].isActive, 0) << i;
    EXPECT_EQ(StyleDraws()[4].isActive, 1);
    EXPECT_EQ(StyleDraws()[4].on, 1);
    EXPECT_EQ(StyleDraws()[4].position.y, 60);
}
} // namespace
