// VexelEngine.GUI: the native button and label over the style drawing, and the windows.

#include <vector>

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/ScriptGUIContent.h"

namespace
{
// Connects the managed GUI class to the immediate-mode GUI state and the control and window
// functions. Nearly all calls follow one path: fetch the state with ScriptGUIState, convert
// managed arguments to native ones, then forward. When there is no state, setters and window
// commands do nothing and getters return a fixed default, so callers get a value in either case.
// Colors, flags and depth live in the state itself, so a value set by one call is what later calls
// on the same state work with.
const ScriptingClassCalls kGUI("VexelEngine.GUI");

// Checks the style before any other work, then converts the managed content into a local
// GUIContent that lives until the call returns. Without a GUI state the button reports false, the
// same as not pressed.
bool CallDoButton(const Rectf* position, ScriptingObjectPtr content, const GUIStyle* style)
{
    RequireNonNull(style);
    GUIContent converted;
    ConvertGUIContent(content, converted);
    IMGUIState* state = ScriptGUIState();
    return state != nullptr && DoButton(*state, *position, converted, *style);
}

void CallDoLabel(const Rectf* position, ScriptingObjectPtr content, const GUIStyle* style)
{
    RequireNonNull(style);
    GUIContent converted;
    ConvertGUIContent(content, converted);
    // Null content draws nothing, even though it has already been through the conversion; an
    // existing content object without text still reaches DoLabel.
    if (IMGUIState* state = ScriptGUIState(); state != nullptr && content != nullptr)
        DoLabel(*state, *position, converted, *style);
}

// One instantiation serves each of the three color fields. The fallback is opaque white, which
// leaves colors unchanged when they are multiplied by it.
template <ColorRGBAf IMGUIState::*Field> void GetColor(ColorRGBAf* value)
{
    IMGUIState* state = ScriptGUIState();
    *value = state != nullptr ? state->*Field : ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f};
}

template <ColorRGBAf IMGUIState::*Field> void SetColor(const ColorRGBAf* value)
{
    if (IMGUIState* state = ScriptGUIState())
        state->*Field = *value;
}

// The state keeps its flags as 32-bit integers, and any nonzero value reads as true: a stored 2
// gives true here. Without a state both flags read false, so the GUI then also reports itself as
// not enabled.
template <int32_t IMGUIState::*Field> bool GetFlag()
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr && state->*Field != 0;
}

// Normalizes to 1 or 0, so a flag that held some other nonzero value holds exactly 1 after being
// set to true.
template <int32_t IMGUIState::*Field> void SetFlag(bool value)
{
    if (IMGUIState* state = ScriptGUIState())
        state->*Field = value ? 1 : 0;
}

int32_t GetDepth()
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? state->depth : 0;
}

void SetDepth(int32_t depth)
{
    if (IMGUIState* state = ScriptGUIState())
        state->depth = depth;
}

// Turns a native UTF-16 string into a managed one. A null pointer gives a null managed string,
// which stays distinct from an empty text.
ScriptingStringPtr ToScriptingString(const UTF16String* text)
{
    if (text == nullptr)
        return nullptr;
    // The creating function gets a pointer and no length, so the units are copied and a closing
    // zero is added. "Hi" becomes 72, 105, 0; without the zero the reader would run past the end
    // of the buffer.
    std::vector<uint16_t> units(text->data(), text->data() + text->length());
    units.push_back(0);
    return NewScriptingStringUTF16(units.data());
}

ScriptingStringPtr GetTooltip()
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? ToScriptingString(state->GetTooltip()) : nullptr;
}

ScriptingStringPtr GetMouseTooltip()
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? ToScriptingString(state->mouseTooltip) : nullptr;
}

// Writes the same text to the mouse and the keyboard tooltip, so neither keeps an older text. The
// state is checked first, which spares the conversion when there is nowhere to store the result.
void SetTooltip(ScriptingStringPtr text)
{
    IMGUIState* state = ScriptGUIState();
    if (state == nullptr)
        return;
    const UTF16String tip(ScriptingStringToStd(text));
    state->SetMouseTooltip(tip);
    state->SetKeyboardTooltip(tip);
}

