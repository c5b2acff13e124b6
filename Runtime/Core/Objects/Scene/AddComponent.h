#pragma once

// Adding a component of a class to a game object without the requirement and conflict
// rules: the component is produced by the class registry, reset, attached with
// GameObject::AddComponentInternal, reset again and post-loaded as created at run time.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class Component;
class GameObject;

// Null, with the reason in error (when given), for a class that cannot be produced.
Component* AddComponentUnchecked(GameObject& gameObject, int32_t classID, core::string* error = nullptr);
