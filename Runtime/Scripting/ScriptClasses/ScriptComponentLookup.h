#pragma once

// Scripts ask a game object for its components by managed type: one, all of them, those of
// its children or those of its parents, or by type name. A managed type stands either for
// an engine class (its class ID: the engine classes Transform, Camera and Animation match
// exactly, every other class with its derived classes) or for a script class, which only
// script behaviours carry (the class, its subclasses and the interfaces it implements
// match). The results are managed wrappers. Main thread.

#include "Runtime/Mono/ScriptingTypes.h"

class GameObject;

// The first matching component of the game object itself, or null; a null type raises
// ArgumentException "Type cannot be null." into the calling script.
ScriptingObjectPtr GetComponentOfScriptingType(GameObject& gameObject, ScriptingSystemTypeObjectPtr type);
ScriptingObjectPtr GetComponentOfScriptingClass(GameObject& gameObject, ScriptingClassPtr klass);

struct ComponentSearch
{
    // The result's element class is the searched class instead of Component.
    bool typedArray = false;
    // The game object and its descendants (or, with parents, its ancestors).
    bool recursive = false;
    // Game objects that are not active in the hierarchy count too.
    bool includeInactive = true;
    bool parents = false;
};

// Every match in walk order (depth first over children, or upwards over parents); an empty
// array, never null, when nothing matches or the type is null.
ScriptingArrayPtr GetComponentsOfScriptingType(GameObject& gameObject, ScriptingSystemTypeObjectPtr type,
                                               const ComponentSearch& search);

// By name: an engine component class, else a script class by its name (a runtime script, or
// the full script name of one of the game object's script components); null when none
// matches.
ScriptingObjectPtr GetScriptComponentByName(GameObject& gameObject, const char* name);

// The internal calls of VexelEngine.Component and VexelEngine.GameObject that look
// components up.
void AddComponentLookupInternalCalls();
