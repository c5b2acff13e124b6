#include "Runtime/Audio/AudioManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Kit/KitMemory.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Loading/WWW.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/PlayerSettings.h"

using namespace vexel::kit;

namespace
{
// The sources of a list at the time of the call (a walk may move or remove them) into
// `sources`, whose storage is reused; a link without an owner is skipped.
const std::vector<AudioSource*>& Sources(const AudioList& list, std::vector<AudioSource*>& sources)
{
    sources.clear();
    for (AudioListNode* node = list.Head(); node; node = node == list.Tail() ? nullptr : node->next)
        if (node->owner)
            sources.push_back(static_cast<AudioSource*>(node->owner));
    return sources;
}

std::vector<AudioSource*> Sources(const AudioList& list)
{
    std::vector<AudioSource*> sources;
    Sources(list, sources);
    return sources;
}
} // namespace

namespace
{
constexpr int kMaxChannels = 100;
constexpr unsigned int kStreamBufferBytes = 64000;
constexpr InitFlags kInitProfiler = 0x20;
constexpr int kDefaultOutputRate = 44100;
constexpr unsigned int kDefaultDSPLength = 1024;
constexpr int kDSPBufferCount = 4;
constexpr size_t kKitAlignment = 16;

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A web stream's read position over its download.
struct WebStreamHandle
{
    WWW* download = nullptr;
    unsigned int position = 0;
    unsigned int size = 0;
};
} // namespace

void AudioList::PushBack(AudioListNode& node)
{
    if (node.IsInList())
        Remove(node);
    node.prev = m_Root.prev;
    node.next = &m_Root;
    m_Root.prev->next = &node;
    m_Root.prev = &node;
}

void AudioList::Remove(AudioListNode& node)
{
    if (!node.IsInList())
        return;
    node.prev->next = node.next;
    node.next->prev = node.prev;
    node.prev = node.next = nullptr;
}

void AudioList::Clear()
{
    while (!Empty())
        Remove(*m_Root.next);
}

AudioManager::AudioManager(MemoryLabel label) : GlobalGameManager(label)
{
    Reset();
}

AudioManager::~AudioManager()
{
    CloseAudioSystem();
    if (m_System)
        m_System->release();
    m_System = nullptr;
    // Clear each node's links, so a later unlink by its owner touches nothing of ours.
    m_Playing.Clear();
    m_Paused.Clear();
    m_Listeners.Clear();
    m_Pending.Clear();
    m_ReverbZones.Clear();
}

IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

template <class TransferFunction> void AudioManager::Transfer(TransferFunction& transfer)
{
    // Writers for targets 18 and 20 keep only the three fields those players read.
    bool shortForm = false;
    if constexpr (requires { transfer.GetBuildTarget(); })
        shortForm =
            transfer.IsWriting() && (transfer.GetBuildTarget() == 18 || transfer.GetBuildTarget() == 20);
    transfer.Transfer(m_Volume, "m_Volume", kMetaSimpleEditor);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    if (!shortForm)
    {
        transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
        transfer.Transfer(m_DopplerFactor, "Doppler Factor");
        transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
        transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    }
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}

void AudioManager::Reset()
{
    m_Volume = 1.0f;
    m_RolloffScale = 1.0f;
    m_SpeedOfSound = 347.0f;
    m_DopplerFactor = 1.0f;
    m_DefaultSpeakerMode = 2;
    m_DSPBufferSize = 0;
    m_DisableAudio = false;
}

void AudioManager::SetKitPort(AudioKitPort* port)
{
    m_Port = port ? port : &m_DefaultPort;
}

bool AudioManager::CheckResult(Result result, const char* prefix)
{
    if (result == kOk)
        return true;
    m_LastError = result;
    m_LastErrorString = ResultText(result);
    ErrorString((core::string(prefix) + m_LastErrorString).c_str());
    return false;
}

