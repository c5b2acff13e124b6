// The text input field (character rules, editing keys, masking, stored values, submit and
// line breaks, the clipboard, the hidden keyboard, typed text without a keyboard, the caret
// and horizontal scrolling),
// localized text, the text log and the tooltip box.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Scripting/CoreBindings/Testing/ScriptedKeyboard.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

TEST(UITextInput, CharacterRulesLimitsAndBackspacesInsideInsertedText)
{
    StartUIKitRuntime();
    // The table holds numbers, so text is compared inside the fixture and 1 means that it matched.
    // A minus sign counts at the front alone, and a second decimal point is dropped. The limit
    // applies after the selection is removed: "abcde" without "bc" has three characters, leaving
    // room for both letters of "xy". Backspaces within a chunk are applied in order, so the one in
    // "ab<backspace>c" removes the b.
    const FixtureCase kCases[] = {
        {"IntegerChars \"1a-2-3\": \"123\"", 1},
        {"IntegerChars \"-12\": \"-12\"", 1},
        {"DecimalChars \"1.2.3\": \"1.23\"", 1},
        {"LetterDigitChars \"a_b 9\": \"ab9\"", 1},
        {"UserNameChars \"Ab_C1\": \"abc1\"", 1},
        {"PersonNameChars \"john  o'neil\": \"John O'neil\"", 1},
        {"limit 5, \"abcde\", caret at 2, one more letter: unchanged", 1},
        {"limit 5, \"abcde\", \"bc\" selected, \"xy\": \"axyde\"", 1},
        {"\"ab<backspace>c\" in one chunk: \"ac\"", 1},
        {"backspaces past the caret never touch the text after it", 1},
        {"a backspace first removes the character before the caret", 1},
        {"SetValue filters and cuts to the limit", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TextInputCases", "CharacterRules"));
}

TEST(UITextInput, KeysMaskingStorageSubmitAndClipboard)
{
    StartUIKitRuntime();
    LogCapture capture;
    // Setting a value stores it even when the field is not selected, and the 0 after the empty
    // value means that its key no longer exists. Start loads the stored value unless one was set
    // beforehand, so code may fill a field before its first frame. Cut and paste each raise one
    // change callback, hence 2.
    const FixtureCase kCases[] = {
        {"backspace at 0 without a selection: unchanged", 1},
        {"delete at the end: unchanged", 1},
        {"delete inside: the next character goes", 1},
        {"shift + left arrow keeps the selection start", 1},
        {"SecretInput \"abc\": three masks", 1},
        {"a font without '*': the second mask", 1},
        {"a value set while not selected is stored", 1},
        {"an empty value deletes the key", 0},
        {"and the label shows the default text", 1},
        {"a value set before Start is kept", 1},
        {"otherwise Start loads the stored value", 1},
        {"return in a single-line field submits once", 1},
        {"and leaves the value", 1},
        {"return in a multi-line FitShrink field inserts a line break", 1},
        {"without submitting", 1},
        {"control + a, x: empty", 1},
        {"control + v: the cut text back", 1},
        {"v without control does nothing", 1},
        {"change callbacks: cut and paste", 2},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TextInputCases", "Editing"));
    // An empty log is required, so even a harmless new message from these editing paths fails the
    // test.
    EXPECT_TRUE(capture.Texts().empty());
}

TEST(UITextInput, HiddenKeyboardCaretBlinkReselectionAndScrolling)
{
    StartUIKitRuntime();
    // Must outlive the fixture call, as the keyboard openings it records are read after the cases.
    ScriptedKeyboard keyboard;
    // The hidden keyboard holds a placeholder so that both kinds of edit can be noticed: text
    // after the placeholder is inserted, and an emptied text means backspace. The placeholder has
    // to be put back each time, or the next backspace would have nothing to remove. The repeated
    // selections check that the caret returns on a new texture after deselecting has hidden it.
    const FixtureCase kCases[] = {
        {"hide input on a single-line field: the kit draws the caret", 1},
        {"the keyboard opens with the placeholder", 1},
        {"placeholder + \"q\" inserts \"q\"", 1},
        {"and the keyboard text is the placeholder again", 1},
        {"an empty keyboard text deletes backward", 1},
        {"and the placeholder is back", 1},
        {"the caret shows", 1},
        {"0.3 s later still on", 1},
        {"after 0.5 s it is off", 0},
        {"deselect hides the caret", 1},
        {"a second selection shows it on a new texture", 1},
        {"deselect hides it again", 1},
        {"a third selection shows it too", 1},
        {"typed past the width: scrolled", 1},
        {"the label pivots on its right column", 1},
        {"the label shows the text from the offset", 1},
        {"deselect restores the pivot", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TextInputCases", "SelectedField"));
    // Single line, not secure, no autocorrection, the default text as placeholder; the
    // reselections end before a frame opens it again.
    EXPECT_EQ(keyboard.shows, (std::vector<std::string>{"||hint|01000"}));
}

// No scripted keyboard is created here, and that is the condition under test: the field must take
// typed text directly instead of waiting for a keyboard that never opens.
TEST(UITextInput, WithoutAKeyboardTheTypedTextReachesTheSelectedField)
{
    StartUIKitRuntime();
    const FixtureCase kCases[] = {
        {"no keyboard came up", 1},
        {"and the field does not wait for one", 1},
        {"typed \"cd\" is inserted at the caret", 1},
        {"control characters and arrow-key codes are skipped", 1},
        {"a deselected field takes nothing", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TextInputCases", "TypedWithoutKeyboard"));
}

TEST(UITextInput, APressPlacesTheCaretAtTheCharacterAndShiftHoldsTheSelectionStart)
{
    StartUIKitRuntime();
    // The first row guards the others: if both points hit the same character, or the first one, a
    // caret that never moved could pass. Shift moves the end of the selection and keeps its start,
    // while a plain press sets both.
    const FixtureCase kCases[] = {
        {"two points of the label lie over two characters, neither the first", 1},
        {"a press: start and end at the character under it", 1},
        {"a press with shift held: the end moves, the start stays", 1},
        {"a press after shift is let go: both at the new character", 1},
        {"a press once the field is deselected moves nothing", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TextInputCases", "PressAtCharacter"));
}

TEST(UITextInput, AtStartTheLegacyObjectBecomesTheDownLinkOfANewKeyFocus)
{
    StartUIKitRuntime();
    // The last case keeps existing links, so the conversion must look for a key focus before
    // adding one; a second would compete with what was set up by hand.
    const FixtureCase kCases[] = {
        {"a game object: the new focus links down to it; the field is cleared", 1},
        {"a component: the focus links down to its object", 1},
        {"an object with key focus already: no second one, its links kept", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TextInputCases", "LegacyObjectMigration"));
}

TEST(UILocalizeText, LabelsInputHintsAndButtonSpritesFollowTheLanguage)
{
    StartUIKitRuntime();
    // A label keeps its key apart from the text it shows, which lets a language change look it up
    // again. On an input's label the translation replaces the default text and not the typed
    // value. Button sprites must change the recorded normal name too, or the button would go back
    // to the old sprite on its next state change.
    const FixtureCase kCases[] = {
        {"the push button records its normal sprite", 1},
        {"a label whose text is a key shows the translation", 1},
        {"and keeps the key", 1},
        {"a key resolving to \"\" changes nothing", 1},
        {"on a text input's label: the default text", 1},
        {"which the empty field shows", 1},
        {"a push button's normal sprite name", 1},
        {"and the sprite name", 1},
        {"after a language change: the new translation", 1},
        {"the new default text", 1},
        {"the typed value stays", 1},
        {"the button's normal sprite follows", 1},
        {"the sprite too", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TextInputCases", "Localized"));
}

TEST(UITextLog, LimitScrollStylesAndDegenerateLabels)
{
    StartUIKitRuntime();
    const FixtureCase kCases[] = {
        {"51 entries with limit 50: 50 kept", 50},
        {"the first is gone", 1},
        {"30 lines, room 10, scroll 0: lines 1-10", 1},
        {"scroll 1: lines 21-30", 1},
        {"scroll 0.5: lines 11-20", 1},
        {"LogFromBottom: the newest lines", 1},
        {"pivot BottomLeft", 1},
        {"a label without a font: the entries are kept", 3},
        {"and the text is unchanged", 1},
        {"a plain fill bar: SetScroll goes through it", 0.5},
        {"and the lines follow", 1},
        {"the bar's own value scrolls the log", 1},
        {"font size 0, spacing 0: line height 1", 1},
        {"limit 0 behaves as limit 1", 1},
        {"keeping the newest entry", 1},
        {"and scrolling stays sane", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TextInputCases", "TextLog"));
}

TEST(UITooltipBox, DisplayFadeEdgesAndDegenerateParents)
{
    StartUIKitRuntime();
    // The fade moves by speed x time, 5 x 0.1 = 0.5, and the alpha applied is the square, 0.25. At
    // speed 10 the step is 1 and reaches the target in one frame. With the origin at the centre,
    // the right edge of a 960-wide screen is 480. A missing parent or one of scale 0 must not put
    // NaN into the position.
    const FixtureCase kCases[] = {
        {"Display without an instance: nothing shows", 0},
        {"Display(tip): showing", 1},
        {"pointer at the right edge: the box's right side on the edge (centre origin)", 480},
        {"an empty text fades out", 0},
        {"and the text stays", 1},
        {"speed 5 at 0.1 s: eased 0.5", 0.5},
        {"applied alpha is its square", 0.25},
        {"speed 10 at 0.1 s: the target in one frame", 1},
        {"and the grow-in scale settles at 1", 1},
        {"a box without a parent places without NaN", 1},
        {"under a parent of scale 0 too", 1},
        {"the newest box is the registered one", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TextInputCases", "TooltipBox"));
}
