#include "Runtime/Audio/AudioManager.h"

#include <algorithm>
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
#include "Runtime/Core/PlatformServices/PlatformServices.h"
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
constexpr int kDefaultOutputRate = 44100;
constexpr unsigned int kDefaultDSPLength = 1024;
constexpr size_t kKitAlignment = 16;

// A web stream's read position over its download.
struct WebStreamHandle
{
    WWW* download = nullptr;
    unsigned int position = 0;
    unsigned int size = 0;
};
} // namespace

double AudioManager::PullClockSeconds()
{
    return GetTimeSinceStartup();
}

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
    const double elapsed = PullClockSeconds() - m_PullStart;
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
