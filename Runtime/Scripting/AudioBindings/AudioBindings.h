#pragma once

// The script API of the audio module: the managed AudioSettings, AudioClip, AudioListener and
// AudioSource classes over the audio manager, clips, listeners and sources. Main thread.

// Adds the internal-call tables; the player runs it once at start-up, before the managed
// runtime starts.
void AddAudioScriptBindings();
