#include "Runtime/Audio/AudioModuleCalls.h"

void AudioFixedUpdate() {}

void AudioUpdate() {}

void AudioUpdateVideoTextures() {}

void AudioSetPause(bool) {}

void AudioShutdownVideoTextures() {}
