#pragma once

// The managed runtime's services to the script-field commands (ScriptFieldInfo.h):
// strings, arrays and lists, wrappers of engine objects, and the native records behind
// AnimationCurve, Gradient, RectOffset and GUIStyle objects. Every reference stored into
// managed memory goes through the collector's write barrier, since the collector may move
// objects. Stateless; used on the thread of the transfer.

#include "Runtime/Serialize/ScriptFieldInfo.h"

IScriptFieldRuntime& GetScriptFieldRuntime();
