// VexelEngine.GUI: the native button and label over the style drawing.

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/ScriptGUIContent.h"

namespace
{
const ScriptingClassCalls kGUI("VexelEngine.GUI");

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
    if (IMGUIState* state = ScriptGUIState(); state != nullptr && content != nullptr)
        DoLabel(*state, *position, converted, *style);
}

const ScriptingInternalCall kGUICalls[] = {
    kGUI.Call("INTERNAL_CALL_DoButton", &CallDoButton),
    kGUI.Call("INTERNAL_CALL_DoLabel", &CallDoLabel),
};
} // namespace

void AddGUIInternalCalls()
{
    AddScriptingInternalCalls(kGUICalls);
}
