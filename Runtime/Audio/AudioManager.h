#pragma once

// The audio global manager (manager-context index 3): starts the kit system from the
// project's audio settings, builds the four global channel groups every sound goes through,
// keeps the listener volume, the global listener pause and the DSP clock scheduled play is
// measured against, reloads the kit on sample-rate or speaker-mode changes, and wraps the
// kit's sound creation for the clips. Main thread, except the memory hooks and the web-stream
// file callbacks, which run on the kit's threads.

#include <cstdint>
#include <vector>

#include "Runtime/Audio/AudioKitPort.h"
#include "Runtime/Audio/Kit/System.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class WWW;
class AudioClip;
class AudioSource;
class GameObject;

// One link of the manager's intrusive lists (sources, listeners, reverb zones).
struct AudioListNode
{
    AudioListNode* prev = nullptr;
    AudioListNode* next = nullptr;
    void* owner = nullptr;
    bool IsInList() const { return prev != nullptr; }
};

// A circular list with a sentinel; appends at the tail, walked from the head.
class AudioList
{
public:
    AudioList() { m_Root.prev = m_Root.next = &m_Root; }
    ~AudioList() { Clear(); }
    AudioList(const AudioList&) = delete;
    AudioList& operator=(const AudioList&) = delete;
    void PushBack(AudioListNode& node);
    static void Remove(AudioListNode& node);
    // Unlinks every node, leaving each with cleared links.
    void Clear();
    bool Empty() const { return m_Root.next == &m_Root; }
    AudioListNode* Head() const { return Empty() ? nullptr : m_Root.next; }
    AudioListNode* Tail() const { return Empty() ? nullptr : m_Root.prev; }

private:
    AudioListNode m_Root;
};

// Whether the user lets the game record (the platform's authorization; the device layer
// installs it at start-up). An empty entry lets recording go ahead.
struct RecordingAuthorizationHooks
{
    bool (*recordingAuthorized)() = nullptr;
};

class AudioManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID::AudioManager;
    // The kit's channels: the most sounds that play at once, one-shots among them.
    static constexpr int kMaxChannels = 100;

    explicit AudioManager(MemoryLabel label);
    ~AudioManager() override;

    DECLARE_OBJECT_SERIALIZE(AudioManager)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void PostLoad(int32_t mode) override;

    // The kit calls go through this port (tests give a fault-injecting one); not owned.
    void SetKitPort(AudioKitPort* port);
    // Init flags added to every kit start (kInitPullMode for tests and offline renders: the
    // caller then mixes with the system's mixBlocks).
    void SetExtraInitFlags(vexel::kit::InitFlags flags) { m_ExtraInitFlags = flags; }
    // True when the kit runs without an output thread and Update mixes the blocks due by the
    // pull clock (PullClockSeconds) on the main thread: no audio device, the "-nosound"
    // argument or VEXEL_AUDIO_PULL=1 (headless runs and the player tests).
    bool PullsOutput() const { return m_PullsOutput; }
    // Whether start-up picks the main-thread pulled output even with a device.
    static bool PulledOutputRequested();

    bool CheckResult(vexel::kit::Result result, const char* prefix);
    bool InitializeAudioSystem();
    bool SelectDriverAndSpeakerMode();
    void CloseAudioSystem();
    void ReloadAudioSystem();
    void SetOutputSampleRate(int rate);
    void SetSpeakerMode(int mode);
    double GetDSPTime() const;
    // The output rate, and the DSP buffer (length, count); (44100) and (1024, 4) without a system.
    int GetOutputSampleRate() const;
    void GetDSPBufferSize(unsigned int* length, int* count) const;

    void SetPause(bool pause);
    bool GetPause() const { return m_IsPaused; }
    void SetVolume(float volume);
    float GetVolume() const { return m_Volume; }
    // Pending starts, the listeners, the playing sources, then the kit's update.
    void Update();
    // The listeners' and the playing sources' fixed-step updates.
    void FixedUpdate();
    // Gives each pending source its scheduled start and final pause state; empties the list.
    void ProcessPendingStarts();
    // 1 (fixed step) when the object or an ancestor has a rigid body, else 2 (frame update).
    static int32_t ResolveVelocityUpdateMode(GameObject& object);

    // The start clock of a pending start request (seconds; > 0 absolute DSP time, < 0 a
    // delay from `clock`), or 0 for request 0.
    uint64_t StartClockFor(double request, uint64_t clock) const;
    // Moves a channel's scheduled start and end later by the time spent paused.
    void ShiftScheduledDelays(vexel::kit::Channel& channel, uint64_t pausedSamples, bool start,
                              bool end) const;

    void SetListenerAttributes(const vexel::kit::Vector& position, const vexel::kit::Vector& velocity,
                               const vexel::kit::Vector& forward, const vexel::kit::Vector& up);

    // Sound creation for the clips; null on failure, the kit's text and code kept.
    vexel::kit::Sound* CreateSound(const char* pathOrData, vexel::kit::CreateSoundExInfo& info,
                                   vexel::kit::Mode mode, bool useHardware);
    vexel::kit::Sound* CreateWebStreamSound(WWW* download, bool threeD, vexel::kit::SoundType hint,
                                            vexel::kit::SoundFormat format, int frequency, int channels,
                                            bool stream);
    vexel::kit::Channel* PlaySound(vexel::kit::Sound& sound, bool paused);
    // The web-stream modes for these choices.
    static vexel::kit::Mode WebStreamMode(bool threeD, vexel::kit::SoundType hint, bool stream);

    // The lists. Each node is in at most one list of each kind.
    void AddListener(AudioListNode& node);
    void RemoveListener(AudioListNode& node);
    AudioListNode* GetLastListener() const { return m_Listeners.Tail(); }
    // The first source of the playing or paused list, for tests and walks.
    AudioListNode* FirstPlaying() const { return m_Playing.Head(); }
    AudioListNode* FirstPaused() const { return m_Paused.Head(); }
    AudioListNode* FirstPending() const { return m_Pending.Head(); }
    void AddPendingStart(AudioListNode& node);
    void SetSourceListByPause(AudioListNode& node, bool paused);
    void RemoveSource(AudioListNode& listNode, AudioListNode& pendingNode);
    void AddReverbZone(AudioListNode& node);
    void RemoveReverbZone(AudioListNode& node);

    // The script scratch arrays: managed float arrays made together on the first request and
    // kept pinned until the system is next closed. The clip one holds 4,096 elements (clip
    // read callbacks), the filter one DSP length x the larger of the output and the input
    // channel counts (script filters). A request of n elements answers the array with its
    // visible length set to n; above its capacity a larger pinned array replaces it. Null
    // while no managed runtime runs.
    ScriptingArrayPtr GetClipScratchArray(size_t length);
    ScriptingArrayPtr GetFilterScratchArray(size_t length);
    // The element counts the arrays hold (0 before the first request and after a close).
    size_t GetClipScratchCapacity() const { return m_ClipScratch.capacity; }
    size_t GetFilterScratchCapacity() const { return m_FilterScratch.capacity; }
    static constexpr size_t kClipScratchLength = 4096;

    // Recording from the kit's record drivers, named by text: the names in driver order (a
    // repeated name gets " 1", " 2" ... after it), rebuilt on each read; empty without a system
    // or without the user's authorization (then StartRecording answers null, logging nothing).
    core::vector<core::string> GetRecordDevices();
    // The driver of a name; 0 (the first driver) for an unknown name.
    int GetRecordDeviceIndex(const core::string& name);
    void GetRecordDeviceCaps(int device, int* minFrequency, int* maxFrequency);
    // A new clip named "Microphone" that the device records into (mono, lengthSec seconds at
    // the frequency, looping when asked) in the sample format the driver's caps name, or null
    // (logged) when recording does not start.
    AudioClip* StartRecording(int device, bool loop, int lengthSec, int frequency);
    void EndRecording(int device);
    bool IsRecording(int device);
    // The write position in the recording clip, in sample frames.
    unsigned int GetRecordPosition(int device);

    vexel::kit::System* GetSystem() const { return m_System; }
    vexel::kit::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_FX_IgnoreVol; }
    vexel::kit::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_FX_UseVol; }
    vexel::kit::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_NoFX_IgnoreVol; }
    vexel::kit::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_NoFX_UseVol; }
    int GetActiveSpeakerMode() const { return m_ActiveSpeakerMode; }
    int GetControlPanelSpeakerMode() const { return m_ControlPanelSpeakerMode; }
    const core::string& GetLastErrorString() const { return m_LastErrorString; }
    int GetLastError() const { return m_LastError; }
    const vexel::kit::InitPlatformData& GetPlatformData() const { return m_PlatformData; }

    // The device-list callback the manager installs; public for tests.
    static vexel::kit::Result DeviceListChanged(vexel::kit::System* system,
                                                vexel::kit::SystemCallbackType type, void*, void*);

    // Serialized settings.
    float m_Volume;
    float m_RolloffScale;
    float m_SpeedOfSound;
    float m_DopplerFactor;
    int32_t m_DefaultSpeakerMode;
    int32_t m_DSPBufferSize;
    bool m_DisableAudio;

