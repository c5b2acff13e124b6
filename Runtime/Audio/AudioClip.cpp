#include "Runtime/Audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Kit/Channel.h"
#include "Runtime/Audio/Kit/KitResult.h"
#include "Runtime/Audio/Kit/Sound.h"
#include "Runtime/Audio/Kit/WavReader.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Loading/WWW.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/ResourceImage.h"

using namespace vexel::kit;

namespace
{
constexpr Mode kMode2DBase = 0x0400804A;
constexpr Mode kMode3DBase = 0x04008052;
constexpr Mode kModeAccurateTime = 0x4000;

bool IsTracker(int type)
{
    return type == kSoundTypeIt || type == kSoundTypeMod || type == kSoundTypeS3m || type == kSoundTypeXm;
}

// The types kept as compressed samples with load type 1.
bool KeepsCompressed(int type)
{
    switch (type)
    {
    case 2:
    case 10:
    case 12:
    case 13:
    case 17:
    case 20:
    case 21:
    case 22:
        return true;
    default:
        return false;
    }
}

void LogLockError(Result result)
{
    ErrorString(result > 95 ? "Unknown error." : ResultText(result));
}

template <class T> T Saturate(double scaled)
{
    const double low = double(std::numeric_limits<T>::min());
    const double high = double(std::numeric_limits<T>::max());
    if (std::isnan(scaled))
        return 0;
    return T(std::trunc(std::clamp(scaled, low, high)));
}
} // namespace

int BytesPerSample(int format)
{
    return SampleBytes(SoundFormat(format));
}

void StoreSample(float value, int format, uint8_t* target)
{
    switch (format)
    {
    case kFormatPcm8:
    {
        const int8_t v = Saturate<int8_t>(double(value) * 128.0);
        std::memcpy(target, &v, 1);
        break;
    }
    case kFormatPcm16:
    {
        const int16_t v = Saturate<int16_t>(double(value) * 32768.0);
        std::memcpy(target, &v, 2);
        break;
    }
    case kFormatPcm24:
    {
        const double scaled = std::clamp(double(value) * 8388608.0, -8388608.0, 8388607.0);
        const int32_t v = std::isnan(scaled) ? 0 : int32_t(std::trunc(scaled));
        target[0] = uint8_t(v & 0xFF);
        target[1] = uint8_t((v >> 8) & 0xFF);
        target[2] = uint8_t((v >> 16) & 0xFF);
        break;
    }
    case kFormatPcm32:
    {
        const int32_t v = Saturate<int32_t>(double(value) * 2147483648.0);
        std::memcpy(target, &v, 4);
        break;
    }
    case kFormatPcmFloat:
        std::memcpy(target, &value, 4);
        break;
    default:
        break;
    }
}

float LoadSample(const uint8_t* source, int format)
{
    switch (format)
    {
    case kFormatPcm8:
        return float(int8_t(source[0])) / 128.0f;
    case kFormatPcm16:
    {
        int16_t v;
        std::memcpy(&v, source, 2);
        return float(v) * (1.0f / 32768.0f);
    }
    case kFormatPcm24:
    {
        int32_t v = int32_t(uint32_t(source[0]) | (uint32_t(source[1]) << 8) | (uint32_t(source[2]) << 16));
        if (v & 0x800000)
            v -= 0x1000000;
        return float(double(v) / 8388608.0);
    }
    case kFormatPcm32:
    {
        int32_t v;
        std::memcpy(&v, source, 4);
        return float(double(v) / 2147483648.0);
    }
    case kFormatPcmFloat:
    {
        float v;
        std::memcpy(&v, source, 4);
        return v;
    }
    default:
        return 0.0f;
    }
}

