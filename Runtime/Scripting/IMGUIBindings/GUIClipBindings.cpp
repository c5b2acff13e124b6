// VexelEngine.GUIClip: the clip stack of the running GUI callback, with the current event.

#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/ScriptGUIContent.h"

namespace
{
// Exposes the clip stack held inside the GUI state to scripts. Calls that change the stack or its
// matrix also hand it the state's current event, while queries and coordinate conversions use the
// stack alone. Since the stack belongs to the state, a script's pushes and pops act on the same
// stack as native GUI code using that state, and each Push needs its own Pop. Without a state,
// changes are dropped and queries return neutral values.
const ScriptingClassCalls kGUIClip("VexelEngine.GUIClip");

void Push(const Rectf* screenRect, const Vector2f* scrollOffset, const Vector2f* renderOffset,
          bool resetOffset)
{
    if (IMGUIState* state = ScriptGUIState())
        state->clip.Push(state->GetCurrentEvent(), *screenRect, *scrollOffset, *renderOffset, resetOffset);
}

// Takes the current event just as Push does, so both ends of a clip pair should run while the same
// event is current.
void Pop()
{
    if (IMGUIState* state = ScriptGUIState())
        state->clip.Pop(state->GetCurrentEvent());
}

Rectf GetTopRect()
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? state->clip.GetTopRect() : Rectf{};
}

Rectf GetTopmostRect()
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? state->clip.GetTopmostRect() : Rectf{};
}

// Reports whether a clip is in force by looking at the stack depth: 0 reads false, and one pushed
// clip is enough for true.
bool GetEnabled()
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr && state->clip.GetDepth() != 0;
}

// Converts in place: the pointer is both input and output. Without a GUI state the point keeps the
// value the script passed in, and the same holds for Clip, UnclipRect and ClipRect.
void Unclip(Vector2f* point)
{
    if (IMGUIState* state = ScriptGUIState())
        *point = state->clip.Unclip(*point);
}

void Clip(Vector2f* point)
{
    if (IMGUIState* state = ScriptGUIState())
        *point = state->clip.Clip(*point);
}

void UnclipRect(Rectf* rect)
{
    if (IMGUIState* state = ScriptGUIState())
        *rect = state->clip.UnclipRect(*rect);
}

void ClipRect(Rectf* rect)
{
    if (IMGUIState* state = ScriptGUIState())
        *rect = state->clip.ClipRect(*rect);
}

void Reapply()
{
    if (IMGUIState* state = ScriptGUIState())
        state->clip.Reapply(state->GetCurrentEvent());
}

// Falls back to the identity matrix and not to zeros, so a script that multiplies by the result or
// restores it later still has a usable transform.
Matrix4x4f GetMatrix()
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? state->clip.GetMatrix() : Matrix4x4f::identity;
}

// The matrix is set through the stack together with the current event, so it must not be written
// around this call.
void SetMatrix(const Matrix4x4f* matrix)
{
    if (IMGUIState* state = ScriptGUIState())
        state->clip.SetMatrix(state->GetCurrentEvent(), *matrix);
}

Rectf GetVisibleRect()
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? state->clip.GetVisibleRect() : Rectf{};
}

Vector2f GetAbsoluteMousePosition()
{
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? state->clip.GetAbsoluteMousePosition() : Vector2f(0.0f, 0.0f);
}

const ScriptingInternalCall kGUIClipCalls[] = {
    kGUIClip.Call("INTERNAL_CALL_Push", &Push),
    kGUIClip.Call("Pop", &Pop),
    kGUIClip.Call("GetTopRect", &GetTopRect),
    kGUIClip.Call("get_topmostRect", &GetTopmostRect),
    kGUIClip.Call("get_enabled", &GetEnabled),
    kGUIClip.Call("INTERNAL_CALL_Unclip_Vector2", &Unclip),
    kGUIClip.Call("INTERNAL_CALL_Clip_Vector2", &Clip),
    kGUIClip.Call("INTERNAL_CALL_Unclip_Rect", &UnclipRect),
    kGUIClip.Call("INTERNAL_CALL_Internal_Clip_Rect", &ClipRect),
    kGUIClip.Call("Reapply", &Reapply),
    kGUIClip.Call("GetMatrix", &GetMatrix),
    kGUIClip.Call("INTERNAL_CALL_SetMatrix", &SetMatrix),
    kGUIClip.Call("get_visibleRect", &GetVisibleRect),
    kGUIClip.Call("Internal_GetAbsoluteMousePosition", &GetAbsoluteMousePosition),
};
} // namespace

void AddGUIClipInternalCalls()
{
    AddScriptingInternalCalls(kGUIClipCalls);
}
