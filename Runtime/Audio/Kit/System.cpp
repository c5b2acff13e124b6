#include "Runtime/Audio/Kit/System.h"

#include "Runtime/Audio/Kit/Decoders.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vexel::kit
{
namespace
{
// A unicode sound name back to the bytes the file system takes.
std::string Utf16ToUtf8(const char16_t* text)
{
    std::string out;
    for (; *text; ++text)
    {
        uint32_t c = *text;
        if (c >= 0xD800 && c < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[1]) - 0xDC00);
            ++text;
        }
        if (c < 0x80)
        {
            out += char(c);
        }
        else if (c < 0x800)
        {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
        else
        {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::atomic<int> g_DebugLevel{0};

constexpr int kStandardRates[] = {8000,  11025, 16000, 22050, 24000,  32000,
                                  44100, 48000, 88200, 96000, 176400, 192000};
constexpr size_t kMaxDriverName = 255;

// A sound given in memory: the reader never reads past the block.
struct MemoryBlock
{
    const uint8_t* data;
    uint64_t size;
};

bool MemoryRead(void* context, uint64_t offset, void* buffer, size_t size)
{
    const MemoryBlock* block = static_cast<const MemoryBlock*>(context);
    if (offset > block->size || size > block->size - offset)
    {
        return false;
    }
    std::memcpy(buffer, block->data + offset, size);
    return true;
}

bool FileRead(void* context, uint64_t offset, void* buffer, size_t size)
{
    const int fd = *static_cast<int*>(context);
    return ::pread(fd, buffer, size, off_t(offset)) == ssize_t(size);
}

Result CopyName(const char* source, char* name, int length)
{
    if (!name || length < 1)
    {
        return kErrInvalidParam;
    }
    const size_t limit = std::min(size_t(length - 1), kMaxDriverName);
    const size_t n = std::min(std::strlen(source), limit);
    std::memcpy(name, source, n);
    name[n] = '\0';
    return kOk;
}

// Types with a decoder in this kit.
bool HasDecoder(SoundType type)
{
    return type == kSoundTypeWav || type == kSoundTypeRaw || type == kSoundTypeUnknown ||
           IsCompressedType(type);
}
} // namespace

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
    (*system)->index_ = Register(*system);
    if ((*system)->index_ < 0)
    {
        ErrorString("Too many audio systems at once.");
        KitDelete(*system, kMemoryNormal);
        *system = nullptr;
        return kErrMemory;
    }
    return kOk;
}

System::~System()
{
    close();
    Unregister(this);
}

Result System::release()
{
    KitDelete(this, kMemoryNormal);
    return kOk;
}

Result System::setOutput(OutputType output)
{
    if (initialised_)
    {
        return kErrInitialized;
    }
    if (output < kOutputAutodetect || output > kOutputOpenAL)
    {
        return kErrInvalidParam;
    }
    output_ = output;
    driver_ = 0;
    return kOk;
}

Result System::getOutput(OutputType* output)
{
    if (!output)
    {
        return kErrInvalidParam;
    }
    *output = output_;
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
    if (output_ == kOutputNoSound || output_ == kOutputWavWriter)
    {
        *count = 1;
    }
    else if (output_ == kOutputOpenAL || output_ == kOutputAutodetect)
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
    if (id < 0 || id >= count)
    {
        return kErrInvalidParam;
    }
    if (output_ == kOutputOpenAL || output_ == kOutputAutodetect)
    {
        return CopyName(OpenALDrivers()[size_t(id)].text, name, length);
    }
    return CopyName(output_ == kOutputNoSound ? "No sound" : "Wave file writer", name, length);
}

Result System::setDriver(int driver)
{
    int count = 0;
    getNumDrivers(&count);
    if (driver != 0 && (driver < 0 || driver >= count))
    {
        return kErrInvalidParam;
    }
    driver_ = driver;
    return kOk;
}

Result System::getDriver(int* driver)
{
    if (!driver)
    {
        return kErrInvalidParam;
    }
    *driver = driver_;
    return kOk;
}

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
    if (initialised_)
    {
        return kErrInitialized;
    }
    if (mode < kSpeakerModeRaw || mode > kSpeakerModeMatrixStereo)
    {
        return kErrInvalidSpeaker;
    }
    speakerMode_ = mode;
    return kOk;
}

Result System::getSpeakerMode(SpeakerMode* mode)
{
    if (!mode)
    {
        return kErrInvalidParam;
    }
    *mode = speakerMode_;
    return kOk;
}

Result System::setSoftwareFormat(int sampleRate, SoundFormat format, int outputChannels, int maxInputChannels,
                                 ResamplerType resampler)
{
    if (initialised_)
    {
        return kErrInitialized;
    }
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
    sampleRate_ = sampleRate;
    format_ = format;
    maxInputChannels_ = maxInputChannels;
    resampler_ = resampler;
    return kOk;
}

Result System::getSoftwareFormat(int* sampleRate, SoundFormat* format, int* outputChannels,
                                 int* maxInputChannels, ResamplerType* resampler, int* bits)
{
    if (sampleRate)
    {
        *sampleRate = sampleRate_;
    }
    if (format)
    {
        *format = format_;
    }
    if (outputChannels)
    {
        *outputChannels = OutputChannels();
    }
    if (maxInputChannels)
    {
        *maxInputChannels = maxInputChannels_;
    }
    if (resampler)
    {
        *resampler = resampler_;
    }
    if (bits)
    {
        PcmLayout layout;
        layout.format = format_;
        *bits = layout.BytesPerSample() * 8;
    }
    return kOk;
}

Result System::setDSPBufferSize(unsigned int length, int count)
{
    if (initialised_)
    {
        return kErrInitialized;
    }
    if (length < 64 || length > 8192 || count < 2 || count > 16)
    {
        return kErrInvalidParam;
    }
    bufferLength_ = length;
    bufferCount_ = count;
    return kOk;
}

Result System::getDSPBufferSize(unsigned int* length, int* count)
{
    if (length)
    {
        *length = bufferLength_;
    }
    if (count)
    {
        *count = bufferCount_;
    }
    return kOk;
}

Result System::setStreamBufferSize(unsigned int size, TimeUnit unit)
{
    if (size == 0 || (unit != kTimeUnitMs && unit != kTimeUnitPcm && unit != kTimeUnitPcmBytes))
    {
        return kErrInvalidParam;
    }
    streamBufferSize_ = size;
    streamBufferUnit_ = unit;
    return kOk;
}

Result System::getStreamBufferSize(unsigned int* size, TimeUnit* unit)
{
    if (size)
    {
        *size = streamBufferSize_;
    }
    if (unit)
    {
        *unit = streamBufferUnit_;
    }
    return kOk;
}

Result System::set3DRolloffCallback(RolloffCallback callback)
{
    rolloff_ = callback;
    return kOk;
}

Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    if (!(dopplerScale >= 0) || !(distanceFactor > 0) || !(rolloffScale >= 0))
    {
        return kErrInvalidParam;
    }
    dopplerScale_ = dopplerScale;
    distanceFactor_ = distanceFactor;
    rolloffScale_ = rolloffScale;
    return kOk;
}