namespace
{
// `count` samples of the format into floats; the format is chosen once, outside the loop, so
// the common 16-bit and float loops compile to vector code.
void LoadSamples(const uint8_t* source, size_t count, int format, float* out)
{
    switch (format)
    {
    case kFormatPcm16:
        for (size_t i = 0; i < count; ++i)
        {
            int16_t v;
            std::memcpy(&v, source + 2 * i, 2);
            out[i] = float(v) * (1.0f / 32768.0f);
        }
        break;
    case kFormatPcmFloat:
        std::memcpy(out, source, count * sizeof(float));
        break;
    default:
    {
        const size_t sampleBytes = size_t(BytesPerSample(format));
        for (size_t i = 0; i < count; ++i)
            out[i] = LoadSample(source + i * sampleBytes, format);
        break;
    }
    }
}
} // namespace

AudioClip::AudioClip(MemoryLabel label) : NamedObject(label), m_AudioData(label) {}

AudioClip::~AudioClip()
{
    ReleaseSound();
    if (m_Download)
    {
        m_Download->SetAudioClip(nullptr);
        m_Download->Release();
        m_Download = nullptr;
    }
}

IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

template <class TransferFunction> void AudioClip::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(4);
    if constexpr (requires { transfer.GetBuildTarget(); })
    {
        // Writers for targets 18 and 20 keep only what those players read: the sample count,
        // the 3-D flag and the bytes (target 20 aligns after the flag).
        const int32_t target = transfer.GetBuildTarget();
        if (transfer.IsWriting() && (target == 18 || target == 20))
        {
            uint32_t samples = GetSampleCount();
            transfer.Transfer(samples, "m_Samples");
            transfer.Transfer(m_3D, "m_3D");
            if (target == 20)
                transfer.Align();
            transfer.Transfer(m_AudioData, "m_AudioData");
            transfer.Align();
            return;
        }
    }
    Super::Transfer(transfer);
    transfer.Transfer(m_Format, "m_Format", kMetaNotEditable);
    transfer.Transfer(m_Type, "m_Type", kMetaNotEditable);
    transfer.Transfer(m_3D, "m_3D", kMetaNotEditable);
    transfer.Transfer(m_UseHardware, "m_UseHardware", kMetaNotEditable);
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", kMetaNotEditable);
    if constexpr (TransferFunction::IsReading())
    {
        CachedBlockReader& reader = transfer.GetCachedReader();
        const ResourceImage* image = nullptr;
        if (m_Stream == 2)
        {
            reader.SetActiveResourceImage(ResourceImageGroup::kResourceImageStreamed);
            image = reader.GetActiveResourceImage();
        }
        if (image)
        {
            // The audio stays in the resource file: its size, then its offset there.
            const uint32_t size = reader.Read32();
            const uint32_t offset = reader.Read32();
            reader.ClearActiveResourceImage();
            m_AudioData.clear();
            if (uint64_t(offset) + size > uint64_t(UINT32_MAX))
            {
                ErrorStringObject(
                    Format("The audio of '%s' lies beyond 4 GiB in its resource file", GetName()),
                    GetInstanceID());
                m_StreamedPath.clear();
                m_StreamedOffset = m_StreamedSize = 0;
                return;
            }
            m_StreamedSize = size;
            m_StreamedOffset = offset;
            m_StreamedPath = image->GetPath();
            return;
        }
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}

void AudioClip::PostLoadOnLoadingThread()
{
    LoadSound();
}

void AudioClip::PostLoad(int32_t mode)
{
    Super::PostLoad(mode);
    if ((mode & 2) == 0)
        LoadSound();
}

int AudioClip::GetTypeFromExtension(const char* extension)
{
    if (!extension)
        return 0;
    static const struct
    {
        const char* extension;
        int type;
    } kTypes[] = {{"it", 10},  {"mod", 12}, {"mp2", 13}, {"mp3", 13},
                  {"ogg", 14}, {"s3m", 17}, {"wav", 20}, {"xm", 21}};
    for (const auto& entry : kTypes)
        if (std::strcmp(entry.extension, extension) == 0)
            return entry.type;
    return 0;
}

bool AudioClip::IsFormatSupported(const char* extension)
{
    const int type = GetTypeFromExtension(extension);
    return type != 0 && type != kSoundTypeOggVorbis;
}

