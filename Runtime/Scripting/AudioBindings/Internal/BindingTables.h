#pragma once

// The tables of the audio binding family, one per managed class family and file;
// AddAudioScriptBindings adds them all.
void AddAudioSettingsInternalCalls();
void AddAudioClipInternalCalls();
void AddAudioListenerInternalCalls();
void AddAudioSourceInternalCalls();
void AddAudioFilterInternalCalls();
void AddAudioReverbZoneInternalCalls();
void AddMicrophoneInternalCalls();
void AddWebCamTextureInternalCalls();