Result System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale)
{
    if (dopplerScale)
    {
        *dopplerScale = dopplerScale_;
    }
    if (distanceFactor)
    {
        *distanceFactor = distanceFactor_;
    }
    if (rolloffScale)
    {
        *rolloffScale = rolloffScale_;
    }
    return kOk;
}

Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                       const Vector* forward, const Vector* up)
{
    if (listener != 0)
    {
        return kErrInvalidParam;
    }
    if (position)
    {
        listener_[0] = *position;
    }
    if (velocity)
    {
        listenerVelocity_ = *velocity;
    }
    if (forward)
    {
        listenerForward_ = *forward;
    }
    if (up)
    {
        listenerUp_ = *up;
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
        *position = listener_[0];
    }
    if (velocity)
    {
        *velocity = listenerVelocity_;
    }
    if (forward)
    {
        *forward = listenerForward_;
    }
    if (up)
    {
        *up = listenerUp_;
    }
}

void System::Get3DState(float* dopplerScale, float* distanceFactor, float* rolloffScale,
                        RolloffCallback* rolloff) const
{
    *dopplerScale = dopplerScale_;
    *distanceFactor = distanceFactor_;
    *rolloffScale = rolloffScale_;
    *rolloff = rolloff_;
}

Result System::init(int maxChannels, InitFlags flags, void* extraDriverData)
{
    if (initialised_)
    {
        return kErrInitialized;
    }
    if (maxChannels < 1 || maxChannels > 4093)
    {
        return kErrInvalidParam;
    }
    const bool loopback = (flags & kInitOpenALLoopback) != 0;
    if (output_ == kOutputAutodetect)
    {
        output_ = !loopback && OpenALDrivers().empty() ? kOutputNoSound : kOutputOpenAL;
    }
    if (output_ != kOutputNoSound && output_ != kOutputWavWriter && output_ != kOutputOpenAL)
    {
        return kErrOutputInit;
    }
    if (const Result opened = OpenOutput(flags, extraDriverData); opened != kOk)
    {
        return opened;
    }
    extraDriverData_ = extraDriverData;
    channels_.resize(size_t(maxChannels));
    int slot = 0;
    for (Voice& channel : channels_)
    {
        channel.slot_ = slot++;
        channel.system_ = this;
        channel.capture_.Init(OutputChannels());
    }
    master_ = KitNew<ChannelGroup>(kMemoryNormal, this, "master");
    if (!master_)
    {
        return kErrMemory;
    }
    reverb_.assign(size_t(bufferLength_) * size_t(OutputChannels()), 0.0f);
    voiceScratch_.assign(reverb_.size(), 0.0f);
    globalReverb_ = CreateEffect(kDspSfxReverb, globalReverbParameters_, 16);
    globalReverbParameters_[effect::kReverbDry] = -10000.0f; // the bus's wet part alone
    reverbWeight_ = 0.0f;
    reverbBlend_ = *ReverbPreset(0);
    clock_ = 0;
    initialised_ = true;
    // The file and the loopback device are written as the caller pulls blocks; a device is fed
    // by the output thread.
    pullMode_ =
        output_ == kOutputOpenAL ? loopback : (flags & kInitPullMode) != 0 || output_ != kOutputNoSound;
    if (!pullMode_)
    {
        outputThreadBlock_.assign(reverb_.size(), 0.0f);
        outputRunning_ = true;
        outputThread_ = std::thread([this] { RunOutputThread(); });
    }
    return kOk;
}

Result System::close()
{
    if (!initialised_)
    {
        return kOk;
    }
    StopOutputThread();
    CloseOutput();
    std::lock_guard<std::mutex> guard(mixerLock_);
    for (Voice& channel : channels_)
    {
        channel.sound_ = nullptr;
        channel.generator_ = nullptr;
    }
    for (Sound* sound : sounds_)
    {
        KitDelete(sound, kMemoryNormal);
    }
    for (DSP* dsp : dsps_)
    {
        KitDelete(dsp, kMemoryNormal);
    }
    for (ChannelGroup* group : groups_)
    {
        KitDelete(group, kMemoryNormal);
    }
    for (ChannelGroup* group : spareGroups_)
    {
        KitDelete(group, kMemoryNormal);
    }
    KitDelete(master_, kMemoryNormal);
    master_ = nullptr;
    for (Reverb3D* reverb : reverbs_)
    {
        KitDelete(reverb, kMemoryNormal);
    }
    decltype(reverbs_)().swap(reverbs_);
    DestroyEffect(globalReverb_);
    globalReverb_ = nullptr;
    reverbWeight_ = 0.0f;
    // Release the containers' memory too: after release nothing of the kit is live.
    decltype(sounds_)().swap(sounds_);
    decltype(dsps_)().swap(dsps_);
    decltype(groups_)().swap(groups_);
    decltype(spareGroups_)().swap(spareGroups_);
    decltype(channels_)().swap(channels_);
    decltype(outputBuffer_)().swap(outputBuffer_);
    decltype(reverb_)().swap(reverb_);
    decltype(voiceScratch_)().swap(voiceScratch_);
    decltype(outputThreadBlock_)().swap(outputThreadBlock_);
    for (Recording& r : recordings_)
    {
        KitDelete(r.device, kMemoryNormal);
    }
    decltype(recordings_)().swap(recordings_);
    captureListed_ = false;
    decltype(openalDrivers_)().swap(openalDrivers_);
    openalListed_ = false;
    decltype(rendered_)().swap(rendered_);
    initialised_ = false;
    return kOk;
}

