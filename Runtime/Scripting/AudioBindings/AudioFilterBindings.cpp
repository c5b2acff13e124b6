// The six built-in filters: VexelEngine.AudioLowPassFilter, AudioHighPassFilter,
// AudioEchoFilter, AudioDistortionFilter, AudioChorusFilter and AudioReverbFilter. Every setter
// stores the script's value as given (the load-time clamps are not applied) and pushes all of
// the filter's parameters to its unit at once. The echo delay is whole milliseconds natively;
// the chorus feedback is kept for old scripts only: it reads 0 and sends nothing.

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/AudioBindings/Internal/EchoDelay.h"
#include "Runtime/Scripting/AudioBindings/Internal/FieldOf.h"

namespace
{
// The field is a template argument, so each field gets its own plain function with the signature a
// table row needs, and FieldOf takes the value's type from the field itself. For example,
// set_wetMix2 called with 0.5 runs the copy made for m_WetMix2, which writes 0.5 there and then
// pushes the whole chorus filter.
template <auto Field>
void StoreAndPush(ScriptingObjectPtr self, typename FieldOf<decltype(Field)>::Type value)
{
    // The conversion comes first: if it raises for `this`, nothing has been stored or pushed yet.
    auto* filter = kFieldOwnerOf<Field>(self);
    filter->*Field = value;
    // Has to follow the store, because the push sends what the fields hold; the other way round
    // the unit would stay one change behind the script.
    filter->Push();
}

// The echo delay can't use kFieldGetter like its neighbours: the script's property is a float
// while the field holds whole milliseconds, so the value is converted on the way out, a stored 500
// being returned as 500.0.
float EchoDelay(ScriptingObjectPtr self)
{
    return float(ScriptingObjectToNativeOrRaise<AudioEchoFilter>(self)->m_Delay);
}

// Counterpart of EchoDelay, and the reason set_delay isn't a StoreAndPush row: the float goes
// through EchoDelayFromScript before it is stored. A fraction doesn't survive the round trip, so a
// script that sets 250.5 reads back a whole number.
void SetEchoDelay(ScriptingObjectPtr self, float delay)
{
    auto* echo = ScriptingObjectToNativeOrRaise<AudioEchoFilter>(self);
    echo->m_Delay = EchoDelayFromScript(delay);
    // This setter bypasses StoreAndPush, so it has to push for itself; without this the new delay
    // would sit in the field until another setter of the same filter pushed.
    echo->Push();
}

// Asks the filter's GetFeedback instead of reading a field, but still converts `this`, so the
// getter raises for the same objects as the other chorus getters.
float ChorusFeedback(ScriptingObjectPtr self)
{
    return ScriptingObjectToNativeOrRaise<AudioChorusFilter>(self)->GetFeedback();
}

// The value parameter is unnamed because it is dropped: no field changes and there is no push. It
// stays in the signature because the script still passes a float.
void IgnoreChorusFeedback(ScriptingObjectPtr self, float)
{
    // Called only for its check, with the result discarded. Without it, setting the feedback
    // through an object that can't be converted would pass silently, while the other chorus
    // setters raise.
    ScriptingObjectToNativeOrRaise<AudioChorusFilter>(self);
}

// Each of these objects supplies the class name for its rows in the table below. They stand above
// the table because objects in one source file are initialised in the order they are defined, and
// the rows are built by calling them.
const ScriptingClassCalls kLowPass("VexelEngine.AudioLowPassFilter");
const ScriptingClassCalls kHighPass("VexelEngine.AudioHighPassFilter");
const ScriptingClassCalls kEcho("VexelEngine.AudioEchoFilter");
const ScriptingClassCalls kDistortion("VexelEngine.AudioDistortionFilter");
const ScriptingClassCalls kChorus("VexelEngine.AudioChorusFilter");
const ScriptingClassCalls kReverb("VexelEngine.AudioReverbFilter");

using Reverb = AudioReverbFilter;
// A constexpr pointer, since ScriptingGetter and ScriptingSetter take the conversion as a template
// argument. Only the two preset rows need it; the other reverb rows name a field.
constexpr auto kReverbOf = &ScriptingObjectToNativeOrRaise<AudioReverbFilter>;

// The runtime binds these rows by name, so the strings must match the managed declarations letter
// for letter: get_lowpassResonaceQ and get_lFReference keep their spelling even though the fields
// are spelled differently. A getter and its setter must name the same field, which the compiler
// can't check. The reverb preset goes through member functions instead of StoreAndPush, so what
// else a preset change does is decided in AudioReverbFilter.
const ScriptingInternalCall kAudioFilterCalls[] = {
    kLowPass.Call("get_cutoffFrequency", kFieldGetter<&AudioLowPassFilter::m_CutoffFrequency>),
    kLowPass.Call("set_cutoffFrequency", &StoreAndPush<&AudioLowPassFilter::m_CutoffFrequency>),
    kLowPass.Call("get_lowpassResonaceQ", kFieldGetter<&AudioLowPassFilter::m_LowpassResonanceQ>),
    kLowPass.Call("set_lowpassResonaceQ", &StoreAndPush<&AudioLowPassFilter::m_LowpassResonanceQ>),

    kHighPass.Call("get_cutoffFrequency", kFieldGetter<&AudioHighPassFilter::m_CutoffFrequency>),
    kHighPass.Call("set_cutoffFrequency", &StoreAndPush<&AudioHighPassFilter::m_CutoffFrequency>),
    kHighPass.Call("get_highpassResonaceQ", kFieldGetter<&AudioHighPassFilter::m_HighpassResonanceQ>),
    kHighPass.Call("set_highpassResonaceQ", &StoreAndPush<&AudioHighPassFilter::m_HighpassResonanceQ>),

    kEcho.Call("get_delay", &EchoDelay),
    kEcho.Call("set_delay", &SetEchoDelay),
    kEcho.Call("get_decayRatio", kFieldGetter<&AudioEchoFilter::m_DecayRatio>),
    kEcho.Call("set_decayRatio", &StoreAndPush<&AudioEchoFilter::m_DecayRatio>),
    kEcho.Call("get_dryMix", kFieldGetter<&AudioEchoFilter::m_DryMix>),
    kEcho.Call("set_dryMix", &StoreAndPush<&AudioEchoFilter::m_DryMix>),
    kEcho.Call("get_wetMix", kFieldGetter<&AudioEchoFilter::m_WetMix>),
    kEcho.Call("set_wetMix", &StoreAndPush<&AudioEchoFilter::m_WetMix>),

    kDistortion.Call("get_distortionLevel", kFieldGetter<&AudioDistortionFilter::m_DistortionLevel>),
    kDistortion.Call("set_distortionLevel", &StoreAndPush<&AudioDistortionFilter::m_DistortionLevel>),

    kChorus.Call("get_dryMix", kFieldGetter<&AudioChorusFilter::m_DryMix>),
    kChorus.Call("set_dryMix", &StoreAndPush<&AudioChorusFilter::m_DryMix>),
    kChorus.Call("get_wetMix1", kFieldGetter<&AudioChorusFilter::m_WetMix1>),
    kChorus.Call("set_wetMix1", &StoreAndPush<&AudioChorusFilter::m_WetMix1>),
    kChorus.Call("get_wetMix2", kFieldGetter<&AudioChorusFilter::m_WetMix2>),
    kChorus.Call("set_wetMix2", &StoreAndPush<&AudioChorusFilter::m_WetMix2>),
    kChorus.Call("get_wetMix3", kFieldGetter<&AudioChorusFilter::m_WetMix3>),
    kChorus.Call("set_wetMix3", &StoreAndPush<&AudioChorusFilter::m_WetMix3>),
    kChorus.Call("get_delay", kFieldGetter<&AudioChorusFilter::m_Delay>),
    kChorus.Call("set_delay", &StoreAndPush<&AudioChorusFilter::m_Delay>),
    kChorus.Call("get_rate", kFieldGetter<&AudioChorusFilter::m_Rate>),
    kChorus.Call("set_rate", &StoreAndPush<&AudioChorusFilter::m_Rate>),
    kChorus.Call("get_depth", kFieldGetter<&AudioChorusFilter::m_Depth>),
    kChorus.Call("set_depth", &StoreAndPush<&AudioChorusFilter::m_Depth>),
    kChorus.Call("get_feedback", &ChorusFeedback),
    kChorus.Call("set_feedback", &IgnoreChorusFeedback),

    kReverb.Call("get_reverbPreset", ScriptingGetter<kReverbOf, &Reverb::GetReverbPreset>),
    kReverb.Call("set_reverbPreset", ScriptingSetter<kReverbOf, &Reverb::SetReverbPreset>),
    kReverb.Call("get_dryLevel", kFieldGetter<&Reverb::m_DryLevel>),
    kReverb.Call("set_dryLevel", &StoreAndPush<&Reverb::m_DryLevel>),
    kReverb.Call("get_room", kFieldGetter<&Reverb::m_Room>),
    kReverb.Call("set_room", &StoreAndPush<&Reverb::m_Room>),
    kReverb.Call("get_roomHF", kFieldGetter<&Reverb::m_RoomHF>),
    kReverb.Call("set_roomHF", &StoreAndPush<&Reverb::m_RoomHF>),
    kReverb.Call("get_roomRolloff", kFieldGetter<&Reverb::m_RoomRolloff>),
    kReverb.Call("set_roomRolloff", &StoreAndPush<&Reverb::m_RoomRolloff>),
    kReverb.Call("get_decayTime", kFieldGetter<&Reverb::m_DecayTime>),
    kReverb.Call("set_decayTime", &StoreAndPush<&Reverb::m_DecayTime>),
    kReverb.Call("get_decayHFRatio", kFieldGetter<&Reverb::m_DecayHFRatio>),
    kReverb.Call("set_decayHFRatio", &StoreAndPush<&Reverb::m_DecayHFRatio>),
    kReverb.Call("get_reflectionsLevel", kFieldGetter<&Reverb::m_ReflectionsLevel>),
    kReverb.Call("set_reflectionsLevel", &StoreAndPush<&Reverb::m_ReflectionsLevel>),
    kReverb.Call("get_reflectionsDelay", kFieldGetter<&Reverb::m_ReflectionsDelay>),
    kReverb.Call("set_reflectionsDelay", &StoreAndPush<&Reverb::m_ReflectionsDelay>),
    kReverb.Call("get_reverbLevel", kFieldGetter<&Reverb::m_ReverbLevel>),
    kReverb.Call("set_reverbLevel", &StoreAndPush<&Reverb::m_ReverbLevel>),
    kReverb.Call("get_reverbDelay", kFieldGetter<&Reverb::m_ReverbDelay>),
    kReverb.Call("set_reverbDelay", &StoreAndPush<&Reverb::m_ReverbDelay>),
    kReverb.Call("get_diffusion", kFieldGetter<&Reverb::m_Diffusion>),
    kReverb.Call("set_diffusion", &StoreAndPush<&Reverb::m_Diffusion>),
    kReverb.Call("get_density", kFieldGetter<&Reverb::m_Density>),
    kReverb.Call("set_density", &StoreAndPush<&Reverb::m_Density>),
    kReverb.Call("get_hfReference", kFieldGetter<&Reverb::m_HFReference>),
    kReverb.Call("set_hfReference", &StoreAndPush<&Reverb::m_HFReference>),
    kReverb.Call("get_roomLF", kFieldGetter<&Reverb::m_RoomLF>),
    kReverb.Call("set_roomLF", &StoreAndPush<&Reverb::m_RoomLF>),
    kReverb.Call("get_lFReference", kFieldGetter<&Reverb::m_LFReference>),
    kReverb.Call("set_lFReference", &StoreAndPush<&Reverb::m_LFReference>),
};
} // namespace

// The table has internal linkage, so this function is how AddAudioScriptBindings reaches it. A new
// row in the table needs no change here.
void AddAudioFilterInternalCalls()
{
    AddScriptingInternalCalls(kAudioFilterCalls);
}
