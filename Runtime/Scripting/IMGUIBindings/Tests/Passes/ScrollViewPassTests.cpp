// Scroll views and windows of the script GUI through real GUI passes: which bars a view shows,
// what its clip keeps, the wheel, scroll-to requests, aligned control IDs, a window's own
// layout tree and a modal window over the controls behind it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/ScriptingCollections.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Scripting/IMGUIBindings/Tests/Passes/GUIPassTest.h"

namespace
{
class ScrollViewPassTest : public GUIPassTest
{
protected:
    // The vector holds addresses of the arguments, not values, so the caller's variables must stay
    // alive until the call returns.
    static void Scenario(const char* method, std::vector<void*> arguments = {})
    {
        CallFixture("ScrollViewFixtures", method, std::move(arguments));
    }
    static ScriptingArrayPtr Recorded()
    {
        return reinterpret_cast<ScriptingArrayPtr>(CallFixture("ScrollViewFixtures", "Results"));
    }
};

// Replaces the style draw calls with recording ones, so a test can check what was drawn. Tests
// that need just the script's own results use the base class.
class RecordedDrawsTest : public ScrollViewPassTest
{
protected:
    void AddStandInCalls() override { AddScriptingInternalCalls(kRecordingStyleDrawCalls); }
};

TEST_F(ScrollViewPassTest, AViewThatFitsScrollsToZeroWithRealBarsAndIsOnlyLimitedWithout)
{
    Scenario("FittingViews");
    Repaint(0, 0);
    // Without bars the scroll position is still limited to content minus view: 150 - 100 = 50
    // across and 120 - 100 = 20 down. Content that fits leaves no range, hence 0.
    const FixtureCase cases[] = {
        {"real bars: x", 0},
        {"y", 0},
        {"no bars, fitting: x", 0},
        {"y", 0},
        {"no bars, 150 x 120 in 100 x 100: x limited to 50", 50},
        {"y limited to 20", 20},
    };
    ExpectFixtureCases(cases, Recorded());
}

TEST_F(RecordedDrawsTest, AHorizontalBarThatMakesTheViewTooTallBringsTheVerticalOneAndDrawsOn)
{
    Scenario("BarsAndClip");
    // The recorded draws are shared state, so they are emptied before the pass whose single draw
    // is counted below.
    StyleDraws().clear();
    Repaint(0, 0);
    // The horizontal bar takes 10 of the 100 px of height. The content no longer fits the
    // remaining 90, so the vertical bar appears and takes 10 px of width too, leaving 90 x 90 for
    // both the visible part and the clip.
    const FixtureCase cases[] = {
        {"visible width: 100 - the vertical bar", 90},
        {"visible height: 100 - the horizontal bar", 90},
        {"clip width", 90},
        {"clip height", 90},
    };
    ExpectFixtureCases(cases, Recorded());
    // The one recorded draw is 100 wide, the full view and not the 90 left beside the bar. Its on
    // flag is set because a bar is shown.
    ASSERT_EQ(StyleDraws().size(), 1u);
    EXPECT_EQ(StyleDraws()[0].position.width, 100);
    EXPECT_EQ(StyleDraws()[0].on, 1);
    EXPECT_EQ(StyleDraws()[0].isActive, 0);
}

TEST_F(ScrollViewPassTest, AWheelStepScrollsTwentyPixelsALineFromTheNextBegin)
{
    Scenario("Wheel");
    Repaint(50, 50);
    // The wheel event is built by hand because it needs a delta, while the Input helper is given
    // just a type and a position here.
    InputEvent wheel;
    wheel.type = kGUIScrollWheel;
    wheel.mousePosition = Vector2f(50, 50);
    wheel.delta = Vector2f(0, 3);
    GetIMGUIManager()->DoGUI(wheel, 1);
    Repaint(50, 50);
    // Three lines at 20 px each make 60. The wheel event's own begin has already run when the
    // wheel is handled, so it still reports 0 and the new position shows up in the following pass.
    const FixtureCase cases[] = {{"before", 0}, {"the wheel event's own begin", 0}, {"the next begin", 60}};
    ExpectFixtureCases(cases, Recorded());
}

TEST_F(ScrollViewPassTest, ScrollRequestsLeaveVisibleRectanglesAndCentreWideOnes)
{
    Scenario("ScrollRequests");
    Repaint(0, 0);
    // A visible rectangle changes nothing, while one wider than the view is centred, as it cannot
    // be shown whole. Moving towards a target is capped at 5 px a call, so the 120 px take 24
    // calls.
    const FixtureCase cases[] = {
        {"visible: nothing to apply", 0},
        {"scroll x", 0},
        {"scroll y", 0},
        {"wider than the view: applied", 1},
        {"centred: x", 150},
        {"y", 0},
        {"towards, 5 at most: still moving", 1},
        {"moved 5", 5},
        {"calls until visible", 24},
        {"there", 120},
        {"no open view", 0},
    };
    ExpectFixtureCases(cases, Recorded());
}

TEST_F(ScrollViewPassTest, TheLayoutEventTakesTheBarsIDsSoTheNextControlKeepsItsID)
{
    Scenario("AlignedIDs");
    Repaint(0, 0);
    std::vector<double> ids = FixtureDoubles(Recorded());
    ASSERT_EQ(ids.size(), 2u);
    // The two IDs come from the layout event and the repaint. IMGUI finds a control's state by its
    // ID, so if the bars took IDs in just one of these events, every later control would be
    // shifted.
    EXPECT_EQ(ids[0], ids[1]);
}

TEST_F(ScrollViewPassTest, AWindowsFunctionRunsOnItsOwnLayoutTree)
{
    Scenario("WindowCache");
    Repaint(0, 0);
    const FixtureCase cases[] = {{"the window's ID", 1}, {"not its caller's tree", 1}};
    ExpectFixtureCases(cases, Recorded());
}

// The same click runs with and without the modal window. The run without it shows that (50, 50)
// really hits the button, so the failed click in the other run is due to the modal window.
TEST_F(ScrollViewPassTest, AModalWindowKeepsTheMouseFromTheControlsBehindIt)
{
    auto clicked = [](bool withModal)
    {
        Scenario("ButtonBehindModal", {&withModal});
        // Shown once before the click.
        Repaint(0, 0);
        Input(kGUIMouseDown, 50, 50);
        Input(kGUIMouseUp, 50, 50);
        ScriptingObjectPtr boxed = CallFixture("ScrollViewFixtures", "Clicked");
        return UnboxScriptingBoolean(boxed);
    };
    EXPECT_TRUE(clicked(false));
    EXPECT_FALSE(clicked(true));
}
// The styles found for a one-style scrollbar are kept until the skin, the style or its name
// changes: a missing style is reported once, not in every event.
TEST_F(ScrollViewPassTest, AOneStyleScrollbarLooksItsStylesUpOncePerName)
{
    // Starts before the scenario is set, so messages from the setup would be counted as well.
    LogCapture log;
    Scenario("MissingBarStyles");
    Repaint(0, 0);
    Repaint(0, 0);
    // Two full repaints leave three messages, the thumb's first and the right button's last. A
    // lookup repeated in each event would log more.
    ASSERT_EQ(log.Texts().size(), 3u);
    // Searching backwards from position 0 can match at the start alone, so this is a starts-with
    // test that leaves the rest of the message open.
    EXPECT_EQ(log.Texts()[0].rfind("Unable to find style 'nosuchthumb' in skin", 0), 0u) << log.Texts()[0];
    EXPECT_EQ(log.Texts()[2].rfind("Unable to find style 'nosuchrightbutton'", 0), 0u) << log.Texts()[2];
    Scenario("RenameBarStyle");
    Repaint(0, 0);
    // A new name discards the kept styles and causes one more round of three messages, so entry 3
    // is the first one for the new name.
    ASSERT_EQ(log.Texts().size(), 6u);
    EXPECT_EQ(log.Texts()[3].rfind("Unable to find style 'otherthumb'", 0), 0u) << log.Texts()[3];
}
} // namespace