Mode AudioClip::CalculateKitMode() const
{
    Mode mode = m_3D ? kMode3DBase : kMode2DBase;
    if (IsUserSound())
        return mode | kModeOpenUser | (m_UserStream ? kModeCreateStream : 0);
    if (m_FromDownload)
        mode |= kModeCreateStream;
    else if (!m_StreamedPath.empty())
        mode |= kModeCreateStream;
    else if (m_Stream == 1)
        mode |= KeepsCompressed(m_Type) ? (kModeOpenMemory | kModeCreateCompressedSample)
                                        : (kModeOpenMemory | kModeCreateStream);
    else
        mode |= kModeOpenMemory;
    if (m_Type == 10 || m_Type == 12 || m_Type == 13 || m_Type == 17 || m_Type == 21)
        mode |= kModeAccurateTime;
    return mode;
}

namespace
{
AudioClip* ClipOfSound(Sound* sound)
{
    void* user = nullptr;
    return sound && sound->getUserData(&user) == kOk ? static_cast<AudioClip*>(user) : nullptr;
}

Result ReadUserPcm(Sound* sound, void* data, unsigned int bytes)
{
    float* samples = static_cast<float*>(data);
    const int count = int(bytes / sizeof(float));
    std::fill_n(samples, count, 0.0f);
    AudioClip* clip = ClipOfSound(sound);
    if (clip && clip->GetPcmCallbacks().read)
        clip->GetPcmCallbacks().read(*clip, samples, count);
    return kOk;
}

Result SetUserPcmPosition(Sound* sound, int, unsigned int position, TimeUnit unit)
{
    AudioClip* clip = ClipOfSound(sound);
    if (clip && unit == kTimeUnitPcm && clip->GetPcmCallbacks().setPosition)
        clip->GetPcmCallbacks().setPosition(*clip, int(position));
    return kOk;
}
} // namespace

bool AudioClip::CreateUserSound(int frames, int channels, int frequency, bool threeD, bool stream,
                                const AudioClipPcmCallbacks& callbacks)
{
    if (frames <= 0 || channels <= 0 || frequency <= 0)
        return false;
    ReleaseSound();
    m_UserFrames = frames;
    m_Channels = channels;
    m_Frequency = frequency;
    m_3D = threeD;
    m_UserStream = stream;
    m_Format = kFormatPcmFloat;
    m_PcmCallbacks = callbacks;
    if (LoadSound())
        return true;
    m_UserFrames = 0;
    return false;
}

bool AudioClip::CreateRecordingSound(int frames, int frequency, SoundFormat format)
{
    if (frames <= 0 || frequency <= 0 || BytesPerSample(format) == 0)
        return false;
    ReleaseSound();
    m_UserFrames = frames;
    m_Channels = 1;
    m_Frequency = frequency;
    m_3D = false;
    m_UserStream = false;
    m_Recording = true;
    m_Format = format;
    m_PcmCallbacks = {};
    if (LoadSound())
        return true;
    m_UserFrames = 0;
    m_Recording = false;
    return false;
}

