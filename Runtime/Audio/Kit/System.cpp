// The system's set-up and settings: creation, the output and its drivers, the software
// format and buffers, the 3-D settings and the listener, init, close and the frame's update.

#include "Runtime/Audio/Kit/System.h"

#include "Runtime/Audio/Kit/Internal/DriverInfo.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <algorithm>
#include <atomic>

namespace vexel::kit
{
namespace
{
// One level for the whole process, shared by every System; atomic, so threads can set and read it
// without the mixer lock.
std::atomic<int> g_DebugLevel{0};
} // namespace

// Allocates and registers a system but opens no output; that waits for init. On either failure
// past the null check *system ends up null, so the caller never holds a half-made object.
Result System::Create(System** system)
{
    if (!system)
    {
        return kErrInvalidParam;
    }
    *system = KitNew<System>(kMemoryNormal);
    if (!*system)
    {
        return kErrMemory;
    }
    (*system)->m_Index = Register(*system);
    if ((*system)->m_Index < 0)
    {
        ErrorString("Too many audio systems at once.");
        KitDelete(*system, kMemoryNormal);
        *system = nullptr;
        return kErrMemory;
    }
    return kOk;
}

// close runs first, so the system is still registered while its sounds, units and groups are
// deleted. After an explicit close it returns at once.
System::~System()
{
    close();
    Unregister(this);
}

Result System::release()
{
    // The object is gone after this line, so nothing below may touch a member.
    KitDelete(this, kMemoryNormal);
    return kOk;
}

Result System::setOutput(OutputType output)
{
    // The output is fixed from a successful init until close.
    if (m_Initialised)
    {
        return kErrInitialized;
    }
    if (output < kOutputAutodetect || output > kOutputOpenAL)
    {
        return kErrInvalidParam;
    }
    m_Output = output;
    // A driver id counts within one output's list, so the old one means nothing after a switch.
    m_Driver = 0;
    return kOk;
}

Result System::getOutput(OutputType* output)
{
    if (!output)
    {
        return kErrInvalidParam;
    }
    *output = m_Output;
    return kOk;
}

Result System::getNumDrivers(int* count)
{
    if (!count)
    {
        return kErrInvalidParam;
    }
    // The no-sound and file outputs have their one driver each; OpenAL's are the devices that
    // open, not the ones it lists.
    if (m_Output == kOutputNoSound || m_Output == kOutputWavWriter)
    {
        *count = 1;
    }
    else if (m_Output == kOutputOpenAL || m_Output == kOutputAutodetect)
    {
        *count = int(OpenALDrivers().size()); // autodetect takes OpenAL when a device opens
    }
    else
    {
        *count = 0;
    }
    return kOk;
}

Result System::getDriverInfo(int id, char* name, int length)
{
    int count = 0;
    getNumDrivers(&count);
    // Valid ids run from 0 to count - 1; an output with no drivers refuses every id.
    if (id < 0 || id >= count)
    {
        return kErrInvalidParam;
    }
    if (m_Output == kOutputOpenAL || m_Output == kOutputAutodetect)
    {
        return CopyName(OpenALDrivers()[size_t(id)].text, name, length);
    }
    return CopyName(m_Output == kOutputNoSound ? "No sound" : "Wave file writer", name, length);
}

Result System::setDriver(int driver)
{
    int count = 0;
    getNumDrivers(&count);
    // Driver 0 is accepted even when the list is empty, so the default can be set on a machine
    // without a device. With two drivers 0 and 1 pass, -1 and 2 do not.
    if (driver != 0 && (driver < 0 || driver >= count))
    {
        return kErrInvalidParam;
    }
    m_Driver = driver;
    return kOk;
}

Result System::getDriver(int* driver)
{
    if (!driver)
    {
        return kErrInvalidParam;
    }
    *driver = m_Driver;
    return kOk;
}

// Only the id is checked against the real list; the caps, rates and speaker mode are the same for
// each driver, and no device is asked. Null outputs are skipped.
Result System::getDriverCaps(int id, Caps* caps, int* minFrequency, int* maxFrequency,
                             SpeakerMode* controlPanelMode)
{
    int count = 0;
    getNumDrivers(&count);
    if (id < 0 || id >= count)
    {
        return kErrInvalidParam;
    }
    if (caps)
    {
        *caps = kCapsOutputMultichannel | kCapsOutputFormatPcm16 | kCapsOutputFormatPcmFloat;
    }
    if (minFrequency)
    {
        *minFrequency = kStandardRates[0];
    }
    if (maxFrequency)
    {
        *maxFrequency = kStandardRates[std::size(kStandardRates) - 1];
    }
    if (controlPanelMode)
    {
        *controlPanelMode = kSpeakerModeStereo;
    }
    return kOk;
}

Result System::setSpeakerMode(SpeakerMode mode)
{
    // init sizes the reverb bus, the voice scratch and the voices' capture from the channel count,
    // so the mode can't change under them.
    if (m_Initialised)
    {
        return kErrInitialized;
    }
    if (mode < kSpeakerModeRaw || mode > kSpeakerModeMatrixStereo)
    {
        return kErrInvalidSpeaker;
    }
    m_SpeakerMode = mode;
    return kOk;
}

Result System::getSpeakerMode(SpeakerMode* mode)
{
    if (!mode)
    {
        return kErrInvalidParam;
    }
    *mode = m_SpeakerMode;
    return kOk;
}

Result System::setSoftwareFormat(int sampleRate, SoundFormat format, int outputChannels, int maxInputChannels,
                                 ResamplerType resampler)
{
    if (m_Initialised)
    {
        return kErrInitialized;
    }
    // The match is exact: 48000 passes, 47999 is refused rather than rounded.
    if (std::find(std::begin(kStandardRates), std::end(kStandardRates), sampleRate) ==
        std::end(kStandardRates))
    {
        ErrorString("Audio output sample rate must be one of the standard rates from 8000 to 192000.");
        return kErrOutputFormat;
    }
    if (format < kFormatPcm8 || format > kFormatPcmFloat || outputChannels < 0 || maxInputChannels < 0)
    {
        return kErrInvalidParam;
    }
    // Stored only after all checks, so a refused call changes nothing. outputChannels is
    // range-checked but not kept: the channel count comes from the speaker mode, which is also
    // what getSoftwareFormat reports.
    m_SampleRate = sampleRate;
    m_Format = format;
    m_MaxInputChannels = maxInputChannels;
    m_Resampler = resampler;
    return kOk;
}

Result System::getSoftwareFormat(int* sampleRate, SoundFormat* format, int* outputChannels,
                                 int* maxInputChannels, ResamplerType* resampler, int* bits)
{
    if (sampleRate)
    {
        *sampleRate = m_SampleRate;
    }
    if (format)
    {
        *format = m_Format;
    }
    if (outputChannels)
    {
        *outputChannels = OutputChannels();
    }
    if (maxInputChannels)
    {
        *maxInputChannels = m_MaxInputChannels;
    }
    if (resampler)
    {
        *resampler = m_Resampler;
    }
    if (bits)
    {
        // A temporary layout, used just for its bytes per sample: 16-bit PCM gives 2 * 8 = 16.
        PcmLayout layout;
        layout.format = m_Format;
        *bits = layout.BytesPerSample() * 8;
    }
    return kOk;
}

Result System::setDSPBufferSize(unsigned int length, int count)
{
    if (m_Initialised)
    {
        return kErrInitialized;
    }
    // Both ends are included, and the length need not be a power of two: 1000 passes. The default
    // 1024 frames at 48000 Hz last about 21 ms, and four such buffers about 85 ms.
    if (length < 64 || length > 8192 || count < 2 || count > 16)
    {
        return kErrInvalidParam;
    }
    m_BufferLength = length;
    m_BufferCount = count;
    return kOk;
}

Result System::getDSPBufferSize(unsigned int* length, int* count)
{
    if (length)
    {
        *length = m_BufferLength;
    }
    if (count)
    {
        *count = m_BufferCount;
    }
    return kOk;
}

// Unlike the DSP buffer size, this can be changed after init too. A size is kept with its unit and
// not converted here.
Result System::setStreamBufferSize(unsigned int size, TimeUnit unit)
{
    if (size == 0 || (unit != kTimeUnitMs && unit != kTimeUnitPcm && unit != kTimeUnitPcmBytes))
    {
        return kErrInvalidParam;
    }
    m_StreamBufferSize = size;
    m_StreamBufferUnit = unit;
    return kOk;
}

Result System::getStreamBufferSize(unsigned int* size, TimeUnit* unit)
{
    if (size)
    {
        *size = m_StreamBufferSize;
    }
    if (unit)
    {
        *unit = m_StreamBufferUnit;
    }
    return kOk;
}

Result System::set3DRolloffCallback(RolloffCallback callback)
{
    m_Rolloff = callback;
    return kOk;
}

Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    // Written as negated comparisons so that NaN is refused too: every comparison with NaN is
    // false, while a plain `dopplerScale < 0` would let it through. The two scales may be 0, the
    // distance factor may not.
    if (!(dopplerScale >= 0) || !(distanceFactor > 0) || !(rolloffScale >= 0))
    {
        return kErrInvalidParam;
    }
    m_DopplerScale = dopplerScale;
    m_DistanceFactor = distanceFactor;
    m_RolloffScale = rolloffScale;
    return kOk;
}

