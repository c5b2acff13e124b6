// VexelEngine.GUILayoutUtility: the window rectangles the automatic layout reads and moves.

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/ScriptGUIContent.h"

namespace
{
// Gives the automatic layout access to window rectangles by window ID, reading and moving them
// through the GUI state. Without a state, reads return a default rectangle and moves are ignored.
const ScriptingClassCalls kGUILayoutUtility("VexelEngine.GUILayoutUtility");

Rectf GetWindowRectCall(int32_t id)
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? GetWindowRect(*state, id) : Rectf{};
}

void MoveWindowCall(int32_t id, const Rectf* rect)
{
    if (IMGUIState* state = ScriptGUIState())
        MoveWindow(*state, id, *rect);
}

Rectf GetWindowsBoundsCall()
{
    IMGUIState* state = ScriptGUIState();
    // The window state is a separate pointer that can be null while the GUI state exists. It is
    // dereferenced directly below, so both are checked, in this order; the result is then a
    // default rectangle.
    if (state == nullptr || state->windowState == nullptr)
        return Rectf{};
    return state->windowState->GetWindowsBounds();
}

const ScriptingInternalCall kGUILayoutUtilityCalls[] = {
    kGUILayoutUtility.Call("Internal_GetWindowRect", &GetWindowRectCall),
    kGUILayoutUtility.Call("INTERNAL_CALL_Internal_MoveWindow", &MoveWindowCall),
    kGUILayoutUtility.Call("GetWindowsBounds", &GetWindowsBoundsCall),
};
} // namespace

void AddGUILayoutUtilityInternalCalls()
{
    AddScriptingInternalCalls(kGUILayoutUtilityCalls);
}
