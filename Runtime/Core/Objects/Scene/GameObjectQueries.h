#pragma once

// Searches over game objects and a few small services for the script API and the engine
// modules: components of a class in a subtree or among the ancestors, a component of a
// class or script, game objects by tag (walking only the list of tagged active game
// objects), the main camera, one message to every active game object, tag numbers by name
// and the text description of an object. None of them changes the scene. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"

class Behaviour;
class Component;
class GameObject;
class Object;
struct MessageData;
struct MessageIdentifier;

// Class 114 with a script: the first script behaviour, in list order, whose managed
// instance is of the script's class or derived from it. Other classes:
// GameObject::QueryComponentDerivedFrom.
Component* FindComponentOfClassOrScript(GameObject& gameObject, int32_t classID, Object* script);
// Appends the components derived from the class of the game object and of its descendants
// (depth first, in list and child order); without includeInactive only those of game
// objects that are active in the hierarchy.
void GetComponentsInChildrenOfClass(GameObject& gameObject, bool includeInactive, int32_t classID,
                                    dynamic_array<Component*>& result);
void GetComponentsInChildrenIncludingInactive(GameObject& gameObject, int32_t classID,
                                              dynamic_array<Component*>& result);
// The first hit walking up from the game object itself: exact class, or derived class.
Component* FindComponentInParentsExact(GameObject& gameObject, int32_t classID);
Component* FindComponentInParents(GameObject& gameObject, int32_t classID);

// Active game objects with this tag, in activation order. Tag 0 (untagged) finds nothing.
GameObject* FindGameObjectWithTag(uint16_t tag);
void FindGameObjectsWithTag(uint16_t tag, dynamic_array<GameObject*>& result);
// The enabled camera of the first active game object tagged "MainCamera" (5) that has one.
Behaviour* FindMainCamera();

// Sends the message to every game object active in the hierarchy, in ascending
// instance-ID order; one that an earlier receiver destroyed or deactivated is skipped.
void SendMessageToEveryActiveGameObject(const MessageIdentifier& message, MessageData& data);

// What the tag queries ask of the tag tables, which sit above the scene graph. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the named objects (Runtime/Core/Objects/
// Named/, InstallNamedClasses). An empty entry: every name is undefined.
struct TagNameHooks
{
    // The tag number of a tag name, or -1 when the name is not defined.
    int32_t (*tagNameToTag)(const char* name) = nullptr;
};
// The tag number of the name (the UTF-8 text of a script's string); an undefined name
// raises "Tag: %s is not defined!" into the running script and gives -1.
int32_t StringToTagOrRaise(const char* name);

// "null", or "<name> (<type>)" with "VexelEngine." and the class name as the type, or for
// a script behaviour its script class's namespace-qualified name.
core::string GetObjectDescription(Object* object);
// Logs that the platform has no console file.
void OpenConsoleFile();
