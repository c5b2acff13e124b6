// The script text editor inside a real repaint: its operation tables, selections, the copy
// buffer, key events and their modifiers, scrolling and the drawing of a composition.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Scripting/IMGUIBindings/Tests/Passes/GUIPassTest.h"

namespace
{
// One text-selection draw as the script passes it.
struct SelectionDrawArguments
{
    // The recorder reads the script's data through a pointer to this struct, so field order and
    // sizes must match what the script passes. The flags are 32-bit integers, and swapping a field
    // would give wrong values without any error.
    const void* target;
    Rectf position;
    int32_t firstPos;
    int32_t lastPos;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
    int32_t drawSelectionAsComposition;
};

// Holds its own copy of the text and numbers, so a test can read them after the draw call and its
// arguments are gone.
struct RecordedSelectionDraw
{
    std::string text;
    int32_t firstPos;
    int32_t lastPos;
    int32_t composition;
};

// Shared by all tests in the process, so a test that counts draws clears it first.
std::vector<RecordedSelectionDraw>& SelectionDraws()
{
    static std::vector<RecordedSelectionDraw> drawn;
    return drawn;
}

// Converts the content to a string during the call and copies just the fields the composition test
// checks.
void RecordSelectionDraw(ScriptingObjectPtr content, const SelectionDrawArguments* arguments)
{
    const std::string text = ContentText(content);
    SelectionDraws().push_back(
        {text, arguments->firstPos, arguments->lastPos, arguments->drawSelectionAsComposition});
}

const ScriptingInternalCall kRecordingSelectionCalls[] = {
    kGUIStyleCalls.Call("Internal_DrawWithTextSelection", &RecordSelectionDraw),
};

class TextEditorPassTest : public GUIPassInputTest
{
protected:
    void AddStandInCalls() override { AddScriptingInternalCalls(kRecordingSelectionCalls); }