void AudioManager::PostLoad(int32_t mode)
{
    GlobalGameManager::PostLoad(mode);
    if (!m_System)
    {
        InitializeAudioSystem();
        m_IsPaused = false;
        if (!m_System)
            return;
    }
    if (m_DefaultSpeakerMode != m_ActiveSpeakerMode)
    {
        ReloadAudioSystem();
        if (!m_System)
            return;
    }
    m_CurrentVolume = m_Volume;
    if (m_FX_UseVol)
        m_FX_UseVol->setVolume(m_Volume);
    if (m_NoFX_UseVol)
        m_NoFX_UseVol->setVolume(m_Volume);
    m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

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
    m_PullStart = SteadySeconds();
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

namespace
{
void SetVisibleLength(ScriptingArrayPtr array, size_t length)
{
    *reinterpret_cast<uintptr_t*>(reinterpret_cast<char*>(array) + g_ScriptingLayout.arrayLengthOffset) =
        uintptr_t(length);
}

// A new float array of the length, pinned; false (nothing kept) when it cannot be made.
bool NewPinnedFloatArray(size_t length, ScriptingArrayPtr* array, ScriptingGCHandle* handle)
{
    MonoManager* manager = FindMonoManager();
    ScriptingClassPtr single = manager ? manager->GetCommonClasses().floatSingle : nullptr;
    if (!single)
        return false;
    ScriptingArrayPtr made = NewScriptingArray(single, length);
    if (!made)
        return false;
    *handle = NewScriptingGCHandlePinned(reinterpret_cast<ScriptingObjectPtr>(made));
    *array = made;
    return true;
}

// Gives the collector back the array's real size, then lets it go.
void UnpinArray(ScriptingArrayPtr array, ScriptingGCHandle handle, size_t capacity)
{
    SetVisibleLength(array, capacity);
    FreeScriptingGCHandle(handle);
}
} // namespace

bool AudioManager::CreateScratchArrays()
{
    if (m_ClipScratch.array && m_FilterScratch.array)
        return true;
    if (!IsScriptingRuntimeRunning())
        return false;
    unsigned int dspLength = 0;
    GetDSPBufferSize(&dspLength, nullptr);
    int outputChannels = 2;
    int inputChannels = 2;
    if (m_System)
        m_System->getSoftwareFormat(nullptr, nullptr, &outputChannels, &inputChannels, nullptr, nullptr);
    const size_t filterLength = size_t(dspLength) * size_t(std::max({outputChannels, inputChannels, 1}));
    ScratchArray clip;
    ScratchArray filter;
    if (!NewPinnedFloatArray(kClipScratchLength, &clip.array, &clip.handle))
    {
        ErrorString("Could not create the audio script scratch arrays");
        return false;
    }
    if (!NewPinnedFloatArray(filterLength, &filter.array, &filter.handle))
    {
        UnpinArray(clip.array, clip.handle, kClipScratchLength);
        ErrorString("Could not create the audio script scratch arrays");
        return false;
    }
    clip.capacity = kClipScratchLength;
    filter.capacity = filterLength;
    m_ClipScratch = clip;
    m_FilterScratch = filter;
    return true;
}

ScriptingArrayPtr AudioManager::RequestScratch(ScratchArray& scratch, size_t length)
{
    if (!CreateScratchArrays())
        return nullptr;
    if (length > scratch.capacity)
    {
        // Never show more elements than exist: a larger array takes the old one's place.
        ScratchArray grown;
        if (!NewPinnedFloatArray(length, &grown.array, &grown.handle))
        {
            ErrorString(Format("Could not grow an audio script scratch array to %zu elements", length));
            return nullptr;
        }
        grown.capacity = length;
        UnpinArray(scratch.array, scratch.handle, scratch.capacity);
        scratch = grown;
    }
    SetVisibleLength(scratch.array, length);
    return scratch.array;
}

ScriptingArrayPtr AudioManager::GetClipScratchArray(size_t length)
{
    return RequestScratch(m_ClipScratch, length);
}

ScriptingArrayPtr AudioManager::GetFilterScratchArray(size_t length)
{
    return RequestScratch(m_FilterScratch, length);
}

void AudioManager::DeleteScratchArrays()
{
    // After the runtime has stopped its handles are gone with it: only forget the arrays.
    const bool running = IsScriptingRuntimeRunning();
    for (ScratchArray* scratch : {&m_ClipScratch, &m_FilterScratch})
    {
        if (scratch->array && running)
            UnpinArray(scratch->array, scratch->handle, scratch->capacity);
        *scratch = ScratchArray{};
    }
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

void AudioManager::SetOutputSampleRate(int rate)
{
    CloseAudioSystem();
    if (m_System && m_Port->SetSoftwareFormat(*m_System, rate) != kOk)
        ErrorString(Format("%dHz is an invalid output samplerate for this platform", rate).c_str());
    ReloadAudioSystem();
}

void AudioManager::SetSpeakerMode(int mode)
{
    m_DefaultSpeakerMode = mode;
    if (mode != m_ActiveSpeakerMode)
        ReloadAudioSystem();
}

int AudioManager::GetOutputSampleRate() const
{
    int rate = 0;
    if (!m_System || m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr) != kOk)
        return kDefaultOutputRate;
    return rate;
}

void AudioManager::GetDSPBufferSize(unsigned int* length, int* count) const
{
    unsigned int l = kDefaultDSPLength;
    int c = kDSPBufferCount;
    if (m_System && m_System->getDSPBufferSize(&l, &c) != kOk)
    {
        l = kDefaultDSPLength;
        c = kDSPBufferCount;
    }
    if (length)
        *length = l;
    if (count)
        *count = c;
}

double AudioManager::GetDSPTime() const
{
    if (!m_System)
        return 0.0;
    int rate = 0;
    if (m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr) != kOk || rate <= 0)
        return 0.0;
    uint64_t clock = m_PausedDSPClock;
    if (!m_IsPaused)
        m_System->getDSPClock(&clock);
    return double(clock - m_DSPClockOffset) / double(rate);
}

