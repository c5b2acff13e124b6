/*
 * Moves blocks of float samples to a WAV file or through OpenAL, and reads recorded samples back
 * as floats. Each class opens by closing what it held, and its Close can be called again without
 * effect. In loopback, a block takes a free buffer, is queued on one streaming source and is
 * rendered back at once; the buffer returns to the free list once OpenAL reports it processed.
 */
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
            // RTLD_NOLOAD yields a handle only if ALSA is already in the process, so this never
            // loads the library itself. The handle is not closed, which keeps ALSA loaded while
            // its handler points here.
            void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
            using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
            if (auto* set =
                    alsa ? reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr)
            {
                set(&IgnoreAlsaError);
            }
        });
}

// Writes the lowest byte first whatever the machine's byte order: 44100 (0xAC44) in four bytes is
// 44 AC 00 00. Write failures stay in the stream's error flag, which Open and Close check.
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
    // The rate and size fields follow from this: 48000 Hz stereo float gives 48000 × 2 × 4 =
    // 384000 bytes a second, 8 bytes a frame and 32 bits a sample.
    const int sampleBytes = isFloat ? 4 : 2;
    std::fwrite("RIFF", 1, 4, file);
    // The RIFF size leaves out its own 8-byte chunk head: 44 - 8 = 36 header bytes plus the data.
    PutLE(file, 36 + dataBytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, file);
    PutLE(file, 16, 4);
    // Format tag 3 is IEEE float, 1 is integer PCM.
    PutLE(file, isFloat ? 3 : 1, 2);
    PutLE(file, uint32_t(channels), 2);
    PutLE(file, uint32_t(sampleRate), 4);
    PutLE(file, uint32_t(sampleRate * channels * sampleBytes), 4);
    PutLE(file, uint32_t(channels * sampleBytes), 2);
    PutLE(file, uint32_t(8 * sampleBytes), 2);
    std::fwrite("data", 1, 4, file);
    PutLE(file, dataBytes, 4);
}

// The OpenAL buffer format for a channel count, or 0 where there is none, such as 5 channels;
// OpenALOutput::Open refuses on 0.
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

// Accepts the same counts as FloatFormat, so once Open has passed that check this does not return
// 0. A count added to one switch must be added to the other.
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
    // strncpy writes no terminator when the name fills the space it is given, so the last byte is
    // set by hand and a long name is cut.
    std::strncpy(out.text, name, sizeof(out.text) - 1);
    out.text[sizeof(out.text) - 1] = '\0';
}
} // namespace

// Float is kept as float; any other format is written as 16-bit PCM. The header starts with a data
// size of 0, and the real sizes are known only at Close.
Result WavFileSink::Open(const char* path, int sampleRate, int channels, SoundFormat format)
{
    Close();
    if (!path || !*path || sampleRate <= 0 || channels <= 0)
    {
        return kErrInvalidParam;
    }
    m_File = std::fopen(path, "wb");
    if (!m_File)
    {
        return kErrFileNotFound;
    }
    m_Channels = channels;
    m_Float = format == kFormatPcmFloat;
    m_DataBytes = 0;
    WriteWavHeader(m_File, sampleRate, channels, m_Float, 0);
    return std::ferror(m_File) ? kErrFileBad : kOk;
}

Result WavFileSink::Write(const float* samples, size_t frames)
{
    if (!m_File)
    {
        return kErrUninitialized;
    }
    const size_t count = frames * size_t(m_Channels);
    size_t written = 0;
    if (m_Float)
    {
        written = std::fwrite(samples, sizeof(float), count, m_File) * sizeof(float);
    }
    else
    {
        m_Converted.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            const float v = std::clamp(samples[i], -1.0f, 1.0f); // NaN stays NaN: silence below
            // NaN is the one value unequal to itself, and converting it to an integer is
            // undefined, so it is caught first. The scale is symmetric and truncates: 1 gives
            // 32767, -1 gives -32767, 0.5 gives 16383.
            m_Converted[i] = v == v ? int16_t(v * 32767.0f) : int16_t(0);
        }
        written = std::fwrite(m_Converted.data(), sizeof(int16_t), count, m_File) * sizeof(int16_t);
    }
    // Counts what the stream accepted even when the write fell short, so the header sizes match
    // the samples taken.
    m_DataBytes += written;
    return written == count * (m_Float ? sizeof(float) : sizeof(int16_t)) ? kOk : kErrFileBad;
}

