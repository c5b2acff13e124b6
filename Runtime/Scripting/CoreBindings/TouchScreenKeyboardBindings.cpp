// VexelEngine.TouchScreenKeyboard and its older twin VexelEngine.iPhoneKeyboard (the same
// handles without wasCanceled, made from one record that also carries the two strings): thin
// handles on the shell's one keyboard controller. Each managed keyboard owns its settings (the
// first field points at them) so that it can show the keyboard again; the opening text is not
// kept.

#include <cstddef>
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
// The native half of a managed keyboard: made by MakeSettingsAndShow, freed by Destroy, and read
// whenever the handle shows the keyboard again.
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

// The older constructor's record: both strings, then the five values of the record above.
struct OlderConstructorArguments
{
    // The order and types must match the managed record, which is read in place. With 8-byte
    // pointers the strings lie at 0 and 8 and the five values at 16, 20, 24, 28 and 32; padding
    // brings the size to 40.
    ScriptingStringPtr text;
    ScriptingStringPtr placeholder;
    ConstructorArguments settings;
};

// Returns a reference to the pointer stored right behind the object header, so callers can replace
// it as well as read it. The object must not be null, and the managed class has to keep this field
// first.
KeyboardSettings*& SettingsField(ScriptingObjectPtr self)
{
    return *reinterpret_cast<KeyboardSettings**>(reinterpret_cast<char*>(self) +
                                                 g_ScriptingLayout.objectHeaderSize);
}

// Null for a null object and for a destroyed keyboard alike, so callers need one check for both.
KeyboardSettings* Settings(ScriptingObjectPtr self)
{
    return self == nullptr ? nullptr : SettingsField(self);
}

// Looked up on each use. Any single hook may be unset, so callers test the one they need before
// calling it.
const OnScreenKeyboardHooks& Keyboard()
{
    return HookSlot<OnScreenKeyboardHooks>::Get();
}

// Does nothing when the shell has no show hook; the handle keeps its settings all the same.
void Show(const KeyboardSettings& settings, const char* text)
{
    if (Keyboard().show == nullptr)
        return;
    KeyboardShowRequest request;
    // The request only borrows its two strings. The text can belong to a local of the caller, so
    // the pointer is good for the length of the show call and no longer.
    request.text = text;
    request.placeholder = settings.placeholder.c_str();
    request.keyboardType = settings.keyboardType;
    // Reversed on purpose of the target values: 0 stands for autocorrection on and 1 for off,
    // unlike the flags below, where 1 means on.
    request.autocorrectionType = settings.autocorrection ? 0 : 1;
    request.keyboardAppearance = settings.alert ? 1 : 0;
    request.multiline = settings.multiline ? 1 : 0;
    request.secure = settings.secure ? 1 : 0;
    Keyboard().show(request);
}

// Shared by both constructors, which differ only in where the strings come from. The arguments
// must already be checked, as nothing here tests them for null.
void MakeSettingsAndShow(ScriptingObjectPtr self, const ConstructorArguments* arguments,
                         ScriptingStringPtr text, ScriptingStringPtr placeholder)
{
    auto* settings = VEXEL_NEW(KeyboardSettings, kMemNewDelete);
    settings->keyboardType = static_cast<int32_t>(arguments->keyboardType);
    // Any value other than zero counts as true.
    settings->autocorrection = arguments->autocorrection != 0;
    settings->multiline = arguments->multiline != 0;
    settings->secure = arguments->secure != 0;
    settings->alert = arguments->alert != 0;
    // A null placeholder leaves the string empty, so Show can always take its C string.
    if (placeholder != nullptr)
        settings->placeholder = ScriptingStringToStd(placeholder);
    // Stored before the keyboard is shown, so the handle already counts as live during the show
    // call.
    SettingsField(self) = settings;
    // A null text shows the keyboard without an opening text.
    const core::string opening = text != nullptr ? ScriptingStringToStd(text) : core::string();
    // Null and empty stay different: an empty managed text arrives as "", a null one as a null
    // pointer. The converted text sits in a named local so that it lives until the call returns.
    Show(*settings, text != nullptr ? opening.c_str() : nullptr);
}

