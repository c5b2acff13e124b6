/*
 * Runs the registration functions of the audio script classes one after another, and that of
 * webcam textures, without conditions or result checks.
 */
#include "Runtime/Scripting/AudioBindings/AudioBindings.h"

#include "Runtime/Scripting/AudioBindings/Internal/BindingTables.h"

void AddAudioScriptBindings()
{
    AddAudioSettingsInternalCalls();
    AddAudioClipInternalCalls();
    AddAudioListenerInternalCalls();
    AddAudioSourceInternalCalls();
    AddAudioFilterInternalCalls();
    AddAudioReverbZoneInternalCalls();
    AddMicrophoneInternalCalls();
    AddWebCamTextureInternalCalls();
}
