#pragma once

// The engine classes the audio bindings convert wrappers to, declared once for the family (a
// second declaration in another file of the target would be a redefinition).

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/WebCamTexture.h"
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
template <>
struct ScriptingNativeClassID<AudioLowPassFilter> : ScriptingNativeClassIDValue<ClassID::AudioLowPassFilter>
{
};
template <>
struct ScriptingNativeClassID<AudioHighPassFilter> : ScriptingNativeClassIDValue<ClassID::AudioHighPassFilter>
{
};
template <>
struct ScriptingNativeClassID<AudioEchoFilter> : ScriptingNativeClassIDValue<ClassID::AudioEchoFilter>
{
};
template <>
struct ScriptingNativeClassID<AudioDistortionFilter>
    : ScriptingNativeClassIDValue<ClassID::AudioDistortionFilter>
{
};
template <>
struct ScriptingNativeClassID<AudioChorusFilter> : ScriptingNativeClassIDValue<ClassID::AudioChorusFilter>
{
};
template <>
struct ScriptingNativeClassID<AudioReverbFilter> : ScriptingNativeClassIDValue<ClassID::AudioReverbFilter>
{
};
template <>
struct ScriptingNativeClassID<AudioReverbZone> : ScriptingNativeClassIDValue<ClassID::AudioReverbZone>
{
};
template <> struct ScriptingNativeClassID<WebCamTexture> : ScriptingNativeClassIDValue<ClassID::WebCamTexture>
{
};
