// Text and password fields of the script GUI through real GUI passes: a touch opens the
// scripted on-screen keyboard, typing shows at the next repaint, done sets changed once,
// password fields draw masks while the keyboard holds the real text, and a second field takes
// the keyboard from the first.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingCollections.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Scripting/CoreBindings/Testing/ScriptedKeyboard.h"
#include "Runtime/Scripting/IMGUIBindings/Tests/Passes/GUIPassTest.h"

namespace
{
// Managed fixture methods put a GUI in place, taps and repaints drive it, and the results come
// back from two sides. Text and Number read what the script saw, while m_Keyboard holds one string
// for each time a field showed the keyboard. The style draw call is replaced by RecordDraw, which
// appends the content's text to a function-local static list. That list outlives a single test, so
// SetUp has to empty it before the test looks at what was drawn.
std::vector<std::string>& DrawnTexts()
{
    static std::vector<std::string> drawn;
    return drawn;
}

void RecordDraw(const void*, const Rectf*, ScriptingObjectPtr content, int32_t, bool)
{
    DrawnTexts().push_back(ContentText(content));
}

const ScriptingInternalCall kRecordingDrawCalls[] = {
    kGUIStyleCalls.Call("INTERNAL_CALL_Internal_Draw2", &RecordDraw),
};

class TextFieldPassTest : public GUIPassInputTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first and the list is emptied after it, so draws left from an
        // earlier test or made during set-up don't count.
        GUIPassInputTest::SetUp();
        DrawnTexts().clear();
    }
    void AddStandInCalls() override { AddScriptingInternalCalls(kRecordingDrawCalls); }

    static std::string Text(const char* which)
    {
        const core::string text = ScriptingStringToStd(
            reinterpret_cast<ScriptingStringPtr>(CallFixture("TextFieldFixtures", which)));
        return std::string(text.c_str(), text.size());
    }
    static double Number(const char* which)
    {
        return UnboxScriptingDouble(CallFixture("TextFieldFixtures", which));
    }
    static void Scenario(const char* method, std::vector<std::string> texts = {})
    {
        // The managed strings are all created first; the argument list then takes the object
        // pointers themselves, not the addresses of the vector's slots.
        std::vector<ScriptingStringPtr> strings;
        for (const std::string& text : texts)
            strings.push_back(NewScriptingStringFromStd(core::string(text.c_str())));
        std::vector<void*> arguments;
        for (ScriptingStringPtr& string : strings)
            arguments.push_back(string);
        CallFixture("TextFieldFixtures", method, arguments);
    }
    static void Tap(float x, float y)
    {
        Input(kGUIMouseDown, x, y);
        Input(kGUIMouseUp, x, y);
    }
    // The multi-line and secure digits end each recorded show.
    static char MultilineDigit(const std::string& show) { return show[show.size() - 2]; }
    // A show ending in "01" reads as multi-line '0' and secure '1'.
    static char SecureDigit(const std::string& show) { return show.back(); }

    ScriptedKeyboard m_Keyboard;
};

TEST_F(TextFieldPassTest, AMaximumLengthCutsTheTextFromTheFirstCall)
{
    CallFixture("TextFieldFixtures", "MaximumLength");
    Repaint(0, 0);
    // The cut is expected in the layout pass already, not just in the repaint that follows it.
    const FixtureCase cases[] = {{"layout", 1}, {"repaint", 1}};
    ExpectFixtureCases(cases,
                       reinterpret_cast<ScriptingArrayPtr>(CallFixture("TextFieldFixtures", "Results")));
}