void AudioManager::SetPause(bool pause)
{
    if (m_IsPaused == pause)
        return;
    m_IsPaused = pause;
    uint64_t clock = 0;
    if (m_System)
        m_System->getDSPClock(&clock);
    if (pause)
    {
        m_PausedDSPClock = clock;
        for (AudioSource* source : Sources(m_Playing))
        {
            // Sources that ignore the listener pause are paused as well.
            if (source->IsPlaying())
            {
                source->Pause();
                AudioList::Remove(source->GetListNode());
                m_Paused.PushBack(source->GetListNode());
            }
            source->SetOneShotsPaused(true);
        }
    }
    else
    {
        const uint64_t pausedSamples = clock - m_PausedDSPClock;
        m_DSPClockOffset += pausedSamples;
        for (AudioSource* source : Sources(m_Paused))
        {
            source->Play(0.0);
            if (Channel* channel = source->GetChannel())
                ShiftScheduledDelays(*channel, pausedSamples, source->HasScheduledStart(),
                                     source->HasScheduledEnd());
        }
        for (AudioSource* source : Sources(m_Playing))
            source->SetOneShotsPaused(false);
    }
}

uint64_t AudioManager::StartClockFor(double request, uint64_t clock) const
{
    const double rate = GetOutputSampleRate();
    if (request > 0.0)
        return uint64_t(request * rate) + m_DSPClockOffset;
    if (request < 0.0)
        return uint64_t(-request * rate) + clock;
    return 0;
}

void AudioManager::ShiftScheduledDelays(Channel& channel, uint64_t pausedSamples, bool start, bool end) const
{
    for (DelayType type : {kDelayDspClockStart, kDelayDspClockEnd})
    {
        if ((type == kDelayDspClockStart && !start) || (type == kDelayDspClockEnd && !end))
            continue;
        uint64_t delay = 0;
        if (channel.getDelay(type, &delay) == kOk)
            channel.setDelay(type, delay + pausedSamples);
    }
}

void AudioManager::SetVolume(float volume)
{
    if (!m_System)
        return;
    if (m_FX_UseVol)
        m_FX_UseVol->setVolume(volume);
    if (m_NoFX_UseVol)
        m_NoFX_UseVol->setVolume(volume);
    m_CurrentVolume = volume;
    m_Volume = volume;
}

void AudioManager::Update()
{
    if (!m_System)
        return;
    ProcessPendingStarts();
    for (AudioListNode* node = m_Listeners.Head(); node;)
    {
        AudioListNode* next = node == m_Listeners.Tail() ? nullptr : node->next;
        if (AudioListener* listener = AudioListener::FromNode(node))
            listener->Update();
        node = next;
    }
    for (AudioSource* source : Sources(m_Playing, m_FrameSources))
        source->Update();
    for (AudioListNode* node = m_ReverbZones.Head(); node;)
    {
        AudioListNode* next = node == m_ReverbZones.Tail() ? nullptr : node->next;
        if (AudioReverbZone* zone = AudioReverbZone::FromNode(node))
            zone->Update();
        node = next;
    }
    m_System->update();
    if (m_PullsOutput)
        PullDueBlocks();
}

