#pragma once

#include "Runtime/Audio/Kit/KitMemory.h"

#include <vector>

namespace vexel::kit
{
// The last output of a channel or group, for its wave data and spectrum. Written by the
// mixer, read by callers under the mixer lock.
class SignalCapture
{
public:
    static constexpr int kMaxFrames = 8192;

    void Init(int channels);
    void Clear();
    void Push(const float* interleaved, unsigned int frames);
    // The newest `count` samples of one channel, oldest first.
    Result WaveData(float* values, int count, int channel) const;
    // Magnitudes of a `count`-point transform of the newest samples of one channel; count a
    // power of two 64..8192, or an error is logged and `values` is zeros.
    Result Spectrum(float* values, int count, int channel, DspWindow window) const;

private:
    std::vector<float, KitAllocator<float, kMemoryDsp>> m_Ring;
    int m_Channels = 0;
    int m_Next = 0;
};

// Weight of sample i of n for a window type.
float WindowWeight(DspWindow window, int i, int n);
} // namespace vexel::kit