TEST_F(TextFieldPassTest, ATouchOpensTheKeyboardTypingShowsAtTheRepaintAndDoneChangesOnce)
{
    Scenario("Field", {"hi"});
    Tap(20, 15);
    ASSERT_EQ(m_Keyboard.shows.size(), 1u);
    // rfind with position 0 can match at the start alone, so this is a prefix test: the field's
    // text comes first, closed by '|'.
    EXPECT_EQ(m_Keyboard.shows[0].rfind("hi|", 0), 0u) << m_Keyboard.shows[0];
    EXPECT_EQ(MultilineDigit(m_Keyboard.shows[0]), '0');
    EXPECT_EQ(Number("TouchedFieldIsHot"), 1) << "the touched field stays the hot control";
    // The text is changed without any GUI event, so the repaint is what carries it to the field.
    // The keyboard is still open, which is why the change count stays 0.
    m_Keyboard.text = "hi!";
    Repaint(0, 0);
    EXPECT_EQ(Text("First"), "hi!");
    EXPECT_EQ(Number("Changes"), 0);
    m_Keyboard.Finish(false);
    // The first repaint sees the finished keyboard and counts the change; the second shows that
    // the count doesn't rise again.
    Repaint(0, 0);
    Repaint(0, 0);
    EXPECT_EQ(Text("First"), "hi!");
    EXPECT_EQ(Number("Changes"), 1) << "changed once, on the repaint that saw done";
    m_Keyboard.text = "ignored";
    Repaint(0, 0);
    EXPECT_EQ(Text("First"), "hi!") << "a finished keyboard is no longer followed";
}

TEST_F(TextFieldPassTest, APasswordFieldDrawsMasksWhileTheKeyboardHoldsThePassword)
{
    Scenario("Password", {"secret"});
    // This repaint records the field with its initial text, so the mask check below covers
    // "secret" as well as "secret2".
    Repaint(0, 0);
    Tap(20, 15);
    ASSERT_EQ(m_Keyboard.shows.size(), 1u);
    EXPECT_EQ(m_Keyboard.shows[0].rfind("secret|", 0), 0u);
    EXPECT_EQ(SecureDigit(m_Keyboard.shows[0]), '1');
    m_Keyboard.text = "secret2";
    m_Keyboard.Finish(false);
    Repaint(0, 0);
    EXPECT_EQ(Text("First"), "secret2");
    // Without a recorded draw the loop below would pass with nothing checked.
    ASSERT_FALSE(DrawnTexts().empty());
    for (const std::string& drawn : DrawnTexts())
        EXPECT_EQ(drawn.find_first_not_of('*'), std::string::npos) << drawn;
}

TEST_F(TextFieldPassTest, TouchingASecondFieldStopsTheFirstFollowingTheKeyboard)
{
    Scenario("TwoFields", {"one", "two"});
    Tap(20, 15);
    Tap(20, 45);
    ASSERT_EQ(m_Keyboard.shows.size(), 2u);
    EXPECT_EQ(m_Keyboard.shows[1].rfind("two|", 0), 0u);
    m_Keyboard.text = "typed";
    Repaint(0, 0);
    // The typing arrives after the second show, so it must land in the second field and leave the
    // first at its initial text.
    EXPECT_EQ(Text("First"), "one");
    EXPECT_EQ(Text("Second"), "typed");
}

TEST_F(TextFieldPassTest, EachOverloadOpensTheKeyboardWithItsMultiLineFlag)
{
    CallFixture("TextFieldFixtures", "Overloads");
    // TextField (text), (max), (style), (max, style); TextArea the same and its content form;
    // PasswordField (mask) and (mask, max, style).
    const char expected[] = {'0', '0', '0', '1', '1', '1', '1', '0', '0', '0', '0'};
    // The rows are 30 units apart and each is touched 5 units below its top: row 0 at y 5, row 10
    // at y 305. Tapping from the top down makes the index of a show equal to its row.
    for (int row = 0; row < 11; ++row)
        Tap(5, row * 30.0f + 5);
    ASSERT_EQ(m_Keyboard.shows.size(), 11u);
    for (int row = 0; row < 11; ++row)
        EXPECT_EQ(MultilineDigit(m_Keyboard.shows[row]), expected[row]) << "row " << row;
}
} // namespace