Sound* AudioClip::CreateSound()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return nullptr;
    const Mode mode = m_Recording ? kModeOpenUser | kModeSoftware | kMode2D : CalculateKitMode();
    if (m_FromDownload)
    {
        if (!m_Download || (!m_Download->IsDone() && !m_RealTimeStream))
            return nullptr;
        return manager->CreateWebStreamSound(m_Download, m_3D, SoundType(m_Type), SoundFormat(m_Format),
                                             m_Frequency, m_Channels, m_RealTimeStream);
    }
    CreateSoundExInfo info;
    if (IsUserSound())
    {
        info.length = unsigned(m_UserFrames) * unsigned(m_Channels) * unsigned(BytesPerSample(m_Format));
        info.numchannels = m_Channels;
        info.defaultfrequency = m_Frequency;
        info.format = SoundFormat(m_Format);
        info.userdata = this;
        // A stream always reads through the kit (silence without a reader).
        if (m_PcmCallbacks.read || m_UserStream)
            info.pcmreadcallback = &ReadUserPcm;
        info.pcmsetposcallback = &SetUserPcmPosition;
        return manager->CreateSound(GetName(), info, mode, false);
    }
    info.length = unsigned(m_AudioData.size());
    info.numchannels = m_Channels;
    info.defaultfrequency = m_Frequency;
    info.format = SoundFormat(m_Format);
    info.suggestedsoundtype = SoundType(m_Type);
    info.userdata = this;
    if (!m_StreamedPath.empty())
    {
        info.length = m_StreamedSize;
        info.fileoffset = m_StreamedOffset;
        return manager->CreateSound(m_StreamedPath.c_str(), info, mode, m_UseHardware);
    }
    if (m_AudioData.empty())
        return nullptr;
    Sound* sound =
        manager->CreateSound(reinterpret_cast<const char*>(m_AudioData.data()), info, mode, m_UseHardware);
    // A decoded or compressed sample has its own copy; a stream reads the bytes while it plays.
    // Only bytes the persistent manager can read again are let go, and only after a success.
    if (sound && (mode & kModeCreateStream) == 0 && IsPersistent())
    {
        m_AudioData.clear();
    }
    return sound;
}

void AudioClip::ReadFormatBack(Sound& sound)
{
    SoundType type = kSoundTypeUnknown;
    SoundFormat format = kFormatNone;
    int channels = 0;
    int bits = 0;
    if (sound.getFormat(&type, &format, &channels, &bits) == kOk)
    {
        if (m_Type == 0)
            m_Type = type;
        if (m_Format == 0)
            m_Format = format;
        m_Channels = channels;
        m_BitsPerSample = bits;
    }
    float frequency = 0.0f;
    if (sound.getDefaults(&frequency, nullptr, nullptr, nullptr) == kOk)
        m_Frequency = int(frequency);
    Mode mode = 0;
    if (sound.getMode(&mode) == kOk)
        m_3D = (mode & kMode3D) != 0;
}

bool AudioClip::LoadSound()
{
    ReleaseSound();
    Sound* sound = CreateSound();
    if (!sound)
        return false;
    m_OpenState = kOpenStateReady;
    const Mode mode = CalculateKitMode();
    const bool stream = (mode & kModeCreateStream) != 0;
    if (stream && !m_UseHardware && !m_RealTimeStream)
        m_StreamInstances.emplace_back(sound, nullptr);
    ReadFormatBack(*sound);
    if (m_UseHardware && stream)
    {
        m_StreamInstances.clear();
        sound->release();
        m_Sound = nullptr;
        return true;
    }
    sound->setUserData(this);
    m_Sound = sound;
    return true;
}

void AudioClip::ReleaseSound()
{
    if (m_StreamInstances.empty())
    {
        if (m_Sound)
            m_Sound->release();
    }
    else
    {
        for (auto& [sound, channel] : m_StreamInstances)
        {
            if (channel)
                channel->stop();
            if (sound)
                sound->release();
        }
        m_StreamInstances.clear();
    }
    m_Sound = nullptr;
}

void AudioClip::Reload()
{
    if (!m_AudioData.empty() || IsUserSound())
        LoadSound();
    else if (PersistentManager* persistent = GetPersistentManagerPtr())
        persistent->ReloadFromDisk(*this);
}

