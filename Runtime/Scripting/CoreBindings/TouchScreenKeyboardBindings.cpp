// VexelEngine.TouchScreenKeyboard: thin handles on the shell's one keyboard controller. Each
// managed keyboard owns its settings (the first field points at them) so that it can show the
// keyboard again; the opening text is not kept.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/OnScreenKeyboardHooks.h"

namespace
{
struct KeyboardSettings
{
    int32_t keyboardType = 0;
    core::string placeholder;
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
};

// The managed constructor's record: five 32-bit values, booleans as 0 or 1.
struct ConstructorArguments
{
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

KeyboardSettings*& SettingsField(ScriptingObjectPtr self)
{
    return *reinterpret_cast<KeyboardSettings**>(reinterpret_cast<char*>(self) +
                                                 g_ScriptingLayout.objectHeaderSize);
}

KeyboardSettings* Settings(ScriptingObjectPtr self)
{
    return self == nullptr ? nullptr : SettingsField(self);
}

const OnScreenKeyboardHooks& Keyboard()
{
    return HookSlot<OnScreenKeyboardHooks>::Get();
}

void Show(const KeyboardSettings& settings, const char* text)
{
    if (Keyboard().show == nullptr)
        return;
    KeyboardShowRequest request;
    request.text = text;
    request.placeholder = settings.placeholder.c_str();
    request.keyboardType = settings.keyboardType;
    request.autocorrectionType = settings.autocorrection ? 0 : 1;
    request.keyboardAppearance = settings.alert ? 1 : 0;
    request.multiline = settings.multiline ? 1 : 0;
    request.secure = settings.secure ? 1 : 0;
    Keyboard().show(request);
}

void Construct(ScriptingObjectPtr self, const ConstructorArguments* arguments, ScriptingStringPtr text,
               ScriptingStringPtr placeholder)
{
    RequireNonNull(self);
    RequireNonNull(arguments);
    auto* settings = VEXEL_NEW(KeyboardSettings, kMemNewDelete);
    settings->keyboardType = static_cast<int32_t>(arguments->keyboardType);
    settings->autocorrection = arguments->autocorrection != 0;
    settings->multiline = arguments->multiline != 0;
    settings->secure = arguments->secure != 0;
    settings->alert = arguments->alert != 0;
    if (placeholder != nullptr)
        settings->placeholder = ScriptingStringToStd(placeholder);
    SettingsField(self) = settings;
    // A null text shows the keyboard without an opening text.
    const core::string opening = text != nullptr ? ScriptingStringToStd(text) : core::string();
    Show(*settings, text != nullptr ? opening.c_str() : nullptr);
}

// Clears the pointer, so a second call frees nothing. The keyboard is not hidden.
void Destroy(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    KeyboardSettings*& settings = SettingsField(self);
    if (settings == nullptr)
        return;
    VEXEL_DELETE(settings, kMemNewDelete);
    settings = nullptr;
}

template <bool (*OnScreenKeyboardHooks::*Flag)()> bool ControllerFlag()
{
    const auto flag = Keyboard().*Flag;
    return flag != nullptr && flag();
}

template <bool (*OnScreenKeyboardHooks::*Flag)()> bool HandleFlag(ScriptingObjectPtr self)
{
    return Settings(self) != nullptr && ControllerFlag<Flag>();
}

ScriptingStringPtr GetText(ScriptingObjectPtr self)
{
    if (Settings(self) == nullptr || Keyboard().getText == nullptr)
        return NewScriptingStringFromStd(core::string());
    return NewScriptingStringFromStd(Keyboard().getText());
}

void SetText(ScriptingObjectPtr self, ScriptingStringPtr text)
{
    if (Settings(self) == nullptr || Keyboard().setText == nullptr)
        return;
    Keyboard().setText(text != nullptr ? ScriptingStringToStd(text) : core::string());
}

// True shows the keyboard again from the handle's settings with no opening text.
void SetActive(ScriptingObjectPtr self, bool active)
{
    const KeyboardSettings* settings = Settings(self);
    if (settings == nullptr)
        return;
    if (active)
        Show(*settings, nullptr);
    else if (Keyboard().hide != nullptr)
        Keyboard().hide();
}

const ScriptingClassCalls kKeyboardClass("VexelEngine.TouchScreenKeyboard");

const ScriptingInternalCall kTouchScreenKeyboardCalls[] = {
    kKeyboardClass.Call("Destroy", &Destroy),
    kKeyboardClass.Call("TouchScreenKeyboard_InternalConstructorHelper", &Construct),
    kKeyboardClass.Call("get_text", &GetText),
    kKeyboardClass.Call("set_text", &SetText),
    kKeyboardClass.Call("get_hideInput", &ControllerFlag<&OnScreenKeyboardHooks::isInputHidden>),
    kKeyboardClass.Call("set_hideInput",
                        [](bool hidden)
                        {
                            if (Keyboard().setInputHidden != nullptr)
                                Keyboard().setInputHidden(hidden);
                        }),
    kKeyboardClass.Call("get_active", &HandleFlag<&OnScreenKeyboardHooks::isActive>),
    kKeyboardClass.Call("set_active", &SetActive),
    kKeyboardClass.Call("get_done", &HandleFlag<&OnScreenKeyboardHooks::isDone>),
    kKeyboardClass.Call("get_wasCanceled", &HandleFlag<&OnScreenKeyboardHooks::isCanceled>),
    kKeyboardClass.Call("INTERNAL_get_area", [](Rectf* area)
                        { *area = Keyboard().area != nullptr ? Keyboard().area() : Rectf(); }),
    kKeyboardClass.Call("get_visible", &ControllerFlag<&OnScreenKeyboardHooks::isActive>),
};
} // namespace

void AddTouchScreenKeyboardInternalCalls()
{
    AddScriptingInternalCalls(kTouchScreenKeyboardCalls);
}
