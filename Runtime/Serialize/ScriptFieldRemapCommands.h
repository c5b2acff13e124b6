#pragma once

// The reference-remap commands of script classes (ScriptFieldCommands.h gives the list and
// the type dispatch), built for references only: running a class's list shows every object
// reference the instance holds to the remapper's functor, with the field's metaflags pushed
// around each field, and with write-back stores the answers.
//
// An object reference field or element is always rewritten with the wrapper of its
// (possibly new) instance ID, also without write-back, so a reference to an object that is
// gone reads null afterwards. A GUIStyle passes its eight state backgrounds and then its
// font through the functor. A null nested class receives a new instance. With write-back a
// null array or list of references becomes an empty one. AnimationCurve, Gradient and
// RectOffset hold no references and get no commands.

#include "Runtime/Serialize/ScriptFieldCommands.h"

class PPtrRemapTransfer;

using RemapCommand = ScriptTransferCommand<PPtrRemapTransfer>;
using RemapCommandList = ScriptTransferCommandList<PPtrRemapTransfer>;

// The remapper's function for a field of the kind (found by the list builder).
RemapCommand::Function SelectScriptFieldFunction(ScriptFieldKind kind, bool isArray, PPtrRemapTransfer*);
// OnBeforeSerialize always runs; OnAfterDeserialize only when the answers are written back.
bool ScriptFieldCallbackRuns(ScriptSerializationCallback callback, const PPtrRemapTransfer& transfer);
