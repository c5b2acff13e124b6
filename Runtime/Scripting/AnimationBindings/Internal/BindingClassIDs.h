#pragma once

// The engine classes the animation bindings convert wrappers to, with their class IDs.

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Mono/ScriptingBindings.h"

template <> struct ScriptingNativeClassID<Animation> : ScriptingNativeClassIDValue<ClassID::Animation>
{
};
template <> struct ScriptingNativeClassID<AnimationClip> : ScriptingNativeClassIDValue<ClassID::AnimationClip>
{
};
template <> struct ScriptingNativeClassID<Transform> : ScriptingNativeClassIDValue<ClassID::Transform>
{
};
template <> struct ScriptingNativeClassID<GameObject> : ScriptingNativeClassIDValue<ClassID::GameObject>
{
};
