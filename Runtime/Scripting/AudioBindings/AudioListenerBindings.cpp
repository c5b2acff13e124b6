// VexelEngine.AudioListener: the master volume and pause, which are the audio manager's, the
// output and spectrum of the whole mix (the kit's master group), and the listener's velocity
// update mode, which converts `this` first.

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Kit/ChannelGroup.h"
#include "Runtime/Audio/Kit/System.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/AudioBindings/Internal/SignalReads.h"

namespace
{
// Used by the velocity mode rows alone; volume, pause and the mix reads take no `this`.
constexpr auto kListenerOf = &ScriptingObjectToNativeOrRaise<AudioListener>;

// Looks the group up on every call instead of keeping the pointer, as the audio system can be
// closed and reloaded between two calls. Gives null when there is no system or the kit refuses.
vexel::kit::ChannelGroup* MasterGroup()
{
    vexel::kit::System* system = GetAudioManager().GetSystem();
    vexel::kit::ChannelGroup* master = nullptr;
    // The null test must come first, since the second operand calls through the pointer.
    if (system == nullptr || system->getMasterChannelGroup(&master) != vexel::kit::kOk)
        return nullptr;
    return master;
}

// A null group is passed on as it is, so ReadOutputSamplesInto has to cope with a missing system;
// the same holds for the spectrum read.
void ReadMixOutput(ScriptingArrayPtr samples, int channel)
{
    ReadOutputSamplesInto(MasterGroup(), samples, channel);
}

void ReadMixSpectrum(ScriptingArrayPtr samples, int channel, int window)
{
    ReadSpectrumInto(MasterGroup(), samples, channel, window);
}

const ScriptingClassCalls kListener("VexelEngine.AudioListener");

// The first template argument decides whose member runs: GetAudioManager makes a row global,
// kListenerOf makes it belong to one listener.
const ScriptingInternalCall kAudioListenerCalls[] = {
    kListener.Call("get_volume", ScriptingGetter<&GetAudioManager, &AudioManager::GetVolume>),
    kListener.Call("set_volume", ScriptingSetter<&GetAudioManager, &AudioManager::SetVolume>),
    kListener.Call("get_pause", ScriptingGetter<&GetAudioManager, &AudioManager::GetPause>),
    kListener.Call("set_pause", ScriptingSetter<&GetAudioManager, &AudioManager::SetPause>),
    kListener.Call("GetOutputDataHelper", &ReadMixOutput),
    kListener.Call("GetSpectrumDataHelper", &ReadMixSpectrum),
    kListener.Call("get_velocityUpdateMode",
                   ScriptingGetter<kListenerOf, &AudioListener::GetVelocityUpdateMode>),
    kListener.Call("set_velocityUpdateMode",
                   ScriptingSetter<kListenerOf, &AudioListener::SetVelocityUpdateMode>),
};
} // namespace

void AddAudioListenerInternalCalls()
{
    AddScriptingInternalCalls(kAudioListenerCalls);
}
