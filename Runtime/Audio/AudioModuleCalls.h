#pragma once

// What the player reaches of the audio module, each call a no-op while no module published
// IAudio. The module's interface has no operations yet, so the bodies are empty; the frame
// and the player's pause and quit already call them where they will.

void AudioFixedUpdate();
void AudioUpdate();
void AudioUpdateVideoTextures();
void AudioSetPause(bool pause);
void AudioShutdownVideoTextures();
