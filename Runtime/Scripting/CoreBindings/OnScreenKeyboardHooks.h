#pragma once

// What VexelEngine.TouchScreenKeyboard asks of the shell's one keyboard controller, which
// sits above the core bindings. A hook table (Runtime/Core/Interfaces/HookSlot.h). Owner: the
// shell's keyboard controller (Classes/UI/KeyboardDelegate.cpp), installed when it is made
// and kept for the process. An empty entry: there is no keyboard: nothing is shown or
// hidden, the text is empty, the flags are false and the area is zero. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Utilities/CoreString.h"

// A keyboard to show, in the platform's numbering: keyboard type 0-7, autocorrection type
// 0 (default) or 1 (no), appearance 0 (default) or 1 (alert).
struct KeyboardShowRequest
{
    // Null: no opening text.
    const char* text = nullptr;
    const char* placeholder = "";
    int32_t keyboardType = 0;
    int32_t autocorrectionType = 0;
    int32_t keyboardAppearance = 0;
    uint8_t multiline = 0;
    uint8_t secure = 0;
};

struct OnScreenKeyboardHooks
{
    void (*show)(const KeyboardShowRequest& request) = nullptr;
    // Hides the keyboard when a controller exists.
    void (*hide)() = nullptr;
    void (*setText)(const core::string& text) = nullptr;
    core::string (*getText)() = nullptr;
    bool (*isActive)() = nullptr;
    bool (*isDone)() = nullptr;
    bool (*isCanceled)() = nullptr;
    // The process-wide switch that suppresses the input line.
    void (*setInputHidden)(bool hidden) = nullptr;
    bool (*isInputHidden)() = nullptr;
    // The keyboard's rectangle in pixels of the main display's rendering surface.
    Rectf (*area)() = nullptr;
};
