#pragma once

#include "Runtime/Audio/Kit/Channel.h"
#include "Runtime/Audio/Kit/ChannelGroup.h"
#include "Runtime/Audio/Kit/DSP.h"
#include "Runtime/Audio/Kit/Outputs.h"
#include "Runtime/Audio/Kit/Reverb3D.h"
#include "Runtime/Audio/Kit/Sound.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vexel::kit
{
struct SoundBytes; // where a new sound's bytes are (kit internal, SystemSounds.cpp)

// A record device of the `fake` driver: a test sets its name, caps and where its samples
// come from (a generator of sample `frame` of channel 0, or a sound's data).
struct FakeRecordDriver
{
    const char* name = "";
    Caps caps = kCapsNone;
    float (*generator)(uint64_t frame, void* context) = nullptr;
    void* context = nullptr;
    Sound* source = nullptr;
};

// The kit's root: output, mixer, DSP clock, channels, groups, sounds and units.
class System
{
public:
    // Made and destroyed by the system (through the memory hooks).
    ~System();
    System() = default;
    static Result Create(System** system);
    Result release();

    Result setOutput(OutputType output);
    Result getOutput(OutputType* output);
    Result getNumDrivers(int* count);
    Result getDriverInfo(int id, char* name, int length);
    Result setDriver(int driver);
    Result getDriver(int* driver);
    Result getDriverCaps(int id, Caps* caps, int* minFrequency, int* maxFrequency,
                         SpeakerMode* controlPanelMode);
    Result setSpeakerMode(SpeakerMode mode);
    Result getSpeakerMode(SpeakerMode* mode);
    Result setSoftwareFormat(int sampleRate, SoundFormat format, int outputChannels, int maxInputChannels,
                             ResamplerType resampler);
    Result getSoftwareFormat(int* sampleRate, SoundFormat* format, int* outputChannels, int* maxInputChannels,
                             ResamplerType* resampler, int* bits);
    Result setDSPBufferSize(unsigned int length, int count);
    Result getDSPBufferSize(unsigned int* length, int* count);
    Result setStreamBufferSize(unsigned int size, TimeUnit unit);
    Result getStreamBufferSize(unsigned int* size, TimeUnit* unit);
    Result set3DRolloffCallback(RolloffCallback callback);
    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale);
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                   const Vector* forward, const Vector* up);
    Result get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward,
                                   Vector* up);

    Result init(int maxChannels, InitFlags flags, void* extraDriverData);
    Result close();
    // Main thread, once a frame: 3-D gains (the rolloff callback once per 3-D channel).
    Result update();
    // Pull mode (kInitPullMode, or the wav-writer output): renders `blocks` DSP blocks now and
    // hands back the interleaved float output (blocks × buffer length frames). No device is
    // touched. While the null output's thread mixes, this answers kErrUnsupported.
    Result mixBlocks(int blocks, const float** output, unsigned int* frames);
    Result getDSPClock(uint64_t* clock);
    Result getExtraDriverData(void** data);
    Result setCallback(SystemCallback callback);
    // Marks the output device list as changed (a device came or went); the next update
    // calls the system callback with kSystemCallbackDeviceListChanged.
    void NotifyDeviceListChanged() { m_DeviceListChanged = true; }

    Result createSound(const char* nameOrData, Mode mode, CreateSoundExInfo* exinfo, Sound** sound);
    Result createStream(const char* nameOrData, Mode mode, CreateSoundExInfo* exinfo, Sound** sound);
    Result createDSP(const DspDescription* description, DSP** dsp);
    Result createDSPByType(DspType type, DSP** dsp);
    Result createChannelGroup(const char* name, ChannelGroup** group);
    Result getMasterChannelGroup(ChannelGroup** group);
    // channelId -1: a free channel, or the one with the highest priority number when full.
    Result playSound(int channelId, Sound* sound, bool paused, Channel** channel);
    // A unit (not in a chain) as a channel's source: the channel plays its output of a
    // silent block at the output rate until stopped or the unit is released.
    Result playDSP(int channelId, DSP* dsp, bool paused, Channel** channel);
    Result getChannelsPlaying(int* count);

    Result setFakeRecordDrivers(const FakeRecordDriver* drivers, int count);
    Result getRecordNumDrivers(int* count);
    Result getRecordDriverInfo(int id, char* name, int length);
    Result getRecordDriverCaps(int id, Caps* caps, int* minFrequency, int* maxFrequency);
    // Fills `sound` (a sample) from the driver as the DSP clock advances.
    Result recordStart(int id, Sound* sound, bool loop);
    Result recordStop(int id);
    Result getRecordPosition(int id, unsigned int* position);
    Result isRecording(int id, bool* recording);

    // The reverb bus of the last block (what the channels' sends put in).
    Result getReverbBus(const float** data, unsigned int* frames);
    // A 3-D reverb environment; the update blends them into the global reverb.
    Result createReverb3D(Reverb3D** reverb);
    // The blend of the last update: the send's weight (0: no reverb) and the record.
    Result getReverbBlend(float* weight, ReverbProperties* properties);

    // Kit internals.
    std::recursive_mutex& MixerLock() { return m_MixerLock; }
    Result ReleaseSound(Sound* sound);
    Result ReleaseDsp(DSP* dsp);
    Result ReleaseReverb(Reverb3D* reverb);
    Result ReleaseGroup(ChannelGroup* group);
    int OutputRate() const { return m_SampleRate; }
    int OutputChannels() const { return SpeakerModeChannels(m_SpeakerMode); }
    const Vector& ListenerPosition() const { return m_Listener[0]; }
    void ChannelEnded(Voice* channel);
    // Channel handles: the value for a voice's current play, and the live voice of a value.
    static Channel* ChannelHandle(const System* system, int slot, uint32_t generation);
    // The system a handle names (null for none), and, with its mixer lock held, the voice.
    static System* SystemOfChannel(const Channel* handle);
    static Voice* ResolveChannel(const Channel* handle);
    void Get3DState(float* dopplerScale, float* distanceFactor, float* rolloffScale,
                    RolloffCallback* rolloff) const;
    void GetListener(Vector* position, Vector* velocity, Vector* forward, Vector* up) const;
    void ForEachChannelOf(const ChannelGroup* group, uint64_t clock, unsigned int frames, int channels,
                          float* out, float* scratch);

