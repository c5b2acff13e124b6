#pragma once

// The audio asset (class ID 83): encoded audio bytes from the data files, a download, or a
// region of a resource file, and the kit sounds made from them. The load type decides how the
// kit holds the audio: decoded at load (0), kept compressed in memory (1), or streamed from a
// resource file (2). Sources ask for a paused channel per playback; scripts read and write
// the samples through GetData and SetData. Main thread, except the loading-thread PostLoad.

#include <cstdint>
#include <memory>
#include <utility>

#include "Runtime/Audio/Kit/KitTypes.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Utilities/CoreString.h"

class WWW;
namespace vexel::kit
{
class Sound;
class Channel;
} // namespace vexel::kit

class AudioClip;

// What a clip made at run time reads its samples through: on the kit's stream thread for a
// stream (the mixer's in pull mode), on the creating thread for a sample, which is read whole
// when it is made. Empty entries leave silence and ignore seeks.
struct AudioClipPcmCallbacks
{
    // Fills `count` interleaved floats (zeroed before the call).
    void (*read)(AudioClip& clip, float* samples, int count) = nullptr;
    // The next read starts at sample frame `frame`.
    void (*setPosition)(AudioClip& clip, int frame) = nullptr;
    // What the callbacks keep for this clip alone (the script bindings': the domain and the
    // script methods they call); released when the clip's callbacks change or it goes.
    std::shared_ptr<void> state;
};

class AudioClip : public NamedObject
{
public:
    using Super = NamedObject;
    static constexpr int32_t kClassID = ClassID::AudioClip;

    // Open states: the kit's connecting and ready codes.
    static constexpr int kOpenStateNotReady = 3;
    static constexpr int kOpenStateReady = 0;

    explicit AudioClip(MemoryLabel label);
    ~AudioClip() override;

    // Stored (version 4): the named part, m_Format, m_Type, m_3D, m_UseHardware, alignment,
    // m_Stream, then m_AudioData (in a resource image with load type 2: its size and offset).
    DECLARE_OBJECT_SERIALIZE(AudioClip)
    int32_t GetClassID() const override { return kClassID; }
    void PostLoad(int32_t mode) override;
    void PostLoadOnLoadingThread() override;

    bool LoadSound();
    void ReleaseSound();
    void Reload();
    // A downloaded clip; type 0 takes the type from the URL's extension.
    bool InitStream(WWW& download, bool realTime, int type);
    bool InitWithData(const uint8_t* bytes, size_t size, bool threeD, bool hardware, int loadType,
                      bool fromDownload, int type, int format);
    bool ReadyToPlay();
    // Makes the clip's sound a float user sound of `frames` frames read through the callbacks
    // (a stream reads while it plays, a sample is read once now and then holds its data for
    // SetData and recording). False, with no sound, when the kit refuses the format.
    bool CreateUserSound(int frames, int channels, int frequency, bool threeD, bool stream,
                         const AudioClipPcmCallbacks& callbacks);
    // Makes the clip's sound the mono sample a record driver fills: mode 0x448 (a 2-D software
    // user sound), `frames` frames of the format. False, with no sound, when the kit refuses.
    bool CreateRecordingSound(int frames, int frequency, vexel::kit::SoundFormat format);
    bool IsUserSound() const { return m_UserFrames > 0; }
    const AudioClipPcmCallbacks& GetPcmCallbacks() const { return m_PcmCallbacks; }
    vexel::kit::Channel* CreateChannel();
    void Set3D(bool threeD);
    bool Get3D() const { return m_3D; }

    unsigned int GetSampleCount() const;
    float GetLength() const;
    int GetChannelCount() const { return m_Channels; }
    int GetFrequency() const { return m_Frequency; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    bool IsStream() const;
    int GetOpenState() const { return m_OpenState; }

    // channels × frames floats from / to the PCM at offset (sample frames).
    void SetData(const float* samples, int frames, int offset);
    void GetData(float* samples, int frames, int offset) const;

    static int GetTypeFromExtension(const char* extension);
    static bool IsFormatSupported(const char* extension);
    vexel::kit::Mode CalculateKitMode() const;

    vexel::kit::Sound* GetSound() const { return m_Sound; }
    WWW* GetDownload() const { return m_Download; }
    size_t GetStreamInstanceCount() const { return m_StreamInstances.size(); }
    const dynamic_array<uint8_t>& GetAudioData() const { return m_AudioData; }

    int32_t m_Type = 0;
    int32_t m_Format = 0;
    bool m_3D = true;
    bool m_UseHardware = false;
    int32_t m_Stream = 0;
    dynamic_array<uint8_t> m_AudioData;
    uint32_t m_StreamedOffset = 0;
    uint32_t m_StreamedSize = 0;
    core::string m_StreamedPath;

private:
    vexel::kit::Sound* CreateSound();
    void ReadFormatBack(vexel::kit::Sound& sound);

    int m_Frequency = 0;
    int m_Channels = 0;
    int m_BitsPerSample = 0;
    WWW* m_Download = nullptr;
    bool m_FromDownload = false;
    bool m_RealTimeStream = false;
    vexel::kit::Sound* m_Sound = nullptr;
    int m_OpenState = kOpenStateNotReady;
    core::vector<std::pair<vexel::kit::Sound*, vexel::kit::Channel*>> m_StreamInstances;
    // A clip made at run time: its length in frames (0 for clips of audio data) and callbacks.
    int m_UserFrames = 0;
    bool m_UserStream = false;
    bool m_Recording = false; // the sound a record driver fills
    AudioClipPcmCallbacks m_PcmCallbacks;
};

// The stored sample of a format from a float: scaled, truncated toward zero and saturated to
// the format's range (24-bit: three little-endian bytes). Format 5 copies.
void StoreSample(float value, int format, uint8_t* target);
// The float of a stored sample; the inverse of StoreSample within the range.
float LoadSample(const uint8_t* source, int format);
// Bytes per sample of formats 1-5; 0 for others.
int BytesPerSample(int format);
