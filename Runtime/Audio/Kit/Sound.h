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
    int Channels() const { return layout_.channels; }
    int Frequency() const { return layout_.frequency; }
    uint64_t Frames() const { return layout_.frames; }
    // The frames of a sample held as 32-bit float, else null.
    const float* SampleFloats() const
    {
        return source_ == Source::Sample && layout_.format == kFormatPcmFloat && !bytes_.empty()
                   ? reinterpret_cast<const float*>(bytes_.data())
                   : nullptr;
    }
    bool Is3D() const { return (mode_ & kMode3D) != 0; }
    bool Loops() const { return (mode_ & kModeLoopNormal) != 0 && (mode_ & kModeLoopOff) == 0; }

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

    System* system_;
    Mode mode_;
    SoundType type_;
    PcmLayout layout_;
    Source source_ = Source::Sample;
    void* userData_ = nullptr;
    float defaultFrequency_;
    float defaultVolume_ = 1.0f;
    float defaultPan_ = 0.0f;
    int defaultPriority_ = 128;

    // Sample: the whole data in the sound's format.
    std::vector<uint8_t, KitAllocator<uint8_t, kMemorySample>> bytes_;

    // Streams: the source and a window of decoded frames. streamLock_ is held while the
    // stream reads (callbacks included), so a release waits for a running read.
    std::mutex streamLock_;
    const uint8_t* memory_ = nullptr;
    // The bytes of a sound read through the caller's file callbacks; memory_ points here.
    std::vector<uint8_t, KitAllocator<uint8_t, kMemoryStream>> ownedMemory_;
    int fd_ = -1;
    SoundPcmReadCallback userRead_ = nullptr;
    SoundPcmSetPosCallback userSetPosition_ = nullptr;
    uint64_t userNextFrame_ = 0;
    std::vector<float, KitAllocator<float, kMemoryStream>> window_;
    std::vector<uint8_t, KitAllocator<uint8_t, kMemoryStream>> raw_;
    uint64_t windowStart_ = 0;
    uint64_t windowFrames_ = 0;
};
} // namespace vexel::kit
