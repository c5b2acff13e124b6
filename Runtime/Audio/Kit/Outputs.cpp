#include "Runtime/Audio/Kit/Outputs.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vexel::kit
{
namespace
{
// OpenAL Soft and the ALSA library below it print their own diagnostics on standard error
// (nine lines at every start on a machine without a sound card); the audio start says what
// matters in one line of its own. A user who sets OpenAL Soft's log level sees both libraries'
// lines. The level is set before main: OpenAL Soft reads its environment at its first call,
// and no other thread reads the environment yet.
const bool g_LibraryLogsWanted = []
{
    const bool wanted = std::getenv("ALSOFT_LOGLEVEL") != nullptr;
    if (!wanted)
    {
        setenv("ALSOFT_LOGLEVEL", "0", 0);
    }
    return wanted;
}();

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Before the first OpenAL call that may reach a device: ALSA's messages go to its error
// handler, the library's own when OpenAL Soft has loaded it.
void QuietSoundLibraries()
{
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            if (g_LibraryLogsWanted)
            {
                return;
            }
            void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
            using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
            if (auto* set =
                    alsa ? reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr)
            {
                set(&IgnoreAlsaError);
            }
        });
}

void PutLE(FILE* file, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        std::fputc(int((value >> (8 * i)) & 0xFF), file);
    }
}

// The 44-byte header; the two sizes are patched by Close.
void WriteWavHeader(FILE* file, int sampleRate, int channels, bool isFloat, uint32_t dataBytes)
{
    const int sampleBytes = isFloat ? 4 : 2;
    std::fwrite("RIFF", 1, 4, file);
    PutLE(file, 36 + dataBytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, file);
    PutLE(file, 16, 4);
    PutLE(file, isFloat ? 3 : 1, 2);
    PutLE(file, uint32_t(channels), 2);
    PutLE(file, uint32_t(sampleRate), 4);
    PutLE(file, uint32_t(sampleRate * channels * sampleBytes), 4);
    PutLE(file, uint32_t(channels * sampleBytes), 2);
    PutLE(file, uint32_t(8 * sampleBytes), 2);
    std::fwrite("data", 1, 4, file);
    PutLE(file, dataBytes, 4);
}

ALenum FloatFormat(int channels)
{
    switch (channels)
    {
    case 1:
        return AL_FORMAT_MONO_FLOAT32;
    case 2:
        return AL_FORMAT_STEREO_FLOAT32;
    case 4:
        return AL_FORMAT_QUAD32;
    case 6:
        return AL_FORMAT_51CHN32;
    case 8:
        return AL_FORMAT_71CHN32;
    default:
        return 0;
    }
}

ALCenum LoopbackChannels(int channels)
{
    switch (channels)
    {
    case 1:
        return ALC_MONO_SOFT;
    case 2:
        return ALC_STEREO_SOFT;
    case 4:
        return ALC_QUAD_SOFT;
    case 6:
        return ALC_5POINT1_SOFT;
    case 8:
        return ALC_7POINT1_SOFT;
    default:
        return 0;
    }
}

void CopyDeviceName(const char* name, DeviceName& out)
{
    std::strncpy(out.text, name, sizeof(out.text) - 1);
    out.text[sizeof(out.text) - 1] = '\0';
}
} // namespace

Result WavFileSink::Open(const char* path, int sampleRate, int channels, SoundFormat format)
{
    Close();
    if (!path || !*path || sampleRate <= 0 || channels <= 0)
    {
        return kErrInvalidParam;
    }
    file_ = std::fopen(path, "wb");
    if (!file_)
    {
        return kErrFileNotFound;
    }
    channels_ = channels;
    float_ = format == kFormatPcmFloat;
    dataBytes_ = 0;
    WriteWavHeader(file_, sampleRate, channels, float_, 0);
    return std::ferror(file_) ? kErrFileBad : kOk;
}