private:
    struct ScratchArray
    {
        ScriptingArrayPtr array = nullptr;
        ScriptingGCHandle handle = 0;
        size_t capacity = 0;
    };
    bool CreateScratchArrays();
    ScriptingArrayPtr RequestScratch(ScratchArray& scratch, size_t length);
    void DeleteScratchArrays();
    void ReleaseGroups();
    void PullDueBlocks();
    // The clock (seconds) the pulled output is paced by: the platform's, which is the wall
    // clock, or the host's refresh count when the player runs on a virtual clock, so that a
    // scripted run's sounds last as many frames however fast the machine plays them.
    static double PullClockSeconds();
    static constexpr int kDSPBufferCount = 4;

    AudioKitPort m_DefaultPort;
    AudioKitPort* m_Port = &m_DefaultPort;
    vexel::kit::InitFlags m_ExtraInitFlags = 0;
    bool m_PullsOutput = false;
    // The pull clock's time the pulled output started at, and the blocks mixed since.
    double m_PullStart = 0.0;
    uint64_t m_PulledBlocks = 0;
    vexel::kit::System* m_System = nullptr;
    vexel::kit::ChannelGroup* m_Master = nullptr;
    vexel::kit::ChannelGroup* m_FX_IgnoreVol = nullptr;
    vexel::kit::ChannelGroup* m_FX_UseVol = nullptr;
    vexel::kit::ChannelGroup* m_NoFX_IgnoreVol = nullptr;
    vexel::kit::ChannelGroup* m_NoFX_UseVol = nullptr;
    vexel::kit::InitPlatformData m_PlatformData;
    float m_CurrentVolume = 1.0f;
    bool m_IsPaused = false;
    int m_ActiveSpeakerMode = 2;
    unsigned int m_DriverCaps = 0;
    int m_ControlPanelSpeakerMode = 2;
    core::string m_LastErrorString;
    int m_LastError = 0;
    uint64_t m_DSPClockOffset = 0;
    uint64_t m_PausedDSPClock = 0;
    AudioList m_Playing;
    AudioList m_Paused;
    AudioList m_Listeners;
    AudioList m_Pending;
    AudioList m_ReverbZones;
    // The per-frame walks' snapshot of a source list (main thread); its storage is kept, so a
    // steady frame allocates nothing for it.
    std::vector<AudioSource*> m_FrameSources;
    ScratchArray m_ClipScratch;
    ScratchArray m_FilterScratch;
    // Record device names to driver indices, built on demand.
    core::map<core::string, int> m_RecordDevices;
};

AudioManager& GetAudioManager();
AudioManager* GetAudioManagerPtr();

// The kit's memory hooks: labelled allocations, alignment 16.
void* AudioKitAlloc(unsigned int size, vexel::kit::MemoryType type);
void* AudioKitRealloc(void* ptr, unsigned int size, vexel::kit::MemoryType type);
void AudioKitFree(void* ptr, vexel::kit::MemoryType type);
MemoryLabel AudioKitMemoryLabel(vexel::kit::MemoryType type);

// The web-stream file callbacks over a download (the user data).
vexel::kit::Result WebStreamOpen(const char* name, int unicode, unsigned int* filesize, void** handle,
                                 void** userdata);
vexel::kit::Result WebStreamClose(void* handle, void* userdata);
vexel::kit::Result WebStreamRead(void* handle, void* buffer, unsigned int sizebytes, unsigned int* bytesread,
                                 void* userdata);
vexel::kit::Result WebStreamSeek(void* handle, unsigned int pos, void* userdata);