Result System::update()
{
    if (!initialised_)
    {
        return kErrUninitialized;
    }
    for (Voice& channel : channels_)
    {
        if (channel.Live())
        {
            channel.Update3D();
        }
    }
    BlendReverbs();
    if (deviceListChanged_)
    {
        deviceListChanged_ = false;
        openalListed_ = false;
        if (callback_)
        {
            callback_(this, kSystemCallbackDeviceListChanged, nullptr, nullptr);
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
    callback_ = callback;
    return kOk;
}

void System::ForEachChannelOf(const ChannelGroup* group, uint64_t clock, unsigned int frames, int channels,
                              float* out, float* scratch)
{
    for (Voice& channel : channels_)
    {
        if (channel.Live() && channel.group_ == group)
        {
            channel.Render(clock, frames, channels, out, reverb_.data(), scratch);
        }
    }
}

void System::BlendReverbs()
{
    std::lock_guard<std::mutex> guard(mixerLock_);
    float total = 0.0f;
    float strongest = 0.0f;
    const Reverb3D* heaviest = nullptr;
    double sums[20] = {};
    for (const Reverb3D* reverb : reverbs_)
    {
        const float weight = reverb->WeightAt(listener_[0]);
        if (weight <= 0.0f)
        {
            continue;
        }
        if (weight > strongest)
        {
            strongest = weight;
            heaviest = reverb;
        }
        total += weight;
        const ReverbProperties& p = reverb->Properties();
        const double fields[20] = {0,
                                   0,
                                   p.environmentDiffusion,
                                   double(p.room),
                                   double(p.roomHF),
                                   double(p.roomLF),
                                   p.decayTime,
                                   p.decayHFRatio,
                                   p.decayLFRatio,
                                   double(p.reflections),
                                   p.reflectionsDelay,
                                   double(p.reverb),
                                   p.reverbDelay,
                                   p.modulationTime,
                                   p.modulationDepth,
                                   p.hfReference,
                                   p.lfReference,
                                   p.diffusion,
                                   p.density,
                                   0};
        for (int f = 0; f < 20; ++f)
        {
            sums[f] += double(weight) * fields[f];
        }
    }
    reverbWeight_ = std::min(strongest, 1.0f);
    if (!heaviest)
    {
        reverbBlend_ = *ReverbPreset(0);
        return;
    }
    ReverbProperties blend = heaviest->Properties();
    auto mean = [&](int f) { return sums[f] / double(total); };
    blend.environmentDiffusion = float(mean(2));
    blend.room = int32_t(std::lround(mean(3)));
    blend.roomHF = int32_t(std::lround(mean(4)));
    blend.roomLF = int32_t(std::lround(mean(5)));
    blend.decayTime = float(mean(6));
    blend.decayHFRatio = float(mean(7));
    blend.decayLFRatio = float(mean(8));
    blend.reflections = int32_t(std::lround(mean(9)));
    blend.reflectionsDelay = float(mean(10));
    blend.reverb = int32_t(std::lround(mean(11)));
    blend.reverbDelay = float(mean(12));
    blend.modulationTime = float(mean(13));
    blend.modulationDepth = float(mean(14));
    blend.hfReference = float(mean(15));
    blend.lfReference = float(mean(16));
    blend.diffusion = float(mean(17));
    blend.density = float(mean(18));
    reverbBlend_ = blend;
    ReverbRecordToParameters(blend, globalReverbParameters_);
}

void System::MixBlock(float* out)
{
    std::fill(reverb_.begin(), reverb_.end(), 0.0f);
    master_->Mix(clock_, bufferLength_, OutputChannels(), out);
    if (globalReverb_ && reverbWeight_ > 0.0f)
    {
        // The channels are mixed: their scratch now holds the reverb's wet part.
        const int channels = OutputChannels();
        globalReverb_->Process(globalReverbParameters_, reverb_.data(), voiceScratch_.data(), bufferLength_,
                               channels, sampleRate_);
        const size_t samples = size_t(bufferLength_) * size_t(channels);
        for (size_t i = 0; i < samples; ++i)
        {
            out[i] += reverbWeight_ * voiceScratch_[i];
        }
    }
    const uint64_t before = clock_;
    clock_ += bufferLength_;
    AdvanceRecording(before, clock_);
}

Result System::mixBlocks(int blocks, const float** output, unsigned int* frames)
{
    if (!initialised_)
    {
        return kErrUninitialized;
    }
    if (blocks < 1)
    {
        return kErrInvalidParam;
    }
    if (!pullMode_)
    {
        ErrorString("The output mixes on its own thread; blocks are pulled only in pull mode.");
        return kErrUnsupported;
    }
    std::lock_guard<std::mutex> guard(mixerLock_);
    const size_t blockSamples = size_t(bufferLength_) * size_t(OutputChannels());
    outputBuffer_.resize(blockSamples * size_t(blocks));
    for (int b = 0; b < blocks; ++b)
    {
        float* block = outputBuffer_.data() + blockSamples * size_t(b);
        MixBlock(block);
        if (wavFile_)
        {
            wavFile_->Write(block, bufferLength_);
        }
        if (openal_)
        {
            // What the caller gets is what OpenAL made of the block.
            rendered_.resize(blockSamples);
            if (openal_->RenderLoopback(block, bufferLength_, rendered_.data()) == kOk)
            {
                std::copy(rendered_.begin(), rendered_.end(), block);
            }
        }
    }
    if (output)
    {
        *output = outputBuffer_.data();
    }
    if (frames)
    {
        *frames = bufferLength_ * unsigned(blocks);
    }
    return kOk;
}

Result System::OpenOutput(InitFlags flags, void* extraDriverData)
{
    if (output_ == kOutputWavWriter)
    {
        // The file's path is the extra driver data when given.
        const char* path = extraDriverData ? static_cast<const char*>(extraDriverData) : "vexelout.wav";
        wavFile_ = KitNew<WavFileSink>(kMemoryNormal);
        const Result opened =
            wavFile_ ? wavFile_->Open(path, sampleRate_, OutputChannels(), format_) : kErrMemory;
        if (opened != kOk)
        {
            CloseOutput();
        }
        return opened;
    }
    if (output_ == kOutputOpenAL)
    {
        const char* name = nullptr; // the loopback device
        if ((flags & kInitOpenALLoopback) == 0)
        {
            const DeviceNames& drivers = OpenALDrivers();
            if (size_t(driver_) >= drivers.size())
            {
                return kErrOutputInit;
            }
            name = drivers[size_t(driver_)].text;
        }
        openal_ = KitNew<OpenALOutput>(kMemoryNormal);
        const Result opened = openal_ ? openal_->Open(name, sampleRate_, OutputChannels()) : kErrMemory;
        if (opened != kOk)
        {
            CloseOutput();
        }
        return opened;
    }
    return kOk;
}

void System::CloseOutput()
{
    if (wavFile_)
    {
        wavFile_->Close();
    }
    KitDelete(wavFile_, kMemoryNormal);
    wavFile_ = nullptr;
    KitDelete(openal_, kMemoryNormal);
    openal_ = nullptr;
}

const DeviceNames& System::OpenALDrivers()
{
    if (!openalListed_)
    {
        ListOpenALDevices(false, openalDrivers_);
        openalListed_ = true;
    }
    return openalDrivers_;
}

void System::RunOpenALThread()
{
    // A quarter block between looks at the queue keeps it full without spinning.
    const auto pause = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(double(bufferLength_) / double(sampleRate_) / 4.0));
    std::unique_lock<std::mutex> wake(outputWake_);
    while (outputRunning_)
    {
        wake.unlock();
        openal_->Refill(bufferLength_,
                        [this](float* block)
                        {
                            std::lock_guard<std::mutex> guard(mixerLock_);
                            MixBlock(block);
                        });
        wake.lock();
        outputStop_.wait_for(wake, pause, [this] { return !outputRunning_; });
    }
}

void System::RunOutputThread()
{
    if (openal_)
    {
        RunOpenALThread();
        return;
    }
    const auto block = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(double(bufferLength_) / double(sampleRate_)));
    auto next = std::chrono::steady_clock::now() + block;
    std::unique_lock<std::mutex> wake(outputWake_);
    while (outputRunning_)
    {
        if (outputStop_.wait_until(wake, next, [this] { return !outputRunning_; }))
        {
            break;
        }
        wake.unlock();
        {
            std::lock_guard<std::mutex> guard(mixerLock_);
            MixBlock(outputThreadBlock_.data());
        }
        next += block;
        // Behind by more than a buffer's worth (a stalled machine): start the pace again.
        const auto now = std::chrono::steady_clock::now();
        if (now - next > block * bufferCount_)
        {
            next = now + block;
        }
        wake.lock();
    }
}