Result System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale)
{
    if (dopplerScale)
    {
        *dopplerScale = m_DopplerScale;
    }
    if (distanceFactor)
    {
        *distanceFactor = m_DistanceFactor;
    }
    if (rolloffScale)
    {
        *rolloffScale = m_RolloffScale;
    }
    return kOk;
}

Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                       const Vector* forward, const Vector* up)
{
    // There is one listener, index 0.
    if (listener != 0)
    {
        return kErrInvalidParam;
    }
    // A null vector leaves that attribute as it was, so a caller can move the listener without
    // repeating its orientation. Directions are stored as given, not normalised.
    if (position)
    {
        m_Listener[0] = *position;
    }
    if (velocity)
    {
        m_ListenerVelocity = *velocity;
    }
    if (forward)
    {
        m_ListenerForward = *forward;
    }
    if (up)
    {
        m_ListenerUp = *up;
    }
    return kOk;
}

Result System::get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward,
                                       Vector* up)
{
    if (listener != 0)
    {
        return kErrInvalidParam;
    }
    GetListener(position, velocity, forward, up);
    return kOk;
}

void System::GetListener(Vector* position, Vector* velocity, Vector* forward, Vector* up) const
{
    if (position)
    {
        *position = m_Listener[0];
    }
    if (velocity)
    {
        *velocity = m_ListenerVelocity;
    }
    if (forward)
    {
        *forward = m_ListenerForward;
    }
    if (up)
    {
        *up = m_ListenerUp;
    }
}

