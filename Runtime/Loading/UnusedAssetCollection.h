#pragma once

// The collection of unused assets: a mark-and-sweep pass over every live object that
// destroys what nothing live refers to any more. The roots are the scene's components,
// asset bundles, objects with hide-flag value 4, the game managers and, with scripts
// included, whatever the scripts' managed heap reaches. Main thread; the loading thread
// must not be integrating objects meanwhile (the unload operation runs it as its
// main-thread step).

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"

class Object;

// Reports one engine object reached by the scripts; collector is the run's own pointer.
using MarkReachedObject = void (*)(void* collector, int32_t instanceID);

// What the collection asks of the scripting runtime, which sits above it. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the script classes
// (Runtime/Scripting/ScriptClasses/), once they link the loading layer (not installed yet).
// An empty entry: scripts reach nothing and no behaviour is told it is about to be destroyed.
struct UnusedAssetScriptingHooks
{
    // Walks the managed heap from its statics and reports every engine object a managed
    // value reaches (wrappers by their object, registered styles by their textures and
    // font).
    void (*markFromManagedStatics)(MarkReachedObject mark, void* collector) = nullptr;
    // Reports the script of a script behaviour and what its managed instance and its
    // managed references reach.
    void (*markFromBehaviour)(Object& behaviour, MarkReachedObject mark, void* collector) = nullptr;
    // Called for each script behaviour that is about to be destroyed.
    void (*willDestroyBehaviour)(Object& behaviour) = nullptr;
};

// Runs the whole collection and logs its two summary lines.
void CollectUnusedAssets(bool includeScripts);
