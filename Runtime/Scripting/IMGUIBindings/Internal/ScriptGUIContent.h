#pragma once

// The managed GUIContent as the native style drawing reads it: its text, image and tooltip
// fields in order after the object header.

#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/Mono/ScriptingTypes.h"

class IMGUIState;

// Fills content from the managed one: the strings as UTF-16, the image only when it is a
// texture. A null object logs "GUIContent is null. Use GUIContent.none." and gives the empty
// content.
void ConvertGUIContent(ScriptingObjectPtr managed, GUIContent& content);
// Converts into the process-wide temporary content and returns it.
GUIContent& TempGUIContent(ScriptingObjectPtr managed);
// The GUI state of the running GUI; null, with a logged error, outside the GUI's lifetime.
IMGUIState* ScriptGUIState();
