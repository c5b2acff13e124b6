#pragma once

// The bodies of the script API's calls that create a game object and add components to
// it: failures are logged as plain messages with the game object as context and give null.
// Main thread.

class GameObject;
class ScriptingObject;

// A new, active game object with a Transform, named "New Game Object" when name is null.
GameObject& CreateGameObjectWithTransform(const char* name);
// AddComponentByName; the new component's managed wrapper, or null.
ScriptingObject* AddComponentByNameForScript(GameObject& gameObject, const char* className);
// The component class of a managed type object: a script behaviour for classes derived from
// the behaviour base class (its script made when missing), else the engine class of that
// name. AddComponentWithRequirements; the new component's managed wrapper, or null.
ScriptingObject* AddComponentByTypeForScript(GameObject& gameObject, ScriptingObject* type);
