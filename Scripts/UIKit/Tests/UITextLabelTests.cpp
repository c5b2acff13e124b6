// The kit font (replacement chains, atlas sprites, symbols, related dynamic fonts), the text
// label's properties and engine-font registry, fitting, geometry with shadows, and the
// position, word and link queries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/UIKit/Tests/UIKitTesting.h"

namespace
{
// In the order of LabelCases.Results().
const FixtureCase kLabelCases[] = {
    {"replacement: material, size and font data are the replacement's", 1},
    {"replacement: SetAtlas sets the replacement's atlas", 1},
    {"A -> B while B -> A: B's replacement cleared first", 1},
    {"a font as its own replacement: cleared", 1},
    {"A -> B -> C, then C -> A: refused, chain still answers", 1},
    {"atlas cleared: own material is the atlas's", 1},
    {"atlas cleared: texture rect unchanged", 1},
    {"sprite name missing: found by the object name", 1},
    {"sprite name and object name missing: name becomes empty", 1},
    {"dynamic fonts with the same first family share a source", 1},
    {"dynamic fonts without family names and different objects do not", 0},
    {"a change of one rebuilds the other's labels", 1},
    {"dynamic font: default size", 16},
    {"dynamic font: CanDraw", 1},
    {"bitmap font without data: CanDraw", 0},
    {"font on an atlas: premultiplied is the atlas's, never packed", 1},
    {"SetText twice: layouts", 1},
    {"SetText(null) on empty: layouts", 0},
    {"SetText(null) on abc: layouts, text empty", 1},
    {"SetFontSize(300)", 256},
    {"SetFontSize(-5)", 0},
    {"engine font clears the UI font", 1},
    {"UI font clears the engine font", 1},
    {"two labels on one font, the other font's only label left: only that font's cleared", 1},
    {"one label of a font left: callback kept", 1},
    {"all labels of a font left: its callback cleared, the other font's installed", 1},
    {"registry empty: callback cleared", 1},
    {"FitGrowBoth: both anchors", 1},
    {"FitGrowHeight: only the vertical anchor", 1},
    {"FitGrowBoth with four anchors: FitShrink after the anchor update", 1},
    {"alignment 0, pivot BottomRight: right", 3},
    {"SetMaxLines(-3)", 0},
    {"SetMultiLine(false)", 1},
    {"legacy width 120.6: line width", 121},
    {"legacy width 120.6: width", 0},
    {"lines not upgraded: max lines", 1},
    {"fill bar at 0.375: percent text", 1},
    {"FitShrink from 16, never fits: last size tried", 2},
    {"FitShrink from 16: printed x unchanged", 7},
    {"FitShrink from 16: printed y unchanged", 7},
    {"FitShrink from 15, never fits: last size tried", 1},
    {"FitShrink from 15: printed x unchanged", 7},
    {"FitShrink from 15: printed y unchanged", 7},
    {"FitGrowBoth: printed x", 33},
    {"FitGrowBoth: printed y", 17},
    {"FitGrowBoth: width", 34},
    {"FitGrowBoth: height", 18},
    {"FitToText: width", 34},
    {"FitToText: height", 18},
    {"FitGrowHeight, 3 lines: width", 50},
    {"FitGrowHeight, 3 lines: height", 24},
    {"draw area x 0..0.5 of 200: characters on the first line", 12},
    {"SnapToPixels, text too wide: width", 64},
    {"SnapToPixels, text too wide: height", 20},
    {"SnapToPixels: fit mode restored", 1},
    {"DropShadow AB: vertices", 16},
    {"DropShadow AB: shadow shifted (+1, -1) in the effect colour, then the text", 1},
    {"FourWayShadow AB: vertices", 40},
    {"FourWayShadow AB: four shadow blocks, then the text", 1},
    {"glyph alpha 128, effect alpha 1: shadow alpha", 128},
    {"linear colour space, tint 0.5: red before printing", 0.2176},
    {"down arrow on the last line: text length", 5},
    {"up arrow on the first line: 0", 0},
    {"link inside its tag: target", 1},
    {"link after its end: none", 1},
    {"word at -1: none", 1},
    {"word at 5 of 'big words here'", 1},
    {"100 position queries after a warm-up: bytes allocated", 0},
    {"rebuild notice inside the callback: requests made before it returned", 1},
    {"rebuild notice inside the callback: requests in all (both passes twice)", 2},
    {"rebuild notice inside the callback: panel refreshes", 2},
};
} // namespace

// Rows and results are paired by position, so a row added to the table needs its result added at
// the same place in the fixture, or the rows after it are checked against the wrong values.
// Yes-or-no outcomes are written as 1 and 0 next to plain measurements.
TEST(UITextLabel, FontLabelFittingGeometryAndQueriesAnswerAsTheTableSays)
{
    StartUIKitRuntime();
    // Several values are worked out from the text. AB is two characters of four vertices:
    // DropShadow draws them twice (16), FourWayShadow five times (40). FitGrowBoth prints 33 x 17
    // and takes the next even size, 34 x 18. Width 120.6 rounds to 121. A font size is held within
    // 0 to 256, so 300 gives 256 and -5 gives 0. The linear tint 0.2176 is 0.5 raised to 2.2, to
    // four places.
    ExpectFixtureCases(kLabelCases, CallKitFixtureArray("LabelCases", "Results"));
}

// FitShrink tries every second size down from its start (16, 14, ..., 2 and 15, 13, ..., 1):
// a one-character label whose box is h high settles on the largest size tried that is at most
// h, and one too low for any keeps the last size tried.
TEST(UITextLabel, FitShrinkTriesEverySecondSizeDownFromItsStart)
{
    StartUIKitRuntime();
    // One even and one odd start, because steps of two keep the parity: from 16 the last size
    // tried is 2, from 15 it is 1.
    for (int start : {16, 15})
    {
        // Both starts use the same "box height" names, so without the trace a failure would not
        // tell which start it belongs to.
        SCOPED_TRACE(start);
        // Owns the text that the cases point into, so it has to outlive them.
        std::vector<std::string> names;
        std::vector<double> sizes;
        // Results are matched by index, so entry i stands for a box of height i + 1.
        for (int height = 1; height <= start; ++height)
        {
            // Follows the same search by hand. For height 7, start 16 goes 14, 12, 10, 8 and
            // settles on 6, while start 15 goes down to 7 and fits exactly. The bound of 2 ends
            // the walk before zero: from 16 a box of height 1 keeps 2, although 2 is too high for
            // it, and from 15 the step from 3 reaches 1 and stops.
            int settled = start;
            while (settled > height && settled > 2)
                settled -= 2;
            names.push_back("box height " + std::to_string(height));
            sizes.push_back(settled);
        }
        // Built in a second pass, once names has stopped growing. A push_back that reallocates the
        // vector can move the strings, and pointers already taken with c_str() would then dangle.
        std::vector<FixtureCase> cases;
        for (size_t i = 0; i < names.size(); ++i)
            cases.push_back({names[i].c_str(), sizes[i]});
        // The integer is passed by address, so start must stay alive and unchanged until the call
        // below returns.
        void* arguments[] = {&start};
        ExpectFixtureCases(cases, CallKitFixtureArray("LabelCases", "ShrinkSizes", arguments));
    }
}
