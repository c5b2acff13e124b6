#pragma once

// The audio module: its start-up (module record, published IAudio) and class registration.

#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Objects/EngineSubsystem.h"

class AudioModule : public IAudio
{
public:
    void SetPause(bool pause) override;
    void FixedUpdate() override;
    void Update() override;
    void ShutdownVideoTextures() override;
    void UpdateVideoTextures() override;
    void VideoTexturesLevelLoaded() override;
    AudioClip* CreateAudioClipFromWWW(WWW& download, bool threeD, bool stream, int audioType) override;
    AudioClip* CreateOggAudioClipFromWWW(WWW& download) override;
    bool IsSupportedStreamFormat(const char* extension) override;
    AudioCustomFilter* CreateCustomFilter(MonoBehaviour& behaviour) override;
    void DestroyCustomFilter(AudioCustomFilter* filter) override;
    void BindCustomFilter(AudioCustomFilter& filter, Behaviour& behaviour, ScriptingObject* instance,
                          ScriptingMethod* method) override;
    AudioDSP* GetOrCreateCustomFilterDSP(AudioCustomFilter& filter) override;
    AudioDSP* GetCustomFilterDSP(AudioCustomFilter& filter) override;
    void SetDSPBypass(AudioDSP& dsp, bool bypass) override;
    void AudioManagerAwake(int mode) override;
};

// Adds the module record and publishes the module's IAudio.
void RegisterAudioModule();
void RegisterAudioClasses(void* unused);
// Installs RegisterAudioModule as the audio module's start-up.
void InstallAudioModuleStartup();
// The module's row of the engine's table (its start-module column), with the rows it needs.
extern const EngineSubsystem kAudioSubsystem;
