#pragma once

// The script API of the immediate-mode GUI: the managed GUIStyle, GUIStyleState and
// RectOffset classes over the native style records and the style drawing. Main thread.

// Adds the internal-call tables; the player runs it once at start-up, before the managed
// runtime starts.
void AddIMGUIScriptBindings();
