#pragma once

// The native buffer a managed VexelEngine.ComputeBuffer owns, for the bindings that take a
// buffer as an argument. Main thread.

#include "Runtime/Mono/ScriptingTypes.h"

class ComputeBuffer;

// Null for a null managed buffer or one whose native buffer is gone.
ComputeBuffer* FindScriptComputeBuffer(ScriptingObjectPtr buffer);
// A null managed buffer or one whose native buffer is gone raises NullReferenceException
// "GetRef" into the calling script.
ComputeBuffer& ScriptComputeBufferOrRaise(ScriptingObjectPtr buffer);
