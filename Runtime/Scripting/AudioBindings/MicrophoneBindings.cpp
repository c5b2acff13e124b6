// VexelEngine.Microphone: recording from the audio manager's record devices, which scripts name
// by text (null or an unknown name is the first device). Start answers the new "Microphone"
// clip's wrapper, or null when recording did not start.

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingTables.h"

namespace
{
// Forwards each script call to the audio manager and keeps nothing itself. Calls that take a
// device resolve its name to an index through DeviceNamed every time, so no index outlives the
// call it was looked up for. The manager owns the recording; scripts see names, numbers and the
// clip's wrapper.
int DeviceNamed(ScriptingStringPtr name)
{
    return GetAudioManager().GetRecordDeviceIndex(ScriptingStringToStd(name));
}

// The loop flag is a Mono boolean, an integer type, so it is compared with 0 to get a C++ bool.
// The length goes on unchecked: refusing 0 seconds is left to the manager.
ScriptingObjectPtr StartRecording(ScriptingStringPtr device, MonoBoolean loop, int lengthSec, int frequency)
{
    AudioManager& manager = GetAudioManager();
    AudioClip* clip = manager.StartRecording(DeviceNamed(device), loop != 0, lengthSec, frequency);
    return Scripting::GetManagedWrapper(clip);
}

ScriptingArrayPtr DeviceNames()
{
    return NewScriptingStringArray(GetAudioManager().GetRecordDevices());
}

// Both pointers are the script's out parameters, and the manager writes through them directly.
void DeviceCaps(ScriptingStringPtr device, int* minFrequency, int* maxFrequency)
{
    GetAudioManager().GetRecordDeviceCaps(DeviceNamed(device), minFrequency, maxFrequency);
}

const ScriptingClassCalls kMicrophone("VexelEngine.Microphone");

// Lambdas without captures turn into plain functions, which is what a row needs. IsRecording
// spells out its return type so that scripts get a MonoBoolean of 0 or 1, and GetPosition casts to
// return a signed int.
const ScriptingInternalCall kMicrophoneCalls[] = {
    kMicrophone.Call("Start", &StartRecording),
    kMicrophone.Call("End",
                     [](ScriptingStringPtr device) { GetAudioManager().EndRecording(DeviceNamed(device)); }),
    kMicrophone.Call("get_devices", &DeviceNames),
    kMicrophone.Call("IsRecording",
                     [](ScriptingStringPtr device) -> MonoBoolean
                     { return GetAudioManager().IsRecording(DeviceNamed(device)) ? 1 : 0; }),
    kMicrophone.Call("GetPosition", [](ScriptingStringPtr device)
                     { return int(GetAudioManager().GetRecordPosition(DeviceNamed(device))); }),
    kMicrophone.Call("GetDeviceCaps", &DeviceCaps),
};
} // namespace

void AddMicrophoneInternalCalls()
{
    AddScriptingInternalCalls(kMicrophoneCalls);
}