// Both checks run before anything is allocated, so a refused call leaves no settings behind. The
// two strings may be null.
void Construct(ScriptingObjectPtr self, const ConstructorArguments* arguments, ScriptingStringPtr text,
               ScriptingStringPtr placeholder)
{
    RequireNonNull(self);
    RequireNonNull(arguments);
    MakeSettingsAndShow(self, arguments, text, placeholder);
}

void ConstructOlder(ScriptingObjectPtr self, const OlderConstructorArguments* arguments)
{
    RequireNonNull(self);
    RequireNonNull(arguments);
    // Passes the address of the embedded record, so both constructors read the five values through
    // the same code.
    MakeSettingsAndShow(self, &arguments->settings, arguments->text, arguments->placeholder);
}

// Clears the pointer, so a second call frees nothing. The keyboard is not hidden.
void Destroy(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    // Taken by reference so that the reset below reaches the field in the managed object and not a
    // local copy.
    KeyboardSettings*& settings = SettingsField(self);
    if (settings == nullptr)
        return;
    VEXEL_DELETE(settings, kMemNewDelete);
    settings = nullptr;
}

// Answers for the one controller and needs no handle; the hook is chosen at compile time. A shell
// without that hook reads as false.
template <bool (*OnScreenKeyboardHooks::*Flag)()> bool ControllerFlag()
{
    const auto flag = Keyboard().*Flag;
    return flag != nullptr && flag();
}

// Adds the handle check to ControllerFlag. A destroyed handle reads as false, but two live handles
// get the same answer, since both ask the one controller.
template <bool (*OnScreenKeyboardHooks::*Flag)()> bool HandleFlag(ScriptingObjectPtr self)
{
    return Settings(self) != nullptr && ControllerFlag<Flag>();
}

ScriptingStringPtr GetText(ScriptingObjectPtr self)
{
    // A dead handle or a missing hook gives an empty string, so scripts do not get null.
    if (Settings(self) == nullptr || Keyboard().getText == nullptr)
        return NewScriptingStringFromStd(core::string());
    return NewScriptingStringFromStd(Keyboard().getText());
}

void SetText(ScriptingObjectPtr self, ScriptingStringPtr text)
{
    if (Settings(self) == nullptr || Keyboard().setText == nullptr)
        return;
    // Null is passed on as an empty text and so clears the field instead of being ignored.
    Keyboard().setText(text != nullptr ? ScriptingStringToStd(text) : core::string());
}

// True shows the keyboard again from the handle's settings with no opening text.
void SetActive(ScriptingObjectPtr self, bool active)
{
    const KeyboardSettings* settings = Settings(self);
    if (settings == nullptr)
        return;
    // Showing works from this handle's own settings, while hiding acts on the shared controller,
    // even if another handle showed the keyboard.
    if (active)
        Show(*settings, nullptr);
    else if (Keyboard().hide != nullptr)
        Keyboard().hide();
}

void SetInputHidden(bool hidden)
{
    if (Keyboard().setInputHidden != nullptr)
        Keyboard().setInputHidden(hidden);
}

// Writes the result in every case: without the hook the caller gets a default rectangle, not
// whatever was there before.
void GetArea(Rectf* area)
{
    *area = Keyboard().area != nullptr ? Keyboard().area() : Rectf();
}

const ScriptingClassCalls kKeyboardClass("VexelEngine.TouchScreenKeyboard");