// Draws and handles one toggle, and returns the value the script should keep. Without a GUI state
// it returns the value it was given, so the script's setting does not flip.
bool CallDoToggle(const Rectf* position, int32_t controlID, bool value, ScriptingObjectPtr content,
                  const GUIStyle* style)
{
    RequireNonNull(style);
    GUIContent converted;
    ConvertGUIContent(content, converted);
    IMGUIState* state = ScriptGUIState();
    if (state == nullptr)
        return value;
    // Drawing happens for repaint events and uses the incoming value. A change returned by
    // DoToggle therefore becomes visible at a later repaint, once the script passes the new value
    // back in.
    if (state->GetCurrentEvent().type == kGUIRepaint)
        GUIStyleDrawing::DrawForControl(*style, *state, *position, converted, controlID, value);
    return DoToggle(*state, *position, value, controlID);
}

ScriptingObjectPtr GetBlendMaterial()
{
    return Scripting::GetManagedWrapper(GetGUIBlendMaterial());
}

ScriptingObjectPtr GetBlitMaterial()
{
    return Scripting::GetManagedWrapper(GetGUIBlitMaterial());
}

// The converted name is a temporary that dies at the end of the statement, so the pointer handed
// over is valid for the duration of the call and no longer.
void SetNextControlName(ScriptingStringPtr name)
{
    if (IMGUIState* state = ScriptGUIState())
        state->SetNextControlName(ScriptingStringToStd(name).c_str());
}

// Unlike the tooltip getters, this returns an empty string and not null when there is no state, so
// a script can compare the result directly.
ScriptingStringPtr GetNameOfFocusedControl()
{
    IMGUIState* state = ScriptGUIState();
    return NewScriptingStringFromStd(state != nullptr ? state->GetNameOfFocusedControl() : core::string());
}

void FocusControl(ScriptingStringPtr name)
{
    if (IMGUIState* state = ScriptGUIState())
        state->FocusControl(ScriptingStringToStd(name));
}

void CallFocusWindow(int32_t id)
{
    if (IMGUIState* state = ScriptGUIState())
        FocusWindow(*state, id);
}

void CallUnfocusWindow()
{
    if (IMGUIState* state = ScriptGUIState())
        UnfocusWindow(*state);
}

// A window's title is converted to its own strings: the record keeps them past the call.
Rectf CallDoWindow(int32_t id, const Rectf* clientRect, ScriptingObjectPtr callback, ScriptingObjectPtr title,
                   ScriptingObjectPtr style, ScriptingObjectPtr skin, MonoBoolean forceRect, bool modal)
{
    IMGUIState* state = ScriptGUIState();
    // Without a state no window is made and the caller's rectangle comes back unchanged, so a
    // script that stores the result keeps its window position.
    if (state == nullptr)
        return *clientRect;
    GUIContent content;
    ConvertGUIContent(title, content);
    // The callback, skin and style go through as managed objects, while the title is passed as
    // pointers into the local content, which is destroyed when this function returns.
    return DoWindow(*state, id, *clientRect, forceRect != 0, modal, callback, skin, style, &content.text,
                    &content.tooltip, content.image);
}

// Shares CallDoWindow with the modal variant; here the script decides whether its rectangle is
// forced.
Rectf CallDoNonModalWindow(int32_t id, const Rectf* clientRect, ScriptingObjectPtr callback,
                           ScriptingObjectPtr title, ScriptingObjectPtr style, ScriptingObjectPtr skin,
                           MonoBoolean forceRect)
{
    return CallDoWindow(id, clientRect, callback, title, style, skin, forceRect, false);
}

Rectf CallDoModalWindow(int32_t id, const Rectf* clientRect, ScriptingObjectPtr callback,
                        ScriptingObjectPtr title, ScriptingObjectPtr style, ScriptingObjectPtr skin)
{
    // The managed modal call has no force argument: the first true always forces the script's
    // rectangle, and the second marks the window as modal.
    return CallDoWindow(id, clientRect, callback, title, style, skin, true, true);
}

void CallDragWindow(const Rectf* rect)
{
    if (IMGUIState* state = ScriptGUIState())
        DragWindow(*state, *rect);
}

