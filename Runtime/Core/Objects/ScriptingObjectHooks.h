#pragma once

// What the object model asks of the scripting bridge, which sits above it: pinning and
// releasing an object's managed wrapper and reading a script behaviour's execution order.
// The bridge installs its implementations when the managed runtime starts; until then
// every hook is null: wrappers are stored unpinned and every execution order is 0.

#include <cstdint>

class Object;
class ScriptingObject;

struct ScriptingObjectHooks
{
    // A pinned GC handle that keeps the wrapper alive and fixed in memory.
    uint32_t (*newPinnedGCHandle)(ScriptingObject* wrapper) = nullptr;
    void (*freeGCHandle)(uint32_t handle) = nullptr;
    // Stores the native object (null: detached) in the wrapper's cached-pointer field.
    void (*setWrapperNativeObject)(ScriptingObject* wrapper, Object* native) = nullptr;
    // The execution order stored in a script behaviour's script, 0 when it has none.
    int32_t (*getScriptExecutionOrder)(Object* behaviour) = nullptr;
};

// Main thread. Installing a default-constructed set removes the hooks again.
void InstallScriptingObjectHooks(const ScriptingObjectHooks& hooks);
const ScriptingObjectHooks& GetScriptingObjectHooks();
