#pragma once

// What the engine-object bindings share: the wrapper conversions of their classes, the
// component's game object or the raise when it has none, and tag names from scripts.
// Every raise here ends the internal call at once (ScriptingExceptions.h), so none of them
// is made while a C++ object that owns memory is alive.

#include <cstdint>

#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingTypes.h"

inline constexpr auto kGameObjectOf = &ScriptingObjectToNativeOrRaise<GameObject>;
inline constexpr auto kComponentOf = &ScriptingObjectToNativeOrRaise<Component>;
inline constexpr auto kTransformOf = &ScriptingObjectToNativeOrRaise<Transform>;

// The component's game object; raises NullReferenceException for a dead wrapper and the
// VexelException "The component is not attached to any game object!" without one.
GameObject& AttachedGameObjectOrRaise(ScriptingObjectPtr component);

// The tag number of the script's tag name; an undefined name raises the VexelException
// "Tag: %s is not defined!".
int32_t TagOfNameOrRaise(ScriptingStringPtr name);
// The game object's tag name; a tag without one raises "GameObject has undefined tag!".
ScriptingStringPtr TagNameOrRaise(const GameObject& gameObject);

// The members of VexelEngine.Component and VexelEngine.GameObject that work on a game
// object alike, each taking the game object the managed member names.
ScriptingObjectPtr ComponentWrapperOfClass(const GameObject& gameObject, int32_t classID, bool exact);
enum class MessageReach
{
    kSelf,
    kUpwards,
    kBroadcast,
};
// The options of the managed call are accepted and not used: a message without a receiver
// is not reported.
void SendMessageFromScript(GameObject& gameObject, MessageReach reach, ScriptingStringPtr name,
                           ScriptingObjectPtr value);

// The component properties of the class-ID table (transform, camera, ...): on a component's
// game object, or on a game object.
template <int32_t ID, bool Exact> ScriptingObjectPtr ComponentOfComponent(ScriptingObjectPtr self)
{
    return ComponentWrapperOfClass(AttachedGameObjectOrRaise(self), ID, Exact);
}
template <int32_t ID, bool Exact> ScriptingObjectPtr ComponentOfGameObject(ScriptingObjectPtr self)
{
    return ComponentWrapperOfClass(*kGameObjectOf(self), ID, Exact);
}
