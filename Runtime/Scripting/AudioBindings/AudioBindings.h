#pragma once

// The script API of the audio module: the managed AudioSettings, AudioClip, AudioListener,
// AudioSource, filter, AudioReverbZone and Microphone classes over the audio manager, clips,
// listeners, sources, filters and zones. Main thread, except a generated clip's callbacks.

// Adds the internal-call tables; the player runs it once at start-up, before the managed
// runtime starts.
void AddAudioScriptBindings();
