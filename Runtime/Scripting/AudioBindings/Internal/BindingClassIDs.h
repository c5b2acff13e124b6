#pragma once

// The engine classes the audio bindings convert wrappers to, declared once for the family (a
// second declaration in another file of the target would be a redefinition).

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Mono/ScriptingBindings.h"

template <> struct ScriptingNativeClassID<AudioClip> : ScriptingNativeClassIDValue<ClassID::AudioClip>
{
};
template <> struct ScriptingNativeClassID<AudioSource> : ScriptingNativeClassIDValue<ClassID::AudioSource>
{
};
template <> struct ScriptingNativeClassID<AudioListener> : ScriptingNativeClassIDValue<ClassID::AudioListener>
{
};