void System::StopOutputThread()
{
    {
        std::lock_guard<std::mutex> wake(outputWake_);
        outputRunning_ = false;
    }
    outputStop_.notify_all();
    if (outputThread_.joinable())
    {
        outputThread_.join();
    }
}

Result System::getDSPClock(uint64_t* clock)
{
    if (!clock)
    {
        return kErrInvalidParam;
    }
    *clock = clock_;
    return kOk;
}

Result System::getExtraDriverData(void** data)
{
    if (!data)
    {
        return kErrInvalidParam;
    }
    *data = extraDriverData_;
    return kOk;
}

Result System::createStream(const char* nameOrData, Mode mode, CreateSoundExInfo* exinfo, Sound** sound)
{
    return createSound(nameOrData, mode | kModeCreateStream, exinfo, sound);
}

Result System::createSound(const char* nameOrData, Mode mode, CreateSoundExInfo* exinfo, Sound** sound)
{
    if (!sound)
    {
        return kErrInvalidParam;
    }
    *sound = nullptr;
    if (!initialised_)
    {
        return kErrUninitialized;
    }
    if (exinfo && exinfo->cbsize != int(sizeof(CreateSoundExInfo)))
    {
        return kErrInvalidParam;
    }
    const Result result = MakeSound(nameOrData, mode, exinfo, sound);
    if (result == kOk)
    {
        sounds_.push_back(*sound);
    }
    return result;
}

Result System::ReadUserFile(const char* name, CreateSoundExInfo& exinfo,
                            std::vector<uint8_t, KitAllocator<uint8_t, kMemoryStream>>* bytes)
{
    unsigned int fileSize = 0;
    void* handle = nullptr;
    void* userData = exinfo.userdata;
    Result result = exinfo.useropen(name, 0, &fileSize, &handle, &userData);
    if (result != kOk)
    {
        return result;
    }
    uint8_t chunk[16384];
    for (;;)
    {
        unsigned int got = 0;
        result = exinfo.userread(handle, chunk, sizeof(chunk), &got, userData);
        const size_t start = bytes->size();
        const size_t count = std::min<size_t>(got, sizeof(chunk));
        if (!TryResize(*bytes, start + count))
        {
            result = kErrMemory;
            break;
        }
        if (count > 0)
        {
            std::memcpy(bytes->data() + start, chunk, count);
        }
        if (result != kOk || got == 0)
        {
            break;
        }
    }
    if (exinfo.userclose)
    {
        exinfo.userclose(handle, userData);
    }
    // The end of the file, or of the bytes a growing file has so far, ends the read; any
    // other failure is the sound's.
    const bool ended = result == kOk || result == kErrFileEof || (result == kErrNotReady && !bytes->empty());
    return ended ? kOk : result;
}