// Unlike GetListener, this writes through all four pointers unchecked, so none may be null.
void System::Get3DState(float* dopplerScale, float* distanceFactor, float* rolloffScale,
                        RolloffCallback* rolloff) const
{
    *dopplerScale = m_DopplerScale;
    *distanceFactor = m_DistanceFactor;
    *rolloffScale = m_RolloffScale;
    *rolloff = m_Rolloff;
}

// Opens the output first, then builds the voices, master group and reverb state, and starts the
// output thread last, once all the state set here is in place.
Result System::init(int maxChannels, InitFlags flags, void* extraDriverData)
{
    if (m_Initialised)
    {
        return kErrInitialized;
    }
    if (maxChannels < 1 || maxChannels > 4093)
    {
        return kErrInvalidParam;
    }
    const bool loopback = (flags & kInitOpenALLoopback) != 0;
    if (m_Output == kOutputAutodetect)
    {
        // The choice replaces autodetect in m_Output, so getOutput reports it from here on and a
        // later init keeps it. Loopback picks OpenAL without listing the devices.
        m_Output = !loopback && OpenALDrivers().empty() ? kOutputNoSound : kOutputOpenAL;
    }
    // setOutput takes any type in the enum's range; the ones with no implementation here are
    // turned down at this point.
    if (m_Output != kOutputNoSound && m_Output != kOutputWavWriter && m_Output != kOutputOpenAL)
    {
        return kErrOutputInit;
    }
    if (const Result opened = OpenOutput(flags, extraDriverData); opened != kOk)
    {
        return opened;
    }
    m_ExtraDriverData = extraDriverData;
    m_Channels.resize(size_t(maxChannels));
    int slot = 0;
    for (Voice& channel : m_Channels)
    {
        // The slot is the voice's index in m_Channels, which is how a channel handle names it
        // together with a generation.
        channel.m_Slot = slot++;
        channel.m_System = this;
        channel.m_Capture.Init(OutputChannels());
    }
    m_Master = KitNew<ChannelGroup>(kMemoryNormal, this, "master");
    if (!m_Master)
    {
        return kErrMemory;
    }
    // One block of interleaved floats: 1024 frames of two channels make 2048 values. The voice
    // scratch and the thread's block take the same size.
    m_Reverb.assign(size_t(m_BufferLength) * size_t(OutputChannels()), 0.0f);
    m_VoiceScratch.assign(m_Reverb.size(), 0.0f);
    m_GlobalReverb = CreateEffect(kDspSfxReverb, m_GlobalReverbParameters, 16);
    m_GlobalReverbParameters[effect::kReverbDry] = -10000.0f; // the bus's wet part alone
    m_ReverbWeight = 0.0f;
    m_ReverbBlend = *ReverbPreset(0);
    m_Clock = 0;
    m_Initialised = true;
    // The file and the loopback device are written as the caller pulls blocks; a device is fed
    // by the output thread.
    m_PullMode =
        m_Output == kOutputOpenAL ? loopback : (flags & kInitPullMode) != 0 || m_Output != kOutputNoSound;
    if (!m_PullMode)
    {
        m_OutputThreadBlock.assign(m_Reverb.size(), 0.0f);
        // Set before the thread exists, so it can't start up and find itself already stopped; for
        // the same reason no lock is needed here.
        m_OutputRunning = true;
        m_OutputThread = std::thread([this] { RunOutputThread(); });
    }
    return kOk;
}

