// VexelEngine.AudioSettings: the output's speaker mode, sample rate, DSP clock and DSP buffer,
// all the audio manager's. Changing the rate or the buffer reloads the audio system.

#include <algorithm>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Kit/KitResult.h"
#include "Runtime/Audio/Kit/System.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingTables.h"

namespace
{
// Bounds for the requested buffer length in samples, both inclusive; the buffer count has no such
// limits here.
constexpr int kShortestDSPBuffer = 64;
constexpr int kLongestDSPBuffer = 4096;

// Reports the mode set in the system's control panel, which can differ from the requested mode
// that get_speakerMode returns.
int DriverSpeakerMode()
{
    return GetAudioManager().GetControlPanelSpeakerMode();
}

int RequestedSpeakerMode()
{
    return GetAudioManager().m_DefaultSpeakerMode;
}

void SetRateUnlessCurrent(int rate)
{
    AudioManager& manager = GetAudioManager();
    // Setting the rate reloads the audio system, so a script that assigns the current rate, say
    // 48000 over 48000, must not trigger that.
    if (rate != manager.GetOutputSampleRate())
        manager.SetOutputSampleRate(rate);
}

// The kit takes the buffer only while the system is closed; a refusal keeps the old one and
// the system comes back either way.
void ReloadWithDSPBuffer(int length, int count)
{
    AudioManager& manager = GetAudioManager();
    // A request for 32 becomes 64 and one for 8192 becomes 4096, without an error; the message
    // below therefore shows the clamped length, not the script's.
    const int clamped = std::clamp(length, kShortestDSPBuffer, kLongestDSPBuffer);
    manager.CloseAudioSystem();
    vexel::kit::System* system = manager.GetSystem();
    // A missing system is reported with the same message as a refusal, and the test keeps the call
    // off a null pointer.
    if (system == nullptr ||
        system->setDSPBufferSize(static_cast<unsigned int>(clamped), count) != vexel::kit::kOk)
        ErrorString(
            Format("DSP ringbuffer of %d samples (x %d) is invalid for this platform", clamped, count));
    // Stands outside the condition on purpose: the system was closed above, so skipping this after
    // a refusal would leave the game without sound.
    manager.ReloadAudioSystem();
}

void ReadDSPBuffer(int* length, int* count)
{
    // Start at zero so that a failed query gives the script 0 and 0 along with the logged error,
    // not indeterminate values. The length needs a local anyway, since the kit writes an unsigned
    // int and the script expects an int.
    unsigned int kitLength = 0;
    int kitCount = 0;
    vexel::kit::System* system = GetAudioManager().GetSystem();
    const vexel::kit::Result result =
        system != nullptr ? system->getDSPBufferSize(&kitLength, &kitCount) : vexel::kit::kErrUninitialized;
    if (result != vexel::kit::kOk)
        ErrorString(vexel::kit::ResultText(result));
    *length = static_cast<int>(kitLength);
    *count = kitCount;
}

const ScriptingClassCalls kSettings("VexelEngine.AudioSettings");

// Every row works on the one audio manager, so none takes a `this`. The rate's setter is the
// wrapper above and not a plain ScriptingSetter, which would lose the check for an unchanged rate.
const ScriptingInternalCall kAudioSettingsCalls[] = {
    kSettings.Call("get_driverCaps", &DriverSpeakerMode),
    kSettings.Call("get_speakerMode", &RequestedSpeakerMode),
    kSettings.Call("set_speakerMode", ScriptingSetter<&GetAudioManager, &AudioManager::SetSpeakerMode>),
    kSettings.Call("get_dspTime", ScriptingGetter<&GetAudioManager, &AudioManager::GetDSPTime>),
    kSettings.Call("get_outputSampleRate",
                   ScriptingGetter<&GetAudioManager, &AudioManager::GetOutputSampleRate>),
    kSettings.Call("set_outputSampleRate", &SetRateUnlessCurrent),
    kSettings.Call("SetDSPBufferSize", &ReloadWithDSPBuffer),
    kSettings.Call("GetDSPBufferSize", &ReadDSPBuffer),
};
} // namespace

void AddAudioSettingsInternalCalls()
{
    AddScriptingInternalCalls(kAudioSettingsCalls);
}