Result System::MakeSound(const char* nameOrData, Mode mode, CreateSoundExInfo* exinfo, Sound** out)
{
    const bool stream = (mode & kModeCreateStream) != 0;
    PcmLayout layout;
    SoundType type = exinfo ? exinfo->suggestedsoundtype : kSoundTypeUnknown;
    int fd = -1;
    const uint8_t* memory = nullptr;
    std::vector<uint8_t, KitAllocator<uint8_t, kMemoryStream>> userFile;

    if (mode & kModeOpenUser)
    {
        if (!exinfo || exinfo->numchannels < 1 || exinfo->numchannels > 16 || exinfo->defaultfrequency < 1 ||
            exinfo->format < kFormatPcm8 || exinfo->format > kFormatPcmFloat || exinfo->length == 0 ||
            (stream && !exinfo->pcmreadcallback))
        {
            return kErrInvalidParam;
        }
        type = kSoundTypeUser;
        layout.format = exinfo->format;
        layout.channels = exinfo->numchannels;
        layout.frequency = exinfo->defaultfrequency;
        layout.frames = exinfo->length / unsigned(layout.FrameBytes());
        if (layout.frames == 0)
        {
            return kErrInvalidParam;
        }
    }
    else
    {
        if (!nameOrData)
        {
            return kErrInvalidParam;
        }
        if (!HasDecoder(type))
        {
            return kErrFormat;
        }
        uint64_t size = 0;
        uint64_t base = 0;
        if (exinfo && exinfo->useropen && exinfo->userread && (mode & kModeOpenMemory) == 0)
        {
            // The caller's file layer: its bytes so far are read once, at creation, and the
            // sound keeps them.
            const Result read = ReadUserFile(nameOrData, *exinfo, &userFile);
            if (read != kOk)
            {
                return read;
            }
            if (userFile.empty())
            {
                return kErrFileEof;
            }
            memory = userFile.data();
            size = userFile.size();
        }
        else if (mode & kModeOpenMemory)
        {
            if (!exinfo || exinfo->length == 0)
            {
                return kErrInvalidParam;
            }
            memory = reinterpret_cast<const uint8_t*>(nameOrData);
            size = exinfo->length;
        }
        else
        {
            std::string utf8;
            if (mode & kModeUnicode)
            {
                utf8 = Utf16ToUtf8(reinterpret_cast<const char16_t*>(nameOrData));
                nameOrData = utf8.c_str();
            }
            fd = ::open(nameOrData, O_RDONLY | O_CLOEXEC);
            struct stat info;
            if (fd < 0 || ::fstat(fd, &info) != 0)
            {
                if (fd >= 0)
                {
                    ::close(fd);
                }
                return kErrFileNotFound;
            }
            base = exinfo ? exinfo->fileoffset : 0;
            const uint64_t fileSize = uint64_t(info.st_size);
            if (base > fileSize)
            {
                ::close(fd);
                return kErrFileBad;
            }
            size = fileSize - base;
            if (exinfo && exinfo->length != 0)
            {
                size = std::min<uint64_t>(size, exinfo->length);
            }
        }
        // Compressed formats, by the hint or by their first bytes, are decoded whole here.
        const bool raw = (mode & kModeOpenRaw) || type == kSoundTypeRaw;
        SoundType compressed = IsCompressedType(type) ? type : kSoundTypeUnknown;
        if (!raw && type == kSoundTypeUnknown)
        {
            uint8_t head[1084] = {};
            const size_t headSize = size_t(std::min<uint64_t>(size, sizeof(head)));
            if (memory)
            {
                compressed = SniffCompressedType(memory, headSize);
            }
            else if (FileRead(&fd, base, head, headSize))
            {
                compressed = SniffCompressedType(head, headSize);
            }
        }
        if (compressed != kSoundTypeUnknown)
        {
            return MakeDecodedSound(compressed, memory, fd, base, size, mode, exinfo, out);
        }
        Result result = kOk;
        if (raw)
        {
            if (!exinfo || exinfo->numchannels < 1 || exinfo->numchannels > 16 ||
                exinfo->defaultfrequency < 1)
            {
                result = kErrInvalidParam;
            }
            else
            {
                type = kSoundTypeRaw;
                layout.format = exinfo->format == kFormatNone ? kFormatPcm16 : exinfo->format;
                layout.channels = exinfo->numchannels;
                layout.frequency = exinfo->defaultfrequency;
                layout.dataOffset = 0;
                layout.frames = size / uint64_t(layout.FrameBytes());
                result = layout.frames > 0 ? kOk : kErrFileBad;
            }
        }
        else if (memory)
        {
            MemoryBlock block{memory, size};
            result = ReadWavLayout(MemoryRead, &block, size, &layout);
            type = kSoundTypeWav;
        }
        else
        {
            struct Region
            {
                int fd;
                uint64_t base;
            } region{fd, base};
            result = ReadWavLayout(
                [](void* context, uint64_t offset, void* buffer, size_t bytes)
                {
                    const Region* r = static_cast<Region*>(context);
                    int f = r->fd;
                    return FileRead(&f, r->base + offset, buffer, bytes);
                },
                &region, size, &layout);
            type = kSoundTypeWav;
        }
        if (result != kOk)
        {
            if (fd >= 0)
            {
                ::close(fd);
            }
            return result;
        }
        layout.dataOffset += base;
    }

    Sound* sound = KitNew<Sound>(kMemoryNormal, this, mode, type, layout);
    if (!sound)
    {
        if (fd >= 0)
        {
            ::close(fd);
        }
        return kErrMemory;
    }
    sound->userData_ = exinfo ? exinfo->userdata : nullptr;
    sound->fd_ = fd;
    if (!userFile.empty())
    {
        sound->ownedMemory_ = std::move(userFile);
        memory = sound->ownedMemory_.data();
    }
    sound->memory_ = memory;
    if (type == kSoundTypeUser)
    {
        sound->source_ = Sound::Source::User;
        sound->userRead_ = exinfo->pcmreadcallback;
        sound->userSetPosition_ = exinfo->pcmsetposcallback;
    }
    else
    {
        sound->source_ = memory ? Sound::Source::Memory : Sound::Source::File;
    }
    if (!stream)
    {
        // A sample holds the whole data; compressed samples of these PCM types are the same.
        const size_t bytes = size_t(layout.frames) * size_t(layout.FrameBytes());
        if (!TryResize(sound->bytes_, bytes))
        {
            KitDelete(sound, kMemoryNormal);
            return kErrMemory;
        }
        bool read = true;
        if (sound->source_ != Sound::Source::User || sound->userRead_)
        {
            std::lock_guard<std::mutex> guard(sound->streamLock_);
            read = sound->ReadSource(0, size_t(layout.frames), sound->bytes_.data());
        }
        sound->source_ = Sound::Source::Sample;
        if (!read)
        {
            KitDelete(sound, kMemoryNormal);
            return kErrFileBad;
        }
    }
    *out = sound;
    return kOk;
}