// The script's own window pass (inside its GUI callback): no clip set-up, the modal window
// left to the pass of the GUI manager.
void CallBeginWindows()
{
    if (IMGUIState* state = ScriptGUIState())
        BeginWindows(*state, false, true);
}

void CallEndWindows()
{
    if (IMGUIState* state = ScriptGUIState())
        EndWindows(*state, true);
}

void CallBringWindowToFront(int32_t id)
{
    if (IMGUIState* state = ScriptGUIState())
        BringWindowToFront(*state, id);
}

void CallBringWindowToBack(int32_t id)
{
    if (IMGUIState* state = ScriptGUIState())
        BringWindowToBack(*state, id);
}

// Two entries need no state: get_usePageScrollbars answers true in all cases, and
// InternalRepaintEditorWindow accepts the call and does nothing. The plus sign before those
// lambdas turns them into plain function pointers. Colors and rectangles are passed in by pointer,
// so the C++ parameters must stay pointers to match.
const ScriptingInternalCall kGUICalls[] = {
    kGUI.Call("INTERNAL_get_color", &GetColor<&IMGUIState::color>),
    kGUI.Call("INTERNAL_set_color", &SetColor<&IMGUIState::color>),
    kGUI.Call("INTERNAL_get_backgroundColor", &GetColor<&IMGUIState::backgroundColor>),
    kGUI.Call("INTERNAL_set_backgroundColor", &SetColor<&IMGUIState::backgroundColor>),
    kGUI.Call("INTERNAL_get_contentColor", &GetColor<&IMGUIState::contentColor>),
    kGUI.Call("INTERNAL_set_contentColor", &SetColor<&IMGUIState::contentColor>),
    kGUI.Call("get_changed", &GetFlag<&IMGUIState::changed>),
    kGUI.Call("set_changed", &SetFlag<&IMGUIState::changed>),
    kGUI.Call("get_enabled", &GetFlag<&IMGUIState::enabled>),
    kGUI.Call("set_enabled", &SetFlag<&IMGUIState::enabled>),
    kGUI.Call("get_depth", &GetDepth),
    kGUI.Call("set_depth", &SetDepth),
    kGUI.Call("Internal_GetTooltip", &GetTooltip),
    kGUI.Call("Internal_SetTooltip", &SetTooltip),
    kGUI.Call("Internal_GetMouseTooltip", &GetMouseTooltip),
    kGUI.Call("INTERNAL_CALL_DoToggle", &CallDoToggle),
    kGUI.Call("InitializeGUIClipTexture", &InitializeGUIClipTexture),
    kGUI.Call("get_blendMaterial", &GetBlendMaterial),
    kGUI.Call("get_blitMaterial", &GetBlitMaterial),
    kGUI.Call("SetNextControlName", &SetNextControlName),
    kGUI.Call("GetNameOfFocusedControl", &GetNameOfFocusedControl),
    kGUI.Call("FocusControl", &FocusControl),
    kGUI.Call(
        "get_usePageScrollbars", +[]() { return true; }),
    kGUI.Call(
        "InternalRepaintEditorWindow", +[]() {}),
    kGUI.Call("FocusWindow", &CallFocusWindow),
    kGUI.Call("UnfocusWindow", &CallUnfocusWindow),
    kGUI.Call("BringWindowToFront", &CallBringWindowToFront),
    kGUI.Call("BringWindowToBack", &CallBringWindowToBack),
    kGUI.Call("INTERNAL_CALL_DoWindow", &CallDoNonModalWindow),
    kGUI.Call("INTERNAL_CALL_DoModalWindow", &CallDoModalWindow),
    kGUI.Call("INTERNAL_CALL_DragWindow", &CallDragWindow),
    kGUI.Call("Internal_BeginWindows", &CallBeginWindows),
    kGUI.Call("Internal_EndWindows", &CallEndWindows),
    kGUI.Call("INTERNAL_CALL_DoButton", &CallDoButton),
    kGUI.Call("INTERNAL_CALL_DoLabel", &CallDoLabel),
};
} // namespace

void AddGUIInternalCalls()
{
    AddScriptingInternalCalls(kGUICalls);
}
