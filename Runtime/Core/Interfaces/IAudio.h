#pragma once

// The audio module's interface: what the core asks of audio and video.
// The core reaches the module only through this interface; a missing module leaves it null.

class MonoBehaviour;
// The module's audio filter for a script behaviour with "OnAudioFilterRead", and the
// mixer unit (DSP) that runs it; both opaque to the core.
class AudioCustomFilter;
class AudioDSP;

class IAudio
{
public:
    virtual ~IAudio() = 0;

    // A single level load is about to destroy the old level.
    virtual void VideoTexturesLevelLoaded() = 0;

    // Script audio filters. The behaviour owns the filter object the module makes for it
    // and hands it back to the module to destroy.
    virtual AudioCustomFilter* CreateCustomFilter(MonoBehaviour& behaviour) = 0;
    virtual void DestroyCustomFilter(AudioCustomFilter* filter) = 0;
    // The filter's DSP, made on first request.
    virtual AudioDSP* GetOrCreateCustomFilterDSP(AudioCustomFilter& filter) = 0;
    // The filter's DSP if it has one, else null.
    virtual AudioDSP* GetCustomFilterDSP(AudioCustomFilter& filter) = 0;
    virtual void SetDSPBypass(AudioDSP& dsp, bool bypass) = 0;
};

inline IAudio::~IAudio() = default;

// Null until the audio module's registration stores its implementation, and again after it stores null.
IAudio* GetIAudio();
void SetIAudio(IAudio* implementation);