bool AudioManager::PulledOutputRequested()
{
    const char* env = getenv("VEXEL_AUDIO_PULL");
    return HasARGV("nosound") || (env && strcmp(env, "1") == 0);
}

void AudioManager::PullDueBlocks()
{
    unsigned int length = 0;
    int count = 0;
    int rate = 0;
    if (m_System->getDSPBufferSize(&length, &count) != kOk || length == 0 ||
        m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr) != kOk || rate <= 0)
        return;
    const double elapsed = SteadySeconds() - m_PullStart;
    const uint64_t due = uint64_t(elapsed * double(rate) / double(length));
    if (due <= m_PulledBlocks)
        return;
    // A long stall (a breakpoint, a slow load) skips the blocks beyond one buffer ring instead
    // of mixing them all in one frame.
    const uint64_t ring = uint64_t(std::max(count, 1));
    if (due - m_PulledBlocks > ring)
        m_PulledBlocks = due - ring;
    const int blocks = int(due - m_PulledBlocks);
    if (m_System->mixBlocks(blocks, nullptr, nullptr) == kOk)
        m_PulledBlocks = due;
}

void AudioManager::FixedUpdate()
{
    if (!m_System)
        return;
    for (AudioListNode* node = m_Listeners.Head(); node;)
    {
        AudioListNode* next = node == m_Listeners.Tail() ? nullptr : node->next;
        if (AudioListener* listener = AudioListener::FromNode(node))
            listener->FixedUpdate();
        node = next;
    }
    for (AudioSource* source : Sources(m_Playing, m_FrameSources))
        source->FixedUpdate();
}

void AudioManager::ProcessPendingStarts()
{
    uint64_t clock = 0;
    if (m_System)
        m_System->getDSPClock(&clock);
    for (AudioSource* source : Sources(m_Pending, m_FrameSources))
    {
        Channel* channel = source->GetChannel();
        if (!channel)
            continue;
        const double request = source->GetStartRequest();
        if (request != 0.0)
        {
            channel->setDelay(kDelayDspClockStart, StartClockFor(request, clock));
            source->MarkScheduledStart();
        }
        const bool paused = source->IsPausedByRequest() || (m_IsPaused && !source->GetIgnoreListenerPause());
        channel->setPaused(paused);
        AudioList::Remove(source->GetListNode());
        (paused ? m_Paused : m_Playing).PushBack(source->GetListNode());
    }
    m_Pending.Clear();
}

int32_t AudioManager::ResolveVelocityUpdateMode(GameObject& object)
{
    for (Transform* transform = object.GetTransform(); transform; transform = transform->GetParent())
        if (transform->GetGameObject().QueryComponentDerivedFrom(ClassID::Rigidbody))
            return 1;
    return 2;
}

void AudioManager::SetListenerAttributes(const Vector& position, const Vector& velocity,
                                         const Vector& forward, const Vector& up)
{
    if (m_System)
        m_System->set3DListenerAttributes(0, &position, &velocity, &forward, &up);
}

Result AudioManager::DeviceListChanged(System* system, SystemCallbackType type, void*, void*)
{
    if (type != kSystemCallbackDeviceListChanged || !system)
        return kOk;
    int drivers = 0;
    Result result = system->getNumDrivers(&drivers);
    if (result != kOk)
        return result;
    if (drivers == 0)
        return kOk;
    AudioManager* manager = GetAudioManagerPtr();
    result = manager && manager->GetSystem() == system ? manager->m_Port->SetDriver(*system, 0)
                                                       : system->setDriver(0);
    if (result != kOk)
    {
        ErrorString(
            Format("Default audio device was changed, but the audio system failed to initialize it (%s). "
                   "This may be because the audio device that Vexel was started on and the device "
                   "switched to have different sampling rates or speaker configurations. To get sound "
                   "back you can either adjust the sampling rate on the new device (on Windows using the "
                   "control panel, on Mac via the Audio MIDI Setup application), switch back to the old "
                   "device or restart Vexel.",
                   ResultText(result))
                .c_str());
    }
    return result;
}

