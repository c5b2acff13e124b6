// VexelEngine.TouchScreenKeyboard over a recording keyboard controller: the settings each
// show carries, the polling answers through the one controller, re-showing from a handle's
// settings with no opening text, and handles without native settings or without a controller.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Scripting/CoreBindings/OnScreenKeyboardHooks.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

using Texts = std::vector<std::string>;

namespace
{
// Main thread: the recording controller's state.
struct RecordingKeyboard
{
    std::vector<std::string> shows;
    int hides = 0;
    bool active = false;
    bool done = false;
    bool inputHidden = false;
    std::string text;
};
RecordingKeyboard g_Keyboard;

constexpr OnScreenKeyboardHooks kRecordingKeyboard{
    .show =
        [](const KeyboardShowRequest& r)
    {
        g_Keyboard.shows.push_back(
            std::string(r.text != nullptr ? r.text : "<none>") + "|" + r.placeholder + "|" +
            std::to_string(r.keyboardType) + std::to_string(r.autocorrectionType) +
            std::to_string(r.keyboardAppearance) + std::to_string(r.multiline) + std::to_string(r.secure));
        g_Keyboard.active = true;
        g_Keyboard.done = false;
        g_Keyboard.text = r.text != nullptr ? r.text : "";
    },
    .hide =
        []
    {
        ++g_Keyboard.hides;
        g_Keyboard.active = false;
        g_Keyboard.done = true;
    },
    .setText = [](const core::string& text) { g_Keyboard.text = std::string(text.c_str()); },
    .getText = [] { return core::string(g_Keyboard.text.c_str()); },
    .isActive = [] { return g_Keyboard.active; },
    .isDone = [] { return g_Keyboard.done; },
    .isCanceled = [] { return false; },
    .setInputHidden = [](bool hidden) { g_Keyboard.inputHidden = hidden; },
    .isInputHidden = [] { return g_Keyboard.inputHidden; },
    .area =
        [] {
            return Rectf{0.0f, 400.0f, 640.0f, 560.0f};
        },
};
} // namespace

TEST(TouchScreenKeyboardBindings, ShowsCarryTheMappedSettingsAndAllHandlesShareTheController)
{
    StartCoreBindingRuntime();
    ScopedHookOverride<OnScreenKeyboardHooks> keyboard(kRecordingKeyboard);
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("TouchScreenKeyboardCases", "OpenPollAndReopen")),
              (Texts{"True False False True 'hi'", "True False False True 'typed'",
                     "(x:0.00, y:400.00, width:640.00, height:560.00)", "True",
                     "False True False False 'typed'", "True False False True ''"}));
    EXPECT_EQ(g_Keyboard.shows, (Texts{"hi||00000", "pin|code|41111", "<none>|code|41111"}));
    EXPECT_EQ(g_Keyboard.hides, 1);
}

TEST(TouchScreenKeyboardBindings, WithoutNativeSettingsOrAControllerTheAnswersAreEmpty)
{
    StartCoreBindingRuntime();
    {
        ScopedHookOverride<OnScreenKeyboardHooks> keyboard(kRecordingKeyboard);
        EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("TouchScreenKeyboardCases", "Destroyed")),
                  (Texts{"False False False True ''"}));
        EXPECT_EQ(g_Keyboard.shows.size(), 1u);
    }
    ScopedHookOverride<OnScreenKeyboardHooks> none;
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("TouchScreenKeyboardCases", "OpenPollAndReopen")),
              (Texts{"False False False False ''", "False False False False ''",
                     "(x:0.00, y:0.00, width:0.00, height:0.00)", "False", "False False False False ''",
                     "False False False False ''"}));
}
