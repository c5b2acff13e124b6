#pragma once

// What the tests over the audio module share: float RIFF WAVE images, the audio manager
// started in pull mode (no output thread: the caller mixes) and clips made from samples.

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"

class AudioKitPort;

// A RIFF WAVE file of the given sample bytes (PCM tag 1, or 3 for 32-bit float).
inline std::vector<uint8_t> WaveFile(int channels, int bits, bool isFloat, const std::vector<uint8_t>& data,
                                     int rate)
{
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v)
    {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    put32(uint32_t(36 + data.size()));
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(isFloat ? 3 : 1);
    put16(uint16_t(channels));
    put32(uint32_t(rate));
    put32(uint32_t(rate * channels * bits / 8));
    put16(uint16_t(channels * bits / 8));
    put16(uint16_t(bits));
    tag("data");
    put32(uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// An interleaved 32-bit float RIFF WAVE of the samples.
inline std::vector<uint8_t> FloatWave(const std::vector<float>& samples, int channels = 1, int rate = 44100)
{
    std::vector<uint8_t> data(samples.size() * sizeof(float));
    if (!data.empty())
        std::memcpy(data.data(), samples.data(), data.size());
    return WaveFile(channels, 32, true, data, rate);
}

// Makes the audio manager through its class's factory, publishes it in the manager context
// and starts the kit in pull mode (through the port when one is given). False when the kit
// does not start; the manager is set either way, so the test's tear-down releases it.
inline bool StartPullModeAudioManager(AudioManager*& manager, AudioKitPort* port = nullptr)
{
    manager = static_cast<AudioManager*>(
        CreateObjectOfClass(ClassID::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
    if (manager == nullptr)
        return false;
    manager->Reset();
    if (port != nullptr)
        manager->SetKitPort(port);
    manager->SetExtraInitFlags(vexel::kit::kInitPullMode);
    SetManagerPtrInContext(kAudioManagerIndex, manager);
    if (!manager->InitializeAudioSystem())
        return false;
    manager->PostLoad(0);
    return true;
}

// A clip of the interleaved float samples, loaded whole; the caller owns it.
inline AudioClip* FloatClip(const std::vector<float>& samples, int channels = 1, int rate = 44100,
                            bool threeD = false)
{
    auto* clip = static_cast<AudioClip*>(
        CreateObjectOfClass(ClassID::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
    clip->Reset();
    const std::vector<uint8_t> wave = FloatWave(samples, channels, rate);
    EXPECT_TRUE(clip->InitWithData(wave.data(), wave.size(), threeD, false, 0, false, 20, 0));
    return clip;
}