Sound* AudioManager::CreateSound(const char* pathOrData, CreateSoundExInfo& info, Mode mode, bool useHardware)
{
    if (!m_System)
        return nullptr;
    info.cbsize = int(sizeof(CreateSoundExInfo));
    std::u16string wide;
    const char* name = pathOrData;
    if ((mode & (kModeOpenMemoryPoint | kModeUnicode | kModeOpenMemory | kModeOpenUser)) == 0 && pathOrData)
    {
        // UTF-8 to 16-bit characters; the string's own terminator and one more.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(pathOrData);
        while (*p)
        {
            uint32_t c = *p++;
            int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
            c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
            for (; extra > 0 && (*p & 0xC0) == 0x80; --extra)
                c = (c << 6) | (*p++ & 0x3F);
            if (c >= 0x10000)
            {
                c -= 0x10000;
                wide += char16_t(0xD800 + (c >> 10));
                wide += char16_t(0xDC00 + (c & 0x3FF));
            }
            else
                wide += char16_t(c);
        }
        wide += char16_t(0);
        name = reinterpret_cast<const char*>(wide.c_str());
        mode |= kModeUnicode;
    }
    if (mode & kModeCreateStream)
    {
        if (info.suggestedsoundtype == kSoundTypeMpeg)
            info.suggestedsoundtype = kSoundTypeAudioQueue;
        info.audioqueuepolicy = useHardware ? 0 : 1;
    }
    Sound* sound = nullptr;
    Result result = m_Port->CreateSound(*m_System, name, mode, &info, &sound);
    if (result == kErrFormat)
    {
        info.suggestedsoundtype = kSoundTypeMpeg;
        result = m_Port->CreateSound(*m_System, name, mode, &info, &sound);
    }
    if (!CheckResult(result, "") || !sound)
        return nullptr;
    sound->setMode(kModeLoopOff);
    return sound;
}

Mode AudioManager::WebStreamMode(bool threeD, SoundType hint, bool stream)
{
    Mode mode = kModeSoftware | (threeD ? kMode3D : kMode2D);
    mode |= hint == kSoundTypeMpeg ? kModeMpegSearch : kModeIgnoreTags;
    mode |= kMode3DCustomRolloff | kModeLoopNormal;
    if (hint == kSoundTypeRaw)
        mode |= kModeOpenUser;
    mode |= stream ? kModeCreateStream : kModeCreateSample;
    return mode;
}

Sound* AudioManager::CreateWebStreamSound(WWW* download, bool threeD, SoundType hint, SoundFormat format,
                                          int frequency, int channels, bool stream)
{
    if (!m_System)
        return nullptr;
    CreateSoundExInfo info;
    info.cbsize = int(sizeof(CreateSoundExInfo));
    info.decodebuffersize = 16384;
    info.suggestedsoundtype = hint;
    info.format = format;
    info.defaultfrequency = frequency;
    info.numchannels = channels;
    info.userdata = download;
    info.useropen = &WebStreamOpen;
    info.userclose = &WebStreamClose;
    info.userread = &WebStreamRead;
    info.userseek = &WebStreamSeek;
    Sound* sound = nullptr;
    if (!CheckResult(m_Port->CreateSound(*m_System, reinterpret_cast<const char*>(download),
                                         WebStreamMode(threeD, hint, stream), &info, &sound),
                     "") ||
        !sound)
        return nullptr;
    sound->setMode(kModeLoopOff);
    return sound;
}

Channel* AudioManager::PlaySound(Sound& sound, bool paused)
{
    if (!m_System)
        return nullptr;
    Channel* channel = nullptr;
    if (!CheckResult(m_System->playSound(-1, &sound, paused || m_IsPaused, &channel), ""))
        return nullptr;
    return channel;
}

void AudioManager::AddListener(AudioListNode& node)
{
    m_Listeners.PushBack(node);
}

void AudioManager::RemoveListener(AudioListNode& node)
{
    AudioList::Remove(node);
}

void AudioManager::AddPendingStart(AudioListNode& node)
{
    m_Pending.PushBack(node);
}

void AudioManager::SetSourceListByPause(AudioListNode& node, bool paused)
{
    (paused ? m_Paused : m_Playing).PushBack(node);
}