Result WavFileSink::Close()
{
    if (!m_File)
    {
        return kOk;
    }
    // A RIFF size field is 32 bits: a longer file keeps its bytes, the header says the most.
    const uint32_t dataBytes = uint32_t(std::min<uint64_t>(m_DataBytes, 0xFFFFFFFFu - 36));
    // Offset 4 holds the RIFF size and offset 40 the data size: 1000 data bytes put 1036 at 4 and
    // 1000 at 40. The cap above leaves room for the added 36, so the sum cannot wrap.
    bool ok = std::fseek(m_File, 4, SEEK_SET) == 0;
    if (ok)
    {
        PutLE(m_File, 36 + dataBytes, 4);
        ok = std::fseek(m_File, 40, SEEK_SET) == 0;
    }
    if (ok)
    {
        PutLE(m_File, dataBytes, 4);
    }
    // The error flag must be read before fclose ends the stream. fclose also flushes, so its own
    // failure counts too, and it runs whatever went wrong earlier.
    ok = !std::ferror(m_File) && ok;
    ok = std::fclose(m_File) == 0 && ok;
    m_File = nullptr;
    return ok ? kOk : kErrFileBad;
}

// Lists only devices that open at this moment: each name is tried and closed again, so a device
// that refuses is left out.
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
    // OpenAL returns the names back to back, each with its terminator, and an empty name ends the
    // list: after "A\0B\0\0" has given A and B, the next name is empty and the loop stops.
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

