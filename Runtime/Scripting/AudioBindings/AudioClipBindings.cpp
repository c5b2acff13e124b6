// VexelEngine.AudioClip: the clip's format and length, and reading and writing its samples
// from float arrays (channels interleaved). Every call converts `this` first.

#include <cstddef>

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kClipOf = &ScriptingObjectToNativeOrRaise<AudioClip>;

// Whole sample frames an array of `length` floats holds; 0 for a clip without channels.
int FramesIn(size_t length, int channels)
{
    return channels > 0 ? static_cast<int>(length / static_cast<size_t>(channels)) : 0;
}

// The offset is the clip's to check: a short array reads nothing.
void ReadSamplesInto(ScriptingObjectPtr self, ScriptingArrayPtr data, int offsetSamples)
{
    const AudioClip& clip = *kClipOf(self);
    const int frames = FramesIn(GetScriptingArrayLength(data), clip.GetChannelCount());
    if (frames > 0)
        clip.GetData(ScriptingArrayElementAddress<float>(data, 0), frames, offsetSamples);
}

void WriteSamplesFrom(ScriptingObjectPtr self, ScriptingArrayPtr data, int offsetSamples)
{
    AudioClip& clip = *kClipOf(self);
    if (offsetSamples < 0 || static_cast<unsigned int>(offsetSamples) >= clip.GetSampleCount())
        RaiseArgumentException("AudioClip.SetData failed; invalid offsetSamples");
    const size_t length = GetScriptingArrayLength(data);
    if (length == 0)
        RaiseArgumentException("AudioClip.SetData failed; invalid data");
    const int frames = FramesIn(length, clip.GetChannelCount());
    if (frames > 0)
        clip.SetData(ScriptingArrayElementAddress<float>(data, 0), frames, offsetSamples);
}

const ScriptingClassCalls kClip("VexelEngine.AudioClip");

const ScriptingInternalCall kAudioClipCalls[] = {
    kClip.Call("get_length", ScriptingGetter<kClipOf, &AudioClip::GetLength>),
    kClip.Call("get_samples", ScriptingGetter<kClipOf, &AudioClip::GetSampleCount>),
    kClip.Call("get_channels", ScriptingGetter<kClipOf, &AudioClip::GetChannelCount>),
    kClip.Call("get_frequency", ScriptingGetter<kClipOf, &AudioClip::GetFrequency>),
    kClip.Call("get_isReadyToPlay", ScriptingMemberCall<kClipOf, &AudioClip::ReadyToPlay>),
    kClip.Call("GetData", &ReadSamplesInto),
    kClip.Call("SetData", &WriteSamplesFrom),
};
} // namespace

void AddAudioClipInternalCalls()
{
    AddScriptingInternalCalls(kAudioClipCalls);
}
