#pragma once

// What the object model and the scripting runtime ask of script behaviours (class 114),
// whose class sits above them: the execution order that sorts them when they awake from a
// load or lose their instances before an assembly reload, and that release. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the script classes
// (Runtime/Scripting/ScriptClasses/, InstallScriptClasses). An empty entry: every execution
// order is 0; no behaviour releases its script instance; a behaviour's script class is not
// named.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Utilities/CoreString.h"

class Object;

struct ScriptBehaviourHooks
{
    // The execution order stored in a script behaviour's script, 0 when it has none.
    int32_t (*getScriptExecutionOrder)(Object* behaviour) = nullptr;
    // The behaviour's wrapper forgets it, its pinned handle is freed and its method cache
    // released.
    void (*releaseScriptInstance)(Object* behaviour) = nullptr;
    // The name of the class of the behaviour's script (with its namespace), "" when it has
    // none; for the messages of a load.
    core::string (*getScriptClassName)(Object* behaviour) = nullptr;
};
