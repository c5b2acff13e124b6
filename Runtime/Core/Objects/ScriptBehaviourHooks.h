#pragma once

// What the object model asks of script behaviours (class 114), whose class sits above it:
// the execution order that sorts them when they awake from a load. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the script classes
// (Runtime/Scripting/ScriptClasses/, InstallScriptClasses). An empty entry: every execution
// order is 0.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"

class Object;

struct ScriptBehaviourHooks
{
    // The execution order stored in a script behaviour's script, 0 when it has none.
    int32_t (*getScriptExecutionOrder)(Object* behaviour) = nullptr;
};
