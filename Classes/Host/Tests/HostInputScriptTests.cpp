// The headless host's input script: the events it reads and the lines it refuses.

#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Host/HostInputScript.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
TEST(HostInputScript, ReadsEventsSkippingBlankAndCommentLines)
{
    HostInputScript script;
    ASSERT_TRUE(ParseHostInputScript("# pause for a while\n10 resign\n\n  15\tactive \r\n15 resign\n16 began "
                                     "2 160 284.5\n17 cancelled 2 0 0\n18 orientation 3",
                                     script));
    ASSERT_EQ(script.events.size(), 6u);
    EXPECT_EQ(script.events[0].refresh, 10);
    EXPECT_EQ(script.events[0].kind, HostInputEvent::Kind::kResign);
    EXPECT_EQ(script.events[1].refresh, 15);
    EXPECT_EQ(script.events[1].kind, HostInputEvent::Kind::kActivate);
    EXPECT_EQ(script.events[2].kind, HostInputEvent::Kind::kResign);
    const HostInputEvent& began = script.events[3];
    EXPECT_EQ(began.kind, HostInputEvent::Kind::kTouch);
    EXPECT_EQ(began.touch.phase, HostTouch::Phase::kBegan);
    EXPECT_EQ(began.touch.id, 2u);
    EXPECT_EQ(began.touch.x, 160.0f);
    EXPECT_EQ(began.touch.y, 284.5f);
    EXPECT_EQ(script.events[4].touch.phase, HostTouch::Phase::kCancelled);
    EXPECT_EQ(script.events[5].kind, HostInputEvent::Kind::kOrientation);
    EXPECT_EQ(script.events[5].orientation, 3);
}

TEST(HostInputScript, ReadsKeysByTheirEngineNamesQuotedTextAndWheelSteps)
{
    HostInputScript script;
    ASSERT_TRUE(
        ParseHostInputScript("20 key down escape\n21 key up  left shift \r\n22 text \"ab\"\n"
                             "23 text \"say \\\"hi\\\" \\\\ \"\n24 text \"\"\n25 wheel 1\n26 wheel -2.5\r",
                             script));
    ASSERT_EQ(script.events.size(), 7u);
    EXPECT_EQ(script.events[0].kind, HostInputEvent::Kind::kKey);
    EXPECT_TRUE(script.events[0].keyDown);
    EXPECT_EQ(script.events[0].text, "escape");
    EXPECT_EQ(script.events[1].refresh, 21);
    EXPECT_FALSE(script.events[1].keyDown);
    EXPECT_EQ(script.events[1].text, "left shift");
    EXPECT_EQ(script.events[2].kind, HostInputEvent::Kind::kText);
    EXPECT_EQ(script.events[2].text, "ab");
    EXPECT_EQ(script.events[3].text, "say \"hi\" \\ ");
    EXPECT_EQ(script.events[4].text, "");
    EXPECT_EQ(script.events[5].kind, HostInputEvent::Kind::kWheel);
    EXPECT_EQ(script.events[5].wheelSteps, 1.0f);
    EXPECT_EQ(script.events[6].refresh, 26);
    EXPECT_EQ(script.events[6].wheelSteps, -2.5f);
}

TEST(HostInputScript, TheKeyboardsDoneAndCancelArePressesOfReturnAndEscape)
{
    HostInputScript script;
    ASSERT_TRUE(ParseHostInputScript("5 keyboard-done\n6 keyboard-cancel\n", script));
    struct Expected
    {
        int64_t refresh;
        bool down;
        const char* key;
    };
    const Expected expected[] = {
        {5, true, "return"}, {5, false, "return"}, {6, true, "escape"}, {6, false, "escape"}};
    ASSERT_EQ(script.events.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(script.events[i].kind, HostInputEvent::Kind::kKey);
        EXPECT_EQ(script.events[i].refresh, expected[i].refresh);
        EXPECT_EQ(script.events[i].keyDown, expected[i].down);
        EXPECT_EQ(script.events[i].text, expected[i].key);
    }
    LogCapture log;
    EXPECT_FALSE(ParseHostInputScript("7 keyboard-done now\n", script));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Input script line 1: text after the event"});
}

TEST(HostInputScript, RefusesMalformedLinesNamingTheLine)
{
    const struct
    {
        const char* text;
        const char* message;
    } kCases[] = {
        {"0 resign", "Input script line 1: the refresh is not a whole number from 1"},
        {"-3 resign", "Input script line 1: the refresh is not a whole number from 1"},
        {"1x resign", "Input script line 1: the refresh is not a whole number from 1"},
        {"99999999999999999999 resign", "Input script line 1: the refresh is not a whole number from 1"},
        {"5 resign\n4 active", "Input script line 2: the refresh is before the previous line's"},
        {"\n\n3 sleep", "Input script line 3: unknown event"},
        {"3", "Input script line 1: unknown event"},
        {"3 active now", "Input script line 1: text after the event"},
        {"3 began 1 10", "Input script line 1: a touch needs a finger number and a position"},
        {"3 moved -1 10 10", "Input script line 1: a touch needs a finger number and a position"},
        {"3 ended 1 nan 10", "Input script line 1: a touch needs a finger number and a position"},
        {"3 began 1 10 10 10", "Input script line 1: text after the event"},
        {"3 orientation 5", "Input script line 1: an orientation is a whole number from 1 to 4"},
        {"3 orientation", "Input script line 1: an orientation is a whole number from 1 to 4"},
        {"3 orientation 2 2", "Input script line 1: text after the event"},
        {"3 key down", "Input script line 1: a key line is \"key down|up <key name>\""},
        {"3 key press escape", "Input script line 1: a key line is \"key down|up <key name>\""},
        {"3 key down Escape", "Input script line 1: a key line is \"key down|up <key name>\""},
        {"3 key up f13", "Input script line 1: a key line is \"key down|up <key name>\""},
        {"3 text ab", "Input script line 1: a text line is \"text \"<text>\"\""},
        {"3 text \"ab", "Input script line 1: a text line is \"text \"<text>\"\""},
        {"3 text \"a\"b\"", "Input script line 1: a text line is \"text \"<text>\"\""},
        {"3 text \"", "Input script line 1: a text line is \"text \"<text>\"\""},
        {"3 wheel", "Input script line 1: a wheel line is \"wheel <steps>\", a number"},
        {"3 wheel up", "Input script line 1: a wheel line is \"wheel <steps>\", a number"},
        {"3 wheel inf", "Input script line 1: a wheel line is \"wheel <steps>\", a number"},
        {"3 wheel 1 2", "Input script line 1: text after the event"},
    };
    for (const auto& c : kCases)
    {
        LogCapture capture;
        HostInputScript script;
        script.events.push_back({1, HostInputEvent::Kind::kResign, {}});
        EXPECT_FALSE(ParseHostInputScript(c.text, script)) << c.text;
        EXPECT_TRUE(script.events.empty()) << c.text;
        EXPECT_EQ(capture.Texts(), std::vector<std::string>{c.message}) << c.text;
    }
}
} // namespace
