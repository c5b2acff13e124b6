#include "Runtime/Audio/AudioModule.h"

#include <cstring>
#include <string>
#include <strings.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/BaseVideoTexture.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/EngineModules.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/WWW.h"
#include "Runtime/Player/PlayerClasses.h"

void AudioModule::SetPause(bool pause)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(pause);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->Update();
}

void AudioModule::ShutdownVideoTextures()
{
    BaseVideoTexture::StopAll();
}

void AudioModule::UpdateVideoTextures()
{
    BaseVideoTexture::UpdateAll();
}

void AudioModule::VideoTexturesLevelLoaded()
{
    BaseVideoTexture::PauseAll();
}

namespace
{
AudioClip* NewClip()
{
    Object* object = CreateObjectOfClass(ClassID::AudioClip, 0, kMemAudio, kCreateObjectDefault);
    AudioClip* clip = static_cast<AudioClip*>(object);
    if (clip)
        clip->Reset();
    return clip;
}
} // namespace

AudioClip* AudioModule::CreateAudioClipFromWWW(WWW& download, bool threeD, bool stream, int audioType)
{
    AudioClip* clip = NewClip();
    if (!clip)
        return nullptr;
    clip->Set3D(threeD);
    if (!clip->InitStream(download, stream, audioType))
    {
        DeleteObject(clip);
        return nullptr;
    }
    return clip;
}

AudioClip* AudioModule::CreateOggAudioClipFromWWW(WWW& download)
{
    if (!download.IsDone())
        return nullptr;
    AudioClip* clip = NewClip();
    if (!clip)
        return nullptr;
    // Named after the URL's last path component; streamed from the bytes in memory.
    std::string url = download.GetUrl() ? download.GetUrl() : "";
    const size_t slash = url.find_last_of('/');
    clip->SetName(slash == std::string::npos ? url.c_str() : url.c_str() + slash + 1);
    const uint8_t* bytes = download.GetData();
    const size_t size = download.GetSize();
    if (!clip->InitWithData(bytes, size, false, false, 1, false, 14, 2))
    {
        DeleteObject(clip);
        return nullptr;
    }
    return clip;
}

bool AudioModule::IsSupportedStreamFormat(const char* extension)
{
    if (!extension)
        return false;
    // Known extensions and their types; Ogg Vorbis (14) does not stream here.
    static const struct
    {
        const char* extension;
        int type;
    } kTypes[] = {{"ogg", 14}, {"wav", 20}, {"aif", 2}, {"aiff", 2}, {"mp3", 13},
                  {"mp2", 13}, {"mod", 12}, {"it", 10}, {"s3m", 17}, {"xm", 21}};
    for (const auto& entry : kTypes)
        if (strcasecmp(entry.extension, extension) == 0)
            return entry.type != 14;
    return false;
}

AudioCustomFilter* AudioModule::CreateCustomFilter(MonoBehaviour&)
{
    return new AudioCustomFilter;
}

void AudioModule::BindCustomFilter(AudioCustomFilter& filter, Behaviour& behaviour, ScriptingObject* instance,
                                   ScriptingMethod* method)
{
    filter.Bind(behaviour, reinterpret_cast<ScriptingObjectPtr>(instance), method);
}

void AudioModule::DestroyCustomFilter(AudioCustomFilter* filter)
{
    if (!filter)
        return;
    // A source that plays the filter's unit as its generator stops with it.
    Behaviour* behaviour = filter->GetBehaviour();
    if (GameObject* object = behaviour ? behaviour->GetGameObjectOrNull() : nullptr)
        if (auto* source = object->QueryComponent<AudioSource>())
            source->StopPlayingUnit(filter->GetDSP());
    delete filter;
}

AudioDSP* AudioModule::GetOrCreateCustomFilterDSP(AudioCustomFilter& filter)
{
    return reinterpret_cast<AudioDSP*>(filter.GetOrCreateDSP());
}

AudioDSP* AudioModule::GetCustomFilterDSP(AudioCustomFilter& filter)
{
    return reinterpret_cast<AudioDSP*>(filter.GetDSP());
}

void AudioModule::SetDSPBypass(AudioDSP& dsp, bool bypass)
{
    for (AudioCustomFilter* filter : AudioCustomFilter::All())
        if (reinterpret_cast<AudioDSP*>(filter->GetDSP()) == &dsp)
        {
            filter->SetBypass(bypass);
            return;
        }
}

void AudioModule::AudioManagerAwake(int mode)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->PostLoad(mode);
}

void RegisterAudioClasses(void*)
{
    InstallClassImplementation(ClassID::AudioManager, LabelConstructedClass<AudioManager>());
    InstallClassImplementation(ClassID::AudioClip, LabelConstructedClass<AudioClip>());
    ClassImplementation listener = LabelConstructedClass<AudioListener>();
    listener.init = &AudioListener::InitializeClass;
    InstallClassImplementation(ClassID::AudioListener, listener);
    ClassImplementation source = LabelConstructedClass<AudioSource>();
    source.init = &AudioSource::InitializeClass;
    InstallClassImplementation(ClassID::AudioSource, source);
    InstallClassImplementation(ClassID::AudioLowPassFilter, LabelConstructedClass<AudioLowPassFilter>());
    InstallClassImplementation(ClassID::AudioHighPassFilter, LabelConstructedClass<AudioHighPassFilter>());
    InstallClassImplementation(ClassID::AudioEchoFilter, LabelConstructedClass<AudioEchoFilter>());
    InstallClassImplementation(ClassID::AudioDistortionFilter,
                               LabelConstructedClass<AudioDistortionFilter>());
    InstallClassImplementation(ClassID::AudioChorusFilter, LabelConstructedClass<AudioChorusFilter>());
    InstallClassImplementation(ClassID::AudioReverbFilter, LabelConstructedClass<AudioReverbFilter>());
    InstallClassImplementation(ClassID::AudioReverbZone, LabelConstructedClass<AudioReverbZone>());
    InstallClassImplementation(ClassID::WebCamTexture, LabelConstructedClass<WebCamTexture>());
    static const int32_t kOrder[] = {11, 81, 82, 83, 180, 164, 165, 166, 167, 168, 169, 170, 181, 158};
    for (int32_t classID : kOrder)
        RegisterDescribedModuleClass(classID);
}

namespace
{
void NoScriptBindings() {}
} // namespace

void RegisterAudioModule()
{
    AddModuleRecord(ModuleRecord{&RegisterAudioClasses, &NoScriptBindings});
    // One instance for the process.
    static AudioModule* const s_Module = new AudioModule;
    SetIAudio(s_Module);
}

void InstallAudioModuleStartup()
{
    InstallEngineModuleStartup(kEngineModuleAudio, &RegisterAudioModule);
}

namespace
{
constexpr const EngineSubsystem* kAudioSubsystemNeeds[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem};
} // namespace

constinit const EngineSubsystem kAudioSubsystem = {
    .name = "Audio", .needs = kAudioSubsystemNeeds, .startModule = &InstallAudioModuleStartup};
