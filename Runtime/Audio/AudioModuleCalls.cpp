/*
 * Looks the published IAudio up anew on every call instead of caching it, so a module published or
 * withdrawn between two calls takes effect at the next one.
 */
#include "Runtime/Audio/AudioModuleCalls.h"

#include "Runtime/Core/Interfaces/IAudio.h"

void AudioFixedUpdate()
{
    if (IAudio* audio = GetIAudio())
        audio->FixedUpdate();
}

void AudioUpdate()
{
    if (IAudio* audio = GetIAudio())
        audio->Update();
}

void AudioUpdateVideoTextures()
{
    if (IAudio* audio = GetIAudio())
        audio->UpdateVideoTextures();
}

void AudioSetPause(bool pause)
{
    if (IAudio* audio = GetIAudio())
        audio->SetPause(pause);
}

void AudioShutdownVideoTextures()
{
    if (IAudio* audio = GetIAudio())
        audio->ShutdownVideoTextures();
}
