#pragma once

// Removing and destroying components and whole game-object hierarchies at once, with the
// guards that refuse destruction at unsafe moments: during physics and animation callbacks
// (GetDisallowDestroyImmediate), twice, and while a game object is being activated or
// deactivated. Refusals are logged with fixed texts and change nothing. Main thread, except
// for the instance-ID map's lock, taken once per destroyed hierarchy.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class Component;
class GameObject;
class Object;

// The immediate destroy of any object (null does nothing): a game object with its whole
// hierarchy, a component after the dependency check (unless skipped), anything else
// through DeleteObject.
void DestroyObjectChecked(Object* object, bool skipDependencyCheck = false);
// Whether the component may leave its game object: never the Transform, and not while
// another component depends on it, unless a second component of its kind is present (or,
// for script requirements, the replacement class fills the need; -1 for none).
bool CanRemoveComponent(Component& component, int32_t replacementClassID, core::string* error);
// Deactivates, tells every game object and component of the hierarchy, and destroys them
// leaves first. A descendant that is being activated survives with its subtree, detached.
void DestroyGameObjectHierarchy(GameObject& gameObject);
// Destroys, as one batch under one lock, the objects of these IDs that are in memory
// (nothing is loaded). Each ID counts once.
void DestroyObjectsByInstanceIDs(const int32_t* instanceIDs, int32_t count);
