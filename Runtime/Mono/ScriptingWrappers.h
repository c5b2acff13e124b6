#pragma once

// The managed wrappers of engine objects: one per object, made on demand (a script
// behaviour's wrapper is its script instance, made when its script is bound), bound with a
// pinned handle under the instance-ID map lock, and cut off when the object goes, so that
// scripts see a destroyed object as null. Main thread, except where noted.

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

class Object;

namespace Scripting
{
// The object's wrapper, made and bound on first use; null for null, for a script behaviour
// without a script instance and for a class without a managed class.
ScriptingObjectPtr GetManagedWrapper(Object* object);
// Binds the managed object as the object's wrapper (its instance ID and address written
// into it, a pinned handle kept by the object) and returns it; when the object already has
// a wrapper, that one is returned and the given managed object stays unbound.
ScriptingObjectPtr BindManagedWrapper(ScriptingObjectPtr managed, Object& object);
// The wrapper of the object with this instance ID, loading the object when needed; null for
// ID 0.
ScriptingObjectPtr GetManagedWrapperForInstanceID(int32_t instanceID);
// The same on the main thread with threadSafe clear; with it set (any thread) the object is
// looked up under the instance-ID map lock and, when absent, loaded through the loading
// thread's path. Reading object references into script fields uses it.
ScriptingObjectPtr GetManagedWrapperForInstanceIDThreadSafe(int32_t instanceID, bool threadSafe);
} // namespace Scripting

// Null is dead; a wrapper with its native pointer is alive; otherwise alive when its
// instance ID resolves (loading when needed) to an object that is not a script behaviour.
bool ScriptingObjectIsAlive(ScriptingObjectPtr wrapper);
// Equality as scripts see it: dead objects (null included) are equal to each other, live
// ones when their instance IDs are.
bool CompareBaseObjects(ScriptingObjectPtr a, ScriptingObjectPtr b);
// The engine class ID of a managed class by the names along its base chain; -1 when none.
int32_t ScriptingClassToClassID(ScriptingClassPtr klass);

// Adds the internal calls of the managed Object class's comparisons.
void AddScriptingWrapperInternalCalls();