bool AudioClip::InitStream(WWW& download, bool realTime, int type)
{
    if (type == 0)
    {
        std::string url = download.GetUrl() ? download.GetUrl() : "";
        const size_t query = url.find_first_of("?#");
        if (query != std::string::npos)
            url.resize(query);
        const size_t slash = url.find_last_of('/');
        const size_t dot = url.find_last_of('.');
        std::string extension;
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            extension = url.substr(dot + 1);
        for (char& c : extension)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        type = GetTypeFromExtension(extension.c_str());
        m_Type = type;
        if (type == 0)
        {
            ErrorString(
                Format("Unable to determine the audio type from the URL (%s) . Please specify the type.",
                       download.GetUrl() ? download.GetUrl() : ""));
            return false;
        }
        if (realTime && IsTracker(type))
        {
            ErrorString("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully "
                        "downloaded before they can play.");
            return false;
        }
        if (type == kSoundTypeOggVorbis)
        {
            ErrorString(Format("Streaming of '%s' on this platform is not supported", extension.c_str()));
            return false;
        }
    }
    else
    {
        m_Type = type;
        if (realTime && IsTracker(type))
        {
            ErrorString("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully "
                        "downloaded before they can play.");
            return false;
        }
        if (type == kSoundTypeOggVorbis)
        {
            ErrorString("Streaming of 'ogg' on this platform is not supported");
            return false;
        }
    }
    m_Download = &download;
    download.SetAudioClip(this);
    download.Retain();
    m_FromDownload = true;
    m_RealTimeStream = realTime;
    LoadSound();
    return true;
}

bool AudioClip::InitWithData(const uint8_t* bytes, size_t size, bool threeD, bool hardware, int loadType,
                             bool fromDownload, int type, int format)
{
    m_3D = threeD;
    m_UseHardware = hardware;
    m_Stream = loadType;
    m_FromDownload = fromDownload;
    m_Type = type;
    m_Format = format;
    if (bytes && size > 0)
        m_AudioData.assign(bytes, bytes + size);
    else
        m_AudioData.clear();
    return LoadSound();
}

bool AudioClip::ReadyToPlay()
{
    if (!m_FromDownload || m_OpenState == kOpenStateReady)
        return true;
    if (LoadSound() && (m_Sound || m_UseHardware))
    {
        m_OpenState = kOpenStateReady;
        return true;
    }
    m_OpenState = kOpenStateNotReady;
    return false;
}

Channel* AudioClip::CreateChannel()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return nullptr;
    const bool stream = (CalculateKitMode() & kModeCreateStream) != 0;
    Channel* channel = nullptr;
    if (!stream)
    {
        if (m_Sound)
            channel = manager->PlaySound(*m_Sound, true);
    }
    else if (m_RealTimeStream || m_UseHardware)
    {
        ReleaseSound();
        m_Sound = CreateSound();
        if (m_Sound)
        {
            m_Sound->setUserData(this);
            channel = manager->PlaySound(*m_Sound, true);
        }
    }
    else
    {
        for (auto& [sound, instanceChannel] : m_StreamInstances)
        {
            m_Sound = sound;
            bool playing = false;
            bool paused = false;
            const bool busy = instanceChannel && ((instanceChannel->isPlaying(&playing) == kOk && playing) ||
                                                  (instanceChannel->getPaused(&paused) == kOk && paused));
            if (busy)
                continue;
            instanceChannel = manager->PlaySound(*sound, true);
            if (instanceChannel)
            {
                channel = instanceChannel;
                break;
            }
        }
        if (!channel)
        {
            m_Sound = CreateSound();
            if (m_Sound)
            {
                m_Sound->setUserData(this);
                channel = manager->PlaySound(*m_Sound, true);
                if (channel)
                    m_StreamInstances.emplace_back(m_Sound, channel);
                else
                {
                    m_Sound->release();
                    m_Sound = nullptr;
                }
            }
        }
    }
    if (channel)
        channel->setMode(m_3D ? kMode3D : kMode2D);
    return channel;
}

void AudioClip::Set3D(bool threeD)
{
    m_3D = threeD;
    const Mode mode = threeD ? kMode3D : kMode2D;
    if (m_Sound)
        m_Sound->setMode(mode);
    for (auto& instance : m_StreamInstances)
        if (instance.second)
            instance.second->setMode(mode);
}

unsigned int AudioClip::GetSampleCount() const
{
    unsigned int length = 0;
    if (m_Sound)
        m_Sound->getLength(&length, kTimeUnitPcm);
    return length;
}

float AudioClip::GetLength() const
{
    unsigned int length = 0;
    if (m_Sound)
        m_Sound->getLength(&length, kTimeUnitMs);
    return float(length) / 1000.0f;
}

