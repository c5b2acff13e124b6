// VexelEngine.AudioSource: the source's settings, play, stop and pause, one-shots, the output
// and spectrum of its main channel, and the retired volume-range members, which only log. Every call converts
// `this` first (a destroyed source raises the null-reference exception); clip arguments may be null.

#include <cmath>
#include <cstdint>

#include "Runtime/Audio/Kit/Channel.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/AudioBindings/Internal/SignalReads.h"

namespace
{
// Most members need no code of their own: the accessor templates build their entries from
// kSourceOf and a member pointer. The free functions cover the rest, where a value must be
// checked, converted, wrapped or dropped before the native source sees it. Both kinds meet in one
// table of names and functions, which AddAudioSourceInternalCalls hands to the scripting runtime.
// Nothing is remembered between calls; all state lives in the native source. Clips are converted
// by the plain ScriptingObjectToNative instead of kSourceOf, which is what lets a null clip
// through.
constexpr auto kSourceOf = &ScriptingObjectToNativeOrRaise<AudioSource>;

// The old form of a delayed start counts samples at 44.1 kHz whatever the output rate.
constexpr double kLegacyDelayRate = 44100.0;

// A refused value leaves the source's pitch as it was: after setting 2 and then NaN, the script
// still reads 2. The instance ID ties the warning to the source concerned.
void SetPitchIfFinite(ScriptingObjectPtr self, float pitch)
{
    AudioSource& source = *kSourceOf(self);
    // True for both signs of infinity. NaN needs its own test, since it is not infinite and would
    // otherwise reach SetPitch.
    if (std::isinf(pitch))
        WarningStringObject("Attempt to set pitch to infinite value from script ignored!",
                            source.GetInstanceID());
    else if (std::isnan(pitch))
        WarningStringObject("Attempt to set pitch to NaN value from script ignored!", source.GetInstanceID());
    else
        source.SetPitch(pitch);
}

// The getter template would hand back the native pointer from GetClip; scripts need the managed
// object that stands for it.
ScriptingObjectPtr ClipWrapper(ScriptingObjectPtr self)
{
    return Scripting::GetManagedWrapper(kSourceOf(self)->GetClip());
}

// The source is converted first, so a destroyed source raises before the clip is looked at. A null
// clip becomes a null pointer, and setting that leaves the source with no clip.
void SetClipOrNone(ScriptingObjectPtr self, ScriptingObjectPtr clip)
{
    AudioSource& source = *kSourceOf(self);
    source.SetClip(ScriptingObjectToNative<AudioClip>(clip));
}

void PlayAfterLegacyDelay(ScriptingObjectPtr self, uint64_t delaySamples)
{
    AudioSource& source = *kSourceOf(self);
    // Only a real delay earns the warning, so a plain Play with 0 stays quiet. Playback is
    // requested in both cases.
    if (delaySamples != 0)
        WarningStringObject(
            "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
            source.GetInstanceID());
    // A negative request means seconds from now: 44,100 samples give -1.0 and 22,050 give -0.5. A
    // delay of 0 gives -0.0, which compares equal to 0.0. Dropping the minus sign would change
    // what the request means.
    source.Play(-(static_cast<double>(delaySamples) / kLegacyDelayRate));
}

// The script call carries no argument, so the flag for the native Stop is fixed here and running
// one-shots end together with the main clip.
void StopWithOneShots(ScriptingObjectPtr self)
{
    kSourceOf(self)->Stop(true);
}

void PlayOneShotUnlessNull(ScriptingObjectPtr self, ScriptingObjectPtr clip, float volumeScale)
{
    // Converted before the clip is tested, so a destroyed source raises even when the clip is
    // null. Folding this into the branch below would lose that.
    AudioSource& source = *kSourceOf(self);
    // The native call takes a reference, so a null clip has to be caught here; it is skipped
    // without a message.
    if (AudioClip* native = ScriptingObjectToNative<AudioClip>(clip))
        source.PlayOneShot(*native, volumeScale);
}

// A source without a channel passes a null signal, and the script then gets an array of zeros. The
// source is converted before the array is checked, so with a destroyed source and a null array it
// is the source that raises.
void ReadSourceOutput(ScriptingObjectPtr self, ScriptingArrayPtr samples, int channel)
{
    ReadOutputSamplesInto(kSourceOf(self)->GetChannel(), samples, channel);
}

// The window arrives as a plain integer. ReadSpectrumInto checks its range before casting it, and
// answers a value outside the range with zeros, as it does for a missing channel.
void ReadSourceSpectrum(ScriptingObjectPtr self, ScriptingArrayPtr samples, int channel, int window)
{
    ReadSpectrumInto(kSourceOf(self)->GetChannel(), samples, channel, window);
}

// The text is a template argument because a table entry is a bare function with the script's
// signature, which leaves no room to pass a message. Each text therefore makes its own function.
template <const char* Text> float RetiredGetter(ScriptingObjectPtr self)
{
    // The result is dropped on purpose: the call is here for the exception it raises on a
    // destroyed source, ahead of the log entry.
    kSourceOf(self);
    ErrorString(Text);
    return 0.0f;
}

// The value has no name because it is ignored; nothing on the source changes.
template <const char* Text> void RetiredSetter(ScriptingObjectPtr self, float)
{
    kSourceOf(self);
    ErrorString(Text);
}

// These are named arrays at namespace scope because a string literal cannot be a template argument
// itself. Getter and setter of one member share one text.
constexpr char kMinVolumeText[] =
    "minVolume is not supported anymore. Use min-, maxDistance and rolloffMode instead.";
constexpr char kMaxVolumeText[] =
    "maxVolume is not supported anymore. Use min-, maxDistance and rolloffMode instead.";
constexpr char kRolloffFactorText[] =
    "rolloffFactor is not supported anymore. Use min-, maxDistance and rolloffMode instead.";

// Holds the class name so that the rows below give only the member. It must stay above the table,
// whose initializer calls it: objects in one source file are initialized from top to bottom.
const ScriptingClassCalls kSource("VexelEngine.AudioSource");

// The name in a row is what joins it to its managed method, so a rename or a changed signature has
// to be made on both sides together.
const ScriptingInternalCall kAudioSourceCalls[] = {
    kSource.Call("get_volume", ScriptingGetter<kSourceOf, &AudioSource::GetVolume>),
    kSource.Call("set_volume", ScriptingSetter<kSourceOf, &AudioSource::SetVolume>),
    kSource.Call("get_pitch", ScriptingGetter<kSourceOf, &AudioSource::GetPitch>),
    kSource.Call("set_pitch", &SetPitchIfFinite),
    kSource.Call("get_time", ScriptingGetter<kSourceOf, &AudioSource::GetTime>),
    kSource.Call("set_time", ScriptingSetter<kSourceOf, &AudioSource::SetTime>),
    kSource.Call("get_timeSamples", ScriptingGetter<kSourceOf, &AudioSource::GetTimeSamples>),
    kSource.Call("set_timeSamples", ScriptingSetter<kSourceOf, &AudioSource::SetTimeSamples>),
    kSource.Call("get_clip", &ClipWrapper),
    kSource.Call("set_clip", &SetClipOrNone),
    kSource.Call("Play", &PlayAfterLegacyDelay),
    kSource.Call("PlayDelayed", ScriptingMemberCall<kSourceOf, &AudioSource::PlayDelayed>),
    kSource.Call("PlayScheduled", ScriptingMemberCall<kSourceOf, &AudioSource::PlayScheduled>),
    kSource.Call("SetScheduledStartTime",
                 ScriptingMemberCall<kSourceOf, &AudioSource::SetScheduledStartTime>),
    kSource.Call("SetScheduledEndTime", ScriptingMemberCall<kSourceOf, &AudioSource::SetScheduledEndTime>),
    kSource.Call("Stop", &StopWithOneShots),
    kSource.Call("INTERNAL_CALL_Pause", ScriptingMemberCall<kSourceOf, &AudioSource::Pause>),
    kSource.Call("get_isPlaying", ScriptingGetter<kSourceOf, &AudioSource::IsPlaying>),
    kSource.Call("PlayOneShot", &PlayOneShotUnlessNull),
    kSource.Call("get_loop", ScriptingGetter<kSourceOf, &AudioSource::GetLoop>),
    kSource.Call("set_loop", ScriptingSetter<kSourceOf, &AudioSource::SetLoop>),
    kSource.Call("get_ignoreListenerVolume",
                 ScriptingGetter<kSourceOf, &AudioSource::GetIgnoreListenerVolume>),
    kSource.Call("set_ignoreListenerVolume",
                 ScriptingSetter<kSourceOf, &AudioSource::SetIgnoreListenerVolume>),
    kSource.Call("get_playOnAwake", ScriptingGetter<kSourceOf, &AudioSource::GetPlayOnAwake>),
    kSource.Call("set_playOnAwake", ScriptingSetter<kSourceOf, &AudioSource::SetPlayOnAwake>),
    kSource.Call("get_ignoreListenerPause", ScriptingGetter<kSourceOf, &AudioSource::GetIgnoreListenerPause>),
    kSource.Call("set_ignoreListenerPause", ScriptingSetter<kSourceOf, &AudioSource::SetIgnoreListenerPause>),
    kSource.Call("get_velocityUpdateMode", ScriptingGetter<kSourceOf, &AudioSource::GetVelocityUpdateMode>),
    kSource.Call("set_velocityUpdateMode", ScriptingSetter<kSourceOf, &AudioSource::SetVelocityUpdateMode>),
    kSource.Call("get_panLevel", ScriptingGetter<kSourceOf, &AudioSource::GetPanLevel>),
    kSource.Call("set_panLevel", ScriptingSetter<kSourceOf, &AudioSource::SetPanLevel>),
    kSource.Call("get_bypassEffects", ScriptingGetter<kSourceOf, &AudioSource::GetBypassEffects>),
    kSource.Call("set_bypassEffects", ScriptingSetter<kSourceOf, &AudioSource::SetBypassEffects>),
    kSource.Call("get_bypassListenerEffects",
                 ScriptingGetter<kSourceOf, &AudioSource::GetBypassListenerEffects>),
    kSource.Call("set_bypassListenerEffects",
                 ScriptingSetter<kSourceOf, &AudioSource::SetBypassListenerEffects>),
    kSource.Call("get_bypassReverbZones", ScriptingGetter<kSourceOf, &AudioSource::GetBypassReverbZones>),
    kSource.Call("set_bypassReverbZones", ScriptingSetter<kSourceOf, &AudioSource::SetBypassReverbZones>),
    kSource.Call("get_dopplerLevel", ScriptingGetter<kSourceOf, &AudioSource::GetDopplerLevel>),
    kSource.Call("set_dopplerLevel", ScriptingSetter<kSourceOf, &AudioSource::SetDopplerLevel>),
    kSource.Call("get_spread", ScriptingGetter<kSourceOf, &AudioSource::GetSpread>),
    kSource.Call("set_spread", ScriptingSetter<kSourceOf, &AudioSource::SetSpread>),
    kSource.Call("get_priority", ScriptingGetter<kSourceOf, &AudioSource::GetPriority>),
    kSource.Call("set_priority", ScriptingSetter<kSourceOf, &AudioSource::SetPriority>),
    kSource.Call("get_mute", ScriptingGetter<kSourceOf, &AudioSource::GetMute>),
    kSource.Call("set_mute", ScriptingSetter<kSourceOf, &AudioSource::SetMute>),
    kSource.Call("get_minDistance", ScriptingGetter<kSourceOf, &AudioSource::GetMinDistance>),
    kSource.Call("set_minDistance", ScriptingSetter<kSourceOf, &AudioSource::SetMinDistance>),
    kSource.Call("get_maxDistance", ScriptingGetter<kSourceOf, &AudioSource::GetMaxDistance>),
    kSource.Call("set_maxDistance", ScriptingSetter<kSourceOf, &AudioSource::SetMaxDistance>),
    kSource.Call("get_pan", ScriptingGetter<kSourceOf, &AudioSource::GetPan>),
    kSource.Call("set_pan", ScriptingSetter<kSourceOf, &AudioSource::SetPan>),
    kSource.Call("get_rolloffMode", ScriptingGetter<kSourceOf, &AudioSource::GetRolloffMode>),
    kSource.Call("set_rolloffMode", ScriptingSetter<kSourceOf, &AudioSource::SetRolloffMode>),
    kSource.Call("GetOutputDataHelper", &ReadSourceOutput),
    kSource.Call("GetSpectrumDataHelper", &ReadSourceSpectrum),
    kSource.Call("get_minVolume", &RetiredGetter<kMinVolumeText>),
    kSource.Call("set_minVolume", &RetiredSetter<kMinVolumeText>),
    kSource.Call("get_maxVolume", &RetiredGetter<kMaxVolumeText>),
    kSource.Call("set_maxVolume", &RetiredSetter<kMaxVolumeText>),
    kSource.Call("get_rolloffFactor", &RetiredGetter<kRolloffFactorText>),
    kSource.Call("set_rolloffFactor", &RetiredSetter<kRolloffFactorText>),
};
} // namespace

// The table is local to this source file, and this function is the way for AddAudioScriptBindings
// to reach it.
void AddAudioSourceInternalCalls()
{
    // No count is passed, so a new member needs only a new row in the table.
    AddScriptingInternalCalls(kAudioSourceCalls);
}
