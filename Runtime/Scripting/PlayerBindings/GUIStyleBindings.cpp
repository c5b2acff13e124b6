// VexelEngine.GUIStyle and VexelEngine.RectOffset: each managed object owns its native record
// through the pointer in its first field, made by Init (the constructor) and freed by Cleanup
// (the finalizer).

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/PlayerBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/PlayerBindings/Internal/NativeRecordCalls.h"

namespace
{
const ScriptingClassCalls kGUIStyle("VexelEngine.GUIStyle");
const ScriptingClassCalls kRectOffset("VexelEngine.RectOffset");

const ScriptingInternalCall kGUIStyleCalls[] = {
    kGUIStyle.Call("Init", &MakeNativeRecord<GUIStyle>),
    kGUIStyle.Call("Cleanup", &FreeNativeRecord<GUIStyle>),
    kRectOffset.Call("Init", &MakeNativeRecord<RectOffset>),
    kRectOffset.Call("Cleanup", &FreeNativeRecord<RectOffset>),
};
} // namespace

void AddGUIStyleInternalCalls()
{
    AddScriptingInternalCalls(kGUIStyleCalls);
}