void AudioManager::RemoveSource(AudioListNode& listNode, AudioListNode& pendingNode)
{
    AudioList::Remove(pendingNode);
    AudioList::Remove(listNode);
}

void AudioManager::AddReverbZone(AudioListNode& node)
{
    m_ReverbZones.PushBack(node);
}

void AudioManager::RemoveReverbZone(AudioListNode& node)
{
    AudioList::Remove(node);
}

AudioManager& GetAudioManager()
{
    return *GetAudioManagerPtr();
}

AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(GetManagerPtrFromContext(kAudioManagerIndex));
}

MemoryLabel AudioKitMemoryLabel(MemoryType type)
{
    switch (type & 0xFFFF)
    {
    case 1:
    case 2:
        return kMemFMODStream;
    case 4:
        return kMemFMODSample;
    case 8:
        return kMemFMODExtraDSP;
    default:
        return kMemFMOD;
    }
}

void* AudioKitAlloc(unsigned int size, MemoryType type)
{
    return AllocateWithLabel(size, AudioKitMemoryLabel(type), kKitAlignment, __FILE__, __LINE__);
}

void* AudioKitRealloc(void* ptr, unsigned int size, MemoryType type)
{
    return ReallocateWithLabel(ptr, size, kKitAlignment, AudioKitMemoryLabel(type), 0, __FILE__, __LINE__);
}

void AudioKitFree(void* ptr, MemoryType type)
{
    FreeWithLabel(ptr, AudioKitMemoryLabel(type));
}

Result WebStreamOpen(const char*, int, unsigned int* filesize, void** handle, void** userdata)
{
    WWW* download = userdata ? static_cast<WWW*>(*userdata) : nullptr;
    if (!download || !filesize || !handle)
        return kErrInvalidParam;
    download->LockPartialData();
    const size_t arrived = download->GetPartialSize();
    const int64_t declared = download->GetReportedLength();
    const float progress = download->GetProgress();
    download->UnlockPartialData();
    if (arrived == 0 && declared <= 0)
        return kErrNotReady;
    double size = 0.0;
    if (declared > 0)
        size = double(declared);
    else if (progress > 0.0f)
        size = double(arrived) / double(progress);
    else
        return kErrNotReady;
    const unsigned int reported = size >= 4294967295.0 ? 0xFFFFFFFFu : unsigned(size);
    WebStreamHandle* stream = new (std::nothrow) WebStreamHandle{download, 0, reported};
    if (!stream)
        return kErrMemory;
    *filesize = reported;
    *handle = stream;
    return kOk;
}

Result WebStreamClose(void* handle, void*)
{
    delete static_cast<WebStreamHandle*>(handle);
    return kOk;
}

Result WebStreamRead(void* handle, void* buffer, unsigned int sizebytes, unsigned int* bytesread, void*)
{
    WebStreamHandle* stream = static_cast<WebStreamHandle*>(handle);
    if (!stream || !buffer || !bytesread)
        return kErrInvalidParam;
    *bytesread = 0;
    stream->download->LockPartialData();
    const size_t arrived = stream->download->GetPartialSize();
    if (stream->position >= arrived)
    {
        stream->download->UnlockPartialData();
        return kErrNotReady;
    }
    const size_t count = std::min<size_t>(sizebytes, arrived - stream->position);
    std::memcpy(buffer, stream->download->GetPartialData() + stream->position, count);
    stream->download->UnlockPartialData();
    stream->position += unsigned(count);
    *bytesread = unsigned(count);
    return count < sizebytes ? kErrFileEof : kOk;
}

Result WebStreamSeek(void* handle, unsigned int pos, void*)
{
    WebStreamHandle* stream = static_cast<WebStreamHandle*>(handle);
    if (!stream)
        return kErrInvalidParam;
    stream->download->LockPartialData();
    const size_t arrived = stream->download->GetPartialSize();
    stream->download->UnlockPartialData();
    if (pos > arrived)
        return kErrFileCouldNotSeek;
    stream->position = pos;
    return kOk;
}