bool AudioClip::IsStream() const
{
    Mode mode = 0;
    return m_Sound && m_Sound->getMode(&mode) == kOk && (mode & kModeCreateStream) != 0;
}

void AudioClip::SetData(const float* samples, int frames, int offset)
{
    if (!m_Sound || !samples || frames <= 0 || offset < 0)
        return;
    if (IsStream())
    {
        ErrorStringObject("Cannot set data on streamed sample", GetInstanceID());
        return;
    }
    const int64_t count = GetSampleCount();
    if (int64_t(offset) + frames > count)
    {
        WarningStringObject(Format("Data too long to fit the audioclip: %s. %i sample(s) discarded",
                                   GetName(), int(int64_t(offset) + frames - count)),
                            GetInstanceID());
        frames = int(std::max<int64_t>(count - offset, 0));
        if (frames == 0)
            return;
    }
    const int sampleBytes = BytesPerSample(m_Format);
    if (sampleBytes == 0)
    {
        ErrorString("Conversion from this format NOT supported");
        return;
    }
    const uint64_t frameBytes = uint64_t(m_Channels) * uint64_t(sampleBytes);
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstBytes = 0;
    unsigned int secondBytes = 0;
    const Result result =
        m_Sound->lock(unsigned(uint64_t(offset) * frameBytes), unsigned(uint64_t(frames) * frameBytes),
                      &first, &second, &firstBytes, &secondBytes);
    if (result != kOk)
    {
        // Nothing was locked: nothing is written or unlocked.
        LogLockError(result);
        return;
    }
    uint8_t* target = static_cast<uint8_t*>(first);
    const size_t values = firstBytes / size_t(sampleBytes);
    for (size_t i = 0; i < values; ++i)
        StoreSample(samples[i], m_Format, target + i * size_t(sampleBytes));
    m_Sound->unlock(first, second, firstBytes, secondBytes);
}

void AudioClip::GetData(float* samples, int frames, int offset) const
{
    if (!m_Sound || !samples || frames <= 0)
        return;
    if (IsStream())
    {
        ErrorStringObject("Cannot get data from streamed sample", GetInstanceID());
        return;
    }
    const int64_t count = GetSampleCount();
    if (frames > count)
    {
        WarningStringObject(
            Format("Data longer than the AudioClip: %s. %i sample(s) copied", GetName(), int(count)),
            GetInstanceID());
        frames = int(count);
    }
    const int sampleBytes = BytesPerSample(m_Format);
    if (sampleBytes == 0)
    {
        ErrorString("Conversion from this format NOT supported");
        return;
    }
    const uint64_t frameBytes = uint64_t(m_Channels) * uint64_t(sampleBytes);
    const uint64_t start = uint64_t(int64_t(offset) < 0 ? UINT64_MAX : uint64_t(offset) * frameBytes);
    const uint64_t bytes = uint64_t(frames) * frameBytes;
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstBytes = 0;
    unsigned int secondBytes = 0;
    // A negative or too large offset cannot be locked: the kit answers 37, which is logged.
    const Result result =
        start > UINT32_MAX || bytes > UINT32_MAX
            ? kErrInvalidParam
            : m_Sound->lock(unsigned(start), unsigned(bytes), &first, &second, &firstBytes, &secondBytes);
    if (result != kOk)
    {
        LogLockError(result);
        return;
    }
    if (second && uint64_t(firstBytes) + secondBytes > bytes)
    {
        WarningString(Format("Array can not hold the number of samples (%d)",
                             int(uint64_t(firstBytes) + secondBytes - bytes)));
    }
    else
    {
        const size_t firstValues = firstBytes / size_t(sampleBytes);
        LoadSamples(static_cast<const uint8_t*>(first), firstValues, m_Format, samples);
        if (second)
            LoadSamples(static_cast<const uint8_t*>(second), secondBytes / size_t(sampleBytes), m_Format,
                        samples + firstValues);
    }
    m_Sound->unlock(first, second, firstBytes, secondBytes);
}
