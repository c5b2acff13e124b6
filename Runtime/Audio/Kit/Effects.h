#pragma once

#include "Runtime/Audio/Kit/KitMemory.h"

namespace vexel::kit
{
// The processing behind the built-in unit types. A unit reads its parameters every block,
// clamps them to what it can render (the caller keeps the values it set) and keeps its
// own state (filter memories, delay lines) per channel.
class Effect
{
public:
    virtual ~Effect() = default;
    // out holds in on entry; in and out hold frames × channels interleaved.
    virtual void Process(const float* parameters, const float* in, float* out, unsigned int frames,
                         int channels, int rate) = 0;
};

// Parameter layouts (index = meaning).
namespace effect
{
// Low-pass and high-pass: 0 cutoff (Hz), 1 resonance Q.
constexpr int kCutoff = 0, kResonance = 1;
// Echo: 0 delay (ms), 1 decay, 2 channels (unused), 3 dry mix, 4 wet mix.
constexpr int kEchoDelay = 0, kEchoDecay = 1, kEchoDry = 3, kEchoWet = 4;
// Distortion: 0 level (0..1).
constexpr int kDistortionLevel = 0;
// Chorus: 0 dry mix, 1..3 the taps' wet mixes, 4 delay (ms), 5 rate (Hz), 6 depth (0..1).
constexpr int kChorusDry = 0, kChorusWet1 = 1, kChorusDelay = 4, kChorusRate = 5, kChorusDepth = 6;
// Reverb (levels in millibels, times in seconds):
constexpr int kReverbDry = 0, kReverbRoom = 1, kReverbRoomHF = 2, kReverbDecayTime = 3,
              kReverbDecayHFRatio = 4, kReverbReflections = 5, kReverbReflectionsDelay = 6, kReverbLevel = 7,
              kReverbDelay = 8, kReverbDiffusion = 9, kReverbDensity = 10, kReverbHFReference = 11,
              kReverbRoomLF = 12, kReverbLFReference = 13;

// A value clamped to [low, high]; NaN gives the low end.
float Clamp(float value, float low, float high);
// Millibels to a linear gain; -10000 and below is silence.
float MillibelsToGain(float millibels);
} // namespace effect

// Makes the effect for a built-in type (null for types that pass audio through) and fills
// `parameters` with the type's defaults.
Effect* CreateEffect(int type, float* parameters, int count);
void DestroyEffect(Effect* effect);
} // namespace vexel::kit
