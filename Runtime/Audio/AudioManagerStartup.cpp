// The audio manager's start-up of the kit: the output and driver, the speaker mode, the
// four global channel groups under the master group, and the close and reload that every
// holder of a kit object takes part in.

#include "Runtime/Audio/AudioManager.h"

#include <cstdlib>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Player/PlayerSettings.h"

using namespace vexel::kit;

namespace
{
constexpr unsigned int kStreamBufferBytes = 64000;
constexpr InitFlags kInitProfiler = 0x20;
} // namespace

bool AudioManager::InitializeAudioSystem()
{
    const core::string level = GetFirstValueForARGV("fmoddebuglevel");
    m_Port->DebugLevel(level.empty() ? 0 : std::atoi(level.c_str()));

    if (!m_System)
    {
        Memory_Initialize(&AudioKitAlloc, &AudioKitRealloc, &AudioKitFree);
        System* system = nullptr;
        if (!CheckResult(m_Port->CreateSystem(&system), "FMOD failed to initialize ... "))
            return false;
        m_System = system;
    }
    if (!SelectDriverAndSpeakerMode())
        return false;
    if (!CheckResult(m_Port->StreamBufferSize(*m_System, kStreamBufferBytes, kTimeUnitPcmBytes),
                     "FMOD failed to initialize ... "))
        return false;
    if (!CheckResult(m_Port->SetCallback(*m_System, &AudioManager::DeviceListChanged),
                     "FMOD failed to setup system callbacks ... "))
        return false;
    if (!CheckResult(m_Port->RolloffCallback(*m_System, &AudioSource::RolloffCallback),
                     "FMOD failed to setup channel callbacks ... "))
        return false;

    const char* groupPrefix = "FMOD failed to setup channel groups ... ";
    if (!CheckResult(m_Port->MasterGroup(*m_System, &m_Master), groupPrefix) ||
        !CheckResult(m_Port->CreateGroup(*m_System, "FX_IgnoreVol", &m_FX_IgnoreVol), groupPrefix) ||
        !CheckResult(m_Port->CreateGroup(*m_System, "FX_UseVol", &m_FX_UseVol), groupPrefix) ||
        !CheckResult(m_Port->CreateGroup(*m_System, "NoFX_IgnoreVol", &m_NoFX_IgnoreVol), groupPrefix) ||
        !CheckResult(m_Port->CreateGroup(*m_System, "NoFX_UseVol", &m_NoFX_UseVol), groupPrefix) ||
        !CheckResult(m_Port->AddGroup(*m_Master, *m_FX_IgnoreVol), groupPrefix) ||
        !CheckResult(m_Port->AddGroup(*m_FX_IgnoreVol, *m_FX_UseVol), groupPrefix) ||
        !CheckResult(m_Port->AddGroup(*m_Master, *m_NoFX_IgnoreVol), groupPrefix) ||
        !CheckResult(m_Port->AddGroup(*m_NoFX_IgnoreVol, *m_NoFX_UseVol), groupPrefix))
        return false;

    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    return true;
}

bool AudioManager::SelectDriverAndSpeakerMode()
{
    // A pulled output is the null one, chosen before the count: counting OpenAL's drivers opens
    // each of its devices (and starts the sound server client's threads).
    const bool pullRequested = PulledOutputRequested() || (m_ExtraInitFlags & kInitPullMode) != 0;
    const char* nullPrefix = "FMOD failed to initialize nosound device ... ";
    if (pullRequested && !CheckResult(m_Port->SetOutput(*m_System, kOutputNoSound), nullPrefix))
        return false;
    int drivers = 0;
    if (!CheckResult(m_Port->NumDrivers(*m_System, &drivers), "FMOD failed to get number of drivers ... "))
        return false;
    const bool pulled = pullRequested || drivers == 0;
    if (!pullRequested && drivers == 0)
    {
        if (!CheckResult(m_Port->SetOutput(*m_System, kOutputNoSound), nullPrefix))
            return false;
        LogPrintf("no sound device: running silent\n");
    }

    int driver = 0;
    Caps caps = 0;
    SpeakerMode panel = kSpeakerModeStereo;
    const char* capsPrefix = "FMOD failed to get driver capabilities ... ";
    if (!CheckResult(m_Port->GetDriver(*m_System, &driver), capsPrefix) ||
        !CheckResult(m_Port->DriverCaps(*m_System, driver, &caps, &panel), capsPrefix))
        return false;
    m_DriverCaps = caps;
    m_ControlPanelSpeakerMode = panel;

    const int requested = m_DefaultSpeakerMode;
    m_ActiveSpeakerMode = (panel >= requested || requested == kSpeakerModeMatrixStereo) ? requested : panel;
    if (m_Port->SetSpeakerMode(*m_System, SpeakerMode(m_ActiveSpeakerMode)) != kOk)
    {
        ErrorString(
            "FMOD could not set speaker mode to the one specified in the project settings. Falling back "
            "to stereo.");
        if (!CheckResult(m_Port->SetSpeakerMode(*m_System, kSpeakerModeStereo),
                         "FMOD failed to set speaker mode ... "))
            return false;
    }

    // Without a device the null output is mixed on the main thread by Update (no kit thread);
    // a caller that asked for pull mode itself mixes instead.
    m_PullsOutput = pulled && (m_ExtraInitFlags & kInitPullMode) == 0;
    m_PulledBlocks = 0;
    m_PullStart = PullClockSeconds();
    const InitFlags flags = (HasARGV("fmodprofiler") ? kInitProfiler : 0) | m_ExtraInitFlags |
                            (m_PullsOutput ? kInitPullMode : 0);

    const PlayerSettings* player = TryGetPlayerSettings();
    const bool recording = player && player->m_PrepareIOSForRecording;
    const bool overrideMusic = player && player->m_OverrideIPodMusic;
    m_PlatformData.audioCategory = recording ? 4 : overrideMusic ? 2 : 1;
    m_PlatformData.forceSpeakerOutput = false;
    m_PlatformData.mixWithOthers = !overrideMusic;

    if (m_DSPBufferSize != 0 &&
        !CheckResult(m_Port->SetDSPBufferSize(*m_System, unsigned(m_DSPBufferSize), kDSPBufferCount),
                     "FMOD failed to set DSP Buffer size ... "))
        return false;
    return CheckResult(m_Port->Init(*m_System, kMaxChannels, flags, &m_PlatformData),
                       "FMOD failed to initialize ... ");
}