// get_active and get_visible ask the same hook. They differ only in the handle check: after
// Destroy the first is false, while the second still reports the shared keyboard.
const ScriptingInternalCall kTouchScreenKeyboardCalls[] = {
    kKeyboardClass.Call("Destroy", &Destroy),
    kKeyboardClass.Call("TouchScreenKeyboard_InternalConstructorHelper", &Construct),
    kKeyboardClass.Call("get_text", &GetText),
    kKeyboardClass.Call("set_text", &SetText),
    kKeyboardClass.Call("get_hideInput", &ControllerFlag<&OnScreenKeyboardHooks::isInputHidden>),
    kKeyboardClass.Call("set_hideInput", &SetInputHidden),
    kKeyboardClass.Call("get_active", &HandleFlag<&OnScreenKeyboardHooks::isActive>),
    kKeyboardClass.Call("set_active", &SetActive),
    kKeyboardClass.Call("get_done", &HandleFlag<&OnScreenKeyboardHooks::isDone>),
    kKeyboardClass.Call("get_wasCanceled", &HandleFlag<&OnScreenKeyboardHooks::isCanceled>),
    kKeyboardClass.Call("INTERNAL_get_area", &GetArea),
    kKeyboardClass.Call("get_visible", &ControllerFlag<&OnScreenKeyboardHooks::isActive>),
};

const ScriptingClassCalls kOlderKeyboardClass("VexelEngine.iPhoneKeyboard");

// Reuses the bodies of the table above, so a change there alters both classes. Only the
// constructor has a body of its own, because its record carries the strings.
const ScriptingInternalCall kIPhoneKeyboardCalls[] = {
    kOlderKeyboardClass.Call("Destroy", &Destroy),
    kOlderKeyboardClass.Call("iPhoneKeyboard_InternalConstructorHelper", &ConstructOlder),
    kOlderKeyboardClass.Call("get_text", &GetText),
    kOlderKeyboardClass.Call("set_text", &SetText),
    kOlderKeyboardClass.Call("get_hideInput", &ControllerFlag<&OnScreenKeyboardHooks::isInputHidden>),
    kOlderKeyboardClass.Call("set_hideInput", &SetInputHidden),
    kOlderKeyboardClass.Call("get_active", &HandleFlag<&OnScreenKeyboardHooks::isActive>),
    kOlderKeyboardClass.Call("set_active", &SetActive),
    kOlderKeyboardClass.Call("get_done", &HandleFlag<&OnScreenKeyboardHooks::isDone>),
    kOlderKeyboardClass.Call("INTERNAL_get_area", &GetArea),
    kOlderKeyboardClass.Call("get_visible", &ControllerFlag<&OnScreenKeyboardHooks::isActive>),
};

// The record holds managed references the bodies read as raw memory.
const ScriptingValueField kOlderConstructorFields[] = {
    {"text", offsetof(OlderConstructorArguments, text)},
    {"textPlaceholder", offsetof(OlderConstructorArguments, placeholder)},
    {"keyboardType", offsetof(OlderConstructorArguments, settings.keyboardType)},
    {"autocorrection", offsetof(OlderConstructorArguments, settings.autocorrection)},
    {"multiline", offsetof(OlderConstructorArguments, settings.multiline)},
    {"secure", offsetof(OlderConstructorArguments, settings.secure)},
    {"alert", offsetof(OlderConstructorArguments, settings.alert)},
};
// Gives the record's name, total size and the offset of each field. A field added to the struct or
// moved in the managed type has to be changed in the list above too.
const ScriptingValueLayout kKeyboardValueLayouts[] = {
    {"VexelEngine", "iPhoneKeyboard_InternalConstructorHelperArguments", sizeof(OlderConstructorArguments),
     kOlderConstructorFields, sizeof(kOlderConstructorFields) / sizeof(kOlderConstructorFields[0])},
};
} // namespace

void AddTouchScreenKeyboardInternalCalls()
{
    AddScriptingValueLayouts(kKeyboardValueLayouts);
    AddScriptingInternalCalls(kTouchScreenKeyboardCalls);
    AddScriptingInternalCalls(kIPhoneKeyboardCalls);
}
