#pragma once

// The audio module's interface: what the core asks of audio and video.
// The core reaches the module only through this interface; a missing module leaves it null.

class MonoBehaviour;
// The module's audio filter for a script behaviour with "OnAudioFilterRead", and the
// mixer unit (DSP) that runs it; both opaque to the core.
class AudioCustomFilter;
class AudioDSP;
class AudioClip;
class WWW;
class Behaviour;
struct ScriptingMethod;
class ScriptingObject;

class IAudio
{
public:
    virtual ~IAudio() = 0;

    // The application's pause: the global listener pause.
    virtual void SetPause(bool pause) = 0;
    // Once per fixed step, before the fixed behaviour updates.
    virtual void FixedUpdate() = 0;
    // Once per frame, after the late update.
    virtual void Update() = 0;
    // Engine shutdown: every video texture stops and leaves the graphics device.
    virtual void ShutdownVideoTextures() = 0;
    // After the frame is rendered, while the graphics device is usable.
    virtual void UpdateVideoTextures() = 0;
    // A single level load is about to destroy the old level.
    virtual void VideoTexturesLevelLoaded() = 0;
    // A clip that plays a download, or null when it cannot be prepared.
    virtual AudioClip* CreateAudioClipFromWWW(WWW& download, bool threeD, bool stream, int audioType) = 0;
    // A clip filled with a download's bytes as Ogg Vorbis, or null.
    virtual AudioClip* CreateOggAudioClipFromWWW(WWW& download) = 0;
    // True when the file extension names a known audio type other than Ogg Vorbis.
    virtual bool IsSupportedStreamFormat(const char* extension) = 0;

    // Script audio filters. The behaviour owns the filter object the module makes for it
    // and hands it back to the module to destroy.
    virtual AudioCustomFilter* CreateCustomFilter(MonoBehaviour& behaviour) = 0;
    virtual void DestroyCustomFilter(AudioCustomFilter* filter) = 0;
    // Tells a filter just made what it runs: the behaviour as a component, its managed
    // instance and its "OnAudioFilterRead". A module without script filters ignores it.
    virtual void BindCustomFilter(AudioCustomFilter& /*filter*/, Behaviour& /*behaviour*/,
                                  ScriptingObject* /*instance*/, ScriptingMethod* /*method*/)
    {
    }
    // The filter's DSP, made on first request.
    virtual AudioDSP* GetOrCreateCustomFilterDSP(AudioCustomFilter& filter) = 0;
    // The filter's DSP if it has one, else null.
    virtual AudioDSP* GetCustomFilterDSP(AudioCustomFilter& filter) = 0;
    virtual void SetDSPBypass(AudioDSP& dsp, bool bypass) = 0;
    // The audio manager's post-load with this mode.
    virtual void AudioManagerAwake(int mode) = 0;
};

inline IAudio::~IAudio() = default;

// Null until the audio module's registration stores its implementation, and again after it stores null.
IAudio* GetIAudio();
void SetIAudio(IAudio* implementation);
