// VexelEngine.GUIUtility: control IDs, the hot and keyboard controls, the GUI nesting depth,
// the mouse-used flag, the process-wide copy buffer (no platform clipboard), the built-in
// skins, the modal-window and text-field-input flags and the window pass's report to the
// GUI manager.

#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Platform/SystemCopyBuffer.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/ScriptGUIContent.h"

namespace
{
const ScriptingClassCalls kGUIUtility("VexelEngine.GUIUtility");

int32_t GetControlIDCall(int32_t hint, int32_t focusType)
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? GetControlIDInternal(*state, hint, focusType) : -1;
}

int32_t GetNextControlID2(int32_t hint, int32_t focusType, const Rectf* rect)
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? GetControlIDWithRect(*state, hint, focusType, *rect) : -1;
}

int32_t GetPermanentControlIDCall()
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? GetPermanentControlID(*state) : 0;
}

int32_t GetHotControl()
{
    return GetGUIPersistentState().hotControl;
}

void SetHotControl(int32_t id)
{
    GetGUIPersistentState().hotControl = id;
}

int32_t GetKeyboardControl()
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? state->keyboardControl : 0;
}

void SetKeyboardControl(int32_t id)
{
    if (IMGUIState* state = ScriptGUIState())
        state->keyboardControl = id;
}

// Asks whether a GUI callback runs: without the GUI, none does, and the question is no error
// (the editor and the GUI-callback check ask it from anywhere).
int32_t GetGUIDepth()
{
    IMGUIState* state = GetIMGUIState();
    return state != nullptr ? state->onGUIDepth : 0;
}

bool GetMouseUsed()
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr && state->mouseUsed != 0;
}

void SetMouseUsed(bool used)
{
    if (IMGUIState* state = ScriptGUIState())
        state->mouseUsed = used ? 1 : 0;
}

ScriptingStringPtr GetCopyBuffer()
{
    return NewScriptingStringFromStd(GetSystemCopyBuffer());
}

void SetCopyBuffer(ScriptingStringPtr text)
{
    const core::string utf8 = ScriptingStringToStd(text);
    SetSystemCopyBuffer(core::string_view(utf8.data(), utf8.size()));
}

// Whether the windows used the last event; the GUI manager then keeps it from the rest.
void SetDidGUIWindowsEatLastEvent(MonoBoolean eaten)
{
    if (IMGUIManager* manager = GetIMGUIManager())
        manager->SetDidGUIWindowsEatLastEvent(eaten != 0);
}

ScriptingObjectPtr WrapperOf(Object* object)
{
    return object != nullptr ? Scripting::GetManagedWrapper(object) : nullptr;
}

// Every skin mode of this player draws with the one built-in skin.
ScriptingObjectPtr GetDefaultSkinCall(int32_t /*skinMode*/)
{
    return WrapperOf(GetDefaultSkin());
}

// Null for a slot without a skin.
ScriptingObjectPtr GetBuiltinSkinCall(int32_t index)
{
    return WrapperOf(GetBuiltinSkin(index));
}

MonoBoolean GetHasModalWindow()
{
    const IMGUIState* state = GetIMGUIState();
    return state != nullptr && HasModalWindow(*state);
}

MonoBoolean GetTextFieldInput()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetTextFieldInput();
}

void SetTextFieldInput(MonoBoolean textFieldInput)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(textFieldInput != 0);
}

const ScriptingInternalCall kGUIUtilityCalls[] = {
    kGUIUtility.Call("SetDidGUIWindowsEatLastEvent", &SetDidGUIWindowsEatLastEvent),
    kGUIUtility.Call("Internal_GetDefaultSkin", &GetDefaultSkinCall),
    kGUIUtility.Call("Internal_GetBuiltinSkin", &GetBuiltinSkinCall),
    kGUIUtility.Call("get_hasModalWindow", &GetHasModalWindow),
    kGUIUtility.Call("get_textFieldInput", &GetTextFieldInput),
    kGUIUtility.Call("set_textFieldInput", &SetTextFieldInput),
    kGUIUtility.Call("GetControlID", &GetControlIDCall),
    kGUIUtility.Call("INTERNAL_CALL_Internal_GetNextControlID2", &GetNextControlID2),
    kGUIUtility.Call("GetPermanentControlID", &GetPermanentControlIDCall),
    kGUIUtility.Call("Internal_GetHotControl", &GetHotControl),
    kGUIUtility.Call("Internal_SetHotControl", &SetHotControl),
    kGUIUtility.Call("get_keyboardControl", &GetKeyboardControl),
    kGUIUtility.Call("set_keyboardControl", &SetKeyboardControl),
    kGUIUtility.Call("Internal_GetGUIDepth", &GetGUIDepth),
    kGUIUtility.Call("get_mouseUsed", &GetMouseUsed),
    kGUIUtility.Call("set_mouseUsed", &SetMouseUsed),
    kGUIUtility.Call("get_systemCopyBuffer", &GetCopyBuffer),
    kGUIUtility.Call("set_systemCopyBuffer", &SetCopyBuffer),
    kGUIUtility.Call(
        "Internal_ExitGUI", +[]() {}),
    kGUIUtility.Call(
        "UpdateUndoName", +[]() {}),
};
} // namespace

void AddGUIUtilityInternalCalls()
{
    AddScriptingInternalCalls(kGUIUtilityCalls);
}
