// Sliders and scrollbars of the script GUI through real GUI passes: dragging the thumb, presses
// on the track, paging and arrow buttons held on a repeat clock the test sets.

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingCollections.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Scripting/IMGUIBindings/Tests/Passes/GUIPassTest.h"

namespace
{
class SliderPassTest : public GUIPassTest
{
protected:
    // The vector is taken by value and the loop binds by reference, so each pointer refers to an
    // element that lives until the call returns. Looping over copies would leave the pointers
    // dangling.
    static void Scenario(const char* method, std::vector<double> arguments)
    {
        std::vector<void*> pointers;
        for (double& argument : arguments)
            pointers.push_back(&argument);
        CallFixture("SliderFixtures", method, pointers);
    }
    // Sets the time the repeat logic sees, so the tests step through delays without waiting for
    // them.
    static void SetClock(double now) { CallFixture("SliderFixtures", "SetClock", {&now}); }
    // Numbers come back boxed as doubles, and the control IDs queried below are read the same way.
    static double Query(const char* method)
    {
        ScriptingObjectPtr boxed = CallFixture("SliderFixtures", method);
        return UnboxScriptingDouble(boxed);
    }
    static ScriptingArrayPtr Recorded()
    {
        return reinterpret_cast<ScriptingArrayPtr>(CallFixture("SliderFixtures", "Results"));
    }
};

TEST_F(SliderPassTest, TheThumbDragsAndAPressOnThePlainTrackPutsItsCentreUnderTheMouse)
{
    // 2 px per value.
    Scenario("Slider", {50, 210, 10, 0, 0, 100});
    // The track has 210 - 10 = 200 px for 100 values. At 50 the thumb covers 100 to 110, so 105
    // grabs it and 10 px of drag add 5. The press at 180 misses it and centres it there: (180 - 5)
    // / 2 = 87.5. Dragging on by 10 px gives 92.5.
    Input(kGUIMouseDown, 105, 10);
    Input(kGUIMouseDrag, 115, 10);
    Input(kGUIMouseUp, 115, 10);
    Input(kGUIMouseDown, 180, 10);
    Input(kGUIMouseDrag, 190, 10);
    Input(kGUIMouseUp, 190, 10);
    const FixtureCase cases[] = {
        {"press on the thumb: unchanged", 50}, {"10 px at 2 px per value", 55},       {"release", 55},
        {"track: (180 - 5) / 2", 87.5},        {"the drag goes on from there", 92.5}, {"release", 92.5},
    };
    ExpectFixtureCases(cases, Recorded());
}

TEST_F(SliderPassTest, AThinThumbIsGrabbedWithinACentredTwelvePixelArea)
{
    // A 4-px thumb, 2 px per value.
    Scenario("Slider", {50, 204, 4, 0, 0, 100});
    // At 50 the thumb covers 100 to 104, and a 12-px area around its centre of 102 reaches from 96
    // to 108. So 106 and 97 grab it without a change, while 109 is on the track and gives (109 -
    // 2) / 2 = 53.5.
    for (float x : {106.0f, 97.0f, 109.0f})
    {
        Input(kGUIMouseDown, x, 10);
        Input(kGUIMouseUp, x, 10);
    }
    const FixtureCase cases[] = {
        {"2 px right of the 4-px thumb: grabbed", 50},
        {"release", 50},
        {"3 px left of it: grabbed", 50},
        {"release", 50},
        {"5 px right: the track", 53.5},
        {"release", 53.5},
    };
    ExpectFixtureCases(cases, Recorded());
}

TEST_F(SliderPassTest, AReversedSliderStaysInItsRangeAndItsThumbIsAsTallAsAForwardOne)
{
    // From 10 at the left to 0 at the right.
    Scenario("Slider", {3, 210, 10, 0, 10, 0});
    // Here 200 px span 10 values, 20 px each, counted down from 10. A press at 10 puts the thumb's
    // left edge at 5, so the value is 10 - 5 / 20 = 9.75. Drags far outside the track end at 0 and
    // 10.
    Input(kGUIMouseDown, 10, 10);
    Input(kGUIMouseDrag, 1000, 10);
    Input(kGUIMouseDrag, -500, 10);
    Input(kGUIMouseUp, -500, 10);
    const FixtureCase cases[] = {
        {"track near the left: near 10", 9.75},
        {"dragged far right: 0", 0},
        {"far left: 10", 10},
        {"release", 10},
    };
    ExpectFixtureCases(cases, Recorded());
    // Value 3 counted up from 0 and value 7 counted down from 10 are both 3 steps of 20 px from
    // the left, so the thumbs must match in position and height.
    const FixtureCase thumbs[] = {
        {"forward at 3 of 0..10: x", 60},
        {"height", 20},
        {"reversed at 7 of 10..0: x", 60},
        {"the same height", 20},
    };
    ExpectFixtureCases(thumbs,
                       reinterpret_cast<ScriptingArrayPtr>(CallFixture("SliderFixtures", "ThumbHeights")));
}

// The mouse cannot move such a thumb: without a guard the value would become NaN.
TEST_F(SliderPassTest, ATrackWithoutRoomKeepsTheValueForPressAndDrag)
{
    // Padding 20 and a 10-px thumb in 30 px: no pixel maps to a value.
    Scenario("Slider", {5, 30, 10, 20, 0, 100});
    Input(kGUIMouseDown, 5, 10);
    Input(kGUIMouseDrag, 10, 10);
    Input(kGUIMouseUp, 10, 10);
    const FixtureCase cases[] = {{"track press", 5}, {"drag", 5}, {"release", 5}};
    ExpectFixtureCases(cases, Recorded());
}

TEST_F(SliderPassTest, ATrackPressPagesAtOnceThenRepeatsUntilTheThumbReachesTheMouse)
{
    Scenario("Scrollbar", {0, 10});
    SetClock(100);
    Input(kGUIMouseDown, 150, 10);
    // The press pages at once, and the next page comes 250 ms later. After that a 10 ms gap is too
    // short while gaps of 31 ms and more page again, so the times from 100.32 on, 40 ms apart,
    // each allow a page until the thumb reaches the mouse.
    for (double now : {100.1, 100.25, 100.26, 100.281, 100.32, 100.36, 100.40, 100.44, 100.48})
    {
        SetClock(now);
        Repaint(150, 10);
    }
    // No mouse-up was sent: the control has let go by itself once the thumb is under the mouse.
    EXPECT_EQ(Query("HotControl"), 0);
    const FixtureCase cases[] = {
        {"press: 9 towards the mouse", 9},
        {"100 ms: waits", 9},
        {"250 ms: a page", 18},
        {"10 ms later: waits", 18},
        {"31 ms later: a page", 27},
        {"36", 36},
        {"45", 45},
        {"54", 54},
        {"63: the thumb holds the mouse", 63},
        {"stopped", 63},
    };
    ExpectFixtureCases(cases, Recorded());
}

TEST_F(SliderPassTest, AHeldArrowStepsToTheEndAndAReleaseOverItMakesTheNextPressAFirstClick)
{
    Scenario("Scrollbar", {0, 20});
    SetClock(100);
    Input(kGUIMouseDown, 215, 10);
    // The press itself records no change. The first step is taken in this repaint, with the clock
    // still at 100.
    Repaint(215, 10);
    // The first gap is 300 ms to get past the initial delay, then 50 ms each. Seven of these
    // repaints step from 20 to 80 and the eighth stays there, because a thumb of 20 leaves 80 as
    // the largest value of 100.
    for (double now : {100.3, 100.35, 100.4, 100.45, 100.5, 100.55, 100.6, 100.65})
    {
        SetClock(now);
        Repaint(215, 10);
    }
    Input(kGUIMouseUp, 215, 10);
    // The release clears the remembered control, which is what makes the next press count as a
    // first click.
    EXPECT_EQ(Query("ScrollControlID"), 0);
    // Just 10 ms after the last repaint, too soon for a repeat. The step from 80 to 70 can
    // therefore come from nothing but first-click handling.
    SetClock(100.66);
    Input(kGUIMouseDown, 5, 10);
    Repaint(5, 10);
    const FixtureCase cases[] = {
        {"press", 0},
        {"first step at once", 10},
        {"20", 20},
        {"30", 30},
        {"40", 40},
        {"50", 50},
        {"60", 60},
        {"70", 70},
        {"80", 80},
        {"stops at 100 - 20", 80},
        {"release", 80},
        {"press on the left arrow", 80},
        {"a first click: steps at once", 70},
    };
    ExpectFixtureCases(cases, Recorded());
}
} // namespace
