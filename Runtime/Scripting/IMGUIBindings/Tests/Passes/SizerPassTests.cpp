// The layout entries of scroll groups, grids and aspect ratios, measured and placed by the
// script GUI's layout engine.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Scripting/IMGUIBindings/Tests/Passes/GUIPassTest.h"

namespace
{
TEST_F(GUIPassTest, ScrollGroupsGridsAndAspectRatiosMeasureAndPlace)
{
    LogCapture log;
    // Five cells in 2 columns need 3 rows. The width is 2 x 50 plus one gap of 4 = 104, and the
    // height 3 x 20 plus two gaps of 4 = 68. A maximum height of 100 leaves (100 - 8) / 3, about
    // 30.7, per cell. Aspect 2 at width 100 gives height 50.
    const FixtureCase cases[] = {
        {"scroll group over 300: asks for 32", 32},
        {"placed at 200: the horizontal bar", 1},
        {"its content placed at 300", 300},
        {"its own width kept", 200},
        {"view width", 300},
        {"grid of 5 in 2 columns: rows", 3},
        {"min width: 2 x 50 + spacing 4", 104},
        {"min height: 3 x 20 + spacing 8", 68},
        {"fixed height 20: cells of 20", 20},
        {"MaxHeight(100): max cell (100 - 8) / 3", 1},
        {"min cell: the smaller of that and the tallest content", 1},
        {"0 columns: width", 0},
        {"height", 0},
        {"negative columns as 0: width", 0},
        {"height", 0},
        {"no contents: width", 0},
        {"height", 0},
        {"aspect 2 at 100", 50},
        {"aspect -1: no height", 0},
        {"aspect NaN: no height", 0},
    };
    // This scenario returns its results directly and needs no repaint, unlike the grid request
    // below.
    ExpectFixtureCases(cases, reinterpret_cast<ScriptingArrayPtr>(CallFixture("GridFixtures", "Sizers")));
    const std::vector<std::string> expected = {"Aspect ratio -1 is not positive: the entry gets height 0",
                                               "Aspect ratio NaN is not positive: the entry gets height 0"};
    // Comparing the whole list fixes number and order of the messages, so the cases with zero or
    // negative columns and those without contents must stay silent.
    EXPECT_EQ(log.Texts(), expected);
}

TEST_F(GUIPassTest, AGridRequestWithoutColumnsIsAnEmptyEntry)
{
    // The grid is requested inside a GUI pass, so the repaint has to come before the results are
    // read. The entry has size 0 x 0 but still counts as one added entry.
    CallFixture("GridFixtures", "GridRequest");
    Repaint(0, 0);
    const FixtureCase cases[] = {{"width", 0}, {"height", 0}, {"entries added", 1}};
    ExpectFixtureCases(cases, reinterpret_cast<ScriptingArrayPtr>(CallFixture("GridFixtures", "Results")));
}
} // namespace