// Tears down in dependency order and can be called again: a second call returns kOk. Settings such
// as the rate, speaker mode and listener survive for the next init.
Result System::close()
{
    if (!m_Initialised)
    {
        return kOk;
    }
    // Must come before the mixer lock is taken: the thread needs that lock to mix a block, so
    // waiting for it with the lock held could deadlock.
    StopOutputThread();
    CloseOutput();
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    // Voices let go of their sources first, so none points at a sound or unit deleted below.
    for (Voice& channel : m_Channels)
    {
        channel.m_Sound = nullptr;
        channel.m_Generator = nullptr;
    }
    for (Sound* sound : m_Sounds)
    {
        KitDelete(sound, kMemoryNormal);
    }
    for (DSP* dsp : m_Dsps)
    {
        KitDelete(dsp, kMemoryNormal);
    }
    for (ChannelGroup* group : m_Groups)
    {
        KitDelete(group, kMemoryNormal);
    }
    for (ChannelGroup* group : m_SpareGroups)
    {
        KitDelete(group, kMemoryNormal);
    }
    KitDelete(m_Master, kMemoryNormal);
    m_Master = nullptr;
    for (Reverb3D* reverb : m_Reverbs)
    {
        KitDelete(reverb, kMemoryNormal);
    }
    // Swapping with an empty temporary frees the buffer, where clear() would keep the capacity.
    decltype(m_Reverbs)().swap(m_Reverbs);
    DestroyEffect(m_GlobalReverb);
    m_GlobalReverb = nullptr;
    m_ReverbWeight = 0.0f;
    // Release the containers' memory too: after release nothing of the kit is live.
    decltype(m_Sounds)().swap(m_Sounds);
    decltype(m_Dsps)().swap(m_Dsps);
    decltype(m_Groups)().swap(m_Groups);
    decltype(m_SpareGroups)().swap(m_SpareGroups);
    decltype(m_Channels)().swap(m_Channels);
    decltype(m_OutputBuffer)().swap(m_OutputBuffer);
    decltype(m_Reverb)().swap(m_Reverb);
    decltype(m_VoiceScratch)().swap(m_VoiceScratch);
    decltype(m_OutputThreadBlock)().swap(m_OutputThreadBlock);
    for (Recording& r : m_Recordings)
    {
        KitDelete(r.device, kMemoryNormal);
    }
    decltype(m_Recordings)().swap(m_Recordings);
    m_CaptureListed = false;
    decltype(m_OpenalDrivers)().swap(m_OpenalDrivers);
    // Reset together with the list, so the next query lists the devices anew instead of trusting
    // an empty list.
    m_OpenalListed = false;
    decltype(m_Rendered)().swap(m_Rendered);
    m_Initialised = false;
    return kOk;
}

Result System::update()
{
    if (!m_Initialised)
    {
        return kErrUninitialized;
    }
    {
        // The mixer reads what Update3D writes; a rolloff callback that calls the channel
        // takes the (recursive) lock again.
        std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
        for (Voice& channel : m_Channels)
        {
            if (channel.Live())
            {
                channel.Update3D();
            }
        }
    }
    BlendReverbs();
    if (m_DeviceListChanged)
    {
        // Cleared before the callback, so a change reported from inside it is kept for the next
        // update.
        m_DeviceListChanged = false;
        // Also before the callback, so a getNumDrivers call made there sees the new devices.
        m_OpenalListed = false;
        if (m_Callback)
        {
            // Runs after the scope of the mixer lock above has ended, so a slow callback doesn't
            // hold up mixing through it.
            m_Callback(this, kSystemCallbackDeviceListChanged, nullptr, nullptr);
        }
    }
    return kOk;
}

Result Debug_SetLevel(int level)
{
    g_DebugLevel = level;
    return kOk;
}

int Debug_GetLevel()
{
    return g_DebugLevel;
}

Result System::setCallback(SystemCallback callback)
{
    // One callback per system: a new one replaces the last, and null turns the notifications off.
    m_Callback = callback;
    return kOk;
}

Result System::getExtraDriverData(void** data)
{
    if (!data)
    {
        return kErrInvalidParam;
    }
    *data = m_ExtraDriverData;
    return kOk;
}
} // namespace vexel::kit
