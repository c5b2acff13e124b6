#pragma once

// What scripts do to engine objects as a whole: create scriptable objects, find every
// object of a managed type, destroy and unload objects. Main thread.

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

class Object;

// Which objects FindAllObjectsOfType keeps.
enum FindObjectsMode : int32_t
{
    // Every object of the class except those hidden with hide-flags bit 2.
    kFindAssetsAndSceneObjects = 0,
    // Objects made at run time: game objects and components active in the hierarchy,
    // scriptable objects, and every other object.
    kFindSceneObjects = 1,
    kFindAllObjects = 2,
};

// The kept objects' wrappers in ascending instance-ID order, in an array of the type; null
// (logged) for a type that is not an engine object type.
ScriptingArrayPtr FindAllObjectsOfType(ScriptingSystemTypeObjectPtr type, FindObjectsMode mode);

// Destroys after the delay; with none, a behaviour is disabled at once, and a game object's
// behaviours and those of its direct children. Nothing happens for an ID without an object.
void DestroyObjectFromScripting(int32_t instanceID, float delay);
// Unloads a file-backed asset that is not a game object, component or asset bundle: its
// object goes and is loaded again on its next use. Anything else is refused with an error
// and stays; null is ignored.
void UnloadAssetFromScripting(Object* object);

// Scriptable objects: a new object bound to the script class, reset, awoken and enabled;
// its wrapper, or null (logged).
ScriptingObjectPtr CreateScriptableObjectByName(const char* className);
ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingSystemTypeObjectPtr type);
// Run by the managed scriptable-object constructor: an object the engine did not make
// (script "new") gets its native object, with a warning.
void CreateScriptableObjectForManagedObject(ScriptingObjectPtr managed);

// The internal calls of VexelEngine.Object and VexelEngine.ScriptableObject built here.
void AddScriptObjectInternalCalls();
