// VexelEngine.TouchScreenKeyboard and its older twin VexelEngine.iPhoneKeyboard over the
// scripted keyboard: the settings each show carries, the polling answers through the one
// controller, re-showing from a handle's settings with no opening text, and handles without
// native settings or without a controller.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Scripting/CoreBindings/Testing/ScriptedKeyboard.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

using Texts = std::vector<std::string>;

TEST(TouchScreenKeyboardBindings, ShowsCarryTheMappedSettingsAndAllHandlesShareTheController)
{
    StartCoreBindingRuntime();
    // Must exist before the script opens a keyboard, as it both answers the polls and records the
    // shows and hides checked at the end.
    ScriptedKeyboard keyboard;
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("TouchScreenKeyboardCases", "OpenPollAndReopen")),
              (Texts{"True False False True 'hi'", "True False False True 'typed'",
                     "(x:0.00, y:400.00, width:640.00, height:560.00)", "True",
                     "False True False False 'typed'", "True False False True ''"}));
    EXPECT_EQ(keyboard.shows, (Texts{"hi||00000", "pin|code|41111", "<none>|code|41111"}));
    EXPECT_EQ(keyboard.hides, 2);
}

TEST(TouchScreenKeyboardBindings, TheOlderHandleShowsFromItsOneRecordAndSharesTheController)
{
    StartCoreBindingRuntime();
    ScriptedKeyboard keyboard;
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("TouchScreenKeyboardCases", "OlderHandle")),
              (Texts{"True False True 'hi'", "True False True 'typed'",
                     "(x:0.00, y:400.00, width:640.00, height:560.00)", "True", "False True False 'typed'",
                     "True False True ''"}));
    // The same three records as for the newer class, so both must map their arguments to the same
    // native settings. Only the polled state differs, with three flags instead of four.
    EXPECT_EQ(keyboard.shows, (Texts{"hi||00000", "pin|code|41111", "<none>|code|41111"}));
    EXPECT_EQ(keyboard.hides, 2);
}

TEST(TouchScreenKeyboardBindings, WithoutNativeSettingsOrAControllerTheAnswersAreEmpty)
{
    StartCoreBindingRuntime();
    {
        // The block ends this keyboard's life before the override below begins, so the second half
        // runs without it.
        ScriptedKeyboard keyboard;
        EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("TouchScreenKeyboardCases", "Destroyed")),
                  (Texts{"False False False True ''"}));
        // The show did reach the keyboard, so the empty text above comes from the handle and not
        // from a failed opening.
        EXPECT_EQ(keyboard.shows.size(), 1u);
    }
    // Default hooks stay in place until the test ends. The fixture of the first test then runs to
    // its end without raising, and each answer is False, an empty text or a zero rectangle.
    ScopedHookOverride<OnScreenKeyboardHooks> none;
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("TouchScreenKeyboardCases", "OpenPollAndReopen")),
              (Texts{"False False False False ''", "False False False False ''",
                     "(x:0.00, y:0.00, width:0.00, height:0.00)", "False", "False False False False ''",
                     "False False False False ''"}));
}