private:
    void MixBlock(float* out);
    // Opens the device layer of the output init chose; kOk for the null output.
    Result OpenOutput(InitFlags flags, void* extraDriverData);
    void CloseOutput();
    // The OpenAL output's thread: keeps the device's queue of blocks full.
    void RunOpenALThread();
    // The OpenAL devices that open, listed once per system (again after a device-list change).
    const DeviceNames& OpenALDrivers();
    // The fake drivers, then the OpenAL capture devices.
    void AppendCaptureDrivers();
    // Mixer lock held: the slot a new play takes (channelId -1: a free one, else the least
    // important), or null for a bad id.
    Voice* TakeSlot(int channelId);
    // The null output's real-time thread: one block each block length of wall time.
    void RunOutputThread();
    void StopOutputThread();
    void AdvanceRecording(uint64_t from, uint64_t to);
    // A sound from its source: the caller's PCM callbacks, the caller's file callbacks,
    // memory or a file region; compressed sounds are decoded whole.
    Result MakeSound(const char* nameOrData, Mode mode, CreateSoundExInfo* exinfo, Sound** sound);
    Result MakeUserSound(Mode mode, CreateSoundExInfo* exinfo, Sound** out);
    // A sound of PCM in its layout (closes the bytes' file when it fails); a sample is read whole.
    Result MakePcmSound(SoundType type, const PcmLayout& layout, Mode mode, CreateSoundExInfo* exinfo,
                        SoundBytes& bytes, Sound** out);
    Result ReadWholeSample(Sound* sound, Sound** out);
    // A sound of a compressed type, decoded whole (closes `fd` when the bytes come from a file).
    Result MakeDecodedSound(SoundType type, const uint8_t* memory, int fd, uint64_t base, uint64_t size,
                            Mode mode, CreateSoundExInfo* exinfo, Sound** out);

    struct Recording
    {
        FakeRecordDriver driver;
        bool capture = false;            // an OpenAL capture device named `name`
        OpenALCapture* device = nullptr; // open while recording
        char name[256] = {};
        Sound* sound = nullptr;
        bool loop = false;
        bool active = false;
        uint64_t delivered = 0; // frames written since start
        uint64_t startClock = 0;
    };

    // Mixer lock held: the frame's samples into a recording's sound; what the device has
    // captured since the last block.
    static void StoreRecordedFrame(Sound& target, uint64_t frameIndex, const float* in);
    void AdvanceCapture(Recording& r);
    // OpenAL capture records 16-bit samples.
    static constexpr Caps kCaptureCaps = 0x10;

    void BlendReverbs();
    static int Register(System* system);
    static void Unregister(System* system);

    int m_Index = -1; // in the table channel handles name systems by
    // Held while a block mixes and by every change of what the mixer reads (voices, groups,
    // units, the tree). Recursive: the mixer's callbacks (a unit's read, a stream's read) and
    // the rolloff callback of a play or an update may call the kit again on the same thread.
    std::recursive_mutex m_MixerLock;
    bool m_PullMode = true;
    std::thread m_OutputThread;
    std::mutex m_OutputWake;
    std::condition_variable m_OutputStop;
    bool m_OutputRunning = false; // guarded by m_OutputWake
    std::vector<float, KitAllocator<float, kMemoryDsp>>
        m_OutputThreadBlock; // held while a block mixes; releases of units and sounds take it
    bool m_Initialised = false;
    OutputType m_Output = kOutputAutodetect;
    int m_Driver = 0;
    SpeakerMode m_SpeakerMode = kSpeakerModeStereo;
    int m_SampleRate = 48000;
    SoundFormat m_Format = kFormatPcm16;
    int m_MaxInputChannels = 8;
    ResamplerType m_Resampler = kResamplerLinear;
    unsigned int m_BufferLength = 1024;
    int m_BufferCount = 4;
    unsigned int m_StreamBufferSize = 16384;
    TimeUnit m_StreamBufferUnit = kTimeUnitPcmBytes;
    void* m_ExtraDriverData = nullptr;
    SystemCallback m_Callback = nullptr;
    bool m_DeviceListChanged = false;
    RolloffCallback m_Rolloff = nullptr;
    float m_DopplerScale = 1.0f;
    float m_DistanceFactor = 1.0f;
    float m_RolloffScale = 1.0f;
    Vector m_Listener[4] = {};
    Vector m_ListenerVelocity;
    Vector m_ListenerForward{0, 0, 1};
    Vector m_ListenerUp{0, 1, 0};
    std::atomic<uint64_t> m_Clock{0}; // written by the mixer, read from any thread

    std::vector<Voice, KitAllocator<Voice>> m_Channels;
    ChannelGroup* m_Master = nullptr;
    std::vector<ChannelGroup*, KitAllocator<ChannelGroup*>> m_Groups;
    // Released groups, detached and empty, taken again by the next createChannelGroup with
    // their buffers: a source woken and put to sleep every few frames costs no memory. Mixer
    // lock.
    std::vector<ChannelGroup*, KitAllocator<ChannelGroup*>> m_SpareGroups;
    std::vector<Sound*, KitAllocator<Sound*>> m_Sounds;
    std::vector<DSP*, KitAllocator<DSP*>> m_Dsps;
    std::vector<float, KitAllocator<float, kMemoryDsp>> m_OutputBuffer;
    std::vector<float, KitAllocator<float, kMemoryDsp>> m_Reverb;
    std::vector<float, KitAllocator<float, kMemoryDsp>> m_VoiceScratch;
    std::vector<Reverb3D*, KitAllocator<Reverb3D*>> m_Reverbs;
    Effect* m_GlobalReverb = nullptr; // renders the reverb bus
    float m_GlobalReverbParameters[16] = {};
    float m_ReverbWeight = 0.0f; // mixer lock
    ReverbProperties m_ReverbBlend = *ReverbPreset(0);
    std::vector<Recording, KitAllocator<Recording>> m_Recordings;
    bool m_CaptureListed = false;
    WavFileSink* m_WavFile = nullptr;
    OpenALOutput* m_Openal = nullptr;
    bool m_OpenalListed = false;
    DeviceNames m_OpenalDrivers;
    std::vector<float, KitAllocator<float, kMemoryDsp>> m_Rendered; // loopback: what OpenAL rendered
};
} // namespace vexel::kit