namespace
{
void LogRecordingError(const char* message, Result result)
{
    ErrorString(Format("%s. result=%d (%s)", message, int(result), ResultText(result)).c_str());
}

bool RecordingAuthorized()
{
    const auto authorized = HookSlot<RecordingAuthorizationHooks>::Get().recordingAuthorized;
    return authorized == nullptr || authorized();
}

// A record driver's caps name its sample format: 16-bit when it says so or says nothing known.
SoundFormat RecordingFormat(Caps caps)
{
    if (caps & 0x10)
        return kFormatPcm16;
    if (caps & 0x8)
        return kFormatPcm8;
    if (caps & 0x20)
        return kFormatPcm24;
    if (caps & 0x40)
        return kFormatPcm32;
    if (caps & 0x80)
        return kFormatPcmFloat;
    return kFormatPcm16;
}
} // namespace

core::vector<core::string> AudioManager::GetRecordDevices()
{
    m_RecordDevices.clear();
    core::vector<core::string> names;
    int count = 0;
    if (!m_System || !RecordingAuthorized() || m_System->getRecordNumDrivers(&count) != kOk)
        return names;
    for (int device = 0; device < count; ++device)
    {
        char read[256] = {};
        if (m_System->getRecordDriverInfo(device, read, int(sizeof(read))) != kOk)
            read[0] = '\0';
        core::string name = read;
        for (int suffix = 1; m_RecordDevices.count(name) != 0; ++suffix)
            name = Format("%s %i", read, suffix);
        m_RecordDevices[name] = device;
        names.push_back(name);
    }
    return names;
}

int AudioManager::GetRecordDeviceIndex(const core::string& name)
{
    if (m_RecordDevices.empty())
        GetRecordDevices();
    const auto found = m_RecordDevices.find(name);
    return found != m_RecordDevices.end() ? found->second : 0;
}

void AudioManager::GetRecordDeviceCaps(int device, int* minFrequency, int* maxFrequency)
{
    *minFrequency = 0;
    *maxFrequency = 0;
    if (m_System)
        m_System->getRecordDriverCaps(device, nullptr, minFrequency, maxFrequency);
}

AudioClip* AudioManager::StartRecording(int device, bool loop, int lengthSec, int frequency)
{
    if (!m_System || !RecordingAuthorized())
        return nullptr;
    if (lengthSec < 1)
    {
        ErrorString(Format("Length of the recording must be greater than zero (%d)", lengthSec).c_str());
        return nullptr;
    }
    if (frequency < 1)
    {
        ErrorString(Format("Frequency must be greater than zero (%d)", frequency).c_str());
        return nullptr;
    }
    Caps caps = kCapsNone;
    const Result capsResult = m_System->getRecordDriverCaps(device, &caps, nullptr, nullptr);
    if (capsResult != kOk)
    {
        LogRecordingError("Failed to get record driver caps", capsResult);
        return nullptr;
    }
    auto* clip = static_cast<AudioClip*>(
        CreateObjectOfClass(ClassID::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
    if (!clip)
        return nullptr;
    clip->Reset();
    // The recording's size in 64 bits: more than the kit's 31-bit lengths is refused as the
    // kit refuses it.
    const SoundFormat format = RecordingFormat(caps);
    const int64_t frames = int64_t(frequency) * int64_t(lengthSec);
    if (frames * int64_t(BytesPerSample(format)) > int64_t(INT32_MAX))
    {
        LogRecordingError("Failed to create sound clip for recording", kErrInvalidParam);
        DeleteObject(clip);
        return nullptr;
    }
    if (!clip->CreateRecordingSound(int(frames), frequency, format))
    {
        ErrorString("Failed to create sound clip for recording");
        DeleteObject(clip);
        return nullptr;
    }
    const Result started = m_System->recordStart(device, clip->GetSound(), loop);
    if (started != kOk)
    {
        LogRecordingError("Starting Microphone failed", started);
        DeleteObject(clip);
        return nullptr;
    }
    clip->SetName("Microphone");
    return clip;
}

void AudioManager::EndRecording(int device)
{
    if (m_System)
        m_System->recordStop(device);
}

bool AudioManager::IsRecording(int device)
{
    bool recording = false;
    return m_System && m_System->isRecording(device, &recording) == kOk && recording;
}

unsigned int AudioManager::GetRecordPosition(int device)
{
    unsigned int position = 0;
    if (m_System)
        m_System->getRecordPosition(device, &position);
    return position;
}