void AudioManager::ReleaseGroups()
{
    for (ChannelGroup** group : {&m_FX_IgnoreVol, &m_NoFX_IgnoreVol, &m_FX_UseVol, &m_NoFX_UseVol})
    {
        if (*group)
            (*group)->release();
        *group = nullptr;
    }
    m_Master = nullptr;
}

void AudioManager::CloseAudioSystem()
{
    if (m_System)
    {
        // The kit's close deletes every unit, group, reverb and sound: whoever holds one lets
        // it go first (sources note what they play for a reload).
        dynamic_array<Object*> sources(kMemTempAlloc);
        FindAllDerivedObjects(ClassID::AudioSource, &sources, false);
        for (Object* source : sources)
            static_cast<AudioSource*>(source)->CloseForReload();
        dynamic_array<Object*> filters(kMemTempAlloc);
        FindAllDerivedObjects(ClassID::AudioFilter, &filters, false);
        for (Object* filter : filters)
            static_cast<AudioFilter*>(filter)->ReleaseDSP();
        AudioCustomFilter::ReleaseAllDSPs();
        dynamic_array<Object*> zones(kMemTempAlloc);
        FindAllDerivedObjects(ClassID::AudioReverbZone, &zones, false);
        for (Object* zone : zones)
            static_cast<AudioReverbZone*>(zone)->ReleaseReverb();
        ReleaseGroups();
        dynamic_array<Object*> clips(kMemTempAlloc);
        FindAllDerivedObjects(ClassID::AudioClip, &clips, false);
        for (Object* clip : clips)
            static_cast<AudioClip*>(clip)->ReleaseSound();
        m_Port->Close(*m_System);
    }
    DeleteScratchArrays();
}

void AudioManager::ReloadAudioSystem()
{
    CloseAudioSystem();
    InitializeAudioSystem();
    if (m_System && m_FX_UseVol && m_NoFX_UseVol)
    {
        m_FX_UseVol->setVolume(m_CurrentVolume);
        m_NoFX_UseVol->setVolume(m_CurrentVolume);
    }
    dynamic_array<Object*> clips(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::AudioClip, &clips, false);
    for (Object* clip : clips)
        static_cast<AudioClip*>(clip)->Reload();
    // The listed zones make their reverbs anew (each re-joins the list, so walk a copy).
    std::vector<AudioReverbZone*> zones;
    for (AudioListNode* node = m_ReverbZones.Head(); node;
         node = node == m_ReverbZones.Tail() ? nullptr : node->next)
        zones.push_back(AudioReverbZone::FromNode(node));
    for (AudioReverbZone* zone : zones)
        zone->AddToManager();
    // Filter units anew (enabled ones pushed and unbypassed), then the chains they hang on.
    dynamic_array<Object*> filters(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::AudioFilter, &filters, false);
    for (Object* filter : filters)
        static_cast<AudioFilter*>(filter)->RemakeDSP();
    AudioCustomFilter::RemakeAllDSPs();
    dynamic_array<Object*> listeners(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::AudioListener, &listeners, false);
    for (Object* listener : listeners)
    {
        auto* ear = static_cast<AudioListener*>(listener);
        if (ear->GetEnabled() && ear->GetGameObjectOrNull() && ear->IsGameObjectActive())
            ear->ApplyFilters();
    }
    dynamic_array<Object*> sources(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::AudioSource, &sources, false);
    for (Object* source : sources)
        static_cast<AudioSource*>(source)->ReopenAfterReload();
}
