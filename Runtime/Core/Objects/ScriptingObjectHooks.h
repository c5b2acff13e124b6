#pragma once

// What the object model asks of the scripting runtime, which sits above it: pinning and
// releasing an object's managed wrapper. A hook table (Runtime/Core/Interfaces/HookSlot.h).
// Owner: the scripting runtime (Runtime/Mono/ScriptingRuntime.cpp), installed while the
// managed runtime runs. An empty entry: wrappers are stored unpinned (GC handle 0) and
// nothing is written into a wrapper.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"

class Object;
class ScriptingObject;

struct ScriptingObjectHooks
{
    // A pinned GC handle that keeps the wrapper alive and fixed in memory.
    uint32_t (*newPinnedGCHandle)(ScriptingObject* wrapper) = nullptr;
    void (*freeGCHandle)(uint32_t handle) = nullptr;
    // Stores the native object (null: detached) in the wrapper's cached-pointer field.
    void (*setWrapperNativeObject)(ScriptingObject* wrapper, Object* native) = nullptr;
};
