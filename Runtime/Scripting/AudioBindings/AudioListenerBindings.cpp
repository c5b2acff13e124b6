// VexelEngine.AudioListener: the master volume and pause, which are the audio manager's, and
// the listener's velocity update mode, which converts `this` first.

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kListenerOf = &ScriptingObjectToNativeOrRaise<AudioListener>;

const ScriptingClassCalls kListener("VexelEngine.AudioListener");

const ScriptingInternalCall kAudioListenerCalls[] = {
    kListener.Call("get_volume", ScriptingGetter<&GetAudioManager, &AudioManager::GetVolume>),
    kListener.Call("set_volume", ScriptingSetter<&GetAudioManager, &AudioManager::SetVolume>),
    kListener.Call("get_pause", ScriptingGetter<&GetAudioManager, &AudioManager::GetPause>),
    kListener.Call("set_pause", ScriptingSetter<&GetAudioManager, &AudioManager::SetPause>),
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
