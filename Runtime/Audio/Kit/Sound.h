#pragma once

#include "Runtime/Audio/Kit/KitMemory.h"
#include "Runtime/Audio/Kit/WavReader.h"

#include <mutex>
#include <vector>

namespace vexel::kit
{
class System;

// A sound: a whole sample in memory (in its own format), or a stream read while it plays
// (memory, a file region read with pread, or a user's PCM callbacks). Made by System::createSound.
class Sound
{
public:
    // Made and destroyed by the system (through the memory hooks).
    Sound(System* system, Mode mode, SoundType type, const PcmLayout& layout);
    ~Sound();
    Result release();
    // The bytes at `offset` for `length`; past the end the rest comes from the start, as a
    // second region. Samples only. 37 (nothing handed out) when offset is past the end or
    // the length is longer than the sound.
    Result lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                unsigned int* len2);
    Result unlock(void* ptr1, void* ptr2, unsigned int len1, unsigned int len2);
    Result setDefaults(float frequency, float volume, float pan, int priority);
    Result getDefaults(float* frequency, float* volume, float* pan, int* priority);
    Result getLength(unsigned int* length, TimeUnit unit);
    Result getFormat(SoundType* type, SoundFormat* format, int* channels, int* bits);
    Result setMode(Mode mode);
    Result getMode(Mode* mode);
    Result setUserData(void* data);
    Result getUserData(void** data);
    Result getSystemObject(System** system);

    // The mixer's read: frame `frame` into `out` (one float per channel); false past the end.
    bool ReadFrame(uint64_t frame, float* out);
    int Channels() const { return m_Layout.channels; }
    int Frequency() const { return m_Layout.frequency; }
    uint64_t Frames() const { return m_Layout.frames; }
    // The frames of a sample held as 32-bit float, else null.
    const float* SampleFloats() const
    {
        return m_Source == Source::Sample && m_Layout.format == kFormatPcmFloat && !m_Bytes.empty()
                   ? reinterpret_cast<const float*>(m_Bytes.data())
                   : nullptr;
    }
    bool Is3D() const { return (m_Mode & kMode3D) != 0; }
    bool Loops() const { return (m_Mode & kModeLoopNormal) != 0 && (m_Mode & kModeLoopOff) == 0; }

private:
    friend class System;
    enum class Source
    {
        Sample,
        Memory,
        File,
        User,
    };

    bool FillWindow(uint64_t frame);
    bool ReadSource(uint64_t frame, size_t frames, void* bytes);

    System* m_System;
    Mode m_Mode;
    SoundType m_Type;
    PcmLayout m_Layout;
    Source m_Source = Source::Sample;
    void* m_UserData = nullptr;
    float m_DefaultFrequency;
    float m_DefaultVolume = 1.0f;
    float m_DefaultPan = 0.0f;
    int m_DefaultPriority = 128;

    // Sample: the whole data in the sound's format.
    std::vector<uint8_t, KitAllocator<uint8_t, kMemorySample>> m_Bytes;

    // Streams: the source and a window of decoded frames. m_StreamLock is held while the
    // stream reads (callbacks included), so a release waits for a running read.
    std::mutex m_StreamLock;
    const uint8_t* m_Memory = nullptr;
    // The bytes of a sound read through the caller's file callbacks; m_Memory points here.
    std::vector<uint8_t, KitAllocator<uint8_t, kMemoryStream>> m_OwnedMemory;
    int m_Fd = -1;
    SoundPcmReadCallback m_UserRead = nullptr;
    SoundPcmSetPosCallback m_UserSetPosition = nullptr;
    uint64_t m_UserNextFrame = 0;
    std::vector<float, KitAllocator<float, kMemoryStream>> m_Window;
    std::vector<uint8_t, KitAllocator<uint8_t, kMemoryStream>> m_Raw;
    uint64_t m_WindowStart = 0;
    uint64_t m_WindowFrames = 0;
};
} // namespace vexel::kit
