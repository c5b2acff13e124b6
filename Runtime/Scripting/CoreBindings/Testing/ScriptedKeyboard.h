#pragma once

// An in-memory on-screen keyboard behind OnScreenKeyboardHooks, for tests and benchmarks of
// script code that run without the shell: a show records its request and makes the keyboard
// active with the opening text, a hide makes it done, and the test ends the input by hand.
// Installed while it lives. Main thread.

#include <string>
#include <vector>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Scripting/CoreBindings/OnScreenKeyboardHooks.h"

class ScriptedKeyboard
{
public:
    ScriptedKeyboard();
    ~ScriptedKeyboard();
    ScriptedKeyboard(const ScriptedKeyboard&) = delete;
    ScriptedKeyboard& operator=(const ScriptedKeyboard&) = delete;

    // Each show as "text|placeholder|" and the type, autocorrection type, appearance,
    // multiline and secure digits; "<none>" for no opening text.
    std::vector<std::string> shows;
    int hides = 0;
    bool active = false;
    bool done = false;
    bool canceled = false;
    bool inputHidden = false;
    std::string text;
    std::string openingText;
    // Pixels of the rendering surface.
    Rectf area{0.0f, 400.0f, 640.0f, 560.0f};

    // The user's Done or Cancel.
    void Finish(bool cancel);

private:
    ScopedHookOverride<OnScreenKeyboardHooks> m_Override;
};
