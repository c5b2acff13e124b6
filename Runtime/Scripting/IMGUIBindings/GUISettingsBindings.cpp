// VexelEngine.GUISettings: the text cursor's blink rate, fixed here.

#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/BindingTables.h"

namespace
{
const ScriptingClassCalls kGUISettings("VexelEngine.GUISettings");

// Reads no state, so scripts get the same answer whether or not the GUI is running; the settings
// case of ScriptWindowTest expects this 2.
float GetCursorFlashSpeed()
{
    return 2.0f;
}

const ScriptingInternalCall kGUISettingsCalls[] = {
    kGUISettings.Call("Internal_GetCursorFlashSpeed", &GetCursorFlashSpeed),
};
} // namespace

void AddGUISettingsInternalCalls()
{
    AddScriptingInternalCalls(kGUISettingsCalls);
}
