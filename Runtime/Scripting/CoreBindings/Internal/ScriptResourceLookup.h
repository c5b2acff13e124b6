#pragma once

// What the resource and asset-bundle bindings share: the managed type argument's class (a
// null type raises ArgumentException "Type cannot be null." before any work), the wrapper
// of an object when it is of the class or else of a game object's component of it, an
// array of wrappers, and the request fields that name what a request loads.

#include <span>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"

class Object;

ScriptingClassPtr ScriptingClassOfTypeOrRaise(ScriptingSystemTypeObjectPtr type);
// The object's wrapper when its class is the class or derives from it; for a game object
// its first component of the class; else null.
ScriptingObjectPtr WrapperOfClassOrComponent(Object& object, ScriptingClassPtr klass);
ScriptingArrayPtr NewWrapperArray(ScriptingClassPtr elementClass,
                                  std::span<const ScriptingObjectPtr> wrappers);
// Stores a reference into the named field of a request made by NewScriptAsyncOperation.
void SetRequestField(ScriptingObjectPtr request, const char* fieldName, ScriptingObjectPtr value);
// Asynchronous loads preload only what is stored under exactly the name; names are stored
// in lower case, so another letter case finds nothing.
bool IsStoredNameForm(core::string_view name);
