#pragma once

// The read commands of script classes (ScriptFieldCommands.h gives the list and the type
// dispatch): running a class's list over an instance reads the stream the write commands
// produced back into the instance's fields with a BinaryReadTransfer, byte for byte.
//
// Simple and value-type fields are read in place; a string becomes a new managed string
// (never null); AnimationCurve, Gradient, RectOffset and GUIStyle are read into a default
// native form and copied into the field's object (a null field receiving a new one); an
// object reference becomes the wrapper of its object (null when there is none), looked up
// under the instance-ID map's lock with kTransferLoadingThread; a null nested class receives
// a new default instance. Arrays and lists: the count is bounded by the bytes left; an array
// of the same length is filled in place, any other length gets a new array (a null list a
// new list); arrays of plain values are one block read. While the reader has an active
// resource image, the next array or string is a count and an offset into it, and comes out
// empty (a nested-class array stays as it was).

#include "Runtime/Serialize/ScriptFieldCommands.h"

class BinaryReadTransfer;

using ReadCommand = ScriptTransferCommand<BinaryReadTransfer>;
using ReadCommandList = ScriptTransferCommandList<BinaryReadTransfer>;

// The reader's function for a field of the kind (found by the list builder).
ReadCommand::Function SelectScriptFieldFunction(ScriptFieldKind kind, bool isArray, BinaryReadTransfer*);
// The reader calls OnAfterDeserialize once a class's fields are read.
inline bool ScriptFieldCallbackRuns(ScriptSerializationCallback callback, const BinaryReadTransfer&)
{
    return callback == kScriptAfterDeserialize;
}