Result System::MakeDecodedSound(SoundType type, const uint8_t* memory, int fd, uint64_t base, uint64_t size,
                                Mode mode, CreateSoundExInfo* exinfo, Sound** out)
{
    std::vector<uint8_t, KitAllocator<uint8_t, kMemoryStream>> fileBytes;
    if (!memory)
    {
        if (size > (uint64_t(1) << 31))
        {
            ::close(fd);
            return kErrFileBad;
        }
        const bool read =
            TryResize(fileBytes, size_t(size)) && FileRead(&fd, base, fileBytes.data(), fileBytes.size());
        ::close(fd);
        if (!read)
        {
            return kErrFileBad;
        }
        memory = fileBytes.data();
    }
    PcmLayout layout;
    DecodedPcm pcm;
    const Result result = DecodeCompressed(type, memory, size_t(size), sampleRate_, &layout, &pcm);
    if (result != kOk)
    {
        return result;
    }
    Sound* sound = KitNew<Sound>(kMemoryNormal, this, mode, type, layout);
    if (!sound)
    {
        return kErrMemory;
    }
    sound->userData_ = exinfo ? exinfo->userdata : nullptr;
    sound->source_ = Sound::Source::Sample;
    if (!TryResize(sound->bytes_, pcm.size() * sizeof(float)))
    {
        KitDelete(sound, kMemoryNormal);
        return kErrMemory;
    }
    std::memcpy(sound->bytes_.data(), pcm.data(), sound->bytes_.size());
    *out = sound;
    return kOk;
}

Result System::ReleaseSound(Sound* sound)
{
    std::lock_guard<std::mutex> guard(mixerLock_);
    auto it = std::find(sounds_.begin(), sounds_.end(), sound);
    if (it == sounds_.end())
    {
        return kErrInvalidHandle;
    }
    for (Voice& channel : channels_)
    {
        if (channel.sound_ == sound)
        {
            ChannelEnded(&channel);
        }
    }
    for (Recording& recording : recordings_)
    {
        if (recording.sound == sound)
        {
            recording.active = false;
            recording.sound = nullptr;
        }
    }
    sounds_.erase(it);
    {
        // A stream read in progress on another thread finishes first.
        std::lock_guard<std::mutex> streamGuard(sound->streamLock_);
    }
    KitDelete(sound, kMemoryNormal);
    return kOk;
}

Result System::createDSP(const DspDescription* description, DSP** dsp)
{
    if (!dsp)
    {
        return kErrInvalidParam;
    }
    *dsp = nullptr;
    if (!initialised_)
    {
        return kErrUninitialized;
    }
    if (!description || description->size != int(sizeof(DspDescription)))
    {
        return kErrInvalidParam;
    }
    *dsp = KitNew<DSP>(kMemoryNormal, this, kDspUnknown, description);
    if (!*dsp)
    {
        return kErrMemory;
    }
    dsps_.push_back(*dsp);
    return kOk;
}

Result System::createDSPByType(DspType type, DSP** dsp)
{
    if (!dsp)
    {
        return kErrInvalidParam;
    }
    *dsp = nullptr;
    if (!initialised_)
    {
        return kErrUninitialized;
    }
    if (type <= kDspUnknown || type >= kDspTypeCount)
    {
        return kErrInvalidParam;
    }
    *dsp = KitNew<DSP>(kMemoryNormal, this, type, nullptr);
    if (!*dsp)
    {
        return kErrMemory;
    }
    dsps_.push_back(*dsp);
    return kOk;
}

Result System::ReleaseDsp(DSP* dsp)
{
    std::lock_guard<std::mutex> guard(mixerLock_);
    auto it = std::find(dsps_.begin(), dsps_.end(), dsp);
    if (it == dsps_.end())
    {
        return kErrInvalidHandle;
    }
    if (dsp->owner_)
    {
        dsp->owner_->DetachDsp(dsp);
    }
    for (Voice& channel : channels_)
    {
        if (channel.generator_ == dsp)
        {
            ChannelEnded(&channel); // the channel that played it stops
        }
    }
    dsps_.erase(it);
    KitDelete(dsp, kMemoryNormal);
    return kOk;
}

Result System::createChannelGroup(const char* name, ChannelGroup** group)
{
    if (!group)
    {
        return kErrInvalidParam;
    }
    *group = nullptr;
    if (!initialised_)
    {
        return kErrUninitialized;
    }
    std::lock_guard<std::mutex> guard(mixerLock_);
    if (spareGroups_.empty())
    {
        *group = KitNew<ChannelGroup>(kMemoryNormal, this, name);
    }
    else
    {
        *group = spareGroups_.back();
        spareGroups_.pop_back();
        (*group)->Reuse(name);
    }
    if (!*group)
    {
        return kErrMemory;
    }
    groups_.push_back(*group);
    (*group)->parent_ = master_;
    master_->children_.push_back(*group);
    return kOk;
}

Result System::getMasterChannelGroup(ChannelGroup** group)
{
    if (!group)
    {
        return kErrInvalidParam;
    }
    *group = master_;
    return master_ ? kOk : kErrUninitialized;
}

Result System::ReleaseGroup(ChannelGroup* group)
{
    if (group == master_)
    {
        return kErrInvalidParam;
    }
    std::lock_guard<std::mutex> guard(mixerLock_);
    auto it = std::find(groups_.begin(), groups_.end(), group);
    if (it == groups_.end())
    {
        return kErrInvalidHandle;
    }
    // Its channels and children move to its parent; its units leave their chain.
    ChannelGroup* parent = group->parent_ ? group->parent_ : master_;
    for (Voice& channel : channels_)
    {
        if (channel.group_ == group)
        {
            channel.group_ = parent;
        }
    }
    for (ChannelGroup* child : group->children_)
    {
        child->parent_ = parent;
        parent->children_.push_back(child);
    }
    group->children_.clear();
    while (!group->chain_.empty())
    {
        group->DetachDsp(group->chain_.front());
    }
    group->Detach();
    groups_.erase(it);
    spareGroups_.push_back(group);
    return kOk;
}

Voice* System::TakeSlot(int channelId)
{
    Voice* slot = nullptr;
    if (channelId >= 0)
    {
        if (size_t(channelId) >= channels_.size())
        {
            return nullptr;
        }
        slot = &channels_[size_t(channelId)];
    }
    else
    {
        for (Voice& c : channels_)
        {
            if (!c.Live())
            {
                slot = &c;
                break;
            }
        }
        if (!slot)
        {
            // Full: the least important voice (the highest priority number) gives way.
            slot =
                &*std::max_element(channels_.begin(), channels_.end(),
                                   [](const Voice& a, const Voice& b) { return a.priority_ < b.priority_; });
        }
    }
    if (slot->Live())
    {
        ChannelEnded(slot);
    }
    return slot;
}

