#pragma once

// The write commands of script classes (ScriptFieldCommands.h gives the list and the type
// dispatch): running a class's list over an instance writes the instance's fields with a
// BinaryWriteTransfer.
//
// Single fields: bool and byte are one byte then align; int, float and double their 4 or 8
// bytes; a string its length and characters then align; Vector2/3/4, Rect, Quaternion,
// Bounds and Color their floats, Matrix4x4 row by row, Color32 and LayerMask one 32-bit
// value; AnimationCurve, Gradient, RectOffset and GUIStyle converted by the runtime and
// written in their native layouts (AnimationCurveTransfer.h, GradientTransfer.h,
// GUIStyleTransfer.h); an object reference as its reference pair; a nested type through its
// own list (a null class reference is replaced by a new default instance, stored into the
// field). Arrays and lists: a signed 32-bit count (0 for null), then the elements;
// byte-sized elements get one align after the whole array, strings one after each element.

#include "Runtime/Serialize/ScriptFieldCommands.h"

class BinaryWriteTransfer;

using WriteCommand = ScriptTransferCommand<BinaryWriteTransfer>;
using WriteCommandList = ScriptTransferCommandList<BinaryWriteTransfer>;

// The writer's function for a field of the kind (found by the list builder).
WriteCommand::Function SelectScriptFieldFunction(ScriptFieldKind kind, bool isArray, BinaryWriteTransfer*);
// The writer calls OnBeforeSerialize ahead of a class's fields.
inline bool ScriptFieldCallbackRuns(ScriptSerializationCallback callback, const BinaryWriteTransfer&)
{
    return callback == kScriptBeforeSerialize;
}