Result WavFileSink::Write(const float* samples, size_t frames)
{
    if (!file_)
    {
        return kErrUninitialized;
    }
    const size_t count = frames * size_t(channels_);
    size_t written = 0;
    if (float_)
    {
        written = std::fwrite(samples, sizeof(float), count, file_) * sizeof(float);
    }
    else
    {
        converted_.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            const float v = std::clamp(samples[i], -1.0f, 1.0f); // NaN stays NaN: silence below
            converted_[i] = v == v ? int16_t(v * 32767.0f) : int16_t(0);
        }
        written = std::fwrite(converted_.data(), sizeof(int16_t), count, file_) * sizeof(int16_t);
    }
    dataBytes_ += written;
    return written == count * (float_ ? sizeof(float) : sizeof(int16_t)) ? kOk : kErrFileBad;
}

Result WavFileSink::Close()
{
    if (!file_)
    {
        return kOk;
    }
    // A RIFF size field is 32 bits: a longer file keeps its bytes, the header says the most.
    const uint32_t dataBytes = uint32_t(std::min<uint64_t>(dataBytes_, 0xFFFFFFFFu - 36));
    bool ok = std::fseek(file_, 4, SEEK_SET) == 0;
    if (ok)
    {
        PutLE(file_, 36 + dataBytes, 4);
        ok = std::fseek(file_, 40, SEEK_SET) == 0;
    }
    if (ok)
    {
        PutLE(file_, dataBytes, 4);
    }
    ok = !std::ferror(file_) && ok;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    return ok ? kOk : kErrFileBad;
}

void ListOpenALDevices(bool capture, DeviceNames& names)
{
    QuietSoundLibraries();
    names.clear();
    const ALCchar* list = nullptr;
    if (capture)
    {
        list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    }
    else
    {
        list = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT")
                   ? alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER)
                   : alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    }
    for (const ALCchar* name = list; name && *name; name += std::strlen(name) + 1)
    {
        ALCdevice* device =
            capture ? alcCaptureOpenDevice(name, 44100, AL_FORMAT_MONO16, 4410) : alcOpenDevice(name);
        if (!device)
        {
            continue;
        }
        capture ? alcCaptureCloseDevice(device) : alcCloseDevice(device);
        names.emplace_back();
        CopyDeviceName(name, names.back());
    }
}

Result OpenALOutput::Open(const char* name, int sampleRate, int channels)
{
    QuietSoundLibraries();
    Close();
    format_ = FloatFormat(channels);
    if (format_ == 0 || sampleRate <= 0)
    {
        return kErrOutputFormat;
    }
    loopback_ = name == nullptr;
    ALCdevice* device = nullptr;
    if (loopback_)
    {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        {
            return kErrOutputInit;
        }
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (device &&
            !alcIsRenderFormatSupportedSOFT(device, sampleRate, LoopbackChannels(channels), ALC_FLOAT_SOFT))
        {
            alcCloseDevice(device);
            return kErrOutputFormat;
        }
    }
    else
    {
        device = alcOpenDevice(*name ? name : nullptr);
    }
    if (!device)
    {
        return kErrOutputInit;
    }
    device_ = device;
    const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                         LoopbackChannels(channels),
                                         ALC_FORMAT_TYPE_SOFT,
                                         ALC_FLOAT_SOFT,
                                         ALC_FREQUENCY,
                                         sampleRate,
                                         ALC_HRTF_SOFT,
                                         ALC_FALSE,
                                         ALC_OUTPUT_LIMITER_SOFT,
                                         ALC_FALSE,
                                         0};
    const ALCint deviceAttributes[] = {ALC_FREQUENCY, sampleRate, 0};
    context_ = alcCreateContext(device, loopback_ ? loopbackAttributes : deviceAttributes);
    threadContext_ = alcIsExtensionPresent(device, "ALC_EXT_thread_local_context");
    if (!context_ || !MakeCurrent())
    {
        Close();
        return kErrOutputInit;
    }
    sampleRate_ = sampleRate;
    channels_ = channels;
    alGetError();
    alGenSources(1, &source_);
    alGenBuffers(kBuffers, buffers_);
    std::copy(std::begin(buffers_), std::end(buffers_), freeBuffers_);
    freeCount_ = kBuffers;
    // The mix is already panned: every channel goes to its speaker unchanged.
    alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
    if (alGetError() != AL_NO_ERROR)
    {
        Close();
        return kErrOutputInit;
    }
    return kOk;
}