Result System::playDSP(int channelId, DSP* dsp, bool paused, Channel** channel)
{
    if (!channel)
    {
        return kErrInvalidParam;
    }
    *channel = nullptr;
    if (!initialised_)
    {
        return kErrUninitialized;
    }
    std::lock_guard<std::mutex> guard(mixerLock_);
    if (!dsp || std::find(dsps_.begin(), dsps_.end(), dsp) == dsps_.end())
    {
        return kErrInvalidHandle;
    }
    if (dsp->owner_)
    {
        return kErrInvalidParam; // a unit in a chain cannot be a source too
    }
    Voice* slot = TakeSlot(channelId);
    if (!slot)
    {
        return kErrInvalidParam;
    }
    slot->StartGenerator(dsp, master_, paused);
    slot->Update3D();
    *channel = slot->Handle();
    return kOk;
}

Result System::playSound(int channelId, Sound* sound, bool paused, Channel** channel)
{
    if (!channel)
    {
        return kErrInvalidParam;
    }
    *channel = nullptr;
    if (!initialised_)
    {
        return kErrUninitialized;
    }
    if (!sound || std::find(sounds_.begin(), sounds_.end(), sound) == sounds_.end())
    {
        return kErrInvalidHandle;
    }
    std::lock_guard<std::mutex> guard(mixerLock_);
    Voice* slot = TakeSlot(channelId);
    if (!slot)
    {
        return kErrInvalidParam;
    }
    slot->Start(sound, master_, paused);
    slot->Update3D();
    *channel = slot->Handle();
    return kOk;
}

void System::ChannelEnded(Voice* channel)
{
    channel->sound_ = nullptr;
    channel->generator_ = nullptr;
    channel->group_ = nullptr;
    // Every handle of the play that just ended goes stale; 0 is never a live generation.
    if (++channel->generation_ == 0)
    {
        channel->generation_ = 1;
    }
}

// A handle's value: generation (32 bits), system index (8), slot (16). Generations start
// at 1, so no handle is null. Systems register in a fixed table so a handle finds its own.
namespace
{
constexpr int kMaxSystems = 256;
std::atomic<System*> g_systems[kMaxSystems];
static_assert(sizeof(void*) == 8, "channel handles pack into a 64-bit pointer value");
} // namespace

int System::Register(System* system)
{
    for (int i = 0; i < kMaxSystems; ++i)
    {
        System* expected = nullptr;
        if (g_systems[i].compare_exchange_strong(expected, system))
        {
            return i;
        }
    }
    return -1;
}

void System::Unregister(System* system)
{
    for (std::atomic<System*>& entry : g_systems)
    {
        System* expected = system;
        entry.compare_exchange_strong(expected, nullptr);
    }
}

Channel* System::ChannelHandle(const System* system, int slot, uint32_t generation)
{
    const uint64_t value =
        (uint64_t(generation) << 32) | (uint64_t(uint8_t(system->index_)) << 16) | uint64_t(uint16_t(slot));
    return reinterpret_cast<Channel*>(uintptr_t(value));
}

Voice* System::ResolveChannel(const Channel* handle)
{
    const uint64_t value = uint64_t(reinterpret_cast<uintptr_t>(handle));
    const uint32_t generation = uint32_t(value >> 32);
    const int index = int((value >> 16) & 0xFF);
    const size_t slot = size_t(value & 0xFFFF);
    System* system = generation ? g_systems[index].load() : nullptr;
    if (!system || slot >= system->channels_.size())
    {
        return nullptr;
    }
    Voice& voice = system->channels_[slot];
    return voice.generation_ == generation && voice.Live() ? &voice : nullptr;
}

Result System::getChannelsPlaying(int* count)
{
    if (!count)
    {
        return kErrInvalidParam;
    }
    *count = int(std::count_if(channels_.begin(), channels_.end(), [](const Voice& c) { return c.Live(); }));
    return kOk;
}

Result System::createReverb3D(Reverb3D** reverb)
{
    if (!reverb)
    {
        return kErrInvalidParam;
    }
    *reverb = nullptr;
    if (!initialised_)
    {
        return kErrUninitialized;
    }
    Reverb3D* made = KitNew<Reverb3D>(kMemoryNormal, this);
    if (!made)
    {
        return kErrMemory;
    }
    std::lock_guard<std::mutex> guard(mixerLock_);
    reverbs_.push_back(made);
    *reverb = made;
    return kOk;
}

Result System::ReleaseReverb(Reverb3D* reverb)
{
    std::lock_guard<std::mutex> guard(mixerLock_);
    auto it = std::find(reverbs_.begin(), reverbs_.end(), reverb);
    if (it == reverbs_.end())
    {
        return kErrInvalidHandle;
    }
    reverbs_.erase(it);
    KitDelete(reverb, kMemoryNormal);
    return kOk;
}

Result System::getReverbBlend(float* weight, ReverbProperties* properties)
{
    std::lock_guard<std::mutex> guard(mixerLock_);
    if (weight)
    {
        *weight = reverbWeight_;
    }
    if (properties)
    {
        *properties = reverbBlend_;
    }
    return kOk;
}

Result System::getReverbBus(const float** data, unsigned int* frames)
{
    if (!data || !frames)
    {
        return kErrInvalidParam;
    }
    *data = reverb_.data();
    *frames = bufferLength_;
    return kOk;
}

Result System::setFakeRecordDrivers(const FakeRecordDriver* drivers, int count)
{
    if (count < 0 || (count > 0 && !drivers))
    {
        return kErrInvalidParam;
    }
    std::lock_guard<std::mutex> guard(mixerLock_);
    for (Recording& r : recordings_)
    {
        KitDelete(r.device, kMemoryNormal);
    }
    recordings_.clear();
    captureListed_ = false; // listed again after the fakes
    recordings_.resize(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        Recording& r = recordings_[size_t(i)];
        r.driver = drivers[i];
        CopyName(drivers[i].name ? drivers[i].name : "", r.name, int(sizeof(r.name)));
        r.driver.name = r.name;
    }
    return kOk;
}

void System::AppendCaptureDrivers()
{
    if (captureListed_)
    {
        return;
    }
    captureListed_ = true;
    DeviceNames names;
    ListOpenALDevices(true, names);
    std::lock_guard<std::mutex> guard(mixerLock_);
    for (const DeviceName& name : names)
    {
        Recording& r = recordings_.emplace_back();
        r.capture = true;
        CopyName(name.text, r.name, int(sizeof(r.name)));
        r.driver.name = r.name;
        r.driver.caps = kCaptureCaps;
    }
}

