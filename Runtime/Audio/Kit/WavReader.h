#pragma once

#include "Runtime/Audio/Kit/KitTypes.h"

#include <cstdint>

// The RIFF WAVE reader: 8, 16, 24 and 32-bit integer PCM and 32-bit float.
namespace vexel::kit
{
// Reads `size` bytes at `offset` of the source; false when they are not all there.
using ByteReader = bool (*)(void* context, uint64_t offset, void* buffer, size_t size);

// The sample rates a WAV sound may have: four times the highest output rate, far below where a
// rate stops fitting the float frequencies and millisecond positions the mixer computes.
constexpr int kMinWavFrequency = 1;
constexpr int kMaxWavFrequency = 768000;

// Bytes of one sample of a PCM format; 0 for a format that is not PCM.
int SampleBytes(SoundFormat format);

struct PcmLayout
{
    SoundFormat format = kFormatNone;
    int channels = 0;
    int frequency = 0;
    uint64_t dataOffset = 0; // from the start of the source
    uint64_t frames = 0;

    int BytesPerSample() const { return SampleBytes(format); }
    int FrameBytes() const { return BytesPerSample() * channels; }
};

// The layout of a WAV source of `size` bytes; a data chunk cut short keeps its whole frames.
// kErrFormat when it is no RIFF WAVE or an unsupported encoding, kErrFileBad when damaged (a
// chunk before the data past the end, a rate outside kMinWavFrequency..kMaxWavFrequency).
Result ReadWavLayout(ByteReader read, void* context, uint64_t size, PcmLayout* layout);

// Frames of `format` to interleaved floats in -1..1.
void PcmToFloat(const void* source, SoundFormat format, size_t samples, float* target);
} // namespace vexel::kit