// A null name selects the loopback device, an empty one the default device, and any other the
// device of that name. On failure nothing stays open.
Result OpenALOutput::Open(const char* name, int sampleRate, int channels)
{
    QuietSoundLibraries();
    Close();
    m_Format = FloatFormat(channels);
    if (m_Format == 0 || sampleRate <= 0)
    {
        return kErrOutputFormat;
    }
    m_Loopback = name == nullptr;
    ALCdevice* device = nullptr;
    if (m_Loopback)
    {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        {
            return kErrOutputInit;
        }
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (device &&
            !alcIsRenderFormatSupportedSOFT(device, sampleRate, LoopbackChannels(channels), ALC_FLOAT_SOFT))
        {
            // m_Device is not set yet, so Close would not see this device; it is closed here
            // directly.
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
    // Stored before the context exists, so the failure paths below can leave all cleanup to Close.
    m_Device = device;
    // Pairs of key and value, ended by 0. HRTF and the output limiter are turned off because
    // either would alter the mix on its way through.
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
    m_Context = alcCreateContext(device, m_Loopback ? loopbackAttributes : deviceAttributes);
    // Must be known before MakeCurrent, which chooses between the per-thread and the process-wide
    // context by it.
    m_ThreadContext = alcIsExtensionPresent(device, "ALC_EXT_thread_local_context");
    if (!m_Context || !MakeCurrent())
    {
        Close();
        return kErrOutputInit;
    }
    m_SampleRate = sampleRate;
    m_Channels = channels;
    // Clears any earlier error, so the check after the setup reports this setup alone.
    alGetError();
    alGenSources(1, &m_Source);
    alGenBuffers(kBuffers, m_Buffers);
    std::copy(std::begin(m_Buffers), std::end(m_Buffers), m_FreeBuffers);
    m_FreeCount = kBuffers;
    // The mix is already panned: every channel goes to its speaker unchanged.
    alSourcei(m_Source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    // Placed relative to the listener and without rolloff, the source is not attenuated by
    // distance.
    alSourcei(m_Source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(m_Source, AL_ROLLOFF_FACTOR, 0.0f);
    if (alGetError() != AL_NO_ERROR)
    {
        Close();
        return kErrOutputInit;
    }
    return kOk;
}

// Also cleans up after an Open that stopped halfway: the context, source and buffers are each
// released only if they were made.
void OpenALOutput::Close()
{
    if (!m_Device)
    {
        return;
    }
    if (m_Context && MakeCurrent())
    {
        if (m_Source)
        {
            // The order matters: the source is stopped, its queue dropped and the source deleted
            // before the buffers, since OpenAL refuses to delete a buffer still attached to a
            // source.
            alSourceStop(m_Source);
            alSourcei(m_Source, AL_BUFFER, 0);
            alDeleteSources(1, &m_Source);
        }
        if (m_Buffers[0])
        {
            alDeleteBuffers(kBuffers, m_Buffers);
        }
        // The context is released from use before it is destroyed, and it is destroyed before its
        // device is closed.
        m_ThreadContext ? alcSetThreadContext(nullptr) : alcMakeContextCurrent(nullptr);
    }
    if (m_Context)
    {
        alcDestroyContext(static_cast<ALCcontext*>(m_Context));
    }
    alcCloseDevice(static_cast<ALCdevice*>(m_Device));
    m_Device = nullptr;
    m_Context = nullptr;
    m_Source = 0;
    std::fill(std::begin(m_Buffers), std::end(m_Buffers), 0u);
    m_FreeCount = 0;
    // Swapping with an empty container gives the storage back; clear would keep the capacity.
    decltype(m_Block)().swap(m_Block);
}

// OpenAL calls act on the current context, so this comes before them in Open, Close and
// RenderLoopback. With the thread-local extension only the calling thread's context changes;
// otherwise it is the whole process's.
bool OpenALOutput::MakeCurrent()
{
    auto* context = static_cast<ALCcontext*>(m_Context);
    if (m_ThreadContext)
    {
        return alcGetThreadContext() == context || alcSetThreadContext(context);
    }
    return alcGetCurrentContext() == context || alcMakeContextCurrent(context);
}

void OpenALOutput::Queue(unsigned int buffer, const float* block, unsigned int frames)
{
    // alBufferData copies the samples, so the caller may reuse the block on return. The size is in
    // bytes: 1024 stereo frames are 1024 × 2 × 4 = 8192.
    alBufferData(buffer, m_Format, block, ALsizei(size_t(frames) * size_t(m_Channels) * sizeof(float)),
                 m_SampleRate);
    alSourceQueueBuffers(m_Source, 1, &buffer);
}

void OpenALOutput::KeepPlaying()
{
    ALint state = AL_STOPPED;
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    // A source stops by itself when its queue runs dry and must be started again. One that is
    // playing is left alone, because alSourcePlay would restart it from the head of the queue.
    if (state != AL_PLAYING)
    {
        alSourcePlay(m_Source);
    }
}

// Takes played buffers off the source and appends them to the free list, whose first m_FreeCount
// entries are the free ones. The clamp to the buffers in use keeps the unqueue from writing past
// the array.
void OpenALOutput::Reclaim()
{
    ALint processed = 0;
    alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
    processed = std::min(processed, ALint(kBuffers - m_FreeCount));
    if (processed > 0)
    {
        alSourceUnqueueBuffers(m_Source, processed, m_FreeBuffers + m_FreeCount);
        m_FreeCount += processed;
    }
}

// Reclaiming comes first: it frees buffers for this block and takes played ones off the queue, so
// a restart in KeepPlaying does not repeat them. The rendered buffer must hold frames × channels
// floats.
Result OpenALOutput::RenderLoopback(const float* block, unsigned int frames, float* rendered)
{
    if (!m_Device || !m_Loopback || !MakeCurrent())
    {
        return kErrUninitialized;
    }
    Reclaim();
    if (m_FreeCount == 0)
    {
        return kErrOutputDriverCall;
    }
    Queue(m_FreeBuffers[--m_FreeCount], block, frames);
    KeepPlaying();
    // A loopback device advances only when asked to render, so this call is what plays the queued
    // block.
    alcRenderSamplesSOFT(static_cast<ALCdevice*>(m_Device), rendered, ALCsizei(frames));
    return alGetError() == AL_NO_ERROR ? kOk : kErrOutputDriverCall;
}

// Records 16-bit mono or stereo only. Capture starts at once, so samples gather from here until
// Read takes them.
Result OpenALCapture::Open(const char* name, int sampleRate, int channels)
{
    QuietSoundLibraries();
    Close();
    if (!name || sampleRate <= 0 || (channels != 1 && channels != 2))
    {
        return kErrInvalidParam;
    }
    // A second's worth of room: the mixer drains it every block.
    m_Device =
        alcCaptureOpenDevice(name, ALCuint(sampleRate), channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                             ALCsizei(sampleRate));
    if (!m_Device)
    {
        return kErrRecord;
    }
    m_Channels = channels;
    alcCaptureStart(static_cast<ALCdevice*>(m_Device));
    return kOk;
}

void OpenALCapture::Close()
{
    if (!m_Device)
    {
        return;
    }
    alcCaptureStop(static_cast<ALCdevice*>(m_Device));
    alcCaptureCloseDevice(static_cast<ALCdevice*>(m_Device));
    m_Device = nullptr;
    decltype(m_Samples)().swap(m_Samples);
}

// Does not wait: it returns the frames taken, which may be fewer than asked, or 0 when closed or
// when nothing has arrived. The output must hold frames × channels floats.
unsigned int OpenALCapture::Read(float* out, unsigned int frames)
{
    if (!m_Device)
    {
        return 0;
    }
    auto* device = static_cast<ALCdevice*>(m_Device);
    ALCint available = 0;
    alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &available);
    // A negative count is raised to 0 before the cast, which would otherwise make it huge. Asking
    // OpenAL for more than is available is an error, hence the minimum.
    const unsigned int count = std::min(frames, unsigned(std::max(available, 0)));
    if (count == 0)
    {
        return 0;
    }
    m_Samples.resize(size_t(count) * size_t(m_Channels));
    alcCaptureSamples(device, m_Samples.data(), ALCsizei(count));
    for (size_t i = 0; i < m_Samples.size(); ++i)
    {
        // Dividing by 32768 maps -32768 to exactly -1 and 16384 to 0.5; the top value, 32767,
        // lands just under 1.
        out[i] = float(m_Samples[i]) / 32768.0f;
    }
    return count;
}
} // namespace vexel::kit