Result System::getRecordNumDrivers(int* count)
{
    if (!count)
    {
        return kErrInvalidParam;
    }
    AppendCaptureDrivers();
    *count = int(recordings_.size());
    return kOk;
}

Result System::getRecordDriverInfo(int id, char* name, int length)
{
    AppendCaptureDrivers();
    if (id < 0 || size_t(id) >= recordings_.size())
    {
        return kErrInvalidParam;
    }
    return CopyName(recordings_[size_t(id)].name, name, length);
}

Result System::getRecordDriverCaps(int id, Caps* caps, int* minFrequency, int* maxFrequency)
{
    AppendCaptureDrivers();
    if (id < 0 || size_t(id) >= recordings_.size())
    {
        return kErrInvalidParam;
    }
    if (caps)
    {
        *caps = recordings_[size_t(id)].driver.caps;
    }
    if (minFrequency)
    {
        *minFrequency = kStandardRates[0];
    }
    if (maxFrequency)
    {
        *maxFrequency = kStandardRates[std::size(kStandardRates) - 1];
    }
    return kOk;
}

Result System::recordStart(int id, Sound* sound, bool loop)
{
    AppendCaptureDrivers();
    if (id < 0 || size_t(id) >= recordings_.size())
    {
        return kErrInvalidParam;
    }
    if (!sound || sound->source_ != Sound::Source::Sample)
    {
        return kErrInvalidParam;
    }
    Recording& r = recordings_[size_t(id)];
    if (r.capture)
    {
        // The device records at the sound's rate and channel count; the mixer drains it.
        OpenALCapture* device = r.device ? r.device : KitNew<OpenALCapture>(kMemoryNormal);
        if (!device)
        {
            return kErrMemory;
        }
        if (device->Open(r.name, sound->Frequency(), sound->Channels()) != kOk)
        {
            KitDelete(device, kMemoryNormal);
            r.device = nullptr;
            return kErrRecord;
        }
        r.device = device;
    }
    std::lock_guard<std::mutex> guard(mixerLock_);
    r.sound = sound;
    r.loop = loop;
    r.active = true;
    r.delivered = 0;
    r.startClock = clock_;
    return kOk;
}

Result System::recordStop(int id)
{
    if (id < 0 || size_t(id) >= recordings_.size())
    {
        return kErrInvalidParam;
    }
    std::lock_guard<std::mutex> guard(mixerLock_);
    Recording& r = recordings_[size_t(id)];
    r.active = false;
    if (r.device)
    {
        r.device->Close();
    }
    return kOk;
}

Result System::getRecordPosition(int id, unsigned int* position)
{
    if (id < 0 || size_t(id) >= recordings_.size() || !position)
    {
        return kErrInvalidParam;
    }
    const Recording& r = recordings_[size_t(id)];
    *position = r.sound ? unsigned(r.delivered % r.sound->Frames()) : 0;
    return kOk;
}

Result System::isRecording(int id, bool* recording)
{
    if (id < 0 || size_t(id) >= recordings_.size() || !recording)
    {
        return kErrInvalidParam;
    }
    *recording = recordings_[size_t(id)].active;
    return kOk;
}

void System::AdvanceRecording(uint64_t, uint64_t to)
{
    for (Recording& r : recordings_)
    {
        if (!r.active || !r.sound)
        {
            continue;
        }
        Sound* target = r.sound;
        if (r.capture)
        {
            AdvanceCapture(r);
            continue;
        }
        // Frames of the target's rate that the elapsed output time holds.
        const uint64_t due = (to - r.startClock) * uint64_t(target->Frequency()) / uint64_t(sampleRate_);
        const int channels = target->Channels();
        float in[16] = {};
        for (; r.delivered < due; ++r.delivered)
        {
            if (!r.loop && r.delivered >= target->Frames())
            {
                r.active = false;
                break;
            }
            const uint64_t source = r.delivered;
            if (r.driver.generator)
            {
                in[0] = r.driver.generator(source, r.driver.context);
                std::fill_n(in + 1, channels - 1, in[0]);
            }
            else if (!r.driver.source || !r.driver.source->ReadFrame(source % r.driver.source->Frames(), in))
            {
                std::fill_n(in, channels, 0.0f);
            }
            StoreRecordedFrame(*target, r.delivered % target->Frames(), in);
        }
    }
}

void System::StoreRecordedFrame(Sound& target, uint64_t frameIndex, const float* in)
{
    const int channels = target.Channels();
    uint8_t* frame = target.bytes_.data() + frameIndex * size_t(target.layout_.FrameBytes());
    for (int c = 0; c < channels; ++c)
    {
        const float v = std::clamp(in[c], -1.0f, 1.0f);
        switch (target.layout_.format)
        {
        case kFormatPcmFloat:
            std::memcpy(frame + 4 * c, &v, 4);
            break;
        case kFormatPcm16:
        {
            const int16_t s = int16_t(v * 32767.0f);
            std::memcpy(frame + 2 * c, &s, 2);
            break;
        }
        case kFormatPcm8:
            frame[c] = uint8_t(int8_t(v * 127.0f));
            break;
        case kFormatPcm24:
        {
            const int32_t s = int32_t(v * 8388607.0f);
            frame[3 * c] = uint8_t(s);
            frame[3 * c + 1] = uint8_t(s >> 8);
            frame[3 * c + 2] = uint8_t(s >> 16);
            break;
        }
        case kFormatPcm32:
        {
            const int32_t s = int32_t(double(v) * 2147483647.0);
            std::memcpy(frame + 4 * c, &s, 4);
            break;
        }
        default:
            break;
        }
    }
}

void System::AdvanceCapture(Recording& r)
{
    Sound& target = *r.sound;
    const int channels = target.Channels();
    float in[2 * 256];
    for (;;)
    {
        unsigned int room = 256;
        if (!r.loop)
        {
            if (r.delivered >= target.Frames())
            {
                r.active = false;
                r.device->Close();
                return;
            }
            room = unsigned(std::min<uint64_t>(room, target.Frames() - r.delivered));
        }
        const unsigned int got = r.device->Read(in, room);
        for (unsigned int i = 0; i < got; ++i, ++r.delivered)
        {
            StoreRecordedFrame(target, r.delivered % target.Frames(), in + size_t(i) * size_t(channels));
        }
        if (got < room)
        {
            return;
        }
    }
}
} // namespace vexel::kit
