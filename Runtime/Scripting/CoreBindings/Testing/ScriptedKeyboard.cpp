/*
 * Routes the keyboard hooks to the one live ScriptedKeyboard through a file-level pointer, because
 * the hooks carry no context argument. Constructing the object installs the table and sets the
 * pointer; from then on script calls read and write its public fields, which a test inspects
 * directly. A hide from a script and the user's Finish end the input through the same helper.
 */
#include "Runtime/Scripting/CoreBindings/Testing/ScriptedKeyboard.h"

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
// Main thread: the keyboard while it lives.
ScriptedKeyboard* g_Keyboard = nullptr;

void Hide()
{
    ++g_Keyboard->hides;
    g_Keyboard->active = false;
    g_Keyboard->done = true;
}

constexpr OnScreenKeyboardHooks kScriptedKeyboard{
    .show =
        [](const KeyboardShowRequest& r)
    {
        ScriptedKeyboard& k = *g_Keyboard;
        // A show over an active keyboard first counts as a hide, so two shows in a row leave hides
        // at 1.
        if (k.active)
            Hide();
        k.shows.push_back(std::string(r.text != nullptr ? r.text : "<none>") + "|" + r.placeholder + "|" +
                          std::to_string(r.keyboardType) + std::to_string(r.autocorrectionType) +
                          std::to_string(r.keyboardAppearance) + std::to_string(r.multiline) +
                          std::to_string(r.secure));
        k.active = true;
        k.done = false;
        k.canceled = false;
        k.openingText = r.text != nullptr ? r.text : "";
        k.text = k.openingText;
    },
    .hide = [] { Hide(); },
    .setText = [](const core::string& text) { g_Keyboard->text = std::string(text.c_str()); },
    .getText =
        [] {
            return core::string(g_Keyboard->canceled ? g_Keyboard->openingText.c_str()
                                                     : g_Keyboard->text.c_str());
        },
    .isActive = [] { return g_Keyboard->active; },
    .isDone = [] { return g_Keyboard->done; },
    .isCanceled = [] { return g_Keyboard->canceled; },
    .setInputHidden = [](bool hidden) { g_Keyboard->inputHidden = hidden; },
    .isInputHidden = [] { return g_Keyboard->inputHidden; },
    .area = [] { return g_Keyboard->active ? g_Keyboard->area : Rectf(); },
};
} // namespace

ScriptedKeyboard::ScriptedKeyboard() : m_Override(kScriptedKeyboard)
{
    VexelAssert(g_Keyboard == nullptr);
    g_Keyboard = this;
}

ScriptedKeyboard::~ScriptedKeyboard()
{
    g_Keyboard = nullptr;
}

void ScriptedKeyboard::Finish(bool cancel)
{
    // Hide leaves this flag alone, so it lasts until the next show; while it is true getText
    // answers the opening text.
    canceled = cancel;
    Hide();
}