void OpenALOutput::Close()
{
    if (!device_)
    {
        return;
    }
    if (context_ && MakeCurrent())
    {
        if (source_)
        {
            alSourceStop(source_);
            alSourcei(source_, AL_BUFFER, 0);
            alDeleteSources(1, &source_);
        }
        if (buffers_[0])
        {
            alDeleteBuffers(kBuffers, buffers_);
        }
        threadContext_ ? alcSetThreadContext(nullptr) : alcMakeContextCurrent(nullptr);
    }
    if (context_)
    {
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    alcCloseDevice(static_cast<ALCdevice*>(device_));
    device_ = nullptr;
    context_ = nullptr;
    source_ = 0;
    std::fill(std::begin(buffers_), std::end(buffers_), 0u);
    freeCount_ = 0;
    decltype(block_)().swap(block_);
}

bool OpenALOutput::MakeCurrent()
{
    auto* context = static_cast<ALCcontext*>(context_);
    if (threadContext_)
    {
        return alcGetThreadContext() == context || alcSetThreadContext(context);
    }
    return alcGetCurrentContext() == context || alcMakeContextCurrent(context);
}

void OpenALOutput::Queue(unsigned int buffer, const float* block, unsigned int frames)
{
    alBufferData(buffer, format_, block, ALsizei(size_t(frames) * size_t(channels_) * sizeof(float)),
                 sampleRate_);
    alSourceQueueBuffers(source_, 1, &buffer);
}

void OpenALOutput::KeepPlaying()
{
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING)
    {
        alSourcePlay(source_);
    }
}

void OpenALOutput::Reclaim()
{
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    processed = std::min(processed, ALint(kBuffers - freeCount_));
    if (processed > 0)
    {
        alSourceUnqueueBuffers(source_, processed, freeBuffers_ + freeCount_);
        freeCount_ += processed;
    }
}

Result OpenALOutput::RenderLoopback(const float* block, unsigned int frames, float* rendered)
{
    if (!device_ || !loopback_ || !MakeCurrent())
    {
        return kErrUninitialized;
    }
    Reclaim();
    if (freeCount_ == 0)
    {
        return kErrOutputDriverCall;
    }
    Queue(freeBuffers_[--freeCount_], block, frames);
    KeepPlaying();
    alcRenderSamplesSOFT(static_cast<ALCdevice*>(device_), rendered, ALCsizei(frames));
    return alGetError() == AL_NO_ERROR ? kOk : kErrOutputDriverCall;
}

Result OpenALCapture::Open(const char* name, int sampleRate, int channels)
{
    QuietSoundLibraries();
    Close();
    if (!name || sampleRate <= 0 || (channels != 1 && channels != 2))
    {
        return kErrInvalidParam;
    }
    // A second's worth of room: the mixer drains it every block.
    device_ =
        alcCaptureOpenDevice(name, ALCuint(sampleRate), channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                             ALCsizei(sampleRate));
    if (!device_)
    {
        return kErrRecord;
    }
    channels_ = channels;
    alcCaptureStart(static_cast<ALCdevice*>(device_));
    return kOk;
}

void OpenALCapture::Close()
{
    if (!device_)
    {
        return;
    }
    alcCaptureStop(static_cast<ALCdevice*>(device_));
    alcCaptureCloseDevice(static_cast<ALCdevice*>(device_));
    device_ = nullptr;
    decltype(samples_)().swap(samples_);
}

unsigned int OpenALCapture::Read(float* out, unsigned int frames)
{
    if (!device_)
    {
        return 0;
    }
    auto* device = static_cast<ALCdevice*>(device_);
    ALCint available = 0;
    alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &available);
    const unsigned int count = std::min(frames, unsigned(std::max(available, 0)));
    if (count == 0)
    {
        return 0;
    }
    samples_.resize(size_t(count) * size_t(channels_));
    alcCaptureSamples(device, samples_.data(), ALCsizei(count));
    for (size_t i = 0; i < samples_.size(); ++i)
    {
        out[i] = float(samples_[i]) / 32768.0f;
    }
    return count;
}
} // namespace vexel::kit
