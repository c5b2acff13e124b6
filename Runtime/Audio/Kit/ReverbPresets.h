#pragma once

#include <cstdint>

namespace vexel::kit
{
// The reverb record of the 3-D reverbs and the reverb unit: levels in hundredths of a decibel,
// times in seconds, references in hertz, diffusion and density in percent.
struct ReverbProperties
{
    int32_t instance = 0;
    int32_t environment = -1;
    float environmentDiffusion = 1.0f;
    int32_t room = -1000;
    int32_t roomHF = -100;
    int32_t roomLF = 0;
    float decayTime = 1.49f;
    float decayHFRatio = 0.83f;
    float decayLFRatio = 1.0f;
    int32_t reflections = -2602;
    float reflectionsDelay = 0.007f;
    int32_t reverb = 200;
    float reverbDelay = 0.011f;
    float modulationTime = 0.25f;
    float modulationDepth = 0.0f;
    float hfReference = 5000.0f;
    float lfReference = 250.0f;
    float diffusion = 100.0f;
    float density = 100.0f;
    uint32_t flags = 0x3F;
};
static_assert(sizeof(ReverbProperties) == 80, "the reverb record is 20 four-byte fields");

constexpr int kReverbPresetCount = 27; // rows 0..26; 27 is the user preset
constexpr int kReverbPresetUser = 27;
constexpr uint32_t kReverbUserFlags = 0x33F;

// Row `preset` of the built-in presets (row 0 is "off"); null outside 0..26.
const ReverbProperties* ReverbPreset(int preset);
// The record for a preset: a built-in row copied whole, or, for the user preset and for any
// value outside 0..26, the given fields with the fixed parts of a user record.
ReverbProperties BuildReverbRecord(int preset, const ReverbProperties& fields);
// The reverb unit's parameters (dry level untouched) from a record.
void ReverbRecordToParameters(const ReverbProperties& record, float* parameters);
} // namespace vexel::kit