    // The scenario is chosen first, runs during the repaint, and its results are fetched
    // afterwards. State such as a composition string must be set before this is called.
    static ScriptingArrayPtr InRepaint(const char* scenario)
    {
        CallFixture("TextEditorFixtures", scenario);
        Repaint(0, 0);
        return reinterpret_cast<ScriptingArrayPtr>(CallFixture("TextEditorFixtures", "Results"));
    }
};

TEST_F(TextEditorPassTest, TheOperationTableAtTheEndsOfTheTextAndBetweenWords)
{
    // Operations that can do nothing are checked twice: the call answers 0, and a separate row
    // with 1 confirms that the text is unchanged. The three white-space rows differ on purpose: a
    // tab and a newline are stepped over to 2, while a carriage return leaves the cursor at 1.
    const FixtureCase cases[] = {
        {"backspace at 0", 0},
        {"backspace at 0 keeps the text", 1},
        {"delete at the end", 0},
        {"delete at the end keeps the text", 1},
        {"word right over an apostrophe", 5},
        {"next word start from a space skips the white space", 4},
        {"from a tab: one past it", 2},
        {"from a newline: one past it", 2},
        {"from a carriage return: stays", 1},
        {"paragraph start", 3},
        {"paragraph end", 5},
        {"cut when secure", 0},
        {"cut when secure keeps the text", 1},
    };
    ExpectFixtureCases(cases, InRepaint("Operations"));
}

TEST_F(TextEditorPassTest, DeletionsBackParagraphSelectionTheDropAndUndo)
{
    // Rows with 1 are comparisons made in the script; the 6 and the 3 are real indexes. The
    // paragraph around index 4 starts at 3, and its selection ends at 6 so that it includes the
    // newline.
    const FixtureCase cases[] = {
        {"delete word back", 1},
        {"leaves \"foo \"", 1},
        {"the cursor at 4", 1},
        {"delete paragraph back", 1},
        {"leaves the first paragraph and its newline", 1},
        {"the cursor at 3", 1},
        {"paragraph at 4: cursor past its newline", 6},
        {"selection at its start", 3},
        {"the selection dropped at the alternate cursor", 1},
        {"both ends at it", 1},
        {"no alternate cursor left", 1},
        {"undo: the text", 1},
        {"the cursor", 1},
        {"the selection", 1},
    };
    ExpectFixtureCases(cases, InRepaint("Edits"));
}

TEST_F(TextEditorPassTest, UpStartsFromTheLargerIndexAndDownFromTheSmaller)
{
    // Cursor and selection end on the same index in both directions, so moving up or down also
    // gives up the selection. Starting from the other end would land on a different index.
    const FixtureCase cases[] = {
        {"up from the larger index: cursor", 5},
        {"up: selection", 5},
        {"down from the smaller index: cursor", 9},
        {"down: selection", 9},
    };
    ExpectFixtureCases(cases, InRepaint("UpAndDown"));
}

TEST_F(TextEditorPassTest, WordSelectionsSwapGrowAndStopAtTheSelectionEnd)
{
    // Selecting the word at 8 leaves the cursor at 11 and the selection at 6. Selecting left swaps
    // them first, giving cursor 6 and selection 11, and then steps to 5. Without the swap the
    // cursor would go from 11 to 10 and shrink the selection instead of growing it.
    const FixtureCase cases[] = {
        {"empty text: cursor", 0},
        {"empty text: selection", 0},
        {"empty text: only the alternate cursor changed", -1},
        {"word at 8: cursor at its end", 11},
        {"word at 8: selection at its start", 6},
        {"select left swaps first: cursor", 5},
        {"select left swaps first: selection", 11},
        {"select word right from the left stops at the selection", 4},
        {"its selection", 4},
        {"select word right from the right moves on", 8},
        {"its selection", 4},
    };
    ExpectFixtureCases(cases, InRepaint("Selections"));
}

TEST_F(TextEditorPassTest, TheCopyBufferCarriesTextBetweenEditors)
{
    // A copy without a selection and a secure copy must both leave the buffer as it was, since it
    // is shared between editors. Pasting an empty buffer answers 0 and does not touch the text.
    const FixtureCase cases[] = {
        {"copy without a selection keeps the buffer", 1},
        {"paste of an empty buffer", 0},
        {"the text unchanged", 1},
        {"paste of the copied text", 1},
        {"the text with it", 1},
        {"the cursor after it", 5},
        {"a secure copy leaves the buffer", 1},
    };
    ExpectFixtureCases(cases, InRepaint("CopyBuffer"));
}

TEST_F(TextEditorPassTest, AValueWithoutAnOperationLogsOneLineAndAnswersFalse)
{
    // Must exist before the repaint, because the message is logged while the scenario runs. The
    // count of exactly one below also fails if the message is repeated.
    LogCapture log;
    const FixtureCase cases[] = {{"operation 8", 0}};
    ExpectFixtureCases(cases, InRepaint("NoOperation"));
    EXPECT_EQ(log.Count("TextEditor: no edit operation has the value 8"), 1);
}

TEST_F(TextEditorPassTest, KeyEventsRunTheirOperationsAndKeepTheirModifiers)
{
    // Being bound and having an effect are checked separately, so a key that is found but runs
    // nothing would still fail. The modifiers are compared as a whole after the lookup, so a
    // changed bit would show.
    const FixtureCase cases[] = {
        {"left is bound", 1},    {"the modifiers as they were, bit 32 included", 1},
        {"the cursor moved", 1}, {"shift backspace is bound", 1},
        {"it deleted", 1},       {"alt a is not bound", 0},
    };
    ExpectFixtureCases(cases, InRepaint("KeyEvents"));
}

TEST_F(TextEditorPassTest, ScrollingKeepsTheCursorInsideThePaddedWidth)
{
    // Once the content is too long, the scroll offset puts the cursor at the right edge of the
    // padded width, so cursor x minus scroll x equals that width. Narrow content must keep an
    // offset of 0.
    const FixtureCase cases[] = {
        {"narrow content: no scroll", 0},
        {"long content: scrolled", 1},
        {"cursor x - scroll x = padded width", 1},
    };
    ExpectFixtureCases(cases, InRepaint("Scrolling"));
}

TEST_F(TextEditorPassTest, ACompositionIsDrawnAtTheCursorAndLeavesTheText)
{
    // Set before the scenario runs, because the editor draws the composition during the repaint.
    m_Input->SetCompositionString("xyz");
    SelectionDraws().clear();
    const FixtureCase cases[] = {{"the text unchanged", 1}};
    ExpectFixtureCases(cases, InRepaint("Composition"));
    ASSERT_EQ(SelectionDraws().size(), 1u);
    // The drawn text is the stored text with "xyz" inserted at cursor 2. The marked range runs
    // from 2 to 2 + 3 = 5, and the composition flag tells the draw to show it as a composition,
    // not as a selection. The stored text itself stays the same.
    EXPECT_EQ(SelectionDraws()[0].text, "abxyzcd");
    EXPECT_EQ(SelectionDraws()[0].firstPos, 2);
    EXPECT_EQ(SelectionDraws()[0].lastPos, 5);
    EXPECT_EQ(SelectionDraws()[0].composition, 1);
}
} // namespace
