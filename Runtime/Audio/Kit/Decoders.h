#pragma once

#include "Runtime/Audio/Kit/KitMemory.h"
#include "Runtime/Audio/Kit/WavReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The compressed formats, decoded whole to interleaved float: Ogg Vorbis (libvorbisfile),
// MPEG audio (libmpg123) and tracker modules (libopenmpt, rendered in stereo at the
// system's output rate).
namespace vexel::kit
{
using DecodedPcm = std::vector<float, KitAllocator<float, kMemorySample>>;

// A sound decoded whole holds at most this many seconds of stereo at the output rate.
constexpr int kMaxDecodedSeconds = 600;

// Whether `type` names one of the formats above.
bool IsCompressedType(SoundType type);

// The type of the bytes when they start like one of the formats above, else kSoundTypeUnknown.
SoundType SniffCompressedType(const uint8_t* data, size_t size);

// Decodes `size` bytes of `type`; `layout` gets the float layout (data offset 0) and `pcm`
// the samples. kErrFormat when the bytes are not of that type, kErrFileBad when they are
// damaged before any audio, kErrMemory when a buffer cannot be had or the sound would pass
// kMaxDecodedSeconds.
Result DecodeCompressed(SoundType type, const uint8_t* data, size_t size, int outputRate, PcmLayout* layout,
                        DecodedPcm* pcm);
} // namespace vexel::kit
