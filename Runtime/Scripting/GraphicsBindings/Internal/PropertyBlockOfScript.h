#pragma once

// The native block a managed VexelEngine.MaterialPropertyBlock owns, for the bindings that
// take a block as an argument. Main thread.

#include "Runtime/Mono/ScriptingTypes.h"

class MaterialPropertyBlock;

// Null for a null managed object or one whose block is gone.
MaterialPropertyBlock* FindScriptPropertyBlock(ScriptingObjectPtr block);
