#pragma once

// Adding components to game objects, with the components they require and every rule that
// can refuse them (the dependency table of ComponentDependencyTable.h, and for script
// behaviours the attribute queries of ScriptComponents.h), and creating game objects from
// code. A refusal sets the error text (when the caller passed one) and changes nothing;
// the callers of these functions log it. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"

class Component;
class GameObject;
class Object;
class ScriptingClass;

// One component to add: a class ID, and for class 114 (`MonoBehaviour`) its script class
// (null for every other class).
struct ComponentRequest
{
    int32_t classID = 0;
    ScriptingClass* scriptClass = nullptr;
};
using ComponentRequestList = dynamic_array<ComponentRequest>;

// Collects the requests with CollectComponentsToAdd and adds them in order; a failed
// requirement is logged as an error and the rest still go on. Returns the component of the
// last request (the one asked for), or null.
Component* AddComponentWithRequirements(GameObject& gameObject, int32_t classID, ScriptingClass* scriptClass,
                                        core::string* error);
// Every check, recursively for the requirements: appends to output the requests in the
// order they are to be added (requirements first, deepest first, the asked-for one last);
// visited holds every request accepted so far in this call.
bool CollectComponentsToAdd(GameObject& gameObject, int32_t classID, ScriptingClass* scriptClass,
                            ComponentRequestList& output, ComponentRequestList& visited, core::string* error);
// No rules: with a script class, the script registered for it (if any) is bound.
Component* AddComponent(GameObject& gameObject, int32_t classID, ScriptingClass* scriptClass = nullptr,
                        core::string* error = nullptr);
// No rules: produced by the class registry, reset, attached (GameObject::AddComponentInternal),
// bound to its script (class 114), reset again and post-loaded as created at run time.
// Null, with the reason in error, for a class that cannot be produced, and when the
// component was destroyed by a callback on the way.
Component* AddComponentUnchecked(GameObject& gameObject, int32_t classID,
                                 ScriptingClass* scriptClass = nullptr, Object* script = nullptr,
                                 core::string* error = nullptr);
// An engine class name ("VexelEngine." in front is ignored) or a script's class name.
Component* AddComponentByName(GameObject& gameObject, const char* name, core::string* error);
// AddComponentByName for each name up to the terminating null; failures are logged.
void AddComponentsByNames(GameObject& gameObject, const char* firstName, ...) __attribute__((sentinel));

// True when the class is not abstract; else the error names its concrete subclasses.
bool CheckRequiredClassNotAbstract(GameObject& gameObject, int32_t classID, core::string* error);
// False when the game object has a component derived from the class and the class does
// not allow several, or when a component conflicts with the class.
bool CanAddAnotherComponent(GameObject& gameObject, int32_t classID);
// Sets found to the script class's disallow-multiple base (null when none: true); false
// when a script behaviour of the game object is of that class.
bool CheckDisallowMultipleInclusion(GameObject& gameObject, ScriptingClass* scriptClass,
                                    ScriptingClass*& found);

// A new game object: label BaseObject, a run-time instance ID, reset, named, post-loaded
// as created at run time, activated, then the components added by name.
GameObject& CreateGameObject(const char* name, const char* firstComponentName, ...) __attribute__((sentinel));
// The same with the hide flags set first; activated only when activate is 1.
GameObject& CreateGameObjectWithHideFlags(const char* name, int32_t activate, uint32_t hideFlags,
                                          const char* firstComponentName, ...) __attribute__((sentinel));
// Reset, ResetWithScripts, then post-loaded with mode 0.
void InitializeCreatedObject(Object& object);
